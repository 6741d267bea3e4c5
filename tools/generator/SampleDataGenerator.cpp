/*
 * Builds the sample data set from atlas outlines, ISO lists, city data and reviewed tables, and
 * writes it as a frontier file, JSON assets and pictures. Run sets the order: load the sources,
 * build the detailed and coarse atlases, find neighbours, gather country facts, then write.
 * hiRes_, facts_ and neighbours_ share one index per country, and countryByAlpha2_ maps a code to
 * it, so hiRes_ must not be reordered or shortened once the others exist. Problems go through
 * Fail, which counts them in errors_; many steps carry on after one so that a single run reports
 * several, and the count decides the final result.
 */
#include "tools/generator/SampleDataGenerator.h"

#include "globe/ZelGridGeometry.h"
#include "globe/ZelRegionGeo.h"
#include "tools/generator/PrimordialDrift.h"
#include "tools/generator/TsvRows.h"
#include "tools/geodata/CountryNeighbours.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>

namespace zel::tools {

using nlohmann::json;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// English names of the atlas entities whose short atlas names are abbreviated or spelled otherwise
// than the names the app's own lists use. The short name stays as an alias.
const std::map<std::string, std::string> kEnglishNames = {
    {"Dem. Rep. Congo", "Democratic Republic of the Congo"},
    {"Congo", "Republic of the Congo"},
    {"Central African Rep.", "Central African Republic"},
    {"Bosnia and Herz.", "Bosnia and Herzegovina"},
    {"Antigua and Barb.", "Antigua and Barbuda"},
    {"Dominican Rep.", "Dominican Republic"},
    {"Eq. Guinea", "Equatorial Guinea"},
    {"S. Sudan", "South Sudan"},
    {"W. Sahara", "Western Sahara"},
    {"Solomon Is.", "Solomon Islands"},
    {"Marshall Is.", "Marshall Islands"},
    {"N. Mariana Is.", "Northern Mariana Islands"},
    {"U.S. Virgin Is.", "United States Virgin Islands"},
    {"British Virgin Is.", "British Virgin Islands"},
    {"Cayman Is.", "Cayman Islands"},
    {"Turks and Caicos Is.", "Turks and Caicos Islands"},
    {"Falkland Is.", "Falkland Islands"},
    {"Pitcairn Is.", "Pitcairn Islands"},
    {"Cook Is.", "Cook Islands"},
    {"Faeroe Is.", "Faroe Islands"},
    {"Wallis and Futuna Is.", "Wallis and Futuna"},
    {"S. Geo. and the Is.", "South Georgia and the South Sandwich Islands"},
    {"Br. Indian Ocean Ter.", "British Indian Ocean Territory"},
    {"Fr. Polynesia", "French Polynesia"},
    {"Fr. S. Antarctic Lands", "French Southern and Antarctic Lands"},
    {"Heard I. and McDonald Is.", "Heard Island and McDonald Islands"},
    {"Ashmore and Cartier Is.", "Ashmore and Cartier Islands"},
    {"Indian Ocean Ter.", "Australian Indian Ocean Territories"},
    {"St. Vin. and Gren.", "Saint Vincent and the Grenadines"},
    {"St. Kitts and Nevis", "Saint Kitts and Nevis"},
    {"St. Pierre and Miquelon", "Saint Pierre and Miquelon"},
    {"St-Martin", "Saint Martin"},
    {"St-Barthélemy", "Saint Barthelemy"},
    {"São Tomé and Principe", "Sao Tome and Principe"},
    {"Curaçao", "Curacao"},
    {"Côte d'Ivoire", "Ivory Coast"},
    {"Åland", "Aland Islands"},
    {"eSwatini", "Eswatini"},
    {"Macedonia", "North Macedonia"},
    {"Vatican", "Vatican City"},
};

// Names the app's built-in lists look countries up by; the generator fails when one is missing.
const std::vector<std::string> kNamesTheAppLists = {
    "Russia", "Canada", "United States of America", "Australia", "Argentina", "Kazakhstan", "Sudan", "Algeria",
    "Democratic Republic of the Congo", "Greenland", "Indonesia", "China", "Saudi Arabia", "Malaysia", "Vietnam",
    "Thailand", "Fiji", "Pakistan", "France", "Norway", "Sweden", "Finland", "Japan", "Afghanistan", "India",
    "Israel"};
// The countries the country layer draws from the coarse outlines: they must exist in both sets.
const std::vector<std::string> kLowResSurfaceNames = {
    "Russia", "Canada", "United States of America", "Australia", "Argentina", "Kazakhstan", "Sudan", "Algeria",
    "Democratic Republic of the Congo", "Greenland", "Indonesia"};

// Entities without an ISO 3166-1 code (or sharing another's numeric code): a stand-in code, the
// Chinese name, the continent, the time zone of their main town and whether they appear only on
// the political map.
struct SpecialEntity {
    const char* code;
    const char* nameCN;
    const char* continent;
    const char* timeZone;
    bool politicalOnly;
};
// Keyed by the atlas's short name, not by the English name. CodeOfAtlasCountry and
// BuildCountryFacts both look here before the ISO list, so an entry wins over the numeric id the
// atlas gives.
const std::map<std::string, SpecialEntity> kSpecialEntities = {
    {"Indian Ocean Ter.", {"XI", "澳大利亚印度洋领地", "Oceania", "Indian/Christmas", true}},
    {"Ashmore and Cartier Is.", {"XA", "阿什莫尔和卡捷群岛", "Oceania", "Australia/Perth", true}},
};

// The values must be spelled as in the table of PrimordialDrift::Move, because
// PlacePrimordialRecords passes them there and a name it does not know does not move.
const std::map<std::string, std::string> kContinentNames = {
    {"AF", "Africa"}, {"AN", "Antarctica"}, {"AS", "Asia"}, {"EU", "Europe"},
    {"NA", "North America"}, {"OC", "Oceania"}, {"SA", "South America"}};

// json::parse throws on malformed or empty text. The exception is turned into a message with the
// path here, so callers only test the optional.
std::optional<json> ReadJsonFile(const fs::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        *error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

// ASCII identifier from an English name: letters and digits kept, accents dropped, words joined.
std::string MakeItemId(const std::string& name) {
    static const std::map<std::string, char> kAccents = {
        {"é", 'e'}, {"è", 'e'}, {"ç", 'c'}, {"ã", 'a'}, {"á", 'a'}, {"í", 'i'}, {"ó", 'o'}, {"ô", 'o'},
        {"Å", 'A'}, {"ü", 'u'}, {"ñ", 'n'}};
    std::string out;
    for (size_t i = 0; i < name.size();) {
        // Read as unsigned so that the bytes of accented letters, which are negative where char is
        // signed, do not pass the ASCII test below.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            if (std::isalnum(c)) {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& [accent, plain] : kAccents) {
            // The whole UTF-8 sequence of the accented letter is compared, and i then skips all
            // its bytes.
            if (name.compare(i, accent.size(), accent) == 0) {
                out += plain;
                i += accent.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            // A letter that is not in the table is dropped byte by byte. Its trailing bytes match
            // no entry either, since each key begins with a lead byte.
            ++i;
        }
    }
    return out;
}

double CosLatArea(const GeoRing& ring) {
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        const double c = std::cos((a.x + b.x) * 0.5 * M_PI / 180.0);
        twice += (a.y * b.x - b.y * a.x) * c;
    }
    return std::abs(twice) * 0.5;
}

// The shoelace centroid of a ring. a is twice the signed area, so the usual divisor of six areas
// becomes 3 * a, and the sign cancels for either winding. A box over latitudes 0 to 2 and
// longitudes 0 to 4 gives a = 16, cy = 48 and cx = 96, hence (1, 2).
glm::dvec2 Centroid(const GeoRing& ring) {
    double a = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& p = ring[i];
        const auto& q = ring[(i + 1) % ring.size()];
        const double cross = p.y * q.x - q.y * p.x;  // x = lon, y = lat
        a += cross;
        cx += (p.y + q.y) * cross;
        cy += (p.x + q.x) * cross;
    }
    // A ring with almost no area would divide by nearly zero, so its first point stands in; an
    // empty ring gives (0, 0).
    if (std::abs(a) < 1e-12) {
        return ring.empty() ? glm::dvec2(0.0) : ring.front();
    }
    return {cy / (3.0 * a), cx / (3.0 * a)};  // (lat, lon)
}

// Coordinates and tunables are written with a few decimals instead of their float expansions.
// Rows of a hand-written tab-separated table (comment lines start with '#'); rows with fewer than
// the needed fields are reported through error and skipped.
std::vector<std::vector<std::string>> ReadTable(const fs::path& path, size_t fields, std::string* error) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path.string();
        return rows;
    }
    ForEachTsvRow(in, [&](int lineNumber, std::vector<std::string> row) {
        // Each message replaces the one before, so of several short rows the last is reported.
        // With no short row, error keeps what it held, and a caller that reads several tables can
        // test it once at the end.
        if (row.size() < fields) {
            *error = path.filename().string() + " line " + std::to_string(lineNumber) + " has fewer than " + std::to_string(fields) + " fields";
        } else {
            rows.push_back(std::move(row));
        }
        return true;
    });
    return rows;
}

