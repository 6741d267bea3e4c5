#include <gtest/gtest.h>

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
    EXPECT_EQ(f.touches[0].position, Vec2(100, 500)) << "y flips to a bottom-left origin";
    EXPECT_TRUE(f.mouseDown.count(0));

    pointer.MouseMove({110, 90});
    pointer.MouseMove({130, 80});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f.touches[0].deltaPosition, Vec2(30, 20)) << "every move of the frame, summed";
    EXPECT_FALSE(f.mouseDown.count(0));
    EXPECT_TRUE(f.mouseHeld.count(0));

    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Stationary) << "a resting finger";
    EXPECT_EQ(f.touches[0].deltaPosition, Vec2(0));

    pointer.MouseUp(0, {140, 80});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f.mouseUp.count(0));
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
    EXPECT_EQ(f.mouseScroll.y, 1.0f);
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Moved);
    EXPECT_GT(glm::distance(f.touches[0].position, f.touches[1].position), start) << "wheel up spreads";
    EXPECT_EQ(pointer.NextFrame().touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(pointer.NextFrame().touches.empty());

    pointer.MouseDown(1, {400, 300});
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    pointer.MouseMove({400, 340});  // down the window: fingers close
    f = pointer.NextFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_LT(glm::distance(f.touches[0].position, f.touches[1].position), start);
    EXPECT_EQ(f.touches[0].position.y, 300.0f) << "the pinch stays about the press point";
    pointer.MouseUp(1, {400, 340});
    EXPECT_EQ(pointer.NextFrame().touches.at(0).phase, TouchPhase::Ended);
}

TEST(PointerTranslatorTest, EscapeIsTheBackKeyPressedOnce) {
    PointerTranslator pointer;
    pointer.Key(KeyCode::Escape, true);
    FrameInput f = pointer.NextFrame();
    EXPECT_TRUE(f.keysDown.count(KeyCode::Back));
    EXPECT_TRUE(f.keysHeld.count(KeyCode::Back));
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
