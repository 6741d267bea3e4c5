/*
 * Turns the content records and a hand-written table into guessing-round text tables, city picture
 * cards, catalogue entries and a jigsaw knob picture. Run loads the inputs and hands them to
 * BuildTables, which touches no files and returns either the complete tables or none. Only then
 * does Run start writing: first the tables, then one card per city, then the catalogue, last the
 * knob. The first failure ends the run with its reason in the error string, and files written
 * before it stay on disk.
 */
#include "tools/generator/MiniGameContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/generator/PictureCards.h"

namespace zel::tools {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The constant false lets a caller record the reason and leave in one statement. A null error is
// allowed here and just drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The third argument of parse turns exceptions off, so broken text comes back as a discarded value
// and is reported as none, the same way as a file that does not open.
std::optional<json> ReadJson(const fs::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        Fail(error, "cannot read " + path.string());
        return std::nullopt;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        Fail(error, path.string() + " is no JSON");
        return std::nullopt;
    }
    return doc;
}

// The parent folders are made first because an ofstream does not create them. Binary mode keeps
// each line end a single \n on every platform.
bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out ? true : Fail(error, "cannot write " + path.string());
}

// A line of a table must not hold the separators of its format.
bool Plain(const std::string& text) { return text.find_first_of(":;,\n\r") == std::string::npos && !text.empty(); }

}  // namespace

// Spherical law of cosines on a sphere of 6371 km radius, with degrees turned into radians by k.
// Two points on the equator 90 degrees apart give c = 0, so acos is pi/2 and the result is about
// 10008 km.
double MiniGameContent::DistanceKm(const Place& a, const Place& b) {
    const double k = M_PI / 180.0;
    const double c = std::sin(a.latitude * k) * std::sin(b.latitude * k) +
                     std::cos(a.latitude * k) * std::cos(b.latitude * k) * std::cos((a.longitude - b.longitude) * k);
    // Rounding can push c slightly past 1 for equal or nearly equal places, and acos would then
    // give NaN.
    return 6371.0 * std::acos(std::clamp(c, -1.0, 1.0));
}

// Nearer places are harder to tell apart, so closeness adds 0, 1 or 2. The limits themselves
// belong to the nearer band: exactly 8000 km adds 1 and exactly 3000 km adds 2. A wrong answer of
// familiarity 2 at 5000 km gets 2 + 1 = 3.
int MiniGameContent::WrongAnswerDifficulty(const Place& correct, const Place& wrong, int wrongFamiliarity) {
    const double d = DistanceKm(correct, wrong);
    const int closeness = d > 8000.0 ? 0 : (d > 3000.0 ? 1 : 2);
    return wrongFamiliarity + closeness;
}

