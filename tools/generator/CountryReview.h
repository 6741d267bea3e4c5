#pragma once
// The reviewed table of corrections over the country sources (tools/sample-data/country-review.json):
// standard Chinese names and currencies, continents, capital zones, the standing
// of every entity (state, region, territory, disputed area) and the places the atlas draws as part of
// another record.

#include "tools/generator/CountryFacts.h"
#include "tools/geodata/StandardMapMerge.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel::tools {

// A border that follows the standard map within a box (藏南, the 阿里 borders, 黑瞎子岛).
struct StandardMapBorder {
    std::string a, b;  // the two units, by ISO code
    GeoBox box;
    std::string about;
};

class CountryReview {
public:
    static std::optional<CountryReview> Load(const std::filesystem::path& path, std::string* error);
    // None with the reason when a section is malformed.
    static std::optional<CountryReview> FromJson(const nlohmann::json& table, std::string* error);

    bool IsSovereign(const std::string& code) const { return sovereign_.count(code) > 0; }
    const std::set<std::string>& UnMembers() const { return unMembers_; }
    const std::set<std::string>& PointOnly() const { return pointOnly_; }
    // The record that holds a place whose capital the city data lists under a code of its own.
    std::optional<std::string> ParentOfPart(const std::string& code) const;
    std::optional<std::string> CapitalZone(const std::string& code) const;
    // The capital's zone among a country's zones in zone.tab: its only one, or the reviewed one where it
    // has several (the zone nearest the capital is not always the capital's: Brasilia keeps Sao
    // Paulo's time, not Cuiaba's). None with the reason when there is no zone or the choice is not
    // reviewed, or the reviewed zone is not among the country's.
    std::optional<std::string> ChooseCapitalZone(const std::string& code, const std::vector<std::string>& zones,
                                                 std::string* error) const;
    // The GeoNames id of the city Chinese atlases give as the capital, where the sources choose another.
    std::optional<std::string> CapitalCityId(const std::string& code) const;
    const std::map<std::string, std::string>& CapitalZones() const { return capitalZones_; }
    const std::map<std::string, std::string>& Names() const { return names_; }
    // The Chinese name of a currency code when the table corrects it.
    std::optional<std::string> CurrencyName(const std::string& currencyCode) const;
    // The Chinese name of the overseas part through which a state borders a neighbour, when the
    // state's outline holds that part.
    std::optional<std::string> BorderPart(const std::string& state, const std::string& neighbour) const;
    // The state whose flag a region is shown with, when it is not its own.
    std::optional<std::string> FlagOf(const std::string& code) const;

    // Why a place of the city data is no city of its own (a district beside its city, a second entry),
    // when the table leaves it out.
    std::optional<std::string> CityLeftOut(const std::string& geonamesId) const;
    const std::map<std::string, std::string>& CitiesLeftOut() const { return citiesLeftOut_; }
    // The English name a city carries today, where the city data keeps an old one.
    std::optional<std::string> CityEnglishName(const std::string& geonamesId) const;

    // Atlas units the standard map does not print, by atlas name, and the ISO code of the unit they join.
    const std::map<std::string, std::string>& StandardMapJoins() const { return standardJoins_; }
    const std::vector<StandardMapBorder>& StandardMapBorders() const { return standardBorders_; }

    // Applies the table to one record's facts: name, continents, standing, currency.
    // False with the reason when the record's standing is not reviewed (neither a state nor listed).
    bool Apply(CountryFacts& facts, std::string* error) const;

private:
    struct Special {
        EntityKind kind = EntityKind::Disputed;
        std::string parent;
        std::string relationCN, relationEN;
        std::string leadCN, leadEN;
        std::vector<std::string> factsCN;
    };

    // Where a place lies and what is around it, and reviewed capital sentences.
    struct Place {
        std::string locationCN, locationEN, surroundedByCN, capitalCN, capitalEN;
    };

    std::map<std::string, Place> places_;
    std::set<std::string> sovereign_;
    std::set<std::string> unMembers_;
    std::map<std::string, std::string> names_;
    std::map<std::string, std::string> currencies_;
    std::map<std::string, std::string> countryCurrencies_;
    std::set<std::string> noCurrency_;
    std::map<std::string, std::vector<std::string>> continents_;
    std::map<std::string, std::string> capitalZones_;
    std::map<std::string, std::string> capitalCities_;
    std::map<std::string, Special> specials_;
    std::map<std::string, std::string> partOf_;
    std::set<std::string> pointOnly_;
    std::map<std::string, std::string> flagOf_;
    std::map<std::pair<std::string, std::string>, std::string> borderParts_;  // (state, neighbour) -> part
    std::map<std::string, std::string> standardJoins_;
    std::map<std::string, std::string> citiesLeftOut_;
    std::map<std::string, std::string> cityEnglishNames_;
    std::vector<StandardMapBorder> standardBorders_;
};

}  // namespace zel::tools
