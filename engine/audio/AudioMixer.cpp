/*
 * Mixes playing clips into interleaved float blocks, one mutex guarding the voices and groups
 * shared by the control calls and Mix. Play claims a voice slot and returns an id that stops
 * matching once the voice ends or the slot is reused. Mix works out the group gains, adds up the
 * voices and limits the sum. Streamed voices are decoded and resampled on the main thread into a
 * ring buffer that Mix drains, so FillStreams has to be called often enough to keep it filled; it
 * also releases what ended voices still hold.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/SoundFileCodec.h"
#include "engine/core/Log.h"

namespace zel::engine {
namespace {

// Clip positions are 32.32 fixed point: the high word is the frame, the low word the fraction.
// This is one whole frame, and kFraction turns the low word into 0 to 1, so 0x80000000 becomes
// 0.5.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;
constexpr float kPcm = 1.0f / 32768.0f;
// Source frames a streamed voice decodes at a time.
constexpr std::size_t kStreamBlock = 2048;

// Infinite and not-a-number gains become silence, because std::clamp would let a NaN through.
float ClampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 4.0f) : 0.0f; }

}  // namespace

// Carries one streamed voice from decoder to mixer. Decoded source frames go through window, where
// they take the output's channels, then resampled into pending, and from there into the ring as
// room allows.
struct AudioMixer::Stream {
    std::unique_ptr<sound::SoundStream> decoder;
    int srcChannels = 1;
    std::size_t capacity = 0;
    // Guarded by the mixer's lock.
    std::vector<float> ring;
    // Both count output frames and grow without wrapping to the ring's size; the index is the
    // count modulo capacity. write - read is the number of frames waiting and stays between 0 and
    // capacity.
    std::uint64_t read = 0;
    std::uint64_t write = 0;
    // Set once the decoder has ended and its last frames are in the ring, so Mix can tell the real
    // end from a late refill.
    bool eof = false;
    // Main thread only: the decoder's side.
    std::vector<float> decoded;
    // Source frames in the output's channel count, with the last frame of the previous block in
    // front so that interpolation runs across the seam.
    std::vector<float> window;
    // Resampled frames that did not fit into the ring yet; those before pendingOffset have been
    // handed over.
    std::vector<float> pending;
    std::size_t pendingFrames = 0;
    std::size_t pendingOffset = 0;
    // Source frames per output frame: 0.5 for a 22050 Hz clip in a 44100 Hz mix.
    double ratio = 1.0;
    // Where the next output frame falls in window, in source frames with a fraction.
    double pos = 0.0;
    bool havePrev = false;
    bool decoderEnded = false;
};

struct AudioMixer::Voice {
    // Ended is set by the mixing methods and leaves the clip and stream in place; FillStreams or
    // the next Play in that slot takes them out.
    enum class State : std::uint8_t { Free, Playing, Ended };
    State state = State::Free;
    // Changes with each Play in the slot, so that an older id no longer matches.
    std::uint32_t generation = 0;
    std::shared_ptr<const AudioClip> clip;
    // Points into the samples owned by clip, so it is valid just as long as clip is held. Null for
    // streamed voices.
    const std::int16_t* data = nullptr;
    std::size_t frames = 0;
    int channels = 1;
    // Decoded voices: the clip frame in 32.32 fixed point, and its step per output frame.
    std::uint64_t pos = 0;
    std::uint64_t step = kOne;
    Ramp gain;
    bool muted = false;
    bool paused = false;
    bool loop = false;
    int group = 0;
    std::shared_ptr<Stream> stream;
    // Streamed voices: output frames drained so far.
    std::uint64_t consumed = 0;
};

// Starts from the present value, so a new target in the middle of a ramp causes no jump. Going
// from 1 to 0 over 4 frames gives a step of -0.25; a length of zero or less applies the value at
// once.
void AudioMixer::Ramp::Set(float v, std::int64_t frames) {
    if (frames <= 0) {
        value = target = v;
        step = 0;
        left = 0;
        return;
    }
    target = v;
    step = (v - value) / static_cast<float>(frames);
    left = frames;
}

float AudioMixer::Ramp::Next() {
    if (left > 0) {
        value += step;
        // Lands exactly on the target, whatever rounding the repeated additions have gathered.
        if (--left == 0) value = target;
    }
    return value;
}

AudioMixer::AudioMixer(AudioFormat format, int maxVoices, std::size_t maxBlockFrames)
    : format_(format), maxBlock_(std::max<std::size_t>(maxBlockFrames, 64)) {
    // The mixing code handles one or two output channels, so other counts are pulled into that
    // range.
    format_.channels = std::clamp(format_.channels, 1, 2);
    format_.sampleRate = std::max(format_.sampleRate, 1);
    voices_.resize(static_cast<std::size_t>(std::max(maxVoices, 1)));
    groups_.resize(kMaxGroups);
    // Group 0 is the master and is in use from the start; voices without a valid group fall back
    // to it.
    groups_[0].name = "Master";
    groups_[0].used = true;
    // One curve of maxBlock_ gains per group, allocated here so that mixing needs no memory of its
    // own.
    groupCurves_.assign(static_cast<std::size_t>(kMaxGroups) * maxBlock_, 1.0f);
    groupConstant_.assign(kMaxGroups, 1.0f);
    groupMoving_.assign(kMaxGroups, false);
    groupPeak_.assign(kMaxGroups, 0.0f);
    // Decay per output frame: after the release time the limiter's envelope has dropped to 1/e,
    // about 37 percent.
    limiterRelease_ = std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(format_.sampleRate)));
}

AudioMixer::~AudioMixer() = default;

// Clip frames to advance per output frame, in 32.32 fixed point. 22050 Hz into 44100 Hz gives half
// of kOne.
std::uint64_t AudioMixer::Step(int clipRate, int outRate) {
    return static_cast<std::uint64_t>(std::llround(static_cast<double>(clipRate) / static_cast<double>(outRate) * static_cast<double>(kOne)));
}

// ---- Groups ----

int AudioMixer::AddGroup(const std::string& name) {
    std::lock_guard lock(mutex_);
    // A name already in use returns its existing index, so adding a group twice is harmless and
    // keeps its gain.
    for (int g = 0; g < kMaxGroups; ++g)
        if (groups_[static_cast<std::size_t>(g)].used && groups_[static_cast<std::size_t>(g)].name == name) return g;
    for (int g = 1; g < kMaxGroups; ++g) {
        Group& group = groups_[static_cast<std::size_t>(g)];
        if (group.used) continue;
        group.used = true;
        group.name = name;
        group.gain = Ramp{};
        return g;
    }
    Log::Warning("[Audio] no room for the mixer group '" + name + "'; its voices go to the master");
    return -1;
}

int AudioMixer::FindGroup(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (int g = 0; g < kMaxGroups; ++g)
        if (groups_[static_cast<std::size_t>(g)].used && groups_[static_cast<std::size_t>(g)].name == name) return g;
    return -1;
}

// An index out of range or not in use is ignored, which covers the -1 that AddGroup and FindGroup
// can return.
void AudioMixer::SetGroupGain(int group, float gain, std::int64_t rampFrames) {
    std::lock_guard lock(mutex_);
    if (group < 0 || group >= kMaxGroups || !groups_[static_cast<std::size_t>(group)].used) return;
    groups_[static_cast<std::size_t>(group)].gain.Set(ClampGain(gain), rampFrames);
}

float AudioMixer::GroupGain(int group) const {
    std::lock_guard lock(mutex_);
    if (group < 0 || group >= kMaxGroups) return 0.0f;
    // The gain as it stands now, possibly halfway through a ramp, without the master's share.
    return groups_[static_cast<std::size_t>(group)].gain.value;
}

float AudioMixer::GroupPeak(int group) const {
    std::lock_guard lock(mutex_);
    if (group < 0 || group >= kMaxGroups) return 0.0f;
    // Taken from single voices after their gains and before the limiter; voices in a group are not
    // summed for it.
    return groupPeak_[static_cast<std::size_t>(group)];
}

// ---- Voices ----

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    // Callers hold the lock. An id whose voice has ended or whose slot was reused yields null, so
    // control calls on it do nothing.
    if (!id || id.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[id.slot];
    return v.generation == id.generation && v.state == Voice::State::Playing ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

// Returns an empty id when the clip is unusable, the offset lies past its end, the decoder does
// not open or no slot is free. On success a streamed voice already has frames in its ring.
VoiceId AudioMixer::Play(const VoiceParams& params) {
    const auto& clip = params.clip;
    if (!clip || clip->Channels() < 1 || clip->Frequency() < 1 || clip->Samples() == 0) return {};
    if (params.offset >= clip->Samples()) return {};

    // A streamed voice gets its decoder before the lock is taken.
    std::shared_ptr<Stream> stream;
    if (clip->IsStreamed()) {
        std::string error;
        auto decoder = sound::SoundStream::Open(clip->Encoded(), &error);
        if (!decoder) {
            Log::Warning("[Audio] cannot stream '" + clip->name + "': " + error);
            return {};
        }
        if (params.offset > 0) decoder->Seek(params.offset);
        stream = std::make_shared<Stream>();
        stream->decoder = std::move(decoder);
        stream->srcChannels = clip->Channels();
        stream->capacity = kStreamAheadFrames;
        stream->ring.assign(stream->capacity * static_cast<std::size_t>(format_.channels), 0.0f);
        stream->decoded.resize(kStreamBlock * static_cast<std::size_t>(clip->Channels()));
        stream->ratio = static_cast<double>(clip->Frequency()) / static_cast<double>(format_.sampleRate);
    }

    // Declared outside the locked block, so that whatever the slot held before is destroyed after
    // the lock is released.
    std::shared_ptr<const AudioClip> released;
    std::shared_ptr<Stream> releasedStream;
    VoiceId id;
    {
        // A unique_lock, because FillStream needs to give it up while decoding.
        std::unique_lock lock(mutex_);
        Voice* slot = nullptr;
        for (std::size_t i = 0; i < voices_.size() && !slot; ++i)
            if (voices_[i].state != Voice::State::Playing) {
                slot = &voices_[i];
                id.slot = static_cast<std::uint32_t>(i);
            }
        if (!slot) {
            // Unlocked first, so that logging does not hold up Mix.
            lock.unlock();
            Log::Warning("[Audio] every one of the " + std::to_string(voices_.size()) + " voices plays; '" + clip->name + "' is not started");
            return {};
        }
        // A slot in state Ended can still own a clip and a stream. They are moved out before the
        // assignment below, which would otherwise destroy them under the lock.
        released = std::move(slot->clip);
        releasedStream = std::move(slot->stream);
        Voice& v = *slot;
        v = Voice{};
        v.state = Voice::State::Playing;
        v.generation = nextGeneration_++;
        // Zero is the generation of a slot that has not been played, so the counter skips it when
        // it wraps.
        if (nextGeneration_ == 0) nextGeneration_ = 1;
        v.clip = clip;
        v.frames = clip->Samples();
        v.channels = clip->Channels();
        v.data = clip->IsStreamed() ? nullptr : clip->Data().data();
        v.step = Step(clip->Frequency(), format_.sampleRate);
        v.pos = static_cast<std::uint64_t>(params.offset) << 32;
        v.gain.Set(ClampGain(params.gain), 0);
        v.loop = params.loop;
        v.muted = params.muted;
        v.group = params.group >= 0 && params.group < kMaxGroups && groups_[static_cast<std::size_t>(params.group)].used ? params.group : 0;
        v.stream = stream;
        if (stream) {
            // Counted in output frames: clip frame 22050 at a ratio of 0.5 is output frame 44100.
            // ClipPosition multiplies by the ratio to get back.
            v.consumed = static_cast<std::uint64_t>(std::llround(static_cast<double>(params.offset) / stream->ratio));
            // Filled before returning, so that the first blocks do not start with silence.
            FillStream(v, *stream, lock);
        }
        id.generation = v.generation;
    }
    return id;
}

// Cuts the voice off at once, without a fade. The slot is free for the next Play as soon as the
// lock is released.
void AudioMixer::Stop(VoiceId voice) {
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<Stream> stream;
    {
        std::lock_guard lock(mutex_);
        Voice* v = Find(voice);
        if (!v) return;
        v->state = Voice::State::Free;
        clip = std::move(v->clip);
        stream = std::move(v->stream);
        v->data = nullptr;
    }
    // The clip and decoder go here, outside the lock.
}

void AudioMixer::SetGain(VoiceId voice, float gain, std::int64_t rampFrames) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->gain.Set(ClampGain(gain), rampFrames);
}

// A muted voice keeps moving through its clip and can end, whereas a paused one holds its place.
void AudioMixer::SetMuted(VoiceId voice, bool muted) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->muted = muted;
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->paused = paused;
}

// A decoded voice looks at the flag while it is mixed, a streamed one when its next block is
// decoded.
void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::SetGroup(VoiceId voice, int group) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice))
        v->group = group >= 0 && group < kMaxGroups && groups_[static_cast<std::size_t>(group)].used ? group : 0;
}

// A frame at or past the clip's end is refused and leaves the voice where it was.
bool AudioMixer::Seek(VoiceId voice, std::size_t clipFrame) {
    std::unique_lock lock(mutex_);
    Voice* v = Find(voice);
    if (!v || clipFrame >= v->frames) return false;
    if (!v->stream) {
        v->pos = static_cast<std::uint64_t>(clipFrame) << 32;
        return true;
    }
    Stream& s = *v->stream;
    // Frames buffered from the old place are dropped, along with the end marks and the resampler's
    // position.
    s.read = s.write = 0;
    s.eof = false;
    s.pendingFrames = s.pendingOffset = 0;
    s.pos = 0;
    // Without this the first new frame would be blended with the last one from the old place.
    s.havePrev = false;
    s.decoderEnded = false;
    v->consumed = static_cast<std::uint64_t>(std::llround(static_cast<double>(clipFrame) / s.ratio));
    s.decoder->Seek(clipFrame);
    FillStream(*v, s, lock);
    return true;
}

bool AudioMixer::IsActive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

bool AudioMixer::IsPaused(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && v->paused;
}

// For a streamed voice this is worked out from the frames Mix has drained, so what is decoded
// ahead in the ring does not count.
std::optional<std::size_t> AudioMixer::ClipPosition(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    if (!v) return std::nullopt;
    if (!v->stream) return static_cast<std::size_t>(v->pos >> 32);
    auto frame = static_cast<std::size_t>(static_cast<double>(v->consumed) * v->stream->ratio);
    // consumed goes on growing across loops: with 1000 frames in the clip, source frame 2500 is
    // frame 500 of the third pass. Without looping, rounding is kept from reporting a frame past
    // the last.
    if (v->frames > 0) frame = v->loop ? frame % v->frames : std::min(frame, v->frames - 1);
    return frame;
}

// Paused and muted voices count too, since they still occupy a slot.
int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_) n += v.state == Voice::State::Playing ? 1 : 0;
    return n;
}

// Holds the voices and their own ramps, while group ramps and Position go on.
void AudioMixer::SetPausedAll(bool paused) {
    std::lock_guard lock(mutex_);
    pausedAll_ = paused;
}

std::int64_t AudioMixer::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

// ---- Streams (main thread) ----

void AudioMixer::FillStreams() {
    // Collects the clips and streams of ended voices, so that they are destroyed after the lock
    // has been released.
    std::vector<std::shared_ptr<const AudioClip>> releasedClips;
    std::vector<std::shared_ptr<Stream>> releasedStreams;
    std::unique_lock lock(mutex_);
    // FillStream gives up the lock inside this loop. The references stay valid because the
    // constructor sets the size of voices_ and Play merely reuses its slots.
    for (Voice& v : voices_) {
        if (v.state == Voice::State::Ended) {
            // Given back here, on the main thread, rather than inside Mix.
            v.state = Voice::State::Free;
            releasedClips.push_back(std::move(v.clip));
            releasedStreams.push_back(std::move(v.stream));
            v.data = nullptr;
            continue;
        }
        if (v.state == Voice::State::Playing && v.stream) {
            // A reference of its own keeps the stream alive while it is decoded without the lock.
            std::shared_ptr<Stream> keep = v.stream;
            FillStream(v, *keep, lock);
        }
    }
    lock.unlock();
}

// Tops up the ring until it is full or the stream has ended, alternating between handing over
// pending frames and decoding another block. The lock is held on entry and on return, but released
// around each decode so that Mix can run meanwhile.
void AudioMixer::FillStream(Voice& v, Stream& s, std::unique_lock<std::mutex>& lock) {
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    const std::uint32_t generation = v.generation;
    while (true) {
        // Hand over what is decoded, as far as the ring has room.
        const std::size_t room = s.capacity - static_cast<std::size_t>(s.write - s.read);
        // With room for 500 and 800 pending, 500 go over and 300 wait for a later call.
        const std::size_t give = std::min(room, s.pendingFrames - s.pendingOffset);
        for (std::size_t i = 0; i < give; ++i) {
            const std::size_t at = static_cast<std::size_t>((s.write + i) % s.capacity) * oc;
            std::memcpy(&s.ring[at], &s.pending[(s.pendingOffset + i) * oc], oc * sizeof(float));
        }
        s.write += give;
        s.pendingOffset += give;
        // Leaves when frames are left over or the ring is exactly full. Past this line pending is
        // empty, so eof below cannot cut off frames still to be played.
        if (s.pendingOffset < s.pendingFrames || room == give) return;
        if (s.decoderEnded) {
            s.eof = true;
            return;
        }
        // Copied while the lock is held, as SetLoop may change it under the same lock.
        const bool loop = v.loop;

        // Decode and resample one block with the lock given up.
        lock.unlock();
        // Mix touches the ring, its counters and eof, but not the decoder or the buffers used from
        // here to the relock.
        std::size_t got = s.decoder->Read(s.decoded.data(), kStreamBlock);
        // At the end of a looping clip the decoder goes back to the start and fills the same
        // block. If that read gives nothing either, the stream ends rather than trying forever.
        // havePrev stays set, so the last frame blends into the first.
        if (got == 0 && loop && s.decoder->Seek(0)) got = s.decoder->Read(s.decoded.data(), kStreamBlock);
        if (got == 0) s.decoderEnded = true;
        // The block in the output's channels, after the last frame of the block before.
        const std::size_t lead = s.havePrev ? 1 : 0;
        const std::size_t count = lead + got;
        // Resizing keeps the front of the vector, where the frame left from the previous block
        // sits.
        s.window.resize(std::max<std::size_t>(count, 1) * oc);
        if (!s.havePrev) std::fill(s.window.begin(), s.window.end(), 0.0f);
        const auto sc = static_cast<std::size_t>(s.srcChannels);
        for (std::size_t f = 0; f < got; ++f) {
            const float* in = &s.decoded[f * sc];
            float* out = &s.window[(lead + f) * oc];
            // Mono goes to both speakers, and stereo into a mono mix is averaged. Source channels
            // after the second are not used.
            if (oc == 2) {
                out[0] = in[0];
                out[1] = sc > 1 ? in[1] : in[0];
            } else {
                out[0] = sc > 1 ? 0.5f * (in[0] + in[1]) : in[0];
            }
        }
        s.pendingFrames = s.pendingOffset = 0;
        // Interpolation needs two neighbouring frames; a shorter window waits for the next block.
        if (count >= 2) {
            // An upper bound on the frames produced: 2049 source frames at a ratio of 0.5 reserve
            // 4100, of which the loop fills 4096 when it starts at 0.
            const std::size_t most = static_cast<std::size_t>(static_cast<double>(count) / s.ratio) + 2;
            if (s.pending.size() < most * oc) s.pending.resize(most * oc);
            // Stops one frame short of the window's end because frame i + 1 is read as well. A
            // position of 10.25 takes 75 percent of frame 10 and 25 percent of frame 11.
            while (static_cast<std::size_t>(s.pos) + 1 < count) {
                const auto i = static_cast<std::size_t>(s.pos);
                const auto frac = static_cast<float>(s.pos - static_cast<double>(i));
                for (std::size_t c = 0; c < oc; ++c) {
                    const float a = s.window[i * oc + c];
                    const float b = s.window[(i + 1) * oc + c];
                    s.pending[s.pendingFrames * oc + c] = a + (b - a) * frac;
                }
                ++s.pendingFrames;
                s.pos += s.ratio;
            }
            // The block's last frame leads the next block.
            std::memcpy(s.window.data(), &s.window[(count - 1) * oc], oc * sizeof(float));
            // The last frame is now at index 0, so the position moves with it: 2048.25 in a window
            // of 2049 frames becomes 0.25. The loop ended at or beyond that frame, so the result
            // is not negative.
            s.pos -= static_cast<double>(count - 1);
            s.havePrev = true;
        } else if (count == 1) {
            // The single frame is already at the front of the window and serves as the lead for
            // the next block.
            s.havePrev = true;
        }
        lock.lock();
        // The voice may have ended while the lock was given up (by Mix; never stopped: that is the main thread).
        if (v.state != Voice::State::Playing || v.generation != generation) return;
    }
}

// ---- Mixing ----

void AudioMixer::Mix(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    while (frames > 0) {
        // Longer requests are split, since the gain curves hold maxBlock_ frames: with a block of
        // 512, a request for 1000 is mixed as 512 and 488.
        const std::size_t n = std::min(frames, maxBlock_);
        MixBlock(out, n);
        out += n * oc;
        frames -= n;
        position_ += static_cast<std::int64_t>(n);
    }
}

// Gives each group in use one combined gain with the master's included: a constant while both
// stand still, or a value per frame while either ramps. Doing this once per block moves a group's
// ramp on by the right number of frames, however many voices share it.
void AudioMixer::ComputeGroupGains(std::size_t frames) {
    Group& master = groups_[0];
    const bool masterMoving = master.gain.Moving();
    float* masterCurve = groupCurves_.data();
    // The master's curve comes first because the other groups multiply by it.
    if (masterMoving)
        for (std::size_t f = 0; f < frames; ++f) masterCurve[f] = master.gain.Next();
    groupMoving_[0] = masterMoving;
    groupConstant_[0] = master.gain.value;
    for (std::size_t g = 1; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        if (!group.used) continue;
        const bool moving = group.gain.Moving();
        // A ramping master makes the group need a curve even if its own gain is still.
        groupMoving_[g] = moving || masterMoving;
        if (!groupMoving_[g]) {
            groupConstant_[g] = master.gain.value * group.gain.value;
            continue;
        }
        float* curve = &groupCurves_[g * maxBlock_];
        for (std::size_t f = 0; f < frames; ++f) {
            const float own = moving ? group.gain.Next() : group.gain.value;
            curve[f] = own * (masterMoving ? masterCurve[f] : master.gain.value);
        }
    }
}

void AudioMixer::MixBlock(float* out, std::size_t frames) {
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    // Voices add to the buffer, so it has to start from silence.
    std::fill(out, out + frames * oc, 0.0f);
    ComputeGroupGains(frames);
    // Comes after the group gains, so fades of groups run on during a pause.
    if (pausedAll_) return;
    for (Voice& v : voices_) {
        if (v.state != Voice::State::Playing || v.paused) continue;
        if (v.stream) {
            MixStreamed(v, out, frames);
        } else {
            MixDecoded(v, out, frames);
        }
    }
    Limit(out, frames);
}

void AudioMixer::Limit(float* out, std::size_t frames) {
    // Both speakers turned down alike, so that the image stays where it is.
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = out + f * oc;
        float peak = 0.0f;
        // A sample that is not a number fails the comparison inside std::max and leaves peak as it
        // was, so it does not stay in the envelope.
        for (std::size_t c = 0; c < oc; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // Jumps up to a new peak at once and falls back slowly, so the gain does not follow the
        // wave itself.
        limiterEnvelope_ = std::max(peak, limiterEnvelope_ * limiterRelease_);
        if (limiterEnvelope_ > kLimiterCeiling) {
            // An envelope at twice the ceiling gives a gain of 0.5.
            const float gain = kLimiterCeiling / limiterEnvelope_;
            for (std::size_t c = 0; c < oc; ++c) frame[c] *= gain;
        }
        // Not a number never reaches the speakers.
        for (std::size_t c = 0; c < oc; ++c) frame[c] = std::isfinite(frame[c]) ? std::clamp(frame[c], -1.0f, 1.0f) : 0.0f;
    }
}

// Resamples straight from the clip's 16-bit samples by linear interpolation. The position is below
// the clip's end on entry: Play and Seek refuse anything later, and the end of the loop wraps it
// or ends the voice.
void AudioMixer::MixDecoded(Voice& v, float* out, std::size_t frames) {
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    const auto ch = static_cast<std::size_t>(v.channels);
    const std::uint64_t end = static_cast<std::uint64_t>(v.frames) << 32;
    const bool groupMoving = groupMoving_[static_cast<std::size_t>(v.group)];
    const float* curve = &groupCurves_[static_cast<std::size_t>(v.group) * maxBlock_];
    const float groupGain = groupConstant_[static_cast<std::size_t>(v.group)];
    const bool silent = v.muted;
    float& groupPeak = groupPeak_[static_cast<std::size_t>(v.group)];
    for (std::size_t f = 0; f < frames; ++f) {
        // Worked out for muted voices too, so a fade keeps time while nothing is heard.
        const float g = (v.gain.Moving() ? v.gain.Next() : v.gain.value) * (groupMoving ? curve[f] : groupGain);
        if (!silent) {
            const auto i = static_cast<std::size_t>(v.pos >> 32);
            const float frac = static_cast<float>(v.pos & 0xFFFFFFFFu) * kFraction;
            // The neighbour of the last frame is the first one when looping, which closes the
            // seam; otherwise it is the last frame itself, so nothing is read past the end.
            const std::size_t j = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : i);
            const std::int16_t* a = v.data + i * ch;
            const std::int16_t* b = v.data + j * ch;
            // Samples of 100 and 200 with a fraction of 0.25 give 125.
            float left = static_cast<float>(a[0]) + static_cast<float>(b[0] - a[0]) * frac;
            float right = left;
            if (ch > 1) right = static_cast<float>(a[1]) + static_cast<float>(b[1] - a[1]) * frac;
            left *= kPcm * g;
            right *= kPcm * g;
            groupPeak = std::max(groupPeak, std::max(std::fabs(left), std::fabs(right)));
            if (oc == 2) {
                out[f * 2] += left;
                out[f * 2 + 1] += right;
            } else {
                out[f] += ch > 1 ? 0.5f * (left + right) : left;
            }
        }
        v.pos += v.step;
        if (v.pos >= end) {
            if (!v.loop) {
                v.state = Voice::State::Ended;
                return;
            }
            // The remainder keeps the part by which the end was overshot: in a clip of 1000
            // frames, 1000.5 goes on at 0.5. It also copes with a step longer than the whole clip.
            v.pos %= end;
        }
    }
}

// The ring already has the output's rate and channels, so frames are just scaled and added. A
// stream whose last frame exactly fills a block is marked as ended in the next one.
void AudioMixer::MixStreamed(Voice& v, float* out, std::size_t frames) {
    Stream& s = *v.stream;
    const std::size_t oc = static_cast<std::size_t>(format_.channels);
    const std::size_t available = static_cast<std::size_t>(s.write - s.read);
    const std::size_t n = std::min(frames, available);
    const bool groupMoving = groupMoving_[static_cast<std::size_t>(v.group)];
    const float* curve = &groupCurves_[static_cast<std::size_t>(v.group) * maxBlock_];
    const float groupGain = groupConstant_[static_cast<std::size_t>(v.group)];
    float& groupPeak = groupPeak_[static_cast<std::size_t>(v.group)];
    for (std::size_t f = 0; f < n; ++f) {
        const float g = (v.gain.Moving() ? v.gain.Next() : v.gain.value) * (groupMoving ? curve[f] : groupGain);
        // Skipped after the gain is taken, so the ramp moves on; the frames are drained below all
        // the same.
        if (v.muted) continue;
        const float* in = &s.ring[static_cast<std::size_t>((s.read + f) % s.capacity) * oc];
        for (std::size_t c = 0; c < oc; ++c) {
            const float sample = in[c] * g;
            groupPeak = std::max(groupPeak, std::fabs(sample));
            out[f * oc + c] += sample;
        }
    }
    // Frees this room for the next FillStream.
    s.read += n;
    v.consumed += n;
    // Short of frames: the end of a stream that does not loop, or decoding fell behind (silence).
    if (n < frames && s.eof && s.read == s.write) v.state = Voice::State::Ended;
}

}  // namespace zel::engine
