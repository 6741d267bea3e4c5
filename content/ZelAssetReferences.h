#pragma once
// How content records name their assets: a typed reference by the asset's identifier in the
// keyed asset-delivery system, and a sprite by its key (the sample content uses the picture's
// path in the packaged files). Loading them is the asset manager's work.

#include <string>
#include <utility>

namespace zel {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetGuid) : AssetGUID(std::move(assetGuid)) {}
    virtual ~AssetReference() = default;

    // The asset's identifier; empty for a reference that names nothing.
    std::string AssetGUID;
    bool RuntimeKeyIsValid() const { return !AssetGUID.empty(); }
};

class AssetReferenceAudioClip : public AssetReference {
public:
    using AssetReference::AssetReference;
};

class AssetReferenceSprite : public AssetReference {
public:
    using AssetReference::AssetReference;
};

// A picture that a record shows directly (a marker, a thumbnail); empty for none.
class ZelSpriteAsset {
public:
    ZelSpriteAsset() = default;
    explicit ZelSpriteAsset(std::string k) : key(std::move(k)) {}
    std::string key;
    bool IsSet() const { return !key.empty(); }
    friend bool operator==(const ZelSpriteAsset&, const ZelSpriteAsset&) = default;
};

}  // namespace zel
