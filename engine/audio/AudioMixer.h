#pragma once
// The mixer: plays clips as voices into interleaved float frames at the output's rate, each voice
// with its gain (set at once or ramped sample by sample), mute, pause, loop and output group; groups
// (under the master) carry gains and fades of their own. Clips at other rates are resampled
// linearly. Decoded clips are read in place; streamed clips are decoded on the main thread into a
// ring per voice (FillStreams) that the mixer drains.
//
// Thread use: Mix may run on the audio device's thread; everything else is called on the main
// thread. One lock guards the voices; Mix allocates nothing and frees nothing (ended voices are
// given back on the main thread).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"

namespace zel::engine {

struct AudioFormat {
    int sampleRate = 48000;
    // 1 or 2.
    int channels = 2;
};

// A voice; stale (and ignored) once the voice ended or was stopped.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

struct VoiceParams {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;
    bool loop = false;
    bool muted = false;
    int group = 0;
    // Clip frame to begin at.
    std::size_t offset = 0;
};

class AudioMixer {
public:
    static constexpr int kMasterGroup = 0;
    static constexpr int kMaxGroups = 16;
    // Frames of a streamed voice decoded ahead of the mixer (at the output rate).
    static constexpr std::size_t kStreamAheadFrames = 16384;
    // The master bus's limiter: the mix never goes past this level (-1 dBFS); louder sums are
    // turned down at once and let back up over the release time, instead of being clipped.
    static constexpr float kLimiterCeiling = 0.891f;
    static constexpr float kLimiterReleaseSeconds = 0.1f;

    explicit AudioMixer(AudioFormat format, int maxVoices = 128, std::size_t maxBlockFrames = 4096);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const AudioFormat& Format() const { return format_; }

    // ---- Groups: the master (0) and named groups under it; -1 when there is no room ----
    int AddGroup(const std::string& name);
    // -1 when no group has the name.
    int FindGroup(const std::string& name) const;
    // Gains are clamped to 0..4; a ramp of 0 frames sets the gain at once.
    void SetGroupGain(int group, float gain, std::int64_t rampFrames = 0);
    float GroupGain(int group) const;
    // The highest level a voice of the group reached in the mix so far (after its own, its
    // group's and the master's gains, before the limiter); 0 for an unknown group.
    float GroupPeak(int group) const;

    // ---- Voices ----
    // Starts a voice at the mixer's present position; none when the clip is empty or every voice is busy.
    VoiceId Play(const VoiceParams& params);
    void Stop(VoiceId voice);
    void SetGain(VoiceId voice, float gain, std::int64_t rampFrames = 0);
    void SetMuted(VoiceId voice, bool muted);
    void SetPaused(VoiceId voice, bool paused);
    void SetLoop(VoiceId voice, bool loop);
    void SetGroup(VoiceId voice, int group);
    // Moves the voice to a clip frame; false for a stale voice or a frame past the clip.
    bool Seek(VoiceId voice, std::size_t clipFrame);
    // Whether the voice still plays (paused voices count).
    bool IsActive(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // The clip frame the voice has reached; none for a stale voice.
    std::optional<std::size_t> ClipPosition(VoiceId voice) const;
    int ActiveVoices() const;

    // Master pause: the output falls silent and no voice moves on.
    void SetPausedAll(bool paused);

    // Main thread: decodes ahead for every streamed voice and gives back the slots of ended ones.
    void FillStreams();

    // Renders `frames` interleaved frames at the present position and moves it on.
    void Mix(float* out, std::size_t frames);
    // Frames rendered so far.
    std::int64_t Position() const;

private:
    struct Ramp {
        float value = 1.0f;
        float target = 1.0f;
        float step = 0.0f;
        std::int64_t left = 0;
        void Set(float v, std::int64_t frames);
        bool Moving() const { return left > 0; }
        float Next();
    };
    struct Stream;
    struct Voice;
    struct Group {
        std::string name;
        Ramp gain;
        bool used = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixBlock(float* out, std::size_t frames);
    void MixDecoded(Voice& v, float* out, std::size_t frames);
    void MixStreamed(Voice& v, float* out, std::size_t frames);
    void ComputeGroupGains(std::size_t frames);
    void Limit(float* out, std::size_t frames);
    void FillStream(Voice& v, Stream& s, std::unique_lock<std::mutex>& lock);
    static std::uint64_t Step(int clipRate, int outRate);

    AudioFormat format_;
    std::size_t maxBlock_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<Group> groups_;
    // Per block: each group's gain (master included) per frame, when it moves; else its constant.
    std::vector<float> groupCurves_;
    std::vector<float> groupConstant_;
    std::vector<bool> groupMoving_;
    std::vector<float> groupPeak_;
    // The limiter's gain envelope: the level it holds the mix down from, falling back to the
    // ceiling over the release time.
    float limiterEnvelope_ = 0.0f;
    float limiterRelease_ = 0.0f;
    std::int64_t position_ = 0;
    bool pausedAll_ = false;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace zel::engine
