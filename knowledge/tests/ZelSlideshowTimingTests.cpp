/*
 * Checks the timing of a slideshow part: how its commentary is divided over the narration clip,
 * and how its picture pans and then zooms out to be seen whole. The commentary functions are
 * tested by their results alone. The picture motion keeps state and is stepped frame by frame
 * until its phase is Done, with the phase changes timed on the way. Lengths and aspects that are
 * zero, negative or not a number are included, because they must lead to no commentary or a still
 * picture.
 */
#include "knowledge/ZelSlideshowTiming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zel;
using Phase = ZelSlideshowPictureMotion::Phase;

// Both the clip length and the text's weight have to be above zero, since the time per weight
// divides one by the other. A NaN length has to be ruled out too, although it is neither below nor
// equal to zero.
TEST(ZelSlideshowCommentary, APartWithoutWeightOrLengthShowsNoCommentary) {
    struct Row {
        const char* name;
        float clip;
        const char* text;
        bool commentary;
    } rows[] = {
        {"a narrated part", 6.0f, "郑和出发了。船队很大。", true},
        {"a text of weight 0", 6.0f, "", false},
        {"only marks that weigh nothing", 6.0f, "“”《》", false},
        {"a clip of no length", 0.0f, "郑和出发了。", false},
        {"a clip not measured yet", -1.0f, "郑和出发了。", false},
        {"a broken length", std::numeric_limits<float>::quiet_NaN(), "郑和出发了。", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZelSlideshowCommentary::SecondsPerWeight(row.clip, row.text).has_value(), row.commentary) << row.name;
        // Lines must agree with SecondsPerWeight: it is empty exactly where there is no time per
        // weight.
        EXPECT_EQ(!ZelSlideshowCommentary::Lines(row.clip, row.text, 0.5f).empty(), row.commentary) << row.name;
    }
}

