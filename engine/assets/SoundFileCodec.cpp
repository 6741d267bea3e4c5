/*
 * Turns encoded sound bytes into clips and clips back into bytes, with libsndfile working on
 * memory through callbacks. The leading bytes decide the format first, and unknown data is refused
 * before a decoder opens. Whole decoding pulls blocks of floats and converts them to 16 bits, with
 * WAVE data first offered to the direct reader. Streaming opens the bytes once to learn rate,
 * channels and length, then hands them to the clip still encoded. Encoding uses the same callbacks
 * to fill a growing string. Both kinds of reading share OpenFile, whose address and bytes must
 * stay put while its handle is open.
 */
#include "engine/assets/SoundFileCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <sndfile.h>

#include "engine/assets/WavCodec.h"

namespace zel::engine::sound {
namespace {

// libsndfile reads and writes through these callbacks: a file in memory.
struct MemoryFile {
    const char* data = nullptr;
    std::string* out = nullptr;  // set when writing
    sf_count_t size = 0;
    // One position serves reads and writes, and a seek may leave it beyond the end.
    sf_count_t pos = 0;
};

sf_count_t VioLength(void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    return f->out ? static_cast<sf_count_t>(f->out->size()) : f->size;
}

// Refuses only a position below zero. One past the end is kept: VioRead then gives 0, and VioWrite
// fills the gap with zero bytes.
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = VioLength(user);
    const sf_count_t to = base + offset;
    if (to < 0) return -1;
    f->pos = to;
    return f->pos;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const char* data = f->out ? f->out->data() : f->data;
    const sf_count_t length = VioLength(user);
    if (count <= 0 || f->pos >= length) return 0;
    // Cuts the read at the end: with 10 bytes, position 8 and count 4, it copies 2.
    const sf_count_t n = std::min(count, length - f->pos);
    std::memcpy(ptr, data + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t VioWrite(const void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (!f->out || count <= 0) return 0;
    const auto end = static_cast<std::size_t>(f->pos + count);
    // Grows the string but does not shrink it, so going back to rewrite earlier bytes, such as a
    // header, keeps what follows them.
    if (f->out->size() < end) f->out->resize(end);
    std::memcpy(f->out->data() + f->pos, ptr, static_cast<std::size_t>(count));
    f->pos += count;
    return count;
}

sf_count_t VioTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO& Vio() {
    static SF_VIRTUAL_IO vio{&VioLength, &VioSeek, &VioRead, &VioWrite, &VioTell};
    return vio;
}

// Returns false so that a failed check can report and leave in one statement. A null error drops
// the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// An open file in memory; closes itself.
struct OpenFile {
    // libsndfile keeps a pointer to this member as its user data, so an OpenFile must not move
    // once it is opened.
    MemoryFile file;
    SF_INFO info{};
    SNDFILE* handle = nullptr;

    ~OpenFile() {
        if (handle) sf_close(handle);
    }

    bool OpenRead(std::string_view bytes, std::string* error) {
        file.data = bytes.data();
        file.size = static_cast<sf_count_t>(bytes.size());
        handle = sf_open_virtual(&Vio(), SFM_READ, &info, &file);
        // There is no handle to ask after a failed open; a null one gives libsndfile's reason for
        // it.
        if (!handle) return Fail(error, std::string("not a sound file libsndfile reads (") + sf_strerror(nullptr) + ")");
        // A refusal from here on leaves the handle open, and the destructor closes it.
        if (info.channels < 1 || info.channels > 8) return Fail(error, "unsupported channel count " + std::to_string(info.channels));
        if (info.samplerate < 1 || info.samplerate > 384000)
            return Fail(error, "unsupported sample rate " + std::to_string(info.samplerate));
        // Samples are only ever read as floats (normalised by libsndfile): no scaling command is
        // set, as SFC_SET_SCALE_FLOAT_INT_READ makes libsndfile decode a whole compressed file once
        // more to find its peak, for integer reads that never happen.
        return true;
    }
};

std::int16_t ToPcm16(float v) {
    // Clamped first, since lossy formats can decode slightly beyond full scale: 1.2 becomes 32767,
    // and -1.0 becomes -32767.
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

std::shared_ptr<AudioClip> DecodeWithSndfile(std::string_view bytes, const std::string& name, std::string* error) {
    OpenFile f;
    if (!f.OpenRead(bytes, error)) return nullptr;
    const auto channels = static_cast<std::size_t>(f.info.channels);
    std::vector<std::int16_t> samples;
    // The header's frame count is a hint only: a broken file may claim anything.
    if (f.info.frames > 0 && static_cast<std::size_t>(f.info.frames) * channels <= kMaxDecodedSamples)
        samples.reserve(static_cast<std::size_t>(f.info.frames) * channels);
    constexpr std::size_t kBlock = 4096;
    // Sized in samples, while the read below counts frames: 4096 stereo frames need 8192 floats.
    std::vector<float> block(kBlock * channels);
    while (true) {
        const sf_count_t got = sf_readf_float(f.handle, block.data(), static_cast<sf_count_t>(kBlock));
        // The end of the file and a break in the data look alike here: whatever was decoded before
        // becomes the clip.
        if (got <= 0) break;
        const std::size_t n = static_cast<std::size_t>(got) * channels;
        // Tests what was really decoded, before appending it. Exactly 67108864 samples still pass,
        // which is 33554432 stereo frames.
        if (samples.size() + n > kMaxDecodedSamples) {
            if (error) *error = "longer than a decoded clip may be (" + std::to_string(kMaxDecodedSamples) + " samples); stream it";
            return nullptr;
        }
        for (std::size_t i = 0; i < n; ++i) samples.push_back(ToPcm16(block[i]));
    }
    if (samples.empty()) {
        if (error) *error = "a sound file without samples";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, f.info.samplerate, f.info.channels, std::move(samples));
}

}  // namespace

SoundFormat DetectFormat(std::string_view b) {
    auto starts = [&](std::size_t at, const char* tag) {
        const std::size_t n = std::strlen(tag);
        // The length is tested first because compare throws when the offset lies past the end: 5
        // bytes with an offset of 8 just give false.
        return b.size() >= at + n && b.compare(at, n, tag) == 0;
    };
    // RIFF also wraps data other than sound, so the type behind the four-byte size field has to
    // match too.
    if ((starts(0, "RIFF") || starts(0, "RF64")) && starts(8, "WAVE")) return SoundFormat::Wav;
    if (starts(0, "OggS")) return SoundFormat::OggVorbis;
    if (starts(0, "fLaC")) return SoundFormat::Flac;
    // An MP3 file may open with an ID3 tag or directly with an audio frame, so both beginnings are
    // tested.
    if (starts(0, "ID3")) return SoundFormat::Mp3;
    // An MPEG audio frame header: eleven set sync bits, then a layer that is not 0.
    if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0 &&
        (static_cast<unsigned char>(b[1]) & 0x06) != 0)
        return SoundFormat::Mp3;
    return SoundFormat::Unknown;
}

const char* FormatName(SoundFormat format) {
    switch (format) {
        case SoundFormat::Wav: return "WAVE";
        case SoundFormat::OggVorbis: return "Ogg Vorbis";
        case SoundFormat::Flac: return "FLAC";
        case SoundFormat::Mp3: return "MP3";
        case SoundFormat::Unknown: break;
    }
    return "unknown";
}

std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name, std::string* error) {
    const SoundFormat format = DetectFormat(bytes);
    if (format == SoundFormat::Unknown) {
        if (error) *error = "not a WAVE, Ogg Vorbis, FLAC or MP3 file";
        return nullptr;
    }
    if (format == SoundFormat::Wav) {
        // Plain PCM is read directly; compressed WAVE data goes to libsndfile.
        std::string wavError;
        if (auto clip = wav::Decode(bytes, name, &wavError)) return clip;
        // Null drops this decoder's reason: when both attempts fail, the caller gets the direct
        // reader's.
        if (auto clip = DecodeWithSndfile(bytes, name, nullptr)) return clip;
        if (error) *error = wavError;
        return nullptr;
    }
    return DecodeWithSndfile(bytes, name, error);
}

std::shared_ptr<AudioClip> OpenStreamed(std::string bytes, const std::string& name, std::string* error) {
    if (DetectFormat(bytes) == SoundFormat::Unknown) {
        if (error) *error = "not a WAVE, Ogg Vorbis, FLAC or MP3 file";
        return nullptr;
    }
    // Shared ownership lets this stream and the clip use the same bytes without a second copy. The
    // stream only supplies the header values and is gone on return.
    auto encoded = std::make_shared<const std::string>(std::move(bytes));
    auto stream = SoundStream::Open(encoded, error);
    if (!stream) return nullptr;
    // Frames() also answers 0 when libsndfile reports a negative length, so such a file is refused
    // here too.
    if (stream->Frames() == 0) {
        if (error) *error = "a sound file without samples";
        return nullptr;
    }
    return AudioClip::Streamed(name, stream->Frequency(), stream->Channels(), stream->Frames(), std::move(encoded));
}

std::optional<std::string> Encode(const AudioClip& clip, SoundFormat format, std::string* error) {
    if (clip.IsStreamed() || clip.Channels() < 1 || clip.Frequency() < 1) {
        Fail(error, "only a decoded clip with samples can be encoded");
        return std::nullopt;
    }
    SF_INFO info{};
    info.samplerate = clip.Frequency();
    info.channels = clip.Channels();
    switch (format) {
        case SoundFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
        case SoundFormat::Flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
        case SoundFormat::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
        case SoundFormat::Mp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
        case SoundFormat::Unknown: Fail(error, "no format to encode to"); return std::nullopt;
    }
    // Checks format, channels and rate together before anything is opened, so the message can name
    // the combination that was refused.
    if (!sf_format_check(&info)) {
        Fail(error, std::string(FormatName(format)) + " cannot hold " + std::to_string(info.channels) + " channels at " +
                        std::to_string(info.samplerate) + " Hz");
        return std::nullopt;
    }
    std::string out;
    MemoryFile file;
    file.out = &out;
    SNDFILE* handle = sf_open_virtual(&Vio(), SFM_WRITE, &info, &file);
    if (!handle) {
        Fail(error, std::string("libsndfile cannot write ") + FormatName(format) + " (" + sf_strerror(nullptr) + ")");
        return std::nullopt;
    }
    // Written as floats: libsndfile 1.2.0's MP3 encoder garbles interleaved 16-bit stereo.
    const auto& data = clip.Data();
    std::vector<float> samples(data.size());
    // Dividing by 32768 fits the whole 16-bit range into -1..1: -32768 gives -1.0 and 16384 gives
    // 0.5.
    for (std::size_t i = 0; i < data.size(); ++i) samples[i] = static_cast<float>(data[i]) / 32768.0f;
    const sf_count_t frames = static_cast<sf_count_t>(clip.Samples());
    // Counts frames, not single samples. An empty clip skips the call, and its 0 written frames
    // match the check below.
    const sf_count_t written = frames > 0 ? sf_writef_float(handle, samples.data(), frames) : 0;
    // Closing writes out what the encoder still holds and completes the header, so it must come
    // before out is returned and while file still exists.
    sf_close(handle);
    if (written != frames) {
        Fail(error, std::string("libsndfile wrote ") + std::to_string(written) + " of " + std::to_string(frames) + " frames");
        return std::nullopt;
    }
    return out;
}

struct SoundStream::Impl {
    // Declared before file so that it is destroyed after it: the open handle reads straight from
    // these bytes and does not own them.
    std::shared_ptr<const std::string> encoded;
    OpenFile file;
};

SoundStream::SoundStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundStream::~SoundStream() = default;

std::unique_ptr<SoundStream> SoundStream::Open(std::shared_ptr<const std::string> encoded, std::string* error) {
    if (!encoded) {
        Fail(error, "no bytes to stream");
        return nullptr;
    }
    // On the heap before opening, so the address handed to libsndfile stays the same when the
    // pointer moves into the SoundStream.
    auto impl = std::make_unique<Impl>();
    impl->encoded = std::move(encoded);
    // Reads through impl->encoded because the parameter has been moved from. On failure impl is
    // destroyed, and with it a handle that was opened but refused.
    if (!impl->file.OpenRead(*impl->encoded, error)) return nullptr;
    return std::unique_ptr<SoundStream>(new SoundStream(std::move(impl)));
}

int SoundStream::Channels() const { return impl_->file.info.channels; }
int SoundStream::Frequency() const { return impl_->file.info.samplerate; }
std::size_t SoundStream::Frames() const {
    // A negative count would turn into a huge one when cast to size_t, so it reads as 0.
    return impl_->file.info.frames > 0 ? static_cast<std::size_t>(impl_->file.info.frames) : 0;
}

// The buffer needs room for frames * Channels() floats: 256 stereo frames take 512. Each call goes
// on from where the last Read or Seek left off.
std::size_t SoundStream::Read(float* out, std::size_t frames) {
    if (frames == 0) return 0;
    const sf_count_t got = sf_readf_float(impl_->file.handle, out, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Counts in frames from the start of the sound, not from the current position; false when
// libsndfile refuses the target.
bool SoundStream::Seek(std::size_t frame) {
    return sf_seek(impl_->file.handle, static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

}  // namespace zel::engine::sound
