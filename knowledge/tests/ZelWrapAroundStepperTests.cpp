#include "knowledge/ZelWrapAroundStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zel;

// Wrapping from the last to the first and back; an item not in the list (-1) stands before the first.
TEST(ZelWrapAroundStepper, OneStepWrapsAtBothEnds) {
    struct Row {
        std::size_t count;
        std::ptrdiff_t current;
        bool forward;
        std::ptrdiff_t expected;  // -1: no step
    } rows[] = {
        {3, 0, true, 1},  {3, 2, true, 0},   {3, 0, false, 2}, {3, 1, false, 0},
        {3, -1, true, 0}, {3, -1, false, 1},  // not in the list: the first, or the second-to-last
        {1, 0, true, 0},  {1, 0, false, 0},  {1, -1, false, 0},
        {0, 0, true, -1}, {0, -1, false, -1},  // an empty list has nothing to step to
        {3, 7, true, 2},  // a stale index stays inside the list
    };
    for (const Row& row : rows) {
        const auto step = ZelWrapAroundStepper::Step(row.count, row.current, row.forward);
        EXPECT_EQ(step ? static_cast<std::ptrdiff_t>(*step) : -1, row.expected)
            << row.count << " items, from " << row.current << (row.forward ? " forward" : " backward");
    }
}

TEST(ZelWrapAroundStepper, SteppingUntilAcceptedMakesAtMostOnePass) {
    // Items 1 and 3 of five are drawn.
    const std::vector<bool> drawn = {false, true, false, true, false};
    int asked = 0;
    auto accept = [&](std::size_t i) {
        ++asked;
        return static_cast<bool>(drawn[i]);
    };
    struct Row {
        std::ptrdiff_t current;
        bool forward;
        std::ptrdiff_t expected;
    } rows[] = {
        {1, true, 3}, {3, true, 1}, {1, false, 3}, {0, false, 3}, {4, true, 1}, {-1, true, 1}, {-1, false, 3},
    };
    for (const Row& row : rows) {
        asked = 0;
        const auto found = ZelWrapAroundStepper::StepUntil(drawn.size(), row.current, row.forward, accept);
        ASSERT_TRUE(found) << row.current;
        EXPECT_EQ(static_cast<std::ptrdiff_t>(*found), row.expected) << row.current << (row.forward ? " forward" : " backward");
        EXPECT_LE(asked, 5);
    }

    // Nothing drawn: one pass, then the caller keeps its item.
    asked = 0;
    EXPECT_FALSE(ZelWrapAroundStepper::StepUntil(5, 2, true, [&](std::size_t) { return ++asked, false; }));
    EXPECT_EQ(asked, 5);
    // Only the current item drawn: the pass comes back to it.
    EXPECT_EQ(ZelWrapAroundStepper::StepUntil(5, 2, true, [](std::size_t i) { return i == 2; }), std::optional<std::size_t>(2));
    EXPECT_FALSE(ZelWrapAroundStepper::StepUntil(0, -1, true, [](std::size_t) { return true; }));
}

TEST(ZelWrapAroundStepper, IndexOfAnItemNotInTheListIsMinusOne) {
    std::string a, b, c;
    const std::vector<std::string*> list = {&a, &b};
    EXPECT_EQ(ZelWrapAroundStepper::IndexOf(list, &b), 1);
    EXPECT_EQ(ZelWrapAroundStepper::IndexOf(list, &c), -1);
    EXPECT_EQ(ZelWrapAroundStepper::IndexOf(list, static_cast<std::string*>(nullptr)), -1);
}
