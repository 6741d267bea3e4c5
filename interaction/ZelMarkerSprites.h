#pragma once
// Marker pictures named by content records (a path in the packaged folder, then in the generated
// content), decoded once and shared by every marker that shows them. A picture is one world unit
// wide: the markers' scaling gives their size on the globe.

#include <memory>

#include "content/ZelSpriteAsset.h"

namespace zel::engine {
class Sprite;
}

namespace zel {

class ZelMarkerSprites {
public:
    // The picture, or none for an unset key or a file that is missing or does not decode (logged
    // once per key).
    static std::shared_ptr<engine::Sprite> Get(const ZelSpriteAsset& asset);
    // Forgets every picture (a new engine, a test).
    static void Clear();
};

}  // namespace zel
