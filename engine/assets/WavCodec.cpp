/*
 * Turns WAVE bytes into 16-bit clips and clips into 16-bit PCM bytes. Decode walks the chunks
 * once, remembering the format fields and where the samples lie, then checks them and converts
 * sample by sample. Because conversion waits for the end of the walk, the format chunk may come
 * before or after the data. Both directions use the little-endian helpers.
 */
#include "engine/assets/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zel::engine::wav {
namespace {

// The top byte is widened to unsigned first, since shifting 0x80 or more by 24 overflows an int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = data + pos;
        std::size_t size = U32(chunk + 4);
        std::size_t body = pos + 8;
        // Writers that stream to a pipe leave the data size at its maximum: take what is there.
        const std::size_t available = bytes.size() - body;
        if (size > available) {
            if (std::memcmp(chunk, "data", 4) != 0) return fail("chunk runs past the end of the file");
            size = available;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            format = U16(data + body);
            channels = U16(data + body + 2);
            rate = U32(data + body + 4);
            bits = U16(data + body + 14);
            // An extensible header puts its real format code at the start of the sub-format field,
            // 24 bytes into the chunk, so at least 26 bytes are needed.
            if (format == kExtensible && size >= 26) format = U16(data + body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            sampleBytes = size;
        }
        // Chunks start on even offsets: a body of 5 bytes is followed by one pad byte, so the next
        // header lies 6 bytes on.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!samples) return fail("no data chunk");
    if (channels == 0 || channels > 8) return fail("unsupported channel count " + std::to_string(channels));
    if (rate == 0 || rate > 384000) return fail("unsupported sample rate " + std::to_string(rate));
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFloat && bits == 32;
    if (!pcm && !flt) return fail("unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits");
    const std::size_t width = bits / 8;
    const std::size_t frame = width * channels;
    // Whole frames count, a cut one at the end is dropped: 10 bytes of 16-bit stereo make two
    // 4-byte frames, so 4 samples.
    const std::size_t count = (sampleBytes / frame) * channels;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = samples + i * width;
        std::int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            // NaN passes through clamp and lround cannot convert it, so non-finite samples become
            // silence.
            if (!std::isfinite(f)) f = 0;
            v = static_cast<std::int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
            // 32512.
            v = (static_cast<int>(s[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(s));
        } else if (bits == 24) {
            // Keeps the upper two of the three bytes; the cast restores the sign.
            v = static_cast<std::int16_t>(s[1] | (s[2] << 8));
        } else {
            v = static_cast<std::int16_t>(s[2] | (s[3] << 8));
        }
        out[i] = static_cast<std::int16_t>(v);
    }
    return std::make_shared<AudioClip>(name, static_cast<int>(rate), channels, std::move(out));
}

std::string Encode(const AudioClip& clip) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.Data().size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.Channels());
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. 16000 sample bytes give 16036.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kPcm);
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(clip.Frequency()));
    Put32(out, static_cast<std::uint32_t>(clip.Frequency()) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Data()) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace zel::engine::wav
