/*
 * Fills a dinosaur button, reacts to its click and places such buttons in a grid. The grid's
 * SetUpButton finds the widget on a button and calls SetUp, which stores the record, starts the
 * picture loads and connects OnClicked. A click goes straight to the details window or, for remote
 * content, through the download gate first; both ways end in OpenDinosaurPlaceItemDetailsWindow.
 * Pictures arrive through callbacks, so attachedData also serves to tell whether a marker picture
 * still belongs to the button.
 */
#include "knowledge/ZelDinosaurItemButtonWidget.h"

#include <memory>
#include <utility>

#include "content/ZelDownloadGate.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "knowledge/ZelListWindowSupport.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// A null `sprite` hides the icon's object. A sprite that is not set leaves the object active
// without a picture, and a set one is loaded by its key.
void ShowIcon(Image* icon, const ZelSpriteAsset* sprite) {
    if (!icon) return;
    icon->GetGameObject().SetActive(sprite != nullptr);
    if (!sprite) return;
    // Cleared before the load so that a reused icon does not show its former picture while the new
    // one is on its way.
    icon->SetSprite(nullptr);
    if (!sprite->IsSet()) return;
    // Held weakly because the image may be destroyed before the picture arrives; the callback then
    // does nothing.
    WeakRef<Image> target(icon);
    ZelContentPictures::Load(sprite->key, [target](std::shared_ptr<Sprite> s) {
        if (target && s) target->SetSprite(std::move(s));
    });
}

}  // namespace

void ZelDinosaurItemButtonWidget::DescribeProperties(UIProperties<ZelDinosaurItemButtonWidget>& p) {
    using W = ZelDinosaurItemButtonWidget;
    p.Ref("dinosaurImage", &W::dinosaurImage).Ref("bgImage", &W::bgImage).Ref("rootButton", &W::rootButton).Ref("text", &W::text);
    p.Ref("DietIcon1", &W::DietIcon1).Ref("DietIcon2", &W::DietIcon2);
}

void ZelDinosaurItemButtonWidget::SetUp(ZelDinosaurPlaceData& dinosaur) {
    // Set before the load starts because the callback compares against it. Were it set later, a
    // picture delivered at once would be taken for another dinosaur's and dropped.
    attachedData = &dinosaur;
    if (Image* image = dinosaurImage.Get()) {
        image->SetSprite(nullptr);
        // Transparent while there is no picture; the callback brings the alpha back to 1 together
        // with the sprite.
        image->SetColor({1, 1, 1, 0});
        WeakRef<Image> target(image);
        ZelDinosaurPlaceData* shown = &dinosaur;
        WeakRef<ZelDinosaurItemButtonWidget> self(this);
        ZelContentPictures::Load(dinosaur.MarkerImageAddressableKey(), [self, target, shown](std::shared_ptr<Sprite> sprite) {
            // A failed load leaves the picture transparent; a picture for another dinosaur is dropped.
            if (!self || !target || !sprite || self->attachedData != shown) return;
            target->SetSprite(std::move(sprite));
            target->SetColor({1, 1, 1, 1});
            const float scale = shown->HeadingWindowScale;
            target->GetGameObject().GetTransform().SetLocalScale({scale, scale, scale});
            if (auto* rect = target->GetGameObject().GetComponent<RectTransform>()) {
                // Giving both offsets the same vector moves the picture without changing its size.
                // The Y setting is negated: X 4 and Y 10 become (4, -10). Zero is written as well,
                // so a reused button loses the shift of the dinosaur it showed before.
                const bool offset = shown->HeadingWindowOffsetY != 0.0f || shown->HeadingWindowOffsetX != 0.0f;
                const Vec2 v = offset ? Vec2{shown->HeadingWindowOffsetX, -shown->HeadingWindowOffsetY} : Vec2{0, 0};
                rect->SetOffsetMin(v);
                rect->SetOffsetMax(v);
            }
        });
    }
    if (text) text->SetText(dinosaur.nameCN);
    // The service is a callable that may be empty; SetDietIcons accepts the null passed in that
    // case.
    const auto& dietSprites = ZelDinosaurPlaceMarkerServices::Get().dietSprites;
    SetDietIcons(dinosaur.diet, dietSprites ? dietSprites() : nullptr);
    if (Button* button = rootButton.Get()) {
        // SetUp can run again on the same button. Without this removal OnClicked would be added
        // each time, and one click would open the window repeatedly.
        ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
        button->onClick.AddListener(this, &ZelDinosaurItemButtonWidget::OnClicked);
    }
}

