/*
 * Builds and clears the list of accordion sections under one root object. Creation gathers the
 * sections already there and removes them; after that, InitializeAccordionWidget reuses or makes a
 * section for an index and sets its columns and title. Creation has to come before the first
 * section is filled, since it would remove that section as well. AccordionWidgets holds the
 * sections CleanUp will destroy, while lookups by index go by the root's children.
 */
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelAccordionStyleGridItemsScrollViewWidget::DescribeProperties(UIProperties<ZelAccordionStyleGridItemsScrollViewWidget>& p) {
    using W = ZelAccordionStyleGridItemsScrollViewWidget;
    p.Ref("scrollRect", &W::scrollRect).Ref("widgetsRoot", &W::widgetsRoot).Field("accordionWidgetTemplate", &W::accordionWidgetTemplate);
}

void ZelAccordionStyleGridItemsScrollViewWidget::OnCreation() {
    if (!widgetsRoot) return;
    // Gathering first and removing afterwards keeps the child list unchanged during this loop, as
    // CleanUp detaches sections from the root. Children without a section component stay where
    // they are and still count in the indices.
    for (Transform* child : widgetsRoot->GetGameObject().GetTransform().Children())
        if (auto* section = child->GetGameObject().GetComponent<ZelAbstractAccordionStyleGridItemsWidget>()) AccordionWidgets.emplace_back(section);
    CleanUp();
}

void ZelAccordionStyleGridItemsScrollViewWidget::CleanUp() {
    for (const auto& section : AccordionWidgets) {
        // The references are weak, so a section destroyed elsewhere reads as null here and is
        // skipped.
        if (!section) continue;
        GameObject& o = section->GetGameObject();
        // Out of the root at once, so that the next section at that index is a new one.
        o.GetTransform().SetParent(nullptr, false);
        Objects::Destroy(&o);
    }
    AccordionWidgets.clear();
}

// Counts the root's children, whether or not they are sections in AccordionWidgets.
bool ZelAccordionStyleGridItemsScrollViewWidget::HoldsSections() const {
    return widgetsRoot && widgetsRoot->GetGameObject().GetTransform().ChildCount() > 0;
}

ZelAbstractAccordionStyleGridItemsWidget* ZelAccordionStyleGridItemsScrollViewWidget::InitializeAccordionWidget(int index, const std::string& title,
                                                                                                               int columnCount) {
    // The index is not passed on when a copy is made, so sections should be requested in order
    // from 0: with two children, asking for 5 makes just one new section.
    if (!widgetsRoot || index < 0) return nullptr;
    Transform& root = widgetsRoot->GetGameObject().GetTransform();
    ZelAbstractAccordionStyleGridItemsWidget* section = nullptr;
    if (index < root.ChildCount()) {
        section = root.GetChild(index)->GetGameObject().GetComponent<ZelAbstractAccordionStyleGridItemsWidget>();
    } else {
        if (accordionWidgetTemplate.empty() || !UITemplateLibrary::Get().HasTemplate(accordionWidgetTemplate)) return nullptr;
        GameObject* made = UITemplateLibrary::Get().Instantiate(accordionWidgetTemplate, &root);
        section = made ? made->GetComponent<ZelAbstractAccordionStyleGridItemsWidget>() : nullptr;
        if (section) AccordionWidgets.emplace_back(section);
    }
    if (!section) return nullptr;
    // Creation runs now instead of waiting for OnStarted, so the section has its listener and is
    // expanded before the caller fills it.
    section->RunCreation();
    section->SetColumnCount(columnCount);
    section->SetUpHeader(title);
    return section;
}

}  // namespace zel
