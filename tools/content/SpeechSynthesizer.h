#pragma once
// Speaks narration lines into WAVE clips with espeak-ng, several at a time, then halves the rate
// (22050 to 11025 samples a second) to keep the sample small and brings each clip's peak to
// `peakLevel` (-3 dBFS), leaving the mix room for the music under it. Work already done is kept: each
// clip folder has a ".manifest.json" with a digest of every clip's voice and text, and a clip
// whose digest is unchanged is not spoken again. Clips of keys no longer in the lines are removed.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/NarrationScript.h"

namespace zel::tools {

struct SynthesisOptions {
    std::string program = "espeak-ng";
    int jobs = 4;
    // Clips at a whole multiple of this rate are brought down to it.
    int targetRate = 11025;
    // The level each clip's loudest sample is scaled to (-3 dBFS).
    float peakLevel = 0.708f;
};

struct SynthesisReport {
    int made = 0;
    int kept = 0;
    int removed = 0;
    int failed = 0;
    // The synthesiser could not be started: nothing was spoken, what existed is kept.
    bool synthesizerMissing = false;
    std::vector<std::string> problems;
};

// The clips go into `outputFolder` / each line's folder.
SynthesisReport Synthesize(const std::vector<NarrationLine>& lines, const std::filesystem::path& outputFolder,
                           const SynthesisOptions& options = {});

}  // namespace zel::tools
