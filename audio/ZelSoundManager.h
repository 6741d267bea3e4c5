/*
 * Turns signals and direct calls into sound along three paths: music, effects and narration.
 * One-shot effects go straight to a channel, while music, selection effects and narration run
 * through playback objects. Music and selection effects first compare the wanted asset key with
 * the registered current playback, so that a repeated request need not restart it. Handlers are
 * installed on a playback before it starts, and the begin, end and interruption handlers of
 * narration and selection effects write the status back here. The read and roar toggles use that
 * status to choose between stopping and starting. Callbacks that touch the manager hold it weakly.
 */
#pragma once
// The sound manager: the run's one audio manager. It owns the eight channels and applies the
// three user volumes to them, keeps the playback that currently plays on each content-addressed
// channel, and answers the other subsystems' signals with music (ZelSoundManagerMusic.cpp),
// effects and voice lines (ZelSoundManagerEffects.cpp) and narration (ZelSoundManagerNarration.cpp).

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "audio/ZelAudioClipPlayback.h"
#include "audio/ZelSoundManagerSettings.h"
#include "content/ZelAssetReferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class IZelBgmInterface;
class ZelARPlaceOnPlane;
class IZelSelectedSfxInterface;
class IZelVocalAudioPlayable;

// PlayVocal sets a playing value when the clip begins, not when it is requested. The two
// description values are treated as one by DescriptionPlays, while the phrase toggle tests only
// for its own value.
enum class ePlayVocalStatus : int { Stopped = 0, PlayingNameCN = 1, PlayingNameEN = 2, PlayingDescCN = 3, PlayingDescEN = 4, PlayingPhrase = 5 };
// The roar toggle on the dinosaur card treats both playing values alike: either one makes it stop
// the effect instead of starting one.
enum class ePlaySelectedSfxStatus : int { Stopped = 0, PlayingKnowledgePlaces = 1, PlayingDinosaurPlaces = 2 };
// StartSecondaryBgm tests for each type by hand, so a new value stays silent until it gets a
// branch there.
enum class eSecondaryBGMType : int { Ocean = 0 };

// Answer-sound flags the quiz modes pass.
enum class eQuizMatchChoiceChosenSound : int {
    // Each value above zero is a single bit, so flags can be combined: won with wonrecord is 1 +
    // 16 = 17. A new flag needs an unused bit, 512 being the next, and a row in the table of
    // PlayQuizChoiceChosen.
    None = 0,
    won = 1,
    wonfast = 2,
    wonslow = 4,
    wonmany = 8,
    wonrecord = 16,
    timeup = 32,
    Lose = 64,
    timeupPractice = 128,
    losePractice = 256,
};
// A scoped enumeration has no | of its own, hence the way through int. The result may have no
// enumerator, as won | wonfast = 3 has none; that is valid because the underlying type is int.
constexpr eQuizMatchChoiceChosenSound operator|(eQuizMatchChoiceChosenSound a, eQuizMatchChoiceChosenSound b) {
    return static_cast<eQuizMatchChoiceChosenSound>(static_cast<int>(a) | static_cast<int>(b));
}

// What the sound manager needs of the primordial-earth manager, which lives above (engine::Services).
struct ZelSoundManagerServices {
    static constexpr const char* kConsumer = "ZelSoundManager";
    // The map the primordial theme shows.
    std::function<ePrimordialEarthGeochronologicMapType()> currentPrimordialMap;
    // Hands each service to the checker together with its name. A service added to this struct
    // must be added here too, or the checker does not see it.
    template <class Check>
    void Describe(Check& check) const {
        check("currentPrimordialMap", currentPrimordialMap);
    }
};

