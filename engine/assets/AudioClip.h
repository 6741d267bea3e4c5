#pragma once
// A decoded sound: 16-bit samples, interleaved by channel, with its rate and length.

#include <cstdint>
#include <string>
#include <vector>

namespace zel::engine {

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string clipName, int frequency, int channels, std::vector<std::int16_t> samples);

    std::string name;
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    std::size_t Samples() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Seconds.
    float Length() const { return frequency_ > 0 ? static_cast<float>(Samples()) / static_cast<float>(frequency_) : 0.0f; }
    const std::vector<std::int16_t>& Data() const { return samples_; }

private:
    int frequency_ = 0;
    int channels_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace zel::engine