// Halves round away from zero. Rounded(12.345678, 5) gives 12.34568.
double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string Lower(std::string s) {
    // std::tolower needs a value in the range of unsigned char, hence the parameter type. It works
    // on single bytes, not on whole UTF-8 letters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Returns false so that a caller can write return Fail(...) where it gives up. Where a caller goes
// on instead, the count still makes the later errors_ == 0 tests, and so Run, fail.
bool SampleDataGenerator::Fail(const std::string& message) {
    std::cerr << "error: " << message << "\n";
    ++errors_;
    return false;
}

void SampleDataGenerator::Note(const std::string& message) { std::cerr << "note: " << message << "\n"; }

bool SampleDataGenerator::WriteJson(const std::string& relativePath, const ordered_json& value) {
    const fs::path path = options_.dataDir / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << value.dump(1, '\t', false) << "\n";
    if (!out) {
        return Fail("cannot write " + path.string());
    }
    return true;
}

// Fills the member tables the later steps read. The order within matters little except for error:
// the tables share one message string, which is tested after the last of them. A missing file
// stops the load at once, while a bad row lets the remaining rows be read first.
bool SampleDataGenerator::LoadSources() {
    std::string error;
    auto load = [&](const fs::path& path, json& into) {
        auto value = ReadJsonFile(path, &error);
        if (!value) {
            return Fail(error);
        }
        into = std::move(*value);
        return true;
    };
    const fs::path iso = options_.shareDir / "iso-codes/json";
    const fs::path ex = options_.extractedDir;
    // The && chain stops at the first file that cannot be read, so only that one is reported.
    bool ok = load(iso / "iso_3166-1.json", iso3166_) && load(iso / "iso_4217.json", iso4217_) &&
              load(ex / "countries-list.json", countriesList_) && load(ex / "cities.json", cities_) &&
              load(ex / "versions.json", versions_) && load(ex / "licences.json", licences_);
    if (!ok) {
        return false;
    }
    const fs::path mo = options_.shareDir / "locale/zh_CN/LC_MESSAGES";
    // The catalogue is looked up by English ISO names in BuildCountryFacts; a name it lacks is
    // handled there, country by country.
    countryNamesZh_ = MoCatalog::Load(mo / "iso_3166-1.mo", &error);
    if (!countryNamesZh_) {
        return Fail(error);
    }
    currencyNamesZh_ = MoCatalog::Load(mo / "iso_4217.mo", &error);
    if (!currencyNamesZh_) {
        return Fail(error);
    }
    // zone.tab: country code, coordinates (+DDMM+DDDMM or with seconds), zone name.
    std::ifstream zones(options_.shareDir / "zoneinfo/zone.tab");
    if (!zones) {
        return Fail("cannot read zoneinfo/zone.tab (tzdata)");
    }
    // Reads one signed coordinate with the given count of degree digits: 2 for latitude, 3 for
    // longitude. "+353916" is 35 degrees, 39 minutes and 16 seconds, or about 35.654. Text without
    // seconds, such as "+3539", is just 3 + degreeDigits characters long, and its seconds count as
    // zero.
    auto parseCoord = [](const std::string& s, int degreeDigits) {
        const double sign = s[0] == '-' ? -1.0 : 1.0;
        const double deg = std::stod(s.substr(1, static_cast<size_t>(degreeDigits)));
        const double min = std::stod(s.substr(1 + static_cast<size_t>(degreeDigits), 2));
        const double sec = s.size() > static_cast<size_t>(3 + degreeDigits) ? std::stod(s.substr(3 + static_cast<size_t>(degreeDigits), 2)) : 0.0;
        // The sign applies to the whole sum, so "-0030" gives -0.5 although its degrees are zero.
        return sign * (deg + min / 60.0 + sec / 3600.0);
    };
    for (std::string line; std::getline(zones, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string code, coords, zone;
        fields >> code >> coords >> zone;
        // The search starts at 1 to pass over the latitude's own sign and find the one that opens
        // the longitude.
        const size_t split = coords.find_first_of("+-", 1);
        if (split == std::string::npos) {
            continue;
        }
        const std::string latText = coords.substr(0, split);
        const std::string lonText = coords.substr(split);
        const double lat = parseCoord(latText, 2);
        const double lon = parseCoord(lonText, 3);
        zonesByCountry_[code].push_back({zone, {lat, lon}});
    }
    // Hand-written Chinese city names, one "GeoNames id<TAB>English<TAB>Chinese" per line.
    for (const auto& row : ReadTable(options_.tablesDir / "city-names-zh.tsv", 3, &error)) {
        // Rows with a blank id or a blank Chinese name are left out, so a city still waiting for a
        // translation counts as having none.
        if (!row[0].empty() && !row[2].empty()) {
            cityNamesZh_[row[0]] = row[2];
        }
    }
    review_ = CountryReview::Load(options_.tablesDir / "country-review.json", &error);
    if (!review_) {
        return Fail(error);
    }
    {
        std::ifstream figures(options_.tablesDir / "country-figures.tsv");
        // An unreadable stream is not parsed, and the message below then says so instead of
        // showing a parse error.
        figures_ = figures ? CountryFigures::Parse(figures, &error) : std::nullopt;
        if (!figures_) {
            return Fail("country-figures.tsv: " + (figures ? error : std::string("cannot be read")));
        }
        std::ifstream positions(options_.tablesDir / "city-positions.tsv");
        cityPositions_ = positions ? CityPositions::Parse(positions, &error) : std::nullopt;
        if (!cityPositions_) {
            return Fail("city-positions.tsv: " + (positions ? error : std::string("cannot be read")));
        }
    }
    for (const auto& row : ReadTable(options_.tablesDir / "picture-glyphs.tsv", 2, &error)) {
        glyphs_[row[0]] = row[1];
    }
    for (const auto& row : ReadTable(options_.tablesDir / "primordial-sites.tsv", 3, &error)) {
        try {
            // Latitude first, then longitude, as CountryAt and PrimordialDrift::Move expect.
            // std::stod throws when a field does not begin with a number, and the row is reported
            // without stopping the loop.
            primordialSites_[row[0]] = {std::stod(row[1]), std::stod(row[2])};
        } catch (const std::exception&) {
            Fail("primordial-sites.tsv: the place of " + row[0] + " is not a pair of numbers");
        }
    }
    // ReadTable hands back its good rows even when it has set error, so the tables read above are
    // judged here. Without this test a short row would vanish silently.
    if (!error.empty()) {
        return Fail(error);
    }
    // Versions of the Debian data packages, recorded by regenerate.sh beside the extracted npm data.
    return load(ex / "debian-versions.json", debianVersions_) && errors_ == 0;
}

// Loads the outlines, named islands and ten-dash line that BuildAtlas later holds the atlas
// against, so it has to run before it. It also compares the globe's own dash table with the source
// and fails when the two have drifted apart.
bool SampleDataGenerator::LoadStandardMap() {
    std::string error;
    const auto source = ReadJsonFile(options_.extractedDir / "standard-map.json", &error);
    if (!source) {
        return Fail(error);
    }
    for (const json& unit : source->at("units")) {
        const std::string code = unit.at("code").get<std::string>();
        if (code == "-99") {
            continue;  // the units without a code are the ones the reviewed joins take care of
        }
        // Several units with the same code gather in one entry, since operator[] returns the entry
        // made earlier.
        StandardMapUnit& out = standardMap_[code];
        const json& parts = unit.at("parts");
        // parts runs beside polygons, one name for each polygon, so index has to advance with
        // every polygon, including those with an empty name.
        size_t index = 0;
        for (const json& polygon : unit.at("polygons")) {
            std::vector<GeoRing> rings;
            for (const json& ring : polygon) {
                rings.push_back(GeoRingRepair::FromLonLat(ring.get<std::vector<std::array<double, 2>>>()));
            }
            // Cleared for each polygon, because a non-empty error is what marks a failure after
            // the call.
            error.clear();
            const auto regions = GeoRingRepair::RegionsOfPolygon(rings, &error);
            if (!error.empty()) {
                return Fail("standard map " + code + ": " + error);
            }
            out.regions.insert(out.regions.end(), regions.begin(), regions.end());
            // A named part of the unit (the islands of China the annotated copy marks), but not the
            // regions drawn as units of their own.
            const std::string part = parts.at(index++).get<std::string>();
            if (!part.empty() && part.rfind("中国", 0) != 0) {
                // One polygon can become several regions. Each is stored as an island of its own
                // under the same name, so that FollowStandardMap can test and add them one at a
                // time.
                for (const GeoRing& ring : regions) {
                    out.islands.push_back({part, ring});
                }
            }
        }
    }
    // The ten-dash line is one of the globe's own lines, not a surface: its table must be the standard
    // map's, dash by dash, within about a kilometre.
    for (const json& dash : source->at("tenDashLine")) {
        const GeoRing outline = GeoRingRepair::FromLonLat(dash.get<std::vector<std::array<double, 2>>>());
        tenDashLine_.push_back(StandardMapMerge::CentreLineOfDash(outline));
        // An empty centre line means that the outline could not be reduced to a line.
        if (tenDashLine_.back().empty()) {
            return Fail("a dash of the standard map's ten-dash line is no thin outline");
        }
    }
    const auto& drawn = ZelGridGeometry::NineDashLineCoordinates();
    // The counts are compared before anything is indexed, here for the dashes and below for the
    // points of each dash. Order matters too: the same dashes in another sequence are taken as
    // different.
    bool same = drawn.size() == tenDashLine_.size();
    for (size_t i = 0; same && i < drawn.size(); ++i) {
        same = drawn[i].size() == tenDashLine_[i].size();
        for (size_t k = 0; same && k < drawn[i].size(); ++k) {
            // The distance is in plain degrees over latitude and longitude, and 0.01 is the
            // largest difference let through.
            same = glm::distance(glm::dvec2(drawn[i][k]), tenDashLine_[i][k]) < 0.01;
        }
    }
    if (!same) {
        // The message carries the expected points, latitude first, to seven significant digits,
        // which is enough to bring the globe's table into line with the source.
        std::ostringstream table;
        table.precision(7);
        for (const auto& dash : tenDashLine_) {
            table << "{";
            for (const auto& p : dash) {
                table << "{" << p.x << "f, " << p.y << "f}, ";
            }
            table << "},\n";
        }
        return Fail("the globe's ten-dash line (ZelGridGeometry::NineDashLineCoordinates) is not the standard map's; its dashes are:\n" +
                    table.str());
    }
    return true;
}

// Builds one atlas, "50m" for the detailed list or "110m" for the coarse one. Each feature's rings
// are repaired into flat regions, the whole list is then moved to the standard map, and only after
// that does FinishRegions turn the regions into records. Its result also depends on errors counted
// earlier, since it tests errors_ at the end.
bool SampleDataGenerator::BuildAtlas(const std::string& resolution, std::vector<AtlasCountry>& out) {
    std::string error;
    auto source = ReadJsonFile(options_.extractedDir / ("countries-" + resolution + ".json"), &error);
    if (!source) {
        return Fail(error);
    }
    int splitRings = 0;
    int polarRings = 0;
    for (const json& feature : *source) {
        AtlasCountry country;
        country.atlasName = feature.at("name").get<std::string>();
        country.numericId = feature.at("id").get<std::string>();
        const auto renamed = kEnglishNames.find(country.atlasName);
        // atlasName keeps the short form, because the special entities and the standard map's
        // joins are looked up by it. englishName is what the written data uses.
        country.englishName = renamed == kEnglishNames.end() ? country.atlasName : renamed->second;
        country.record = SerializedCountryGeoData(country.englishName, "");
        for (const json& polygon : feature.at("polygons")) {
            std::vector<GeoRing> rings;
            for (const json& ring : polygon) {
                rings.push_back(GeoRingRepair::FromLonLat(ring.get<std::vector<std::array<double, 2>>>()));
                // sourceRings keeps the rings as they were before RegionsOfPolygon reshapes them.
                // BuildNeighbours compares these and not the finished regions.
                country.sourceRings.push_back(rings.back());
            }
            if (!rings.empty()) {
                // These tests only feed the counts in the note. A polygon that goes around a pole
                // is counted as polar and not also as split. The second ring is tested too, as the
                // pole can lie within it.
                if (GeoRingRepair::GoesAroundAPole(rings.front()) ||
                    (rings.size() > 1 && GeoRingRepair::GoesAroundAPole(rings[1]))) {
                    ++polarRings;
                } else if (GeoRingRepair::CountAntimeridianJumps(rings.front()) > 0) {
                    ++splitRings;
                }
            }
            error.clear();
            const auto regions = GeoRingRepair::RegionsOfPolygon(rings, &error);
            // No region and no message means too few points, which is harmless and only noted. No
            // region with a message is an error. When there are regions, a message is not looked
            // at.
            if (regions.empty() && !rings.empty()) {
                if (error.empty()) {
                    Note(resolution + " " + country.atlasName + ": a polygon of fewer than three points is left out");
                } else {
                    Fail(resolution + " " + country.atlasName + ": " + error);
                }
                continue;
            }
            // More than one region from an outer ring that neither rounds a pole nor jumps the
            // antimeridian can only be explained by edges that cross, so it is noted for a look at
            // the result.
            if (regions.size() > 1 && !GeoRingRepair::GoesAroundAPole(rings.front()) &&
                GeoRingRepair::CountAntimeridianJumps(rings.front()) == 0) {
                Note(resolution + " " + country.atlasName + ": a ring whose edges cross became " +
                     std::to_string(regions.size()) + " loops");
            }
            country.flatRegions.insert(country.flatRegions.end(), regions.begin(), regions.end());
        }
        out.push_back(std::move(country));
    }
    Note(resolution + ": " + std::to_string(out.size()) + " countries, " + std::to_string(splitRings) +
         " rings split at the antimeridian, " + std::to_string(polarRings) + " closed through a pole");
    // This needs the complete list, because units are joined and borders moved between countries.
    // It must also come before FinishRegions, which reads flatRegions once; later changes to them
    // would not reach the records.
    if (!FollowStandardMap(resolution, out)) {
        return false;
    }
    // erase returns the element after the removed one, so the iterator advances by hand only when
    // nothing was erased. A country without a region counts as an error, so the list is shortened
    // merely to let the remaining ones be checked.
    for (auto it = out.begin(); it != out.end();) {
        FinishRegions(resolution, *it);
        if (it->record.regions.empty()) {
            Fail(resolution + " " + it->atlasName + " has no region");
            it = out.erase(it);
        } else {
            ++it;
        }
    }
    return errors_ == 0;
}

std::string SampleDataGenerator::CodeOfAtlasCountry(const AtlasCountry& country) const {
    if (const auto special = kSpecialEntities.find(country.atlasName); special != kSpecialEntities.end()) {
        return special->second.code;
    }
    for (const json& entry : iso3166_.at("3166-1")) {
        // Compared as text, so the atlas must write the id with the same leading zeros as the ISO
        // list: "004" does not match "4".
        if (entry.at("numeric") == country.numericId) {
            return entry.at("alpha_2").get<std::string>();
        }
    }
    return "";
}

// Brings one atlas in line with the standard map in three steps: join units, move borders, add
// islands. Joins come first so that borders and islands work on the final set of countries. The
// steps change flatRegions, and also sourceRings where the neighbour test has to see the change.
bool SampleDataGenerator::FollowStandardMap(const std::string& resolution, std::vector<AtlasCountry>& atlas) {
    // The pointer leads into the vector, so it is valid only until an element is erased. That is
    // why each step looks its countries up again.
    auto find = [&](const std::string& code) -> AtlasCountry* {
        for (AtlasCountry& c : atlas) {
            if (CodeOfAtlasCountry(c) == code) {
                return &c;
            }
        }
        return nullptr;
    };
    // Units the standard map does not print join the unit they belong to. Their source rings go with
    // them, so the joined unit borders what they bordered; their border with it is its own and counts
    // for nothing.
    for (const auto& join : review_->StandardMapJoins()) {
        const auto& [atlasName, code] = join;
        const auto part = std::find_if(atlas.begin(), atlas.end(), [&](const AtlasCountry& c) { return c.atlasName == join.first; });
        AtlasCountry* into = find(code);
        // Only the 50m atlas has to contain each unit named in a join; a unit missing there is an
        // error, since the reviewed table and the atlas then disagree.
        if (part == atlas.end() && resolution != "50m") {
            continue;  // the coarse atlas has no such small unit
        }
        if (part == atlas.end() || !into) {
            return Fail(resolution + ": the standard map joins " + atlasName + " to " + code + ", but the atlas lacks one of them");
        }
        std::string error;
        auto joined = StandardMapMerge::Join(into->flatRegions, part->flatRegions, &error);
        if (!joined) {
            return Fail(resolution + " " + atlasName + " joined to " + code + ": " + error);
        }
        into->flatRegions = std::move(*joined);
        into->sourceRings.insert(into->sourceRings.end(), part->sourceRings.begin(), part->sourceRings.end());
        // Erasing comes last: it shifts the elements behind the removed one, after which neither
        // part nor into may be used.
        atlas.erase(part);
    }
    // The reviewed borders follow the standard map's lines within their boxes. The moved borders are
    // new edges: both sides get them as source rings, so the neighbour test sees them.
    for (const StandardMapBorder& border : review_->StandardMapBorders()) {
        AtlasCountry* a = find(border.a);
        AtlasCountry* b = find(border.b);
        const auto standardA = standardMap_.find(border.a);
        const auto standardB = standardMap_.find(border.b);
        // A border needs both sides in both maps. One that is missing is an error and not a skip,
        // so a reviewed border cannot quietly stop being applied.
        if (!a || !b || standardA == standardMap_.end() || standardB == standardMap_.end()) {
            return Fail(resolution + ": the border " + border.about + " needs " + border.a + " and " + border.b +
                        " in the atlas and in the standard map");
        }
        std::string error;
        const auto moved = StandardMapMerge::FollowBorder(a->flatRegions, b->flatRegions, standardA->second.regions,
                                                          standardB->second.regions, border.box, &error);
        if (!moved) {
            return Fail(resolution + " " + border.about + ": " + error);
        }
        // A border is listed because it should change, so a moved area of zero is treated as a
        // mistake in its box.
        if (*moved <= 0.0) {
            return Fail(resolution + " " + border.about + ": the standard map moves nothing there; check the box");
        }
        Note(resolution + " " + border.about + ": " + std::to_string(*moved) + " square degrees follow the standard map");
        for (AtlasCountry* c : {a, b}) {
            // The new outline is added beside the old rings, not in their place, so the neighbour
            // test has both the old and the new course of the border to match.
            c->sourceRings.insert(c->sourceRings.end(), c->flatRegions.begin(), c->flatRegions.end());
        }
    }
    // The islands the annotated standard map names that the detail lacks.
    for (const auto& [code, unit] : standardMap_) {
        // This may be null. That is an error only once an island has to be added, so a unit the
        // atlas lacks causes no trouble when it brings no new island.
        AtlasCountry* owner = find(code);
        for (const StandardMapIsland& island : unit.islands) {
            bool drawn = false;
            for (const AtlasCountry& c : atlas) {
                // Each country is tested and not just the owner, so an island already drawn under
                // another record is not drawn twice. Islands added in earlier rounds count as
                // well, because they are in flatRegions by then.
                drawn = drawn || StandardMapMerge::Overlaps(island.ring, c.flatRegions);
            }
            if (drawn) {
                continue;
            }
            if (!owner) {
                return Fail(resolution + ": the standard map's " + island.name + " belongs to " + code + ", which the atlas lacks");
            }
            owner->flatRegions.push_back(island.ring);
            owner->sourceRings.push_back(island.ring);
            // Counted by name, since a named group can consist of several rings, each of which
            // passes through here.
            ++owner->islandsAdded[island.name];
        }
        if (owner) {
            for (const auto& [name, count] : owner->islandsAdded) {
                Note(resolution + " " + owner->atlasName + ": " + std::to_string(count) + " islands of " + name + " from the standard map");
            }
        }
    }
    return errors_ == 0;
}

// Turns the flat regions into the record's float regions, with a centre and bounds for each, and
// picks the main region and the visual centre. Regions with a problem are reported and left out.
// With no region left the function returns early, and BuildAtlas then reports the country.
void SampleDataGenerator::FinishRegions(const std::string& resolution, AtlasCountry& country) {
    double bestArea = -1.0;
    for (const GeoRing& ring : country.flatRegions) {
        std::vector<glm::vec2> latlon;
        latlon.reserve(ring.size());
        for (const auto& p : ring) {
            latlon.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        }
        // Duplicates are dropped after the change to float, because two points that differ as
        // doubles can become equal here.
        GeoRingRepair::DropConsecutiveDuplicates(latlon);
        if (const auto problem = GeoRingRepair::ProblemOfRegion(latlon)) {
            Fail(resolution + " " + country.atlasName + " region " + std::to_string(country.record.regions.size()) + ": " + *problem);
            continue;
        }
        ZelRegionGeo region;
        region.UpdatePointsAndRect(latlon);
        // The index is the count of regions kept so far, so a rejected region leaves no gap. The
        // lookup by mainRegionIndex at the end needs index and position to be the same.
        SerializedRegionGeoData data(static_cast<int>(country.record.regions.size()));
        data.latlon = latlon;
        data.latlonCenter = region.latlonCenter();
        data.min = region.latlonRect2D().min();
        data.max = region.latlonRect2D().max();
        // Measured from the float points, so that the choice of main region rests on the outline
        // that is written.
        GeoRing asFloat;
        for (const auto& p : latlon) {
            asFloat.emplace_back(p.x, p.y);
        }
        const double area = CosLatArea(asFloat);
        // bestArea starts at -1, so the first valid region is taken even when its value is 0. On a
        // tie the earlier region stays.
        if (area > bestArea) {
            bestArea = area;
            country.record.mainRegionIndex = data.regionIndex;
            country.mainRegionArea = area;
            const glm::dvec2 c = Centroid(asFloat);
            // The centroid of a bent shape, such as a crescent, can lie outside it. The region's
            // own centre is used then.
            country.visualCentre = region.Contains(static_cast<float>(c.x), static_cast<float>(c.y)) ? c : glm::dvec2(region.latlonCenter());
        }
        country.record.regions.push_back(std::move(data));
    }
    if (country.record.regions.empty()) {
        return;
    }
    glm::vec2 lo = country.record.regions.front().min;
    glm::vec2 hi = country.record.regions.front().max;
    for (const auto& r : country.record.regions) {
        // Minimum and maximum are taken for latitude and longitude separately, so the box spans
        // all regions, even when the two extremes come from different ones.
        lo = glm::min(lo, r.min);
        hi = glm::max(hi, r.max);
    }
    country.record.min = lo;
    country.record.max = hi;
    // The country's centre is that of its main region alone, so distant islands do not pull it out
    // to sea.
    country.record.latlonCenter = country.record.regions[static_cast<size_t>(country.record.mainRegionIndex)].latlonCenter;
}

// Appends the states that are listed to be shown as a point, taking their names and numbers from
// the ISO list. They go into hiRes_ only and have no rings, regions or area, so later code must
// test pointOnly before it expects an outline.
bool SampleDataGenerator::AddPointOnlyCountries() {
    for (const std::string& code : review_->PointOnly()) {
        const json* iso = nullptr;
        for (const json& entry : iso3166_.at("3166-1")) {
            if (entry.at("alpha_2") == code) {
                iso = &entry;
            }
        }
        if (!iso) {
            return Fail("the point-only state " + code + " has no ISO 3166-1 entry");
        }
        AtlasCountry country;
        // The common name is preferred, with the formal ISO name as the fallback.
        country.atlasName = iso->value("common_name", iso->at("name").get<std::string>());
        country.englishName = country.atlasName;
        country.numericId = iso->at("numeric").get<std::string>();
        country.record = SerializedCountryGeoData(country.englishName, "");
        country.pointOnly = true;
        // A code that also has an outline would give two records for one country, so the list must
        // be corrected when the atlas gains such a state.
        for (const AtlasCountry& c : hiRes_) {
            if (c.numericId == country.numericId) {
                return Fail(country.englishName + " is listed as point-only but the atlas has its outline");
            }
        }
        hiRes_.push_back(std::move(country));
    }
    return true;
}

// Checks the names after the renaming by kEnglishNames, so a new spelling in the atlas shows up
// here. Failures are collected and not returned at once, which lists all missing names in one run.
bool SampleDataGenerator::CheckRequiredNames() {
    auto has = [](const std::vector<AtlasCountry>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const AtlasCountry& c) { return c.englishName == name; });
    };
    for (const auto& name : kNamesTheAppLists) {
        if (!has(hiRes_, name)) {
            Fail("the app looks up \"" + name + "\" but the detailed atlas has no such country");
        }
    }
    for (const auto& name : kLowResSurfaceNames) {
        if (!has(lowRes_, name)) {
            Fail("\"" + name + "\" is drawn from the coarse outline but the coarse atlas has no such country");
        }
    }
    // English names must be unique because they serve as keys: WriteFrontier matches coarse to
    // detailed countries by them and lists neighbours by them.
    std::set<std::string> seen;
    for (const auto& c : hiRes_) {
        if (!seen.insert(c.englishName).second) {
            Fail("two countries are named \"" + c.englishName + "\"");
        }
    }
    return errors_ == 0;
}

