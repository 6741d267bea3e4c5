#pragma once
// Window requests and bookkeeping, the colour mask, dialogs, overlays, panels and the heading window.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Window requests and window bookkeeping ----

// Close the current window. [sent by ui, engagement, quiz, minigames; heard by ui]
struct RequestCloseCurrentWindowSignal final : engine::Signal<> {};

// Close the window with this universal screen id.
// [sent by content, ui, knowledge, engagement, quiz, minigames; heard by ui]
struct RequestCloseWindowSignal final : engine::Signal<const std::string&> {};

// Close every open window (animate flag). [sent by ui, knowledge, history, quiz, minigames; heard by ui]
struct RequestCloseAllWindowsSignal final : engine::Signal<bool> {};

// Mark the current window to be closed when the next window opens.
// [sent by ui, knowledge, quiz, minigames; heard by ui]
struct SetPendingCloseCurrentThenOpenNewWindowSignal final : engine::Signal<> {};

// Hide the panel with this universal screen id. [sent by ui, engagement; heard by ui]
struct RequestHidePanelSignal final : engine::Signal<const std::string&> {};

// A window just closed (screen id). [sent by ui; heard by ui]
struct WindowJustClosedSignal final : engine::Signal<const std::string&> {};

// A window just opened (screen id). [sent by ui; heard by ui]
struct WindowJustOpenedSignal final : engine::Signal<const std::string&> {};

// The window stack of the main screen frame became empty. [sent by ui; heard by ui]
struct AllWindowsJustClosedSignal final : engine::Signal<> {};

// The darkened background behind windows was shown or hidden. [sent by ui; heard by frame, ui]
struct WindowDarkenBGVisibilityChangedSignal final : engine::Signal<bool> {};

// A previous or next button of a window title was pressed (the window, true for next).
// [sent by ui; heard by knowledge]
struct TitleNavigationButtonClickedSignal final : engine::Signal<IWindowController*, bool> {};

// Run this action after this many seconds, through the main UI window scheduler.
// [sent by engagement; heard by ui]
struct RequestMainUiSchedulerDelayedExecuteSignal final : engine::Signal<float, const std::function<void()>&> {};

// Switch the main UI canvas to screen-space overlay rendering. [sent by knowledge; heard by ui]
struct RequestMainUICanavsRenderModeToScreenSpaceOverlaySignal final : engine::Signal<> {};

// Restore the main UI canvas render mode. [sent by knowledge; heard by ui]
struct RestoreMainUICanvasRenderModeSignal final : engine::Signal<> {};

// ---- Colour mask ----

// Fade the full-screen mask out (fade parameters, completion callback). [sent by ui; heard by ui]
struct PureMaskPanelStartFadeOutSignal final : engine::Signal<ZelCommonPureMaskFadeOutParameters&, const std::function<void()>&> {};

// Fade the full-screen mask in (fade parameters, completion callback). [sent by nobody; heard by ui]
struct PureMaskPanelStartFadeInSignal final : engine::Signal<ZelCommonPureMaskFadeInParameters&, const std::function<void()>&> {};

// Make the full-screen mask dark at once. [sent by ui; heard by ui]
struct RequestPureMaskPanelDarkNowSignal final : engine::Signal<> {};

// Make the full-screen mask clear at once. [sent by nobody; heard by ui]
struct RequestPureMaskPanelClearNowSignal final : engine::Signal<> {};

// The full-screen mask finished fading out. [sent by ui; heard by nobody]
struct PureMaskPanelFadedOutSignal final : engine::Signal<> {};

// The full-screen mask finished fading in. [sent by ui; heard by nobody]
struct PureMaskPanelFadedInSignal final : engine::Signal<> {};

// The start-up black mask finished fading out: the globe scene is visible.
// [sent by ui; heard by interaction, ui, audio]
struct PureMaskPanelFadedOutAtGameLaunchSignal final : engine::Signal<> {};

// ---- Dialogs, overlays, panels and the heading window ----

// Show a modal message window built from these properties. [sent by ui; heard by ui]
struct ShowOverlayMessageWindowSignal final : engine::Signal<ZelOverlayMessageWindowProperties&> {};

// Close the modal message window if one is open. [sent by quiz; heard by ui]
struct TryAbortOverlayMessageWindowSignal final : engine::Signal<> {};

