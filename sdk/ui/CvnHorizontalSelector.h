#pragma once
// The SDK's left/right chooser among titled items: the shown title slides in by the animator's
// "Forward" or "Previous" state while a helper label holds the previous title.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"

namespace zel::engine::ui {
class Animator;
class RichText;
}  // namespace zel::engine::ui

namespace Corvana::UI {

class CvnHorizontalSelector : public zel::engine::Component {
public:
    struct HorizontalSelectorItem {
        std::string itemTitle = "Item Title";
    };
    // The new index.
    struct SelectorEvent final : zel::engine::Event<int> {};

    zel::engine::WeakRef<zel::engine::ui::RichText> label;
    zel::engine::WeakRef<zel::engine::ui::RichText> labelHelper;
    zel::engine::WeakRef<zel::engine::ui::Animator> selectorAnimator;
    bool invokeAtStart = false;
    bool invertAnimation = false;
    bool loopSelection = false;
    int defaultIndex = 0;
    int Index = 0;
    std::vector<HorizontalSelectorItem> itemList;
    SelectorEvent selectorEvent;

    // Shows item `defaultIndex` (brought into the list) on both labels.
    void SetupSelector();
    void PreviousClick();
    void ForwardClick();
    void NavigateToIndex(int i);
    void SetIndexWithoutAnimation(int i);
    void ForwardToEnd();
    void PreviousToEnd();

    // Takes the animator and, when unset, the labels of the children "Text" and "Text Helper".
    void OnCreated() override;
    void OnStarted() override;

private:
    int Count() const { return static_cast<int>(itemList.size()); }
    // Shows item `next` after item `Index` and plays the slide.
    void MoveTo(int next, bool forward);
};

}  // namespace Corvana::UI
