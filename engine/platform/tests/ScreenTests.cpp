#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

using namespace zel::engine;

TEST(ScreenTest, ReportsWhatWasSetUntilReset) {
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 750);
    EXPECT_EQ(Screen::Height(), 1334);
    Screen::SetSize(2048, 1536, 264.0f);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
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
    Screen::SetSafeAreaInsets({0, 102, 0, 132});
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 102, 1125, 2202}));
    // The window grows: the insets stay, the area follows.
    Screen::SetSize(1200, 2600);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 102, 1200, 2366}));
    // Set as a rectangle, kept as insets.
    Screen::SetSafeArea({44, 21, 1112, 2500});
    EXPECT_EQ(Screen::SafeAreaInsetsNow(), (SafeAreaInsets{44, 21, 44, 79}));
    // Insets larger than the screen leave an empty area, never a negative one.
    Screen::SetSafeAreaInsets({900, 0, 900, 0});
    EXPECT_EQ(Screen::SafeArea().width, 0);
    Screen::Reset();
    EXPECT_EQ(Screen::SafeAreaInsetsNow(), SafeAreaInsets{});
}
