#pragma once
// What the dinosaur card shows that is not layout: its fact lines, the diet icons and the rows of
// familiar things of about the dinosaur's length and weight.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelContentEnums.h"

namespace zel {

class ZelDinosaurCardFacts {
public:
    // The tolerance steps of the equivalent search, closest first.
    static constexpr std::array<float, 5> kTolerances = {0.05f, 0.1f, 0.15f, 0.2f, 0.3f};
    // The most icons a row shows.
    static constexpr int kMaxCount = 8;

    // One entry of an equivalence table: `count` of representative `index`, worth `value`.
    struct Equivalent {
        int count = 0;
        int index = 0;
        float value = 0.0f;
    };
    using Table = std::vector<Equivalent>;

    // For each representative in order and each count from 1 to 8: (count, index, value × count).
    static Table BuildTable(const std::vector<float>& representativeValues);

    // The row of icons for a length or weight: `count` icons of representative `index`.
    struct Row {
        int index = -1;
        int count = -1;
        // A value without an equivalent within 30 % hides its row.
        bool Shown() const { return index >= 0 && count >= 1; }
    };
    // The first entry with (1 − a) × value ≤ target ≤ (1 + a) × value at the smallest tolerance a
    // that has one: the closest tolerance wins, then the earlier representative, then the smaller
    // count. (−1, −1) when none is within 30 %.
    static Row FindEquivalent(const Table& table, float target);

    // "身长：{0}米" with the length in its shortest form (12 gives 身长：12米, 7.5 gives 身长：7.5米).
    static std::string LengthText(float lengthInMeters);
    // "体重：" then, from 1000 kg on, the tonnes with one decimal at most ("7.5吨", "12.3吨", "3吨"),
    // below that the kilograms in their shortest form ("999公斤").
    static std::string WeightText(float weightInKilograms);

    // What one of the three diet icons shows.
    enum class DietIcon { Hidden, Herbivore, Carnivore, Piscivore };
    struct DietFace {
        std::array<DietIcon, 3> icons{DietIcon::Hidden, DietIcon::Hidden, DietIcon::Hidden};
        // The diet's name, empty for an invalid diet.
        std::string name;
    };
    // Omnivores show the herbivore and carnivore icons in the second and third slot; a single diet
    // its icon in the first. An invalid diet hides all three, so the previous card's icons go.
    static DietFace Diet(eDinosaurDiet diet);
    // "食性：" + the diet's name.
    static std::string DietText(eDinosaurDiet diet);

    // The card picture's scale factor of this device, 0.92671007 / (height / width) of the
    // picture's parent; none while the parent has no size yet, so it is measured again later.
    static std::optional<float> PictureScaleFactor(float parentWidth, float parentHeight);
};

}  // namespace zel
