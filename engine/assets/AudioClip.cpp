#include "engine/assets/AudioClip.h"

namespace zel::engine {

AudioClip::AudioClip(std::string clipName, int frequency, int channels, std::vector<std::int16_t> samples)
    : name(std::move(clipName)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {}

}  // namespace zel::engine
