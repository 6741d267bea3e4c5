/*
 * Sets up the game's audio channels, fills the effect slots and voice line lists from settings,
 * keeps the channel volumes and remembers the current playback of each kind. The channels are
 * created first, and the start step then applies the scene settings and the stored volumes. Clips
 * arrive later through asynchronous loads, so a slot or list entry can be empty for a while or for
 * good. Signals and UI events lead to handler methods, while playbacks enter themselves in the
 * registry, where the next one finds what it has to stop. Status changes go out as signals
 * carrying the new and the old value.
 */
#include "audio/ZelSoundManager.h"

#include <algorithm>
#include <cmath>

#include "content/ZelAddressableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "frame/DeviceNativeTTS.h"
#include "frame/ZelPreferenceManager.h"
#include "interaction/ZelModelsARScene.h"

namespace zel {
namespace {

using engine::Signals;

// The finite test comes first because std::clamp hands NaN back unchanged. Infinity also becomes
// 0, so a broken value mutes rather than plays at full volume. Ordinary values are cut to the
// range: 1.7 gives 1, -0.2 gives 0.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Mixer groups of the channels: what a device-level mixer would expose as music, effects and voice.
constexpr const char* kMusicGroup = "Music";
constexpr const char* kEffectsGroup = "Effects";
constexpr const char* kVoiceGroup = "Voice";

}  // namespace

ZelSoundManager::ZelSoundManager() = default;

// A manager that cannot claim the singleton returns before adding a channel, so a duplicate does
// not put a second set of audio sources on its object.
void ZelSoundManager::OnCreated() {
    if (!ClaimSingleton(this)) return;
    engine::GameObject& object = GetGameObject();
    // Adds one audio source to the manager's own game object and routes it to a mixer group. The
    // reference capture is sound because the lambda is used within this call alone.
    auto channel = [&object](const char* group) {
        auto* source = object.AddComponent<engine::AudioSource>();
        source->SetOutputGroup(group);
        return source;
    };
    // Three channels go to effects, three to music and two to voice. The volume setters below use
    // the same split, so a new channel needs a place in both.
    sfxAudioSource = channel(kEffectsGroup);
    bgmAudioSource = channel(kMusicGroup);
    secondaryBgmAudioSource = channel(kMusicGroup);
    videoAudioSource = channel(kMusicGroup);
    speechAudioSource = channel(kVoiceGroup);
    phraseAudioSource = channel(kVoiceGroup);
    placeSelectedSfxAudioSource = channel(kEffectsGroup);
    dinoPlaceSelectedSfxAudioSource = channel(kEffectsGroup);
    // Uses the loop flags as they stand now. ApplySettings sets both channels again if the scene
    // settings bring other values.
    bgmAudioSource->SetLoop(bgmLoop);
    secondaryBgmAudioSource->SetLoop(secondaryBgmLoop);
    // The base step runs last, so whatever it sets off finds the channels in place.
    ZelManagerBase::OnCreated();
}

// A duplicate stops here too, which keeps it from loading clips or changing the device's speech
// volume.
void ZelSoundManager::OnStarted() {
    if (Instance != this) return;
    ApplySceneSettingsOnce();
    LoadPreferences();
}

void ZelSoundManager::OnDestroyed() {
    // Tested before the base class runs its own teardown. A duplicate skips the block and leaves
    // the registry alone.
    if (Instance == this) {
        // Playbacks outlive the manager (records keep theirs); their channels go with it.
        CurrentVocalPlayback.reset();
        // Resetting only gives up this reference. It does not call StopPlay, so a playback that
        // someone else still holds lives on.
        NextPrimaryBgmPlaybackAfterDelay.reset();
        CurrentPrimaryBgmPlayback.reset();
        CurrentSecondaryBgmPlayback.reset();
        CurrentPlaceSelectedSfxPlayback.reset();
        CurrentDinoPlaceSelectedSfxPlayback.reset();
    }
    ZelSingletonManager::OnDestroyed();
}

// Copies the plain values at once and starts the clip loads, which may finish after this returns.
// Effects and voice lines are matched by name: an unknown name is logged and skipped, and a slot
// or list that the settings do not mention keeps its content.
void ZelSoundManager::ApplySettings(const ZelSoundManagerSettings& settings) {
    allBgms = settings.bgms;
    dinosaurRoarFadeOutStartTime = settings.dinosaurRoarFadeOutStartTime;
    dinosaurRoarFadeOutDuration = settings.dinosaurRoarFadeOutDuration;
    bgmLoop = settings.bgmLoop;
    secondaryBgmLoop = settings.secondaryBgmLoop;
    if (bgmAudioSource) bgmAudioSource->SetLoop(bgmLoop);
    if (secondaryBgmAudioSource) secondaryBgmAudioSource->SetLoop(secondaryBgmLoop);
    // Runs parallel to kEffectNames below: the position of a name there is the position of its
    // slot here. Both have 19 entries, and a new effect must be inserted at the same place in
    // both, or clips end up in the wrong slots.
    ZelAudioClip* effects[] = {&gamePlaySoundClips.arModelPlacedSound,
                               &uiSoundClips.buttonClickedSound,
                               &uiSoundClips.toggleSound,
                               &uiSoundClips.cameraSound,
                               &uiSoundClips.achievementSound,
                               &eventSoundClips.screenTappedSound,
                               &quizSoundClips.quizCorrectSound,
                               &quizSoundClips.quizWrongSound,
                               &quizSoundClips.quizSelectChoiceSound,
                               &quizSoundClips.quizHelpButtonClickedSound,
                               &quizSoundClips.quizButtonDefaultClickedSound,
                               &guessPictureSoundClips.guessPictureCorrectSound,
                               &guessPictureSoundClips.guessPictureWrongSound,
                               &guessPictureSoundClips.guessPictureTimeUpSound,
                               &jigsawPuzzleSoundClips.jigsawGrabSound,
                               &jigsawPuzzleSoundClips.jigsawDropSound,
                               &jigsawPuzzleSoundClips.jigsawAssembleSound,
                               &jigsawPuzzleSoundClips.jigsawWinSound,
                               &jigsawPuzzleSoundClips.jigsawLoseSound};
    static const char* const kEffectNames[] = {
        "arModelPlacedSound",       "buttonClickedSound",         "toggleSound",
        "cameraSound",              "achievementSound",           "screenTappedSound",
        "quizCorrectSound",         "quizWrongSound",             "quizSelectChoiceSound",
        "quizHelpButtonClickedSound", "quizButtonDefaultClickedSound", "guessPictureCorrectSound",
        "guessPictureWrongSound",   "guessPictureTimeUpSound",    "jigsawGrabSound",
        "jigsawDropSound",          "jigsawAssembleSound",        "jigsawWinSound",
        "jigsawLoseSound"};
    // The match is exact, including case. For example, "cameraSound" is found at index 3, so its
    // clip is loaded into effects[3], the camera slot.
    for (const auto& [name, key] : settings.effects) {
        // The capture is written as "&name = name" because C++17 does not let a lambda capture a
        // structured binding directly.
        const auto* at = std::find_if(std::begin(kEffectNames), std::end(kEffectNames), [&name = name](const char* n) { return name == n; });
        if (at == std::end(kEffectNames)) {
            engine::Log::Warning("[Audio] no effect is called '" + name + "'; its clip is not used");
            continue;
        }
        LoadSceneClip(key, *effects[at - std::begin(kEffectNames)]);
    }
    // Here name and list sit in one entry, so the order is free. The pointers lead to the
    // manager's own lists, which lets the loads below fill them in place.
    std::pair<const char*, std::vector<Clip>*> lists[] = {
        {"quizCountDown_CN", &quizCountDown_CN}, {"quizLose_CN", &quizLose_CN},
        {"quizLosePractice_CN", &quizLosePractice_CN}, {"quizWon_CN", &quizWon_CN},
        {"quizWonFast_CN", &quizWonFast_CN},   {"quizWonSlow_CN", &quizWonSlow_CN},
        {"quizWonMany_CN", &quizWonMany_CN},   {"quizWonRecord_CN", &quizWonRecord_CN},
        {"quizTimeUp_CN", &quizTimeUp_CN},     {"quizTimeUpPractice_CN", &quizTimeUpPractice_CN}};
    for (const auto& [name, keys] : settings.voiceLines) {
        const auto* at = std::find_if(std::begin(lists), std::end(lists), [&name = name](const auto& l) { return name == l.first; });
        if (at == std::end(lists)) {
            engine::Log::Warning("[Audio] no voice line list is called '" + name + "'; its clips are not used");
            continue;
        }
        // Replaces the whole list rather than adding to it, so applying settings again does not
        // pile up old lines.
        LoadSceneClips(keys, *at->second);
    }
}

// Does its work at most once. Returning early leaves the flag unset, so a later call can try again
// when the asset manager exists.
void ZelSoundManager::ApplySceneSettingsOnce() {
    // The clips load through the asset manager, which the first scene may not have yet.
    if (!sceneSettings || sceneSettingsApplied_ || !ZelAddressableManager::Instance) return;
    // Set before the settings are applied, so a nested call made while the loads are being started
    // returns at once.
    sceneSettingsApplied_ = true;
    ApplySettings(*sceneSettings);
}

// Loads one effect into its slot. An empty key or an absent asset manager leaves the slot as it
// was, whereas a failed load writes an empty clip over whatever it held.
void ZelSoundManager::LoadSceneClip(const std::string& key, ZelAudioClip& into) {
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (key.empty() || !assets) return;
    // The target pointer leads into this manager and is valid only as long as the manager lives.
    // The completion therefore checks the weak reference before it touches the slot. The key is
    // captured by value, since the settings may be gone by then.
    engine::WeakRef<ZelSoundManager> self(this);
    ZelAudioClip* target = &into;
    assets->LoadAudioClipAsync(key, [self, target, key](const Clip& clip) {
        if (!self) return;
        if (!clip) engine::Log::Warning("[Audio] effect clip '" + key + "' is missing; it stays silent");
        target->clip = clip;
    });
}

void ZelSoundManager::LoadSceneClips(const std::vector<std::string>& keys, std::vector<Clip>& into) {
    // Gives each key its slot up front, so loads may finish in any order and still land at the
    // right index. With keys "a", "" and "c" the list has three entries and the middle one stays
    // null, so readers must expect null entries. This also clears the old list when there is no
    // asset manager.
    into.assign(keys.size(), nullptr);
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (!assets) return;
    engine::WeakRef<ZelSoundManager> self(this);
    // Points to the list and not to an element, because a later assign may move the elements.
    std::vector<Clip>* target = &into;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        assets->LoadAudioClipAsync(keys[i], [self, target, i, key = keys[i]](const Clip& clip) {
            // The list may have been replaced by a shorter one since the load began. A result for
            // index 4 is dropped if the list now has three entries.
            if (!self || i >= target->size()) return;
            if (!clip) engine::Log::Warning("[Audio] voice line '" + key + "' is missing; it stays silent");
            (*target)[i] = clip;
        });
    }
}

