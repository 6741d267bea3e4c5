/*
 * Plays a clip by its key: takes it from the loaded ones or loads it, waits out an optional delay,
 * starts it on an audio channel and reports its end when its length has passed. PlayLocalClip
 * leads through PlayLoadedClip to StartClip, and a clip that cannot be used goes to FailToPlay
 * instead. At most stages a hook runs first and the matching event fires after it. The derived
 * classes use the hooks to register with ZelSoundManager as the current clip of their kind, and
 * pick their channel when constructed. Playbacks must be owned by a shared_ptr, because pending
 * loads, delays and routines share that ownership.
 */
#include "audio/ZelAudioClipPlayback.h"

#include <cmath>

#include "audio/ZelSoundManager.h"
#include "content/ZelAddressableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace zel {
namespace {

// Waits for the clip's length instead of asking the channel, so the end is reported even when no
// channel was there to play it. Holding `self` by value keeps the playback alive during the wait.
engine::Routine EndWait(std::shared_ptr<ZelAudioClipPlayback> self, ZelAudioClipPlayback::Clip clip) {
    co_await engine::WaitSeconds(clip->Length());
    // Cleared before the hook and the event, so that a handler that plays this clip again does not
    // find a running routine and report an interruption.
    self->playEndRoutine.Reset();
    self->OnPlayEnd(clip);
    if (self->onPlayEndEvent) {
        // Called through a copy, because the handler may replace or clear the event while it runs.
        auto handler = self->onPlayEndEvent;
        handler();
    }
}

// The size decides the path: 0 means nothing is left to download and the clip plays locally, a
// negative size means the key is unknown, and a positive one only announces that a download is
// needed. Nothing plays in that last case.
engine::Routine SizeQuery(std::shared_ptr<ZelAudioClipPlayback> self, engine::Future<std::int64_t> size) {
    const std::int64_t bytes = co_await size;
    if (bytes == 0) {
        self->PlayLocalClip();
    } else if (bytes < 0) {
        self->FailToPlay("cannot be found in the content");
    } else {
        self->OnRemoteAssetRequireDownload();
        if (self->onRemoteAssetRequireDownloadEvent) {
            auto handler = self->onRemoteAssetRequireDownloadEvent;
            handler();
        }
    }
}

// Reads the given channel member from the sound manager, or null when there is none. The
// constructors call this once, so a playback made before the manager exists stays without a
// channel unless one is set later.
engine::AudioSource* Channel(engine::AudioSource* ZelSoundManager::* field) {
    ZelSoundManager* sound = ZelSoundManager::Instance;
    return sound ? sound->*field : nullptr;
}

}  // namespace

ZelAudioClipPlayback::ZelAudioClipPlayback(std::string key) : clipKey(std::move(key)) {}

void ZelAudioClipPlayback::PlayLocalClip() {
    if (clipKey.empty()) return;
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (assets) {
        // A clip that is already loaded starts within this call and fires none of the load events.
        if (Clip loaded = assets->FindLoadedAudioClip(clipKey)) {
            PlayLoadedClip(loaded);
            return;
        }
    }
    OnLoadBegin();
    Fire(onLoadBeginEvent);
    if (!assets) {
        // No asset manager: the same answer as for a key it does not know.
        CompletedLoadingAudioClip(nullptr);
        return;
    }
    // The load keeps the playback alive: music and effects are held by nobody else until they begin.
    auto self = shared_from_this();
    assets->LoadAudioClipAsync(clipKey, [self](const Clip& clip) { self->CompletedLoadingAudioClip(clip); });
}

void ZelAudioClipPlayback::CompletedLoadingAudioClip(const Clip& clip) {
    // The end of loading is reported for failures too, so whatever began with the load can finish
    // in either case.
    OnLoadEnd();
    Fire(onLoadCompleteEvent);
    // A clip without samples counts as a failure, just like a null one.
    if (clip && clip->Samples() > 0) {
        PlayLoadedClip(clip);
        return;
    }
    FailToPlay("is not found or does not decode");
}

void ZelAudioClipPlayback::FailToPlay(const std::string& reason) {
    engine::Log::Warning("[Audio] clip '" + clipKey + "' " + reason + "; its playback ends");
    OnLoadFailed();
    Fire(onLoadFailedEvent);
    // A clip that cannot play ends its playback at once, so that a chain of clips goes on or ends.
    Fire(onPlayEndEvent);
}

void ZelAudioClipPlayback::PlayRemoteClip() {
    if (clipKey.empty()) return;
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    ZelSoundManager* sound = ZelSoundManager::Instance;
    // The size query runs as a routine on the sound manager. Without an active one the request
    // ends here, with no event fired.
    if (!assets || !sound || !sound->IsActiveAndEnabled()) return;
    (void)sound->StartRoutine(SizeQuery(shared_from_this(), assets->GetDownloadSizeAsync(clipKey)));
}

