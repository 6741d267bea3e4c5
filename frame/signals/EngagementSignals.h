#pragma once
// Signals of screenshots and sharing, accounts and WeChat, achievements, tasks, rewards and telemetry.
//
// Each class is one signal of the hub (engine/Signal.h); the bracket after each meaning names the
// folders that send it and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// ---- Screenshots and sharing ----

// Show or hide the top-right QR-code panel (for screenshots). [sent by engagement; heard by engagement]
struct SetVisibilityForTopRightQRCodePanelSignal final : engine::Signal<bool> {};

// Show or hide the QR-code row of the quiz match window (for screenshots).
// [sent by engagement; heard by engagement]
struct SetVisibilityForQuizMatchQrRowPanelSignal final : engine::Signal<bool> {};

// Show the share window for a captured screenshot of this kind. [sent by engagement; heard by engagement]
struct RequestToShowOverlayScreenShotShareWindowSignal final : engine::Signal<eScreenShotRequestType> {};

// Close the screenshot share window. [sent by engagement; heard by engagement]
struct RequestToHideOverlayScreenShotShareWindowSignal final : engine::Signal<> {};

// The screenshot share window is showing. [sent by engagement; heard by interaction]
struct WhileShowingOverlayScreenShotShareWindowSignal final : engine::Signal<> {};

// The screenshot share window is hiding. [sent by engagement; heard by interaction]
struct WhileHidingOverlayScreenShotShareWindowSignal final : engine::Signal<> {};

// The screenshot controller asks the scene's UI controller to set up its capture camera (camera).
// [sent by engagement; heard by interaction, ui]
struct ScreenShotControllerRequestSetUpOnSceneStartedSignal final : engine::Signal<engine::Camera*> {};

// Take a screenshot of this kind. [sent by interaction, knowledge, quiz; heard by audio, engagement]
struct RequestScreenShotSignal final : engine::Signal<eScreenShotRequestType> {};

// The capture camera finished rendering a screenshot of this kind. [sent by engagement; heard by quiz]
struct ScreenShotRenderCompletedSignal final : engine::Signal<eScreenShotRequestType> {};

// A screenshot of this kind is captured and ready. [sent by engagement; heard by interaction, quiz]
struct ScreenShotIsReadySignal final : engine::Signal<eScreenShotRequestType> {};

// Send a random packaged share picture to WeChat (target scene, share purpose).
// [sent by engagement; heard by engagement]
struct RequestWechatSendRandomPackagedScreenShotSignal final : engine::Signal<eWechatScene, ZelSocialMediaManagerTypes::eWechatSharePurpose> {};

// Send the captured screenshot to WeChat (target scene, share purpose).
// [sent by engagement, quiz; heard by engagement]
struct RequestWechatSendCapturedScreenShotSignal final : engine::Signal<eWechatScene, ZelSocialMediaManagerTypes::eWechatSharePurpose> {};

// ---- Account, WeChat and user profiles ----

// WeChat answered a login authorisation (response data). [sent by engagement; heard by ui, engagement]
struct WechatAuthResponseSignal final : engine::Signal<ZelWechatAuthResponseData&> {};

// WeChat returned the user's profile (response data). [sent by engagement; heard by engagement]
struct WechatGetUserInfoResponseSignal final : engine::Signal<ZelWechatUserInfoResponseData&> {};

// The stored WeChat refresh token is no longer valid. [sent by engagement; heard by engagement]
struct WechatRefreshTokenInvalidSignal final : engine::Signal<> {};

// An account was signed in or restored (user). [sent by engagement; heard by ui, engagement, quiz]
struct CvnASUserObtainedSignal final : engine::Signal<Corvana::WebService::AccountService::CvnASUser&> {};

// The signed-in account was re-read from the web service (user).
// [sent by engagement; heard by ui, engagement]
struct CvnASUserReSyncedSignal final : engine::Signal<Corvana::WebService::AccountService::CvnASUser&> {};

// The signed-in account logged out (user id). [sent by engagement; heard by ui, engagement, quiz]
struct CurrentCvnASUserLoggedOutSignal final : engine::Signal<const std::string&> {};

// The signed-in account was deleted (user id). [sent by engagement; heard by ui, engagement, quiz]
struct CurrentCvnASUserDeletedSignal final : engine::Signal<const std::string&> {};

