/*
 * Plays a list of sprites on the object's Image, then rests for a random interval before starting
 * over. OnFrame adds up time and moves between the playing and pausing states; Show puts the
 * current state on the image.
 */
#include "ui/ZelUIImageSpriteAnimation.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

using namespace zel::engine;

namespace zel {

namespace {

float UniformRange(float lo, float hi) {
    std::mt19937& generator = Engine::Get().Random();
    if (hi <= lo) return lo;
    // Both ends possible: the closed range of the float after hi excluded.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(generator);
}

}  // namespace

void ZelUIImageSpriteAnimation::Restart() {
    frame_ = 0;
    elapsed_ = 0.0f;
    pausing_ = false;
    Show();
}

void ZelUIImageSpriteAnimation::Show() {
    auto* image = GetGameObject().GetComponent<ui::Image>();
    if (!image) return;
    // With no interval sprite the last picture simply stays through the pause.
    if (pausing_) {
        if (intervalSprite) image->SetSprite(intervalSprite);
    } else if (!sprites.empty()) {
        image->SetSprite(sprites[static_cast<std::size_t>(std::clamp(frame_, 0, static_cast<int>(sprites.size()) - 1))]);
    }
}

void ZelUIImageSpriteAnimation::OnFrame() {
    if (sprites.empty()) return;
    elapsed_ += Time::DeltaTime();
    bool changed = false;
    // A long frame may pass several pictures at once.
    for (int guard = 0; guard < 1000; ++guard) {
        const float step = pausing_ ? pause_ : std::max(speed, 1e-3f);
        if (elapsed_ < step) break;
        // Subtracting keeps the remainder: at speed 0.1, a frame of 0.25 advances two pictures and
        // carries 0.05 on.
        elapsed_ -= step;
        changed = true;
        if (pausing_) {
            pausing_ = false;
            frame_ = 0;
        } else if (frame_ + 1 < static_cast<int>(sprites.size())) {
            ++frame_;
        } else {
            // Drawn anew after each last picture; a pause of zero or less goes straight to the
            // first one.
            pause_ = randomRange ? randomRange(minInterval, maxInterval) : UniformRange(minInterval, maxInterval);
            if (pause_ > 0.0f) {
                pausing_ = true;
            } else {
                frame_ = 0;
            }
        }
    }
    if (changed) Show();
}

}  // namespace zel
