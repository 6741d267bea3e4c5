#pragma once
// What the heading window over the globe shows for the selected item, and the interface through
// which a selected item supplies it and its root button's action.

#include <functional>
#include <string>
#include <vector>

#include "content/ZelSpriteAsset.h"

namespace zel {

class ZelLatLonItemData;

class HeadingPanelUiParameters {
public:
    std::string titleText;
    bool willUseSquareImage = false;
    // Asset key of a picture the window loads itself; empty for none.
    std::string markerSpriteReference;
    ZelSpriteAsset stillMarkerSprite;
    std::vector<ZelSpriteAsset> animatedMarkerSprites;
    ZelSpriteAsset animatedMarkerIntervalSprite;
    // Seconds.
    float animatedMarkerAnimationSpeed = 0;
    float animatedMarkerMinInterval = 0;
    float animatedMarkerMaxInterval = 0;
    bool spriteFlipX = false;
    float headingWindowScale = 0;
    float headingWindowOffsetY = 0;
    float headingWindowOffsetX = 0;
    ZelSpriteAsset bottomRightImageSprite1;
    ZelSpriteAsset bottomRightImageSprite2;
    // The item's record; none without one.
    ZelLatLonItemData* dataObject = nullptr;
};

class IZelMainHeadingPanelDataBinding {
public:
    virtual ~IZelMainHeadingPanelDataBinding() = default;
    virtual HeadingPanelUiParameters ShowInHeadingPanelUiParameters() = 0;
    virtual std::function<void()> HeadingPanelRootButtonClickAction() = 0;
};

}  // namespace zel
