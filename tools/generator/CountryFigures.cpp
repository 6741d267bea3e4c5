#include "tools/generator/CountryFigures.h"

#include <sstream>

namespace zel::tools {

namespace {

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
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) {
            cells.push_back(cell);
        }
        cells.resize(4);
        const std::string where = "line " + std::to_string(lineNumber);
        const auto area = Number(cells[1]);
        if (cells[0].empty() || !area || *area <= 0) {
            *error = where + ": the area is not a positive number";
            return std::nullopt;
        }
        Row row;
        row.area = *area;
        if (!cells[2].empty()) {
            const auto people = Number(cells[2]);
            const auto year = Number(cells[3]);
            if (!people || *people < 1) {
                *error = where + ": the population is not a number";
                return std::nullopt;
            }
            if (!year || *year < 1900) {
                *error = where + ": the population has no year";
                return std::nullopt;
            }
            row.population = PopulationFigure{*people, static_cast<int>(*year)};
        }
        if (!figures.rows_.emplace(cells[0], row).second) {
            *error = where + ": " + cells[0] + " is listed twice";
            return std::nullopt;
        }
    }
    return figures;
}

bool CountryFigures::Apply(CountryFacts& facts, std::string* error) const {
    const auto row = rows_.find(facts.alpha2);
    if (row == rows_.end()) {
        *error = facts.itemID + " (" + facts.alpha2 + ") has no area and population in country-figures.tsv";
        return false;
    }
    facts.area = row->second.area;
    facts.population = row->second.population;
    return true;
}

}  // namespace zel::tools
