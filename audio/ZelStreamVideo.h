#pragma once
// A video streamed from an address into a picture of the screen, its sound on the sound manager's
// video channel and the music muted while it plays. Which controls start and stop it, and with
// which address, the scene sets.

#include <memory>
#include <string>

#include "engine/audio/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBehaviour.h"

namespace zel {

// Sits on the raw image the video shows in; the preferred height it gives the picture goes to a
// layout element of the same object (added when there is none).
class ZelStreamVideo : public engine::ui::UIBehaviour {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    engine::VideoPlayer* videoPlayer = nullptr;
    engine::ui::RawImage* rawImage = nullptr;
    // The picture's last known rectangle.
    Rect SavedRect;

    void OnStarted() override;
    void StartStreaming(const std::string& address);
    void Prepared(engine::VideoPlayer& player);
    void StopPlay();
    // Whenever the picture's rectangle changes size.
    void OnRectSizeChanged(const Rect& rect) { SavedRect = rect; }
    void OnRectTransformDimensionsChange() override;

private:
    void Transparent();
};

}  // namespace zel
