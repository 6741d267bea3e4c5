/*
 * Opens the full-screen place viewer with records of different kinds and watches its fields, its
 * caption and the signals it sends. The fixture builds a fresh window for each test; Open hands a
 * record to it and steps frames, while Line stands in for the narration side by dispatching
 * subtitle signals. Listeners and button taps show what the viewer tells the rest of the program.
 * The last test checks how a picture is fitted, first to the whole canvas and then to the narrower
 * safe area.
 */
#include "knowledge/ZelMainPlace2dFullScreenWindowController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/ZelSoundManager.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "frame/ZelSignals.h"
#include "knowledge/tests/KnowledgeWindowTestSupport.h"

using namespace zel;
using namespace zel::engine;
using Viewer = ZelMainPlace2dFullScreenWindowController;
using ePlaceType = Viewer::ePlaceType;
using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;

namespace {

// An opening passes just the address of a record, so the records are members here and live as long
// as the test that shows them.
class Place2dViewerTest : public zel::testing::FullScreenWindowTest {
protected:
    // The base set-up has to run before Build. A failed ASSERT here keeps GoogleTest from running
    // the test body, so the tests may use viewer without a null check.
    void SetUp() override {
        zel::testing::FullScreenWindowTest::SetUp();
        viewer = Build<Viewer>("Phone_Main_Place2dFullScreen_Window");
        ASSERT_TRUE(viewer);
        dinosaur.itemID = "Plateosaurus";
        wonder.itemID = "GreatWall";
    }
    // Steps after Show, so that work the opening leaves to the next frame is done before a test
    // looks at the result.
    void Open(ZelMainPlace2dFullScreenWindowProperties::Record record) {
        viewer->Show(std::make_shared<ZelMainPlace2dFullScreenWindowProperties>(record), false);
        Step();
    }
    // Sends the line to whoever listens, whatever its type; leaving out foreign lines is up to the
    // viewer, which is what the caption test relies on. The flag picks between the start and the
    // end signal.
    static void Line(DisplayUiType type, const std::string& text, bool start) {
        ZelVocalTextDisplayManagerTypes::NextLineData line;
        line.type = type;
        line.nextLine = text;
        if (start)
            Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().Dispatch(line);
        else
            Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().Dispatch(line);
    }
    // Visibility is the product of the colour's alpha and the separate fade alpha, so a caption
    // with either one at 0 counts as hidden.
    float CaptionAlpha() const { return viewer->commentaryText->GetColor().a * viewer->commentaryText->FadeAlpha(); }

