/*
 * Steps through a list of titles, with one label for the current title and a helper label that
 * carries the outgoing one during the slide. Creation finds the labels and the animator, then
 * SetupSelector picks the first index from the preferences or the default and builds one indicator
 * per item. From then on the clicks and the index setters change the shared index, show its title
 * and only then raise selectorEvent, so listeners see the new state.
 */
#include "ui/widgets/ZelHorizontalSelector.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Null when either the child or its text is absent, which OnCreation reports.
RichText* ChildLabel(GameObject& object, const char* name) {
    Transform* child = object.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponent<RichText>() : nullptr;
}

// A missing child is passed over, so an indicator need not have both of its states.
void SetActive(Transform& parent, const char* child, bool active) {
    if (Transform* t = parent.Find(child)) t->GetGameObject().SetActive(active);
}

}  // namespace

void ZelHorizontalSelector::OnCreation() {
    selectorAnimator = GetGameObject().GetComponent<Animator>();
    // Labels set beforehand are kept; the children with these names only fill the blanks.
    if (!label) label = ChildLabel(GetGameObject(), "Text");
    if (!labelHelper) labelHelper = ChildLabel(GetGameObject(), "Text Helper");
    if (!label || !labelHelper) {
        Log::Error("Horizontal Selector - Cannot initialize the object due to missing resources.");
        return;
    }
    SetupSelector();
}

void ZelHorizontalSelector::OnStarted() {
    // Creation comes first, as it settles the index that the event then reports.
    RunCreation();
    if (invokeAtStart) selectorEvent.Invoke(index);
}

void ZelHorizontalSelector::SetupSelector() {
    if (itemList.empty()) return;
    if (saveValue) {
        const std::string key = PreferenceKey();
        // A stored index past the end (the list shrank) is not shown; the default replaces it.
        const int stored = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : -1;
        // A missing preference reads as -1 and fails here like an index past the end. With 3 items
        // a stored 2 is taken, while a stored 5 gives way to the default.
        if (stored >= 0 && stored < Count())
            defaultIndex = stored;
        else
            PlayerPrefs::SetInt(key, std::clamp(defaultIndex, 0, Count() - 1));
    }
    // Needed on both paths: the fallback above clamps only the value it stores, and without
    // saveValue nothing has checked the default yet.
    defaultIndex = std::clamp(defaultIndex, 0, Count() - 1);
    index = defaultIndex;
    // Both labels start with the same title, so the helper has no stale text before the first
    // slide.
    ShowTitle(true);
    if (enableIndicators) {
        Transform* parent = indicatorParent ? &indicatorParent->GetTransform() : nullptr;
        if (!parent) return;
        // Loops over a copy of the child list, since destroying children may change the parent's
        // own list.
        for (Transform* child : std::vector<Transform*>(parent->Children())) Objects::Destroy(&child->GetGameObject());
        // Created in list order, because UpdateIndicators matches an indicator to an item by
        // position alone.
        for (const HorizontalSelectorItem& item : itemList) {
            GameObject* dot = Objects::Instantiate(indicatorObject, parent);
            if (!dot) continue;
            // At the parent's origin, unturned.
            if (auto* rect = dot->GetComponent<RectTransform>()) {
                rect->SetAnchoredPosition({0, 0});
                rect->SetLocalRotationZ(0);
            } else {
                dot->GetTransform().SetLocalPosition({0, 0, 0});
                dot->GetTransform().SetLocalEulerAngles({0, 0, 0});
            }
            dot->SetName(item.itemTitle);
        }
        UpdateIndicators();
    } else if (GameObject* parentObject = indicatorParent.Get()) {
        // Without indicators their whole parent object is removed, not just its children.
        Objects::Destroy(parentObject);
    }
}

void ZelHorizontalSelector::ShowTitle(bool onHelperToo) {
    // Also covers the empty list, where no index is in range.
    if (index < 0 || index >= Count()) return;
    const std::string& title = itemList[static_cast<std::size_t>(index)].itemTitle;
    if (RichText* l = label.Get()) l->SetText(title);
    if (onHelperToo)
        if (RichText* h = labelHelper.Get()) h->SetText(title);
}

void ZelHorizontalSelector::Slide(bool forward) {
    Animator* animator = selectorAnimator.Get();
    if (!animator) return;
    // Back to the start of the current state before the slide plays.
    animator->Play("");
    animator->Stop();
    // The inequality swaps the two states when invertAnimation is set: a forward step then plays
    // "Previous" and a backward one "Forward".
    animator->Play(forward != invertAnimation ? "Forward" : "Previous");
}

