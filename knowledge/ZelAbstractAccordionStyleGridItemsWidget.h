#pragma once
// One collapsible section of an accordion of grids: a header with the section's title and an
// expand icon, and a grid of item buttons made from a button template. Every section starts
// expanded; its header button collapses and expands it. The country section's buttons show a
// country's flag and name.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine {
class GameObject;
class Sprite;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelGridLayoutGroupCellScaler;
class ZelSpriteAsset;

class ZelAbstractAccordionStyleGridItemsWidget : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);

    engine::WeakRef<engine::ui::TextGraphic> headerText;
    engine::WeakRef<engine::ui::Image> expandIcon;
    engine::WeakRef<engine::ui::RectTransform> itemsRoot;
    // The template of one grid button, by name.
    std::string buttonItemTemplate;
    engine::WeakRef<engine::ui::Button> expandButton;
    engine::WeakRef<ZelGridLayoutGroupCellScaler> gridLGScaler;
    std::shared_ptr<engine::Sprite> expandedIconSprite;
    std::shared_ptr<engine::Sprite> collapsedIconSprite;

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

    void Expand();
    void Collapse();
    bool IsExpaned() const;
    void OnExpandButtonClicked();
    void SetColumnCount(int n);
    void SetUpHeader(const std::string& text);
    // The grid's button at `index`: a prepared one, or a new copy of the button template.
    engine::GameObject* ButtonAt(int index) const;

protected:
    // The listeners, then the section expanded.
    void OnCreation() override;
};

class ZelCountryAccordionStyleGridItemsWidget : public ZelAbstractAccordionStyleGridItemsWidget {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelCountryAccordionStyleGridItemsWidget>& p);
    // Button `index` shows the picture and the name and runs `action` when tapped.
    void SetUpButton(int index, const std::string& text, const ZelSpriteAsset& sprite, std::function<void()> action);
};

}  // namespace zel