// ---- Status ----

void ZelSoundManager::SetVocalStatus(ePlayVocalStatus status) {
    // Setting the same status again is no change: no signal goes out, and the start time of a
    // running description is kept.
    if (status == _vocalStatus) return;
    const ePlayVocalStatus old = _vocalStatus;
    // Both copies of the status, and the start time below, are written before the dispatch, so a
    // listener that reads the manager sees the new state.
    _vocalStatus = status;
    vocalStatus = status;
    // Switching from one description language to the other counts as a new start and resets the
    // time. Other statuses leave the last start time untouched.
    if (status == ePlayVocalStatus::PlayingDescCN || status == ePlayVocalStatus::PlayingDescEN)
        PlayDescStartedTime = engine::Time::GameTime();
    Signals::Get<SoundManagerVocalStatusChangedSignal>().Dispatch(status, old);
}

void ZelSoundManager::SetSelectedSfxStatus(ePlaySelectedSfxStatus status) {
    // Works like the vocal status, without a start time: repeats are swallowed, and the field is
    // updated before listeners hear of it.
    if (status == _selectedSfxStatus) return;
    const ePlaySelectedSfxStatus old = _selectedSfxStatus;
    _selectedSfxStatus = status;
    Signals::Get<SoundManagerSelectedSfxStatusChangedSignal>().Dispatch(status, old);
}

