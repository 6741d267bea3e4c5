#pragma once
// Makes the sample content set of data/ from the extracted npm data and Debian's data packages:
// the frontier data set, the country and city data sets, flags, mini maps, skins and placeholder
// pictures, and checks the hand-written data sets against them.

#include "globe/ZelFrontierDataAsset.h"
#include "tools/generator/CityPositions.h"
#include "tools/generator/CountryFacts.h"
#include "tools/generator/CountryFigures.h"
#include "tools/generator/CountryReview.h"
#include "tools/generator/PictureCards.h"
#include "tools/generator/Raster.h"
#include "tools/geodata/GeoRingRepair.h"
#include "tools/geodata/MoCatalog.h"
#include "tools/geodata/StandardMapMerge.h"
#include "tools/generator/CountryTexts.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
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
    // The year whose standard and summer times the clock facts state.
    int zoneYear = 2026;
};

// One country of one atlas resolution after the repairs.
struct AtlasCountry {
    std::string atlasName;    // the short name the atlas uses
    std::string englishName;  // the name the records use
    std::string numericId;
    std::vector<GeoRing> sourceRings;  // every ring as stored, for the shared-border test
    std::vector<GeoRing> flatRegions;  // the repaired regions, (latitude, longitude), while the standard map moves them
    std::map<std::string, int> islandsAdded;  // islands of the standard map by the name of their group
    SerializedCountryGeoData record;
    double mainRegionArea = 0.0;  // square degrees scaled by cos(latitude)
    glm::dvec2 visualCentre{0.0, 0.0};
    bool pointOnly = false;  // a state without an outline in the atlas, placed at its capital
};

// An island of the standard map, with the name of the group the annotated copy puts it in.
struct StandardMapIsland {
    std::string name;
    GeoRing ring;
};

// One unit of the standard map by ISO code: its repaired regions and its named islands.
struct StandardMapUnit {
    std::vector<GeoRing> regions;
    std::vector<StandardMapIsland> islands;
};

// A picture the generator draws for the hand-written sets: a content picture card or a marker.
struct PictureItem {
    std::string file;      // path relative to the data folder
    std::string glyphKey;  // row of tools/sample-data/picture-glyphs.tsv
    std::string title;     // the Chinese name on a card
    bool marker = false;
};

class SampleDataGenerator {
public:
    explicit SampleDataGenerator(GeneratorOptions options) : options_(std::move(options)) {}

    // Writes everything; false (with the reasons on stderr) when a source is missing or a check fails.
    bool Run();

private:
    bool LoadSources();
    bool BuildAtlas(const std::string& resolution, std::vector<AtlasCountry>& out);
    bool LoadStandardMap();
    bool FollowStandardMap(const std::string& resolution, std::vector<AtlasCountry>& atlas);
    void FinishRegions(const std::string& resolution, AtlasCountry& country);
    std::string CodeOfAtlasCountry(const AtlasCountry& country) const;
    bool AddPointOnlyCountries();
    bool CheckRequiredNames();
    void BuildNeighbours();
    bool BuildCountryFacts();
    bool WriteFrontier();
    bool WriteCountries();
    bool CheckCapitalPositions();
    bool WriteCities();
    bool WriteCountrySettings();
    bool WriteFlags();
    bool WriteMiniMaps();
    bool WriteSkins();
    bool CheckHandWrittenSets();
    bool PlacePrimordialRecords();
    bool WritePictureCards();
    std::vector<NeighbourMention> NeighboursInOrder(size_t country) const;
    std::optional<size_t> CountryAt(double lat, double lon) const;

    bool WriteJson(const std::string& relativePath, const nlohmann::ordered_json& value);
    bool Fail(const std::string& message);
    void Note(const std::string& message);

    GeneratorOptions options_;
    nlohmann::json iso3166_;
    nlohmann::json iso4217_;
    nlohmann::json countriesList_;
    nlohmann::json cities_;
    nlohmann::json versions_;
    nlohmann::json licences_;
    std::optional<MoCatalog> countryNamesZh_;
    std::optional<MoCatalog> currencyNamesZh_;
    std::map<std::string, std::vector<std::pair<std::string, glm::dvec2>>> zonesByCountry_;
    std::map<std::string, std::string> cityNamesZh_;  // GeoNames id -> Chinese name

    std::map<std::string, StandardMapUnit> standardMap_;  // by ISO code
    std::vector<std::vector<glm::dvec2>> tenDashLine_;      // the standard map's dashes as centre lines
    std::vector<AtlasCountry> hiRes_;
    std::vector<AtlasCountry> lowRes_;
    std::vector<std::set<int>> neighbours_;  // indices into hiRes_
    std::vector<CountryFacts> facts_;        // parallel to hiRes_
    std::map<std::string, size_t> countryByAlpha2_;
    std::vector<PictureItem> pictures_;     // pictures and markers the hand-written sets name
    std::optional<CountryReview> review_;
    std::optional<CountryFigures> figures_;
    std::optional<CityPositions> cityPositions_;
    std::map<std::string, std::string> glyphs_;                // picture-glyphs.tsv
    std::map<std::string, glm::dvec2> primordialSites_;        // primordial-sites.tsv, today's (lat, lon)
    std::vector<Canvas> epochLand_;                            // land of each primordial map, as drawn
    nlohmann::json debianVersions_;
    int errors_ = 0;
};

}  // namespace zel::tools
