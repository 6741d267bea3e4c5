/*
 * Turns a source's settings into calls on the mixer of the audio system it last played in, which
 * it remembers by serial number. Settings are stored first and then pushed to the live voices, so
 * those made before the first Play are simply picked up by it. One voice handle stands for the
 * assigned clip and a list holds the one-shots. Most changes call CatchUp before touching the
 * mixer, so that they land at the engine's present and not at an earlier frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace zel::engine {
namespace {

// NaN and infinities become 0, since std::clamp would let NaN through; 1.5 becomes 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource::~AudioSource() {
    if (AudioMixer* mixer = LiveMixer()) {
        mixer->Stop(voice_);
        for (const Shot& s : shots_) mixer->Stop(s.voice);
    }
}

// Falls back to the current system when the remembered one is gone. Where LiveMixer is non-null,
// both refer to the same system.
AudioSystem* AudioSource::System() const {
    AudioSystem* live = systemSerial_ != 0 ? AudioSystem::Find(systemSerial_) : nullptr;
    return live ? live : &AudioSystem::Get();
}

// Null before the first play and once that system is gone; the handles mean nothing to another
// mixer.
AudioMixer* AudioSource::LiveMixer() const {
    AudioSystem* live = systemSerial_ != 0 ? AudioSystem::Find(systemSerial_) : nullptr;
    return live ? &live->Mixer() : nullptr;
}

int AudioSource::GroupId() { return System()->Group(group_); }

// Drops ended one-shots, or all of them without a live mixer. Const queries call it too, hence the
// mutable list.
void AudioSource::Prune() const {
    AudioMixer* mixer = LiveMixer();
    std::erase_if(shots_, [mixer](const Shot& s) { return !mixer || !mixer->IsActive(s.voice); });
}

void AudioSource::ApplyGain(std::int64_t rampFrames) {
    AudioMixer* mixer = LiveMixer();
    if (!mixer) return;
    System()->CatchUp();
    mixer->SetGain(voice_, volume_, rampFrames);
    Prune();
    // A one-shot keeps its own scale: volume 0.5 with scale 0.5 gives gain 0.25.
    for (const Shot& s : shots_) mixer->SetGain(s.voice, volume_ * s.scale, rampFrames);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (AudioMixer* mixer = LiveMixer()) {
        System()->CatchUp();
        mixer->Stop(voice_);
    }
    voice_ = {};
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyGain(0);
}

void AudioSource::FadeVolume(float volume, float seconds) {
    volume_ = Clamp01(volume);
    // Volume() reports the target from the start of the fade. Zero or negative seconds set the
    // gain at once.
    ApplyGain(seconds > 0 ? System()->SecondsToFrames(seconds) : 0);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    AudioMixer* mixer = LiveMixer();
    if (!mixer) return;
    System()->CatchUp();
    mixer->SetMuted(voice_, mute);
    Prune();
    for (const Shot& s : shots_) mixer->SetMuted(s.voice, mute);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioMixer* mixer = LiveMixer()) mixer->SetLoop(voice_, loop);
}

void AudioSource::SetOutputGroup(const std::string& group) {
    group_ = group;
    AudioMixer* mixer = LiveMixer();
    if (!mixer) return;
    System()->CatchUp();
    const int id = GroupId();
    mixer->SetGroup(voice_, id);
    Prune();
    for (const Shot& s : shots_) mixer->SetGroup(s.voice, id);
}

void AudioSource::Play() {
    AudioSystem* system = System();
    // Each mixer counts generations from 1, so an old handle could match a stranger's voice in the
    // new one; it must be forgotten before Stop below.
    if (systemSerial_ != system->Serial()) {
        // The voices of an earlier system are gone with it.
        voice_ = {};
        shots_.clear();
        systemSerial_ = system->Serial();
    }
    system->CatchUp();
    AudioMixer& mixer = system->Mixer();
    mixer.Stop(voice_);
    voice_ = {};
    if (!clip_) return;
    // The handle stays empty when every voice is busy, and IsPlaying is then false.
    voice_ = mixer.Play(VoiceParams{clip_, volume_, loop_, mute_, GroupId(), 0});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioSystem* system = System();
    if (systemSerial_ != system->Serial()) {
        voice_ = {};
        shots_.clear();
        systemSerial_ = system->Serial();
    }
    system->CatchUp();
    // Pruning on each shot keeps the list from growing with ended ones.
    Prune();
    const float scale = Clamp01(volumeScale);
    const VoiceId id = system->Mixer().Play(VoiceParams{std::move(clip), volume_ * scale, false, mute_, GroupId(), 0});
    if (id) shots_.push_back({id, scale});
}

void AudioSource::Pause() {
    if (AudioMixer* mixer = LiveMixer()) {
        System()->CatchUp();
        mixer->SetPaused(voice_, true);
    }
}

void AudioSource::UnPause() {
    if (AudioMixer* mixer = LiveMixer()) {
        System()->CatchUp();
        mixer->SetPaused(voice_, false);
    }
}

void AudioSource::Stop() {
    if (AudioMixer* mixer = LiveMixer()) {
        System()->CatchUp();
        mixer->Stop(voice_);
        for (const Shot& s : shots_) mixer->Stop(s.voice);
    }
    voice_ = {};
    shots_.clear();
}

bool AudioSource::IsPlaying() const {
    AudioMixer* mixer = LiveMixer();
    if (!mixer) return false;
    System()->CatchUp();
    // A paused voice still counts as active, so both checks are needed.
    return mixer->IsActive(voice_) && !mixer->IsPaused(voice_);
}

int AudioSource::PlayingOneShots() const {
    if (AudioSystem* system = LiveMixer() ? System() : nullptr) system->CatchUp();
    Prune();
    return static_cast<int>(shots_.size());
}

std::size_t AudioSource::TimeSamples() const {
    AudioMixer* mixer = LiveMixer();
    if (!mixer) return 0;
    System()->CatchUp();
    return mixer->ClipPosition(voice_).value_or(0);
}

float AudioSource::Time() const {
    if (!clip_ || clip_->Frequency() <= 0) return 0.0f;
    // Divided as doubles, as a float can't hold every frame number above 16777216.
    return static_cast<float>(static_cast<double>(TimeSamples()) / clip_->Frequency());
}

void AudioSource::SetTimeSamples(std::size_t frame) {
    if (AudioMixer* mixer = LiveMixer()) {
        System()->CatchUp();
        mixer->Seek(voice_, frame);
    }
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || seconds < 0) return;
    // At 44100 Hz, 1.5 seconds is frame 66150. The mixer refuses a frame past the clip.
    SetTimeSamples(static_cast<std::size_t>(std::floor(static_cast<double>(seconds) * clip_->Frequency())));
}

void AudioListener::SetVolume(float volume) {
    AudioSystem& system = AudioSystem::Get();
    system.CatchUp();
    system.Mixer().SetGroupGain(AudioMixer::kMasterGroup, Clamp01(volume));
}

float AudioListener::Volume() { return AudioSystem::Get().Mixer().GroupGain(AudioMixer::kMasterGroup); }

void AudioListener::SetPause(bool paused) {
    AudioSystem& system = AudioSystem::Get();
    system.CatchUp();
    system.Mixer().SetPausedAll(paused);
}

}  // namespace zel::engine
