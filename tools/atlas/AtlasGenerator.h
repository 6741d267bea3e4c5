#pragma once
// The history atlas generator: reads the snapshots of the historical basemaps, applies the reviewed
// name and correction tables, draws every display year on the grid, traces and simplifies the
// regions, colours the entities and writes the atlas database with its border files.
//
// Output (a folder): "HistoryAtlas.sqlite" with the tables Years, Labels, Countries and Borders
// (indexed on the columns the queries join), and "Borders/<RRGGBB>_borders", one border file per
// colour of a drawn region: the colour text, then "<region id>:<lat>,<lon>,<lat>,<lon>,..." per
// region. The same input gives the same bytes.

#include "tools/atlas/AtlasReview.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

struct AtlasPlace {
    std::string id;
    int startYear = 0;
};

struct AtlasYearSetting {
    std::string title;
    bool approximate = false;
};

struct AtlasInputs {
    std::filesystem::path sourceFolder;
    AtlasReview review;
    // Title and approximate flag per display year (a display year without one stops the generator).
    std::map<int, AtlasYearSetting> years;
    // The sample's historical places; each goes to the display year nearest its start year (the
    // earlier one on a tie), those starting after kLastPlaceYear to none (the mixed view).
    std::vector<AtlasPlace> places;
    // Snapshots after this year are left out (later ones are the mixed view), and so are years a
    // signed 16-bit year cannot hold.
    int lastDisplayYear = 1900;
    double cell = 0.1;
    double tolerance = 1.5;
    int minCells = 3;
    // A name is shown when its spot lies this many cells inside its patch and the patch has this
    // many cells.
    int labelDepth = 6;
    int labelCells = 150;
    // Also writes a picture of every year's regions into this folder when set.
    std::filesystem::path debugPictures;
};

struct AtlasYearReport {
    int year = 0;
    int regions = 0;
    int newRegions = 0;
    int labels = 0;
    int shownLabels = 0;
    int points = 0;
};

struct AtlasReport {
    std::vector<AtlasYearReport> years;
    // Source names the name table lacks: shown in English.
    std::vector<std::string> untranslated;
    // Entities a snapshot shows outside their span; the generator fails on any.
    std::vector<std::string> outsideSpan;
    int entities = 0;
    int colors = 0;
    int regions = 0;
};

class AtlasGenerator {
public:
    static constexpr int kLastPlaceYear = 1896;

    // Reads the reviewed tables' texts and the years file (JSON: {"<year>": {"title", "approximate"}}).
    static std::optional<AtlasInputs> ReadInputs(const std::filesystem::path& sourceFolder, const std::filesystem::path& namesFile,
                                                 const std::filesystem::path& correctionsFile, const std::filesystem::path& yearsFile,
                                                 const std::filesystem::path& placesFile, std::string* error);

    // Writes the atlas into `outFolder` (made when missing; its old atlas files are replaced).
    static bool Generate(const AtlasInputs& inputs, const std::filesystem::path& outFolder, AtlasReport& report, std::string* error);

    // The display-year text of a year: "c.-10000" for an approximate one.
    static std::string DisplayYearText(int year, bool approximate);
};

}  // namespace zel::tools
