/*
 * Drives a three-page tab widget with simulated frame times and checks where its pages stand,
 * which index is active and what its listeners hear. The tests call MakeWidget before touching the
 * fixture's pointers, which are null until then. The first Frame() starts the widget if it is wide
 * enough and moves the active index from -1 to 0. Page positions are read as left offsets, so
 * three numbers describe the whole strip: with page 1 active at width 600 they are -600, 0 and
 * 600.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ZelTabWidget.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

// Fixture state shared by the helpers: pageRects keeps the pages in creation order, and events
// keeps each reported index in the order it was heard, so a test can check both the values and how
// often listeners were told.
struct TabTest : UIKitTest {
    RectTransform* widgetRect = nullptr;
    ZelTabWidget* widget = nullptr;
    std::vector<RectTransform*> pageRects;
    std::vector<int> events;

    // Three full-size pages (the last one inactive) in a widget of the given width.
    void MakeWidget(float width) {
        widgetRect = Make("Tabs", nullptr, {width, 400});
        auto* holder = Make("Pages", widgetRect);
        // Anchors stretched over the parent with a zero size delta give the holder, and each page
        // in it, the widget's own size, so a page is as wide as the widget.
        holder->SetAnchors({0, 0}, {1, 1});
        holder->SetSizeDelta({0, 0});
        for (int i = 0; i < 3; ++i) {
            auto* page = Make("Page" + std::to_string(i), holder);
            page->SetAnchors({0, 0}, {1, 1});
            page->SetSizeDelta({0, 0});
            page->GetGameObject().AddComponent<ZelTabPage>();
            pageRects.push_back(page);
        }
        pageRects[2]->GetGameObject().SetActive(false);
        // Added after the pages because the widget already lists them before any frame runs: the
        // first test finds three right after this method returns.
        widget = widgetRect->GetGameObject().AddComponent<ZelTabWidget>();
        // Listening starts before the first frame, so the switch to the home page is recorded too.
        // Tests that count only later switches clear events first.
        widget->onIndexChanged.AddListener([this](int i) { events.push_back(i); });
    }
    // Returns the left offset of each page. With stretched anchors this is the distance from the
    // holder's left edge, so the active page reads 0 and its neighbours read plus or minus one
    // widget width.
    std::vector<float> Shifts() const {
        std::vector<float> out;
        for (auto* p : pageRects) out.push_back(p->OffsetMin().x);
        return out;
    }
};

}  // namespace

TEST_F(TabTest, PagesAreFoundInHierarchyOrderInactiveOnesToo) {
    MakeWidget(600);
    ASSERT_EQ(widget->pages.size(), 3u);
    // The widget stores page components while the fixture stores transforms, so the two are
    // matched through the address of the object they share.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&widget->pages[i]->GetGameObject(), &pageRects[i]->GetGameObject());
    EXPECT_EQ(widget->activeIndex, -1);
    // Started: the home page, placed side by side.
    Frame();
    EXPECT_TRUE(widget->bInitialized);
    EXPECT_EQ(widget->activeIndex, 0);
    EXPECT_EQ(events, std::vector<int>{0});
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 600, 1200}));
    // The right offset equals the left one, so page 1 was moved by 600 and not stretched.
    EXPECT_FLOAT_EQ(pageRects[1]->OffsetMax().x, 600);
    EXPECT_FLOAT_EQ(pageRects[1]->OffsetMin().y, 0);
}

TEST_F(TabTest, ANarrowWidgetDoesNothingUntilItIsWideEnough) {
    MakeWidget(150);
    Frame();
    EXPECT_FALSE(widget->bInitialized);
    // These calls are dropped, not remembered: once the widget is wide enough it shows page 0, not
    // the page 1 asked for here.
    widget->SwitchToTabPage(1, false);
    widget->SetTabIndex(1);
    widget->SwitchToNextTabPage(true, true);
    Frames(40, 0.1f);
    EXPECT_EQ(widget->activeIndex, -1);
    EXPECT_TRUE(events.empty());
    // Just under the needed width still does nothing. The resize to 300 below is checked with no
    // frame in between, so the size change itself must start the widget.
    widgetRect->SetSizeDelta({199.5f, 400});
    EXPECT_FALSE(widget->bInitialized);
    // Wide enough: the width is taken once and the home page shows.
    widgetRect->SetSizeDelta({300, 400});
    EXPECT_TRUE(widget->bInitialized);
    EXPECT_FLOAT_EQ(widget->widgetWidth, 300);
    EXPECT_EQ(widget->activeIndex, 0);
    EXPECT_EQ(events, std::vector<int>{0});
    widgetRect->SetSizeDelta({800, 400});
    EXPECT_FLOAT_EQ(widget->widgetWidth, 300);
    EXPECT_EQ(events, std::vector<int>{0});
}

TEST_F(TabTest, SetTabIndexIgnoresTheActivePageAndBadIndexes) {
    MakeWidget(600);
    Frame();
    events.clear();
    widget->SetTabIndex(1);
    EXPECT_EQ(Shifts(), (std::vector<float>{-600, 0, 600}));
    // Index 1 is already active, and -1 and 3 lie just outside the valid range 0 to 2. None of
    // them may reach the listeners, so events keeps the single 1 from the call above.
    for (int bad : {1, -1, 3}) widget->SetTabIndex(bad);
    EXPECT_EQ(events, std::vector<int>{1});
    EXPECT_EQ(widget->activeIndex, 1);
    // Home from another page jumps; on the home page it only tells the listeners again.
    widget->ResetToHomePage();
    widget->ResetToHomePage();
    EXPECT_EQ(events, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 600, 1200}));
}

TEST_F(TabTest, SlidingTakesTheDurationThenSnapsAndTellsOnce) {
    MakeWidget(600);
    Frame();
    events.clear();
    widget->SwitchToTabPage(2, true);
    // 0.5 s at 0.1 s a frame: the slide completes in the 5th frame after the one it began in.
    Frames(2, 0.1f);
    EXPECT_TRUE(widget->IsSwitching());
    // Page 2 travels from 1200 to 0, so a value strictly between the two shows that the slide is
    // under way and has not jumped.
    const auto mid = Shifts();
    EXPECT_LT(mid[2], 1200);
    EXPECT_GT(mid[2], 0);
    EXPECT_FLOAT_EQ(mid[1] - mid[0], 600);  // pages move together
    Frames(2, 0.1f);
    // Four frames in, the slide is still running. Listeners hear of the new page on arrival, not
    // when the slide is requested.
    EXPECT_TRUE(events.empty());
    Frame(0.1f);
    EXPECT_EQ(events, std::vector<int>{2});
    EXPECT_EQ(widget->activeIndex, 2);
    // Compared exactly, so the pages have to end on whole multiples of the width and not merely
    // near them.
    EXPECT_EQ(Shifts(), (std::vector<float>{-1200, -600, 0}));
    EXPECT_FALSE(widget->IsSwitching());
}

TEST_F(TabTest, NextAndPreviousStopAtTheEndsUnlessLooping) {
    struct Case {
        const char* name;
        int from;
        bool next, loop;
        int expected;
    };
    const Case cases[] = {
        {"next in the middle", 1, true, false, 2},   {"next on the last stays", 2, true, false, 2},
        {"next on the last loops", 2, true, true, 0}, {"previous in the middle", 1, false, false, 0},
        {"previous on the first stays", 0, false, false, 0}, {"previous on the first loops", 0, false, true, 2},
    };
    MakeWidget(600);
    Frame();
    for (const Case& c : cases) {
        // Puts each row on its own start page whatever the row before left behind. If that page is
        // already active the call is ignored, as in the second row, which begins on the 2 where
        // the first row ended.
        widget->SetTabIndex(c.from);
        if (c.next)
            widget->SwitchToNextTabPage(false, c.loop);
        else
            widget->SwitchToPreviousTabPage(false, c.loop);
        // Without the animation the index changes within the call, so no frame is needed before
        // this check.
        EXPECT_EQ(widget->activeIndex, c.expected) << c.name;
    }
    // With the animation the loop slides back to page 0.
    widget->SetTabIndex(2);
    widget->SwitchToNextTabPage(true, true);
    // Six frames make 0.6 s, enough for the 0.5 s slide.
    Frames(6, 0.1f);
    EXPECT_EQ(widget->activeIndex, 0);
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 600, 1200}));
}

TEST_F(TabTest, AnIndexPastThePagesNeverSlidesThemAway) {
    MakeWidget(600);
    Frame();
    widget->SwitchToTabPage(5, true);
    // The 0.8 s is longer than a slide takes, so a slide towards the missing page would have
    // finished and shown up in the offsets.
    Frames(8, 0.1f);
    EXPECT_EQ(widget->activeIndex, 0);
    EXPECT_EQ(Shifts(), (std::vector<float>{0, 600, 1200}));
}

TEST_F(TabTest, SelectorsMarkTheActiveTab) {
    MakeWidget(600);
    auto* bar = Make("Bar", nullptr, {600, 80}, {0, 400});
    bar->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    std::vector<std::shared_ptr<Sprite>> on, off;
    // The selector's lists run in parallel: entry k of the icons, layout elements, texts and both
    // sprite lists belongs to tab k, so all of them must be filled in the same order.
    auto* selector = bar->GetGameObject().AddComponentWith<ZelMainSettingsTabWidgetSelector>([&](ZelMainSettingsTabWidgetSelector& s) {
        s.parentWidget = widget;
        for (int i = 0; i < 3; ++i) {
            on.push_back(MakeSprite(4, 4, "on" + std::to_string(i)));
            off.push_back(MakeSprite(4, 4, "off" + std::to_string(i)));
            auto* tab = Make("Tab" + std::to_string(i), bar, {100, 80});
            s.selectorIcons.emplace_back(tab->GetGameObject().AddComponent<Image>());
            s.tabLEs.emplace_back(tab->GetGameObject().AddComponent<LayoutElement>());
            s.tabTexts.emplace_back(MakeWith<Text>("Label", tab));
        }
        s.selectedSprite = on;
        s.unselectedSprite = off;
        s.selectedBgColor = {1, 0.5f, 0, 1};
        s.unSelectedBgColor = {0.9f, 0.9f, 0.9f, 1};
        s.selectedTextColor = {1, 1, 1, 1};
        s.unselectedTextColor = {0.2f, 0.2f, 0.2f, 1};
        s.selectedTextSize = 36;
        s.unselectedTextSize = 28;
    });
    Frame();  // the widget starts on page 0
    // Moving on from page 0 means that tab 0 has to lose its selected look, while tab 2 has never
    // had it.
    widget->SetTabIndex(1);
    for (int k = 0; k < 3; ++k) {
        const bool selected = k == 1;
        SCOPED_TRACE(k);
        EXPECT_EQ(selector->selectorIcons[k]->GetSprite(), selected ? on[k] : off[k]);
        EXPECT_EQ(selector->selectorIcons[k]->GetColor(), selected ? selector->selectedBgColor : selector->unSelectedBgColor);
        EXPECT_EQ(selector->tabTexts[k]->GetColor(), selected ? selector->selectedTextColor : selector->unselectedTextColor);
        EXPECT_EQ(selector->tabTexts[k]->FontSize(), selected ? 36 : 28);
        // The tabs were made 100 wide, so 200 is the selector's doing; three times 200 adds up to
        // the bar's 600. Only the selected tab is flexible and may take up spare width.
        EXPECT_FLOAT_EQ(selector->tabLEs[k]->PreferredWidth(), 200);
        EXPECT_FLOAT_EQ(selector->tabLEs[k]->FlexibleWidth(), selected ? 1 : 0);
    }
}
