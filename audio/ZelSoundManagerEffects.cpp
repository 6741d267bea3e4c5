// The sound manager's effects: interface and game effects, the quiz's voice lines and count-down,
// the selection effects of places and dinosaurs, and the roar fade.

#include <cmath>

#include "audio/ZelSoundManager.h"
#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace zel {
namespace {

// Values of enumerations that higher folders complete.
constexpr int kMainChallengeQuizScreenShot = 1;
// These numbers are compared with the integer value of the incoming status, so they must stay
// equal to the enumeration's values; the compiler does not notice if they drift apart.
constexpr int kCorrectAnswerGiven = 4;
constexpr int kWrongAnswerGivenTransitToEnd = 7;
constexpr int kTimeUpTransitToEnd = 8;

}  // namespace

// Nothing is stopped first, unlike on the speech channel. A missing clip or channel means silence,
// so callers need no check.
void ZelSoundManager::PlaySoundEffect(const ZelAudioClip& clip) {
    if (clip.clip && sfxAudioSource) sfxAudioSource->PlayOneShot(clip.clip);
}

void ZelSoundManager::PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound flags) {
    using F = eQuizMatchChoiceChosenSound;
    // The order of the rows only fixes where the lines stand in the pool. It gives no flag
    // priority over another.
    const std::pair<F, const std::vector<Clip>*> order[] = {
        {F::Lose, &quizLose_CN},     {F::losePractice, &quizLosePractice_CN}, {F::timeup, &quizTimeUp_CN},
        {F::timeupPractice, &quizTimeUpPractice_CN}, {F::won, &quizWon_CN}, {F::wonfast, &quizWonFast_CN},
        {F::wonslow, &quizWonSlow_CN}, {F::wonmany, &quizWonMany_CN}, {F::wonrecord, &quizWonRecord_CN}};
    // Every line of every matching list gets the same chance. With flags won | wonfast = 3, two
    // won lines and three wonfast lines make a pool of five, so a wonfast line is picked three
    // times in five.
    std::vector<Clip> pool;
    for (const auto& [flag, list] : order)
        if ((static_cast<int>(flags) & static_cast<int>(flag)) != 0) pool.insert(pool.end(), list->begin(), list->end());
    // No flag, or only empty lists: nothing to say (the speech channel is left alone).
    if (pool.empty()) return;
    // Both bounds are inclusive, hence the minus one. With an empty pool the subtraction would
    // wrap round to a huge index, so the return above has to come first.
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    const Clip& clip = pool[pick(engine::Engine::Get().Random())];
    if (!speechAudioSource) return;
    // The old line is cut off even if the picked entry holds no clip.
    speechAudioSource->Stop();
    if (clip) speechAudioSource->PlayOneShot(clip);
}

void ZelSoundManager::PlayCountDown(int remainingSeconds) {
    if (!speechAudioSource) return;
    // Stopping comes before the range check, so a number without a line still silences the
    // previous one.
    speechAudioSource->Stop();
    // With ten lines, 1 reads element 0 and 10 reads element 9, while 0 and 11 say nothing.
    // Testing for less than 1 first keeps a negative number out of the unsigned comparison.
    if (remainingSeconds < 1 || static_cast<std::size_t>(remainingSeconds) > quizCountDown_CN.size()) return;
    if (const Clip& clip = quizCountDown_CN[static_cast<std::size_t>(remainingSeconds - 1)]) speechAudioSource->PlayOneShot(clip);
}

void ZelSoundManager::PlayPlaceSelectedSFX(const IZelSelectedSfxInterface& place, bool forceStopCurrent) {
    const AssetReferenceAudioClip* sfx = place.SelectedSfxClip();
    // A place without an effect returns before anything is stopped, even if a forced stop was
    // asked for.
    if (!sfx || sfx->AssetGUID().empty()) return;
    const std::string key = sfx->AssetGUID();
    // The local shared pointer keeps the playback alive during StopPlay, even if the registered
    // one is cleared meanwhile.
    if (auto current = CurrentPlaceSelectedSfxPlayback) {
        if (forceStopCurrent) current->StopPlay();
        else if (current->clipKey == key) return;
    }
    auto playback = std::make_shared<ZelPlaceSelectedSfxAudioClipPlayback>(key);
    engine::WeakRef<ZelSoundManager> self(this);
    std::weak_ptr<ZelPlaceSelectedSfxAudioClipPlayback> weak = playback;
    playback->onPlayBeginEvent = [self, weak] {
        if (!self) return;
        self->SetSelectedSfxStatus(ePlaySelectedSfxStatus::PlayingKnowledgePlaces);
    };
    // End and interruption share one handler, so the status returns to Stopped whichever way the
    // effect finishes.
    auto stopped = [self] {
        if (self) self->SetSelectedSfxStatus(ePlaySelectedSfxStatus::Stopped);
    };
    playback->onPlayEndEvent = stopped;
    playback->onPlayInteruptedEvent = stopped;
    playback->PlayLocalClip();
}

