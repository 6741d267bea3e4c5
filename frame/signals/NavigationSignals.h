#pragma once
// Requests to open windows. The scene's UI controller is their one listener and opens the
// phone or pad variant of the screen.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Navigation to windows ----

// Open the screen with this universal screen id. [sent by interaction, ui; heard by ui]
struct NavigateToWindowSignal final : engine::Signal<const std::string&> {};

// Open the settings window. [sent by ui; heard by ui]
struct NavigateToMainSettingSignal final : engine::Signal<ZelNewWindowProperties&> {};

// Open the knowledge category window. [sent by ui; heard by ui]
struct NavigateToKnowledgeCategorySignal final : engine::Signal<ZelNewWindowProperties&> {};

// Open the knowledge item list window. [sent by ui, knowledge; heard by ui]
struct NavigateToKnowledgeItemWindowSignal final : engine::Signal<ZelMainKnowledgeItemWindowProperties&> {};

// Open the country list window. [sent by knowledge; heard by ui]
struct NavigateToKnowledgeCountryItemWindowSignal final : engine::Signal<> {};

// Open the country details window. [sent by interaction, knowledge; heard by ui, audio]
struct NavigateToKnowledgeCountryDetailsWindowSignal final : engine::Signal<ZelMainKnowledgeCountryDetailsWindowProperties&> {};

// Open the knowledge place details window. [sent by interaction, knowledge; heard by ui, audio]
struct NavigateToKnowledgePlaceDetailsWindowSignal final : engine::Signal<ZelMainKnowledgePlaceDetailsWindowProperties&> {};

// Open the geography place details window. [sent by ui; heard by ui]
struct NavigatetoGeoPlaceDetailsWindowSignal final : engine::Signal<ZelMainGeoPlaceDetailsWindowProperties&> {};

// Open the historical place details window. [sent by knowledge, history; heard by ui]
struct NavigatetoHistoricalPlaceDetailsWindowSignal final : engine::Signal<ZelMainHistoricalPlaceDetailsWindowProperties&> {};

// Open the dinosaur details window. [sent by interaction, knowledge; heard by ui, audio]
struct NavigateToDinosaurPlaceDetailsWindowSignal final : engine::Signal<ZelMainDinosaurPlaceDetailsWindowProperties&> {};

// Open the primordial map event details window. [sent by knowledge, history; heard by ui]
struct NavigateToPrimordialMapEventDetailsWindowSignal final : engine::Signal<ZelMainPrimordialMapEventDetailsWindowProperties&> {};

// Open the full-screen turntable window. [sent by interaction, ui; heard by ui, audio]
struct NavigateToKnowledgeFullScreenTurnTableWindowSignal final : engine::Signal<ZelMainKnowledgeFullScreenTurnTableWindowProperties&> {};

// Open the quiz entrance window. [sent by ui, engagement; heard by ui, audio]
struct NavigateToQuizEntranceWindowSignal final : engine::Signal<ZelNewWindowProperties&> {};

// Open the quiz match window. [sent by quiz; heard by ui]
struct NavigateToQuizMatchWindow final : engine::Signal<ZelMainQuizMatchWindowProperties&> {};

// Open the challenge quiz result window. [sent by quiz; heard by ui]
struct NavigateToChallengeQuizResultWindowSignal final : engine::Signal<> {};

// Open the practice quiz result window. [sent by quiz; heard by ui]
struct NavigateToPracticeQuizResultWindowSignal final : engine::Signal<> {};

// Open the history timeline window. [sent by ui; heard by ui]
struct NavigateToHistoryTimelineWindowSignal final : engine::Signal<> {};

// Open the primordial timeline window. [sent by history; heard by ui]
struct NavigateToPrimordialTimelineWindowSignal final : engine::Signal<> {};

// Open the app rating window. [sent by ui; heard by ui]
struct NavigateToRatingWindowSignal final : engine::Signal<> {};

// Open the historical place video window. [sent by ui; heard by ui]
struct NavigateToHistoricalPlaceVideoWindowSignal final : engine::Signal<ZelMainHistoricalPlaceVideoWindowProperties&> {};

// Open the 2D full-screen picture window. [sent by ui; heard by ui]
struct NavigateToPlace2dFullScreenWindowSignal final : engine::Signal<ZelMainPlace2dFullScreenWindowProperties&> {};

// Open the mini-game selection window. [sent by ui; heard by ui]
struct NavigateToMiniGameSelectionWindowSignal final : engine::Signal<> {};

// Open the guess-the-picture match window. [sent by ui; heard by ui, audio]
struct NavigateToMiniGameGuessPictureMatchWindowSignal final : engine::Signal<> {};

// Open the guess-the-picture result window. [sent by minigames; heard by ui, audio]
struct NavigateToMiniGameGuessPictureResultWindowSignal final : engine::Signal<> {};

// Open the support window. [sent by ui; heard by ui]
struct NavigateToPatronWindowSignal final : engine::Signal<> {};

// Open the exit loading window that loads the globe scene again from a side scene.
// [sent by interaction, minigames; heard by interaction, minigames]
struct NavigateToCommonExitLoadingWindowSignal final : engine::Signal<> {};

// Open the reward redemption window. [sent by nobody; heard by ui]
struct NavigateToRedeemWindowSignal final : engine::Signal<> {};

// Open the dinosaur list window. [sent by ui; heard by ui]
struct NavigateToPrimordialDinosaurItemWindowSignal final : engine::Signal<> {};

}  // namespace zel