void SampleDataGenerator::BuildNeighbours() {
    std::vector<std::vector<GeoRing>> rings;
    for (const auto& c : hiRes_) {
        // One entry for each country, even an empty one for a point-only state, so that the
        // indices in the result are indices into hiRes_.
        rings.push_back(c.sourceRings);
    }
    neighbours_ = CountryNeighbours::Find(rings);
}

// Gathers what the country records say, in three passes: names, continent and currency for each
// country, then the capitals from the city list, then time zones and positions that depend on the
// capital. It ends by checking the reviewed tables against the records, so a code listed there
// without a country is reported. Errors are counted along the way and decide the result at the
// end.
bool SampleDataGenerator::BuildCountryFacts() {
    // Both maps point into iso3166_, which must not change while they are in use.
    std::map<std::string, const json*> isoByNumeric;
    std::map<std::string, const json*> isoByAlpha2;
    for (const json& entry : iso3166_.at("3166-1")) {
        isoByNumeric[entry.at("numeric").get<std::string>()] = &entry;
        isoByAlpha2[entry.at("alpha_2").get<std::string>()] = &entry;
    }
    std::map<std::string, std::string> currencyNames;
    for (const json& c : iso4217_.at("4217")) {
        currencyNames[c.at("alpha_3").get<std::string>()] = c.at("name").get<std::string>();
    }

    // One empty entry for each country comes first, so facts_[i] exists even when the loop below
    // gives up on country i.
    facts_.assign(hiRes_.size(), {});
    std::set<std::string> usedNames;
    for (const auto& c : hiRes_) {
        // All English names are collected before any alias is chosen, so that an alias cannot
        // equal the name of a country further down the list.
        usedNames.insert(c.englishName);
    }
    std::set<std::string> usedAliases;
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        const AtlasCountry& country = hiRes_[i];
        CountryFacts& f = facts_[i];
        f.itemID = MakeItemId(country.englishName);
        const auto special = kSpecialEntities.find(country.atlasName);
        const json* iso = nullptr;
        // Special entities leave iso null, so the ISO names are skipped for them and their Chinese
        // name comes from the table.
        if (special != kSpecialEntities.end()) {
            f.alpha2 = special->second.code;
            f.nameCN = special->second.nameCN;
            f.continent = special->second.continent;
            f.timeZone = special->second.timeZone;
            f.onlyForGeoPoliticalMap = special->second.politicalOnly;
        } else {
            const auto it = isoByNumeric.find(country.numericId);
            if (it == isoByNumeric.end()) {
                Fail(country.atlasName + " (" + country.numericId + ") has no ISO 3166-1 entry and no stand-in");
                continue;
            }
            iso = it->second;
            f.alpha2 = iso->at("alpha_2").get<std::string>();
        }
        // Codes must be unique, because they are the key by which capitals, cities, flags and
        // parents find their country.
        if (countryByAlpha2_.count(f.alpha2)) {
            Fail("two countries with the code " + f.alpha2);
            continue;
        }
        countryByAlpha2_[f.alpha2] = i;

        if (iso) {
            const std::string isoName = iso->at("name").get<std::string>();
            const std::string common = iso->value("common_name", isoName);
            // The catalogue is asked for the common name first, then for the formal one. When it
            // has neither, that is an error only if the reviewed table gives no name for the code.
            const std::string* zh = countryNamesZh_->Find(common);
            if (!zh) {
                zh = countryNamesZh_->Find(isoName);
            }
            if (zh) {
                f.nameCN = *zh;
            } else if (!review_->Names().count(f.alpha2)) {
                Fail("no Chinese name for " + country.englishName);
            }
            for (const std::string& alias : {country.atlasName, isoName, common}) {
                // An alias is kept when it is no country's English name and no earlier alias. For
                // "S. Sudan" the short atlas name is kept, while "South Sudan" is the English name
                // itself and is passed over.
                if (alias != country.englishName && !usedNames.count(alias) && usedAliases.insert(alias).second) {
                    f.aliases.push_back(alias);
                }
            }
        } else if (country.atlasName != country.englishName && usedAliases.insert(country.atlasName).second) {
            f.aliases.push_back(country.atlasName);
        }

        // Continent, capital and currency from countries-list.
        const std::string listCode = f.alpha2;
        // Tested first because operator[] on a changeable json object would insert a missing key.
        if (countriesList_.contains(listCode)) {
            const json& entry = countriesList_[listCode];
            if (f.continent.empty()) {
                f.continent = kContinentNames.at(entry.at("continent").get<std::string>());
            }
            f.capitalEN = entry.value("capital", "");
            if (entry.contains("currency") && !entry["currency"].empty()) {
                // Of several listed currencies only the first is taken; the reviewed table applied
                // below may still change the facts.
                f.currencyCode = entry["currency"][0].get<std::string>();
            }
        } else if (f.continent.empty()) {
            Fail("no continent for " + country.englishName);
        }
        // Saved before the reviewed table is applied, which can change continent.
        // PlacePrimordialRecords uses this copy, so a reviewed continent does not alter how the
        // land is moved.
        f.sourceContinent = f.continent;
        std::string error;
        // The reviewed entries go first and the figures second; when the first fails, the second
        // is not tried and the country is given up.
        if (!review_->Apply(f, &error) || !figures_->Apply(f, &error)) {
            Fail(error);
            continue;
        }
        // Goes from the code to the English currency name and from there to the Chinese one, and
        // only when no Chinese name has been set yet.
        if (f.currencyCN.empty() && !f.currencyCode.empty()) {
            const auto name = currencyNames.find(f.currencyCode);
            const std::string* zh = name == currencyNames.end() ? nullptr : currencyNamesZh_->Find(name->second);
            if (zh) {
                f.currencyCN = *zh;
            } else {
                Fail("no Chinese name for the currency " + f.currencyCode + " of " + country.englishName +
                     ": add it to the currencies of country-review.json");
            }
        }
        if (f.currencyCN.empty() && !f.noCurrency) {
            Fail(country.englishName + " has no currency: give it one in country-review.json or list it under noCurrency");
        }
    }

    // Capitals: the GeoNames capital of the code, preferring the one countries-list names; a town that
    // countries-list names as capital stands in where GeoNames marks none; the reviewed table's choice
    // wins over both.
    for (const json& city : cities_) {
        const std::string code = city.at("country").get<std::string>();
        const std::string fc = city.at("featureCode").get<std::string>();
        const auto listed = countriesList_.find(code);
        const bool listedCapital = listed != countriesList_.end() && listed->value("capital", "") == city.at("name").get<std::string>();
        const auto reviewedCapital = review_->CapitalCityId(code);
        const bool reviewed = reviewedCapital && *reviewedCapital == std::to_string(city.at("id").get<long long>());
        // A city is a candidate for any one of three reasons: the city data marks it as capital,
        // countries-list names it, or the reviewed table picks it by id. All others are passed
        // over here.
        if (fc != "PPLC" && !listedCapital && !reviewed) {
            continue;
        }
        const auto it = countryByAlpha2_.find(code);
        if (it == countryByAlpha2_.end()) {
            // A capital of a place the atlas draws as part of another record must be listed as such.
            if (fc == "PPLC" && !review_->ParentOfPart(code)) {
                Fail("the capital " + city.at("name").get<std::string>() + " (" + code +
                     ") has no country record: list the code under capitalsOfParts or pointOnly in country-review.json");
            }
            continue;
        }
        CountryFacts& f = facts_[it->second];
        // Where the reviewed table names the capital, only that city is one.
        if (const auto reviewed = review_->CapitalCityId(code);
            reviewed && *reviewed != std::to_string(city.at("id").get<long long>())) {
            continue;
        }
        const std::string name = city.at("name").get<std::string>();
        const bool named = !f.capitalEN.empty() && Lower(name) == Lower(f.capitalEN);
        const bool marked = fc == "PPLC";
        // Best: named and marked; then named; then marked.
        const int rank = (named ? 2 : 0) + (marked ? 1 : 0);
        const int currentRank = f.hasCapital ? (f.capitalIsNamed ? 2 : 0) + (f.capitalIsMarked ? 1 : 0) : -1;
        if (rank > currentRank) {
            f.hasCapital = true;
            f.capitalIsNamed = named;
            f.capitalIsMarked = marked;
            f.capitalCityId = std::to_string(city.at("id").get<long long>());
            f.capitalLat = city.at("lat").get<double>();
            f.capitalLon = city.at("lon").get<double>();
            // The city data's spelling is used when there is no name yet, when the two differ only
            // in case, or when the table picked the city. Otherwise a merely marked capital keeps
            // the name from countries-list.
            if (f.capitalEN.empty() || named || review_->CapitalCityId(code)) {
                f.capitalEN = name;
            }
            const std::string id = std::to_string(city.at("id").get<long long>());
            const auto zh = cityNamesZh_.find(id);
            // Set even when there is no translation, so the Chinese name of a weaker candidate
            // does not stay with the new capital.
            f.capitalCN = zh == cityNamesZh_.end() ? "" : zh->second;
        }
    }
    int missingCapitalCN = 0;
    for (size_t i = 0; i < facts_.size(); ++i) {
        CountryFacts& f = facts_[i];
        // Only a sovereign state must have a capital. Other records borrow the visual centre, so
        // the capital's coordinates are filled in either way.
        if (!f.hasCapital) {
            if (f.kind == EntityKind::Sovereign) {
                Fail("the state " + hiRes_[i].englishName + " has no capital in the city data");
            }
            f.capitalLat = hiRes_[i].visualCentre.x;
            f.capitalLon = hiRes_[i].visualCentre.y;
        } else if (f.capitalCN.empty()) {
            ++missingCapitalCN;
            Note("no Chinese name for the capital " + f.capitalEN + " of " + hiRes_[i].englishName);
        }
        // The other way round for a state without an outline: its centre is taken from its
        // capital.
        if (hiRes_[i].pointOnly) {
            hiRes_[i].visualCentre = {f.capitalLat, f.capitalLon};
        }
        // A zone given earlier by a table is kept, and without a capital there is no town whose
        // zone could be chosen.
        if (!f.timeZone.empty() || !f.hasCapital) {
            continue;
        }
        const auto zones = zonesByCountry_.find(f.alpha2);
        std::vector<std::string> names;
        if (zones != zonesByCountry_.end()) {
            for (const auto& zone : zones->second) {
                names.push_back(zone.first);
            }
        }
        std::string error;
        // The names are the country's zones in the order of zone.tab and may be empty. The
        // reviewed table decides among them, or explains through error why it cannot.
        if (const auto zone = review_->ChooseCapitalZone(f.alpha2, names, &error)) {
            f.timeZone = *zone;
        } else {
            Fail(hiRes_[i].englishName + ": " + error);
        }
    }
    if (missingCapitalCN) {
        Note(std::to_string(missingCapitalCN) + " capitals lack a Chinese name");
    }
    // The check in the other direction: a mistyped or outdated code in the figures would otherwise
    // go unnoticed, because the loop above only asks for codes that have a record.
    for (const auto& [code, row] : figures_->Rows()) {
        if (!countryByAlpha2_.count(code)) {
            Fail("country-figures.tsv lists " + code + ", which has no record");
        }
    }
    for (const std::string& code : review_->UnMembers()) {
        if (!countryByAlpha2_.count(code)) {
            Fail("the UN member " + code + " has no record: list it under pointOnly in country-review.json if the atlas lacks it");
        }
    }
    return errors_ == 0;
}