// The hold is the line's duration less the fade, but at least 0: 3.0 - 0.5 leaves 2.5, while 0.2 -
// 0.5 would be -0.3 and becomes 0.
TEST(ZelSlideshowCommentary, AWaitShorterThanTheFadeIsZero) {
    EXPECT_FLOAT_EQ(ZelSlideshowCommentary::HoldBeforeFadeOut(3.0f, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(ZelSlideshowCommentary::HoldBeforeFadeOut(0.5f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(ZelSlideshowCommentary::HoldBeforeFadeOut(0.2f, 0.5f), 0.0f) << "never a negative wait";
}

TEST(ZelSlideshowCommentary, LinesShareTheClipByWeightAndDropALastMarkThatEndsNothing) {
    const std::string text = "1405年，郑和出发。“船队很大。”\n他们到了非洲";
    const auto lines = ZelSlideshowCommentary::Lines(9.0f, text, 0.5f);
    // Must hold before the three elements are read by index.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "1405年，郑和出发。") << "a line ending with 。 is shown whole";
    EXPECT_EQ(lines[1].text, "“船队很大。") << "the closing quote after 。 is left out";
    EXPECT_EQ(lines[2].text, "他们到了非") << "the last character before the end is left out";
    float total = 0;
    for (const auto& line : lines) {
        EXPECT_GT(line.duration, 0.0f);
        EXPECT_FLOAT_EQ(line.holdBeforeFadeOut, std::max(0.0f, line.duration - 0.5f));
        total += line.duration;
    }
    // The lines share the clip; only the line break between them weighs without being shown.
    EXPECT_LE(total, 9.0f + 1e-3f);
    // Bounds the loss from the other side: the line break may take less than half a second of the
    // 9 s clip.
    EXPECT_GT(total, 8.5f);
}

namespace {

// Steps a picture to its end at 60 frames a second; the seconds each phase ended.
struct MotionRun {
    // The value -1 means that the phase has not ended within the run.
    float panEnded = -1, zoomEnded = -1;
};
// Takes the motion by reference so that the caller can check its final state. The limit of 120 s
// ends the loop for a motion that never reaches Done; the caller then sees a different phase.
MotionRun RunToTheEnd(ZelSlideshowPictureMotion& motion, float limit = 120.0f) {
    MotionRun run;
    const float dt = 1.0f / 60.0f;
    for (float t = 0; t < limit && motion.phase() != Phase::Done; t += dt) {
        const Phase before = motion.phase();
        motion.Step(dt);
        // The phase is compared across the step, and the time counted is the one after it, so an
        // end can be noted up to a frame late.
        if (before == Phase::Panning && motion.phase() != Phase::Panning) run.panEnded = t + dt;
        if (motion.phase() == Phase::Done) run.zoomEnded = t + dt;
    }
    return run;
}

}  // namespace

// A picture first fills the screen and pans along the side that overflows, from half the overflow
// on one side of the centre to half on the other.
TEST(ZelSlideshowPictureMotion, AWidePicturePansAcrossAndATallOneUpOrDown) {
    // A 16:9 phone screen in layout units of 1920 x 1080.
    const auto screen = ZelFullScreenPictureGeometry::FromScreen(1080, 1920, false);
    EXPECT_FLOAT_EQ(screen.screenWidth, 1920.0f) << "landscape whatever the orientation";
    EXPECT_FLOAT_EQ(screen.screenScale, 1.0f);
    ZelSlideshowPictureMotion::Settings settings;
    {
        ZelSlideshowPictureMotion wide(screen, 3.0f, false, settings);  // 3:1
        EXPECT_EQ(wide.size(), engine::Vec2(3240, 1080)) << "fills the height";
        // At 3:1 and 1080 high the picture is 3240 wide, 1320 more than the screen, so it starts
        // 660 off the centre.
        EXPECT_EQ(wide.panStart(), engine::Vec3(660, 0, 0));
        EXPECT_EQ(wide.panEnd(), engine::Vec3(-660, 0, 0));
        EXPECT_EQ(wide.fitSize(), engine::Vec2(1920, 640)) << "then its full width";
    }
    {
        ZelSlideshowPictureMotion tall(screen, 1.0f, true, settings);  // square, the coin flipped
        EXPECT_EQ(tall.size(), engine::Vec2(1920, 1920)) << "fills the width";
        // A square 1920 wide is 840 higher than the screen, half of which is 420. The flipped coin
        // makes this pan start at the negative end.
        EXPECT_EQ(tall.panStart(), engine::Vec3(0, -420, 0));
        EXPECT_EQ(tall.panEnd(), engine::Vec3(0, 420, 0));
        EXPECT_EQ(tall.fitSize(), engine::Vec2(1080, 1080)) << "then its full height";
    }
    ZelSlideshowPictureMotion broken(screen, std::numeric_limits<float>::quiet_NaN(), false, settings);
    EXPECT_EQ(broken.size(), broken.fitSize()) << "a picture without a size stands still in the screen's shape";
}

// The motion must come to an end for wide and tall pictures, and also for one of 1.34 that nearly
// matches the 4:3 screen, with smoothing times of 0 and a negative interval.
TEST(ZelSlideshowPictureMotion, PanAndZoomEndWithinTenSmoothingTimes) {
    const auto screen = ZelFullScreenPictureGeometry::FromScreen(2048, 1536, true);
    struct Row {
        float aspect, panSmooth, interval, zoomSmooth;
    } rows[] = {{3.0f, 1.0f, 0.5f, 1.0f}, {0.5f, 2.0f, 0.0f, 0.8f}, {2.0f, 0.3f, 1.0f, 3.0f}, {1.34f, 0.0f, -1.0f, 0.0f}};
    for (const Row& row : rows) {
        ZelSlideshowPictureMotion::Settings settings{1.5f, row.panSmooth, row.interval, row.zoomSmooth};
        ZelSlideshowPictureMotion motion(screen, row.aspect, false, settings);
        const MotionRun run = RunToTheEnd(motion);
        ASSERT_EQ(motion.phase(), Phase::Done) << row.aspect;
        const float smoothing = 1.0f / 60.0f;  // a smoothing time of 0 still takes a frame
        // The allowance is the 1.5 s from the settings, ten smoothing times and a frame. For the
        // first row that is 1.5 + 10 + 1/60, about 11.52 s.
        EXPECT_LE(run.panEnded, 1.5f + 10 * std::max(row.panSmooth, smoothing) + 1.0f / 60) << row.aspect;
        // Measured from the end of the pan; a negative interval counts as 0. The first row allows
        // 0.5 + 10 + 2/60, about 10.53 s.
        EXPECT_LE(run.zoomEnded - run.panEnded, std::max(row.interval, 0.0f) + 10 * std::max(row.zoomSmooth, smoothing) + 2.0f / 60)
            << row.aspect;
        // Compared without a tolerance, so the last step has to set the final size itself and not
        // merely come close to it.
        EXPECT_EQ(motion.size(), motion.fitSize()) << "it lands exactly on the whole picture";
        EXPECT_EQ(motion.position(), engine::Vec3(0, 0, 0));
    }
}
