/*
 * Turns a dinosaur's measurements and diet into the texts, icons and comparison rows of its card.
 * BuildTable expands the representative values into multiples, and FindEquivalent scans that table
 * from the front, so the table's order decides ties. DietText takes its name from Diet. The
 * functions are static and share no state, so a table can be built once and searched for many
 * targets.
 */
#include "knowledge/ZelDinosaurCardFacts.h"

#include <cmath>

#include "sdk/core/FloatExtensions.h"

namespace zel {

using Corvana::floatExtensions;

ZelDinosaurCardFacts::Table ZelDinosaurCardFacts::BuildTable(const std::vector<float>& representativeValues) {
    Table table;
    table.reserve(representativeValues.size() * kMaxCount);
    // The representative is the outer loop: values 2 and 5 give 2, 4, ... 16 and then 5, 10, ...
    // 40. FindEquivalent relies on this grouping.
    for (std::size_t r = 0; r < representativeValues.size(); ++r)
        for (int n = 1; n <= kMaxCount; ++n) table.push_back({n, static_cast<int>(r), representativeValues[r] * static_cast<float>(n)});
    return table;
}

ZelDinosaurCardFacts::Row ZelDinosaurCardFacts::FindEquivalent(const Table& table, float target) {
    // Tolerance is the outer loop, so a close match late in the table beats a loose one near its
    // start. With values 2 and 5 and a target of 10.4, five of the first and two of the second are
    // both worth 10 and within 5 %; the first representative comes earlier, so the row is index 0,
    // count 5.
    for (const float a : kTolerances)
        for (const Equivalent& e : table)
            if ((1.0f - a) * e.value <= target && target <= (1.0f + a) * e.value) return {e.index, e.count};
    return {};
}

std::string ZelDinosaurCardFacts::LengthText(float lengthInMeters) {
    return "身长：" + floatExtensions::ToShortestString(lengthInMeters) + "米";
}

std::string ZelDinosaurCardFacts::WeightText(float weightInKilograms) {
    if (weightInKilograms >= 1000.0f) return "体重：" + floatExtensions::ToStringWithOneDecimalAtMost(weightInKilograms / 1000.0f) + "吨";
    return "体重：" + floatExtensions::ToShortestString(weightInKilograms) + "公斤";
}

ZelDinosaurCardFacts::DietFace ZelDinosaurCardFacts::Diet(eDinosaurDiet diet) {
    DietFace face;
    switch (diet) {
        case eDinosaurDiet::omnivorous:
            face.icons = {DietIcon::Hidden, DietIcon::Herbivore, DietIcon::Carnivore};
            face.name = "杂食性动物";
            break;
        case eDinosaurDiet::piscivorous:
            face.icons[0] = DietIcon::Piscivore;
            face.name = "食鱼动物";
            break;
        case eDinosaurDiet::carnivorous:
            face.icons[0] = DietIcon::Carnivore;
            face.name = "肉食性动物";
            break;
        case eDinosaurDiet::herbivorous:
            face.icons[0] = DietIcon::Herbivore;
            face.name = "植食性动物";
            break;
        default:
            break;
    }
    return face;
}

std::string ZelDinosaurCardFacts::DietText(eDinosaurDiet diet) { return "食性：" + Diet(diet).name; }

std::optional<float> ZelDinosaurCardFacts::PictureScaleFactor(float parentWidth, float parentHeight) {
    // The negated comparisons also turn away NaN, which compares false with everything; infinity
    // passes them and needs the isfinite tests. A parent 1000 wide and 500 high gives 0.92671007 /
    // 0.5, about 1.853.
    if (!(parentWidth > 0.0f) || !(parentHeight > 0.0f) || !std::isfinite(parentWidth) || !std::isfinite(parentHeight)) return std::nullopt;
    return 0.92671007f / (parentHeight / parentWidth);
}

}  // namespace zel
