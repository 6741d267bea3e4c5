#pragma once
// Signals of the quiz, the mini-games and speech recognition.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Quiz ----

// The user closed the quiz entrance window. [sent by quiz; heard by audio]
struct ExitQuizEntranceWindowSignal final : engine::Signal<> {};

// Start a challenge quiz. [sent by quiz; heard by quiz]
struct StartChallengeQuizSignal final : engine::Signal<> {};

// Start a practice quiz with the chosen options. [sent by quiz; heard by quiz]
struct StartPracticeQuizSignal final : engine::Signal<> {};

// The player confirmed an answer in a quiz match (true if correct). [sent by quiz; heard by quiz]
struct QuizMatchModeChoiceChoseSignal final : engine::Signal<bool> {};

// Answer of a WeChat share made to ask for help in a challenge quiz (true on success).
// [sent by ui; heard by quiz]
struct ChallengeQuizAskForHelpShareResponse final : engine::Signal<bool> {};

// The practice quiz options changed: refresh the entrance window. [sent by quiz; heard by quiz]
struct UpdateQuizPracticeWindowSelectedOptionsSignal final : engine::Signal<> {};

// The weekly quiz leaderboard must be reloaded. [sent by quiz; heard by quiz]
struct SetQuizWeeklyLeaderboardDirtySignal final : engine::Signal<> {};

// The all-time quiz leaderboard must be reloaded. [sent by quiz; heard by quiz]
struct SetQuizHistoryLeaderboardDirtySignal final : engine::Signal<> {};

// The end-of-game score upload of a challenge quiz started. [sent by quiz; heard by quiz]
struct ChallengeQuizGameEndUpdatingScoreBeganSignal final : engine::Signal<> {};

// The end-of-game score upload of a challenge quiz finished. [sent by quiz; heard by quiz]
struct ChallengeQuizGameEndUpdatingScoreFinishedSignal final : engine::Signal<> {};

// ---- Mini-games ----

// The user left the guess-the-picture match or result window. [sent by minigames; heard by audio]
struct ExitMiniGameGuessPictureMatchAndResultWindowSignal final : engine::Signal<> {};

// The guess-the-picture match changed status. [sent by minigames; heard by ui, audio, minigames]
struct MiniGameGuessPictureMatchStatusChangedSignal final : engine::Signal<GuessPictureMatchStatus> {};

// The picture of the current guess-the-picture round is loaded and shown.
// [sent by minigames; heard by minigames]
struct MiniGameGuessPictureRoundImageLoadedSignal final : engine::Signal<> {};

// Countdown tick of a guess-the-picture round (remaining seconds, remaining share of the round duration).
// [sent by minigames; heard by minigames]
struct MiniGameGuessPictureRoundCountDownTimerSignal final : engine::Signal<float, float> {};

// The player chose the right answer in guess-the-picture. [sent by minigames; heard by minigames]
struct MiniGameGuessPictureCorrectAnswerGivenFromUiSignal final : engine::Signal<> {};

// The player chose a wrong answer in guess-the-picture. [sent by minigames; heard by minigames]
struct MiniGameGuessPictureWrongAnswerGivenFromUiSignal final : engine::Signal<> {};

// A place category was chosen in the jigsaw scene. [sent by minigames; heard by minigames]
struct MiniGameJigsawPuzzleCategoryButtonClickedSignal final : engine::Signal<eZelPlaceCategory> {};

// Asks the jigsaw manager to build a puzzle of this place at this difficulty.
// [sent by minigames; heard by minigames]
struct MiniGameJigsawPuzzlePreparePuzzleSignal final : engine::Signal<ZelPlaceData&, ZelJigsawPuzzleManagerTypes::Difficulty> {};

// The number of hints left changed. [sent by minigames; heard by minigames]
struct MiniGameJigsawPuzzleHintCountChangedSignal final : engine::Signal<int> {};

// The jigsaw puzzle of this place was completed. [sent by minigames; heard by minigames]
struct MiniGameJigsawPuzzleGameWinSignal final : engine::Signal<ZelPlaceData&> {};

// Leave the current puzzle (true: go on to the next place). [sent by minigames; heard by minigames]
struct MiniGameJigsawPuzzleQuitPuzzleSignal final : engine::Signal<bool> {};

// The jigsaw puzzle asks for one of its sound effects. [sent by minigames; heard by audio]
struct MiniGameJigsawPlaySfxSignal final : engine::Signal<SfxType> {};

// ---- Speech recognition ----

// Speech recognition: partial text received. [sent by nobody; heard by nobody]
struct STTRecognizerReceivePartialResultSignal final : engine::Signal<const std::string&> {};

// Speech recognition: a task began. [sent by nobody; heard by nobody]
struct STTRecognizerTaskBeganSignal final : engine::Signal<> {};

// Speech recognition: a task ended. [sent by nobody; heard by nobody]
struct STTRecognizerTaskFinalizedSignal final : engine::Signal<> {};

// Speech recognition: an error (error kind). [sent by nobody; heard by nobody]
struct STTRecognizerReceiveErrorSignal final : engine::Signal<SpeechToTextPluginError> {};

// Speech command: no place to fly to was recognised. [sent by nobody; heard by nobody]
struct STTManagerNoFlyablePlaceCommandSignal final : engine::Signal<> {};

// Speech command: the globe will fly to this place. [sent by nobody; heard by nobody]
struct STTManagerWillFlyToPlaceCommandSignal final : engine::Signal<ZelPlaceData&> {};

}  // namespace zel
