#pragma once
// Signals of scene life, start-up and the remote content packs.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Scene life and start-up ----

// A newer app version exists: prompt for the update once every window is closed.
// [sent by frame; heard by ui]
struct PromptForAvailableVersionUpdateSignal final : engine::Signal<> {};

// The Android back key was pressed (the game instance shows the quit dialog).
// [sent by interaction; heard by frame]
struct AndroidBackButtonTouchedSignal final : engine::Signal<> {};

// Ask the asset manager to release unused audio clips; each request restarts its 10 s wait.
// [sent by audio; heard by content]
struct DelayedRequestToUnloadUnusedAudioClipAssetsSignal final : engine::Signal<> {};

// Unload every asset no longer referenced (the game instance does it).
// [sent by frame, engagement; heard by frame]
struct RequestUnloadUnusedAssetsSignal final : engine::Signal<> {};

// Open the AR models scene showing this model (model name). [sent by knowledge; heard by frame]
struct RequestOpenArModelScene final : engine::Signal<const std::string&> {};

// The user accepted the privacy terms at the first launch. [sent by ui; heard by nobody]
struct UserHasSignedPrivacyAtGameLaunch final : engine::Signal<> {};

// The title screen UI is ready. [sent by ui; heard by ui]
struct TitleUiIsReadySignal final : engine::Signal<> {};

// The scene game manager entered this state (sent after the state's own handler).
// [sent by frame; heard by globe]
struct GameStateSet final : engine::Signal<eZelGameState> {};

// The scene entered PrepareForStarting; scene-bound set-up runs here (`RegisterEvents` of every manager,
// window and panel preparing hooks). [sent by frame; heard by frame, globe, ui, history]
struct GameSceneIsPreparingForStart final : engine::Signal<> {};

// The scene entered InProgress; managers begin their scene work.
// [sent by frame; heard by content, globe, interaction, ui, audio, engagement, minigames]
struct GameSceneHasStarted final : engine::Signal<> {};

// The scene entered LeavingScene; scene-bound hooks are undone (`UnregisterEvents` of every manager) before
// the pending scene load starts. [sent by frame; heard by frame, globe, ui, audio, minigames]
struct GameSceneIsLeaving final : engine::Signal<> {};

// The asset manager finished initialising the asset-delivery system and updating its catalogue.
// [sent by content; heard by content]
struct AddressableHasInitializedAndUpdatedSignal final : engine::Signal<> {};

// The jigsaw scene is about to be loaded. [sent by minigames; heard by frame]
struct MiniGameJigsawSceneAboutToLoadSignal final : engine::Signal<> {};

// The jigsaw scene is about to be left for the globe scene. [sent by minigames; heard by frame]
struct MiniGameJigsawSceneAboutToLeaveSignal final : engine::Signal<> {};

// The picture-reveal scene is about to be loaded. [sent by minigames; heard by nobody]
struct MiniGamePictureRevealSceneAboutToLoadSignal final : engine::Signal<> {};

// The picture-reveal scene is about to be left. [sent by minigames; heard by nobody]
struct MiniGamePictureRevealSceneAboutToLeaveSignal final : engine::Signal<> {};

// ---- Remote content packs ----

// The user confirmed the finished-download message of the content-pack window.
// [sent by content; heard by ui]
struct DownloadRemoteAssetWindowConfirmDownloadedButtonClickedSignal final : engine::Signal<> {};

// The user started downloading the remote content packs. [sent by content; heard by ui]
struct DownloadRemoteAssetStartedSignal final : engine::Signal<> {};

}  // namespace zel
