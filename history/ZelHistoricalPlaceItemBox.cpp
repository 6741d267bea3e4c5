/*
 * Fills a place's box from the draw settings of its type and forwards a tap on it as two signals,
 * one that opens the details window and one that speaks the name. SetUp has to run before a tap is
 * handled, since the handler dereferences the place it stored.
 */
#include "history/ZelHistoricalPlaceItemBox.h"

#include "content/ZelHistoricalPlaceData.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "history/ZelThemeDrawSettings.h"

using namespace zel::engine;

namespace zel {

void ZelHistoricalPlaceItemBox::SetUp(ZelHistoricalPlaceData& place) {
    // The box keeps a pointer, not a copy, so the place must outlive its use here.
    ItemData = &place;
    if (ui::TextGraphic* title = titleText.Get()) title->SetText(place.ShortenedItemNameCN());
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    const ZelHistoricalPlaceDrawSetting* draw = game && game->MainSceneSettings ? game->MainSceneSettings->historicalPlaceDrawSettings : nullptr;
    if (!draw) return;
    // The type is the index into three separate lists, each tested against its own length: with 4
    // text colours and 3 icons, type 3 recolours the title but leaves the icon as it was.
    const auto type = static_cast<std::size_t>(place.type);
    if (type < draw->placeTextColors.size())
        if (ui::TextGraphic* title = titleText.Get()) title->SetColor(draw->placeTextColors[type]);
    if (type < draw->placeColors.size())
        if (ui::Image* background = backgroundImage.Get()) background->SetColor(draw->placeColors[type]);
    if (type < draw->placeIconSprites.size() && draw->placeIconSprites[type].IsSet()) ShowPicture(typeImage, draw->placeIconSprites[type].key);
}

void ZelHistoricalPlaceItemBox::OnBoxButtonClicked() {
    ZelMainHistoricalPlaceDetailsWindowProperties properties(*ItemData, false);
    Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().Dispatch(properties);
    Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().Dispatch(*ItemData);
}

}  // namespace zel