// Writes the detailed and coarse outlines with the neighbour lists, then loads the file again as a
// test. It needs facts_ for the continents and neighbours_ for the lists, so both must be built
// before.
bool SampleDataGenerator::WriteFrontier() {
    ZelFrontierDataAsset asset;
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        // A state without an outline gets neither a record nor a neighbour row, which keeps the
        // two detailed lists in step.
        if (hiRes_[i].pointOnly) {
            continue;
        }
        // A copy, because hiRes_ keeps its regions for later steps such as CountryAt.
        SerializedCountryGeoData record = hiRes_[i].record;
        record.continent = facts_[i].continent;
        asset.hiResCountryGeoData.push_back(std::move(record));
        std::vector<std::string> names;
        for (int n : neighbours_[i]) {
            // Neighbours are written by name and not by index, since skipping the point-only
            // states shifts positions in the written list.
            names.push_back(hiRes_[static_cast<size_t>(n)].englishName);
        }
        std::sort(names.begin(), names.end());
        asset.countryNeighboursData.push_back({hiRes_[i].englishName, std::move(names)});
    }
    for (const AtlasCountry& c : lowRes_) {
        SerializedCountryGeoData record = c.record;
        for (size_t i = 0; i < hiRes_.size(); ++i) {
            // The coarse list has no facts of its own and takes its continent from the detailed
            // country of the same English name. Without a match the record's continent is left as
            // it was.
            if (hiRes_[i].englishName == c.englishName) {
                record.continent = facts_[i].continent;
            }
        }
        asset.lowResCountryGeoData.push_back(std::move(record));
    }
    std::string error;
    if (!asset.SaveToFile(options_.dataDir / "ZelFrontierDataAsset.bin", &error)) {
        return Fail(error);
    }
    // The written file must read back as the globe reads it.
    if (!ZelFrontierDataAsset::LoadFromFile(options_.dataDir / "ZelFrontierDataAsset.bin", &error)) {
        return Fail(error);
    }
    return true;
}

