/*
 * Builds clips either from decoded 16-bit samples or from shared encoded bytes with no samples
 * set.
 */
#include "engine/assets/AudioClip.h"

namespace zel::engine {

AudioClip::AudioClip(std::string clipName, int frequency, int channels, std::vector<std::int16_t> samples)
    : name(std::move(clipName)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
    // Integer division drops a partial frame: 7 samples in stereo give 3; no channels give 0,
    // avoiding division by zero.
    frames_ = channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string clipName, int frequency, int channels, std::size_t frames,
                                               std::shared_ptr<const std::string> encoded) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(clipName);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    // The caller must supply the count, as nothing is decoded here.
    clip->frames_ = frames;
    clip->encoded_ = std::move(encoded);
    return clip;
}

}  // namespace zel::engine