void ZelDinosaurItemButtonWidget::SetDietIcons(eDinosaurDiet diet, const ZelDinosaurPlaceMarker_DietSprites* sprites) {
    // Stands in for missing sprites, so the switch can take addresses from `s` without a null test
    // and the icons are still shown or hidden according to the diet.
    const ZelDinosaurPlaceMarker_DietSprites none;
    const ZelDinosaurPlaceMarker_DietSprites& s = sprites ? *sprites : none;
    switch (diet) {
        case eDinosaurDiet::invalid: ShowIcon(DietIcon1.Get(), nullptr), ShowIcon(DietIcon2.Get(), nullptr); break;
        case eDinosaurDiet::omnivorous: ShowIcon(DietIcon1.Get(), &s.herbivoreSprite), ShowIcon(DietIcon2.Get(), &s.carnivoreSprite); break;
        case eDinosaurDiet::piscivorous: ShowIcon(DietIcon1.Get(), &s.piscivoreSprite), ShowIcon(DietIcon2.Get(), nullptr); break;
        case eDinosaurDiet::carnivorous: ShowIcon(DietIcon1.Get(), &s.carnivoreSprite), ShowIcon(DietIcon2.Get(), nullptr); break;
        case eDinosaurDiet::herbivorous: ShowIcon(DietIcon1.Get(), &s.herbivoreSprite), ShowIcon(DietIcon2.Get(), nullptr); break;
        default: break;
    }
}

// Does nothing until SetUp has attached a dinosaur. The button's own object becomes the sender of
// the selection.
void ZelDinosaurItemButtonWidget::OnClicked() {
    if (!attachedData) return;
    GameObject* sender = &GetGameObject();
    if (attachedData->IsRemoteContent())
        TryOpenRemoteDinosaurPlaceItemDetailsWindow(*attachedData, sender);
    else
        OpenDinosaurPlaceItemDetailsWindow(*attachedData, sender);
}

// The gate may run the callback later, so the sender is held weakly and can be null by then. The
// dinosaur is held by plain pointer and must outlive the wait.
void ZelDinosaurItemButtonWidget::TryOpenRemoteDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& dinosaur, GameObject* sender) {
    ZelDinosaurPlaceData* record = &dinosaur;
    WeakRef<GameObject> from(sender);
    ZelDownloadGate::OpenOrOfferDownload(dinosaur.ContentImageAddressableKey(), {kDownloadMessage, "查看"},
                                         [record, from] { OpenDinosaurPlaceItemDetailsWindow(*record, from.Get()); });
}

// The marker is selected before the window is requested. With no selection manager the first step
// does nothing and the signal is still dispatched.
void ZelDinosaurItemButtonWidget::OpenDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& dinosaur, GameObject* sender) {
    list_window::SelectThroughUI(dinosaur.MarkerObject.Get(), sender);
    ZelMainDinosaurPlaceDetailsWindowProperties properties(dinosaur, true);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().Dispatch(properties);
}

void ZelDinosaurAccordionStyleGridItemsWidget::DescribeProperties(UIProperties<ZelDinosaurAccordionStyleGridItemsWidget>& p) {
    ZelAbstractAccordionStyleGridItemsWidget::DescribeProperties(p);
}

// An index without a button, or a button without the widget, is passed over. The button is
// activated only after SetUp, so it does not appear with its earlier content, and since `buttons`
// is a set, filling the same button again does not add it twice.
void ZelDinosaurAccordionStyleGridItemsWidget::SetUpButton(int index, ZelDinosaurPlaceData& dinosaur) {
    GameObject* button = ButtonAt(index);
    ZelDinosaurItemButtonWidget* widget = button ? button->GetComponent<ZelDinosaurItemButtonWidget>() : nullptr;
    if (!widget) return;
    widget->SetUp(dinosaur);
    button->SetActive(true);
    buttons.insert(widget);
}

}  // namespace zel