std::vector<NeighbourMention> SampleDataGenerator::NeighboursInOrder(size_t country) const {
    // Clockwise from north as seen from the country's centre, as an atlas reader goes round it.
    const glm::dvec2 from = hiRes_[country].visualCentre;
    auto bearing = [&](size_t other) {
        const glm::dvec2 to = hiRes_[other].visualCentre;
        // The remainder brings the difference into -180 to 180: from 170 to -170 it is 20 degrees
        // east, not 340 west. The cosine then shrinks it to match degrees of latitude at that
        // height.
        const double dLon = std::remainder(to.y - from.y, 360.0) * std::cos(from.x * M_PI / 180.0);
        const double angle = std::atan2(dLon, to.x - from.x) * 180.0 / M_PI;
        // atan2 gives -180 to 180 with 0 for north and 90 for east, so a neighbour due west at -90
        // becomes 270 and sorts last in the round.
        return angle < 0 ? angle + 360.0 : angle;
    };
    std::vector<size_t> order(neighbours_[country].begin(), neighbours_[country].end());
    // Stable, so neighbours with the same bearing stay in index order and repeated runs write the
    // same text.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bearing(a) < bearing(b); });
    std::vector<NeighbourMention> mentions;
    const std::string& subject = facts_[country].alpha2;
    for (size_t n : order) {
        const CountryFacts& f = facts_[n];
        if (review_->BorderPart(subject, f.alpha2)) {
            continue;  // a border of the subject's overseas part, not of the state
        }
        // The neighbour touches the subject through one of its parts, so the part is named in its
        // place: as a territory, without a code of its own and with the neighbour as its parent.
        if (const auto part = review_->BorderPart(f.alpha2, subject)) {
            mentions.push_back({"", *part, EntityKind::Territory, f.alpha2, false});
            continue;
        }
        mentions.push_back({f.alpha2, f.nameCN, f.kind, f.parentCode, f.onlyForGeoPoliticalMap});
    }
    return mentions;
}

