/*
 * Fills the details window of one geography place and turns its buttons into signals that carry
 * the current record. Showing the window builds the menu, starts the subtitle check and reports
 * the place as viewed for the map modes that draw it. Stepping looks for a neighbour drawn in the
 * current theme and mode, then announces a selection of its globe item instead of navigating
 * directly. The handlers test the record before use, since the properties may hold none.
 */
#include "knowledge/ZelMainGeoPlaceDetailsWindowController.h"

#include "content/ZelGeoPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelSelection.h"
#include "knowledge/ZelGeoPlaceSiblings.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainGeoPlaceDetailsWindowController::FindOwnParts(GameObject& w) {
    // Chinese only, no return button, no model.
    HideParts(w, {"#translateButton", "#returnButton", "#toggle3DModelButton", "#showInfoButton", "#videoPlayButton"});
}

void ZelMainGeoPlaceDetailsWindowController::AddOwnListeners() {
    using W = ZelMainGeoPlaceDetailsWindowController;
    if (readDescriptionButton) readDescriptionButton->onClick.AddListener(this, &W::OnReadDescriptionButtonClicked);
    if (toggleFullScreenButton) toggleFullScreenButton->onClick.AddListener(this, &W::OnToggleFullScreenButtonClicked);
    if (readTitleButton) readTitleButton->onClick.AddListener(this, &W::OnReadTitleButtonClicked);
}

// The language flag is ignored: the Chinese text is the answer in both cases, and without a place
// it is an empty string.
std::string ZelMainGeoPlaceDetailsWindowController::DescriptionOf(bool) const {
    const ZelGeoPlaceData* place = Place();
    return place ? place->ProcessedDescriptionCN() : std::string();
}

Routine ZelMainGeoPlaceDetailsWindowController::SubTitleRoutine() {
    // Neither pointer is tested here, so the caller must make sure that HasRecord() is true and
    // that the manager exists.
    return ZelVocalTextDisplayManager::Instance->ShowGeoPlaceDetailsSubTitleRoutine(*this, *Place());
}

void ZelMainGeoPlaceDetailsWindowController::OpenAsNewOnPropertiesSet() { ResetDescriptionOnFreshOpening(); }

void ZelMainGeoPlaceDetailsWindowController::WhileShowing() {
    ZelDetailsWindow::WhileShowing();
    BuildDetailsMenu();
    StartCheckSubTitle();
    const ZelGeoPlaceData* place = Place();
    if (!place) return;
    // The two tests are independent and use fixed modes, not the one now on the globe. A place
    // drawn in both modes is reported twice, once for each achievement, and a place drawn in
    // neither is not reported.
    if (ZelGeoPlaceSiblings::IsDrawn(*place, eEarthTheme::GeographyEarth, eGeographyEarthMode::SatelliteMapMode))
        ReportViewed("ACHV_GEO_ALL_SATELLITE_PLACES", place->itemID);
    if (ZelGeoPlaceSiblings::IsDrawn(*place, eEarthTheme::GeographyEarth, eGeographyEarthMode::WaterMapMode))
        ReportViewed("ACHV_GEO_ALL_WATER_PLACES", place->itemID);
}

void ZelMainGeoPlaceDetailsWindowController::BuildDetailsMenu() {
    ResizeContentBoxNextFrame();
    // Done before the record is tested, so an earlier place's picture does not stay when there is
    // no record.
    ClearContentImage();
    const ZelGeoPlaceData* place = Place();
    if (!place) return;
    if (titleTextLine1) titleTextLine1->SetText(place->nameCN);
    if (titleTextLine2) titleTextLine2->SetText(place->nameEN);
    SetDescIsChinese(true);
    LoadContentPicture(place->ContentImageAddressableKey());
}

void ZelMainGeoPlaceDetailsWindowController::OnReadTitleButtonClicked() {
    if (ZelGeoPlaceData* place = Place()) Signals::Get<GeoPlaceDetailsTitleTextButtonClickedSignal>().Dispatch(*place);
}

void ZelMainGeoPlaceDetailsWindowController::OnReadDescriptionButtonClicked() {
    ZelGeoPlaceData* place = Place();
    if (!place) return;
    // The subtitles stop before the signal goes out, so that a reading started by its handlers is
    // not cut off by this call.
    StopSubTitleAndUnHighlight();
    Signals::Get<GeoPlaceToggleReadDescriptionSignal>().Dispatch(*place);
}

void ZelMainGeoPlaceDetailsWindowController::OnToggleFullScreenButtonClicked() {
    if (ZelGeoPlaceData* place = Place()) Signals::Get<GeoPlacePlay2dFullScreenStartedSignal>().Dispatch(*place);
}

// Finds the neighbour first and changes the window's state only once there is something to open.
void ZelMainGeoPlaceDetailsWindowController::StepTo(bool forward) {
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    ZelGeoPlaceData* place = Place();
    if (!data || !place) return;
    // A missing manager counts as None, so the search still gets a defined theme and mode.
    const eEarthTheme theme = ZelEarthThemeManager::Instance ? ZelEarthThemeManager::Instance->CurrentTheme() : eEarthTheme::None;
    const eGeographyEarthMode mode =
        ZelGeographyEarthModeManager::Instance ? ZelGeographyEarthModeManager::Instance->CurrentMode() : eGeographyEarthMode::None;
    // One pass at most: with nothing drawn the window stays on its place.
    ZelGeoPlaceData* next = ZelGeoPlaceSiblings::Next(data->AllGeoPlaces(), place, forward, theme, mode);
    // The step needs the place's globe item, since the selection signal carries the item and not
    // the record. Without one the function returns before the pending mark is set; otherwise the
    // window would be marked for replacement with nothing to follow.
    ZelGeoPlaceItem* item = next ? next->placeItem.Get() : nullptr;
    if (!item) return;
    SetPendingCloseCurrentThenOpenNew();
    // The item's selection opens this window again for its place.
    ZelSelectionEventData event(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, &GetGameObject());
    Signals::Get<GeoPlaceItemSelectionChangedSignal>().Dispatch(item, event);
    // The flight goes to the new place on each completed step, as this window has no list case to
    // exempt.
    FlyTo(next);
}

void ZelMainGeoPlaceDetailsWindowController::WhileHiding() {
    ZelDetailsWindow::WhileHiding();
    StopNarrationAndReleasePictures();
}

}  // namespace zel