// ---- Volumes ----

void ZelSoundManager::SetBGMVolumePreferenceFromSliderValue(float value) {
    // Covers the primary, secondary and video channels. The clamped value is kept in the field,
    // but nothing is written back to the stored preferences here.
    bgmVolumePref = Clamp01(value);
    for (engine::AudioSource* c : {bgmAudioSource, secondaryBgmAudioSource, videoAudioSource})
        if (c) c->SetVolume(bgmVolumePref);
}

void ZelSoundManager::SetSFXVolumePreferenceFromSliderValue(float value) {
    // The kept value is also the level to which the dinosaur channel returns when its roar is
    // stopped.
    sfxVolumePref = Clamp01(value);
    for (engine::AudioSource* c : {sfxAudioSource, placeSelectedSfxAudioSource, dinoPlaceSelectedSfxAudioSource})
        if (c) c->SetVolume(sfxVolumePref);
}

void ZelSoundManager::SetVocalVolumePreferenceFromSliderValue(float value) {
    // Unlike the music and effects levels, this one is not kept in a field; it goes straight to
    // the two voice channels.
    const float v = Clamp01(value);
    for (engine::AudioSource* c : {speechAudioSource, phraseAudioSource})
        if (c) c->SetVolume(v);
}

// Passes the stored volumes through the slider setters, so they get the same clamping and reach
// the same channels.
void ZelSoundManager::LoadPreferences() {
    SetBGMVolumePreferenceFromSliderValue(ZelPreferenceManager::GetBgmVolume());
    SetSFXVolumePreferenceFromSliderValue(ZelPreferenceManager::GetSfxVolume());
    SetVocalVolumePreferenceFromSliderValue(ZelPreferenceManager::GetVocalVolume());
    // The device's speech engine is not one of the channels, so the vocal setter does not reach it
    // and it gets the level separately.
    DeviceNativeTTS::SetSpeechVolume(ZelPreferenceManager::GetVocalVolume());
}