std::optional<MiniGameTables> MiniGameContent::BuildTables(const json& countries, const CountryReview& review,
                                                           const std::map<std::string, std::vector<Place>>& placesByCategory, const json& hand,
                                                           std::string* error) {
    MiniGameTables tables;
    // ---- Flags: every sovereign state, never a region ----
    struct Flag {
        std::string name;
        int difficulty = 0, order = 0;
    };
    // The hand table lists names under each tier; this turns it round to look up a tier by name. A
    // name listed under two tiers keeps the one visited last.
    std::map<std::string, int> tierOf;
    for (const auto& [tier, names] : hand.at("flags").at("tiers").items())
        for (const json& n : names) tierOf[n.get<std::string>()] = std::stoi(tier);
    std::vector<Flag> flags;
    std::set<std::string> states;
    for (const json& c : countries) {
        const std::string code = c.value("Abbreviation", "");
        if (!review.IsSovereign(code)) continue;
        states.insert(code);
        // A record without an Order gets 99999, which puts it behind lower orders of the same
        // difficulty and past any band limit below that number.
        Flag f{c.value("NameCN", ""), 0, c.value("Order", 99999)};
        if (!Plain(f.name)) {
            Fail(error, "state " + code + " has no usable Chinese name");
            return std::nullopt;
        }
        // A hand-set tier wins over the rank bands. Each matched name is erased, so whatever is
        // left in tierOf after the loop matched no sovereign state.
        if (auto it = tierOf.find(f.name); it != tierOf.end()) {
            f.difficulty = it->second;
            tierOf.erase(it);
        } else {
            // The first band that reaches the order wins, so bands must stand in rising order,
            // with the one lacking upToOrder last because it takes everything. With limits 30 and
            // 80, order 45 skips the first band and takes the second.
            for (const json& band : hand.at("flags").at("rankBands"))
                if (!band.contains("upToOrder") || f.order <= band["upToOrder"].get<int>()) {
                    f.difficulty = band.at("difficulty").get<int>();
                    break;
                }
        }
        flags.push_back(f);
    }
    if (!tierOf.empty()) {
        Fail(error, "the flag tiers name " + tierOf.begin()->first + ", which is no state of the catalogue");
        return std::nullopt;
    }
    // The loop above sees only records that exist, so a member without one has to be looked for
    // from the other side.
    for (const std::string& code : review.UnMembers())
        if (!states.count(code)) {
            Fail(error, "UN member " + code + " has no country record");
            return std::nullopt;
        }
    // Easiest first, then by catalogue order; states equal in both keep the sequence of their
    // records.
    std::stable_sort(flags.begin(), flags.end(), [](const Flag& a, const Flag& b) {
        return a.difficulty != b.difficulty ? a.difficulty < b.difficulty : a.order < b.order;
    });
    for (const Flag& f : flags) tables.flags += f.name + "," + std::to_string(f.difficulty) + "\n";

    // ---- Places: wrong answers of the place's own category ----
    const json& familiarity = hand.at("places").at("familiarity");
    // All places are checked before any line is built, because a place's line also reads the
    // familiarity of places that come later in its category.
    for (const auto& [category, places] : placesByCategory)
        for (const Place& p : places)
            if (!familiarity.contains(p.itemID)) {
                Fail(error, "place " + p.itemID + " (" + category + ") has no familiarity");
                return std::nullopt;
            }
    for (const auto& [category, places] : placesByCategory)
        for (const Place& p : places) {
            if (!Plain(p.nameCN)) {
                Fail(error, "place " + p.itemID + " has no usable Chinese name");
                return std::nullopt;
            }
            // A line reads place:wrong,difficulty;wrong,difficulty, for example A:B,2;C,3.
            std::string line = p.nameCN + ":";
            std::set<int> difficulties;
            bool first = true;
            for (const Place& w : places) {
                if (w.itemID == p.itemID) continue;
                const int d = WrongAnswerDifficulty(p, w, familiarity.at(w.itemID).get<int>());
                difficulties.insert(d);
                line += (first ? "" : ";") + w.nameCN + "," + std::to_string(d);
                first = false;
            }
            // Two different difficulties need at least two wrong answers, so a category of one or
            // two places fails here, as does a place whose wrong answers all score the same.
            if (difficulties.size() < 2) {
                Fail(error, "place " + p.itemID + " has no two wrong answers of different difficulty");
                return std::nullopt;
            }
            tables.places += line + "\n";
        }

    // ---- Cities ----
    std::set<std::string> keys;
    for (const json& c : hand.at("cities").at("list")) {
        GuessCity city{c.at("name"), c.at("key"), c.at("glyph"), c.at("caption"), c.at("difficulty"), c.at("chinese")};
        // The key must be unique because it names both the picture file and the catalogue entry.
        // The insert stands last, so a key is recorded only once the other fields have passed.
        if (!Plain(city.name) || !Plain(city.caption) || !Plain(city.key) || !keys.insert(city.key).second) {
            Fail(error, "city " + city.name + " has a name, key or caption the table cannot hold (or a key used twice)");
            return std::nullopt;
        }
        tables.cities += city.name + "," + city.key + "," + city.caption + "," + std::to_string(city.difficulty) + "," + (city.chinese ? "1" : "0") + "\n";
        // The glyph is not part of the text line; the list carries it to Run, which draws the card
        // from it.
        tables.cityList.push_back(city);
    }
    return tables;
}

// Makes a white picture whose alpha is the share of 16 sample points per pixel that fall inside
// the shape; 8 of 16 give alpha 128.
Canvas MiniGameContent::KnobTemplate(int width, int height) {
    // A round head on a neck that flares into the edge, the classic jigsaw knob.
    Canvas knob(width, height);
    // The head's top ends one pixel below the outer border, as cy + r = height - 1. Width 100 and
    // height 60 give r = 27.5 and cy = 31.5. The height must exceed r + 1, since cy is a divisor
    // below.
    const double cx = width * 0.5, r = width * 0.275, cy = height - r - 1.0;
    const double neck = width * 0.11;
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples;
                    // Canvas rows run down; the template's row 0 (the edge) is the picture's bottom row.
                    const double up = height - (y + (sy + 0.5) / kSamples);
                    const bool head = std::hypot(px - cx, up - cy) <= r;
                    const double t = std::clamp(up / cy, 0.0, 1.0);
                    // The half-width of the neck shrinks from 0.21 of the width at the edge to
                    // 0.11 at the head's centre; for width 100 that is 21, then 13.5 halfway, then
                    // 11 pixels. The stem can stop at cy because the head is wider there and hides
                    // its end.
                    const bool stem = up <= cy && std::abs(px - cx) <= neck + width * 0.1 * (1.0 - t) * (1.0 - t);
                    inside += head || stem;
                }
            const auto a = static_cast<uint8_t>(std::lround(255.0 * inside / (kSamples * kSamples)));
            knob.At(x, y) = {255, 255, 255, a};
        }
    return knob;
}

