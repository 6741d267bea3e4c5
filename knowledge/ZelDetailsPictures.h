#pragma once
// The pictures a details window loads: its content picture by asset key and a country's mini map
// from the packaged files. A picture that does not load leaves the window's box as it is and is
// reported in one log line (per picture and run), so a gap in the content is seen without filling
// the log each time the window opens.

#include <functional>
#include <memory>
#include <string>

#include "content/ZelStreamingAssetManager.h"
#include "engine/core/Routine.h"

namespace zel::engine {
class Component;
class Sprite;
}  // namespace zel::engine

namespace zel {

class ZelCountryPlaceData;

class ZelDetailsPictures {
public:
    using SpriteAction = std::function<void(const std::shared_ptr<engine::Sprite>&)>;

    // Loads the sprite under the key through the asset manager and calls `onLoaded` with it when
    // the load gives one. A key no catalogue knows is logged here; a picture that is known but
    // cannot be read is logged by the asset delivery itself, once.
    static void LoadContentPicture(const std::string& key, SpriteAction onLoaded);

    // Streams the country's packaged mini map on a routine of `owner` (ended with the owner) and
    // calls `onLoaded` with it; a map that does not load is logged with its path.
    static engine::RoutineHandle StreamMiniMap(engine::Component& owner, const ZelCountryPlaceData& country,
                                               ZelStreamingAssetManager::TextureCallback onLoaded);

    // Logs one line about the picture unless it was logged already this run.
    static void ReportOnce(const std::string& what, const std::string& why);
};

}  // namespace zel
