/*
 * Puts boxes over the globe for the events of a primordial map and keeps them in place as the
 * globe moves. A finished map load collects the events and starts a routine that waits for the box
 * pool, fills eventBoxes and announces the result; the frame update places the boxes again and
 * again. currentMap decides which coordinates an event is given, so it must change together with
 * the box data. During drags and pinches the boxes let touches through.
 */
#include "history/ZelMainPrimordialThemeScreenSpaceOverlaysController.h"

#include <cstdio>

#include "content/ZelPrimordialMapEventData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "history/ZelPrimordialEarthManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;

namespace zel {

using Self = ZelMainPrimordialThemeScreenSpaceOverlaysController;

std::vector<ZelPrimordialMapEventData*> Self::EventsToShow() const {
    if (!ZelPrimordialEarthManager::Instance) return {};
    return ZelPrimordialEarthManager::Instance->GetCurrentMapEvents();
}

ZelPlaceBoxSpreading::Place Self::PlaceOn(const ZelPrimordialMapEventData& event, ePrimordialEarthGeochronologicMapType map) {
    return {event.GetEventLatitudeInThisMap(map), event.GetEventLongitudeInThisMap(map), event.GetSpherePoint(map)};
}

ZelPlaceBoxLayer<ZelPrimordialEventItemBox, ZelPrimordialMapEventData>::PlaceOf Self::PlaceOfFunction() const {
    // The map is copied into the function, so it neither depends on the panel nor follows later
    // changes of currentMap.
    const ePrimordialEarthGeochronologicMapType map = currentMap;
    return [map](const ZelPrimordialMapEventData& event) { return PlaceOn(event, map); };
}

void Self::OnCreation() {
    if (GameObject* o = ui_find::Object(GetGameObject(), "#eventItemBoxesRoot")) {
        thisMapEventItemBoxesRoot = &o->GetTransform();
        thisMapEventItemBoxesCanvasGroup = o->GetComponent<ui::CanvasGroup>();
    }
    ZelPanelController::OnCreated();
}

void Self::AddListeners() {
    ZelPanelController::AddListeners();
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, &Self::OnLoadPrimordialEarthGeochronologicMapEnded);
    // While a finger drags or two pinch, the boxes stop catching touches, so a gesture can pass
    // over a box; the matching end signal turns them back on.
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(false); });
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(true); });
    Signals::Get<EarthInteractionPinchStartedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(false); });
    Signals::Get<EarthInteractionPinchEndedSignal>().AddListener(this, [this] { SetBoxesBlockTouches(true); });
}

void Self::SetBoxesBlockTouches(bool block) {
    if (thisMapEventItemBoxesCanvasGroup) thisMapEventItemBoxesCanvasGroup->blocksRaycasts = block;
}

void Self::OnLoadPrimordialEarthGeochronologicMapEnded(ePrimordialEarthGeochronologicMapType map) {
    std::vector<ZelPrimordialMapEventData*> events;
    if (ZelPrimordialEarthManager* manager = ZelPrimordialEarthManager::Instance) events = manager->GetMapEvents(map);
    // Without a game instance the panel itself hosts the routine; the cast gives both branches a
    // common type.
    Component* host = ZelGameInstance::Instance ? static_cast<Component*>(ZelGameInstance::Instance) : this;
    host->StartRoutineWhenActive(RepopulateBoxes(WeakRef<Self>(this), std::move(events), map));
}

Routine Self::RepopulateBoxes(WeakRef<Self> ref, std::vector<ZelPrimordialMapEventData*> events, ePrimordialEarthGeochronologicMapType map) {
    // The pool is looked up afresh on each use, since the item manager may go away while the
    // routine waits across frames.
    auto pool = [] {
        ZelMainSceneScreenSpaceItemManager* items = ZelMainSceneScreenSpaceItemManager::Instance;
        return items ? items->primordialEventItemBoxPool.Get() : nullptr;
    };
    while (ref.Get() && pool() && !pool()->HasSpawnedPool()) co_await NextFrame();
    // The wait ends when the pool is ready, but also when the panel or the pool has gone, so both
    // are checked again before use.
    Self* self = ref.Get();
    Corvana::Core::CvnObjectPool* boxes = pool();
    if (!self || !boxes || !self->thisMapEventItemBoxesRoot) co_return;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    static const ZelScreenSpaceItemBoxDrawSetting kDefaults;
    const ZelScreenSpaceItemBoxDrawSetting& s = game && game->MainSceneSettings && game->MainSceneSettings->primordialEventItemBoxDrawSetting
                                                    ? *game->MainSceneSettings->primordialEventItemBoxDrawSetting
                                                    : kDefaults;
    // currentMap has to be set before PlaceOfFunction is called, which copies it; otherwise the
    // new boxes would get the old map's positions.
    self->currentMap = map;
    self->eventBoxes.data = std::move(events);
    self->eventBoxes.Repopulate(*boxes, *self->thisMapEventItemBoxesRoot, s, self->PlaceOfFunction());
    // Places the boxes now rather than at the next frame, ahead of the completed signal.
    self->UpdatePlaceItemBoxes();
    char line[120];
    std::snprintf(line, sizeof line, "[PrimordialOverlays] map %d: %d event boxes", static_cast<int>(map), static_cast<int>(self->eventBoxes.boxes.size()));
    Log::Info(line);
    Signals::Get<PrimordialThemeDrawEventItemBoxesCompletedSignal>().Dispatch(self->eventBoxes.boxes);
}

void Self::OnFrame() { UpdatePlaceItemBoxes(); }

void Self::UpdatePlaceItemBoxes() {
    const ZelEarthInteraction* globe = ZelEarthInteraction::Instance;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    // Without a globe, scene settings or draw setting this call leaves the boxes where they are.
    if (!globe || !game || !game->MainSceneSettings || !game->MainSceneSettings->primordialEventItemBoxDrawSetting) return;
    eventBoxes.Place(*globe, game->GetZoomLevel(), *game->MainSceneSettings->primordialEventItemBoxDrawSetting, PlaceOfFunction());
}

}  // namespace zel
