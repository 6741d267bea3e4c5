#pragma once
// Pictures a content record names (a flag, a thumbnail): an asset key the asset manager knows,
// or else a picture's path in the packaged folder, read again only once no one shows it any more.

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
    // Forgets the pictures read by path and the missing ones.
    static void Clear();
};

}  // namespace zel