class ZelSoundManager : public ZelSingletonManager<ZelSoundManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    ZelSoundManager();

    // ---- Channels (made at creation on the manager's object) ----
    engine::AudioSource* sfxAudioSource = nullptr;
    // The channel pointers start as null, so code that works on a channel directly tests the
    // pointer first.
    engine::AudioSource* bgmAudioSource = nullptr;
    engine::AudioSource* secondaryBgmAudioSource = nullptr;
    engine::AudioSource* videoAudioSource = nullptr;
    // Shared by the quiz's answer lines and the count-down. Each stops the channel before
    // speaking, so two spoken lines do not overlap here.
    engine::AudioSource* speechAudioSource = nullptr;
    engine::AudioSource* phraseAudioSource = nullptr;
    engine::AudioSource* placeSelectedSfxAudioSource = nullptr;
    // The roar fade lowers the volume of this source itself, frame by frame, so the fade leaves
    // the other channels' levels as they are.
    engine::AudioSource* dinoPlaceSelectedSfxAudioSource = nullptr;

    // ---- Scene-set clips and timings ----
    ZelBgmAssetReferences allBgms;
    // In this and the other clip groups an entry may stay without a clip: PlaySoundEffect then
    // plays nothing.
    ZelGamePlaySoundClips gamePlaySoundClips;
    ZelUISoundClips uiSoundClips;
    ZelEventSoundClips eventSoundClips;
    ZelQuizSoundClips quizSoundClips;
    // Ordered by remaining seconds: element 0 is the line for one second left, element 9 the line
    // for ten. The list's size is the highest number that is spoken.
    std::vector<Clip> quizCountDown_CN;
    // One list for each answer flag. A list may be empty, and several lists are pooled when
    // several flags are set.
    std::vector<Clip> quizLose_CN, quizLosePractice_CN, quizWon_CN, quizWonFast_CN, quizWonSlow_CN, quizWonMany_CN,
        quizWonRecord_CN, quizTimeUp_CN, quizTimeUpPractice_CN;
    ZelGuessPictureSoundClips guessPictureSoundClips;
    ZelJigsawPuzzleSoundClips jigsawPuzzleSoundClips;
    // Seconds from the start of the roar to the start of its fade. A clip shorter than this is not
    // faded at all.
    float dinosaurRoarFadeOutStartTime = 1.0f;
    // The longest the fade may take, in seconds. It is cut to what remains of the clip: with a
    // start of 1 and a duration of 2, a clip of 2.5 seconds fades over 1.5.
    float dinosaurRoarFadeOutDuration = 2.0f;
    // Loop flags of the channels (a scene setting).
    bool bgmLoop = true;
    bool secondaryBgmLoop = true;

    // ---- UI sound events other code raises ----
    SFX_OnButtonClicked sfx_onButtonClicked;
    SFX_OnCameraButtonClicked sfx_onCameraButtonClicked;
    SFX_OnToggleClicked sfx_onToggleClicked;
    SFX_OnScreenTapped sfx_onScreenTapped;
    SFX_OnQuizCorrectAnswer sfx_onQuizCorrectAnswer;
    SFX_OnQuizWrongAnswer sfx_onQuizWrongAnswer;
    SFX_OnQuizSelectChoice sfx_onQuizSelectChoice;
    SFX_OnQuizHelpButtonClicked sfx_onQuizHelpButtonClicked;
    SFX_OnQuizDefaultButtonClicked sfx_onQuizDefaultButtonClicked;
    // Raised when remote narration needs a download; it carries the name of the package that holds
    // the clip.
    Sound_NoRemoteAudioAssetFound sound_noRemoteAudioAssetFound;

    // ---- State ----
    float PlayDescStartedTime = 0.0f;
    float bgmVolumePref = 1.0f;
    // Also the level from which the roar fade works out its speed, so a lower preference gives a
    // gentler slope over the same time.
    float sfxVolumePref = 1.0f;
    std::shared_ptr<ZelVocalAudioClipPlayback> CurrentVocalPlayback;
    // A primary track that waits for its turn. While a current track is registered, an unforced
    // request for the waiting key counts as already met.
    std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> NextPrimaryBgmPlaybackAfterDelay;
    // Its clipKey is what PlayPrimaryBgm compares, so signals that ask for the same track again
    // leave it running.
    std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> CurrentPrimaryBgmPlayback;
    // PlaySecondaryBgm assigns this before it starts the playback, so a second request for the
    // same key is recognised at once.
    std::shared_ptr<ZelSecondaryBgmAudioClipPlayback> CurrentSecondaryBgmPlayback;
    std::shared_ptr<ZelPlaceSelectedSfxAudioClipPlayback> CurrentPlaceSelectedSfxPlayback;
    // The roar fade clears this itself once the sound has been brought down and stopped.
    std::shared_ptr<ZelDinoPlaceSelectedSfxAudioClipPlayback> CurrentDinoPlaceSelectedSfxPlayback;
    // Set when a roar that wants a fade begins. The routine resets it just before its final stop,
    // because by then the handle refers to the routine that is running.
    engine::RoutineHandle dinoPlaceSelectedSfxFadedOutRoutine;
    // Holds back theme music after a theme change until the launch mask has faded out, which is
    // when the first theme music is requested.
    bool uiIsReady = false;

    ePlayVocalStatus VocalStatus() const { return _vocalStatus; }
    // The same status as a field, for readers that take it as one (the development readout);
    // written only through SetVocalStatus.
    ePlayVocalStatus vocalStatus = ePlayVocalStatus::Stopped;
    // The narration callbacks report through this. Code that wrote vocalStatus directly would
    // leave behind _vocalStatus, the value the toggles decide on.
    void SetVocalStatus(ePlayVocalStatus status);
    ePlaySelectedSfxStatus SelectedSfxStatus() const { return _selectedSfxStatus; }
    // Called from the begin, end and interruption handlers of both kinds of selection effect.
    void SetSelectedSfxStatus(ePlaySelectedSfxStatus status);

    // ---- Life ----
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    // Takes the scene-set values; the clips arrive through the asset manager as they load.
    void ApplySettings(const ZelSoundManagerSettings& settings);
    // Scene-set values given before creation, applied at start (once the asset manager exists).
    std::optional<ZelSoundManagerSettings> sceneSettings;

    // ---- Volumes (clamped to 0..1) ----
    void SetBGMVolumePreferenceFromSliderValue(float value);
    void SetSFXVolumePreferenceFromSliderValue(float value);
    void SetVocalVolumePreferenceFromSliderValue(float value);
    void LoadPreferences();

    // ---- Registry of current playbacks ----
    void StopCurrentVocalClip();
    void SetCurrentVocalClip(std::shared_ptr<ZelVocalAudioClipPlayback> playback);
    void StopCurrentPrimaryBgmClip();
    void SetCurrentPrimaryBgmClip(std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> playback);
    void SetNextPrimaryBgmPlaybackAfterDelay(std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> playback);
    void ClearNextPrimaryBgmPlaybackAfterDelay();
    void StopCurrentSecondaryBgmClip();
    void SetCurrentSecondaryBgmClip(std::shared_ptr<ZelSecondaryBgmAudioClipPlayback> playback);
    void StopCurrentPlaceSelectedSfxClip();
    void SetCurrentPlaceSelectedSfxClip(std::shared_ptr<ZelPlaceSelectedSfxAudioClipPlayback> playback);
    void StopCurrentDinoPlaceSelectedSfxClip();
    void SetCurrentDinoPlaceSelectedSfxClip(std::shared_ptr<ZelDinoPlaceSelectedSfxAudioClipPlayback> playback);

    void StopAndRemovePlayingVocal();
    void StopAndRemovePlayingSelectedSfx();
    void StopAndRemoveSecondaryBgm();

    // ---- Music ----
    const AssetReferenceAudioClip* GetPrimaryBgmForTheme(eEarthTheme theme) const;
    // Gives null for a map that has no name in the lookup, which GetCurrentThemePrimaryBgmClip
    // answers with the default music.
    const AssetReferenceAudioClip* GetBgmForPrimordialMap(ePrimordialEarthGeochronologicMapType map) const;
    // Needs no null check by the caller: without a usable clip for the theme or map it gives
    // appDefaultPrimaryBgm. That fallback refers to a member of this object, so do not keep the
    // reference longer than the manager lives.
    const AssetReferenceAudioClip& GetCurrentThemePrimaryBgmClip() const;
    void PlayThemePrimaryBgm(bool forceStopCurrent);
    // Uses the place's own music if it names one, otherwise the music of the current theme.
    void PlayPlacePrimaryBgm(const IZelBgmInterface& place);
    void PlayQuizPrimaryBgm();
    void PlayGuessPicturePrimaryBgm();
    void PlayJigsawPuzzlePrimaryBgm();
    // With forceStopCurrent the running track is stopped and the key started anew, even if it is
    // the same one. Without it, a request for the track that already plays does nothing.
    void PlayPrimaryBgm(const std::string& key, bool forceStopCurrent);
    void StartSecondaryBgm(eSecondaryBGMType type);
    void PlaySecondaryBgm(const std::string& key);

    void OnPureMaskWindowFadedOutAtGameLaunch();
    void OnThemeChangeEnded(eEarthTheme theme);
    void OnLoadPrimordialEarthGeochronologicMapEnded(ePrimordialEarthGeochronologicMapType map);
    void OnNavigateToQuizEntranceWindow(ZelNewWindowProperties& properties);
    void OnExitQuizEntranceWindow();
    void OnNavigateToGuessPictureMatchOrResultWindow();
    void OnExitGuessPictureMatchAndResultWindow();
    void OnGameSceneHasStarted();
    void OnGameSceneIsLeaving();
    void OnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool isOcean, ZelSelectionEventData& data);
    void OnGeoPlaceSelectionChanged(ZelGeoPlaceItem* item, ZelSelectionEventData& data);
    void OnDinosaurPlaceSelectionChanged(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& data);
    // The selection responses by record (the handlers above find the record of the marker or item).
    void RespondToKnowledgePlaceSelection(ZelPlaceData* place, bool isOcean, bool byTap);
    // itemGiven tells whether the selection came with an item; the names are spoken only if it did
    // and the item has a record.
    void RespondToGeoPlaceSelection(ZelGeoPlaceData* place, bool itemGiven);
    // Only a tap speaks the name. The roar and the music follow however the dinosaur was selected.
    void RespondToDinosaurPlaceSelection(ZelDinosaurPlaceData* dinosaur, bool byTap);

    // ---- Effects and voice lines ----
    void PlaySoundEffect(const ZelAudioClip& clip);
    void PlayButtonClickedSound() { PlaySoundEffect(uiSoundClips.buttonClickedSound); }
    void PlayToggleClickedSound() { PlaySoundEffect(uiSoundClips.toggleSound); }
    void PlayScreenTappedSound() { PlaySoundEffect(eventSoundClips.screenTappedSound); }
    void PlayCameraSound() { PlaySoundEffect(uiSoundClips.cameraSound); }
    void PlayAchievementSound() { PlaySoundEffect(uiSoundClips.achievementSound); }
    void PlayQuizCorrectAnswerSound() { PlaySoundEffect(quizSoundClips.quizCorrectSound); }
    void PlayQuizWrongAnswerSound() { PlaySoundEffect(quizSoundClips.quizWrongSound); }
    void PlaySelectChoiceSound() { PlaySoundEffect(quizSoundClips.quizSelectChoiceSound); }
    void PlayQuizHelpButtonClickedSound() { PlaySoundEffect(quizSoundClips.quizHelpButtonClickedSound); }
    void PlayQuizDefaultButtonClickedSound() { PlaySoundEffect(quizSoundClips.quizButtonDefaultClickedSound); }
    void OnARModelPlaced() { PlaySoundEffect(gamePlaySoundClips.arModelPlacedSound); }
    void PlayGuessPictureCorrectSound() { PlaySoundEffect(guessPictureSoundClips.guessPictureCorrectSound); }
    void PlayGuessPictureWrongAnswerSound() { PlaySoundEffect(guessPictureSoundClips.guessPictureWrongSound); }
    void PlayGuessPictureTimeUpSound() { PlaySoundEffect(guessPictureSoundClips.guessPictureTimeUpSound); }
    void PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound flags);
    // Meant to be called once for each number: every call cuts off the line spoken before it.
    void PlayCountDown(int remainingSeconds);
    void PlayPlaceSelectedSFX(const IZelSelectedSfxInterface& place, bool forceStopCurrent);
    // wantFadeOut is true for selections on the globe and false for the card's toggle, whose roar
    // therefore gets no fade.
    void PlayDinoPlaceSelectedSFX(const IZelSelectedSfxInterface& place, bool forceStopCurrent, bool wantFadeOut);
    // clipLength is in seconds and decides both whether there is a fade and how long it may last.
    engine::Routine DinoPlaceSelectedSfxFadeOutRoutine(float clipLength);
    void OnDinosaurCardToggleRoarSfx(ZelDinosaurPlaceData& dinosaur);
    void OnRequestScreenShot(eScreenShotRequestType type);
    void OnShowAchievementUnlockedPopupPanel(ZelAchievement&) { PlayAchievementSound(); }
    // Finished tasks and unlocked achievements share one sound; neither argument is read.
    void OnTaskJustDone(ZelTask&) { PlayAchievementSound(); }
    void OnMiniGameGuessPictureMatchStatusChanged(GuessPictureMatchStatus status);
    void OnJigsawPuzzleSfx(SfxType type);
    // Seeds the voice-line pick (tests).

    // ---- Narration ----
    void PlayVocalPlayableNameCn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly, std::function<void()> extraOnPlayEnd = {});
    // With tryLocalClipOnly the local clip is played and no download can be asked for; without it
    // the remote path is taken. extraOnPlayEnd runs when the clip ends, not when it is
    // interrupted.
    void PlayVocalPlayableNameEn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly, std::function<void()> extraOnPlayEnd = {});
    void PlayVocalPlayableDescCn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly);
    void PlayVocalPlayableDescEn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly);
    // Speaks Chinese first and English after it. tryLocalClipOnly applies to the Chinese name
    // only, since the English one is always asked for as a local clip.
    void PlayVocalPlayableNameInBothLanguages(IZelVocalAudioPlayable& record, bool tryLocalClipOnly);
    void PlayCountryPhrase(ZelCountryPlaceData& country);
    void PlayHistoricalPlaceItemSpeechMainDescCN(ZelHistoricalPlaceData& place);
    // partNumber counts from zero, and a number outside the list does nothing. Pass false for
    // SetStopStatusWhenEnd if another part follows, so that the status still shows a playing
    // description in between.
    void PlayHistoricalPlaceItemVideoDescCN(ZelHistoricalPlaceData& place, int partNumber, std::function<void()> extraOnPlayBegan,
                                            std::function<void()> extraOnPlayEnd, bool SetStopStatusWhenEnd);
    // The record is held as a plain pointer across frames and between parts, so it must outlive
    // both the loading and the playing.
    engine::Routine LoadAllHistoricalPlaceVideoDescClipsFirstThenPlayOneByOne(ZelHistoricalPlaceData* place);

    void OnToggleKnowledgePlaceReadDescription(ZelPlaceData& place, bool isChinese);
    void OnToggleKnowledgeCountryReadDescription(ZelCountryPlaceData& country, bool isChinese);
    void OnToggleKnowledgeCountryReadPhrase(ZelCountryPlaceData& country);
    void OnToggleGeoPlaceReadDescription(ZelGeoPlaceData& place);
    void OnToggleHistoricalPlaceReadMainDescription(ZelHistoricalPlaceData& place);
    void OnDinosaurPlaceToggleReadDescription(ZelDinosaurPlaceData& dinosaur);
    void OnPrimordialMapEventToggleReadDescription(ZelPrimordialMapEventData& event);
    void OnKnowledgePlaceDetailsTitleTextButtonClicked(ZelPlaceData& place);
    void OnKnowledgeFullScreenTurnTableTitleTextButtonClicked(ZelPlaceData& place);
    void OnGeoPlaceDetailsTitleTextButtonClicked(ZelGeoPlaceData& place);
    void OnHistoryPlaceDetailsTitleTextButtonClicked(ZelHistoricalPlaceData& place);
    void OnDinosaurPlaceDetailsTitleTextButtonClicked(ZelDinosaurPlaceData& dinosaur);
    void OnPrimordialMapEventDetailsTitleTextButtonClicked(ZelPrimordialMapEventData& event);
    void OnNavigateToKnowledgePlaceDetailsWindow(ZelMainKnowledgePlaceDetailsWindowProperties& properties);
    void OnNavigateToKnowledgeCountryDetailsWindow(ZelMainKnowledgeCountryDetailsWindowProperties& properties);
    void OnNavigateToKnowledgeFullScreenTurnTableWindow(ZelMainKnowledgeFullScreenTurnTableWindowProperties& properties);
    void OnNavigateToDinosaurPlaceDetailsWindow(ZelMainDinosaurPlaceDetailsWindowProperties& properties);
    void OnPlayHistoricalPlaceItemNameCn(ZelHistoricalPlaceData& place);
    void OnPlayPrimordialMapEventItemBothNames(ZelPrimordialMapEventData& event);

