/*
 * Tests the screen's static state: size, density, orientation, rotation switches and safe-area
 * insets. The insets are the stored form, and the safe area is worked out from them and the
 * current size. A turn swaps the sides where the shape does not fit, either directly or by asking
 * a registered display, which then reports the new size through SetSize. As the state is shared,
 * each test resets it at both ends.
 */
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zel::engine;

TEST(ScreenTest, ReportsWhatWasSetUntilReset) {
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 750);
    EXPECT_EQ(Screen::Height(), 1334);
    Screen::SetSize(2048, 1536, 264.0f);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    // The rotation switches are independent: turning portrait off leaves landscape-right on.
    Screen::SetAutorotateToPortrait(false);
    EXPECT_EQ(Screen::Width(), 2048);
    EXPECT_EQ(Screen::Height(), 1536);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 264.0f);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(Screen::AutorotateToPortrait());
    EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
    EXPECT_FALSE(Screen::GraphicsApiName().empty());
    Screen::Reset();
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::AutorotateToPortrait());
}

TEST(ScreenTest, SafeAreaIsTheScreenLessItsInsetsAndFollowsTheSize) {
    Screen::Reset();
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 750, 1334}));
    // A notch at the top and a home bar at the bottom of a portrait phone.
    Screen::SetSize(1125, 2436);
    // The second value shifts the area and both shorten it: 2436 - 102 - 132 = 2202.
    Screen::SetSafeAreaInsets({0, 102, 0, 132});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 102, 1125, 2202}));
    // The window grows: the insets stay, the area follows.
    Screen::SetSize(1200, 2600);
    // The same insets on the new height: 2600 - 102 - 132 = 2366.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 102, 1200, 2366}));
    // Set as a rectangle, kept as insets.
    Screen::SetSafeArea({44, 21, 1112, 2500});
    // The far insets are what the rectangle leaves over: 1200 - 44 - 1112 = 44 across and 2600 -
    // 21 - 2500 = 79 along the height.
    EXPECT_EQ(Screen::SafeAreaInsetsNow(), (SafeAreaInsets{44, 21, 44, 79}));
    // Insets larger than the screen leave an empty area, never a negative one.
    Screen::SetSafeAreaInsets({900, 0, 900, 0});
    // The insets add up to 1800 on a width of 1200, so the width stops at zero.
    EXPECT_EQ(Screen::SafeArea().width, 0);
    Screen::Reset();
    EXPECT_EQ(Screen::SafeAreaInsetsNow(), SafeAreaInsets{});
}

TEST(ScreenTest, ATurnGivesTheScreenTheShapeOfItsOrientationAndTurnsTheInsets) {
    Screen::Reset();
    // A phone held upright with a notch at the top and a home bar at the bottom.
    Screen::SetSize(1080, 2400);
    Screen::SetSafeAreaInsets({0, 48, 0, 96});
    struct Row {
        const char* name;
        ScreenOrientation to;
        int width, height;
        SafeAreaInsets insets;
    };
    // The rows run in order on one screen, and each starts from the shape and insets the row
    // before left behind. Reordering them would change the expected numbers. A quarter turn moves
    // 48 and 96 to the other pair of sides, while the half turn in the last row swaps them in
    // place.
    const Row rows[] = {
        {"upright stays as it is", ScreenOrientation::Portrait, 1080, 2400, {0, 48, 0, 96}},
        {"landscape-left: the top edge (the notch) goes left", ScreenOrientation::LandscapeLeft, 2400, 1080, {96, 0, 48, 0}},
        {"automatic rotation changes nothing", ScreenOrientation::AutoRotation, 2400, 1080, {96, 0, 48, 0}},
        {"landscape-right after automatic rotation keeps the insets", ScreenOrientation::LandscapeRight, 2400, 1080, {96, 0, 48, 0}},
        {"from landscape-right to portrait: a quarter turn on", ScreenOrientation::Portrait, 1080, 2400, {0, 96, 0, 48}},
        {"upside down: a half turn, the shape stays", ScreenOrientation::PortraitUpsideDown, 1080, 2400, {0, 48, 0, 96}},
    };
    for (const Row& row : rows) {
        Screen::SetOrientation(row.to);
        EXPECT_EQ(Screen::Orientation(), row.to) << row.name;
        EXPECT_EQ(Screen::Width(), row.width) << row.name;
        EXPECT_EQ(Screen::Height(), row.height) << row.name;
        EXPECT_EQ(Screen::SafeAreaInsetsNow(), row.insets) << row.name;
    }
    // A square screen fits every orientation.
    Screen::SetSize(1000, 1000);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::Width(), 1000);
    Screen::Reset();
}

TEST(ScreenTest, WithADisplayATurnAsksTheDisplayWhichSetsTheSize) {
    Screen::Reset();
    Screen::SetSize(750, 1334);
    std::vector<std::pair<int, int>> asked;
    // The addresses of these two variables identify the displays; their values are not used.
    int owner = 0, older = 0;
    // The second registration replaces this one, so the callback fails the test if a turn still
    // reaches it.
    Screen::SetDisplayResize(&older, [](int, int) { ADD_FAILURE() << "a display that was replaced"; });
    Screen::SetDisplayResize(&owner, [&](int w, int h) { asked.emplace_back(w, h); });
    Screen::RemoveDisplayResize(&older);  // the older display going leaves the newer in place
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<int, int>{1334, 750}));
    EXPECT_EQ(Screen::Width(), 750) << "the size is the display's to set (a window answers later)";
    // Plays the display's part by reporting the size it was asked for.
    Screen::SetSize(1334, 750);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(asked.size(), 1u) << "a screen already of that shape asks nothing";
    // The reset brings back portrait but keeps the registered display, so turning a wide screen to
    // portrait asks it a second time.
    Screen::Reset();
    Screen::SetSize(1334, 750);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(asked.size(), 2u) << "the display outlives a reset of the screen";
    Screen::RemoveDisplayResize(&owner);
    // The screen is still 1334 by 750, which already fits landscape. The turn to portrait after it
    // swaps the sides without asking anyone.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::Width(), 750) << "without a display the screen turns itself";
    EXPECT_EQ(asked.size(), 2u);
    Screen::Reset();
}