// ---- Registry ----

void ZelSoundManager::StopCurrentVocalClip() {
    // The local copy keeps the playback alive for the whole call, even if something set off by
    // StopPlay replaces the registered one. The other stop methods do the same. The playback stays
    // registered afterwards; StopAndRemovePlayingVocal also lets go of it.
    if (auto current = CurrentVocalPlayback) current->StopPlay();
}
// Registers without stopping the previous narration, so the caller has to call
// StopCurrentVocalClip first. The same holds for the other setters of current playbacks.
void ZelSoundManager::SetCurrentVocalClip(std::shared_ptr<ZelVocalAudioClipPlayback> playback) { CurrentVocalPlayback = std::move(playback); }

void ZelSoundManager::StopCurrentPrimaryBgmClip() {
    if (auto current = CurrentPrimaryBgmPlayback) current->StopPlay();
}
void ZelSoundManager::SetCurrentPrimaryBgmClip(std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> playback) {
    CurrentPrimaryBgmPlayback = std::move(playback);
}
// Holds the primary music that is still waiting out its delay, apart from the current one.
// StopCurrentPrimaryBgmClip does not touch it.
void ZelSoundManager::SetNextPrimaryBgmPlaybackAfterDelay(std::shared_ptr<ZelPrimaryBgmAudioClipPlayback> playback) {
    NextPrimaryBgmPlaybackAfterDelay = std::move(playback);
}
// Drops the pending reference without calling StopPlay on it.
void ZelSoundManager::ClearNextPrimaryBgmPlaybackAfterDelay() { NextPrimaryBgmPlaybackAfterDelay.reset(); }

void ZelSoundManager::StopCurrentSecondaryBgmClip() {
    if (auto current = CurrentSecondaryBgmPlayback) current->StopPlay();
}
void ZelSoundManager::SetCurrentSecondaryBgmClip(std::shared_ptr<ZelSecondaryBgmAudioClipPlayback> playback) {
    CurrentSecondaryBgmPlayback = std::move(playback);
}

void ZelSoundManager::StopCurrentPlaceSelectedSfxClip() {
    if (auto current = CurrentPlaceSelectedSfxPlayback) current->StopPlay();
}
void ZelSoundManager::SetCurrentPlaceSelectedSfxClip(std::shared_ptr<ZelPlaceSelectedSfxAudioClipPlayback> playback) {
    CurrentPlaceSelectedSfxPlayback = std::move(playback);
}

// Stops the roar and undoes its fade. The fade and volume steps run even when no roar is
// registered, so the channel is ready for the next one.
void ZelSoundManager::StopCurrentDinoPlaceSelectedSfxClip() {
    if (auto current = CurrentDinoPlaceSelectedSfxPlayback) current->StopPlay();
    // The fade must end before the volume is restored, or it could go on changing the level. With
    // an effects level of 0.8 and a fade that has come down to 0.2, the channel goes back to 0.8.
    if (dinoPlaceSelectedSfxFadedOutRoutine.IsRunning()) dinoPlaceSelectedSfxFadedOutRoutine.Stop();
    dinoPlaceSelectedSfxFadedOutRoutine.Reset();
    if (dinoPlaceSelectedSfxAudioSource) dinoPlaceSelectedSfxAudioSource->SetVolume(sfxVolumePref);
}
void ZelSoundManager::SetCurrentDinoPlaceSelectedSfxClip(std::shared_ptr<ZelDinoPlaceSelectedSfxAudioClipPlayback> playback) {
    CurrentDinoPlaceSelectedSfxPlayback = std::move(playback);
}

