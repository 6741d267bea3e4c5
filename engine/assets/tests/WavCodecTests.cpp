/*
 * Checks the WAV reader and writer with clips built in memory and with headers assembled byte by
 * byte. The hand-made headers let a test state sizes, formats and channel counts that disagree
 * with the data behind them, which the encoder's own output would not show.
 */
#include "engine/assets/WavCodec.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zel::engine;

namespace {

// Builds a 44-byte header followed by the data. The size written in the data chunk is a separate
// argument so that it can differ from the real length.
std::string Header(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const std::string& data,
                   std::uint32_t dataSize) {
    // WAV numbers are little-endian, so the low byte goes first: 16 becomes the bytes 16, 0, 0, 0.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string s = "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(format) + u16(channels) +
                    u32(rate) + u32(rate * channels * bits / 8) + u16(static_cast<std::uint16_t>(channels * bits / 8)) + u16(bits) +
                    "data" + u32(dataSize) + data;
    return s;
}

}  // namespace

TEST(WavCodecTest, LengthFollowsSamplesRateAndChannels) {
    // 22050 * 3 / 2 is 33075 samples, which lasts 1.5 seconds at 22050 per second.
    AudioClip mono("m", 22050, 1, std::vector<std::int16_t>(22050 * 3 / 2, 7));
    std::string error;
    auto back = wav::Decode(wav::Encode(mono), "voice", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "voice");
    EXPECT_EQ(back->Frequency(), 22050);
    EXPECT_FLOAT_EQ(back->Length(), 1.5f);
    EXPECT_EQ(back->Data().front(), 7);

    // 88200 samples are 44100 stereo frames. Counting samples instead of frames would give 2
    // seconds.
    AudioClip stereo("s", 44100, 2, std::vector<std::int16_t>(44100 * 2, 0));
    back = wav::Decode(wav::Encode(stereo), "s", &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_FLOAT_EQ(back->Length(), 1.0f) << "a frame holds one sample per channel";
}

TEST(WavCodecTest, StreamedFilesWithAnOpenEndedDataSizeKeepWhatIsThere) {
    // Speech synthesisers writing to a pipe cannot go back to fill in the size.
    std::string data(2000, '\0');
    std::string error;
    // The header claims far more than the 2000 bytes present. Those are 1000 mono 16-bit samples,
    // one second at this rate.
    auto clip = wav::Decode(Header(1, 1, 1000, 16, data, 0xFFFFFFFF), "piped", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

TEST(WavCodecTest, OtherSampleFormatsBecomeSixteenBit) {
    float half = 0.5f;
    std::string f(4, '\0');
    std::memcpy(f.data(), &half, 4);
    std::string error;
    auto clip = wav::Decode(Header(3, 1, 8000, 32, f, 4), "f", &error);
    ASSERT_TRUE(clip) << error;
    // 0.5 of full scale is 16384; the margin of 1 allows scaling by either 32767 or 32768.
    EXPECT_NEAR(clip->Data()[0], 16384, 1);
    clip = wav::Decode(Header(1, 1, 8000, 8, std::string(1, char(255)), 1), "u8", &error);
    ASSERT_TRUE(clip) << error;
    // Eight-bit WAV samples are unsigned with silence at 128, so 255 is 127 above it and becomes
    // 127 * 256 = 32512.
    EXPECT_EQ(clip->Data()[0], 127 << 8);
}

// The two cuts fall on known offsets: 36 is where the data chunk would begin, and 24 leaves 4 of
// the 16 bytes that the fmt chunk promises.
TEST(WavCodecTest, DamagedFilesGiveAReason) {
    std::string good = Header(1, 1, 8000, 16, std::string(100, '\0'), 100);
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"not riff", "RIFX" + good.substr(4)},
        {"no data chunk", good.substr(0, 36)},
        {"fmt chunk past the end", good.substr(0, 24)},
        {"zero channels", Header(1, 0, 8000, 16, "aa", 2)},
        {"compressed format", Header(2, 1, 8000, 4, "aa", 2)},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(wav::Decode(row.bytes, "x", &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}
