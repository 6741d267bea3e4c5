/*
 * Announces a selection on the signal for the item's kind, then moves the selected state from the
 * held item to the new one. Select runs in a fixed order: tap sound, dispatch, then
 * SetCurrentSelected. The active theme decides how an empty selection is announced. Theme and
 * geography mode changes take a shorter path that dispatches an empty selection without calling
 * SetCurrentSelected, once the launch signal has set uiIsReady_.
 */
#include "interaction/ZelSelectionManager.h"

#include "content/ZelPlaceData.h"
#include "engine/core/GameObject.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelPlaceMarker.h"

namespace zel {

using namespace engine;

namespace {
// Without a theme manager the theme reads as None, which neither selectability test accepts.
eEarthTheme CurrentTheme() {
    return ZelEarthThemeManager::Instance ? ZelEarthThemeManager::Instance->CurrentTheme() : eEarthTheme::None;
}
}  // namespace

bool ZelSelectionManager::CanSelectCountryPlace() {
    if (!ZelEarthThemeManager::Instance) return false;
    const eEarthTheme theme = CurrentTheme();
    return theme == eEarthTheme::KnowledgeEarth || theme == eEarthTheme::GeographyEarth;
}

bool ZelSelectionManager::CanSelectPrimordialPlace() {
    return ZelEarthThemeManager::Instance && CurrentTheme() == eEarthTheme::PrimordialEarth;
}

void ZelSelectionManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
}

void ZelSelectionManager::OnDestroyed() {
    ReleaseSingleton(this);
    ZelManagerBase::OnDestroyed();
}

void ZelSelectionManager::AddListeners() {
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().AddListener(this, &ZelSelectionManager::OnPureMaskFadedOutAtLaunch);
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelSelectionManager::UpdateOnThemeChangeBegan);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &ZelSelectionManager::UpdateOnGeographyEarthModeChangeBegan);
}

void ZelSelectionManager::Select(IZelSelectable* selectable, ZelSelectionEventData& eventData) {
    if (eventData.IsTap()) {
        if (const auto& play = engine::Services::Get<ZelSelectionManagerServices>().playScreenTappedSound) play();
    }
    if (selectable) {
        GameObject* object = selectable->GetSceneObject();
        // An item without a scene object is not announced, yet it still becomes the current one
        // below. Otherwise the first component found in this order picks the signal.
        if (!object) {
        } else if (ZelPlaceMarker* marker = object->GetComponent<ZelPlaceMarker>()) {
            const bool oceanic = marker->PlaceData && marker->PlaceData->IsOceanic;
            Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(marker, oceanic, eventData);
        } else if (ZelGeoPlaceItem* item = object->GetComponent<ZelGeoPlaceItem>()) {
            Signals::Get<GeoPlaceItemSelectionChangedSignal>().Dispatch(item, eventData);
        } else if (ZelDinosaurPlaceMarker* dinosaur = object->GetComponent<ZelDinosaurPlaceMarker>()) {
            Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().Dispatch(dinosaur, eventData);
        }
    } else {
        // Nothing selected in the knowledge and geography themes counts as the sea.
        if (CanSelectCountryPlace()) Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(nullptr, true, eventData);
        // The two tests accept different themes, so at most one of these signals goes out, and
        // none under a theme that neither accepts.
        if (CanSelectPrimordialPlace()) Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().Dispatch(nullptr, eventData);
    }
    // The listeners above still see the old item held.
    SetCurrentSelected(selectable);
}

// Both fields change before the callbacks, so OnDeselected and OnSelected already see the new
// state. With A held and B passed, A becomes previous and B current, then A is deselected and B
// selected. A held item whose object was destroyed reads as null and gets no OnDeselected.
void ZelSelectionManager::SetCurrentSelected(IZelSelectable* selectable) {
    IZelSelectable* held = currentSelected();
    prevSelected_ = held;
    currentSelected_ = selectable;
    if (held) held->OnDeselected();
    if (selectable) selectable->OnSelected();
}

void ZelSelectionManager::AnnounceNothingSelected() {
    // Start-up theme and mode changes are not announced.
    if (!uiIsReady_) return;
    ZelSelectionEventData data(ZelSelectionEventData::kNoClick, eSelectionSource::Internal, &GetGameObject());
    // Oceanic is false here, while an empty Select in the knowledge and geography themes sends
    // true.
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(nullptr, false, data);
}

void ZelSelectionManager::UpdateOnThemeChangeBegan(eEarthTheme) { AnnounceNothingSelected(); }

void ZelSelectionManager::UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode) { AnnounceNothingSelected(); }

}  // namespace zel
