#include "knowledge/ZelCountryFactTexts.h"

#include <cmath>
#include <cstdint>

#include "frame/ZelConstants.h"
#include "sdk/core/LongExtensions.h"

namespace zel {

namespace {

// Truncation toward zero as a whole count; a broken record (not a number, or beyond any real
// country) reads as 0 instead of an undefined conversion.
std::int64_t WholeCount(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18f) return 0;
    return static_cast<std::int64_t>(value);
}

}  // namespace

std::string ZelCountryFactTexts::AreaText(float areaSquareKilometres) {
    const std::int64_t area = WholeCount(areaSquareKilometres);
    if (area < 10000) return std::to_string(area) + "平方公里";
    return std::to_string(area / 10000) + "万平方公里";
}

std::string ZelCountryFactTexts::PopulationText(float population) {
    return Corvana::longExtensions::GetNumberInChinese(WholeCount(population)) + "人";
}

std::string ZelCountryFactTexts::FunFactBullet(std::size_t index) {
    const auto& bullets = ZelConstants::kNumberedBullets;
    return index < bullets.size() ? bullets[index] : std::to_string(index + 1) + ".";
}

std::string ZelCountryFactTexts::FunFactsText(const std::vector<std::string>& funFacts) {
    std::string text;
    for (std::size_t i = 0; i < funFacts.size(); ++i) {
        if (i > 0) text += "\n";
        text += FunFactBullet(i) + "\u2009" + funFacts[i];
    }
    return text;
}

}  // namespace zel