void ZelHorizontalSelector::PreviousClick() {
    if (itemList.empty()) return;
    // At the first item without looping there is no event and no slide.
    if (loopSelection || index != 0) {
        // The helper must take the outgoing title before the index moves, as ShowTitle(false) then
        // overwrites only the main label.
        if (RichText* h = labelHelper.Get())
            if (RichText* l = label.Get()) h->SetText(l->GetText());
        // Wraps to the end: with 4 items, 0 goes to 3 and 3 goes to 2.
        index = index <= 0 ? Count() - 1 : index - 1;
        ShowTitle(false);
        selectorEvent.Invoke(index);
        Slide(false);
    }
    // Stored after the event, so if a listener moved the index, its choice is the one saved.
    if (saveValue) StoreIndex();
    if (enableIndicators) UpdateIndicators();
}

// Mirror of PreviousClick, with the stop at the last item when looping is off.
void ZelHorizontalSelector::ForwardClick() {
    if (itemList.empty()) return;
    if (loopSelection || index != Count() - 1) {
        if (RichText* h = labelHelper.Get())
            if (RichText* l = label.Get()) h->SetText(l->GetText());
        // With 4 items, 2 goes to 3 and 3 goes back to 0.
        index = index >= Count() - 1 ? 0 : index + 1;
        ShowTitle(false);
        selectorEvent.Invoke(index);
        Slide(true);
    }
    if (saveValue) StoreIndex();
    if (enableIndicators) UpdateIndicators();
}

// Jumps straight to an item with a single slide, whatever the distance; an index out of range is
// ignored.
void ZelHorizontalSelector::NavigateToIndex(int i) {
    if (i < 0 || i >= Count()) return;
    if (RichText* h = labelHelper.Get())
        if (RichText* l = label.Get()) h->SetText(l->GetText());
    // Kept because the slide's direction is chosen after the index has changed: 1 to 3 slides
    // forward, 3 to 1 back. Going to the current item still raises the event and slides back.
    const int old = index;
    index = i;
    ShowTitle(false);
    selectorEvent.Invoke(i);
    Slide(i > old);
}

void ZelHorizontalSelector::SetIndexWithoutAnimation(int i) {
    if (i < 0 || i >= Count()) return;
    index = i;
    // No slide will hide the helper's old text, so both labels get the title.
    ShowTitle(true);
    selectorEvent.Invoke(i);
    if (saveValue) StoreIndex();
}

void ZelHorizontalSelector::ForwardToEnd() {
    if (!itemList.empty()) NavigateToIndex(Count() - 1);
}

void ZelHorizontalSelector::PreviousToEnd() {
    if (!itemList.empty()) NavigateToIndex(0);
}

// The new item has no indicator until SetupSelector runs again.
void ZelHorizontalSelector::AddNewItem() { itemList.push_back(HorizontalSelectorItem{}); }

void ZelHorizontalSelector::StoreIndex() { PlayerPrefs::SetInt(PreferenceKey(), index); }

void ZelHorizontalSelector::UpdateIndicators() {
    GameObject* parent = indicatorParent.Get();
    if (!parent) return;
    int k = 0;
    for (Transform* child : parent->GetTransform().Children()) {
        // Indicators from an earlier setup can still be in the list while they are being
        // destroyed. Counting them would shift the rest: with 3 old and 3 new children, the first
        // new one must get position 0.
        if (child->GetGameObject().IsBeingDestroyed()) continue;
        SetActive(*child, "On", k == index);
        SetActive(*child, "Off", k != index);
        ++k;
    }
}

// ---- Template properties ----

void ZelHorizontalSelector::DescribeProperties(engine::ui::UIProperties<ZelHorizontalSelector>& p) {
    using S = ZelHorizontalSelector;
    p.Ref("label", &S::label).Ref("labelHelper", &S::labelHelper).Ref("indicatorParent", &S::indicatorParent);
    p.Field("indicatorObject", &S::indicatorObject).Field("enableIndicators", &S::enableIndicators).Field("invokeAtStart", &S::invokeAtStart);
    p.Field("invertAnimation", &S::invertAnimation).Field("loopSelection", &S::loopSelection).Field("saveValue", &S::saveValue);
    p.Field("defaultIndex", &S::defaultIndex).Field("selectorTag", &S::selectorTag);
    // Replaces the whole list. SetupSelector reads it, so the titles must be in place before
    // creation runs.
    p.With<std::vector<std::string>>("items", [](S& s, std::vector<std::string> titles) {
        s.itemList.clear();
        for (auto& t : titles) s.itemList.push_back({std::move(t)});
    });
    // The click of the button at the path steps the selector.
    p.RefWith("previousButton", [](S& s, GameObject& target, TemplateBuild&) {
        // A target without a button is passed over, and the selector then gets no clicks from it.
        if (Button* button = target.GetComponent<Button>()) button->onClick.AddListener(&s, &S::PreviousClick);
    });
    p.RefWith("forwardButton", [](S& s, GameObject& target, TemplateBuild&) {
        if (Button* button = target.GetComponent<Button>()) button->onClick.AddListener(&s, &S::ForwardClick);
    });
}

}  // namespace zel