// Show a scrolling modal message window built from these properties. [sent by ui; heard by ui]
struct ShowOverlayScrollMessageWindowSignal final : engine::Signal<ZelOverlayScrollMessageWindowProperties&> {};

// Show the content-pack download window. [sent by interaction, ui, knowledge, history; heard by ui]
struct ShowOverlayDownloadRemoteAssetsWindowSignal final : engine::Signal<> {};

// Show the loading indicator (flag: also block input).
// [sent by ui, audio, history, engagement, quiz, minigames; heard by ui]
struct ShowLoadingIndicatorSignal final : engine::Signal<bool> {};

// Hide the loading indicator. [sent by ui, audio, history, engagement, quiz, minigames; heard by ui]
struct HideLoadingIndicatorSignal final : engine::Signal<> {};

// Show the text as a toast. [sent by interaction, ui, knowledge, quiz, minigames; heard by ui]
struct ShowToastMessagePanelSignal final : engine::Signal<const std::string&> {};

// Show the text in the temporary headline panel. [sent by history; heard by ui]
struct ShowTemporaryHeadlinePanelSignal final : engine::Signal<const std::string&> {};

// Show the heading window for this selected item. [sent by ui; heard by ui]
struct ShowHeadingWindowSignal final : engine::Signal<IZelMainHeadingPanelDataBinding*> {};

// Hide the heading window. [sent by ui; heard by ui]
struct HideHeadingWindowSignal final : engine::Signal<> {};

// The heading window is showing. [sent by ui; heard by ui]
struct HeadingWindowWhileShowing final : engine::Signal<> {};

// The heading window is hiding. [sent by ui; heard by ui]
struct HeadingWindowWhileHiding final : engine::Signal<> {};

// Show the login choice window. [sent by ui, quiz; heard by ui]
struct ShowOverlayLogInWindowSignal final : engine::Signal<> {};

// Show the option picker of the practice quiz. [sent by quiz; heard by ui]
struct ShowOverlayPracticeQuizSettingSelectWindowSignal final : engine::Signal<ZelMainPracticeQuizSettingSelectWindowProperties&> {};

// Show the speech recognition window. [sent by ui; heard by ui]
struct ShowOverlaySpeechRecognitionWindowSignal final : engine::Signal<> {};

// Show the tutorial window. [sent by ui; heard by ui]
struct ShowOverlayTutorialWindowSignal final : engine::Signal<> {};

// Show the centre-screen latitude/longitude display. [sent by ui; heard by ui]
struct ShowCenterScreenHudOverlaySignal final : engine::Signal<> {};

// Hide the centre-screen latitude/longitude display. [sent by ui; heard by ui]
struct HideCenterScreenHudOverlaySignal final : engine::Signal<> {};

// Load a user head image into an image (loader parameters). [sent by ui, quiz; heard by ui]
struct TryLoadHeadImageSignal final : engine::Signal<ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters&> {};

// Stop all running head-image downloads. [sent by quiz; heard by ui]
struct HeadImageLoaderStopAllRoutinesSignal final : engine::Signal<> {};
// The head-image loader's older name for the same signal.
using HeadImageLoaderStopAllCoroutinesSignal = HeadImageLoaderStopAllRoutinesSignal;

// Show the achievement-unlocked popup. [sent by engagement; heard by ui, audio]
struct ShowAchievementUnlockedPopupPanelSignal final : engine::Signal<ZelAchievement&> {};

// Show the details window of this achievement. [sent by ui; heard by ui]
struct RequestToShowOverlayAchievementDetailsWindowSignal final : engine::Signal<ZelAchievement&> {};

// Show the card window of this dinosaur. [sent by knowledge; heard by ui]
struct RequestToShowOverlayDinosaurCardWindowSignal final : engine::Signal<ZelDinosaurPlaceData&> {};

// Show the difficulty choice for a jigsaw puzzle of this place. [sent by minigames; heard by minigames]
struct ShowJigsawPuzzleOverlayDifficultySelectWindowSignal final : engine::Signal<ZelPlaceData&> {};

// Show this panel of the jigsaw scene (home or puzzle). [sent by minigames; heard by minigames]
struct SwitchToJigsawPuzzlePanelSignal final : engine::Signal<ZelJigsawPuzzleManagerTypes::PanelType> {};

}  // namespace zel
