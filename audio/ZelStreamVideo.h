#pragma once
// A video streamed from an address into a picture of the screen, its sound on the sound manager's
// video channel and the music muted while it plays. Which controls start and stop it, and with
// which address, the scene sets.

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/audio/VideoPlayer.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace zel {

// The picture element the video shows in: its texture and tint, the preferred height its layout
// gives it (-1: none) and its rectangle. The screen's raw image fills this role.
class ZelVideoPicture : public engine::Component {
public:
    std::shared_ptr<engine::Texture> texture;
    engine::Color color{1, 1, 1, 1};
    float preferredHeight = -1.0f;
};

class ZelStreamVideo : public engine::Component {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    engine::VideoPlayer* videoPlayer = nullptr;
    ZelVideoPicture* rawImage = nullptr;
    // The picture's last known rectangle.
    Rect SavedRect;

    void OnStarted() override;
    void StartStreaming(const std::string& address);
    void Prepared(engine::VideoPlayer& player);
    void StopPlay();
    // The engine's callback whenever the picture's rectangle changes size.
    void OnRectSizeChanged(const Rect& rect) { SavedRect = rect; }

private:
    void Transparent();
};

}  // namespace zel
