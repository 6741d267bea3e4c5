#pragma once
// The country window's fact lines: area, population and the numbered fun facts.

#include <string>
#include <vector>

namespace zel {

class ZelCountryFactTexts {
public:
    // The area truncated to whole square kilometres: below 10000 "{0}平方公里", from 10000 on the
    // whole number of ten thousands, "{0}万平方公里" (9,596,961 gives 959万平方公里).
    static std::string AreaText(float areaSquareKilometres);
    // The population truncated to a whole number in Chinese digits with units, then "人"
    // (1,411,750,000 gives 14亿1千万人).
    static std::string PopulationText(float population);
    // One line per fact joined by "\n", each its numbered bullet (➊ for the first), a thin space
    // and the fact. The ten bullets run out after ten facts; the eleventh and later read "11.", "12.".
    static std::string FunFactsText(const std::vector<std::string>& funFacts);
    // The bullet of fact `index` (from 0).
    static std::string FunFactBullet(std::size_t index);
};

}  // namespace zel
