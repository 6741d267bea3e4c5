/*
 * Tests a slideshow window for a historical place by opening it on one made-up place with a single
 * picture and a single description. The fixture builds the window, opens it with that place and
 * writes two signals into one list, so a test can check both what was announced and in which
 * order. The tests follow the picture through its pan and zoom, then end the show in two ways: by
 * the narration running out and by a tap on quit.
 */
#include "knowledge/ZelMainHistoricalPlaceVideoWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ZelHistoricalPlaceData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelSignals.h"
#include "knowledge/tests/KnowledgeWindowTestSupport.h"

using namespace zel;
using namespace zel::engine;
using Slideshow = ZelMainHistoricalPlaceVideoWindowController;

namespace {

class SlideshowTest : public zel::testing::FullScreenWindowTest {
protected:
    void SetUp() override {
        zel::testing::FullScreenWindowTest::SetUp();
        slideshow = Build<Slideshow>("Phone_Main_HistoricalPlaceVideo_Window");
        ASSERT_TRUE(slideshow);
        // Pins the pan direction, so the picture test can expect a positive start and its negative
        // as the end.
        slideshow->reversePan = [] { return false; };
        voyages.itemID = "ZhengHeVoyages";
        // A 4:3 picture.
        voyages.videoContentImages = {AssetReferenceSprite("Pictures/historicalplace_ZhengHeVoyages_part1.png")};
        voyages.videoDescCNs = {"郑和率领船队七下西洋。"};
        // Both listeners append to the same list, which lets the tests compare the order of close
        // and ended as well as their arguments.
        c1 = Signals::Get<RequestCloseWindowSignal>().AddListener([this](const std::string& id) { heard.push_back("close " + id); });
        c2 = Signals::Get<HistoricalPlacePlayVideoEndedSignal>().AddListener([this](ZelHistoricalPlaceData& p) { heard.push_back("ended " + p.itemID); });
    }
    void Open() {
        slideshow->Show(std::make_shared<ZelMainHistoricalPlaceVideoWindowProperties>(voyages), false);
        Step();
    }
    Vec2 PictureSize() const { return slideshow->contentImageRT->SizeDelta(); }

    Slideshow* slideshow = nullptr;
    ZelHistoricalPlaceData voyages;
    std::vector<std::string> heard;
    // Declared after heard, so the connections are destroyed before the list their listeners write
    // to.
    ScopedConnection c1, c2;
};

TEST_F(SlideshowTest, APictureTallerThanTheScreenFillsItsWidthPansThenZoomsOutToItsWholeHeight) {
    // The size is set and stepped before the window opens, so the canvas is already wide when the
    // picture is laid out.
    Screen::SetSize(1920, 1080);
    Step();
    Open();
    const Vec2 canvas = screen->GetComponent<ui::RectTransform>()->Size();
    ASSERT_TRUE(slideshow->motion);
    EXPECT_NEAR(PictureSize().x, canvas.x, 0.5f);
    EXPECT_NEAR(PictureSize().y, canvas.x * 3.0f / 4.0f, 0.5f);
    // The pan runs along the picture's height, from one edge to the other.
    EXPECT_EQ(slideshow->motion->panStart().x, 0.0f);
    // On a canvas of 1920 by 1080 the picture would be 1440 high, 360 more than fits, so the pan
    // would run from 180 to -180.
    EXPECT_NEAR(slideshow->motion->panStart().y, (canvas.x * 3.0f / 4.0f - canvas.y) * 0.5f, 0.5f);
    EXPECT_EQ(slideshow->motion->panEnd().y, -slideshow->motion->panStart().y);
    // Fade-in, then within ten smoothing times the pan, the pause and the zoom.
    const ZelHistoricalPlaceVideoPlaySetting& s = slideshow->videoSetting;
    const float within = s.imageFadeInTime + 10 * s.panSmoothTime + s.zoomPanInterval + 10 * s.zoomSmoothTime;
    // The tests run at 60 steps a second; the cast drops a fraction of a step and the added one
    // makes up for it.
    Step(static_cast<int>(within * 60.0f) + 1);
    ASSERT_TRUE(slideshow->motion);
    EXPECT_EQ(slideshow->motion->phase(), ZelSlideshowPictureMotion::Phase::Done);
    EXPECT_NEAR(PictureSize().y, canvas.y, 0.01f);
    EXPECT_NEAR(PictureSize().x, canvas.y * 4.0f / 3.0f, 0.01f);
    EXPECT_EQ(slideshow->contentImageRT->AnchoredPosition(), Vec2(0.0f));
}

TEST_F(SlideshowTest, TheLastPartClosesTheWindowTwoSecondsAfterItsNarrationEnds) {
    Open();
    // The place has one part, so the end of this narration is the end of the show.
    slideshow->OnVideoPartPlaybackEnd();
    // 115 steps are about 1.92 seconds, just short of the delay; the next 10 bring it to about
    // 2.08, just past it.
    Step(115);
    EXPECT_TRUE(heard.empty());
    Step(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"close Main_HistoricalPlaceVideo_Window", "ended ZhengHeVoyages"}));
}

TEST_F(SlideshowTest, QuittingClosesAndAnnouncesTheEndWithThePlace) {
    Open();
    zel::testing::Tap(headless->Get(), *screen, "SafeArea/Quit");
    EXPECT_EQ(heard, (std::vector<std::string>{"close Main_HistoricalPlaceVideo_Window", "ended ZhengHeVoyages"}));
    // Quitting also drops the picture's motion, so no pan or zoom is left running.
    EXPECT_FALSE(slideshow->motion);
}

}  // namespace