// Creating or signing in the account with WeChat failed. [sent by engagement; heard by nobody]
struct WechatUserCreatedOrLoggedInFailedSignal final : engine::Signal<> {};

// The account was created or signed in with WeChat (user). [sent by engagement; heard by nobody]
struct WechatUserCreatedOrLoggedInSuccessSignal final : engine::Signal<Corvana::WebService::AccountService::CvnASUser&> {};

// The user asked to log out. [sent by ui, quiz; heard by engagement]
struct RequestLogOutSignal final : engine::Signal<> {};

// The user asked to delete the signed-in account. [sent by ui; heard by engagement]
struct RequestDeleteAccountSignal final : engine::Signal<> {};

// The user started a login from the login choice window.
// [sent by engagement; heard by ui, engagement, quiz]
struct OnUiLogInStartedSignal final : engine::Signal<> {};

// The login flow of the UI ended (true on success). [sent by engagement; heard by ui, quiz]
struct OnUiLogInEndedSignal final : engine::Signal<bool> {};

// WeChat login was chosen but WeChat is not installed. [sent by engagement; heard by engagement]
struct OnUiLogInNoWechatInstalledSignal final : engine::Signal<> {};

// Save the cached user profiles file. [sent by engagement; heard by engagement]
struct RequestUserProfilesSaveToLocalSignal final : engine::Signal<> {};

// Merge these user profiles (from leaderboards) into the local profile cache.
// [sent by quiz; heard by engagement]
struct RequestToUpdateCachedUserProfilesSignal final : engine::Signal<const std::vector<ZelAccountManagerTypes::ZelCachedUserProfile>&> {};

// ---- Achievements, tasks and rewards ----

// The achievement-unlocked popup finished fading out for this achievement.
// [sent by engagement; heard by engagement]
struct AchievementUnlockedPopupHidedSignal final : engine::Signal<ZelAchievement&> {};

// The task-done popup finished fading out for this task. [sent by engagement; heard by nobody]
struct TaskDonePopupHidedSignal final : engine::Signal<ZelTask&> {};

// The achievement catalogue (ids and scores) arrived from the web service.
// [sent by engagement; heard by engagement]
struct AchievementsIdScoreReceivedSignal final : engine::Signal<> {};

// The user's achievements were merged with the web service's state. [sent by engagement; heard by ui]
struct AchievementsSyncedSignal final : engine::Signal<> {};

// An achievement was just unlocked. [sent by engagement; heard by engagement]
struct AchievementUnlockedSignal final : engine::Signal<ZelAchievement&> {};

// A content item was viewed, for view-all-items achievements (achievement id, the item's id or title).
// [sent by ui, audio, knowledge; heard by engagement]
struct AchievementViewAllItemsJustViewedSignal final : engine::Signal<const std::string&, const std::string&> {};

// Save the local achievement progress file. [sent by engagement; heard by engagement]
struct RequestUserActivityManagerSaveToLocalSignal final : engine::Signal<> {};

// The task or level catalogue arrived from the web service. [sent by engagement; heard by nobody]
struct TaskIdsReceivedSignal final : engine::Signal<> {};

// The user's tasks were merged with the web service's state. [sent by engagement; heard by ui]
struct TasksSyncedSignal final : engine::Signal<> {};

// A task was just completed. [sent by engagement; heard by ui, audio, engagement]
struct TaskJustDoneSignal final : engine::Signal<ZelTask&> {};

// The reward catalogue arrived from the web service. [sent by engagement; heard by nobody]
struct RewardIdsReceivedSignal final : engine::Signal<> {};

// The user's rewards were merged with the web service's state. [sent by engagement; heard by ui]
struct RewardsSyncedSignal final : engine::Signal<> {};

// Redeem this reward with the user's points. [sent by engagement; heard by engagement]
struct RequestToRedeemRewardSignal final : engine::Signal<ZelReward&> {};

// A reward redemption completed. [sent by nobody; heard by engagement]
struct RewardRedeemCompletedSignal final : engine::Signal<ZelReward&> {};

// ---- Telemetry ----

// Record this telemetry event. [sent by quiz, minigames; heard by engagement]
struct TelemetryEventSignal final : engine::Signal<ZelTelemetryEvent&> {};

}  // namespace zel
