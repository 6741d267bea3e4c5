#pragma once
// The sample content of the dinosaur card, made from the hand-written table
// tools/sample-data/familiar-things.json: an icon per familiar thing (its emoji glyph on a clear
// ground, so it sits on any card), the card backgrounds (prehistoric landscapes of soft colours,
// drawn plainly), their entries in the packaged catalogue, and the card's editor data
// (Editor/DinosaurCard.json: the things with their icons and values, the background keys).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/generator/Raster.h"

namespace zel::tools {

class DinosaurCardContent {
public:
    static constexpr int kIconSize = 160;
    static constexpr int kBackgroundWidth = 600;
    static constexpr int kBackgroundHeight = 960;

    struct Thing {
        std::string key, name, glyph;
        double value = 0;
    };
    struct Background {
        std::string key;
        Rgba sky, horizon, far, near, ground;
        // A volcano on the far hills, smoking.
        bool volcano = false;
    };
    struct Table {
        std::vector<Thing> length, weight;
        std::vector<Background> backgrounds;
    };

    // None with the reason when a row lacks a field or has a value that is not above 0.
    static std::optional<Table> ReadTable(const nlohmann::json& table, std::string* error);
    // A landscape: a sky lighter toward the horizon, far and near hills (their waves shifted by
    // the background's place in the list, so no two are alike), and the ground.
    static Canvas DrawBackground(const Background& background, int index);
    static std::string IconPath(const Thing& thing) { return "Pictures/dinocard_" + thing.key + ".png"; }
    static std::string BackgroundKey(const Background& background) { return "dinocard_background_" + background.key; }
    // The card's editor data for the table.
    static nlohmann::ordered_json EditorData(const Table& table);

    // Reads the table, writes the icons, the backgrounds and the editor data into data/ and puts
    // the backgrounds into the packaged catalogue.
    static bool Run(const std::filesystem::path& dataDir, const std::filesystem::path& tableFile, std::string* error);
};

}  // namespace zel::tools
