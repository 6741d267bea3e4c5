#pragma once
// Marker pictures named by content records (a path in the packaged folder, then in the generated
// content), read once and shared by every marker that shows them. A picture is one world unit
// wide: the markers' scaling gives their size on the globe. Decoding a few hundred flags takes far
// longer than a frame, and headless nothing draws them: a picture's file and header are read at
// once, its pixels decoded when first drawn (the renderer decodes a frame's new pictures side by
// side) and let go once the renderer holds them.

#include <memory>

#include "content/ZelSpriteAsset.h"
#include "engine/core/Object.h"

namespace zel::engine {
class Sprite;
class SpriteRenderer;
}  // namespace zel::engine

namespace zel {

class ZelMarkerSprites {
public:
    // The picture now, or none for an unset key or a file that is missing or whose header does not
    // read (logged once per key).
    static std::shared_ptr<engine::Sprite> Get(const ZelSpriteAsset& asset);
    // Puts the picture on the renderer: at once when it is read already, otherwise once
    // StartPendingLoads has read it (a renderer gone by then is skipped).
    static void Assign(const ZelSpriteAsset& asset, engine::SpriteRenderer& renderer);
    // Reads every picture asked for by Assign and hands them out.
    static void StartPendingLoads();
    // Pictures asked for by Assign and not yet handed out.
    static int PendingCount();
    // Forgets every picture (a new engine, a test).
    static void Clear();
};

}  // namespace zel
