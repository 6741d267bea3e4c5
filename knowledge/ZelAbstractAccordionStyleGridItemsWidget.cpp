/*
 * Shows and hides the item grid of one accordion section and keeps the header icon in step with
 * it. Creation hooks the header button up and expands the section; each click then reads the
 * grid's active flag and switches to the other state. That flag is the only record of the state,
 * so nothing else has to be kept in sync. Grid buttons are fetched by index and filled by the
 * country subclass.
 */
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"

#include <utility>

#include "content/ZelSpriteAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "knowledge/ZelDinosaurItemButtonWidget.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

// Ref binds the weak references to other objects, Field the plain values: the template name and
// the two sprites.
template <class P>
void ZelAbstractAccordionStyleGridItemsWidget::DescribeProperties(P& p) {
    using W = ZelAbstractAccordionStyleGridItemsWidget;
    p.Ref("headerText", &W::headerText).Ref("expandIcon", &W::expandIcon).Ref("itemsRoot", &W::itemsRoot);
    p.Field("buttonItemTemplate", &W::buttonItemTemplate).Ref("expandButton", &W::expandButton).Ref("gridLGScaler", &W::gridLGScaler);
    p.Field("expandedIconSprite", &W::expandedIconSprite).Field("collapsedIconSprite", &W::collapsedIconSprite);
}
// The template's body lives in this source file, so each concrete section class needs its own
// instantiation here; without one, its use elsewhere fails to link.
template void ZelAbstractAccordionStyleGridItemsWidget::DescribeProperties(UIProperties<ZelCountryAccordionStyleGridItemsWidget>&);
template void ZelAbstractAccordionStyleGridItemsWidget::DescribeProperties(UIProperties<ZelDinosaurAccordionStyleGridItemsWidget>&);

void ZelAbstractAccordionStyleGridItemsWidget::OnCreation() {
    if (expandButton) expandButton->onClick.AddListener(this, &ZelAbstractAccordionStyleGridItemsWidget::OnExpandButtonClicked);
    // Sets grid and icon together, so they agree from the start whatever state the template left
    // them in.
    Expand();
}

void ZelAbstractAccordionStyleGridItemsWidget::Expand() {
    if (itemsRoot) itemsRoot->GetGameObject().SetActive(true);
    if (expandIcon) expandIcon->SetSprite(expandedIconSprite);
}

void ZelAbstractAccordionStyleGridItemsWidget::Collapse() {
    if (itemsRoot) itemsRoot->GetGameObject().SetActive(false);
    if (expandIcon) expandIcon->SetSprite(collapsedIconSprite);
}

// Without an itemsRoot this is false, so a click then always takes the Expand branch.
bool ZelAbstractAccordionStyleGridItemsWidget::IsExpaned() const { return itemsRoot && itemsRoot->GetGameObject().IsActiveSelf(); }

void ZelAbstractAccordionStyleGridItemsWidget::OnExpandButtonClicked() {
    if (IsExpaned())
        Collapse();
    else
        Expand();
}

// The layout group must sit on the same object as itemsRoot; otherwise the call does nothing. With
// n = 3, seven buttons fill rows of 3, 3 and 1.
void ZelAbstractAccordionStyleGridItemsWidget::SetColumnCount(int n) {
    GridLayoutGroup* grid = itemsRoot ? itemsRoot->GetGameObject().GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid) return;
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(n);
}

void ZelAbstractAccordionStyleGridItemsWidget::SetUpHeader(const std::string& text) {
    if (headerText) headerText->SetText(text);
}

// The index is a child position under itemsRoot. Callers have to check the result for null, as
// SetUpButton does.
GameObject* ZelAbstractAccordionStyleGridItemsWidget::ButtonAt(int index) const {
    return list_window::ChildOrNewCopy(itemsRoot ? &itemsRoot->GetGameObject().GetTransform() : nullptr, index, buttonItemTemplate);
}

void ZelCountryAccordionStyleGridItemsWidget::DescribeProperties(UIProperties<ZelCountryAccordionStyleGridItemsWidget>& p) {
    ZelAbstractAccordionStyleGridItemsWidget::DescribeProperties(p);
}

void ZelCountryAccordionStyleGridItemsWidget::SetUpButton(int index, const std::string& text, const ZelSpriteAsset& sprite,
                                                           std::function<void()> action) {
    GameObject* button = ButtonAt(index);
    if (!button) return;
    list_window::SetUpGridButton(*button, {text, &sprite, false}, std::move(action));
    // Activated last, once its content is set, because a button that was already in the grid may
    // have been hidden.
    button->SetActive(true);
}

}  // namespace zel
