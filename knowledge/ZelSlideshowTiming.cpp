/*
 * Computes when slideshow commentary lines appear and how the picture moves behind them. Lines
 * spreads the clip's length over the text by character weight and cuts it into timed lines. The
 * picture motion is a separate state machine that shares no state with the commentary: its
 * constructor fixes the start, end and fitted size, and Step then advances it frame by frame.
 */
#include "knowledge/ZelSlideshowTiming.h"

#include <algorithm>
#include <cmath>

#include "audio/ZelVocalTextDisplayManager.h"
#include "engine/core/Utf.h"

namespace zel {

using Subtitles = ZelVocalTextDisplayManager;

std::optional<float> ZelSlideshowCommentary::SecondsPerWeight(float clipLength, const std::string& text) {
    const float weight = Subtitles::GetChineseCharactersWeight(engine::utf::Utf8ToUtf16(text));
    // The negated comparisons also reject NaN, which a plain <= 0 test would let through to the
    // division. A clip of 30 seconds with a text weight of 60 gives 0.5 seconds per unit.
    if (!(clipLength > 0.0f) || !(weight > 0.0f) || !std::isfinite(clipLength)) return std::nullopt;
    return clipLength / weight;
}

float ZelSlideshowCommentary::HoldBeforeFadeOut(float lineDuration, float fadeOutTime) {
    // A 3 second line with a 0.5 second fade holds for 2.5 seconds; a 0.3 second line would give
    // -0.2 and holds for 0.
    const float hold = lineDuration - fadeOutTime;
    return hold > 0.0f ? hold : 0.0f;
}

std::u16string ZelSlideshowCommentary::ShownLine(std::u16string_view line) {
    if (line.empty()) return {};
    if (Subtitles::endChinesePunctuations.find(line.back()) != std::u16string::npos) return std::u16string(line);
    return std::u16string(line.substr(0, line.size() - 1));
}

std::vector<ZelSlideshowCommentary::Line> ZelSlideshowCommentary::Lines(float clipLength, const std::string& text, float fadeOutTime) {
    std::vector<Line> lines;
    const std::optional<float> perWeight = SecondsPerWeight(clipLength, text);
    if (!perWeight) return lines;
    const std::u16string full = engine::utf::Utf8ToUtf16(text);
    // Line positions index the UTF-16 text and the end is inclusive. A line from 5 to 9 is
    // therefore 5 units long, and the next search starts at 10.
    for (auto line = Subtitles::FindNextLineText(true, 0, full, *perWeight); line.Found();
         line = Subtitles::FindNextLineText(true, line.end + 1, full, *perWeight)) {
        const auto part = std::u16string_view(full).substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.end - line.start + 1));
        lines.push_back({engine::utf::Utf16ToUtf8(ShownLine(part)), line.duration, HoldBeforeFadeOut(line.duration, fadeOutTime)});
    }
    return lines;
}

ZelSlideshowPictureMotion::ZelSlideshowPictureMotion(const ZelFullScreenPictureGeometry& screen, float imageAspectRatio, bool reversed,
                                                     Settings settings)
    : settings_(settings) {
    // An unusable ratio falls back to the screen's own, so the sizes below are not computed from
    // zero, a negative number or NaN.
    const float aspect = std::isfinite(imageAspectRatio) && imageAspectRatio > 0.0f ? imageAspectRatio : screen.deviceAspectRatio;
    size_ = screen.FillSize(aspect);
    fitSize_ = screen.FitSize(aspect);
    // A wider picture pans across, a taller one up or down.
    panStart_ = aspect > screen.deviceAspectRatio ? engine::Vec3((size_.x - screen.normalizedScreenSize.x) * 0.5f, 0, 0)
                                                  : engine::Vec3(0, (size_.y - screen.normalizedScreenSize.y) * 0.5f, 0);
    if (reversed) panStart_ = -panStart_;
    // The pan ends at the mirror of its start: a picture 1600 units wide on a screen 1000 wide
    // goes from x = 300 to x = -300, or the other way when reversed.
    panEnd_ = -panStart_;
    position_ = panStart_;
}

// At most one phase change happens per call, and time left over from a wait is not carried into
// the next phase. The frame that ends a wait does not move the picture.
void ZelSlideshowPictureMotion::Step(float deltaTime) {
    switch (phase_) {
        case Phase::WaitingToPan:
            waited_ += deltaTime;
            if (waited_ < settings_.panDelay) return;
            phase_ = Phase::Panning;
            panVelocity_ = {};
            return;
        case Phase::Panning:
            position_ = engine::math::SmoothDamp(position_, panEnd_, panVelocity_, settings_.panSmoothTime, deltaTime);
            // Smoothing slows down as it nears the target, so a distance test ends the pan. A
            // picture with no overhang starts at its target and passes on its first panning frame.
            if (glm::distance(position_, panEnd_) < kArrivalDistance) {
                position_ = panEnd_;
                phase_ = Phase::WaitingToZoom;
                // Both waits count in the same field; without this reset the pan delay would count
                // towards the pause before the zoom.
                waited_ = 0.0f;
            }
            return;
        case Phase::WaitingToZoom:
            // A pause of 0 or less zooms at once, in the same frame as the pan ended or the next.
            if (settings_.zoomPanInterval > 0.0f) {
                waited_ += deltaTime;
                if (waited_ < settings_.zoomPanInterval) return;
            }
            phase_ = Phase::Zooming;
            // The move back to the centre reuses the pan's velocity, so it is cleared to start the
            // zoom from rest.
            panVelocity_ = {};
            zoomVelocity_ = {};
            return;
        case Phase::Zooming:
            position_ = engine::math::SmoothDamp(position_, engine::Vec3(0, 0, 0), panVelocity_, settings_.zoomSmoothTime, deltaTime);
            size_ = engine::math::SmoothDamp(size_, fitSize_, zoomVelocity_, settings_.zoomSmoothTime, deltaTime);
            // The size alone decides the end; the position is then set to the centre however far
            // it still has to go.
            if (glm::distance(size_, fitSize_) < kArrivalDistance) {
                size_ = fitSize_;
                position_ = {};
                phase_ = Phase::Done;
            }
            return;
        case Phase::Done:
            return;
    }
}

}  // namespace zel