void ZelAudioClipPlayback::PlayLoadedClip(const Clip& clip) {
    if (!clip) return;
    // The delay is cut to whole milliseconds, so 1.2345 s waits 1.234 s. The begin hook runs even
    // when no active manager can carry the delay, and in that case the clip does not start.
    if (playDelay > 0) {
        ZelSoundManager* sound = ZelSoundManager::Instance;
        OnPlayDelayBegin(clip);
        if (!sound || !sound->IsActiveAndEnabled()) return;
        // Whole milliseconds, as the delay is given; it cannot be cancelled.
        const float seconds = std::floor(playDelay * 1000.0f) / 1000.0f;
        auto self = shared_from_this();
        engine::DelayedExecute(*sound, seconds, [self, clip] {
            self->OnPlayDelayEnd(clip);
            self->StartClip(clip);
        });
        return;
    }
    StartClip(clip);
}

void ZelAudioClipPlayback::StartClip(const Clip& clip) {
    // Hooks and handlers below may drop the last outside reference to this playback; this one
    // holds it until the method is done.
    auto keep = shared_from_this();
    OnPlayBegin(clip);
    Fire(onPlayBeginEvent);
    // Still running from an earlier start of this same playback: the old wait is stopped, or it
    // would report an end in the middle of the new play.
    if (playEndRoutine.IsRunning()) {
        playEndRoutine.Stop();
        playEndRoutine.Reset();
        OnPlayInterrupted();
        Fire(onPlayInteruptedEvent);
    }
    if (engine::AudioSource* channel = targetAudioSource.Get()) {
        // A one-shot leaves the channel's own clip in place, while the other way replaces it.
        if (playOneshot) {
            channel->PlayOneShot(clip);
        } else {
            channel->SetClip(clip);
            channel->Play();
        }
    }
    // The end is reported by this routine, so without an active manager no end event follows.
    if (ZelSoundManager* sound = ZelSoundManager::Instance; sound && sound->IsActiveAndEnabled())
        playEndRoutine = sound->StartRoutine(PlayEndRoutine(clip));
    engine::Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().Dispatch();
}

engine::Routine ZelAudioClipPlayback::PlayEndRoutine(Clip clip) { return EndWait(shared_from_this(), std::move(clip)); }

// Loads without playing or firing events. The callback may run before this method returns: with
// the clip if it is already loaded, or with null if there is no asset manager or the key is empty.
void ZelAudioClipPlayback::ManualLoadLocalClipOnly(std::function<void(const Clip&)> onLoaded) {
    ZelAddressableManager* assets = ZelAddressableManager::Instance;
    if (assets) {
        if (Clip loaded = assets->FindLoadedAudioClip(clipKey)) {
            if (onLoaded) onLoaded(loaded);
            return;
        }
    }
    if (!assets || clipKey.empty()) {
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    assets->LoadAudioClipAsync(clipKey, std::move(onLoaded));
}

// Silences the channel in any case, but reports an interruption only if the end was still awaited.
// The end event does not fire, so code that waits for it must listen for the interruption as well.
void ZelAudioClipPlayback::StopPlay() {
    if (engine::AudioSource* channel = targetAudioSource.Get()) channel->Stop();
    if (playEndRoutine.IsRunning()) {
        // lock() gives null where shared_from_this() would throw, so stopping also works on a
        // playback that no shared_ptr owns any more.
        auto keep = weak_from_this().lock();
        playEndRoutine.Stop();
        playEndRoutine.Reset();
        OnPlayInterrupted();
        Fire(onPlayInteruptedEvent);
    }
}

// ---- The family ----

void ZelVocalAudioClipPlayback::OnPlayBegin(const Clip& clip) {
    clipDuration = clip->Length();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound) return;
    // The previous clip is stopped before this one takes the slot; the other way round, this clip
    // would be the one stopped.
    sound->StopCurrentVocalClip();
    sound->SetCurrentVocalClip(std::static_pointer_cast<ZelVocalAudioClipPlayback>(shared_from_this()));
}

void ZelVocalAudioClipPlayback::OnPlayEnd(const Clip&) {
    clipDuration = -1.0f;
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->SetCurrentVocalClip(nullptr);
}

// Speech and phrases have separate channels but share the one vocal slot, so starting either stops
// the other.
ZelPlaceItemAudioClipPlayback::ZelPlaceItemAudioClipPlayback(std::string key) : ZelVocalAudioClipPlayback(std::move(key)) {
    targetAudioSource = Channel(&ZelSoundManager::speechAudioSource);
}

