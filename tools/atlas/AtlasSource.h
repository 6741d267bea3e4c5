#pragma once
// One snapshot of the historical basemaps (a GeoJSON FeatureCollection "world_<year>.geojson",
// "world_bc<year>.geojson" before the common era): its features with the entity name, the ruling
// entity and (Multi)Polygons in longitude/latitude.

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

// x = longitude, y = latitude, in degrees; a ring as the source gives it (closed or not).
using LonLatRing = std::vector<glm::dvec2>;
// Outer ring first, then holes.
using LonLatPolygon = std::vector<LonLatRing>;

struct SourceFeature {
    // NAME and SUBJECTO, trimmed; a feature without a NAME takes its SUBJECTO.
    std::string name;
    std::string subjecto;
    std::vector<LonLatPolygon> polygons;
    // Position in the file, for reports.
    int index = 0;
};

struct SourceSnapshot {
    int year = 0;
    std::string file;
    std::vector<SourceFeature> features;
};

// The year of a snapshot file name ("world_bc323.geojson" is -323); none for other names.
std::optional<int> SnapshotYearOfFile(const std::string& fileName);

// Reads a snapshot; features without any name and without geometry are left out. None with the
// reason for a file that is not such a collection.
std::optional<SourceSnapshot> ReadSnapshot(const std::filesystem::path& file, std::string* error);
std::optional<SourceSnapshot> ParseSnapshot(const std::string& text, const std::string& fileName, int year, std::string* error);

}  // namespace zel::tools