// Joins hiRes_ and facts_ into one JSON record for each country, point-only states included. The
// records stay in the order of hiRes_; the ranking by population goes into their Order field.
bool SampleDataGenerator::WriteCountries() {
    // Order: most populous first, as a curated list would put the best-known countries first.
    std::vector<size_t> byPopulation(hiRes_.size());
    std::iota(byPopulation.begin(), byPopulation.end(), 0);
    std::stable_sort(byPopulation.begin(), byPopulation.end(),
                     [this](size_t a, size_t b) { return facts_[a].PopulationValue() > facts_[b].PopulationValue(); });
    std::vector<int> order(hiRes_.size());
    for (size_t rank = 0; rank < byPopulation.size(); ++rank) {
        // Turns the sorted list round into a rank for each country, counted from 1. If
        // byPopulation is {2, 0, 1}, then country 2 gets 1, country 0 gets 2 and country 1 gets 3.
        order[byPopulation[rank]] = static_cast<int>(rank) + 1;
    }

    ordered_json countries = ordered_json::array();
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        const AtlasCountry& c = hiRes_[i];
        const CountryFacts& f = facts_[i];
        ordered_json facts = ordered_json::array();
        if (const auto neighbours = NeighbourFactCN(f, NeighboursInOrder(i))) {
            facts.push_back(*neighbours);
        }
        for (const std::string& extra : f.extraFactsCN) {
            facts.push_back(extra);
        }
        if (const std::string currency = CurrencyFactCN(f); !currency.empty()) {
            facts.push_back(currency);
        }
        if (!f.timeZone.empty()) {
            // The offsets are those of the year set in the options, so the sentence about the zone
            // depends on that year and on the tzdata of the machine.
            const auto offsets = OffsetsOfZone(f.timeZone, options_.zoneYear);
            if (!offsets) {
                Fail(c.englishName + ": the zone " + f.timeZone + " is not in the system's tzdata");
            } else if (f.hasCapital || f.kind == EntityKind::Region) {
                facts.push_back(ZoneFactCN(f, *offsets));
            }
        }
        // A region shown with its state's flag has no flag picture of its own.
        const auto flagOf = review_->FlagOf(f.alpha2);
        const auto flagOwner = flagOf ? countryByAlpha2_.find(*flagOf) : countryByAlpha2_.end();
        // The owner's picture is used only when that code has a record; otherwise the path falls
        // back to the record's own item id.
        const std::string flag = "Flags/" + (flagOwner != countryByAlpha2_.end() ? facts_[flagOwner->second].itemID : f.itemID) + ".png";
        ordered_json r;
        r["itemID"] = f.itemID;
        r["nameEN"] = c.englishName;
        // Five decimals of a degree are about a metre of latitude.
        r["latitude"] = Rounded(c.visualCentre.x, 5);
        r["longitude"] = Rounded(c.visualCentre.y, 5);
        r["NameCN"] = f.nameCN;
        r["DescriptionCN"] = DescriptionCN(f);
        r["DescriptionEN"] = DescriptionEN(c.englishName, f);
        r["Order"] = order[i];
        r["TurnTableModelName"] = "";
        r["TurnTableThumbnail"] = "";
        r["StillMarkerSprite"] = flag;
        r["AnimatedMarkerSprites"] = ordered_json::array();
        r["AnimatedMarkerIntervalSprite"] = "";
        r["AnimatedMarkerAnimationSpeed"] = 0.08333;
        r["AnimatedMarkerMinInterval"] = 0.0f;
        r["AnimatedMarkerMaxInterval"] = 0.0f;
        r["SpriteFlipX"] = false;
        r["MarkerScale"] = 1.0f;
        r["MarkerOffset"] = 0.02;
        r["AlwaysUpdateMarker"] = false;
        r["HeadingWindowScale"] = 1.0f;
        r["HeadingWindowOffsetY"] = 0.0f;
        r["HeadingWindowOffsetX"] = 0.0f;
        r["ItemMenuThumbnail"] = flag;
        r["selectedSfxClip"] = "";
        r["bgmClip"] = "";
        r["IsOceanic"] = false;
        r["SttKeywordsCn"] = ordered_json::array({f.nameCN});
        r["SttKeywordsEn"] = ordered_json::array({c.englishName});
        r["NameEnAliases"] = f.aliases;
        r["Abbreviation"] = f.alpha2;
        r["Population"] = f.PopulationValue();
        r["Area"] = f.area;
        r["Continent"] = f.continent;
        r["CapitalNameCN"] = f.ShowsCapital() ? f.capitalCN : "";
        r["CapitalNameEN"] = f.ShowsCapital() ? f.capitalEN : "";
        // The position is written even where the names above are left empty; for a record without
        // a capital it is the visual centre.
        r["CapitalLatitude"] = Rounded(f.capitalLat, 5);
        r["CapitalLongitude"] = Rounded(f.capitalLon, 5);
        r["CapitalTimeZone"] = f.timeZone;
        r["Currency"] = f.currencyCN;
        r["FunFacts"] = facts;
        r["PhrasePronunciation"] = "";
        r["PhraseExplanation"] = "";
        r["PhraseClip"] = "";
        r["OnlyForGeoPoliticalMap"] = f.onlyForGeoPoliticalMap;
        countries.push_back(std::move(r));
    }
    ordered_json asset;
    asset["importExportSetting"] = {{"CSVFile", ""}};
    asset["Countries"] = std::move(countries);
    return WriteJson("MaroviCountryDataAsset.json", asset);
}

// Compares the chosen capitals with two hand-written tables: the position and name in
// city-positions.tsv and the translation in city-names-zh.tsv. It reads facts_ after
// BuildCountryFacts has settled on a capital.
bool SampleDataGenerator::CheckCapitalPositions() {
    // Every seat of a record stands where the reviewed table puts it, under the name it gives.
    for (size_t i = 0; i < facts_.size(); ++i) {
        const CountryFacts& f = facts_[i];
        if (!f.hasCapital) {
            continue;
        }
        const ReviewedCity* row = cityPositions_->Capital(f.alpha2);
        // The seat of a region may be listed as an ordinary city and not as a capital, so it is
        // looked up by its GeoNames id as well.
        if (!row && f.kind == EntityKind::Region) {
            row = cityPositions_->ById(f.capitalCityId);
        }
        if (!row) {
            Fail("the capital " + f.capitalEN + " of " + hiRes_[i].englishName + " has no row in city-positions.tsv");
            continue;
        }
        if (const auto why = CityPositions::Misplaced(*row, f.capitalLat, f.capitalLon)) {
            Fail(*why + " (GeoNames " + f.capitalCityId + ")");
        }
        // An empty name is not compared here, because BuildCountryFacts has already noted it.
        if (!f.capitalCN.empty() && f.capitalCN != row->nameCN) {
            Fail("the capital of " + hiRes_[i].englishName + " is " + f.capitalCN + " in city-names-zh.tsv but " + row->nameCN +
                 " in city-positions.tsv");
        }
    }
    return errors_ == 0;
}

