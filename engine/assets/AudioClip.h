#pragma once
// A sound: either decoded (16-bit samples, interleaved by channel) or streamed (its encoded bytes,
// decoded while it plays), with its rate and length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel::engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, int frequency, int channels, std::vector<std::int16_t> samples);
    // A clip decoded while it plays (music): the encoded file and what its header says.
    static std::shared_ptr<AudioClip> Streamed(std::string clipName, int frequency, int channels, std::size_t frames,
                                               std::shared_ptr<const std::string> encoded);

    std::string name;
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    std::size_t Samples() const { return frames_; }
    // Seconds.
    float Length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
    // The decoded samples; empty for a streamed clip.
    const std::vector<std::int16_t>& Data() const { return samples_; }
    bool IsStreamed() const { return encoded_ != nullptr; }
    // The encoded file of a streamed clip; none for a decoded one.
    const std::shared_ptr<const std::string>& Encoded() const { return encoded_; }

private:
    int frequency_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::vector<std::int16_t> samples_;
    std::shared_ptr<const std::string> encoded_;
};

}  // namespace zel::engine
