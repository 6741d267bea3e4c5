/*
 * Reads one GeoJSON snapshot into named features with their polygons. ReadSnapshot takes the year
 * from the file name before it touches the content, then hands the bytes to ParseSnapshot, which
 * walks the features and unpacks coordinates through ReadPolygon and ReadRing. A feature without a
 * name, properties, geometry or coordinates is skipped, but malformed coordinates refuse the whole
 * file, so a damaged border cannot silently vanish from the map.
 */
#include "tools/atlas/AtlasSource.h"

#include "engine/core/Files.h"
#include "tools/atlas/AtlasReview.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace zel::tools {

namespace {

using nlohmann::json;

// A null or any other value that is not a text counts as missing, so callers have to test only for
// empty.
std::string NameField(const json& properties, const char* field) {
    if (!properties.contains(field) || !properties[field].is_string()) return {};
    return TrimName(properties[field].get<std::string>());
}

bool ReadRing(const json& coords, LonLatRing& ring) {
    if (!coords.is_array()) return false;
    for (const auto& p : coords) {
        // GeoJSON allows a height as third number; further numbers are ignored.
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return false;
        ring.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    return true;
}

// An empty array passes as a polygon without rings, so users of the result cannot count on an
// outer ring being there. On failure the polygon keeps the rings read so far.
bool ReadPolygon(const json& coords, LonLatPolygon& polygon) {
    if (!coords.is_array()) return false;
    for (const auto& r : coords) {
        LonLatRing ring;
        if (!ReadRing(r, ring)) return false;
        polygon.push_back(std::move(ring));
    }
    return true;
}

}  // namespace

std::optional<int> SnapshotYearOfFile(const std::string& fileName) {
    const std::string prefix = "world_", suffix = ".geojson";
    // The length test comes first: it leaves at least one character between prefix and suffix and
    // keeps the subtraction for the suffix from going below zero. "world_.geojson" is refused
    // here.
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.compare(0, prefix.size(), prefix) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    bool bc = false;
    if (digits.compare(0, 2, "bc") == 0) {
        bc = true;
        digits = digits.substr(2);
    }
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number has to fill the whole rest: "world_bc323.geojson" leaves "323" and gives -323,
    // while "1500b" or a bare "bc" gives none.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int>(bc ? -value : value);
}

std::optional<SourceSnapshot> ParseSnapshot(const std::string& text, const std::string& fileName, int year, std::string* error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("features") || !doc["features"].is_array()) {
        if (error) *error = fileName + ": not a GeoJSON feature collection";
        return std::nullopt;
    }
    SourceSnapshot snapshot;
    snapshot.year = year;
    snapshot.file = fileName;
    int index = 0;
    for (const auto& f : doc["features"]) {
        // Counted before anything is skipped, so the index stays the feature's position in the
        // file, starting at 1.
        ++index;
        if (!f.is_object() || !f.contains("properties") || !f["properties"].is_object() || !f.contains("geometry") || !f["geometry"].is_object())
            continue;
        SourceFeature feature;
        feature.index = index;
        feature.subjecto = NameField(f["properties"], "SUBJECTO");
        feature.name = NameField(f["properties"], "NAME");
        // `subjecto` has to be read before this line, as it stands in for a missing name.
        if (feature.name.empty()) feature.name = feature.subjecto;
        if (feature.name.empty()) continue;
        const json& g = f["geometry"];
        const std::string type = g.contains("type") && g["type"].is_string() ? g["type"].get<std::string>() : "";
        if (!g.contains("coordinates")) continue;
        bool ok = true;
        if (type == "Polygon") {
            LonLatPolygon polygon;
            ok = ReadPolygon(g["coordinates"], polygon);
            feature.polygons.push_back(std::move(polygon));
        } else if (type == "MultiPolygon" && g["coordinates"].is_array()) {
            for (const auto& c : g["coordinates"]) {
                LonLatPolygon polygon;
                // The loop runs on after a bad polygon; the flag stays false and the check below
                // refuses the file.
                if (!ReadPolygon(c, polygon)) ok = false;
                feature.polygons.push_back(std::move(polygon));
            }
        } else {
            // Other geometry types, points and lines included, end up here and refuse the file
            // too, as does a geometry without a type.
            ok = false;
        }
        if (!ok) {
            if (error) *error = fileName + ": feature " + std::to_string(index) + " ('" + feature.name + "') has malformed coordinates";
            return std::nullopt;
        }
        snapshot.features.push_back(std::move(feature));
    }
    return snapshot;
}

std::optional<SourceSnapshot> ReadSnapshot(const std::filesystem::path& file, std::string* error) {
    const std::string name = file.filename().string();
    const auto year = SnapshotYearOfFile(name);
    if (!year) {
        if (error) *error = name + ": not a snapshot file name";
        return std::nullopt;
    }
    const auto bytes = engine::files::ReadAll(file);
    if (!bytes) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    return ParseSnapshot(*bytes, name, *year, error);
}

}  // namespace zel::tools