bool MiniGameContent::Run(const fs::path& dataDir, const fs::path& tablesDir, std::string* error) {
    auto countries = ReadJson(dataDir / "MaroviCountryDataAsset.json", error);
    auto hand = ReadJson(tablesDir / "guess-picture.json", error);
    auto review = CountryReview::Load(tablesDir / "country-review.json", error);
    if (!countries || !hand || !review) return false;
    std::map<std::string, std::vector<Place>> places;
    // The list names are spelled out because they do not follow one plural rule; the category also
    // forms the file name.
    const std::pair<const char*, const char*> sets[] = {{"Animal", "Animals"},     {"Wonder", "Wonders"},       {"Culture", "Cultures"},
                                                        {"Scenery", "Sceneries"}, {"Transport", "Transports"}, {"People", "PeopleList"}};
    for (auto [category, list] : sets) {
        auto doc = ReadJson(dataDir / (std::string("Marovi") + category + "DataAsset.json"), error);
        if (!doc) return false;
        for (const json& r : doc->at(list))
            places[category].push_back({r.at("itemID"), r.at("NameCN"), r.at("latitude").get<double>(), r.at("longitude").get<double>()});
    }
    auto tables = BuildTables(countries->at("Countries"), *review, places, *hand, error);
    if (!tables) return false;
    const fs::path resources = dataDir / "Resources" / "GuessPicture";
    if (!WriteText(resources / "guessPictureFlags.txt", tables->flags, error) || !WriteText(resources / "guessPicturePlaces.txt", tables->places, error) ||
        !WriteText(resources / "guessPictureCities.txt", tables->cities, error))
        return false;

    auto cards = PictureCards::Open(PictureFonts{}, error);
    if (!cards) return false;
    // The catalogue is hand-written: its order of entries and fields stays as it is.
    std::ifstream catalogIn(dataDir / "AssetCatalog.json");
    // The ordered type keeps fields as written, where the plain json type would sort them by name.
    // An unreadable catalogue must stop the run, because the whole file is written back below.
    nlohmann::ordered_json catalog = nlohmann::ordered_json::parse(catalogIn, nullptr, false);
    if (catalog.is_discarded() || !catalog.contains("assets")) return Fail(error, "data/AssetCatalog.json has no asset list");
    auto& assets = catalog.at("assets");
    // Entries of earlier runs go first, so a repeated run adds no duplicates and a city dropped
    // from the table loses its entry. The prefix must match the key built in the loop below.
    assets.erase(std::remove_if(assets.begin(), assets.end(),
                                [](const nlohmann::ordered_json& a) { return a.value("key", "").rfind("guessCity_", 0) == 0; }),
                 assets.end());
    for (const GuessCity& city : tables->cityList) {
        // Cities of China on warm cards, the others on cool ones.
        const Rgba tint = city.chinese ? Rgba{232, 120, 80, 255} : Rgba{80, 140, 220, 255};
        auto card = cards->UntitledCard(city.glyph, tint);
        if (!card) return Fail(error, "the emoji font has no glyph " + city.glyph + " for " + city.name);
        const std::string key = "guessCity_" + city.key + "_image";
        if (!WritePng(dataDir / "Pictures" / (key + ".png"), *card, error)) return false;
        assets.push_back({{"key", key}, {"type", "sprite"}, {"path", "Pictures/" + key + ".png"}, {"labels", {"guessCityPictures"}}});
    }
    // Written after the last card, so a card that fails leaves the catalogue on disk as it was.
    if (!WriteText(dataDir / "AssetCatalog.json", catalog.dump(2) + "\n", error)) return false;
    const json& knob = hand->at("knob");
    fs::create_directories(dataDir / "Jigsaw");
    return WritePng(dataDir / "Jigsaw" / "KnobTemplate.png", KnobTemplate(knob.at("width"), knob.at("height")), error);
}

}  // namespace zel::tools
