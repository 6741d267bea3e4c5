// zel_make_theme_pictures: the pictures of the history and primordial draw settings
// (data/Editor/ThemeDrawSettings.json), drawn as round markers of a colour emoji glyph: one icon per
// kind of historical place and the three diet badges of the dinosaurs.
//   zel_make_theme_pictures DATA_DIR
#include "tools/generator/PictureCards.h"

#include <cstdio>
#include <string>

using namespace zel::tools;

// Opens the picture cards once and then tries every row of the table, so one missing glyph or
// failed write does not keep the later pictures from being made. The exit status is 2 for a wrong
// argument count, 1 when the cards do not open or at least one picture fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_make_theme_pictures DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path pictures = std::filesystem::path(argv[1]) / "Pictures";
    std::string error;
    auto cards = PictureCards::Open(PictureFonts{}, &error);
    if (!cards) {
        std::fprintf(stderr, "zel_make_theme_pictures: %s\n", error.c_str());
        return 1;
    }
    // `file` is a bare name: the folder and extension are added on writing, so "diet_carnivore"
    // ends up as DATA_DIR/Pictures/diet_carnivore.png.
    struct Item {
        const char* file;
        const char* glyph;
        Rgba tint;
    };
    // In the order of eHistoricalPlaceType, then the diets.
    const Item items[] = {
        {"historyicon_Construction", "🏛", {176, 132, 80, 255}}, {"historyicon_Culture", "🎨", {214, 104, 160, 255}},
        {"historyicon_Diplomacy", "🤝", {90, 150, 210, 255}},    {"historyicon_Disaster", "🌋", {210, 90, 60, 255}},
        {"historyicon_Economy", "💰", {220, 180, 60, 255}},      {"historyicon_Independence", "🚩", {200, 60, 60, 255}},
        {"historyicon_Nation", "👑", {200, 160, 40, 255}},       {"historyicon_Pandemic", "🦠", {110, 170, 90, 255}},
        {"historyicon_Politics", "📜", {150, 120, 90, 255}},     {"historyicon_Religion", "🕊", {130, 160, 200, 255}},
        {"historyicon_Voyage", "⛵", {60, 140, 200, 255}},       {"historyicon_War", "⚔", {150, 60, 60, 255}},
        {"historyicon_Wonder", "✨", {230, 170, 40, 255}},       {"historyicon_Science", "🔭", {90, 110, 190, 255}},
        {"historyicon_Shipwreck", "⚓", {60, 100, 150, 255}},    {"historyicon_Space", "🚀", {80, 80, 160, 255}},
        {"historyicon_Sport", "🏅", {230, 140, 50, 255}},        {"historyicon_Surrender", "🏳", {150, 150, 150, 255}},
        {"historyicon_Technology", "⚙", {110, 130, 140, 255}},   {"historyicon_Label", "📍", {200, 80, 80, 255}},
        {"diet_carnivore", "🥩", {200, 70, 60, 255}},            {"diet_herbivore", "🌿", {80, 170, 80, 255}},
        {"diet_piscivore", "🐟", {60, 130, 200, 255}},
    };
    int failed = 0;
    for (const Item& item : items) {
        const auto marker = cards->Marker(item.glyph, item.tint);
        // The marker test must come first, because the marker is dereferenced for WritePng. The
        // message below repeats the test: without a marker no write was tried, so `error` could
        // still hold an earlier picture's text.
        if (!marker || !WritePng(pictures / (std::string(item.file) + ".png"), *marker, &error)) {
            std::fprintf(stderr, "zel_make_theme_pictures: %s: %s\n", item.file, marker ? error.c_str() : "the emoji font lacks the glyph");
            ++failed;
        }
    }
    // The count is folded into 0 or 1: two failures among the 23 rows still give 1, after the
    // other 21 were tried.
    return failed == 0 ? 0 : 1;
}
