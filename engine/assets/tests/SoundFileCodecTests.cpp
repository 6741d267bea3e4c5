/*
 * Round-trips a synthetic stereo tone through the codec in four formats and checks pitch, level,
 * channel order and length, once decoded whole and once read as a stream. The helpers build the
 * tone and measure decoded samples, so lossy formats are judged by what is heard rather than by
 * equal bytes. Two further tests feed damaged bytes to both ways of opening a clip, and load one
 * sound through the asset catalogue to see which entry yields a streamed clip.
 */
#include "engine/assets/SoundFileCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/assets/AssetDelivery.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"
#include "engine/core/Log.h"

using namespace zel::engine;
using namespace zel::engine::sound;

namespace {

// A stereo tone: 440 Hz at amplitude 0.5 on the left, silence on the right.
AudioClip Tone(int rate, float seconds) {
    const auto frames = static_cast<std::size_t>(static_cast<float>(rate) * seconds);
    std::vector<std::int16_t> s(frames * 2, 0);
    // Samples are interleaved, so index i * 2 is the left one and the right keeps its initial
    // zero. 16384 is half of the 16-bit full scale of 32768, which gives the amplitude of 0.5.
    for (std::size_t i = 0; i < frames; ++i)
        s[i * 2] = static_cast<std::int16_t>(16384.0 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
    return AudioClip("tone", rate, 2, std::move(s));
}

// Root mean square of one channel on a scale where 32768 counts as 1.0. Stepping by the channel
// count from the channel's own index stays within that channel, and a channel without samples
// gives 0 instead of dividing by zero.
double Rms(const std::vector<std::int16_t>& s, int channel, int channels) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += static_cast<std::size_t>(channels), ++n)
        sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Rising zero crossings per second of one channel.
double Frequency(const std::vector<std::int16_t>& s, int channels, int rate) {
    int crossings = 0;
    // Starts at the second frame because each step looks one frame back, and reads channel 0. The
    // one-second tone in its undecorated form gives 439: it begins at zero with nothing before it,
    // and its last cycle would close one frame past the end.
    for (std::size_t i = static_cast<std::size_t>(channels); i < s.size(); i += static_cast<std::size_t>(channels))
        if (s[i - static_cast<std::size_t>(channels)] < 0 && s[i] >= 0) ++crossings;
    return crossings / (static_cast<double>(s.size() / static_cast<std::size_t>(channels)) / rate);
}

struct FormatCase {
    const char* name;
    SoundFormat format;
    // Lossy encoders pad the start and end a little.
    float lengthTolerance;
};

// Tolerances are in seconds. The two lossless formats get none, so a frame count that is off shows
// up as a wrong length.
const FormatCase kFormats[] = {
    {"wave", SoundFormat::Wav, 0.0f},
    {"flac", SoundFormat::Flac, 0.0f},
    {"ogg vorbis", SoundFormat::OggVorbis, 0.01f},
    {"mp3", SoundFormat::Mp3, 0.08f},
};

}  // namespace

