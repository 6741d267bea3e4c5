#pragma once
// The timing rules of the narrated historical slideshow: the commentary lines of a narration part
// with how long each stays, and the picture's pan from edge to edge and zoom out to the whole
// picture. The window runs them frame by frame; these classes hold the arithmetic.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "knowledge/ZelFullScreenPictureGeometry.h"

namespace zel {

class ZelSlideshowCommentary {
public:
    struct Line {
        // As shown: the line without its last character unless that is a Chinese end mark.
        std::string text;
        // Seconds from the line's start to the next line's start.
        float duration = 0.0f;
        // Seconds the line stays before its fade-out starts: the duration less the fade-out, never
        // below 0 (a line shorter than its fade fades at once).
        float holdBeforeFadeOut = 0.0f;
    };

    // Seconds of narration per unit of Chinese character weight; none when the text weighs nothing
    // or the part's clip has no length, and then the part shows no commentary.
    static std::optional<float> SecondsPerWeight(float clipLength, const std::string& text);
    static float HoldBeforeFadeOut(float lineDuration, float fadeOutTime);
    // Every commentary line of a part, in order; none when SecondsPerWeight has none.
    static std::vector<Line> Lines(float clipLength, const std::string& text, float fadeOutTime);
    // The line as shown: its last character left out unless it is a Chinese end mark (。？！；).
    static std::u16string ShownLine(std::u16string_view line);
};

// One picture of the slideshow: it fills the screen, waits for its fade-in, pans to the other
// edge, pauses, then zooms out until the whole picture fits, all with critically damped smoothing.
class ZelSlideshowPictureMotion {
public:
    struct Settings {
        float panDelay = 1.5f;  // the picture's fade-in
        float panSmoothTime = 1.0f;
        float zoomPanInterval = 0.5f;
        float zoomSmoothTime = 1.0f;
    };
    enum class Phase { WaitingToPan, Panning, WaitingToZoom, Zooming, Done };
    // A step ends once within this many layout units of its target, then lands exactly on it.
    static constexpr float kArrivalDistance = 1.0f;

    // `reversed` runs the pan the other way (the window flips a coin).
    ZelSlideshowPictureMotion(const ZelFullScreenPictureGeometry& screen, float imageAspectRatio, bool reversed, Settings settings);

    // Advances by one frame of `deltaTime` seconds.
    void Step(float deltaTime);

    Phase phase() const { return phase_; }
    engine::Vec3 position() const { return position_; }
    engine::Vec2 size() const { return size_; }
    engine::Vec3 panStart() const { return panStart_; }
    engine::Vec3 panEnd() const { return panEnd_; }
    engine::Vec2 fitSize() const { return fitSize_; }

private:
    Settings settings_;
    Phase phase_ = Phase::WaitingToPan;
    float waited_ = 0.0f;
    engine::Vec3 position_{}, panStart_{}, panEnd_{}, panVelocity_{};
    engine::Vec2 size_{}, fitSize_{}, zoomVelocity_{};
};

}  // namespace zel
