#pragma once
// Component events: typed events that components expose as fields (engine/Event.h). Each class is
// the type of one field; listeners reach the owner first (usually through its singleton), then add
// themselves. The bracket names the folders that raise the event and hear it.

#include "frame/signals/SignalPayloads.h"

namespace zel {

// The lifetime play time grew; the new total in seconds, every 10 s. Field onGameLifeTimeUpdatedEvent of
// ZelGameInstance. [raised by frame; heard by ui]
struct OnGameLifeTimeUpdated final : engine::Event<float> {};

// Play the button click effect. Field sfx_onButtonClicked of ZelSoundManager.
// [raised by ui; heard by audio]
struct SFX_OnButtonClicked final : engine::Event<> {};

// Play the camera button effect. Field sfx_onCameraButtonClicked of ZelSoundManager.
// [raised by nobody; heard by audio]
struct SFX_OnCameraButtonClicked final : engine::Event<> {};

// Play the toggle effect. Field sfx_onToggleClicked of ZelSoundManager. [raised by nobody; heard by audio]
struct SFX_OnToggleClicked final : engine::Event<> {};

// Play the screen tap effect (a tap on the globe selected something). Field sfx_onScreenTapped of
// ZelSoundManager. [raised by interaction; heard by audio]
struct SFX_OnScreenTapped final : engine::Event<> {};

// Play the correct-answer effect. Field sfx_onQuizCorrectAnswer of ZelSoundManager.
// [raised by quiz; heard by audio]
struct SFX_OnQuizCorrectAnswer final : engine::Event<> {};

// Play the wrong-answer effect. Field sfx_onQuizWrongAnswer of ZelSoundManager.
// [raised by quiz; heard by audio]
struct SFX_OnQuizWrongAnswer final : engine::Event<> {};

// Play the choice selection effect. Field sfx_onQuizSelectChoice of ZelSoundManager.
// [raised by quiz; heard by audio]
struct SFX_OnQuizSelectChoice final : engine::Event<> {};

// Play the help button effect. Field sfx_onQuizHelpButtonClicked of ZelSoundManager.
// [raised by quiz; heard by audio]
struct SFX_OnQuizHelpButtonClicked final : engine::Event<> {};

// Play the default quiz button effect. Field sfx_onQuizDefaultButtonClicked of ZelSoundManager.
// [raised by nobody; heard by audio]
struct SFX_OnQuizDefaultButtonClicked final : engine::Event<> {};

// A narration clip lies in this remote content pack, which is not downloaded (pack name). Field
// sound_noRemoteAudioAssetFound of ZelSoundManager. [raised by audio; heard by ui]
struct Sound_NoRemoteAudioAssetFound final : engine::Event<const std::string&> {};

// A WeChat share succeeded (its purpose). Static field wechatShareSuccessedEvent of ZelSocialMediaManager.
// [raised by engagement; heard by interaction, ui, engagement]
struct OnWechatShareSuccessed final : engine::Event<ZelSocialMediaManagerTypes::eWechatSharePurpose> {};

// A WeChat share failed (its purpose). Static field wechatShareFailedEvent of ZelSocialMediaManager.
// [raised by engagement; heard by interaction, ui]
struct OnWechatShareFailed final : engine::Event<ZelSocialMediaManagerTypes::eWechatSharePurpose> {};

// The notification setting changed (enabled). Static field onPushNotificationSettingsChangedEvent of
// ZelNotificationManager. [raised by nobody; heard by ui]
struct OnPushNotificationSettingsChanged final : engine::Event<bool> {};

// The quiz match changed status (new status). Field statusChangedEvent of ZelQuizMatchMode.
// [raised by quiz; heard by quiz]
struct OnQuizMatchModeStatusChanged final : engine::Event<eQuizMatchStatus> {};

// A round's last 10 seconds began. Field last10SecondsEvent of ZelQuizMatchMode.
// [raised by quiz; heard by quiz]
struct OnQuizMatchModeLast10Seconds final : engine::Event<> {};

// A rotation drag on the model began (the interaction). Field onRotationStartedEvent of
// ZelTurnTableInteractionBase. [raised by interaction; heard by interaction]
struct OnTurnTableInteractionRotationStarted final : engine::Event<ZelTurnTableInteractionBase*> {};

// The rotation drag moved. Field onRotationMovedEvent of ZelTurnTableInteractionBase.
// [raised by interaction; heard by interaction]
struct OnTurnTableInteractionRotationMoved final : engine::Event<ZelTurnTableInteractionBase*> {};

// The rotation drag ended. Field onRotationEndedEvent of ZelTurnTableInteractionBase.
// [raised by interaction; heard by interaction]
struct OnTurnTableInteractionRotationEnded final : engine::Event<ZelTurnTableInteractionBase*> {};

// A two-finger pinch on the model began. Field onPinchStartedEvent of ZelTurnTableInteractionBase.
// [raised by interaction; heard by interaction]
struct OnTurnTableInteractionPinchStarted final : engine::Event<ZelTurnTableInteractionBase*> {};

// The pinch changed. Field onPinchMovedEvent of ZelTurnTableInteractionBase.
// [raised by interaction; heard by interaction]
struct OnTurnTableInteractionPinchMoved final : engine::Event<ZelTurnTableInteractionBase*> {};

// The pinch ended. Field onPinchEndedEvent of ZelTurnTableInteractionBase.
// [raised by interaction; heard by interaction]
struct OnTurnTableInteractionPinchEnded final : engine::Event<ZelTurnTableInteractionBase*> {};

// A download of remote content packs ended (true on success). Field downloadCompletedEvent of
// ZelAddressableManager. [raised by content; heard by content, ui]
struct OnDownloadRemoteAssetsCompleted final : engine::Event<bool> {};

// The download sizes of the remote content packs are known. Field checkDownloadSizeCompletedEvent of
// ZelAddressableManager. [raised by content; heard by ui]
struct OnCheckDownloadSizeCompleted final : engine::Event<> {};

// Declared without an owner; nothing raises or hears them.
struct OnZelDarkMaskFadeCompleted final : engine::Event<> {};
struct OnZelMainSceneMenuManagerReady final : engine::Event<> {};
struct OnDoneAskingAndroidPermissions final : engine::Event<> {};
struct OnMainMenuQuizMatchModeChoiceChosen final : engine::Event<bool> {};

}  // namespace zel
