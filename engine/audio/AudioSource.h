#pragma once
// Audio sources and the listener as components. A source plays its clip (assigned and started, or
// fired as one-shots on top) into a mixer group; its volume and mute apply to everything it plays,
// its pause and position to its assigned clip. Changes take effect at the sample of the engine's
// present (see AudioSystem).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace zel::engine {

class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // The assigned clip; a change stops what it played.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    // 0..1 (clamped); a fade ramps to the value over `seconds` of sound.
    void SetVolume(float volume);
    void FadeVolume(float volume, float seconds);
    float Volume() const { return volume_; }
    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Mixer group by name ("" is the master).
    void SetOutputGroup(const std::string& group);
    const std::string& OutputGroup() const { return group_; }

    // Starts the assigned clip from its beginning (from where it was paused: UnPause).
    void Play();
    // Fires a clip once on top of whatever plays; `volumeScale` multiplies the source's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops everything the source plays, one-shots included.
    void Stop();

    // The assigned clip plays (not paused).
    bool IsPlaying() const;
    // One-shots of this source still sounding.
    int PlayingOneShots() const;
    // Position in the assigned clip, in seconds and in clip frames; 0 when it does not play.
    float Time() const;
    std::size_t TimeSamples() const;
    void SetTime(float seconds);
    void SetTimeSamples(std::size_t frame);

    void OnDisabled() override { Stop(); }
    void OnDestroyed() override { Stop(); }

private:
    AudioSystem* System() const;
    AudioMixer* LiveMixer() const;
    int GroupId();
    void ApplyGain(std::int64_t rampFrames);
    void Prune() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    std::string group_;
    VoiceId voice_{};
    struct Shot {
        VoiceId voice;
        float scale = 1.0f;
    };
    mutable std::vector<Shot> shots_;
    // The system the voices play in (voices of a system that is gone are forgotten).
    unsigned long long systemSerial_ = 0;
};

// Whoever hears: the listener's volume is the master gain, its pause holds every voice.
class AudioListener : public Component {
public:
    static void SetVolume(float volume);
    static float Volume();
    static void SetPause(bool paused);
};

}  // namespace zel::engine