ZelCountryPhraseAudioClipPlayback::ZelCountryPhraseAudioClipPlayback(std::string key) : ZelVocalAudioClipPlayback(std::move(key)) {
    targetAudioSource = Channel(&ZelSoundManager::phraseAudioSource);
}

ZelPrimaryBgmAudioClipPlayback::ZelPrimaryBgmAudioClipPlayback(std::string key) : ZelBgmAudioClipPlayback(std::move(key)) {
    playDelay = kPlayDelay;
    targetAudioSource = Channel(&ZelSoundManager::bgmAudioSource);
}

void ZelPrimaryBgmAudioClipPlayback::OnPlayDelayBegin(const Clip&) {
    // Makes the waiting playback known to the manager, since it is not the current clip until the
    // delay is over.
    if (ZelSoundManager* sound = ZelSoundManager::Instance)
        sound->SetNextPrimaryBgmPlaybackAfterDelay(std::static_pointer_cast<ZelPrimaryBgmAudioClipPlayback>(shared_from_this()));
}

void ZelPrimaryBgmAudioClipPlayback::OnPlayDelayEnd(const Clip&) {
    // Runs just before StartClip, so the playback leaves the waiting place before it becomes the
    // current clip.
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->ClearNextPrimaryBgmPlaybackAfterDelay();
}

void ZelPrimaryBgmAudioClipPlayback::OnPlayBegin(const Clip& clip) {
    clipDuration = clip->Length();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound) return;
    sound->StopCurrentPrimaryBgmClip();
    sound->SetCurrentPrimaryBgmClip(std::static_pointer_cast<ZelPrimaryBgmAudioClipPlayback>(shared_from_this()));
}

ZelSecondaryBgmAudioClipPlayback::ZelSecondaryBgmAudioClipPlayback(std::string key) : ZelBgmAudioClipPlayback(std::move(key)) {
    targetAudioSource = Channel(&ZelSoundManager::secondaryBgmAudioSource);
}

void ZelSecondaryBgmAudioClipPlayback::OnPlayBegin(const Clip& clip) {
    clipDuration = clip->Length();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound) return;
    // Secondary music has its own slot and channel, so starting it leaves the primary music's slot
    // alone.
    sound->StopCurrentSecondaryBgmClip();
    sound->SetCurrentSecondaryBgmClip(std::static_pointer_cast<ZelSecondaryBgmAudioClipPlayback>(shared_from_this()));
}

ZelPlaceSelectedSfxAudioClipPlayback::ZelPlaceSelectedSfxAudioClipPlayback(std::string key) : ZelAudioClipPlayback(std::move(key)) {
    targetAudioSource = Channel(&ZelSoundManager::placeSelectedSfxAudioSource);
}

void ZelPlaceSelectedSfxAudioClipPlayback::OnPlayBegin(const Clip& clip) {
    // The clip is not null here, because PlayLoadedClip turns null away before StartClip runs this
    // hook.
    clipDuration = clip->Length();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound) return;
    sound->StopCurrentPlaceSelectedSfxClip();
    sound->SetCurrentPlaceSelectedSfxClip(std::static_pointer_cast<ZelPlaceSelectedSfxAudioClipPlayback>(shared_from_this()));
}

void ZelPlaceSelectedSfxAudioClipPlayback::OnPlayEnd(const Clip&) {
    clipDuration = -1.0f;
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->SetCurrentPlaceSelectedSfxClip(nullptr);
}

ZelDinoPlaceSelectedSfxAudioClipPlayback::ZelDinoPlaceSelectedSfxAudioClipPlayback(std::string key) : ZelAudioClipPlayback(std::move(key)) {
    targetAudioSource = Channel(&ZelSoundManager::dinoPlaceSelectedSfxAudioSource);
}

void ZelDinoPlaceSelectedSfxAudioClipPlayback::OnPlayBegin(const Clip& clip) {
    clipDuration = clip->Length();
    ZelSoundManager* sound = ZelSoundManager::Instance;
    if (!sound) return;
    // This slot is separate from that of the other place sound, so neither replaces the other.
    sound->StopCurrentDinoPlaceSelectedSfxClip();
    sound->SetCurrentDinoPlaceSelectedSfxClip(std::static_pointer_cast<ZelDinoPlaceSelectedSfxAudioClipPlayback>(shared_from_this()));
}

void ZelDinoPlaceSelectedSfxAudioClipPlayback::OnPlayEnd(const Clip&) {
    clipDuration = -1.0f;
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->SetCurrentDinoPlaceSelectedSfxClip(nullptr);
}

}  // namespace zel
