// Arbitrary bytes as a packaged material file and as a sprite atlas file: each load completes with
// an asset or a reason, never a crash.
#include <cstdint>
#include <string>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Tasks.h"
#include "fuzz/FuzzSupport.h"

using namespace zel::engine;

namespace {

// The lambda behind the static runs on the first call alone, so the picture and the catalogue are
// written once per process. The two files the catalogue lists are left to the entry point, which
// rewrites them for each input.
void Prepare() {
    static const bool once = [] {
        const auto& scratch = zel::fuzz::Scratch();
        scratch.Write("packaged/Pictures/a.png", image::EncodePng(Texture(8, 8)));
        scratch.Write("packaged/AssetCatalog.json", R"({"assets": [
            {"key": "m", "type": "material", "path": "Materials/m.json"},
            {"key": "a", "type": "atlas", "path": "Atlases/a.json"}]})");
        return true;
    }();
    (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    Prepare();
    const auto& scratch = zel::fuzz::Scratch();
    const std::string text(zel::fuzz::Text(data, size));
    scratch.Write("packaged/Materials/m.json", text);
    scratch.Write("packaged/Atlases/a.json", text);
    AssetDeliveryConfig config;
    config.packagedPath = scratch / "packaged";
    {
        // This block bounds the life of the delivery: its handles go first, then the delivery
        // itself, and the main-thread queue is cleared only after that.
        AssetDelivery delivery(config);
        auto material = delivery.LoadAsset<Material>("m");
        auto atlas = delivery.LoadAsset<SpriteAtlas>("a");
        // Both loads must be done here, because the check below asks the atlas whether it
        // succeeded before touching its result.
        zel::fuzz::PumpUntil([&] { return material.IsDone() && atlas.IsDone(); });
        if (atlas.Succeeded())
            for (const auto& sprite : atlas.Result()->GetSprites()) (void)sprite->Rect();
    }
    MainThreadQueue::Get().Clear();
    return 0;
}
