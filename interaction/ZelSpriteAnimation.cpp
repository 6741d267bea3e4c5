/*
 * Plays a list of sprites on a timer, with an optional pause between loops, on either a sprite
 * renderer or a UI image. The base class keeps the timing state and advances it in Step on each
 * late frame, reaching the picture only through virtual accessors. The two derived classes supply
 * the frames and forward colour and sprite to a holder component they look up on first use.
 */
#include "interaction/ZelSpriteAnimation.h"

#include "engine/core/Engine.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace zel {

using namespace engine;

engine::Random& ZelSpriteAnimationBase::Random() { return engine::Random::Shared(); }

void ZelSpriteAnimationBase::Step() {
    std::vector<std::shared_ptr<Sprite>>& frames = Frames();
    if (frames.empty()) return;
    const float now = Time::GameTime();
    if (now - lastTime < speed) return;
    const int count = static_cast<int>(frames.size());
    // currentIndex equal to count marks a finished loop. With 3 frames, 0, 1 and 2 are shown and
    // the index is left at 3; the next due step starts the pause and wraps it to 0. A maxInterval
    // of 0 wraps without a pause.
    if (currentIndex == count && maxInterval > 0) {
        lastIntervalStartTime = now;
        if (minInterval == maxInterval) {
            intervalTime = minInterval;
        } else {
            // Both ends can come up.
            std::uniform_real_distribution<float> pick(minInterval, std::nextafter(maxInterval, std::numeric_limits<float>::max()));
            intervalTime = pick(Random());
        }
        SetSprite(intervalSprite);
    }
    currentIndex %= count;
    if (lastIntervalStartTime > 0 && intervalTime > 0) {
        // lastTime is not advanced during the pause, so the speed test keeps passing and frame 0
        // appears on the first step after the pause ends.
        if (now - lastIntervalStartTime < intervalTime) return;
        lastIntervalStartTime = 0;
        intervalTime = 0;
    }
    SetSprite(frames[static_cast<std::size_t>(currentIndex)]);
    lastTime = now;
    ++currentIndex;
}

void ZelSpriteAnimationBase::Reset() {
    currentIndex = 0;
    SetSprite(nullptr);
}

void ZelSpriteAnimationBase::SetSprite(std::shared_ptr<Sprite> sprite) {
    const Color wanted = sprite ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0);
    const Color now = HolderColor();
    const float dr = now.r - wanted.r, dg = now.g - wanted.g, db = now.b - wanted.b, da = now.a - wanted.a;
    // The colour is written only when it differs from the wanted one; a tint set elsewhere is
    // replaced by opaque white or transparent black.
    if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) SetHolderColor(wanted);
    SetHolderSprite(std::move(sprite));
}

// ---- on a sprite renderer ----

SpriteRenderer* ZelSpriteRendererAnimation::Holder() {
    // A lookup that finds nothing is repeated on the next call, so a renderer added later is still
    // picked up.
    if (!holder_) holder_ = GetGameObject().GetComponent<SpriteRenderer>();
    return holder_;
}

Color ZelSpriteRendererAnimation::HolderColor() {
    SpriteRenderer* holder = Holder();
    return holder ? holder->color : Color(0, 0, 0, 0);
}

void ZelSpriteRendererAnimation::SetHolderColor(Color color) {
    if (SpriteRenderer* holder = Holder()) holder->color = color;
}

void ZelSpriteRendererAnimation::SetHolderSprite(std::shared_ptr<Sprite> sprite) {
    if (SpriteRenderer* holder = Holder()) holder->sprite = std::move(sprite);
}

// ---- on a UI image ----

void ZelUIImageSpriteAnimation::Reset() {
    ZelSpriteAnimationBase::Reset();
    // currentIndex stays 0, so the next frame Step shows is frame 0 again.
    if (!imageSprites.empty()) SetSprite(imageSprites.front());
}

ui::Image* ZelUIImageSpriteAnimation::Holder() {
    if (!holder_) holder_ = GetGameObject().GetComponent<ui::Image>();
    return holder_;
}

Color ZelUIImageSpriteAnimation::HolderColor() {
    ui::Image* holder = Holder();
    return holder ? holder->GetColor() : Color(0, 0, 0, 0);
}

void ZelUIImageSpriteAnimation::SetHolderColor(Color color) {
    if (ui::Image* holder = Holder()) holder->SetColor(color);
}

void ZelUIImageSpriteAnimation::SetHolderSprite(std::shared_ptr<Sprite> sprite) {
    if (ui::Image* holder = Holder()) holder->SetSprite(std::move(sprite));
}

}  // namespace zel
