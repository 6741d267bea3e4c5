/*
 * Checks how mouse, wheel and key events become the touches and key sets of a FrameInput. Each
 * test feeds events in window coordinates, whose y grows downwards, then calls NextFrame, which
 * closes one frame and moves the phases on. The order of those calls is therefore part of what is
 * tested: an extra NextFrame uses up a frame. The screen height is set before pointer events so
 * that y can be flipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/PointerTranslator.h"

namespace zel::engine {
namespace {

TEST(PointerTranslatorTest, LeftDragIsOneFingerWithThisFramesDeltaAndScreenOrigin) {
    PointerTranslator pointer;
    pointer.SetScreenHeight(600);
    pointer.MouseDown(0, {100, 100});
    FrameInput f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    // 600 - 100 = 500.
    EXPECT_EQ(f.touches[0].position, Vec2(100, 500)) << "y flips to a bottom-left origin";
    EXPECT_TRUE(f.mouseDown.count(0));

    // From (100, 100) to (130, 80) the window delta is (30, -20); with y flipped it is (30, 20).
    // Checking only the last move would give (20, 10).
    pointer.MouseMove({110, 90});
    pointer.MouseMove({130, 80});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f.touches[0].deltaPosition, Vec2(30, 20)) << "every move of the frame, summed";
    EXPECT_FALSE(f.mouseDown.count(0));
    EXPECT_TRUE(f.mouseHeld.count(0));

    // No event came in between, yet the touch must still be reported while the button is down.
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Stationary) << "a resting finger";
    EXPECT_EQ(f.touches[0].deltaPosition, Vec2(0));

    pointer.MouseUp(0, {140, 80});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f.mouseUp.count(0));
    // The Ended touch is reported for one frame only.
    EXPECT_TRUE(pointer.NextFrame().touches.empty());
}

TEST(PointerTranslatorTest, WheelAndRightDragPinchWithTwoFingers) {
    PointerTranslator pointer;
    pointer.SetScreenHeight(600);
    pointer.Wheel(1, {400, 300});
    FrameInput f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    const float start = glm::distance(f.touches[0].position, f.touches[1].position);
    EXPECT_FLOAT_EQ(start, PointerTranslator::kPinchSpread);
    // The height of 600 makes y = 300 flip onto itself, so the midpoint equals the window
    // position.
    EXPECT_EQ((f.touches[0].position + f.touches[1].position) * 0.5f, Vec2(400, 300)) << "about the pointer";
    EXPECT_EQ(f.mouseScroll.y, 1.0f);
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Moved);
    EXPECT_GT(glm::distance(f.touches[0].position, f.touches[1].position), start) << "wheel up spreads";
    // Both calls advance the translator, so this line uses up two more frames of the pinch while f
    // keeps the earlier one.
    EXPECT_TRUE(pointer.NextFrame().touches.size() == 2u && pointer.NextFrame().touches.size() == 2u) << "over several frames";
    while (!f.touches.empty() && f.touches[0].phase != TouchPhase::Ended) f = pointer.NextFrame();
    EXPECT_TRUE(pointer.NextFrame().touches.empty());

    // The right button starts a new pinch, possible here because the wheel's pinch has been
    // drained to its end.
    pointer.MouseDown(1, {400, 300});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    pointer.MouseMove({400, 340});  // down the window: fingers close
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_LT(glm::distance(f.touches[0].position, f.touches[1].position), start);
    // The pointer's window y of 340 would flip to 260, so 300 shows that the fingers did not
    // follow it.
    EXPECT_EQ(f.touches[0].position.y, 300.0f) << "the pinch stays about the press point";
    pointer.MouseUp(1, {400, 340});
    EXPECT_EQ(pointer.NextFrame().touches.at(0).phase, TouchPhase::Ended);
}

// A wheel notch is a pinch that eases out: the fingers move a little less each frame, the first
// stays where the UI is asked about it, and the whole notch spreads (or closes) them by its share;
// notches in a row carry one pinch on.
TEST(PointerTranslatorTest, AWheelNotchPinchesSmoothlyByItsShare) {
    struct Row {
        const char* what;
        std::vector<float> notches;  // one a frame from the first
        float spread;
    };
    const Row rows[] = {
        {"one notch in", {1}, PointerTranslator::kWheelNotchSpread},
        {"one notch out", {-1}, -PointerTranslator::kWheelNotchSpread},
        {"three notches in a row", {1, 1, 1}, 3 * PointerTranslator::kWheelNotchSpread},
        {"a precise half notch", {0.5f}, 0.5f * PointerTranslator::kWheelNotchSpread},
    };
    for (const Row& row : rows) {
        PointerTranslator pointer;
        pointer.SetScreenHeight(600);
        std::vector<float> distances;
        std::size_t next = 0;
        Vec2 first{0};
        int pinches = 0;
        // The cap keeps the loop finite should the touches never run out; normally the empty frame
        // breaks out first.
        for (int frame = 0; frame < 200; ++frame) {
            if (next < row.notches.size()) pointer.Wheel(row.notches[next++], {400, 300});
            const FrameInput f = pointer.NextFrame();
            if (f.touches.empty()) break;
            ASSERT_EQ(f.touches.size(), 2u) << row.what;
            if (f.touches[0].phase == TouchPhase::Began) {
                // A notch that started a new pinch instead of carrying on the current one would
                // raise this above 1.
                ++pinches;
                first = f.touches[0].position;
            }
            EXPECT_EQ(f.touches[0].position, first) << row.what << ": the first finger stays";
            distances.push_back(glm::distance(f.touches[0].position, f.touches[1].position));
        }
        EXPECT_EQ(pinches, 1) << row.what;
        // Also guards front() and back() below. With one notch, five distances are the fewest that
        // give the easing loop a comparison.
        ASSERT_GE(distances.size(), 5u) << row.what << ": spread over frames";
        // The difference is signed: notches out leave the fingers closer than they began, so their
        // spread is negative.
        EXPECT_NEAR(distances.back() - distances.front(), row.spread, 0.05f) << row.what;
        // Steps may still grow while notches arrive, so easing is checked only after them. With
        // three notches lastNotch is 4 and i starts at 5, comparing the step from 5 to 6 with the
        // one from 4 to 5.
        const std::size_t lastNotch = row.notches.size() + 1;
        for (std::size_t i = lastNotch + 1; i + 1 < distances.size(); ++i)
            EXPECT_LE(std::abs(distances[i + 1] - distances[i]), std::abs(distances[i] - distances[i - 1]) + 1e-3f)
                << row.what << ": easing out at frame " << i;
    }
}

TEST(PointerTranslatorTest, EscapeIsTheBackKeyPressedOnce) {
    PointerTranslator pointer;
    pointer.Key(KeyCode::Escape, true);
    FrameInput f = pointer.NextFrame();
    EXPECT_TRUE(f.keysDown.count(KeyCode::Back));
    EXPECT_TRUE(f.keysHeld.count(KeyCode::Back));
    // A repeated key-down without a release between must leave Back held but not report it as
    // newly pressed.
    pointer.Key(KeyCode::Escape, true);  // held: no second press
    f = pointer.NextFrame();
    EXPECT_FALSE(f.keysDown.count(KeyCode::Back));
    pointer.Key(KeyCode::Escape, false);
    f = pointer.NextFrame();
    EXPECT_TRUE(f.keysUp.count(KeyCode::Back));
    EXPECT_FALSE(f.keysHeld.count(KeyCode::Back));
}

}  // namespace
}  // namespace zel::engine