// Writes the city list in two parts: capitals, seats and cities of at least a million people from
// the city data, then the Chinese cities from the reviewed table. The capital positions are
// checked first, since the first part relies on the capitals chosen in facts_.
bool SampleDataGenerator::WriteCities() {
    if (!CheckCapitalPositions()) {
        return false;
    }
    static const std::set<std::string> kChinese = {"CN", "TW", "HK", "MO"};
    ordered_json list = ordered_json::array();
    int missingCN = 0;
    std::set<std::string> leftOut;
    std::map<std::string, const json*> byId;
    for (const json& city : cities_) {
        const std::string fc = city.at("featureCode").get<std::string>();
        const double population = city.at("population").get<double>();
        const std::string code = city.at("country").get<std::string>();
        const std::string id = std::to_string(city.at("id").get<long long>());
        // Recorded before any city is skipped, so that the Chinese part below can find its cities
        // here although this loop leaves them out of the list.
        byId[id] = &city;
        if (review_->CityLeftOut(id)) {
            leftOut.insert(id);
            continue;
        }
        // A place the atlas draws as part of another record belongs to that record's country.
        auto country = countryByAlpha2_.find(code);
        const auto parent = review_->ParentOfPart(code);
        // A code counts as a part only when it has no record of its own; the parent's record is
        // then used for the country name.
        const bool part = country == countryByAlpha2_.end() && parent;
        if (part) {
            country = countryByAlpha2_.find(*parent);
        }
        // The capital is the one chosen for the country record, so both data sets agree; only a
        // state's capital is a country capital, the seat of a region, territory or part is regional.
        const bool seatOfPart = part && fc == "PPLC";
        // The capital of a parent is not looked for among the cities of a part, whose own seat is
        // handled by seatOfPart.
        const bool capital = country != countryByAlpha2_.end() && !part && facts_[country->second].capitalCityId == id;
        const bool stateCapital = capital && facts_[country->second].kind == EntityKind::Sovereign;
        // The Chinese cities are the reviewed table's (below), China's capital among them.
        if (kChinese.count(code) && !stateCapital) {
            continue;
        }
        if (!capital && !seatOfPart && population < 1000000) {
            continue;
        }
        const auto zh = cityNamesZh_.find(id);
        if (zh == cityNamesZh_.end()) {
            // The city is still written, with an empty Chinese name; the number of such cities is
            // noted at the end.
            ++missingCN;
        }
        ordered_json r;
        r["itemID"] = "city_" + id;
        // A capital carries the English name its country record gives it, so both sides agree (Astana,
        // not the city data's Nur-Sultan).
        r["nameEN"] = capital ? facts_[country->second].capitalEN : review_->CityEnglishName(id).value_or(city.at("name").get<std::string>());
        r["latitude"] = Rounded(city.at("lat").get<double>(), 5);
        r["longitude"] = Rounded(city.at("lon").get<double>(), 5);
        r["nameCN"] = zh == cityNamesZh_.end() ? "" : zh->second;
        r["countryEN"] = country == countryByAlpha2_.end() ? "" : hiRes_[country->second].englishName;
        r["population"] = static_cast<int32_t>(population);
        // 4 is a state's capital. 2 is another seat or a city whose feature code is exactly
        // "PPLA": the length test shuts out longer codes such as "PPLA2", which get 1 like the
        // rest.
        r["cityType"] = stateCapital ? 4 : (capital || seatOfPart || (fc.rfind("PPLA", 0) == 0 && fc.size() == 4)) ? 2 : 1;
        list.push_back(std::move(r));
    }
    // leftOut holds only ids met in the city data, so an entry missing from it refers to a city
    // that no longer exists there.
    for (const auto& [id, why] : review_->CitiesLeftOut()) {
        if (!leftOut.count(id)) {
            Fail("country-review.json leaves out the city " + id + " (" + why + "), which the city data lacks");
        }
    }
    // The Chinese cities: one point per city, at the city and not a district or beach of it.
    for (const ReviewedCity* row : cityPositions_->ChineseCities()) {
        const auto country = countryByAlpha2_.find(row->code);
        if (country == countryByAlpha2_.end()) {
            Fail("city-positions.tsv: " + row->nameCN + " belongs to " + row->code + ", which has no record");
            continue;
        }
        ordered_json r;
        double latitude = row->latitude, longitude = row->longitude;
        std::string nameEN = row->key;
        // A row with a GeoNames id takes position and English name from the city data, and its own
        // position serves as a check. A row without one is the only source for its city, so there
        // is nothing to compare it with.
        if (!row->geonamesId.empty()) {
            const auto city = byId.find(row->geonamesId);
            if (city == byId.end()) {
                Fail("city-positions.tsv: the city data has no GeoNames " + row->geonamesId + " (" + row->nameCN + ")");
                continue;
            }
            latitude = city->second->at("lat").get<double>();
            longitude = city->second->at("lon").get<double>();
            nameEN = city->second->at("name").get<std::string>();
            if (const auto why = CityPositions::Misplaced(*row, latitude, longitude)) {
                Fail(*why + " (GeoNames " + row->geonamesId + ")");
            }
        } else {
            // Without a city record the key becomes the English name with its first letter raised,
            // so "example" gives "Example".
            nameEN[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nameEN[0])));
        }
        r["itemID"] = "city_" + (row->geonamesId.empty() ? row->key : row->geonamesId);
        r["nameEN"] = nameEN;
        r["latitude"] = Rounded(latitude, 5);
        r["longitude"] = Rounded(longitude, 5);
        r["nameCN"] = row->nameCN;
        r["countryEN"] = hiRes_[country->second].englishName;
        r["population"] = static_cast<int32_t>(row->population);
        r["cityType"] = row->kind == "provincial" ? 2 : 1;
        list.push_back(std::move(r));
    }
    if (missingCN) {
        Note(std::to_string(missingCN) + " major cities lack a Chinese name");
    }
    ordered_json asset;
    asset["importExportSetting"] = {{"CSVFile", ""}};
    asset["MajorCities"] = std::move(list);
    // An error counted anywhere up to here keeps the file from being written, so an older one is
    // not replaced by doubtful data.
    return errors_ == 0 && WriteJson("MaroviCityDataAsset.json", asset);
}

// Writes two settings files: the colours of the political map and the weights of the quiz. Both
// are attempted even when the first fails, with ok carrying the first result to the end.
bool SampleDataGenerator::WriteCountrySettings() {
    // Political map palette: distinct, light colours that keep borders readable; one custom colour
    // shows how a country's colour is fixed.
    const std::vector<std::array<double, 4>> palette = {
        {0.96, 0.80, 0.49, 1}, {0.62, 0.85, 0.60, 1}, {0.98, 0.66, 0.60, 1}, {0.60, 0.78, 0.95, 1},
        {0.83, 0.72, 0.93, 1}, {0.99, 0.89, 0.60, 1}, {0.72, 0.90, 0.86, 1}, {0.95, 0.73, 0.85, 1}};
    ordered_json colours;
    colours["colors"] = palette;
    colours["customColors"] = ordered_json::array({{{"countryNameEN", "China"}, {"customColor", {0.97, 0.56, 0.47, 1.0}}}});
    // A region of a state takes that state's colour on the political map.
    ordered_json shared = ordered_json::array();
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        const CountryFacts& f = facts_[i];
        const auto state = countryByAlpha2_.find(f.parentCode);
        // Needs a parent that has a record and a region that has an outline, since a point has no
        // area to colour.
        if (f.kind == EntityKind::Region && state != countryByAlpha2_.end() && !hiRes_[i].pointOnly) {
            shared.push_back({{"countryNameEN", hiRes_[i].englishName}, {"colorOf", hiRes_[state->second].englishName}});
        }
    }
    colours["sharedColors"] = std::move(shared);
    bool ok = WriteJson("CountryGeoColorSetting.json", colours);

    // Quiz weights: more populous countries are better known and asked more often. The bands are
    // Simple >= 40, Normal 10..40, Hard < 10, so the weight spreads over all three.
    ordered_json weights = ordered_json::array();
    ordered_json capitalWeights = ordered_json::array();
    ordered_json miniMapWeights = ordered_json::array();
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        const CountryFacts& f = facts_[i];
        // Country questions ask about states; a state without an outline has no mini map to show.
        if (f.onlyForGeoPoliticalMap || f.kind != EntityKind::Sovereign) {
            continue;
        }
        const double people = f.PopulationValue();
        // Twenty points for each factor of ten above 100,000 people, held between 1 and 100. One
        // million gives 20, ten million 40, and a country of 100,000 or fewer gets 1. A population
        // of zero has no logarithm and also gets 1.
        const double w = people > 0 ? std::clamp(20.0 * std::log10(people / 1e5), 1.0, 100.0) : 1.0;
        const ordered_json pair = {{"Name", hiRes_[i].englishName}, {"Probability", Rounded(w, 1)}};
        weights.push_back(pair);
        if (!hiRes_[i].pointOnly) {
            miniMapWeights.push_back(pair);
        }
        // Capital questions show the Chinese name, so a state whose capital has none is left out
        // of those lists.
        if (!f.capitalCN.empty()) {
            capitalWeights.push_back(pair);
        }
    }
    ordered_json quiz;
    // The nine shares add up to 100.
    quiz["PercentagesForMixedCategoryGeneratedQuiz"] = {
        {"GivenFlagAskCountryNamePercentage", 20.0}, {"GivenCountryNameAskFlagPercentage", 15.0},
        {"GivenMiniMapAskCountryNamePercentage", 10.0}, {"GivenCountryAskCapitalPercentage", 15.0},
        {"GivenCapitalAskCountryPercentage", 15.0}, {"GivenCountryAskEnglishPercentage", 8.0},
        {"GivenEnglishAskCountryPercentage", 8.0}, {"GivenCapitalAskEnglishPercentage", 5.0},
        {"GivenEnglishAskCapitalPercentage", 4.0}, {"sumPercentageCache", 0.0}};
    // Questions and answer choices get the same weights, written under two keys.
    for (const char* suffix : {"_Question", "_Choices"}) {
        quiz[std::string("FlagsQuizCountryProbablities") + suffix] = weights;
        quiz[std::string("MinimapsQuizCountryProbablities") + suffix] = miniMapWeights;
        quiz[std::string("CapitalsQuizCountryProbablities") + suffix] = capitalWeights;
        quiz[std::string("CountryEnglishQuizCountryProbablities") + suffix] = weights;
        quiz[std::string("CapitalEnglishQuizCountryProbablities") + suffix] = capitalWeights;
    }
    quiz["minProbability_SimpleDifficulty"] = 40.0;
    quiz["minProbability_NormalDifficulty"] = 10.0;
    // Curves as key lists of (time, value): two to four bank questions between generated ones.
    quiz["minPureTextQuizzesBetweenGeneratedCurve"] = ordered_json::array({{{"time", 0.0}, {"value", 2.0}}, {{"time", 100.0}, {"value", 2.0}}});
    quiz["maxPureTextQuizzesBetweenGeneratedCurve"] = ordered_json::array({{{"time", 0.0}, {"value", 4.0}}, {{"time", 100.0}, {"value", 4.0}}});
    quiz["flagQuestionsShareExclusionList"] = true;
    quiz["capitalQuestionsShareExclusionList"] = true;
    return WriteJson("ZelQuizMatchModeQuizGenerator.json", quiz) && ok;
}

