#pragma once
// Loads pictures that are not content assets (the packaged mini map of a country, the signed-in
// user's saved head image), keeps every picture it loaded until a window frees them all, and copies
// a packaged or remote file into a local file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ZelWebRequest.h"
#include "engine/assets/Texture.h"
#include "engine/core/Routine.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelCountryPlaceData;

class ZelStreamingAssetManager : public ZelSingletonManager<ZelStreamingAssetManager> {
public:
    // The picture stays the manager's: it lives until DestroyLoadedTextures.
    using TextureCallback = std::function<void(zel::engine::Texture*)>;
    using CopyCallback = std::function<void(const std::string& outputPath)>;

    // The pictures loaded through GetStreamingTexture, oldest first; owned here until
    // DestroyLoadedTextures.
    std::vector<std::shared_ptr<zel::engine::Texture>> loadedTextures;

    // A routine the caller runs on one of its components: loads the picture at the address, keeps
    // it, then calls back with it. A failure calls nothing; an error raised while handling the
    // success (in the callback too) ends the routine quietly.
    zel::engine::Routine GetStreamingTexture(std::string address, TextureCallback onSuccess);
    // A routine that writes the body of the address into the output file (no partial file is left
    // when it fails) and then calls back with the output path; a failure (a body above maxBytes too)
    // calls nothing.
    static zel::engine::Routine CopyStreamFileTo(std::string address, std::filesystem::path outputFilePath, CopyCallback onSuccess,
                                                 std::size_t maxBytes = ZelWebRequest::kDefaultMaxBytes);
    // Copies a packaged file (path relative to the packaged folder) into a local file and calls
    // back on a later frame with whether it worked; needs no manager (the scene's game manager
    // copies the share pictures before the managers are made).
    static void CopyPackagedFile(const std::filesystem::path& packagedRelative, const std::filesystem::path& destination,
                                 std::function<void(bool copied)> onFinished);
    // Destroys every loaded picture, last first, and empties the list.
    void DestroyLoadedTextures();

    // The packaged mini map picture of a country.
    static std::string GetMiniMapImageStreamingPath(const ZelCountryPlaceData& country);
    // "file:///" followed by the path when it lies in the app's data folder; otherwise unchanged.
    static std::string GetPlatformSpecificStreamingPath(const std::string& path);
    static std::string GetSavedHeadImageStreamingPath(const std::string& path) { return GetPlatformSpecificStreamingPath(path); }

    void OnDestroyed() override;
};

}  // namespace zel
