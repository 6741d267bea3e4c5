// Arbitrary bytes as the cache manifest or the cached remote catalogue (the first byte picks which):
// the asset system starts with what it can trust and drops the rest, never a crash.
#include <cstdint>
#include <string>

#include "engine/assets/AssetDelivery.h"
#include "engine/core/Tasks.h"
#include "fuzz/FuzzSupport.h"

using namespace zel::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    if (size == 0) return 0;
    const auto& scratch = zel::fuzz::Scratch();
    std::error_code ec;
    std::filesystem::remove_all(scratch / "cache", ec);
    const std::string text(zel::fuzz::Text(data + 1, size - 1));
    scratch.Write(data[0] % 2 == 0 ? "cache/manifest.json" : "cache/catalog.json", text);
    scratch.Write("cache/packs/knowledge.pack", "not a pack");
    AssetDeliveryConfig config;
    config.packagedPath = scratch / "packaged";
    config.cachePath = scratch / "cache";
    {
        AssetDelivery delivery(config);
        (void)delivery.Exists("knowplace_Panda_image", AssetType::Sprite);
        (void)delivery.CachedPacks();
    }
    MainThreadQueue::Get().Clear();
    return 0;
}