// The right channel is silent on purpose: swapped or blended channels would leave the overall
// loudness plausible but fail the two level checks.
TEST(SoundFileCodecTest, EveryFormatDecodesToTheSameToneLevelAndLength) {
    const AudioClip tone = Tone(44100, 1.0f);
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto bytes = Encode(tone, c.format, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(DetectFormat(*bytes), c.format);
        auto clip = Decode(*bytes, "tone", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_FALSE(clip->IsStreamed());
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_EQ(clip->Channels(), 2);
        // The extra 1e-4 leaves room for float rounding where the tolerance is zero.
        EXPECT_NEAR(clip->Length(), 1.0f, c.lengthTolerance + 1e-4f);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
        EXPECT_NEAR(Rms(clip->Data(), 0, 2), 0.5 / std::sqrt(2.0), 0.02) << "the tone keeps its level";
        EXPECT_LT(Rms(clip->Data(), 1, 2), 0.01) << "and its channel";
        EXPECT_NEAR(Frequency(clip->Data(), 2, 44100), 440.0, 3.0);
    }
}

TEST(SoundFileCodecTest, StreamedClipsKeepTheirBytesAndReadBackFrameByFrame) {
    const AudioClip tone = Tone(22050, 0.5f);
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto bytes = Encode(tone, c.format, &error);
        ASSERT_TRUE(bytes) << error;
        auto clip = OpenStreamed(*bytes, "music", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_TRUE(clip->IsStreamed());
        EXPECT_TRUE(clip->Data().empty()) << "nothing is decoded when the clip is opened";
        EXPECT_NEAR(clip->Length(), 0.5f, c.lengthTolerance + 1e-4f);

        auto stream = SoundStream::Open(clip->Encoded(), &error);
        ASSERT_TRUE(stream) << error;
        // Read counts in frames, so room for 256 stereo frames takes 512 floats.
        std::vector<float> block(256 * 2);
        std::size_t total = 0;
        float peak = 0;
        // A return of 0 marks the end. The tone has 11025 frames, so a lossless stream ends on a
        // partial block, which is why the inner loop runs to got * 2 and not to the block size.
        while (std::size_t got = stream->Read(block.data(), 256)) {
            total += got;
            for (std::size_t i = 0; i < got * 2; i += 2) peak = std::max(peak, std::abs(block[i]));
        }
        EXPECT_EQ(total, clip->Samples()) << "the stream ends where the header said";
        EXPECT_NEAR(peak, 0.5f, 0.05f);
        // The stream has just been read to its end, so this also checks that seeking clears the
        // end state.
        ASSERT_TRUE(stream->Seek(0));
        EXPECT_EQ(stream->Read(block.data(), 256), 256u) << "a stream can start over (looping music)";
    }
}

// Both entry points must reject the same bytes, since opening a stream decodes nothing and could
// otherwise put the failure off until playback.
TEST(SoundFileCodecTest, BrokenFilesFailWithAReasonAndNoClip) {
    auto ogg = Encode(Tone(22050, 0.5f), SoundFormat::OggVorbis, nullptr);
    ASSERT_TRUE(ogg);
    // The RIFF case passes its length of 12 explicitly because the literal contains zero bytes and
    // would otherwise be cut at the first one. Its size field of 4 covers just the word WAVE.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a sound"},
        {"ogg header only", ogg->substr(0, 40)},
        {"riff without wave data", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"flac tag only", "fLaC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, "x", &error));
        EXPECT_FALSE(error.empty());
        // Cleared so that the first call's message cannot satisfy the second check.
        error.clear();
        EXPECT_FALSE(OpenStreamed(c.bytes, "x", &error));
        EXPECT_FALSE(error.empty());
    }
}

// Both files hold the same bytes, so the differing result can come only from the catalogue: the
// Music folder entry sets the stream flag and the entry for tap does not. The key "theme" is not
// written out anywhere; it follows from the file's name in the listed folder.
TEST(SoundFileCodecTest, CataloguedClipsMarkedForStreamingLoadEncoded) {
    Log::SetEchoEnabled(false);
    MainThreadQueue::Get().Clear();
    zel::engine::testing::TempFolder packaged;
    auto ogg = Encode(Tone(22050, 0.5f), SoundFormat::OggVorbis, nullptr);
    ASSERT_TRUE(ogg);
    packaged.Write("Music/theme.ogg", *ogg);
    packaged.Write("Effects/tap.ogg", *ogg);
    packaged.Write("AssetCatalog.json", R"({"assets": [{"key": "tap", "type": "audio", "path": "Effects/tap.ogg"}],
        "folders": [{"folder": "Music", "type": "audio", "extension": ".ogg", "stream": true}]})");
    AssetDeliveryConfig config;
    config.packagedPath = packaged.Path();
    AssetDelivery delivery(config);
    auto music = delivery.LoadAsset<AudioClip>("theme");
    auto tap = delivery.LoadAsset<AudioClip>("tap");
    // Loads finish asynchronously, so both handles are pumped to completion before their results
    // are read.
    ASSERT_TRUE(zel::engine::testing::PumpUntil([&] { return music.IsDone() && tap.IsDone(); }));
    ASSERT_TRUE(music.Succeeded()) << music.Error();
    ASSERT_TRUE(tap.Succeeded()) << tap.Error();
    EXPECT_TRUE(music.Result()->IsStreamed());
    EXPECT_FALSE(tap.Result()->IsStreamed());
    EXPECT_NEAR(music.Result()->Length(), tap.Result()->Length(), 0.01f);
    music.Release();
    tap.Release();
    Log::SetEchoEnabled(true);
}
