/*
 * Checks the mixer by playing small generated clips and reading the samples that Mix returns.
 * Constant levels make each expected sample a plain product or sum of gains, while sine waves are
 * judged by loudness and by counting cycles. Nothing runs in real time: a test advances the mixer
 * by rendering a chosen number of frames. The last test compares a streamed voice with the same
 * sound decoded in full, on two mixers of equal format.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets/SoundFileCodec.h"

using namespace zel::engine;

namespace {

// A mono clip holding one constant level (in 16-bit steps).
std::shared_ptr<const AudioClip> Level(int rate, std::size_t frames, std::int16_t value, int channels = 1) {
    // A value of 16384 comes out of the mixer as 16384 / 32768 = 0.5, and 8192 as 0.25.
    return std::make_shared<AudioClip>("level", rate, channels, std::vector<std::int16_t>(frames * static_cast<std::size_t>(channels), value));
}

std::shared_ptr<const AudioClip> Sine(int rate, double seconds, double hz, int channels = 1) {
    const auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(16384.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    // The same wave goes to each channel, with a peak of half the full scale.
    return std::make_shared<AudioClip>("sine", rate, channels, std::move(s));
}

// Each call carries on from the frame where the mixer stopped, so successive calls give successive
// stretches of sound.
std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.Format().channels));
    mixer.Mix(out.data(), frames);
    return out;
}

// Measures one channel of interleaved samples over the frames from `from` up to but not including
// `to`, which must be larger than `from`.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to, int channels, int channel) {
    double sum = 0;
    for (std::size_t f = from; f < to; ++f) sum += s[f * channels + channel] * s[f * channels + channel];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Counts the steps from below zero to zero or above on the first channel. A sine does this about
// once per cycle, so one second at 440 Hz gives roughly 440.
int RisingCrossings(const std::vector<float>& s, int channels) {
    int n = 0;
    for (std::size_t f = 1; f < s.size() / channels; ++f)
        if (s[(f - 1) * channels] < 0 && s[f * channels] >= 0) ++n;
    return n;
}

constexpr float kHalf = 16384.0f / 32768.0f;

}  // namespace

TEST(AudioMixer, GainsOfVoiceGroupAndMasterMultiplyAndSumsClip) {
    AudioMixer mixer({48000, 2});
    const int music = mixer.AddGroup("Music");
    mixer.SetGroupGain(music, 0.5f);
    mixer.SetGroupGain(AudioMixer::kMasterGroup, 0.8f);
    // The fields after the clip are gain, loop, mute and group.
    mixer.Play({Level(48000, 1000, 16384), 0.5f, false, false, music});
    auto out = Render(mixer, 10);
    // 0.5 × 0.5 × 0.5 × 0.8 = 0.1, far enough below the ceiling to keep the limiter out of it.
    EXPECT_NEAR(out[0], kHalf * 0.5f * 0.5f * 0.8f, 1e-6f);
    EXPECT_NEAR(out[1], out[0], 1e-7f) << "a mono clip goes to both speakers";

    // Three voices at half level sum past 1 and the master's limiter holds them at its ceiling; a
    // muted one adds nothing.
    AudioMixer loud({48000, 1});
    // 3 × 0.5 = 1.5 before the limiter.
    for (int i = 0; i < 3; ++i) loud.Play({Level(48000, 100, 16384)});
    loud.Play({Level(48000, 100, 16384), 1.0f, false, true});
    EXPECT_FLOAT_EQ(Render(loud, 4)[0], AudioMixer::kLimiterCeiling);
    AudioMixer two({48000, 1});
    for (int i = 0; i < 2; ++i) two.Play({Level(48000, 100, 8192)});
    two.Play({Level(48000, 100, 8192), 1.0f, false, true});
    // 2 × 0.25 = 0.5. This sum stays under the ceiling, so a muted voice that leaked through would
    // show as 0.75.
    EXPECT_NEAR(Render(two, 4)[0], 0.5f, 1e-6f);
}

// A loud sum is turned down below the ceiling at once, without clipping its shape, and comes back
// up over the release time; the levels of each group's voices are metered before the limiter.
TEST(AudioMixer, TheMasterLimiterLeavesHeadroomAndTheGroupsAreMetered) {
    AudioMixer mixer({48000, 2});
    const int voice = mixer.AddGroup("Voice");
    const int music = mixer.AddGroup("Music");
    // Music at 0.5 throughout; a voice at 0.9 for a tenth of a second on top.
    mixer.Play({Level(48000, 48000, 16384), 1.0f, false, false, music});
    // 29491 / 32768 is 0.9, so the sum is 1.4 for the first 4800 frames.
    mixer.Play({Level(48000, 4800, 29491), 1.0f, false, false, voice});
    const auto out = Render(mixer, 48000);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, AudioMixer::kLimiterCeiling + 1e-6f) << "never clipped at 1";
    // The limiter must not turn the sum down much further than needed either.
    EXPECT_GT(peak, AudioMixer::kLimiterCeiling - 0.01f);
    // Under the ceiling nothing changes: once the voice is over and the release has passed, the
    // music comes through at its own level.
    EXPECT_NEAR(out[2 * 47999], 0.5f, 1e-4f);
    // A quarter of the release after the voice ended the music is on its way back up.
    const float back = out[2 * (4800 + 1200)];
    // Holding 1.4 at the ceiling takes a gain of about 0.891 / 1.4 = 0.636, which leaves the music
    // at 0.318. By now it must have risen above that without yet being back at 0.5.
    EXPECT_GT(back, 0.891f / 1.4f * 0.5f);
    EXPECT_LT(back, 0.5f);
    // The voice ended at frame 4800 of 48000, so the meter has to cover the whole Mix call and not
    // just its last samples.
    EXPECT_NEAR(mixer.GroupPeak(voice), 0.9f, 1e-3f);
    EXPECT_NEAR(mixer.GroupPeak(music), 0.5f, 1e-3f);
    // A group in which no voice has played reads zero.
    EXPECT_EQ(mixer.GroupPeak(mixer.AddGroup("Effects")), 0.0f);
}

TEST(AudioMixer, VoiceEndsOnItsLastFrameAndLoopsWrap) {
    AudioMixer mixer({48000, 1});
    const VoiceId once = mixer.Play({Level(48000, 100, 16384)});
    const VoiceId looped = mixer.Play({Level(48000, 30, 8192), 1.0f, true});
    auto out = Render(mixer, 200);
    // Frame 99 is the last of the one-shot's 100, so both voices still sound: 0.5 + 0.25.
    EXPECT_NEAR(out[99], kHalf + 0.25f, 1e-6f);
    EXPECT_NEAR(out[100], 0.25f, 1e-6f) << "the one-shot is silent from its 101st frame";
    EXPECT_FALSE(mixer.IsActive(once));
    EXPECT_TRUE(mixer.IsActive(looped));
    // 200 frames are six full loops of 30 plus 20, so the position is 20.
    EXPECT_EQ(mixer.ClipPosition(looped), std::optional<std::size_t>(200 % 30));
    EXPECT_EQ(mixer.ClipPosition(once), std::nullopt) << "an ended voice is stale";
    mixer.Stop(looped);
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixer, ResamplesToTheOutputRateKeepingPitchAndLength) {
    struct Case {
        const char* name;
        int clipRate;
    };
    // Two rates below the output's and one above it, so clips are both stretched and thinned out.
    for (const Case c : {Case{"22.05 kHz", 22050}, Case{"44.1 kHz", 44100}, Case{"96 kHz", 96000}}) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer({48000, 1});
        const VoiceId v = mixer.Play({Sine(c.clipRate, 1.0, 440.0)});
        auto out = Render(mixer, 48000 + 100);
        // One second of clip lasts one second of output, at the same pitch.
        EXPECT_NEAR(RisingCrossings(out, 1), 440, 2);
        // A sine with peak 0.5 has an RMS of about 0.354. Finding more than 0.3 this close to
        // frame 48000 shows that the clip does not end early.
        EXPECT_GT(Rms(out, 47000, 47900, 1, 0), 0.3);
        // Starts ten frames past the end of the second and expects silence there.
        EXPECT_LT(Rms(out, 48010, 48100, 1, 0), 1e-6);
        EXPECT_FALSE(mixer.IsActive(v));
    }
}

TEST(AudioMixer, GroupFadeRampsSampleBySampleAndSeekMoves) {
    AudioMixer mixer({48000, 1});
    const int fx = mixer.AddGroup("Effects");
    EXPECT_EQ(mixer.AddGroup("Effects"), fx) << "a name is one group";
    EXPECT_EQ(mixer.FindGroup("Nothing"), -1);
    const VoiceId v = mixer.Play({Level(48000, 48000, 16384), 1.0f, false, false, fx});
    // The gain takes its first step on frame 0, so the factor at frame f is 1 - (f + 1) / 1000:
    // frame 250 gives 0.5 × 0.749 = 0.3745, and frame 999 gives 0.
    mixer.SetGroupGain(fx, 0.0f, 1000);
    auto out = Render(mixer, 1200);
    // Linear from the full level down to nothing over 1000 frames, then silence.
    for (std::size_t f : {0u, 250u, 500u, 999u})
        EXPECT_NEAR(out[f], kHalf * (1.0f - static_cast<float>(f + 1) / 1000.0f), 1e-4f) << f;
    EXPECT_FLOAT_EQ(out[1100], 0.0f);
    EXPECT_FLOAT_EQ(mixer.GroupGain(fx), 0.0f);
    EXPECT_TRUE(mixer.IsActive(v)) << "a faded group keeps its voices";

    EXPECT_TRUE(mixer.Seek(v, 40000));
    // The new position is visible at once, before anything more is rendered.
    EXPECT_EQ(mixer.ClipPosition(v), std::optional<std::size_t>(40000));
    // The clip has 48000 frames, so 47999 is the last one to seek to.
    EXPECT_FALSE(mixer.Seek(v, 48000)) << "past the clip";
}

TEST(AudioMixer, GainsOutsideTheirRangeAndEmptyClipsAreRefused) {
    // Room for two voices only, which the end of this test relies on.
    AudioMixer mixer({48000, 1}, 2);
    EXPECT_FALSE(mixer.Play({nullptr}));
    EXPECT_FALSE(mixer.Play({Level(48000, 0, 0)}));
    // The last field is the start offset; a clip of 10 frames has offsets 0 to 9.
    EXPECT_FALSE(mixer.Play({Level(48000, 10, 1), 1.0f, false, false, 0, 10})) << "offset at the end";
    const VoiceId v = mixer.Play({Level(48000, 100, 16384), -3.0f});
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f) << "negative gain is silence";
    mixer.SetGain(v, std::nanf(""));
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f);
    // The three refused calls took up no voice: `v` is the first and this is the second.
    EXPECT_TRUE(mixer.Play({Level(48000, 100, 1)}));
    EXPECT_FALSE(mixer.Play({Level(48000, 100, 1)})) << "both voices busy";
}

TEST(AudioMixer, StreamedClipPlaysLikeTheDecodedOneAndEnds) {
    const AudioClip source("tone", 44100, 2, [] {
        std::vector<std::int16_t> s(44100 * 2);
        for (std::size_t i = 0; i < 44100; ++i) {
            s[i * 2] = static_cast<std::int16_t>(16384.0 * std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / 44100));
            // Only the left channel carries the tone, so a swap or a mix of the channels would
            // show in the checks below.
            s[i * 2 + 1] = 0;
        }
        return s;
    }());
    std::string error;
    // FLAC is lossless, so the streamed and the decoded clip stand for the same samples.
    auto flac = sound::Encode(source, sound::SoundFormat::Flac, &error);
    ASSERT_TRUE(flac) << error;
    auto streamed = sound::OpenStreamed(*flac, "tone.flac", &error);
    ASSERT_TRUE(streamed && streamed->IsStreamed()) << error;
    auto decoded = sound::Decode(*flac, "tone.flac", &error);
    ASSERT_TRUE(decoded);

    AudioMixer a({48000, 2});
    AudioMixer b({48000, 2});
    const VoiceId sv = a.Play({streamed});
    b.Play({decoded});
    std::vector<float> sa, sb;
    // The streamed voice is refilled on the main thread between blocks, as the engine does.
    for (int block = 0; block < 60; ++block) {
        // 60 blocks of 1024 are 61440 frames, which runs well past the 48000 that the one-second
        // clip lasts.
        a.FillStreams();
        auto x = Render(a, 1024);
        auto y = Render(b, 1024);
        sa.insert(sa.end(), x.begin(), x.end());
        sb.insert(sb.end(), y.begin(), y.end());
    }
    EXPECT_NEAR(Rms(sa, 1000, 47000, 2, 0), Rms(sb, 1000, 47000, 2, 0), 1e-3);
    // Guards against both mixers being wrong in the same way: a sine of peak 0.5 must measure 0.5
    // / √2, about 0.354.
    EXPECT_NEAR(Rms(sa, 1000, 47000, 2, 0), kHalf / std::sqrt(2.0), 5e-3);
    EXPECT_LT(Rms(sa, 1000, 47000, 2, 1), 1e-4) << "the right channel stays silent";
    EXPECT_LT(Rms(sa, 48100, 60000, 2, 0), 1e-6) << "silence after the end";
    a.FillStreams();
    EXPECT_FALSE(a.IsActive(sv));
}
