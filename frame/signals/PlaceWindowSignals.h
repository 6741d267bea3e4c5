#pragma once
// Signals of the place windows (narration, titles, full-screen views) and of sound and subtitles.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Place windows: narration, titles and full-screen views ----

// The title of the full-screen turntable was tapped: read the place name aloud.
// [sent by knowledge; heard by audio]
struct KnowledgeFullScreenTurnTableTitleTextButtonClickedSignal final : engine::Signal<ZelPlaceData&> {};

// The title of a knowledge place or country window was tapped: read its name aloud.
// [sent by knowledge; heard by audio]
struct KnowledgePlaceDetailsTitleTextButtonClickedSignal final : engine::Signal<ZelPlaceData&> {};

// The title of the geography place window was tapped: read its name aloud.
// [sent by knowledge; heard by audio]
struct GeoPlaceDetailsTitleTextButtonClickedSignal final : engine::Signal<ZelGeoPlaceData&> {};

// The title of the historical place window was tapped: read its name aloud.
// [sent by knowledge; heard by audio]
struct HistoryPlaceDetailsTitleTextButtonClickedSignal final : engine::Signal<ZelHistoricalPlaceData&> {};

// The title of the dinosaur details window was tapped: read its name aloud.
// [sent by knowledge; heard by audio]
struct DinosaurPlaceDetailsTitleTextButtonClickedSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// The title of the primordial event window was tapped: read its name aloud.
// [sent by knowledge; heard by audio]
struct PrimordialMapEventDetailsTitleTextButtonClickedSignal final : engine::Signal<ZelPrimordialMapEventData&> {};

// Start or stop the narrated description of this knowledge place (flag: Chinese).
// [sent by knowledge; heard by audio]
struct KnowledgePlaceToggleReadDescriptionSignal final : engine::Signal<ZelPlaceData&, bool> {};

// Start or stop the narrated description of this country (flag: Chinese).
// [sent by knowledge; heard by audio]
struct KnowledgeCountryToggleReadDescriptionSignal final : engine::Signal<ZelCountryPlaceData&, bool> {};

// Play the greeting phrase of this country. [sent by knowledge; heard by audio]
struct KnowledgeCountryToggleReadPhraseSignal final : engine::Signal<ZelCountryPlaceData&> {};

// The knowledge place window asks for the 2D full-screen view of this place (flag: description in Chinese).
// [sent by knowledge; heard by frame, ui]
struct KnowledgePlacePlay2dFullScreenStartedSignal final : engine::Signal<ZelPlaceData&, bool> {};

// The 2D full-screen view of a knowledge place was closed. [sent by knowledge; heard by frame, ui]
struct KnowledgePlacePlay2dFullScreenEndedSignal final : engine::Signal<ZelPlaceData&> {};

// The geography place window asks for the 2D full-screen view of this place.
// [sent by knowledge; heard by frame, ui]
struct GeoPlacePlay2dFullScreenStartedSignal final : engine::Signal<ZelGeoPlaceData&> {};

// The 2D full-screen view of a geography place was closed. [sent by knowledge; heard by frame, ui]
struct GeoPlacePlay2dFullScreenEndedSignal final : engine::Signal<ZelGeoPlaceData&> {};

// Start or stop the narrated description of this geography place. [sent by knowledge; heard by audio]
struct GeoPlaceToggleReadDescriptionSignal final : engine::Signal<ZelGeoPlaceData&> {};

// Start or stop the narrated main description of this historical place. [sent by knowledge; heard by audio]
struct HistoricalPlaceToggleReadMainDescriptionSignal final : engine::Signal<ZelHistoricalPlaceData&> {};

// The historical place window asks to play this place's video.
// [sent by knowledge; heard by frame, ui, knowledge]
struct HistoricalPlacePlayVideoStartedSignal final : engine::Signal<ZelHistoricalPlaceData&> {};

// The video of a historical place ended or was closed. [sent by knowledge; heard by frame, ui, knowledge]
struct HistoricalPlacePlayVideoEndedSignal final : engine::Signal<ZelHistoricalPlaceData&> {};

// Read the Chinese name of this historical place aloud. [sent by knowledge, history; heard by audio]
struct PlayHistoricalPlaceItemNameCnSignal final : engine::Signal<ZelHistoricalPlaceData&> {};

// Read both names of this primordial map event aloud. [sent by knowledge, history; heard by audio]
struct PlayPrimordialMapEventItemBothNamesSignal final : engine::Signal<ZelPrimordialMapEventData&> {};

// The dinosaur details window asks for the 2D full-screen view of this dinosaur.
// [sent by knowledge; heard by frame, ui]
struct DinosaurPlacePlay2dFullScreenStartedSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// The 2D full-screen view of a dinosaur was closed. [sent by knowledge; heard by frame, ui]
struct DinosaurPlacePlay2dFullScreenEndedSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// Start or stop the narrated description of this dinosaur. [sent by knowledge; heard by audio]
struct DinosaurPlaceToggleReadDescriptionSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// The primordial event window asks for the 2D full-screen view of this event.
// [sent by knowledge; heard by frame, ui]
struct PrimordialMapEventPlay2dFullScreenStartedSignal final : engine::Signal<ZelPrimordialMapEventData&> {};

// The 2D full-screen view of a primordial map event was closed. [sent by knowledge; heard by frame, ui]
struct PrimordialMapEventPlay2dFullScreenEndedSignal final : engine::Signal<ZelPrimordialMapEventData&> {};

// Start or stop the narrated description of this primordial map event. [sent by knowledge; heard by audio]
struct PrimordialMapEventToggleReadDescriptionSignal final : engine::Signal<ZelPrimordialMapEventData&> {};

// The dinosaur card asks to start or stop the roar sound of this dinosaur.
// [sent by knowledge; heard by audio]
struct DinosaurCardToggleRoarSfxSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// ---- Sound and subtitles ----

// The narration channel changed status (new, old). [sent by audio; heard by knowledge]
struct SoundManagerVocalStatusChangedSignal final : engine::Signal<ePlayVocalStatus, ePlayVocalStatus> {};

// The place-selected sound effect changed status (new, old). [sent by audio; heard by knowledge]
struct SoundManagerSelectedSfxStatusChangedSignal final : engine::Signal<ePlaySelectedSfxStatus, ePlaySelectedSfxStatus> {};

// A narrated subtitle line starts (line data). [sent by audio; heard by knowledge]
struct VocalTextDisplayManagerSubTitleNextLineStartSignal final : engine::Signal<ZelVocalTextDisplayManagerTypes::NextLineData&> {};

// A narrated subtitle line ended (line data). [sent by audio; heard by knowledge]
struct VocalTextDisplayManagerSubTitleNextLineEndSignal final : engine::Signal<ZelVocalTextDisplayManagerTypes::NextLineData&> {};

// Narrated subtitles for this display kind stopped before their first line.
// [sent by audio; heard by knowledge]
struct VocalTextDisplayManagerShowSubTitleRoutineTerminatedAtStartSignal final : engine::Signal<ZelVocalTextDisplayManagerTypes::DisplayUiType> {};

}  // namespace zel
