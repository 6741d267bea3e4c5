/*
 * Lays pages side by side, one widget width apart, and moves them all together to bring one into
 * view. Nothing switches until a usable width has been taken; then the first page is selected.
 * Both jumps and slides end in SetTabIndex, which places the pages, records activeIndex and tells
 * the listeners. Selectors listen to that event to restyle their icons, texts and layout, and
 * their buttons ask the widget for a sliding switch.
 */
#include "ui/widgets/ZelTabWidget.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Null when the page is gone or has no rectangle; callers skip such pages, but the page still
// keeps its index.
RectTransform* PageRect(const WeakRef<ZelTabPage>& page) { return page ? page->GetGameObject().GetComponent<RectTransform>() : nullptr; }

}  // namespace

void ZelTabWidget::OnCreation() {
    // Clearing first keeps a repeated creation from listing pages twice.
    pages.clear();
    for (ZelTabPage* page : GetGameObject().GetComponentsInChildren<ZelTabPage>(true)) pages.emplace_back(page);
}

void ZelTabWidget::OnStarted() {
    RunCreation();
    // A widget made at its final size hears no size change.
    TakeWidth();
    // Must follow TakeWidth, since SetTabIndex refuses to act until bInitialized is set. If the
    // width is still too small, OnRectTransformDimensionsChange makes this call later.
    ResetToHomePage();
}

bool ZelTabWidget::TakeWidth() {
    RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    const float width = rect->GetRect().width;
    if (width < kMinimumWidth) return false;
    // Only the first usable width is stored: 150 is refused, 1000 is taken, and a later 1200
    // returns true but leaves widgetWidth at 1000.
    if (!bInitialized) {
        widgetWidth = width;
        bInitialized = true;
    }
    return true;
}

void ZelTabWidget::OnRectTransformDimensionsChange() {
    // An activeIndex of -1 means no page has been selected yet, so later size changes do not send
    // the user back to the first page.
    if (TakeWidth() && activeIndex == -1 && !pages.empty()) ResetToHomePage();
}

void ZelTabWidget::SetTabIndex(int index) {
    const int count = static_cast<int>(pages.size());
    if (index < 0 || index == activeIndex || index >= count || !bInitialized) return;
    // A slide still running would go on moving the pages after they are placed below.
    KillSlides();
    for (int k = 0; k < count; ++k)
        if (RectTransform* r = PageRect(pages[k])) {
            // With a width of 1000 and index 1, pages 0, 1 and 2 land at -1000, 0 and 1000. Giving
            // both offsets the same shift moves a page without changing its width.
            const float shift = widgetWidth * static_cast<float>(k - index);
            r->SetOffsetMin({shift, 0});
            r->SetOffsetMax({shift, 0});
        }
    // Set before the event so that listeners reading activeIndex see the new page.
    activeIndex = index;
    onIndexChanged.Invoke(index);
}

void ZelTabWidget::SwitchToTabPage(int index, bool withAnimation) {
    // A page that does not exist would slide every page away for good.
    if (!bInitialized || index < 0 || index >= static_cast<int>(pages.size())) return;
    if (withAnimation)
        PlayTabSwitchAnimation(index, tabSwitchAnimationDuration);
    else
        SetTabIndex(index);
}

void ZelTabWidget::SwitchToNextTabPage(bool withAnimation, bool loop) {
    const int count = static_cast<int>(pages.size());
    if (count == 0) return;
    const int target = (activeIndex + 1) % count;
    // A target below activeIndex means the step wrapped: with 3 pages, going on from page 2 gives
    // 0, which is allowed only with loop. From -1 the target is page 0.
    if (target >= activeIndex || loop) SwitchToTabPage(target, withAnimation);
}

void ZelTabWidget::SwitchToPreviousTabPage(bool withAnimation, bool loop) {
    const int count = static_cast<int>(pages.size());
    if (count == 0) return;
    // The remainder of a negative number is negative in C++, so count is added back: with 3 pages,
    // page 0 gives -1, then 2. That wrap needs loop, as 0 is below 2.
    const int target = ((activeIndex - 1) % count + count) % count;
    if (activeIndex >= target || loop) SwitchToTabPage(target, withAnimation);
}

// Before initialisation activeIndex is -1 and bInitialized is false, so this does nothing.
void ZelTabWidget::ResetToHomePage() {
    if (activeIndex == 0)
        onIndexChanged.Invoke(0);
    else if (bInitialized)
        SetTabIndex(0);
}

bool ZelTabWidget::IsSwitching() const {
    for (const TweenHandle& t : slides_)
        if (t.IsActive()) return true;
    return false;
}

void ZelTabWidget::KillSlides() {
    for (TweenHandle& t : slides_) t.Kill();
    slides_.clear();
}

