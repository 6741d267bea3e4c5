#pragma once
// Makes the sample content set of data/ from the extracted npm data and Debian's data packages:
// the frontier data set, the country and city data sets, flags, mini maps, skins and placeholder
// pictures, and checks the hand-written data sets against them.

#include "globe/ZelFrontierDataAsset.h"
#include "tools/generator/Raster.h"
#include "tools/geodata/GeoRingRepair.h"
#include "tools/geodata/MoCatalog.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel::tools {

struct GeneratorOptions {
    std::filesystem::path extractedDir;  // output of tools/sample-data/extract.js
    std::filesystem::path dataDir;       // the data/ folder to write
    std::filesystem::path tablesDir;     // hand-written input tables (tools/sample-data)
    std::filesystem::path shareDir = "/usr/share";
};

// One country of one atlas resolution after the repairs.
struct AtlasCountry {
    std::string atlasName;    // the short name the atlas uses
    std::string englishName;  // the name the records use
    std::string numericId;
    std::vector<GeoRing> sourceRings;  // every ring as stored, for the shared-border test
    SerializedCountryGeoData record;
    double mainRegionArea = 0.0;  // square degrees scaled by cos(latitude)
    glm::dvec2 visualCentre{0.0, 0.0};
};

struct CountryFacts {
    std::string alpha2;  // ISO 3166-1 code, or a stand-in for entities without one
    std::string nameCN;
    std::string continent;
    std::string capitalEN;
    std::string capitalCN;
    double capitalLat = 0.0;
    double capitalLon = 0.0;
    bool hasCapital = false;
    std::string capitalCityId;  // GeoNames id of the capital
    bool capitalIsMarked = false;  // GeoNames marks it as the capital (PPLC)
    bool capitalIsNamed = false;   // countries-list names it as the capital
    std::string timeZone;
    std::string currencyCode;
    std::string currencyCN;
    double population = 0.0;
    double area = 0.0;
    bool onlyForGeoPoliticalMap = false;
    std::vector<std::string> aliases;
    std::string itemID;
};

class SampleDataGenerator {
public:
    explicit SampleDataGenerator(GeneratorOptions options) : options_(std::move(options)) {}

    // Writes everything; false (with the reasons on stderr) when a source is missing or a check fails.
    bool Run();

private:
    bool LoadSources();
    bool BuildAtlas(const std::string& resolution, std::vector<AtlasCountry>& out);
    bool CheckRequiredNames();
    void BuildNeighbours();
    bool BuildCountryFacts();
    bool WriteFrontier();
    bool WriteCountries();
    bool WriteCities();
    bool WriteCountrySettings();
    bool WriteFlags();
    bool WriteMiniMaps();
    bool WriteSkins();
    bool CheckHandWrittenSets();
    bool WritePlaceholderPictures();

    bool WriteJson(const std::string& relativePath, const nlohmann::ordered_json& value);
    bool Fail(const std::string& message);
    void Note(const std::string& message);

    GeneratorOptions options_;
    nlohmann::json iso3166_;
    nlohmann::json iso4217_;
    nlohmann::json countriesList_;
    nlohmann::json cities_;
    nlohmann::json populationByName_;
    nlohmann::json areaByName_;
    nlohmann::json abbreviationByName_;
    nlohmann::json versions_;
    std::optional<MoCatalog> countryNamesZh_;
    std::optional<MoCatalog> currencyNamesZh_;
    std::map<std::string, std::vector<std::pair<std::string, glm::dvec2>>> zonesByCountry_;
    std::map<std::string, std::string> cityNamesZh_;  // GeoNames id -> Chinese name

    std::vector<AtlasCountry> hiRes_;
    std::vector<AtlasCountry> lowRes_;
    std::vector<std::set<int>> neighbours_;  // indices into hiRes_
    std::vector<CountryFacts> facts_;        // parallel to hiRes_
    std::map<std::string, size_t> countryByAlpha2_;
    std::vector<std::string> pictureKeys_;  // content picture keys of the hand-written sets
    std::vector<std::string> spritePaths_;  // sprite files the data sets refer to
    int errors_ = 0;
};

}  // namespace zel::tools
