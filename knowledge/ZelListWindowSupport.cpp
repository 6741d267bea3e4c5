/*
 * Gives list windows their shared steps: scrolling back to the top, getting a grid button by
 * index, dressing it, and selecting an item on the globe. A window would typically take a button
 * from ChildOrNewCopy and pass it to SetUpGridButton. Existing buttons are reused, so the set-up
 * overwrites the earlier picture, text, badge and click action.
 */
#include "knowledge/ZelListWindowSupport.h"

#include <memory>
#include <utility>

#include "content/ZelSpriteAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel::list_window {

void ScrollToTop(ScrollRect* scrollRect) {
    if (!scrollRect) return;
    // Stopped first, since leftover scrolling speed could carry the content away from the top
    // again. Only the vertical position is reset.
    scrollRect->StopMovement();
    if (scrollRect->content) scrollRect->content->SetAnchoredPosition({scrollRect->content->AnchoredPosition().x, 0.0f});
}

GameObject* ChildOrNewCopy(Transform* parent, int index, const std::string& buttonTemplate) {
    if (!parent || index < 0) return nullptr;
    // Adds copies until the index exists: index 3 under a parent with one child makes three. If
    // the template is missing or a copy fails the result is null, and copies already made stay.
    while (parent->ChildCount() <= index) {
        if (buttonTemplate.empty() || !UITemplateLibrary::Get().HasTemplate(buttonTemplate)) return nullptr;
        if (!UITemplateLibrary::Get().Instantiate(buttonTemplate, parent)) return nullptr;
    }
    return &parent->GetChild(index)->GetGameObject();
}

void SetUpGridButton(GameObject& button, const GridButtonLook& look, std::function<void()> action) {
    Transform& t = button.GetTransform();
    if (Image* image = button.GetComponent<Image>()) {
        image->SetSprite(nullptr);
        image->SetColor({1, 1, 1, 0});
        if (look.picture && look.picture->IsSet()) {
            WeakRef<Image> target(image);
            ZelContentPictures::Load(look.picture->key, [target](std::shared_ptr<Sprite> sprite) {
                if (!target || !sprite) return;
                target->SetSprite(std::move(sprite));
                target->SetColor({1, 1, 1, 1});
            });
        }
    }
    // Children are addressed by position: the first is switched off and the third is the model
    // badge. Reordering a button template's children therefore changes what is hidden; one with
    // fewer children is accepted.
    if (t.ChildCount() > 0) t.GetChild(0)->GetGameObject().SetActive(false);
    if (TextGraphic* label = button.GetComponentInChildren<TextGraphic>(true)) label->SetText(look.text);
    if (t.ChildCount() > 2) t.GetChild(2)->GetGameObject().SetActive(look.showModelBadge);
    if (Button* b = button.GetComponent<Button>()) {
        ButtonExtensions::RemoveAllListenersExceptClickSound(*b);
        // An empty action leaves the button without one, the previous action having been removed
        // just above.
        if (action) b->onClick.AddListener(b, std::move(action));
    }
}

void SelectThroughUI(IZelSelectable* item, GameObject* sender) {
    // Without a selection manager the call has no effect. A null `item` is not filtered here but
    // passed on to Select.
    if (!ZelSelectionManager::Instance) return;
    ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, sender);
    ZelSelectionManager::Instance->Select(item, data);
}

}  // namespace zel::list_window
