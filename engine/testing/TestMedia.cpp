/*
 * Builds a texture or a run of samples in memory and returns it encoded as the bytes of a file.
 */
#include "engine/testing/TestMedia.h"

#include <cstdint>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/assets/WavCodec.h"

namespace zel::engine::testing {

std::string MakePng(int w, int h, Color color) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, color);
    return image::EncodePng(t);
}

std::string MakeWav(float seconds, int rate) {
    // The count is cut to a whole number: 0.5 s at 22050 gives 11025 samples, all 1000.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 1000);
    return wav::Encode(AudioClip("clip", rate, 1, samples));
}

}  // namespace zel::engine::testing
