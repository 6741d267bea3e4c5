#pragma once
// A picture that a content record shows directly (a marker, a thumbnail, a flag), named by its key:
// in the sample content, the picture's path in the packaged folder.

#include <string>
#include <utility>

namespace zel {

class ZelSpriteAsset {
public:
    ZelSpriteAsset() = default;
    explicit ZelSpriteAsset(std::string k) : key(std::move(k)) {}
    // Empty for none.
    std::string key;
    bool IsSet() const { return !key.empty(); }
    friend bool operator==(const ZelSpriteAsset&, const ZelSpriteAsset&) = default;
};

}  // namespace zel
