#pragma once
// The sample content of the mini-games, made from the content records and the hand-written table
// tools/sample-data/guess-picture.json: the three guess-the-picture tables (flags of every
// sovereign state by its Chinese name as the catalogue holds it; every knowledge place with wrong
// answers of its own category; cities with picture cards and captions), the city picture cards and
// the jigsaw's knob template.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/generator/CountryReview.h"
#include "tools/generator/Raster.h"

namespace zel::tools {

struct GuessCity {
    std::string name, key, glyph, caption;
    int difficulty = 1;
    bool chinese = false;
};

struct MiniGameTables {
    std::string flags, places, cities;
    std::vector<GuessCity> cityList;
};

class MiniGameContent {
public:
    // A knowledge place as the tables need it.
    struct Place {
        std::string itemID, nameCN;
        double latitude = 0, longitude = 0;
    };

    // The tables from the country records (the "Countries" list), the places by category and the
    // hand table; none with the reason when an input is incomplete (a state without a record, a
    // tier naming no state, a place without familiarity, a line with too few wrong answers).
    static std::optional<MiniGameTables> BuildTables(const nlohmann::json& countries, const CountryReview& review,
                                                     const std::map<std::string, std::vector<Place>>& placesByCategory,
                                                     const nlohmann::json& hand, std::string* error);
    // A wrong answer's difficulty for a place: its familiarity plus its closeness.
    static int WrongAnswerDifficulty(const Place& correct, const Place& wrong, int wrongFamiliarity);
    // Great-circle distance in kilometres.
    static double DistanceKm(const Place& a, const Place& b);
    // The knob on a top edge, width along the edge and height outwards, row 0 (the bottom of the
    // picture) at the edge.
    static Canvas KnobTemplate(int width, int height);

    // Reads data/ and the tables folder and writes the tables, the city cards, the knob and the
    // catalogue entries of the city cards into data/.
    static bool Run(const std::filesystem::path& dataDir, const std::filesystem::path& tablesDir, std::string* error);
};

}  // namespace zel::tools
