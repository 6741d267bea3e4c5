/*
 * Turns addresses into pictures or local files by passing them to ZelWebRequest and waiting for
 * its futures: the two routines check once a frame, while CopyPackagedFile registers a
 * continuation. Decoded pictures go into loadedTextures and callbacks receive a raw pointer, so a
 * receiver must drop that pointer before DestroyLoadedTextures runs. The path helpers build the
 * address strings that callers pass in.
 */
#include "content/ZelStreamingAssetManager.h"

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelWebRequest.h"
#include "engine/core/Application.h"
#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"

namespace zel {

using namespace zel::engine;

Routine ZelStreamingAssetManager::GetStreamingTexture(std::string address, TextureCallback onSuccess) {
    // The caller's component runs this; the manager may go meanwhile.
    WeakRef<ZelStreamingAssetManager> self(this);
    Future<ZelWebRequestResult> request = ZelWebRequest::Get(address);
    // Stepped once a frame while the request runs.
    while (!request.IsDone()) co_await NextFrame();
    try {
        const ZelWebRequestResult& result = request.Get();
        if (!result.succeeded) co_return;
        std::shared_ptr<Texture> texture = image::Decode(result.bytes, true, nullptr);
        // The manager can go during the waits above, so it is checked after them; nothing suspends
        // between this check and the use of self below.
        if (!texture || !self) co_return;
        texture->name = address;
        // Taken before the move below, which leaves texture empty.
        Texture* picture = texture.get();
        // Stored before the callback runs, so the picture already has its owner if the callback
        // throws.
        self->loadedTextures.push_back(std::move(texture));
        if (onSuccess) onSuccess(picture);
    } catch (...) {
    }
}

Routine ZelStreamingAssetManager::CopyStreamFileTo(std::string address, std::filesystem::path outputFilePath, CopyCallback onSuccess,
                                                   std::size_t maxBytes) {
    Future<ZelWebRequestResult> request = ZelWebRequest::DownloadToFile(address, outputFilePath, maxBytes);
    while (!request.IsDone()) co_await NextFrame();
    try {
        if (request.Get().succeeded && onSuccess) onSuccess(outputFilePath.string());
    } catch (...) {
    }
}

void ZelStreamingAssetManager::CopyPackagedFile(const std::filesystem::path& packagedRelative, const std::filesystem::path& destination,
                                                std::function<void(bool copied)> onFinished) {
    // A path that does not resolve becomes an already failed future, so both outcomes reach
    // onFinished through the same continuation.
    auto source = ZelPackagedFiles::Resolve(packagedRelative.generic_string());
    Future<ZelWebRequestResult> request =
        source ? ZelWebRequest::DownloadToFile(source->string(), destination)
               : Future<ZelWebRequestResult>::FromValue(ZelWebRequestResult{false, {}, "not a packaged file", 0});
    // The continuation runs on the main thread at the next pump, never inside this call.
    request.OnComplete([onFinished = std::move(onFinished)](const Future<ZelWebRequestResult>& done) {
        if (onFinished) onFinished(done.Get().succeeded);
    });
}

// Popping from the back fixes the order of destruction, which clear() would not promise.
void ZelStreamingAssetManager::DestroyLoadedTextures() {
    while (!loadedTextures.empty()) loadedTextures.pop_back();
}

void ZelStreamingAssetManager::OnDestroyed() {
    DestroyLoadedTextures();
    ZelSingletonManager<ZelStreamingAssetManager>::OnDestroyed();
}

std::string ZelStreamingAssetManager::GetMiniMapImageStreamingPath(const ZelCountryPlaceData& country) {
    return GetPlatformSpecificStreamingPath((ZelPackagedFiles::Root() / country.MiniMapRelativePath()).string());
}

std::string ZelStreamingAssetManager::GetPlatformSpecificStreamingPath(const std::string& path) {
    const std::string dataFolder = Application::DataPath().string();
    // The path's own leading "/" follows the scheme.
    if (!dataFolder.empty() && path.rfind(dataFolder, 0) == 0) return "file:///" + path;
    return path;
}

}  // namespace zel
