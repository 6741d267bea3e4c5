#pragma once
// The heading window "Main_Heading_Window" over the globe when a place or dinosaur marker is
// tapped: the item's Chinese title, its picture (a flag, a still or animated marker picture, or a
// picture loaded by key), up to two badges and the tip "点击查看详细介绍". The whole window is one
// button that runs the item's action. It is rebuilt for every item; while it shows, the home top
// bar's theme button cannot be pressed.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "interaction/ZelHeadingPanelDataBinding.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class TextGraphic;
class VerticalLayoutGroup;
}  // namespace zel::engine::ui

namespace zel::engine {
class Sprite;
}

namespace zel {

class ZelUIImageSpriteAnimation;

// The heading window's record: the tapped item.
class ZelMainHeadingPanelProperties : public WindowProperties {
public:
    explicit ZelMainHeadingPanelProperties(IZelMainHeadingPanelDataBinding* binding = nullptr) : DataBinding(binding) {}
    IZelMainHeadingPanelDataBinding* DataBinding = nullptr;
};

class ZelMainHeadingWindowController : public ZelWindowController<ZelMainHeadingPanelProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Heading_Window";
    static constexpr const char* kTipText = "点击查看详细介绍";
    // Half a turn about the vertical axis: the place picture mirrored.
    static engine::Quat FlipXLocalRotation();

    engine::ui::Button* rootButton = nullptr;
    engine::ui::TextGraphic* headingText = nullptr;
    engine::ui::TextGraphic* tipText = nullptr;
    engine::ui::Image* arrowImage = nullptr;
    engine::ui::Image* rootMenuImage = nullptr;
    engine::GameObject* placeImageRoot = nullptr;
    engine::ui::Image* placeImage = nullptr;
    engine::ui::Image* flagImage = nullptr;
    engine::ui::VerticalLayoutGroup* rootVLG = nullptr;
    engine::ui::Image* bottomRightImage1 = nullptr;
    engine::ui::Image* bottomRightImage2 = nullptr;
    engine::GameObject* debugNextButton = nullptr;
    engine::GameObject* debugPreviousButton = nullptr;
    int PosYAndroidOffset = 30;

    ZelUIImageSpriteAnimation* placeImageAnimation = nullptr;
    engine::ui::RectTransform* placeImageRT = nullptr;
    bool doneSettingUpAndroid = false;

    void OnCreated() override { CreatedByEngine(); }

    void AddListeners() override;
    // A showing for the record's item.
    void OnPropertiesSet() override;
    // On phones, once per window object: the window moves down by PosYAndroidOffset.
    void OnPropertiesSet_AndroidExtra() override;
    void WhileShowing() override;
    void WhileHiding() override;

    void BuildHeadingPanel(IZelMainHeadingPanelDataBinding* binding);
    void OnRootButtonClicked();
    void SetEnableButtonRaycast(bool on);

    const HeadingPanelUiParameters& Parameters() const { return parameters_; }

protected:
    // Finds the parts under the window's object, then adds the listeners.
    void OnCreation() override;

private:
    void PlacePicture();
    // Loads a picture of the item; `use` runs unless the window has been rebuilt meanwhile.
    void LoadPicture(const ZelSpriteAsset& picture, std::function<void(std::shared_ptr<engine::Sprite>)> use);
    void OnTouchMoved() { SetEnableButtonRaycast(false); }
    void OnTouchEnded() { SetEnableButtonRaycast(true); }

    IZelMainHeadingPanelDataBinding* binding_ = nullptr;
    // Set when the binding is a scene component: a destroyed one is not called any more.
    engine::WeakRef<engine::Component> bindingOwner_;
    bool bindingIsComponent_ = false;
    HeadingPanelUiParameters parameters_;
    // Counts the builds, so that a picture loaded for an earlier item is dropped.
    std::uint64_t build_ = 0;
};

}  // namespace zel