// The index of the first country whose land contains the point, or none at sea. Point-only states
// have no regions and are never found.
std::optional<size_t> SampleDataGenerator::CountryAt(double lat, double lon) const {
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        // Needs no reset between regions: the function returns as soon as a region leaves it true,
        // so it is false again whenever the next region begins.
        bool inside = false;
        for (const auto& r : hiRes_[i].record.regions) {
            if (lat < r.min.x || lat > r.max.x || lon < r.min.y || lon > r.max.y) {
                continue;
            }
            const size_t n = r.latlon.size();
            for (size_t k = 0, j = n - 1; k < n; j = k++) {
                const glm::dvec2 a(r.latlon[k]);
                const glm::dvec2 b(r.latlon[j]);
                // Counts the edges that cross the point's latitude east of it; an odd number means
                // inside. The first half ensures that a.x and b.x differ, so the division is never
                // by zero and level edges are skipped.
                if ((a.x > lat) != (b.x > lat) && lon < a.y + (lat - a.x) * (b.y - a.y) / (b.x - a.x)) {
                    inside = !inside;
                }
            }
            if (inside) {
                return i;
            }
        }
    }
    return std::nullopt;
}

// Rewrites the places of the dinosaurs and map events in two files that already exist in the data
// folder. The places come from the site table and not from the old values, so running it again
// gives the same result. It reads epochLand_, which must be filled before this is called.
bool SampleDataGenerator::PlacePrimordialRecords() {
    // Each record stands where its find site's continent stood on its epoch's map: the site today is
    // in primordial-sites.tsv, the continent is that of the country around it.
    auto placeOn = [&](const std::string& id, int map) -> std::optional<glm::dvec2> {
        const auto site = primordialSites_.find(id);
        if (site == primordialSites_.end()) {
            Fail(id + " has no place in primordial-sites.tsv");
            return std::nullopt;
        }
        const auto country = CountryAt(site->second.x, site->second.y);
        if (!country) {
            Fail(id + ": its place in primordial-sites.tsv is on no country's land");
            return std::nullopt;
        }
        if (map < 0 || map >= static_cast<int>(epochLand_.size())) {
            Fail(id + ": map " + std::to_string(map) + " is no primordial map");
            return std::nullopt;
        }
        // Uses the same move for the point as the land gets, with the continent as it was before
        // the reviewed table could change it.
        const glm::dvec2 moved = PrimordialDrift::Move(facts_[*country].sourceContinent, map, site->second);
        const Canvas& land = epochLand_[static_cast<size_t>(map)];
        // Longitude -180 is column 0 and latitude 90 is row 0. Longitude 180 would fall one column
        // past the edge, so the clamp brings it back to the last one.
        const int x = std::clamp(static_cast<int>((moved.y + 180.0) / 360.0 * land.width), 0, land.width - 1);
        const int y = std::clamp(static_cast<int>((90.0 - moved.x) / 180.0 * land.height), 0, land.height - 1);
        // A red value of 0 is sea on these canvases. The test catches a site that lies on land
        // today but misses the coarser or clamped outline after the move.
        if (land.At(x, y).r == 0) {
            Fail(id + ": its moved place is in the sea of map " + std::to_string(map));
            return std::nullopt;
        }
        return glm::dvec2(Rounded(moved.x, 2), Rounded(moved.y, 2));
    };
    bool ok = true;
    // Read in their own key order, so the rewritten sets differ only in the places.
    auto readOrdered = [&](const char* file) -> std::optional<ordered_json> {
        std::ifstream in(options_.dataDir / file);
        try {
            // A file that cannot be opened ends up here too, because parsing an empty stream
            // throws.
            return ordered_json::parse(in);
        } catch (const std::exception& e) {
            Fail(std::string(file) + ": " + e.what());
            return std::nullopt;
        }
    };
    auto dinosaurs = readOrdered("ZelDinosaurPlaceDataAsset.json");
    auto events = readOrdered("ZelPrimordialMapEventDataAsset.json");
    if (!dinosaurs || !events) {
        return false;
    }
    ordered_json& dinoSet = *dinosaurs;
    for (ordered_json& r : dinoSet.at("dinosaurPlaces")) {
        const std::string id = r.at("itemID").get<std::string>();
        if (const auto at = placeOn(id, PrimordialDrift::MapOfEpoch(r.at("appearInEpochEnum").get<int>()))) {
            r["latitude"] = at->x;
            r["longitude"] = at->y;
        } else {
            ok = false;
        }
    }
    ordered_json& eventSet = *events;
    for (ordered_json& r : eventSet.at("events")) {
        const std::string id = r.at("id").get<std::string>();
        // Both arrays run beside appearInMaps, one entry for each map. A failed place would leave
        // them shorter, but ok is then false and the file is not written.
        ordered_json latitudes = ordered_json::array();
        ordered_json longitudes = ordered_json::array();
        for (const auto& map : r.at("appearInMaps")) {
            if (const auto at = placeOn(id, map.get<int>())) {
                latitudes.push_back(at->x);
                longitudes.push_back(at->y);
            } else {
                ok = false;
            }
        }
        r["latitudes"] = std::move(latitudes);
        r["longitudes"] = std::move(longitudes);
    }
    // Nothing is written when any place failed, so the two files are not left half updated by a
    // bad site.
    return ok && WriteJson("ZelDinosaurPlaceDataAsset.json", dinoSet) && WriteJson("ZelPrimordialMapEventDataAsset.json", eventSet);
}

// Runs the whole generator and returns true only when no step failed and no error was counted. The
// steps depend on each other in this order: the sources feed the atlases, the atlases feed
// neighbours and facts, and the writers use all of these.
bool SampleDataGenerator::Run() {
    if (!LoadSources()) {
        return false;
    }
    // The point-only states join hiRes_ right after it is built, so the name checks, neighbours
    // and facts see the full list with its final indices.
    if (!LoadStandardMap() || !BuildAtlas("50m", hiRes_) || !AddPointOnlyCountries() || !BuildAtlas("110m", lowRes_) || !CheckRequiredNames()) {
        return false;
    }
    BuildNeighbours();
    if (!BuildCountryFacts()) {
        return false;
    }
    fs::create_directories(options_.dataDir);
    // The chain stops at the first writer that fails. Its order counts for PlacePrimordialRecords,
    // which needs the land canvases in place and rewrites sets that CheckHandWrittenSets has
    // looked at first.
    bool ok = WriteFrontier() && WriteCountries() && WriteCities() && WriteCountrySettings() && WriteFlags() && WriteMiniMaps() && WriteSkins() &&
              CheckHandWrittenSets() && PlacePrimordialRecords() && WritePictureCards();
    // Pictures of records that are gone (a unit the standard map joined to another) are removed.
    std::set<std::string> pictures;
    for (const CountryFacts& f : facts_) {
        pictures.insert(f.itemID + ".png");
    }
    for (const char* folder : {"Flags", "MiniCountryMaps"}) {
        for (const auto& entry : fs::directory_iterator(options_.dataDir / folder)) {
            // Only PNG files are considered, and a file stays when its name is the item id of a
            // current record. A changed English name therefore changes the item id and removes the
            // picture under the old one.
            if (entry.path().extension() == ".png" && !pictures.count(entry.path().filename().string())) {
                Note("removing " + entry.path().string() + ", which no record uses");
                fs::remove(entry.path());
            }
        }
    }
    ordered_json sources;
    sources["npm"] = versions_;
    sources["npmLicences"] = licences_;
    sources["standardMap"] = {
        {"package", "@surbowl/world-geo-json-zh"},
        {"version", versions_.value("@surbowl/world-geo-json-zh", "")},
        {"licence", licences_.value("@surbowl/world-geo-json-zh", "")},
        {"follows", {"中国地图 GS(2023)2767", "世界地图 GS(2021)5443", "GS京(2022)1061"}},
        {"note", "Natural Earth 50m and 110m detail, moved to the standard map's lines where it differs; not an officially reviewed map"}};
    sources["debian"] = debianVersions_;
    // Written even when a writer above failed. Its own result can be ignored here because
    // WriteJson counts a failure in errors_, which the last line tests.
    WriteJson("sources.json", sources);
    return ok && errors_ == 0;
}

}  // namespace zel::tools
