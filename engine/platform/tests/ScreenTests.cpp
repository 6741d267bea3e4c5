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
