#pragma once
// Signals of the globe: themes, map modes and maps, interaction, camera, selection, surface items and the
// model turntable.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Themes, geography modes and globe maps ----

// The month selector of the bottom bar moved (month index). [sent by ui; heard by globe]
struct TwelveMonthsSelectorIndexChangedSignal final : engine::Signal<int> {};

// The political map colouring asks the grid to draw the extra India-Pakistan border lines (India colour,
// Pakistan colour). [sent by globe; heard by globe]
struct GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal final : engine::Signal<const engine::Color&, const engine::Color&> {};

// A change of globe theme began (new theme).
// [sent by globe; heard by content, globe, interaction, ui, history]
struct ThemeChangeBeganSignal final : engine::Signal<eEarthTheme> {};

// Every listener finished the change of globe theme (new theme).
// [sent by globe; heard by ui, audio, knowledge, history]
struct ThemeChangeEndedSignal final : engine::Signal<eEarthTheme> {};

// A change of geography-earth mode began (new mode). [sent by globe; heard by globe, interaction, ui]
struct GeographyEarthModeChangeBeganSignal final : engine::Signal<eGeographyEarthMode> {};

// Every listener finished the change of geography-earth mode (new mode). [sent by globe; heard by ui]
struct GeographyEarthModeChangeEndedSignal final : engine::Signal<eGeographyEarthMode> {};

// The globe started loading a map (map type, index). [sent by globe; heard by frame]
struct LoadEarthMapStartedSignal final : engine::Signal<ZelEarthGeoManagerTypes::eEarthMapType, int> {};

// The globe finished loading a map (map type, index). [sent by globe; heard by frame, globe, ui, history]
struct LoadEarthMapEndedSignal final : engine::Signal<ZelEarthGeoManagerTypes::eEarthMapType, int> {};

// ---- Globe interaction, camera, selection and surface items ----

// A one-finger drag on the globe ended. [sent by interaction; heard by ui, history]
struct EarthInteractionSingleTouchEndedSignal final : engine::Signal<> {};

// A one-finger drag on the globe moved. [sent by interaction; heard by ui, history]
struct EarthInteractionSingleTouchMovedSignal final : engine::Signal<> {};

// The globe turned about its vertical axis (degrees).
// [sent by interaction; heard by interaction, engagement]
struct EarthRotatedHorizontallySignal final : engine::Signal<float> {};

// The globe tilted (degrees). [sent by interaction; heard by interaction]
struct EarthRotatedVerticallySignal final : engine::Signal<float> {};

// A two-finger pinch on the globe started. [sent by interaction; heard by ui, history]
struct EarthInteractionPinchStartedSignal final : engine::Signal<> {};

// A two-finger pinch on the globe ended. [sent by interaction; heard by ui, history]
struct EarthInteractionPinchEndedSignal final : engine::Signal<> {};

// A knowledge place marker was selected, or the selection was cleared (marker or none; whether the place
// lies in the ocean, true for a tap that hit no country, false when the selection manager clears it for a
// theme or mode change; selection data). [sent by interaction; heard by globe, ui, audio]
struct KnowledgePlaceMarkerSelectionChangedSignal final : engine::Signal<ZelPlaceMarker*, bool, ZelSelectionEventData&> {};

// A geography place item on the globe was selected or deselected. [sent by interaction; heard by ui, audio]
struct GeoPlaceItemSelectionChangedSignal final : engine::Signal<ZelGeoPlaceItem*, ZelSelectionEventData&> {};

// A dinosaur marker on the globe was selected or deselected (marker or none, selection data).
// [sent by interaction; heard by ui, audio]
struct DinosaurPlaceMarkerSelectionChangedSignal final : engine::Signal<ZelDinosaurPlaceMarker*, ZelSelectionEventData&> {};

// The globe camera field of view changed (new value). [sent by interaction; heard by interaction]
struct CameraControllerCameraFovChangedSignal final : engine::Signal<float> {};

// A zoom-level change of the globe camera came to rest. [sent by interaction; heard by interaction]
struct CameraControllerDoneZoomLevelChangeSignal final : engine::Signal<> {};

// The globe is flying to a location (interpolation parameter 0..1, each fixed step).
// [sent by interaction; heard by interaction]
struct EarthIsFlyingToLocationSignal final : engine::Signal<float> {};

// Force the globe surface items to recompute their placement. [sent by interaction; heard by interaction]
struct SurfaceItemsForceDirtySignal final : engine::Signal<> {};

// Per-frame transform update of globe items under this rule (current zoom level).
// [sent by interaction; heard by interaction]
struct SurfaceItemsReceiveTransformUpdateSignal final : engine::Signal<ItemsTransformUpdateRule, float> {};

// A dinosaur marker finished loading its sprite. [sent by interaction; heard by interaction]
struct DinosaurPlaceMarkerSpriteLoadCompletedSignal final : engine::Signal<ZelDinosaurPlaceMarker*> {};

// ---- Model turntable ----

// Asks for the full-screen 3D turntable of a knowledge place (window properties).
// [sent by knowledge; heard by ui]
struct KnowledgePlaceTurnTableFullScreenStartedSignal final : engine::Signal<ZelMainKnowledgeFullScreenTurnTableWindowProperties&> {};

// The full-screen turntable of a knowledge place ended. [sent by knowledge; heard by ui]
struct KnowledgePlaceTurnTableFullScreenEndedSignal final : engine::Signal<> {};

// The full-screen turntable window closed (which window opened it, the mini-window projection image
// object). [sent by knowledge; heard by interaction, ui]
struct ExitFullScreenTurnTableSignal final : engine::Signal<ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester, engine::GameObject*> {};

// A turntable model started loading (model name). [sent by interaction; heard by nobody]
struct TurnTableModelLoadStartedSignal final : engine::Signal<const std::string&> {};

// A turntable model finished loading (model name). [sent by interaction; heard by nobody]
struct TurnTableModelLoadEndedSignal final : engine::Signal<const std::string&> {};

}  // namespace zel
