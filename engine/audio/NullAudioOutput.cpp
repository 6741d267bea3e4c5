/*
 * Consumes mixer frames without a device: RenderTo mixes block by block until the mixer reaches
 * the asked frame, tracking peak and count and, if told to, keeping the samples.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"

namespace zel::engine {

NullAudioOutput::NullAudioOutput(AudioFormat format, bool keepFrames) : format_(format), keep_(keepFrames) {
    block_.resize(1024 * static_cast<std::size_t>(std::max(format_.channels, 1)));
}

void NullAudioOutput::RenderTo(AudioMixer& mixer, std::int64_t frame) {
    const auto oc = static_cast<std::size_t>(mixer.Format().channels);
    // A frame at or behind the mixer's position renders nothing.
    std::int64_t left = frame - mixer.Position();
    while (left > 0) {
        // With matching channel counts, 2500 frames are mixed as 1024, 1024 and 452.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(left), block_.size() / oc);
        mixer.Mix(block_.data(), n);
        for (std::size_t i = 0; i < n * oc; ++i) peak_ = std::max(peak_, std::fabs(block_[i]));
        consumed_ += static_cast<std::int64_t>(n);
        if (keep_) kept_.insert(kept_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(n * oc));
        left -= static_cast<std::int64_t>(n);
    }
}

void NullAudioOutput::ClearKept(std::int64_t nextFrame) {
    kept_.clear();
    keptFrom_ = nextFrame;
}

}  // namespace zel::engine
