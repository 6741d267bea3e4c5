#pragma once
// Signals of the history atlas and the primordial earth.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- History atlas and primordial earth ----

// The year selector of the bottom bar moved (index). [sent by ui; heard by history]
struct HistoryAtlasSelectorIndexChangedSignal final : engine::Signal<int> {};

// The history atlas wants the year selector to move to a display year (display year, selector index;
// "HistoryAtlasMixedDisplayYears" with the number of display years for the mixed view,
// "HistoryAtlasInitialEmptyDisplayYears" with -1 for the empty view). [sent by history; heard by ui]
struct HistoryAtlasWantToNavigateToDisplayYearSignal final : engine::Signal<const std::string&, int> {};

// The history atlas switched to a display year (display year, none for the mixed and the empty view; ids of
// the historical places allowed to stay visible). [sent by history; heard by history]
struct HistoryAtlasNavigatedToDisplayYearSignal final : engine::Signal<const std::string&, const std::vector<std::string>&> {};

// The history atlas asks the overlay to draw these labels. [sent by history; heard by history]
struct HistoryAtlasWantsToDrawLabelsSignal final : engine::Signal<const std::vector<ZelDbRecordHistoryAtlasLabel>&> {};

// The history overlay finished building its label items. [sent by history; heard by nobody]
struct HistoryAtlasDrawLabelsCompletedSignal final : engine::Signal<const std::vector<ZelHistoryLabelScreenSpaceItem*>&> {};

// The history overlay finished building its place boxes. [sent by history; heard by nobody]
struct HistoryAtlasDrawPlaceItemBoxesCompletedSignal final : engine::Signal<const std::vector<ZelHistoricalPlaceItemBox*>&> {};

// The history atlas finished drawing the country surfaces of a display year (year key).
// [sent by history; heard by history]
struct HistoryAtlasDrawSurfacesCompletedSignal final : engine::Signal<const std::string&> {};

// After the historical place window closed, check that the atlas shows a year holding this place (place
// id). [sent by ui; heard by history]
struct HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal final : engine::Signal<const std::string&> {};

// A place button of the history timeline is being pressed (place id); the scheduler relays it after closing
// windows. [sent by history; heard by ui]
struct HistoricalPlaceTimelineButtonIsAboutToBeClickedSignal final : engine::Signal<const std::string&> {};

// A historical place was chosen on the history timeline (place id). [sent by ui; heard by history]
struct HistoricalPlaceTimelineButtonClickedSignal final : engine::Signal<const std::string&> {};

// The primordial earth asks the globe to switch to this geologic map now. [sent by history; heard by globe]
struct PrimordialThemeWillChangeMapNowSignal final : engine::Signal<ePrimordialEarthGeochronologicMapType> {};

// A geologic map was chosen on the primordial timeline (map type, delay in seconds).
// [sent by history; heard by ui, history]
struct PrimordialThemeIsAboutToChangeMapSignal final : engine::Signal<ePrimordialEarthGeochronologicMapType, float> {};

// The primordial overlay finished building its event boxes. [sent by history; heard by nobody]
struct PrimordialThemeDrawEventItemBoxesCompletedSignal final : engine::Signal<const std::vector<ZelPrimordialEventItemBox*>&> {};

// The primordial earth finished switching to a geologic map (map type).
// [sent by history; heard by interaction, audio, history]
struct LoadPrimordialEarthGeochronologicMapEndedSignal final : engine::Signal<ePrimordialEarthGeochronologicMapType> {};

// The history atlas database is loaded (list of display years). [sent by history; heard by ui]
struct HistoryAtlasDatabaseLoadedSignal final : engine::Signal<const std::vector<std::string>&> {};

}  // namespace zel