void ZelSoundManager::PlayDinoPlaceSelectedSFX(const IZelSelectedSfxInterface& place, bool forceStopCurrent, bool wantFadeOut) {
    const AssetReferenceAudioClip* sfx = place.SelectedSfxClip();
    if (!sfx || sfx->AssetGUID().empty()) return;
    const std::string key = sfx->AssetGUID();
    if (auto current = CurrentDinoPlaceSelectedSfxPlayback) {
        if (forceStopCurrent) current->StopPlay();
        else if (current->clipKey == key) return;
    }
    // Only dinosaur records may use this channel, whatever else offers a selection effect.
    if (!dynamic_cast<const ZelDinosaurPlaceData*>(&place)) return;
    auto playback = std::make_shared<ZelDinoPlaceSelectedSfxAudioClipPlayback>(key);
    engine::WeakRef<ZelSoundManager> self(this);
    // A weak pointer, because a playback whose own handler held it strongly would keep itself
    // alive.
    std::weak_ptr<ZelDinoPlaceSelectedSfxAudioClipPlayback> weak = playback;
    playback->onPlayBeginEvent = [self, weak, wantFadeOut] {
        if (!self) return;
        if (wantFadeOut) {
            auto roar = weak.lock();
            // The length is read once the roar begins. If the playback is already gone it counts
            // as 0, and with a positive start time the fade routine then returns at once.
            const float length = roar ? roar->clipDuration : 0.0f;
            self->dinoPlaceSelectedSfxFadedOutRoutine = self->StartRoutine(self->DinoPlaceSelectedSfxFadeOutRoutine(length));
        }
        self->SetSelectedSfxStatus(ePlaySelectedSfxStatus::PlayingDinosaurPlaces);
    };
    auto stopped = [self] {
        if (self) self->SetSelectedSfxStatus(ePlaySelectedSfxStatus::Stopped);
    };
    playback->onPlayEndEvent = stopped;
    playback->onPlayInteruptedEvent = stopped;
    playback->PlayLocalClip();
}

engine::Routine ZelSoundManager::DinoPlaceSelectedSfxFadeOutRoutine(float clipLength) {
    if (clipLength < dinosaurRoarFadeOutStartTime) co_return;
    co_await engine::WaitSeconds(dinosaurRoarFadeOutStartTime);
    // A roar of 4 seconds with start 1 and duration 2 gives min(2, 3) = 2. At an effects volume of
    // 1 the speed is 0.5 a second, so half the level is gone after one second of fading.
    const float span = std::min(dinosaurRoarFadeOutDuration, clipLength - dinosaurRoarFadeOutStartTime);
    // A roar ending at the fade's start is silenced on the first frame (an infinite speed).
    const float speed = span > 0 ? sfxVolumePref / span : INFINITY;
    while (true) {
        co_await engine::NextFrame();
        // Tested anew on each frame, since the channel may go away while the routine waits.
        if (!dinoPlaceSelectedSfxAudioSource) co_return;
        const float volume = dinoPlaceSelectedSfxAudioSource->Volume() - speed * engine::Time::DeltaTime();
        // The finite test covers an infinite speed on a frame with zero elapsed time: the product
        // is then not a number, which the comparison with zero would let through.
        if (volume <= 0.0f || !std::isfinite(volume)) break;
        dinoPlaceSelectedSfxAudioSource->SetVolume(volume);
    }
    // This routine is itself the running fade: forget it before the stop that would stop it.
    dinoPlaceSelectedSfxFadedOutRoutine.Reset();
    StopCurrentDinoPlaceSelectedSfxClip();
    // With the entry gone, an unforced request for the same roar is not mistaken for one that
    // still plays.
    CurrentDinoPlaceSelectedSfxPlayback.reset();
}

void ZelSoundManager::OnDinosaurCardToggleRoarSfx(ZelDinosaurPlaceData& dinosaur) {
    // Either kind of selection effect counts as playing, so the first press silences it and the
    // next one starts the roar.
    if (_selectedSfxStatus == ePlaySelectedSfxStatus::PlayingKnowledgePlaces || _selectedSfxStatus == ePlaySelectedSfxStatus::PlayingDinosaurPlaces)
        StopAndRemovePlayingSelectedSfx();
    else
        PlayDinoPlaceSelectedSFX(dinosaur, false, false);
}

void ZelSoundManager::OnRequestScreenShot(eScreenShotRequestType type) {
    // The one request type left silent is the main challenge's quiz screenshot.
    if (static_cast<int>(type) != kMainChallengeQuizScreenShot) PlayCameraSound();
}

void ZelSoundManager::OnMiniGameGuessPictureMatchStatusChanged(GuessPictureMatchStatus status) {
    switch (static_cast<int>(status)) {
        case kCorrectAnswerGiven: PlayGuessPictureCorrectSound(); break;
        case kWrongAnswerGivenTransitToEnd: PlayGuessPictureWrongAnswerSound(); break;
        case kTimeUpTransitToEnd: PlayGuessPictureTimeUpSound(); break;
        default: break;
    }
}

void ZelSoundManager::OnJigsawPuzzleSfx(SfxType type) {
    // The position in this table is the integer value of SfxType, so the rows must follow the
    // enumeration's order.
    const ZelAudioClip* clips[] = {&jigsawPuzzleSoundClips.jigsawGrabSound, &jigsawPuzzleSoundClips.jigsawDropSound,
                                   &jigsawPuzzleSoundClips.jigsawAssembleSound, &jigsawPuzzleSoundClips.jigsawWinSound,
                                   &jigsawPuzzleSoundClips.jigsawLoseSound};
    const int i = static_cast<int>(type);
    // The bound must equal the number of rows above; values outside it are ignored.
    if (i >= 0 && i < 5) PlaySoundEffect(*clips[i]);
}

}  // namespace zel
