/*
 * Makes the picture and data files of the dinosaur cards from a table of familiar things and
 * background colours. Run drives the work: ReadTable checks the whole table before anything is
 * drawn, then the icons are written, then the backgrounds, and last the asset catalogue and the
 * editor file that refer to them. A step that fails leaves its reason in error and ends the run,
 * while files written before it stay. The landscapes use no random numbers; colours, the volcano
 * flag and the position in the table decide each picture.
 */
#include "tools/generator/DinosaurCardContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/core/Files.h"
#include "tools/generator/PictureCards.h"

namespace zel::tools {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979;

// Returns false so that a check can store its reason and leave in one statement.
bool Failed(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// The share t is held between 0 and 1, so callers may pass a gradient that runs past its ends. The
// channels are subtracted as int, which lets a colour darken as well as lighten: from 100 to 200
// at 0.25 gives 125. The result is opaque whatever the inputs' alpha.
Rgba Mix(Rgba a, Rgba b, double t) {
    auto c = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), 255};
}

std::optional<Rgba> ColourOf(const json& row, const char* field) {
    if (!row.contains(field) || !row.at(field).is_array() || row.at(field).size() != 3) return std::nullopt;
    Rgba c;
    uint8_t* channels[3] = {&c.r, &c.g, &c.b};
    for (int i = 0; i < 3; ++i) {
        const json& v = row.at(field).at(static_cast<size_t>(i));
        // The range is tested before the cast, since 256 stored in a uint8_t would wrap to 0.
        // Fractions are refused as well.
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255) return std::nullopt;
        *channels[i] = static_cast<uint8_t>(v.get<int>());
    }
    return c;
}

// A ridge line across the picture: gentle waves of the given height around `base` (pixels from
// the top), everything below it filled, darkening a little downward so the hills read as round.
void FillRidge(Canvas& canvas, double base, double height, double waves, double phase, Rgba colour) {
    std::vector<glm::dvec2> outline;
    // A point every four pixels is enough for such slow waves. The loop includes x equal to the
    // width, so the line reaches the right edge when the width is a multiple of four.
    for (int x = 0; x <= canvas.width; x += 4) {
        const double t = static_cast<double>(x) / canvas.width;
        // The weights 0.6 and 0.4 add up to 1, so the line stays within height of base on either
        // side. DrawBackground depends on this to hide the volcano's foot.
        const double y = base - height * (0.6 * std::sin(t * waves * 2 * kPi + phase) + 0.4 * std::sin(t * waves * 5.3 + phase * 1.7));
        outline.push_back({static_cast<double>(x), y});
    }
    // The two lower corners close the outline along the bottom edge, so everything under the line
    // is filled.
    outline.push_back({static_cast<double>(canvas.width), static_cast<double>(canvas.height)});
    outline.push_back({0.0, static_cast<double>(canvas.height)});
    const Rgba shadow = Mix(colour, {40, 40, 40, 255}, 0.25);
    const double top = base - height;
    canvas.FillEvenOdd({outline}, [&](Rgba& p, int x, int y) {
        // A light from the upper left: lighter on the left, darker lower down.
        const double across = 0.08 * (static_cast<double>(x) / canvas.width - 0.5);
        // Shading starts at the highest point the line can reach and is complete 2.5 heights and
        // one pixel below it: 151 pixels for a height of 60. The 1 keeps the divisor above zero.
        // The sideways term runs from -0.04 to 0.04, and Mix clamps a sum below zero.
        p = Mix(colour, shadow, (y - top) / (2.5 * height + 1) + across);
    });
}

}  // namespace

