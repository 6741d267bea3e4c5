#pragma once
// Sound files to audio clips through libsndfile: WAVE, Ogg Vorbis, FLAC and MP3, decoded whole
// (effects, narration) or kept encoded and decoded while they play (music); and clips back to
// those formats (tests and tools).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AudioClip.h"

namespace zel::engine::sound {

enum class SoundFormat { Unknown, Wav, OggVorbis, Flac, Mp3 };

// The format from the first bytes of a file (Unknown when none of the four).
SoundFormat DetectFormat(std::string_view bytes);
const char* FormatName(SoundFormat format);

// A decoded clip holds at most this many samples (all channels): a longer sound is streamed.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{64} * 1024 * 1024;

// Decodes a whole file into 16-bit samples; on failure none and the reason.
std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& name, std::string* error);
// Reads only the header and keeps the bytes: the mixer decodes the clip while it plays.
std::shared_ptr<AudioClip> OpenStreamed(std::string bytes, const std::string& name, std::string* error);
// The clip's samples as a file of the format (Ogg Vorbis and MP3 lossy); none and the reason on failure.
std::optional<std::string> Encode(const AudioClip& clip, SoundFormat format, std::string* error);

// A decoder over an encoded file, read frame by frame (one per streamed voice).
class SoundStream {
public:
    static std::unique_ptr<SoundStream> Open(std::shared_ptr<const std::string> encoded, std::string* error);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int Channels() const;
    int Frequency() const;
    std::size_t Frames() const;
    // Reads up to `frames` frames of interleaved samples in -1..1; fewer (0 at the end) when the
    // file ends or breaks off.
    std::size_t Read(float* out, std::size_t frames);
    bool Seek(std::size_t frame);

private:
    struct Impl;
    explicit SoundStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::engine::sound
