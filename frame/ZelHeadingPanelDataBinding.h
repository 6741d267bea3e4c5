#pragma once
// What a tapped globe item gives the heading window over the globe: its title, picture and
// badges, and the action its button runs (the item's details window). Knowledge place markers and
// dinosaur markers implement the binding; the window only reads it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel::engine {
class Sprite;
}

namespace zel {

// The look of the heading window for one item, copied whole.
struct HeadingPanelUiParameters {
    std::string titleText;
    // false: the picture goes in the flag slot; true: in the place picture slot.
    bool willUseSquareImage = false;
    // Asset key of a picture to load when no sprite is given.
    std::string markerSpriteReference;
    std::shared_ptr<engine::Sprite> stillMarkerSprite;
    std::vector<std::shared_ptr<engine::Sprite>> animatedMarkerSprites;
    // Shown during the pause between two runs of the animation.
    std::shared_ptr<engine::Sprite> animatedMarkerIntervalSprite;
    float animatedMarkerAnimationSpeed = 0.08333f;  // seconds per frame
    float animatedMarkerMinInterval = 0.0f;
    float animatedMarkerMaxInterval = 0.0f;
    bool spriteFlipX = false;
    float headingWindowScale = 1.0f;
    float headingWindowOffsetY = 0.0f;
    float headingWindowOffsetX = 0.0f;
    // Badges at the lower right (for dinosaurs: the diet pictures); none hides a badge.
    std::shared_ptr<engine::Sprite> bottomRightImageSprite1;
    std::shared_ptr<engine::Sprite> bottomRightImageSprite2;
    // The item's content record; the window does not read it.
    const void* dataObject = nullptr;
};

class IZelMainHeadingPanelDataBinding {
public:
    virtual ~IZelMainHeadingPanelDataBinding() = default;
    virtual HeadingPanelUiParameters ShowInHeadingPanelUiParameters() const = 0;
    // Run by the window's button; may be empty.
    virtual std::function<void()> HeadingPanelRootButtonClickAction() const = 0;
};

}  // namespace zel
