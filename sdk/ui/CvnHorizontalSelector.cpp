/*
 * Moves a selection through itemList and keeps two labels, an event and an animator in step with
 * it. The click and navigate methods check the range and hand the target to MoveTo, which does the
 * visible change. SetupSelector and SetIndexWithoutAnimation write both labels directly and play
 * no slide.
 */
#include "sdk/ui/CvnHorizontalSelector.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI {

namespace {

RichText* ChildLabel(GameObject& object, const char* name) {
    Transform* child = object.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponent<RichText>() : nullptr;
}

}  // namespace

void CvnHorizontalSelector::OnCreated() {
    selectorAnimator = GetGameObject().GetComponent<Animator>();
    if (!label) label = ChildLabel(GetGameObject(), "Text");
    if (!labelHelper) labelHelper = ChildLabel(GetGameObject(), "Text Helper");
    if (label && labelHelper) SetupSelector();
}

void CvnHorizontalSelector::OnStarted() {
    if (invokeAtStart) selectorEvent.Invoke(Index);
}

void CvnHorizontalSelector::SetupSelector() {
    // Also protects the clamp, whose upper bound would be -1 for an empty list.
    if (itemList.empty()) return;
    // With three items, 5 becomes 2 and -1 becomes 0.
    defaultIndex = std::clamp(defaultIndex, 0, Count() - 1);
    Index = defaultIndex;
    const std::string& title = itemList[static_cast<std::size_t>(Index)].itemTitle;
    if (label) label->SetText(title);
    if (labelHelper) labelHelper->SetText(title);
}

// Callers must pass a valid index, as itemList is read unchecked. The helper takes the old title
// before the label is overwritten, and listeners run before the slide starts, already seeing the
// new Index.
void CvnHorizontalSelector::MoveTo(int next, bool forward) {
    if (labelHelper && label) labelHelper->SetText(label->GetText());
    Index = next;
    if (label) label->SetText(itemList[static_cast<std::size_t>(Index)].itemTitle);
    selectorEvent.Invoke(Index);
    if (Animator* animator = selectorAnimator.Get()) {
        animator->Play("");
        animator->Stop();
        // The inequality swaps the two states when invertAnimation is set: forward with inversion
        // plays "Previous".
        animator->Play(forward != invertAnimation ? "Forward" : "Previous");
    }
}

void CvnHorizontalSelector::PreviousClick() {
    if (itemList.empty() || (!loopSelection && Index == 0)) return;
    MoveTo(Index <= 0 ? Count() - 1 : Index - 1, false);
}

void CvnHorizontalSelector::ForwardClick() {
    if (itemList.empty() || (!loopSelection && Index == Count() - 1)) return;
    // With three items and looping on, index 2 goes to 0; without looping the guard above has
    // already returned.
    MoveTo(Index >= Count() - 1 ? 0 : Index + 1, true);
}

void CvnHorizontalSelector::NavigateToIndex(int i) {
    if (i < 0 || i >= Count()) return;
    // Navigating to the current index counts as backward and still invokes the event.
    MoveTo(i, Index < i);
}

void CvnHorizontalSelector::SetIndexWithoutAnimation(int i) {
    if (i < 0 || i >= Count()) return;
    Index = i;
    const std::string& title = itemList[static_cast<std::size_t>(i)].itemTitle;
    if (label) label->SetText(title);
    if (labelHelper) labelHelper->SetText(title);
    // Only the slide is skipped; listeners are told as with any other move.
    selectorEvent.Invoke(i);
}

void CvnHorizontalSelector::ForwardToEnd() {
    if (!itemList.empty()) NavigateToIndex(Count() - 1);
}

void CvnHorizontalSelector::PreviousToEnd() {
    if (!itemList.empty()) NavigateToIndex(0);
}

}  // namespace Corvana::UI