private:
    // The AR scene's placer heard while a scene runs.
    engine::WeakRef<ZelARPlaceOnPlane> arPlacer_;
    bool DescriptionPlays() const;
    // Stops the current narration, whichever record it belongs to, and forgets it.
    void StopVocal();
    // The narration functions fill this by position in braces, so the order of the fields is part
    // of its use: moving or inserting one changes what those calls mean.
    struct VocalRequest {
        ePlayVocalStatus status = ePlayVocalStatus::Stopped;
        // Empty: the download handler is left as it is (the local path cannot need it).
        std::string packName;
        bool local = true;
        // False keeps the status when the clip ends, for a part that has a successor. An
        // interruption sets Stopped regardless.
        bool stopStatusWhenEnd = true;
        std::function<void()> extraOnPlayBegan;
        std::function<void()> extraOnPlayEnd;
    };
    // The playback is borrowed from the record, not owned here. Null means that the record has no
    // such clip, and the request is dropped.
    void PlayVocal(ZelVocalAudioClipPlayback* playback, VocalRequest request);
    void LoadSceneClip(const std::string& key, ZelAudioClip& into);
    void LoadSceneClips(const std::vector<std::string>& keys, std::vector<Clip>& into);
    void BindUiSoundEvents(bool bind);
    void ApplySceneSettingsOnce();

    // The value that decides whether a read toggle stops or starts, and whether a title button may
    // speak.
    ePlayVocalStatus _vocalStatus = ePlayVocalStatus::Stopped;
    ePlaySelectedSfxStatus _selectedSfxStatus = ePlaySelectedSfxStatus::Stopped;
    bool sceneSettingsApplied_ = false;
};

}  // namespace zel
