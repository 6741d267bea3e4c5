#pragma once
// The narration lines of the sample content: for every narratable record of the data sets, the
// clip key of each of its names and descriptions, the voice that speaks it and the text, after
// the table of narration entries in the content-pack plan (data/Editor/ContentPacks.json).

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zel::tools {

struct NarrationLine {
    std::string key;
    // espeak-ng voice: "cmn" for Chinese texts, "en" for English ones.
    std::string voice;
    std::string text;
    // Folder of the clip, relative to the generated content's folder.
    std::string folder;
};

// One entry of the plan's "narration" list:
//   {"dataSet": "MaroviAnimalDataAsset.json", "list": "Animals", "prefix": "animals_", "id": "itemID",
//    "clips": {"NameCN": "NameCN", "NameEN": "nameEN", "DescriptionCN": "DescriptionCN"},
//    "parts": {"field": "videoDescCNs", "suffix": "_videodescriptionCN"},
//    "folder": "Narration/knowledgePlacesAssets"}
// A clip kind ending in "CN" is spoken by the Chinese voice, one ending in "EN" by the English one.
// Parts are numbered from 1 and stop at the first empty text. Records with an empty text for a clip
// get no line for it; identifiers that cannot be file names are reported and skipped.
std::vector<NarrationLine> CollectNarration(const nlohmann::json& plan, const std::filesystem::path& dataFolder,
                                            std::vector<std::string>* problems);

// Text as spoken: rich-text tags removed, runs of white space made one blank, ends trimmed.
std::string SpeakableText(const std::string& text);

// Letters, digits, '_', '-' and '.', not starting with '.'.
bool IsSafeClipKey(const std::string& key);

}  // namespace zel::tools
