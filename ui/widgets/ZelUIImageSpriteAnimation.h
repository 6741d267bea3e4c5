#pragma once
// Plays frames on a UI image: each frame for `speed` seconds, then the interval picture for a
// random pause between the two bounds, then the frames again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace zel::engine {
class Sprite;
}

namespace zel {

class ZelUIImageSpriteAnimation : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::shared_ptr<engine::Sprite> intervalSprite;
    float speed = 0.08333f;
    float minInterval = 0.0f, maxInterval = 0.0f;
    // A number in [min, max] with both ends possible; uniform by default (tests pass their own).
    std::function<float(float, float)> randomRange;

    // Back to the first frame.
    void Restart();
    int CurrentFrame() const { return frame_; }
    bool InInterval() const { return pausing_; }

    void OnEnabled() override { Show(); }
    void OnFrame() override;

private:
    void Show();
    int frame_ = 0;
    float elapsed_ = 0.0f;
    float pause_ = 0.0f;
    bool pausing_ = false;
};

}  // namespace zel
