#pragma once
// An accordion of grids in a scroll view: the sections are copies of a section template under one
// root, made by the list that fills them. Sections found under the root when the widget is created
// are editor leftovers and are removed.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
class RectTransform;
class ScrollRect;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelAbstractAccordionStyleGridItemsWidget;

class ZelAccordionStyleGridItemsScrollViewWidget : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelAccordionStyleGridItemsScrollViewWidget>& p);

    engine::WeakRef<engine::ui::ScrollRect> scrollRect;
    engine::WeakRef<engine::ui::RectTransform> widgetsRoot;
    // The template of one section, by name.
    std::string accordionWidgetTemplate;
    std::vector<engine::WeakRef<ZelAbstractAccordionStyleGridItemsWidget>> AccordionWidgets;

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override { RunCreation(); }

    // Removes every section of the list.
    void CleanUp();
    // The section at `index`: the root's child there when it has one, else a new copy of the
    // template (none without a template). Its grid gets the column count, its header the title.
    ZelAbstractAccordionStyleGridItemsWidget* InitializeAccordionWidget(int index, const std::string& title, int columnCount);
    // Whether sections are built under the root already.
    bool HoldsSections() const;

protected:
    void OnCreation() override;
};

}  // namespace zel
