/*
 * Fills pools of screen-space items when a theme change begins. The signal hands over the new
 * theme, and a switch picks the pools to spawn: one for primordial earth, two for history earth,
 * none otherwise.
 */
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"

#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelScreenSpaceItem.h"

namespace zel {

ZelMainSceneScreenSpaceItemManager* ZelScreenSpaceItem::ScreenSpaceItemManager() {
    return ZelMainSceneScreenSpaceItemManager::Instance;
}

namespace {

void SpawnOnce(const engine::WeakRef<Corvana::Core::CvnObjectPool>& ref) {
    // An unset or destroyed pool is skipped, and one already spawned is left alone when its theme
    // returns.
    Corvana::Core::CvnObjectPool* pool = ref.Get();
    if (pool && !pool->HasSpawnedPool()) pool->SpawnPool();
}

}  // namespace

void ZelMainSceneScreenSpaceItemManager::AddListeners() {
    ZelSingletonManager::AddListeners();
    engine::Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelMainSceneScreenSpaceItemManager::UpdateOnThemeChangeBegan);
}

void ZelMainSceneScreenSpaceItemManager::UpdateOnThemeChangeBegan(eEarthTheme newTheme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    // Begin and finish bracket the spawning, so every path through the switch must reach the
    // finish call.
    if (themes) themes->ObjectBeginThemeChange(this);
    switch (newTheme) {
    case eEarthTheme::PrimordialEarth:
        SpawnOnce(primordialEventItemBoxPool);
        break;
    case eEarthTheme::HistoryEarth:
        SpawnOnce(historyAtlasLabelsPool);
        SpawnOnce(historyPlaceItemBoxPool);
        break;
    default:
        break;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

}  // namespace zel
