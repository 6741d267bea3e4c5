#include "history/ZelPrimordialEventItemBox.h"

#include "content/ZelPrimordialMapEventData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"

using namespace zel::engine;

namespace zel {

void ZelPrimordialEventItemBox::OnCreation() {
    GameObject& self = GetGameObject();
    if (!titleText.Get()) titleText = ui_find::Get<ui::TextGraphic>(self, "#titleText");
    if (!typeImage.Get()) typeImage = ui_find::Get<ui::Image>(self, "#typeImage");
    if (!boxButton.Get()) boxButton = ui_find::Get<ui::Button>(self, "#box");
    if (!backgroundImage.Get()) backgroundImage = ui_find::Get<ui::Image>(self, "#box");
    ZelScreenSpaceBoxWithLineLocatorWidget::OnCreation();
}

void ZelPrimordialEventItemBox::AddListeners() {
    ZelScreenSpaceBoxWithLineLocatorWidget::AddListeners();
    if (ui::Button* button = boxButton.Get()) button->onClick.AddListener(this, &ZelPrimordialEventItemBox::OnBoxButtonClicked);
}

void ZelPrimordialEventItemBox::SetUp(ZelPrimordialMapEventData& event) {
    ItemData = &event;
    if (ui::TextGraphic* title = titleText.Get()) title->SetText(event.nameCn);
    // The background keeps its template colour; the picture is the event's own.
    if (!event.sprite.IsSet()) return;
    WeakRef<ui::Image> icon = typeImage;
    ZelContentPictures::Load(event.sprite.key, [icon](std::shared_ptr<Sprite> sprite) {
        if (ui::Image* image = icon.Get()) image->SetSprite(std::move(sprite));
    });
}

void ZelPrimordialEventItemBox::UpdateAppearance(const ZelEarthInteraction& globe, Vec3 placeSpherePoint, float boxLatitude, float boxLongitude,
                                                 float boxElevation, float zoomScaling, const Corvana::Math::CvnAnimationCurveAsset* curve) {
    if (!ItemData) return;
    ZelScreenSpaceBoxWithLineLocatorWidget::UpdateAppearance(globe, placeSpherePoint, boxLatitude, boxLongitude, boxElevation, zoomScaling, curve);
}

void ZelPrimordialEventItemBox::OnBoxButtonClicked() {
    if (!ItemData) return;
    ZelMainPrimordialMapEventDetailsWindowProperties properties(*ItemData);
    Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().Dispatch(properties);
    Signals::Get<PlayPrimordialMapEventItemBothNamesSignal>().Dispatch(*ItemData);
}

}  // namespace zel
