#pragma once
// The sound manager: owns the audio channels and answers interface events with effects.
// This is its start-up form: the singleton, the narration status and the events other
// folders raise; channels and music come with the audio work.

#include <string>

#include "frame/ZelSignals.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelAudioClipPlayback;

enum class ePlayVocalStatus : int { Stopped = 0, PlayingNameCN = 1, PlayingNameEN = 2, PlayingDescCN = 3, PlayingDescEN = 4, PlayingPhrase = 5 };

class ZelSoundManager : public ZelSingletonManager<ZelSoundManager> {
public:
    ePlayVocalStatus vocalStatus = ePlayVocalStatus::Stopped;
    ZelAudioClipPlayback* CurrentPrimaryBgmPlayback = nullptr;
    ZelAudioClipPlayback* CurrentSecondaryBgmPlayback = nullptr;
    ZelAudioClipPlayback* CurrentVocalPlayback = nullptr;

    SFX_OnScreenTapped sfx_onScreenTapped;
    Sound_NoRemoteAudioAssetFound sound_noRemoteAudioAssetFound;

    void RegisterEvents() override;
    void UnregisterEvents() override;
    // Effects played on the effects channel, counted until the channels exist.
    int ScreenTappedEffectsPlayed() const { return screenTapped_; }

private:
    void PlayScreenTappedEffect() { ++screenTapped_; }
    int screenTapped_ = 0;
};

// One clip played by key; the duration is -1 until the clip is loaded.
class ZelAudioClipPlayback {
public:
    explicit ZelAudioClipPlayback(std::string key) : clipKey(std::move(key)) {}
    virtual ~ZelAudioClipPlayback() = default;
    std::string clipKey;
    float clipDuration = -1.0f;
};

// A narration clip of a place, played once on the speech channel.
class ZelPlaceItemAudioClipPlayback : public ZelAudioClipPlayback {
public:
    using ZelAudioClipPlayback::ZelAudioClipPlayback;
};

// A country's phrase, played once on the phrase channel.
class ZelCountryPhraseAudioClipPlayback : public ZelAudioClipPlayback {
public:
    using ZelAudioClipPlayback::ZelAudioClipPlayback;
};

// The subtitle manager singleton.
class ZelVocalTextDisplayManager : public ZelSingletonManager<ZelVocalTextDisplayManager> {};

}  // namespace zel
