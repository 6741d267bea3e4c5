#pragma once
// The dinosaur card's editor values (Editor/DinosaurCard.json): the familiar things of the length
// and weight rows with their icons and values, and the card backgrounds by asset key.

#include <string>
#include <string_view>
#include <vector>

#include "content/ZelSpriteAsset.h"

namespace zel {

struct ZelDinosaurCardSettings {
    struct Representative {
        std::string name;
        ZelSpriteAsset icon;
        // Metres for a length, kilograms for a weight.
        float value = 0.0f;
    };
    // In the order the equivalent search prefers them.
    std::vector<Representative> lengthRepresentatives, weightRepresentatives;
    // Asset keys of the card backgrounds.
    std::vector<std::string> backgroundSprites;

    // {"lengthRepresentatives": [{"name", "icon", "value"}, ...], "weightRepresentatives": [...],
    // "backgroundSprites": ["key", ...]}. A row without icon or with a value not above 0 is
    // reported in `warnings` (file and field) and skipped, so icons and values stay paired.
    static ZelDinosaurCardSettings FromJsonText(std::string_view text, std::vector<std::string>* warnings);

    static std::vector<float> ValuesOf(const std::vector<Representative>& representatives);
};

}  // namespace zel
