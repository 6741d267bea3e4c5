#pragma once
// What the generator knows of one country record before it writes it: gathered from the sources,
// then corrected by the reviewed table (tools/sample-data/country-review.json).

#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

// How a record stands among states. Only sovereign states are counted as countries in any text.
enum class EntityKind {
    Sovereign,  // a UN member or another state China recognises
    Region,     // a region of a state (中国台湾, 中国香港 ...): no capital, never counted
    Territory,  // a dependent territory: its seat is a 首府
    Disputed,   // an area whose status is unsettled, or a continent: described by its own lead
};

struct PopulationFigure {
    double value = 0.0;
    int year = 0;
};

struct CountryFacts {
    std::string alpha2;  // ISO 3166-1 code, or a stand-in for entities without one
    std::string nameCN;
    std::string continent;                // the record's continent
    std::vector<std::string> continents;  // every continent it lies in, the record's first
    std::string sourceContinent;          // countries-list's continent: the plate the primordial maps move it with
    EntityKind kind = EntityKind::Sovereign;
    std::string parentCode;  // the state a region or territory belongs to
    std::string relationCN;  // "是美国的海外领地"
    std::string relationEN;
    std::string leadCN;  // a reviewed opening of the description, in place of the composed one
    std::string leadEN;
    std::vector<std::string> extraFactsCN;
    std::string locationCN;      // "位于南大西洋": where an island or territory lies, in place of its continent
    std::string locationEN;
    std::string surroundedByCN;  // "四周被太平洋、印度洋和大西洋环绕": the sea around a place without neighbours
    std::string capitalNoteCN;   // a reviewed capital sentence, in place of "首都是…"
    std::string capitalNoteEN;
    std::string capitalEN;
    std::string capitalCN;
    double capitalLat = 0.0;
    double capitalLon = 0.0;
    bool hasCapital = false;
    std::string capitalCityId;     // GeoNames id of the capital
    bool capitalIsMarked = false;  // GeoNames marks it as the capital (PPLC)
    bool capitalIsNamed = false;   // countries-list names it as the capital
    std::string timeZone;
    std::string currencyCode;
    std::string currencyCN;
    bool noCurrency = false;  // reviewed: nobody lives there or it has no currency of its own
    std::optional<PopulationFigure> population;
    double area = 0.0;
    bool onlyForGeoPoliticalMap = false;
    bool pointOnly = false;  // no outline in the atlas: placed at its capital
    std::vector<std::string> aliases;
    std::string itemID;

    // A region of a state has no capital of its own in any text.
    bool ShowsCapital() const { return hasCapital && kind != EntityKind::Region && kind != EntityKind::Disputed; }
    double PopulationValue() const { return population ? population->value : 0.0; }
};

}  // namespace zel::tools
