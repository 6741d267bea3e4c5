#pragma once
// Small widgets: a loading spinner turned every physics step, the holder of the graphics a
// multi-graphic button tints, and the previous/next buttons of a window's title.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class Graphic;
}  // namespace zel::engine::ui

namespace zel {

class IWindowController;

class ZelLoadingIconSpinner : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelLoadingIconSpinner>& p);
    // Whole degrees per physics step.
    int rotateSpeed = 3;
    bool counterClock = false;
    // The angle shown at the next step, kept within -360..360.
    int rotation = 0;

    void OnPhysicsStep(float stepSeconds) override;
};

class MultiImageTargetGraphics : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<MultiImageTargetGraphics>& p);
    std::vector<engine::WeakRef<engine::ui::Graphic>> targetGraphics;
    const std::vector<engine::WeakRef<engine::ui::Graphic>>& GetTargetGraphics() const { return targetGraphics; }
};

// The previous and next buttons of a window's title: they ask the window (the nearest window
// controller above, inactive ones included) to show the previous or next item.
class ZelTitleNavigationWidget : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelTitleNavigationWidget>& p);
    engine::WeakRef<engine::ui::Button> leftButton;
    engine::WeakRef<engine::ui::Button> rightButton;
    // Found at creation; null when no window is above.
    IWindowController* rootWindow = nullptr;

    // Dispatches TitleNavigationButtonClickedSignal (rootWindow, forward).
    void OnNavigationButtonClicked(bool forward);

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

protected:
    void OnCreation() override;
};

}  // namespace zel
