/*
 * Fetches pictures in two ways, sprites by asset key and mini maps as streamed textures, and hands
 * them to the caller's callback. Failures found here are not returned to the caller; they end in
 * ReportOnce, which both ways share and which remembers what it has logged for the rest of the
 * run.
 */
#include "knowledge/ZelDetailsPictures.h"

#include <mutex>
#include <set>

#include "content/ZelAddressableManager.h"
#include "content/ZelCountryPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace zel {

namespace {

// Address and callback are taken by value so that the coroutine owns them across its suspension.
engine::Routine StreamAndReport(std::string address, ZelStreamingAssetManager::TextureCallback onLoaded, engine::Component* owner) {
    ZelStreamingAssetManager* streaming = ZelStreamingAssetManager::Instance;
    if (!streaming) {
        ZelDetailsPictures::ReportOnce(address, "no streaming-asset manager");
        co_return;
    }
    // Shared with the load, which could outlive this routine if only this one were stopped.
    auto loaded = std::make_shared<bool>(false);
    engine::RoutineHandle load = owner->StartRoutine(streaming->GetStreamingTexture(address, [loaded, onLoaded](engine::Texture* texture) {
        *loaded = true;
        if (onLoaded) onLoaded(texture);
    }));
    // The flag can be judged only once the load has ended: if the callback never ran, it is still
    // false.
    co_await load;
    if (!*loaded) ZelDetailsPictures::ReportOnce(address, "the file is missing or is no picture");
}

}  // namespace

// Only `what` is remembered, so a second reason for the same picture is not logged.
void ZelDetailsPictures::ReportOnce(const std::string& what, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(what).second) engine::Log::Warning("[ZelDetailsPictures] picture '" + what + "' not shown: " + why);
}

void ZelDetailsPictures::LoadContentPicture(const std::string& key, SpriteAction onLoaded) {
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (!assets) {
        ReportOnce(key, "no asset manager");
        return;
    }
    // An empty key ends here without a log line, unlike an unknown one.
    if (key.empty()) return;
    if (!assets->AddressableResourceExists(key, engine::AssetType::Sprite)) {
        ReportOnce(key, "no catalogue holds it");
        return;
    }
    assets->LoadSpriteAsset(key, [onLoaded = std::move(onLoaded)](const engine::AssetHandle<engine::Sprite>& done) {
        if (done.Succeeded() && done.Result() && onLoaded) onLoaded(done.Result());
    });
}

engine::RoutineHandle ZelDetailsPictures::StreamMiniMap(engine::Component& owner, const ZelCountryPlaceData& country,
                                                        ZelStreamingAssetManager::TextureCallback onLoaded) {
    // The path is worked out before the routine starts, so the routine keeps no reference to the
    // country.
    return owner.StartRoutine(StreamAndReport(ZelStreamingAssetManager::GetMiniMapImageStreamingPath(country), std::move(onLoaded), &owner));
}

}  // namespace zel
