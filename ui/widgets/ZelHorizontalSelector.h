#pragma once
// A left/right chooser among titled entries: the title slides (the animator's "Forward" and
// "Previous" states, the previous title held by a helper label), with optional dot indicators,
// looping and a stored value (preference key: selectorTag + "HSelectorValue").

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Animator;
class RichText;
}  // namespace zel::engine::ui

namespace zel {

struct HorizontalSelectorItem {
    std::string itemTitle = "Item Title";
};

// The new index.
struct SelectorEvent final : engine::Event<int> {};

class ZelHorizontalSelector : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelHorizontalSelector>& p);
    engine::WeakRef<engine::ui::RichText> label;
    // Holds the previous title during the slide.
    engine::WeakRef<engine::ui::RichText> labelHelper;
    engine::WeakRef<engine::GameObject> indicatorParent;
    // The template of one indicator, with the children "On" and "Off".
    std::string indicatorObject;
    // The animator on the selector's own object, found at creation.
    engine::WeakRef<engine::ui::Animator> selectorAnimator;

    bool enableIndicators = true;
    bool invokeAtStart = false;
    bool invertAnimation = false;
    bool loopSelection = false;
    bool saveValue = false;
    int defaultIndex = 0;
    int index = 0;
    std::string selectorTag = "Tag Text";
    std::vector<HorizontalSelectorItem> itemList;
    SelectorEvent selectorEvent;

    // The preference key of the stored index.
    std::string PreferenceKey() const { return selectorTag + "HSelectorValue"; }

    void SetupSelector();
    void PreviousClick();
    void ForwardClick();
    void NavigateToIndex(int i);
    void SetIndexWithoutAnimation(int i);
    void ForwardToEnd();
    void PreviousToEnd();
    void AddNewItem();

    void OnCreated() override { CreatedByEngine(); }
    void OnStarted() override;

protected:
    void OnCreation() override;

private:
    int Count() const { return static_cast<int>(itemList.size()); }
    void ShowTitle(bool onHelperToo);
    void Slide(bool forward);
    void StoreIndex();
    void UpdateIndicators();
};

}  // namespace zel
