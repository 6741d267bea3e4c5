#pragma once
// Tab widgets: full-width pages side by side that slide from one to another, and selectors that
// mark the active page (icons; in the settings window also colours, font sizes and widths).

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Event.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class Sprite;
}
namespace zel::engine::ui {
class Image;
class LayoutElement;
class Text;
}  // namespace zel::engine::ui

namespace zel {

// Marks a page of a tab widget.
class ZelTabPage : public engine::Component {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelTabPage>&) {}
};

// The new page index.
struct OnZelTabWidgetIndexChanged final : engine::Event<int> {};

class ZelTabWidget : public engine::ui::UIBehaviour, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelTabWidget>& p);
    // Pages narrower than this never initialise the widget.
    static constexpr float kMinimumWidth = 200.0f;

    float tabSwitchAnimationDuration = 0.5f;
    // Every page among the descendants (inactive ones too), in hierarchy order.
    std::vector<engine::WeakRef<ZelTabPage>> pages;
    int activeIndex = -1;
    // The width of one page, taken once.
    float widgetWidth = 0.0f;
    OnZelTabWidgetIndexChanged onIndexChanged;
    bool bInitialized = false;

    // Jumps to a page: nothing for a bad index, the active one, or before initialisation.
    void SetTabIndex(int index);
    // Slides (or jumps) to a page once initialised.
    void SwitchToTabPage(int index, bool withAnimation);
    void SwitchToNextTabPage(bool withAnimation, bool loop);
    void SwitchToPreviousTabPage(bool withAnimation, bool loop);
    // On page 0 only tells the listeners again; else jumps to page 0.
    void ResetToHomePage();
    bool IsSwitching() const;

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override;
    void OnRectTransformDimensionsChange() override;

protected:
    void OnCreation() override;

private:
    void PlayTabSwitchAnimation(int index, float duration);
    // Takes the first usable width; false while the widget is too narrow.
    bool TakeWidth();
    void KillSlides();
    std::vector<engine::ui::TweenHandle> slides_;
};

// Shows the selected sprite on the active page's icon and the unselected one on the others.
class ZelTabWidgetSelector : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    engine::WeakRef<ZelTabWidget> parentWidget;
    std::vector<engine::WeakRef<engine::ui::Image>> selectorIcons;
    // One entry per icon.
    std::vector<std::shared_ptr<engine::Sprite>> selectedSprite;
    std::vector<std::shared_ptr<engine::Sprite>> unselectedSprite;

    virtual void OnIndexChanged(int newIndex);
    void UpdateSelectorIcons(int index);

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

protected:
    void OnCreation() override;

private:
    void HandleIndexChanged(int index) { OnIndexChanged(index); }
};

// The settings window's tabs: the selected tab takes its colours, font size and the free width.
class ZelMainSettingsTabWidgetSelector : public ZelTabWidgetSelector {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainSettingsTabWidgetSelector>& p);
    engine::Color selectedBgColor{1, 1, 1, 1};
    engine::Color unSelectedBgColor{1, 1, 1, 1};
    std::vector<engine::WeakRef<engine::ui::Text>> tabTexts;
    engine::Color selectedTextColor{1, 1, 1, 1};
    engine::Color unselectedTextColor{1, 1, 1, 1};
    int selectedTextSize = 32;
    int unselectedTextSize = 28;
    std::vector<engine::WeakRef<engine::ui::LayoutElement>> tabLEs;

    void OnIndexChanged(int newIndex) override;
};

}  // namespace zel
