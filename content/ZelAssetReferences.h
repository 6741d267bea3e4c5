#pragma once
// Typed references of the keyed asset-delivery system used in content records: each names one
// asset by its identifier. Loading them is the asset manager's work.

#include <string>
#include <utility>

namespace zel {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string assetGuid) : guid_(std::move(assetGuid)) {}
    virtual ~AssetReference() = default;

    // The asset's identifier; empty for a reference that names nothing.
    const std::string& AssetGUID() const { return guid_; }
    bool RuntimeKeyIsValid() const { return !guid_.empty(); }

private:
    std::string guid_;
};

// An audio clip (place music and effects, a country's phrase).
class AssetReferenceAudioClip : public AssetReference {
public:
    using AssetReference::AssetReference;
};

// A sprite (slideshow pictures).
class AssetReferenceSprite : public AssetReference {
public:
    using AssetReference::AssetReference;
};

}  // namespace zel
