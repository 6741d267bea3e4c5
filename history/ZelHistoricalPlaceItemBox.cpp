#include "history/ZelHistoricalPlaceItemBox.h"

#include "content/ZelHistoricalPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "history/ZelThemeDrawSettings.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"

using namespace zel::engine;

namespace zel {

void ZelHistoricalPlaceItemBox::OnCreation() {
    GameObject& self = GetGameObject();
    if (!titleText.Get()) titleText = ui_find::Get<ui::TextGraphic>(self, "#titleText");
    if (!typeImage.Get()) typeImage = ui_find::Get<ui::Image>(self, "#typeImage");
    if (!boxButton.Get()) boxButton = ui_find::Get<ui::Button>(self, "#box");
    if (!backgroundImage.Get()) backgroundImage = ui_find::Get<ui::Image>(self, "#box");
    ZelScreenSpaceBoxWithLineLocatorWidget::OnCreation();
}

void ZelHistoricalPlaceItemBox::AddListeners() {
    ZelScreenSpaceBoxWithLineLocatorWidget::AddListeners();
    if (ui::Button* button = boxButton.Get()) button->onClick.AddListener(this, &ZelHistoricalPlaceItemBox::OnBoxButtonClicked);
}

void ZelHistoricalPlaceItemBox::SetUp(ZelHistoricalPlaceData& place) {
    ItemData = &place;
    if (ui::TextGraphic* title = titleText.Get()) title->SetText(place.ShortenedItemNameCN());
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    const ZelHistoricalPlaceDrawSetting* draw = game && game->MainSceneSettings ? game->MainSceneSettings->historicalPlaceDrawSettings : nullptr;
    if (!draw) return;
    const auto type = static_cast<std::size_t>(place.type);
    if (type < draw->placeTextColors.size())
        if (ui::TextGraphic* title = titleText.Get()) title->SetColor(draw->placeTextColors[type]);
    if (type < draw->placeColors.size())
        if (ui::Image* background = backgroundImage.Get()) background->SetColor(draw->placeColors[type]);
    if (type < draw->placeIconSprites.size() && draw->placeIconSprites[type].IsSet()) {
        WeakRef<ui::Image> icon = typeImage;
        ZelContentPictures::Load(draw->placeIconSprites[type].key, [icon](std::shared_ptr<Sprite> sprite) {
            if (ui::Image* image = icon.Get()) image->SetSprite(std::move(sprite));
        });
    }
}

void ZelHistoricalPlaceItemBox::UpdateAppearance(const ZelEarthInteraction& globe, Vec3 placeSpherePoint, float boxLatitude, float boxLongitude,
                                                 float boxElevation, float zoomScaling, const Corvana::Math::CvnAnimationCurveAsset* curve) {
    if (!ItemData) return;
    ZelScreenSpaceBoxWithLineLocatorWidget::UpdateAppearance(globe, placeSpherePoint, boxLatitude, boxLongitude, boxElevation, zoomScaling, curve);
}

void ZelHistoricalPlaceItemBox::OnBoxButtonClicked() {
    if (!ItemData) return;
    ZelMainHistoricalPlaceDetailsWindowProperties properties(*ItemData, false);
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().Dispatch(properties);
    Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().Dispatch(*ItemData);
}

}  // namespace zel
