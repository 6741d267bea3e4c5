#pragma once
// The frontier data set: the country outlines in two resolutions and the table of neighbouring
// countries, with its binary file form (see data/README.md, "ZelFrontierDataAsset.bin").

#include "globe/ZelCountryGeo.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

struct SerializedRegionGeoData {
    SerializedRegionGeoData() = default;
    explicit SerializedRegionGeoData(int index) : regionIndex(index) {}

    std::vector<glm::vec2> latlon;        // polygon vertices (latitude, longitude)
    glm::vec2 latlonCenter{0.0f, 0.0f};  // region centre
    glm::vec2 min{0.0f, 0.0f};           // lowest latitude, lowest longitude
    glm::vec2 max{0.0f, 0.0f};
    int regionIndex = 0;
};

struct SerializedCountryGeoData {
    SerializedCountryGeoData() = default;
    SerializedCountryGeoData(std::string nameIn, std::string continentIn)
        : name(std::move(nameIn)), continent(std::move(continentIn)) {}

    std::string name;  // English country name
    std::string continent;
    int mainRegionIndex = 0;  // position of the main region in regions
    glm::vec2 latlonCenter{0.0f, 0.0f};
    glm::vec2 min{0.0f, 0.0f};  // bounding rectangle of all regions
    glm::vec2 max{0.0f, 0.0f};
    std::vector<SerializedRegionGeoData> regions;
};

struct SerializedCountryNeighboursData {
    SerializedCountryNeighboursData() = default;
    SerializedCountryNeighboursData(std::string name, std::vector<std::string> names)
        : countryName(std::move(name)), neighbours(std::move(names)) {}

    std::string countryName;
    std::vector<std::string> neighbours;  // English names of the countries sharing a border
};

class ZelFrontierDataAsset {
public:
    static constexpr char kMagic[4] = {'Z', 'F', 'D', 'A'};
    static constexpr uint32_t kVersion = 1;

    std::vector<SerializedCountryGeoData> hiResCountryGeoData;
    std::vector<SerializedCountryGeoData> lowResCountryGeoData;
    std::vector<SerializedCountryNeighboursData> countryNeighboursData;

    // Neighbour names of a country, or none for an empty name or a name without an entry. The first
    // call builds the table; a later entry for the same name replaces an earlier one.
    const std::vector<std::string>* GetNeighbours(std::string_view countryName);

    // A country geometry from its record: regions with vertices, centre and rectangle (area = width x
    // height), then hidden false, main region index, centre and the rectangle of all regions.
    static std::shared_ptr<ZelCountryGeo> MakeCountryGeo(const SerializedCountryGeoData& record);

    // Reads the binary form; a damaged or truncated file gives none, with the reason in error and in
    // the log (once, naming the file).
    static std::optional<ZelFrontierDataAsset> LoadFromFile(const std::filesystem::path& path,
                                                           std::string* error = nullptr);
    static std::optional<ZelFrontierDataAsset> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
    std::vector<uint8_t> Serialize() const;
    bool SaveToFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::unordered_map<std::string, size_t> neighboursByName_;
    bool neighboursBuilt_ = false;
};

}  // namespace zel
