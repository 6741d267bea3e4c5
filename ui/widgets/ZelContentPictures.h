#pragma once
// Pictures a content record names (a flag, a thumbnail): an asset key the asset manager knows,
// or else a picture's path in the packaged folder (or, for the pictures the build draws, in the
// generated one), read again only once no one shows it any more.

#include <functional>
#include <memory>
#include <string>

namespace zel::engine {
class Sprite;
}

namespace zel {

class ZelContentPictures {
public:
    // Calls `action` with the picture (on a later frame for an asset key, at once for a path), or
    // with none when the key names no readable picture. A path that leaves the packaged folder
    // (absolute, or with "..") names none.
    static void Load(const std::string& key, std::function<void(std::shared_ptr<engine::Sprite>)> action);
    // The same for a picture shown while the view moves: a path not read yet is read and decoded
    // on a worker thread, and `action` runs on the main thread kBackgroundFrames frames later
    // (always that many, so that a run stepped frame by frame stays the same). Asset keys and
    // pictures read already go as with Load.
    static constexpr int kBackgroundFrames = 2;
    static void LoadInBackground(const std::string& key, std::function<void(std::shared_ptr<engine::Sprite>)> action);
    // Forgets the pictures read by path and the missing ones; background reads under way are
    // waited for and dropped without calling their actions.
    static void Clear();
};

}  // namespace zel