std::optional<DinosaurCardContent::Table> DinosaurCardContent::ReadTable(const json& table, std::string* error) {
    Table out;
    auto things = [&](const char* list, std::vector<Thing>& into) {
        if (!table.contains(list) || !table.at(list).is_array() || table.at(list).empty())
            return Failed(error, std::string("familiar-things.json: '") + list + "' should be a list of things");
        for (const json& row : table.at(list)) {
            Thing t;
            // value() with a null default makes a missing field fail the type test without an
            // exception. The test for an object comes first, because value() throws on other
            // types.
            if (!row.is_object() || !row.value("key", json()).is_string() || !row.value("name", json()).is_string() ||
                !row.value("glyph", json()).is_string() || !row.value("value", json()).is_number())
                return Failed(error, std::string("familiar-things.json: a row of '") + list + "' needs key, name, glyph and value");
            t.key = row.at("key");
            t.name = row.at("name");
            t.glyph = row.at("glyph");
            t.value = row.at("value").get<double>();
            // Written as a negation so that a value that is not a number would be refused too.
            if (!(t.value > 0) || t.key.empty())
                return Failed(error, std::string("familiar-things.json: '") + t.key + "' of '" + list + "' needs a key and a value above 0");
            into.push_back(t);
        }
        return true;
    };
    // The second list is read only when the first one passed, so the first reason found is the one
    // reported.
    if (!things("length", out.length) || !things("weight", out.weight)) return std::nullopt;
    if (!table.contains("backgrounds") || !table.at("backgrounds").is_array() || table.at("backgrounds").empty())
    {
        *error = "familiar-things.json: 'backgrounds' should be a list";
        return std::nullopt;
    }
    for (const json& row : table.at("backgrounds")) {
        Background b;
        const auto sky = ColourOf(row, "sky"), horizon = ColourOf(row, "horizon"), far = ColourOf(row, "far"), near = ColourOf(row, "near"),
                   ground = ColourOf(row, "ground");
        // All five colours have to be present before the optionals are opened below; volcano alone
        // may be left out and then means false.
        if (!row.value("key", json()).is_string() || !sky || !horizon || !far || !near || !ground)
        {
            *error = "familiar-things.json: a background needs a key and the colours sky, horizon, far, near, ground";
            return std::nullopt;
        }
        b.key = row.at("key");
        b.volcano = row.value("volcano", false);
        b.sky = *sky;
        b.horizon = *horizon;
        b.far = *far;
        b.near = *near;
        b.ground = *ground;
        out.backgrounds.push_back(b);
    }
    return out;
}

Canvas DinosaurCardContent::DrawBackground(const Background& b, int index) {
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    // The horizon lies at 58 percent of the height and is the reference for all the shapes. Layers
    // are painted from back to front, each covering part of the earlier ones: sky, sun, volcano,
    // three ridges, ground.
    const double horizon = kBackgroundHeight * 0.58;
    for (int y = 0; y < kBackgroundHeight; ++y) {
        // The exponent holds the sky colour longer near the top: halfway down to the horizon only
        // about a third of the horizon colour is mixed in. Below the horizon the share passes 1
        // and Mix clamps it.
        const Rgba row = Mix(b.sky, b.horizon, std::pow(y / horizon, 1.6));
        for (int x = 0; x < kBackgroundWidth; ++x) canvas.At(x, y) = row;
    }
    // Moves the phases of the ridges by the picture's index, so backgrounds that follow each other
    // get different hills.
    const double shift = 1.9 * index;
    // A pale sun behind the hills, on the other side every other picture.
    canvas.FillCircle(kBackgroundWidth * (index % 2 == 0 ? 0.72 : 0.28), horizon * 0.45, 56, Mix(b.horizon, {255, 255, 255, 255}, 0.6));
    if (b.volcano) {
        // The smoke puffs climb and drift to the right, growing from radius 26 to 58 while their
        // grey share falls from 0.35 to 0.15.
        const double cx = kBackgroundWidth * 0.4, top = horizon - 170;
        // Smoke first, so the cone stands in front of it.
        for (int k = 0; k < 5; ++k)
            canvas.FillCircle(cx + 18 * k, top - 30 - 42 * k, 26 + 8 * k, Mix(b.horizon, {140, 130, 130, 255}, 0.35 - 0.05 * k));
        // The foot of the cone lies 20 below the horizon. The first ridge has base -40 and height
        // 60, so its line does not sink below that level and covers the foot.
        canvas.FillEvenOdd({{{cx - 40, top}, {cx + 40, top}, {cx + 190, horizon + 20}, {cx - 190, horizon + 20}}}, Mix(b.far, {90, 70, 70, 255}, 0.35));
    }
    // The farthest ridge is blended toward the horizon colour to look hazy. The order of the three
    // calls matters, since each ridge fills everything below its own line.
    FillRidge(canvas, horizon - 40, 60, 1.3, 0.4 + shift, Mix(b.far, b.horizon, 0.35));
    FillRidge(canvas, horizon + 10, 46, 2.1, 2.0 + shift, b.far);
    FillRidge(canvas, horizon + 90, 36, 1.7, 4.1 + shift, b.near);
    // The ground fades a little toward the bottom, where the card's text sits.
    for (int y = static_cast<int>(horizon + 150); y < kBackgroundHeight; ++y) {
        // The share of white grows from 0 at the first ground row to nearly 0.35 at the bottom.
        // The ground begins 150 below the horizon, under the lowest point of the near ridge at 90
        // + 36 = 126, so no gap opens between them.
        const Rgba row = Mix(b.ground, {255, 255, 255, 255}, 0.35 * (y - horizon - 150) / (kBackgroundHeight - horizon - 150));
        for (int x = 0; x < kBackgroundWidth; ++x) canvas.At(x, y) = row;
    }
    return canvas;
}

