/*
 * Reads a table of area and population per country code and copies the figures into country
 * records. Parse checks each row and gives no table at all if one is refused; Apply then looks a
 * record up by its alpha2 code.
 */
#include "tools/generator/CountryFigures.h"

#include "tools/generator/TsvRows.h"

namespace zel::tools {

namespace {

// Accepts only text that is a number to its last character, so "12abc" is refused although stod
// would read 12 from it. Empty text makes stod throw and gives none too.
std::optional<double> Number(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        return used == text.size() && value >= 0 ? std::optional<double>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<CountryFigures> CountryFigures::Parse(std::istream& in, std::string* error) {
    CountryFigures figures;
    bool ok = true;
    ForEachTsvRow(in, [&](int lineNumber, std::vector<std::string> cells) {
        // Missing trailing cells become empty ones, so a row may end after its area.
        cells.resize(4);
        const std::string where = "line " + std::to_string(lineNumber);
        auto refuse = [&](const std::string& why) {
            *error = where + ": " + why;
            ok = false;
            return false;
        };
        const auto area = Number(cells[1]);
        if (cells[0].empty() || !area || *area <= 0) {
            return refuse("the area is not a positive number");
        }
        Row row;
        row.area = *area;
        // The population is optional, but once given it needs a year of 1900 or later. Without it
        // the year cell is not read.
        if (!cells[2].empty()) {
            const auto people = Number(cells[2]);
            const auto year = Number(cells[3]);
            if (!people || *people < 1) {
                return refuse("the population is not a number");
            }
            if (!year || *year < 1900) {
                return refuse("the population has no year");
            }
            row.population = PopulationFigure{*people, static_cast<int>(*year)};
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated code
        // is noticed.
        if (!figures.rows_.emplace(cells[0], row).second) {
            return refuse(cells[0] + " is listed twice");
        }
        return true;
    });
    if (!ok) {
        return std::nullopt;
    }
    return figures;
}

bool CountryFigures::Apply(CountryFacts& facts, std::string* error) const {
    const auto row = rows_.find(facts.alpha2);
    // A record without a row is an error and its facts stay unchanged.
    if (row == rows_.end()) {
        *error = facts.itemID + " (" + facts.alpha2 + ") has no area and population in country-figures.tsv";
        return false;
    }
    // Both fields are overwritten, not merged with figures gathered earlier.
    facts.area = row->second.area;
    facts.population = row->second.population;
    return true;
}

}  // namespace zel::tools
