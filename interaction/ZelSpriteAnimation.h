#pragma once
// Frame animations of animated markers, on the globe (a sprite renderer) and in the heading window
// (a UI image): the frames at a fixed speed, then an idle pause of a random length showing the
// pause picture (none blanks the holder) before the next loop.

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace zel::engine {
class Sprite;
class SpriteRenderer;
}  // namespace zel::engine
namespace zel::engine::ui {
class Image;
}

namespace zel {

// The loop shared by both picture holders; Show puts a picture (or none) on the holder.
class ZelSpriteAnimationBase : public engine::Component {
public:
    // Seconds per frame.
    float speed = 0.08333f;
    std::shared_ptr<engine::Sprite> intervalSprite;
    float minInterval = 0;
    float maxInterval = 0;
    int currentIndex = 0;
    float lastTime = 0;
    float lastIntervalStartTime = 0;
    float intervalTime = 0;

    void OnLateFrame() override { Step(); }
    // One step of the loop at the current time.
    void Step();
    // Restarts at frame 0 with the picture cleared.
    virtual void Reset();
    // Shows one picture: a missing one clears the holder's colour to transparent.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);

protected:
    virtual std::vector<std::shared_ptr<engine::Sprite>>& Frames() = 0;
    virtual engine::Color HolderColor() = 0;
    virtual void SetHolderColor(engine::Color color) = 0;
    virtual void SetHolderSprite(std::shared_ptr<engine::Sprite> sprite) = 0;
    static engine::Random& Random();
};

class ZelSpriteRendererAnimation : public ZelSpriteAnimationBase {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

protected:
    std::vector<std::shared_ptr<engine::Sprite>>& Frames() override { return sprites; }
    engine::Color HolderColor() override;
    void SetHolderColor(engine::Color color) override;
    void SetHolderSprite(std::shared_ptr<engine::Sprite> sprite) override;

private:
    engine::SpriteRenderer* Holder();
    engine::SpriteRenderer* holder_ = nullptr;
};

class ZelUIImageSpriteAnimation : public ZelSpriteAnimationBase {
public:
    std::vector<std::shared_ptr<engine::Sprite>> imageSprites;
    // The UI variant shows frame 0 at once.
    void Reset() override;

protected:
    std::vector<std::shared_ptr<engine::Sprite>>& Frames() override { return imageSprites; }
    engine::Color HolderColor() override;
    void SetHolderColor(engine::Color color) override;
    void SetHolderSprite(std::shared_ptr<engine::Sprite> sprite) override;

private:
    engine::ui::Image* Holder();
    engine::ui::Image* holder_ = nullptr;
};

}  // namespace zel