void ZelTabWidget::PlayTabSwitchAnimation(int index, float duration) {
    KillSlides();
    // Going from page 0 to page 2 at a width of 1000 gives 2000; each page moves left by that
    // much, so page 2 goes from 2000 to 0. activeIndex keeps the old page until the slide
    // completes.
    const float distance = widgetWidth * static_cast<float>(index - activeIndex);
    RectTransform* last = nullptr;
    // Finds the last page that has a rectangle, so that exactly one slide carries the completion
    // step even when later pages have none.
    for (const auto& page : pages)
        if (RectTransform* r = PageRect(page)) last = r;
    if (!last) return;
    // The completion callback may run after the widget is gone, so it holds a weak reference and
    // checks it.
    WeakRef<ZelTabWidget> self(this);
    for (const auto& page : pages) {
        RectTransform* r = PageRect(page);
        if (!r) continue;
        const float target = r->OffsetMin().x - distance;
        TweenHandle slide = UITweens::HorizontalOffsetsTo(*r, target, target, duration);
        // The last page's slide snaps every page into place and tells the listeners.
        if (r == last) slide.OnComplete([self, index] {
            if (self) self->SetTabIndex(index);
        });
        slides_.push_back(slide);
    }
}

void ZelTabWidgetSelector::OnCreation() {
    // HandleIndexChanged forwards to the virtual OnIndexChanged, so a subclass's styling runs from
    // this one registration.
    if (ZelTabWidget* widget = parentWidget.Get()) widget->onIndexChanged.AddListener(this, &ZelTabWidgetSelector::HandleIndexChanged);
}

void ZelTabWidgetSelector::OnIndexChanged(int newIndex) { UpdateSelectorIcons(newIndex); }

void ZelTabWidgetSelector::UpdateSelectorIcons(int index) {
    for (std::size_t k = 0; k < selectorIcons.size(); ++k) {
        Image* icon = selectorIcons[k].Get();
        const auto& sprites = static_cast<int>(k) == index ? selectedSprite : unselectedSprite;
        // An icon without a sprite at its position keeps its current picture, so sprite lists
        // shorter than the icon list are tolerated.
        if (icon && k < sprites.size()) icon->SetSprite(sprites[k]);
    }
}

void ZelMainSettingsTabWidgetSelector::OnIndexChanged(int newIndex) {
    ZelTabWidgetSelector::OnIndexChanged(newIndex);
    for (std::size_t k = 0; k < selectorIcons.size(); ++k)
        if (Image* icon = selectorIcons[k].Get()) icon->SetColor(static_cast<int>(k) == newIndex ? selectedBgColor : unSelectedBgColor);
    // Each list is walked by its own length and matched by position, so entry k must belong to
    // page k in all of them.
    for (std::size_t k = 0; k < tabTexts.size(); ++k)
        if (Text* text = tabTexts[k].Get()) {
            const bool selected = static_cast<int>(k) == newIndex;
            text->SetColor(selected ? selectedTextColor : unselectedTextColor);
            text->SetFontSize(selected ? selectedTextSize : unselectedTextSize);
        }
    for (std::size_t k = 0; k < tabLEs.size(); ++k)
        if (LayoutElement* element = tabLEs[k].Get()) {
            element->SetPreferredWidth(200.0f);
            // Every tab prefers 200, and only the selected one may grow: three tabs in a row 1000
            // wide without spacing come out as 600, 200 and 200.
            element->SetFlexibleWidth(static_cast<int>(k) == newIndex ? 1.0f : 0.0f);
        }
}

// ---- Template properties ----

void ZelTabWidget::DescribeProperties(engine::ui::UIProperties<ZelTabWidget>& p) { p.Field("tabSwitchAnimationDuration", &ZelTabWidget::tabSwitchAnimationDuration); }

template <class P>
void ZelTabWidgetSelector::DescribeProperties(P& p) {
    using S = ZelTabWidgetSelector;
    p.Ref("parentWidget", &S::parentWidget).Refs("selectorIcons", &S::selectorIcons);
    p.Field("selectedSprite", &S::selectedSprite).Field("unselectedSprite", &S::unselectedSprite);
    // Button k of the list switches to page k.
    p.RefsWith(
        "tabButtons",
        [](S& selector, std::size_t k, GameObject& target, TemplateBuild&) {
            Button* button = target.GetComponent<Button>();
            if (!button) return;
            // k is captured by value, fixing each button's page by its place in the list.
            // parentWidget is looked up at click time, so it need not be set when the buttons are
            // bound.
            button->onClick.AddListener(&selector, [&selector, k] {
                if (selector.parentWidget) selector.parentWidget->SwitchToTabPage(static_cast<int>(k), true);
            });
        },
        [](S&, std::size_t) {});
}
// Makes the base version available to other files, as the template's body is only here.
template void ZelTabWidgetSelector::DescribeProperties(engine::ui::UIProperties<ZelTabWidgetSelector>&);

void ZelMainSettingsTabWidgetSelector::DescribeProperties(engine::ui::UIProperties<ZelMainSettingsTabWidgetSelector>& p) {
    using S = ZelMainSettingsTabWidgetSelector;
    // Registers the shared properties against the subclass's own property set, so its templates
    // accept both groups.
    ZelTabWidgetSelector::DescribeProperties(p);
    p.Field("selectedBgColor", &S::selectedBgColor).Field("unSelectedBgColor", &S::unSelectedBgColor);
    p.Field("selectedTextColor", &S::selectedTextColor).Field("unselectedTextColor", &S::unselectedTextColor);
    p.Field("selectedTextSize", &S::selectedTextSize).Field("unselectedTextSize", &S::unselectedTextSize);
    p.Refs("tabTexts", &S::tabTexts).Refs("tabLEs", &S::tabLEs);
}

}  // namespace zel