ordered_json DinosaurCardContent::EditorData(const Table& table) {
    auto rows = [](const std::vector<Thing>& things) {
        // Starts as an explicit array, so a list without things would be written as [] and not as
        // null.
        ordered_json list = ordered_json::array();
        for (const Thing& t : things) list.push_back({{"name", t.name}, {"icon", IconPath(t)}, {"value", t.value}});
        return list;
    };
    ordered_json backgrounds = ordered_json::array();
    for (const Background& b : table.backgrounds) backgrounds.push_back(BackgroundKey(b));
    return {{"comment", "The dinosaur card's editor values, made by zel_make_dinosaur_card_content from tools/sample-data/familiar-things.json: "
                        "the familiar things of the length and weight rows in the order the search prefers them (value in metres or "
                        "kilograms, icon by path), and the card backgrounds by asset key."},
            {"lengthRepresentatives", rows(table.length)},
            {"weightRepresentatives", rows(table.weight)},
            {"backgroundSprites", backgrounds}};
}

bool DinosaurCardContent::Run(const fs::path& dataDir, const fs::path& tableFile, std::string* error) {
    std::ifstream in(tableFile);
    // With exceptions switched off, a file that cannot be opened and one with bad syntax both come
    // back as a discarded value.
    const json source = json::parse(in, nullptr, false);
    if (source.is_discarded()) return Failed(error, "cannot read " + tableFile.string());
    const auto table = ReadTable(source, error);
    if (!table) return false;
    auto cards = PictureCards::Open(PictureFonts{}, error);
    if (!cards) return false;

    std::set<std::string> drawn;
    for (const auto* list : {&table->length, &table->weight}) {
        for (const Thing& thing : *list) {
            // A thing may stand in both lists under one key. It is drawn once, with the glyph of
            // the row met first, lengths before weights.
            if (!drawn.insert(thing.key).second) continue;
            Canvas icon(kIconSize, kIconSize);
            if (!cards->DrawGlyph(icon, thing.glyph, kIconSize * 0.5, kIconSize * 0.5, kIconSize * 0.86))
                return Failed(error, "the emoji font has no glyph " + thing.glyph + " for " + thing.name);
            if (!WritePng(dataDir / IconPath(thing), icon, error)) return false;
        }
    }

    // The catalogue is hand-written: its order of entries and fields stays as it is.
    std::ifstream catalogIn(dataDir / "AssetCatalog.json");
    ordered_json catalog = ordered_json::parse(catalogIn, nullptr, false);
    if (catalog.is_discarded() || !catalog.contains("assets")) return Failed(error, "data/AssetCatalog.json has no asset list");
    auto& assets = catalog.at("assets");
    // Earlier background entries are dropped by their key prefix and added again below, so
    // repeated runs do not pile them up and backgrounds gone from the table leave the catalogue.
    // This holds only while BackgroundKey gives keys with this prefix. Picture files are not
    // deleted here.
    assets.erase(std::remove_if(assets.begin(), assets.end(),
                                [](const ordered_json& a) { return a.value("key", "").rfind("dinocard_background_", 0) == 0; }),
                 assets.end());
    for (std::size_t i = 0; i < table->backgrounds.size(); ++i) {
        const Background& background = table->backgrounds[i];
        const std::string path = "Pictures/" + BackgroundKey(background) + ".png";
        // The index shapes the picture as well, through the side of the sun and the phases of the
        // hills, so reordering the table changes the drawings.
        if (!WritePng(dataDir / path, DrawBackground(background, static_cast<int>(i)), error)) return false;
        assets.push_back({{"key", BackgroundKey(background)}, {"type", "sprite"}, {"path", path}, {"labels", {"dinosaurCardBackgrounds"}}});
    }
    // Written after all the pictures, so a run that fails while drawing leaves the old catalogue
    // in place.
    if (!engine::files::WriteAtomic(dataDir / "AssetCatalog.json", catalog.dump(2) + "\n"))
        return Failed(error, "cannot write data/AssetCatalog.json");
    if (!engine::files::WriteAtomic(dataDir / "Editor" / "DinosaurCard.json", EditorData(*table).dump(2) + "\n"))
        return Failed(error, "cannot write data/Editor/DinosaurCard.json");
    return true;
}

}  // namespace zel::tools
