#pragma once
// The reviewed area and population of every country record (tools/sample-data/country-figures.tsv):
// one published source for the populations with its year, the Chinese foreign ministry's areas where
// they differ from the usual figures.

#include "tools/generator/CountryFacts.h"

#include <istream>
#include <map>
#include <optional>
#include <string>

namespace zel::tools {

class CountryFigures {
public:
    struct Row {
        double area = 0.0;  // square kilometres
        std::optional<PopulationFigure> population;
    };

    // Rows of "code<TAB>area<TAB>population<TAB>year" ('#' starts a comment line); an empty population
    // (and year) leaves the figure out. None with the line and field when a row is malformed or a code
    // is listed twice.
    static std::optional<CountryFigures> Parse(std::istream& in, std::string* error);

    // Sets the record's area and population; false with the reason when the table has no row for it.
    bool Apply(CountryFacts& facts, std::string* error) const;
    const std::map<std::string, Row>& Rows() const { return rows_; }

private:
    std::map<std::string, Row> rows_;
};

}  // namespace zel::tools