void ZelSoundManager::StopAndRemovePlayingVocal() {
    if (auto current = CurrentVocalPlayback) current->StopPlay();
    // Reset after StopPlay, so the registry ends up empty even if a playback was registered while
    // the old one was stopping.
    CurrentVocalPlayback.reset();
}

void ZelSoundManager::StopAndRemovePlayingSelectedSfx() {
    if (auto current = CurrentPlaceSelectedSfxPlayback) current->StopPlay();
    CurrentPlaceSelectedSfxPlayback.reset();
    // Goes through the full stop method because the roar may be fading. The place effect above has
    // no fade to undo and needs just StopPlay.
    StopCurrentDinoPlaceSelectedSfxClip();
    CurrentDinoPlaceSelectedSfxPlayback.reset();
}

void ZelSoundManager::StopAndRemoveSecondaryBgm() {
    if (auto current = CurrentSecondaryBgmPlayback) current->StopPlay();
    CurrentSecondaryBgmPlayback.reset();
}

// ---- Listeners ----

void ZelSoundManager::AddListeners() {
    // Links the game-wide signals, each found by its type. The manager's own UI sound events and
    // the AR placer are linked separately in RegisterEvents.
    ZelManagerBase::AddListeners();
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().AddListener(this, &ZelSoundManager::OnPureMaskWindowFadedOutAtGameLaunch);
    Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().AddListener(this, &ZelSoundManager::OnToggleKnowledgePlaceReadDescription);
    Signals::Get<KnowledgeCountryToggleReadDescriptionSignal>().AddListener(this, &ZelSoundManager::OnToggleKnowledgeCountryReadDescription);
    Signals::Get<KnowledgeCountryToggleReadPhraseSignal>().AddListener(this, &ZelSoundManager::OnToggleKnowledgeCountryReadPhrase);
    Signals::Get<GeoPlaceToggleReadDescriptionSignal>().AddListener(this, &ZelSoundManager::OnToggleGeoPlaceReadDescription);
    Signals::Get<HistoricalPlaceToggleReadMainDescriptionSignal>().AddListener(this, &ZelSoundManager::OnToggleHistoricalPlaceReadMainDescription);
    Signals::Get<DinosaurPlaceToggleReadDescriptionSignal>().AddListener(this, &ZelSoundManager::OnDinosaurPlaceToggleReadDescription);
    Signals::Get<DinosaurCardToggleRoarSfxSignal>().AddListener(this, &ZelSoundManager::OnDinosaurCardToggleRoarSfx);
    Signals::Get<PrimordialMapEventToggleReadDescriptionSignal>().AddListener(this, &ZelSoundManager::OnPrimordialMapEventToggleReadDescription);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToKnowledgePlaceDetailsWindow);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToKnowledgeCountryDetailsWindow);
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToKnowledgeFullScreenTurnTableWindow);
    Signals::Get<NavigateToDinosaurPlaceDetailsWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToDinosaurPlaceDetailsWindow);
    Signals::Get<NavigateToQuizEntranceWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToQuizEntranceWindow);
    Signals::Get<ExitQuizEntranceWindowSignal>().AddListener(this, &ZelSoundManager::OnExitQuizEntranceWindow);
    // The match and result windows share one handler, and a single exit signal below covers both.
    Signals::Get<NavigateToMiniGameGuessPictureMatchWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToGuessPictureMatchOrResultWindow);
    Signals::Get<NavigateToMiniGameGuessPictureResultWindowSignal>().AddListener(this, &ZelSoundManager::OnNavigateToGuessPictureMatchOrResultWindow);
    Signals::Get<ExitMiniGameGuessPictureMatchAndResultWindowSignal>().AddListener(this, &ZelSoundManager::OnExitGuessPictureMatchAndResultWindow);
    Signals::Get<RequestScreenShotSignal>().AddListener(this, &ZelSoundManager::OnRequestScreenShot);
    Signals::Get<ShowAchievementUnlockedPopupPanelSignal>().AddListener(this, &ZelSoundManager::OnShowAchievementUnlockedPopupPanel);
    Signals::Get<TaskJustDoneSignal>().AddListener(this, &ZelSoundManager::OnTaskJustDone);
    Signals::Get<KnowledgePlaceDetailsTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnKnowledgePlaceDetailsTitleTextButtonClicked);
    Signals::Get<GeoPlaceDetailsTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnGeoPlaceDetailsTitleTextButtonClicked);
    Signals::Get<HistoryPlaceDetailsTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnHistoryPlaceDetailsTitleTextButtonClicked);
    Signals::Get<DinosaurPlaceDetailsTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnDinosaurPlaceDetailsTitleTextButtonClicked);
    Signals::Get<PrimordialMapEventDetailsTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnPrimordialMapEventDetailsTitleTextButtonClicked);
    Signals::Get<KnowledgeFullScreenTurnTableTitleTextButtonClickedSignal>().AddListener(this, &ZelSoundManager::OnKnowledgeFullScreenTurnTableTitleTextButtonClicked);
    Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().AddListener(this, &ZelSoundManager::OnPlayHistoricalPlaceItemNameCn);
    Signals::Get<PlayPrimordialMapEventItemBothNamesSignal>().AddListener(this, &ZelSoundManager::OnPlayPrimordialMapEventItemBothNames);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelSoundManager::OnKnowledgePlaceSelectionChanged);
    Signals::Get<GeoPlaceItemSelectionChangedSignal>().AddListener(this, &ZelSoundManager::OnGeoPlaceSelectionChanged);
    Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelSoundManager::OnDinosaurPlaceSelectionChanged);
    Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &ZelSoundManager::OnThemeChangeEnded);
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, &ZelSoundManager::OnLoadPrimordialEarthGeochronologicMapEnded);
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().AddListener(this, &ZelSoundManager::OnMiniGameGuessPictureMatchStatusChanged);
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelSoundManager::OnGameSceneHasStarted);
    Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelSoundManager::OnGameSceneIsLeaving);
    Signals::Get<MiniGameJigsawPlaySfxSignal>().AddListener(this, &ZelSoundManager::OnJigsawPuzzleSfx);
}