    Viewer* viewer = nullptr;
    ZelDinosaurPlaceData dinosaur;
    ZelWonderPlaceData wonder;
    ZelPrimordialMapEventData event;
};

// One window is opened three times with no Hide between, so a kind or key left from the opening
// before would show up in the next check.
TEST_F(Place2dViewerTest, EveryOpeningReadsItsKindAndPictureKeyAfresh) {
    Open(&dinosaur);
    EXPECT_EQ(viewer->placeType, ePlaceType::DinosaurPlace);
    EXPECT_EQ(viewer->placeAddressableNameKey, dinosaur.ContentImageAddressableKey());
    Open(&wonder);
    EXPECT_EQ(viewer->placeType, ePlaceType::KnowledgePlace);
    EXPECT_EQ(viewer->placeAddressableNameKey, wonder.ContentImageAddressableKey());
    // A record that points at nothing leaves nothing of the previous opening.
    Open(static_cast<ZelPrimordialMapEventData*>(nullptr));
    EXPECT_EQ(viewer->placeType, ePlaceType::Invalid);
    EXPECT_EQ(viewer->placeAddressableNameKey, "");
}

TEST_F(Place2dViewerTest, OnlyTheViewersOwnLinesAreCaptionedWhileItShows) {
    Open(&dinosaur);
    EXPECT_EQ(CaptionAlpha(), 0.0f);
    // A details-window line must not even set the text. Checking the alpha alone would miss a text
    // that was stored but not yet faded in.
    Line(DisplayUiType::DinosaurPlaceDetails, "详情窗口的句子。", true);
    EXPECT_EQ(viewer->commentaryText->GetText(), "");
    Line(DisplayUiType::DinosaurPlace2dFullScreen, "板龙生活在三叠纪晚期。", true);
    EXPECT_EQ(viewer->commentaryText->GetText(), "板龙生活在三叠纪晚期。");
    Step(70);  // the fade-in of 1 s
    EXPECT_NEAR(CaptionAlpha(), 1.0f, 0.01f);
    // The end signal starts a fade instead of cutting the caption off. It gets 35 steps, half of
    // the 70 given to the fade-in.
    Line(DisplayUiType::DinosaurPlace2dFullScreen, "", false);
    Step(35);
    EXPECT_NEAR(CaptionAlpha(), 0.0f, 0.01f);
}

TEST_F(Place2dViewerTest, ReadAndQuitSpeakForTheRecordsKind) {
    struct Case {
        ZelMainPlace2dFullScreenWindowProperties::Record record;
        const char* read;
        const char* ended;
    };
    // Declared before the connections, so it is destroyed after them: the listeners hold a
    // reference to it.
    std::vector<std::string> heard;
    std::vector<ScopedConnection> c;
    c.push_back(Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().AddListener([&](ZelPlaceData&, bool) { heard.push_back("read place"); }));
    c.push_back(Signals::Get<DinosaurPlaceToggleReadDescriptionSignal>().AddListener([&](ZelDinosaurPlaceData&) { heard.push_back("read dinosaur"); }));
    c.push_back(Signals::Get<PrimordialMapEventToggleReadDescriptionSignal>().AddListener(
        [&](ZelPrimordialMapEventData&) { heard.push_back("read event"); }));
    c.push_back(Signals::Get<KnowledgePlacePlay2dFullScreenEndedSignal>().AddListener([&](ZelPlaceData&) { heard.push_back("place ended"); }));
    c.push_back(Signals::Get<DinosaurPlacePlay2dFullScreenEndedSignal>().AddListener([&](ZelDinosaurPlaceData&) { heard.push_back("dinosaur ended"); }));
    c.push_back(Signals::Get<PrimordialMapEventPlay2dFullScreenEndedSignal>().AddListener(
        [&](ZelPrimordialMapEventData&) { heard.push_back("event ended"); }));
    c.push_back(Signals::Get<RequestCloseWindowSignal>().AddListener([&](const std::string& id) { heard.push_back("close " + id); }));
    const Case cases[] = {{&wonder, "read place", "place ended"}, {&dinosaur, "read dinosaur", "dinosaur ended"}, {&event, "read event", "event ended"}};
    for (const Case& k : cases) {
        // Cleared before the opening, so a signal sent by merely showing the record would also
        // spoil the comparison below.
        heard.clear();
        Open(k.record);
        zel::testing::Tap(headless->Get(), *screen, "SafeArea/Read");
        zel::testing::Tap(headless->Get(), *screen, "SafeArea/Quit");
        // Comparing the whole list checks the order as well: the close request comes before the
        // ended signal. It also rules out signals of the other two kinds, such as "read place" for
        // a dinosaur.
        EXPECT_EQ(heard, (std::vector<std::string>{k.read, "close Main_Place2dFullScreen_Window", k.ended}));
    }
}

// A delayed call owned by the viewer plays the part of a leftover subtitle chain. The status
// change arrives before its 0.5 s are up and must cancel it; the 60 steps afterwards give a
// surviving call time to set the flag.
TEST_F(Place2dViewerTest, ANarrationStatusChangeEndsTheSubtitleChainsOfTheOneBefore) {
    Open(&dinosaur);
    bool oldChainRan = false;
    (void)DelayedExecute(*viewer, 0.5f, [&] { oldChainRan = true; });
    viewer->OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus::Stopped, ePlayVocalStatus::PlayingDescCN);
    Step(60);
    EXPECT_FALSE(oldChainRan);
}

TEST_F(Place2dViewerTest, APictureIsFittedWholeToTheLandscapeScreen) {
    // A 16:9 screen in layout units of the window's canvas.
    Screen::SetSize(1920, 1080);
    Step();
    // With no second argument the picture is fitted to the whole window; further down the image's
    // parent is passed to fit it to the safe area.
    const ZelFullScreenPictureGeometry g = FullScreenGeometryOf(screen->GetComponent<ui::RectTransform>());
    const Vec2 canvas = screen->GetComponent<ui::RectTransform>()->Size();
    // Twice as wide as high: the full width, bands above and below.
    const Vec2 wide = g.FitSize(2.0f);
    // Aspect 2 is wider than 16:9, so the width is the limit: a canvas of 1920 x 1080 would give
    // 1920 x 960, with bands of 60 above and below.
    EXPECT_NEAR(wide.x, canvas.x, 0.5f);
    EXPECT_NEAR(wide.y, canvas.x / 2.0f, 0.5f);
    // Taller than the screen: the full height.
    const Vec2 tall = g.FitSize(1.0f);
    EXPECT_NEAR(tall.y, canvas.y, 0.5f);
    EXPECT_NEAR(tall.x, canvas.y, 0.5f);

    // A camera hole at the left: the picture fits what the safe area leaves.
    Screen::SetSafeAreaInsets({192, 0, 0, 0});
    Open(&dinosaur);
    Step();
    ASSERT_TRUE(viewer->contentImageRT);
    const ui::RectTransform* area = viewer->contentImageRT->ParentRect();
    ASSERT_TRUE(area);
    // Guards the checks below: if the inset had not narrowed the area, they would pass without
    // proving that it is respected.
    ASSERT_LT(area->Size().x, canvas.x);
    const Vec2 inSafeArea = FullScreenGeometryOf(screen->GetComponent<ui::RectTransform>(), area).FitSize(2.0f);
    EXPECT_NEAR(inSafeArea.x, area->Size().x, 0.5f);
    // On a canvas 1920 wide, an inset of 192 would leave 1728 and so a picture of 1728 x 864.
    EXPECT_NEAR(inSafeArea.y, area->Size().x / 2.0f, 0.5f);
}

}  // namespace
