/*
 * Checks the rules behind a dinosaur card, all of them static functions that need no engine.
 * BuildTable lists multiples of familiar things, and FindEquivalent searches that list for a
 * length or weight and answers with the index and count of the match, or -1 when the row is to be
 * hidden. The remaining tests cover the length, weight and diet texts, the diet icons and the
 * scale of the picture.
 */
#include "knowledge/ZelDinosaurCardFacts.h"

#include <gtest/gtest.h>

using namespace zel;
using Icon = ZelDinosaurCardFacts::DietIcon;

// Entries run by representative first and count second, so count c of representative i sits at i *
// 8 + c - 1. Entry 7 is 8 * 4.5 = 36, entry 8 starts the second representative, and entry 23 is
// the eighth of the third.
TEST(ZelDinosaurCardFacts, TheTableHoldsOneToEightOfEachRepresentativeInOrder) {
    const auto table = ZelDinosaurCardFacts::BuildTable({4.5f, 12.0f, 1.8f});
    ASSERT_EQ(table.size(), 24u);
    EXPECT_EQ(table[0].count, 1);
    EXPECT_EQ(table[0].index, 0);
    EXPECT_FLOAT_EQ(table[0].value, 4.5f);
    EXPECT_EQ(table[7].count, 8);
    EXPECT_FLOAT_EQ(table[7].value, 36.0f);
    EXPECT_EQ(table[8].index, 1);
    EXPECT_EQ(table[23].index, 2);
    EXPECT_FLOAT_EQ(table[23].value, 8 * 1.8f);
    EXPECT_TRUE(ZelDinosaurCardFacts::BuildTable({}).empty());
}

// The closest tolerance wins, then the earlier representative, then the smaller count.
TEST(ZelDinosaurCardFacts, LengthEquivalentsTable) {
    const auto table = ZelDinosaurCardFacts::BuildTable({4.5f, 12.0f});
    struct Row {
        float length;
        int index, count;
    } rows[] = {
        {9.0f, 0, 2},     // within 5 % of 2 × 4.5
        {12.2f, 1, 1},    // within 5 % of 12
        {10.2f, 0, 2},    // found only at 15 %
        {13.0f, 0, 3},    // within 5 % of 13.5, before the 12 m one
        {200.0f, -1, -1}, // nothing within 30 %
        {0.0f, -1, -1},
        {2.0f, -1, -1},   // below the smallest entry by more than 30 %
    };
    // For 13.0 the entry 3 * 4.5 = 13.5 is under 4 % off, while the single 12 is about 8 % off and
    // falls outside the first tolerance. For 200 the largest entry is 8 * 12 = 96, too far away
    // even at 30 %.
    for (const Row& row : rows) {
        const auto found = ZelDinosaurCardFacts::FindEquivalent(table, row.length);
        EXPECT_EQ(found.index, row.index) << row.length;
        EXPECT_EQ(found.count, row.count) << row.length;
        EXPECT_EQ(found.Shown(), row.index >= 0) << row.length << ": a value without equivalent hides its row";
    }
    EXPECT_FALSE(ZelDinosaurCardFacts::FindEquivalent({}, 5.0f).Shown()) << "no representatives, no row";
}

// One value feeds both texts because only the weight changes unit: from 1000 on it is given in
// tonnes, while lengths stay in metres. One decimal is kept and a zero decimal dropped, so 3000 kg
// reads 3 and 2500 kg reads 2.5.
TEST(ZelDinosaurCardFacts, LengthAndWeightTexts) {
    struct Row {
        float value;
        const char *length, *weight;
    } rows[] = {
        {12.0f, "身长：12米", "体重：12公斤"},
        {7.5f, "身长：7.5米", "体重：7.5公斤"},
        {7.3f, "身长：7.3米", "体重：7.3公斤"},  // never 7.300000190734863
        {999.0f, "身长：999米", "体重：999公斤"},
        {1000.0f, "身长：1000米", "体重：1吨"},
        {2500.0f, "身长：2500米", "体重：2.5吨"},
        {3000.0f, "身长：3000米", "体重：3吨"},
        {7500.0f, "身长：7500米", "体重：7.5吨"},
        {12345.0f, "身长：12345米", "体重：12.3吨"},
        {12350.0f, "身长：12350米", "体重：12.4吨"},  // a half goes up
        {40000.0f, "身长：40000米", "体重：40吨"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZelDinosaurCardFacts::LengthText(row.value), row.length);
        EXPECT_EQ(ZelDinosaurCardFacts::WeightText(row.value), row.weight);
    }
}

// A single diet uses the first icon place and an omnivore the second and third. Comparing all
// three places catches an icon left over from another diet.
TEST(ZelDinosaurCardFacts, DietIconsAndTexts) {
    struct Row {
        eDinosaurDiet diet;
        Icon a, b, c;
        const char* text;
    } rows[] = {
        {eDinosaurDiet::omnivorous, Icon::Hidden, Icon::Herbivore, Icon::Carnivore, "食性：杂食性动物"},  // herbivore first
        {eDinosaurDiet::piscivorous, Icon::Piscivore, Icon::Hidden, Icon::Hidden, "食性：食鱼动物"},
        {eDinosaurDiet::carnivorous, Icon::Carnivore, Icon::Hidden, Icon::Hidden, "食性：肉食性动物"},
        {eDinosaurDiet::herbivorous, Icon::Herbivore, Icon::Hidden, Icon::Hidden, "食性：植食性动物"},
        // An invalid diet hides all three, so nothing of the previous card stays.
        {eDinosaurDiet::invalid, Icon::Hidden, Icon::Hidden, Icon::Hidden, "食性："},
        {static_cast<eDinosaurDiet>(9), Icon::Hidden, Icon::Hidden, Icon::Hidden, "食性："},
    };
    for (const Row& row : rows) {
        const auto face = ZelDinosaurCardFacts::Diet(row.diet);
        EXPECT_EQ(face.icons[0], row.a) << row.text;
        EXPECT_EQ(face.icons[1], row.b) << row.text;
        EXPECT_EQ(face.icons[2], row.c) << row.text;
        EXPECT_EQ(ZelDinosaurCardFacts::DietText(row.diet), row.text);
    }
}

// A zero on either side gives an empty optional, which the caller must check before reading it.
// The factor grows with the first size divided by the second: 400 by 200 gives twice the value of
// 400 by 400.
TEST(ZelDinosaurCardFacts, APictureParentWithoutASizeIsMeasuredAgain) {
    EXPECT_FALSE(ZelDinosaurCardFacts::PictureScaleFactor(0, 0)) << "no infinite scale is kept";
    EXPECT_FALSE(ZelDinosaurCardFacts::PictureScaleFactor(300, 0));
    EXPECT_FALSE(ZelDinosaurCardFacts::PictureScaleFactor(0, 300));
    EXPECT_FLOAT_EQ(*ZelDinosaurCardFacts::PictureScaleFactor(400, 400), 0.92671007f);
    EXPECT_FLOAT_EQ(*ZelDinosaurCardFacts::PictureScaleFactor(400, 200), 2 * 0.92671007f);
}