// Adding and removing go through the same list of pairs, so the two cannot drift apart. A new UI
// sound needs one line here and a handler without parameters.
void ZelSoundManager::BindUiSoundEvents(bool bind) {
    auto link = [bind, this](auto& event, void (ZelSoundManager::*handler)()) {
        if (bind) event.AddListener(this, handler);
        else event.RemoveListener(this, handler);
    };
    link(sfx_onButtonClicked, &ZelSoundManager::PlayButtonClickedSound);
    link(sfx_onToggleClicked, &ZelSoundManager::PlayToggleClickedSound);
    link(sfx_onScreenTapped, &ZelSoundManager::PlayScreenTappedSound);
    link(sfx_onCameraButtonClicked, &ZelSoundManager::PlayCameraSound);
    link(sfx_onQuizCorrectAnswer, &ZelSoundManager::PlayQuizCorrectAnswerSound);
    link(sfx_onQuizWrongAnswer, &ZelSoundManager::PlayQuizWrongAnswerSound);
    link(sfx_onQuizSelectChoice, &ZelSoundManager::PlaySelectChoiceSound);
    link(sfx_onQuizHelpButtonClicked, &ZelSoundManager::PlayQuizHelpButtonClickedSound);
    link(sfx_onQuizDefaultButtonClicked, &ZelSoundManager::PlayQuizDefaultButtonClickedSound);
}

void ZelSoundManager::RegisterEvents() {
    ZelManagerBase::RegisterEvents();
    // The AR scene's placer, while a scene with one runs.
    if (ZelARPlaceOnPlane* placer = engine::Objects::FindFirst<ZelARPlaceOnPlane>(true); placer && !arPlacer_) {
        // Remembered so that UnregisterEvents unlinks this very object instead of searching again.
        // The test above skips the step while a placer is already linked, which keeps a repeated
        // call from adding the handler twice.
        arPlacer_ = placer;
        placer->modelPlacedEvent.AddListener(this, &ZelSoundManager::OnARModelPlaced);
    }
    BindUiSoundEvents(true);
}

void ZelSoundManager::UnregisterEvents() {
    ZelManagerBase::UnregisterEvents();
    // The placer belongs to a scene and may be gone by now, hence the test before unlinking.
    if (ZelARPlaceOnPlane* placer = arPlacer_.Get()) placer->modelPlacedEvent.RemoveListener(this, &ZelSoundManager::OnARModelPlaced);
    // Cleared so that the next RegisterEvents may link a placer again; a reference left set to a
    // living placer would make it skip that step.
    arPlacer_ = nullptr;
    BindUiSoundEvents(false);
}

}  // namespace zel
