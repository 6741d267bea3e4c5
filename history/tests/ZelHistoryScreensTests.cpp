// The history and primordial screens' own logic: the box's line geometry and taps, the labels'
// thinning, the history timeline's lengths and scrolling, the primordial timeline's rows and its
// epoch buttons, and the chronology bar's highlight.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelGeochronologicUnit.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "history/ZelHistoricalPlaceItemBox.h"
#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainHistoryTimelineWindowController.h"
#include "history/ZelMainPrimordialEpochChronologyBar.h"
#include "history/ZelMainPrimordialTimelineWindowController.h"
#include "history/ZelPrimordialEarthManager.h"
#include "history/ZelPrimordialEventItemBox.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "sdk/core/LongExtensions.h"

using namespace zel;
using zel::engine::Vec2;
using Box = ZelScreenSpaceBoxWithLineLocatorWidget;
using Side = Box::Side;
using Map = ePrimordialEarthGeochronologicMapType;
using Epoch = ZelGeochronologicEnum_Epochs;
using Period = ZelGeochronologicEnum_Periods;

namespace {

// Gives each test its own engine, with preferences not persisted. The signal registry is reached
// through static calls and outlives the engine, so it is emptied before and after every test to
// keep listeners from leaking into the next.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Signals::RemoveAllListeners();
        engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        engine_.reset();
        engine::Signals::RemoveAllListeners();
    }
    std::unique_ptr<engine::Engine> engine_;
};

// The diagonals of a box whose rectangle runs from (-180, -72) to (180, 72) around its pivot.
const std::array<Vec2, 4> kDiagonals = {Box::Unit(Vec2(-180, -72)), Box::Unit(Vec2(180, -72)), Box::Unit(Vec2(180, 72)), Box::Unit(Vec2(-180, 72))};

}  // namespace

// A side is the wedge between two neighbouring diagonals, whose slope here is 72 / 180 = 0.4. The
// offset (-300, 100) points upwards, but its slope is only 0.33, so it stays on the left. An
// offset on a diagonal touches two wedges, and the order of preference settles it.
TEST(ScreenSpaceBox, TheLineLeavesTheCardOnTheSideItsPlaceLiesOn) {
    struct Case {
        Vec2 offset;
        Side side;
    } cases[] = {
        {{0, -100}, Side::Bottom},     // straight below the pivot
        {{-180, -72}, Side::Bottom},   // on the left-bottom diagonal: edges count
        {{300, -10}, Side::Right},
        {{180, 72}, Side::Right},      // the right-top diagonal belongs to the right side first
        {{0, 200}, Side::Top},
        {{-300, 0}, Side::Left},
        {{-300, 100}, Side::Left},
    };
    for (const Case& c : cases) EXPECT_EQ(Box::SideOf(c.offset, kDiagonals), c.side) << c.offset.x << ", " << c.offset.y;
}

// An offset inside the scaled card gives (0, 0). Otherwise the point lies in the anchor's
// direction, at the anchor's scaled distance plus a quarter of the length by which the offset
// exceeds it. For (100, 50) at scale 0.5 the card is 90 by 36 and the anchor is 45 away; the
// offset is 111.80 long, so the result is 45 + 66.80 / 4 = 61.70. A shorter offset adds nothing.
TEST(ScreenSpaceBox, TheLinesMiddlePointCollapsesInsideTheCardAndReachesOutFarAway) {
    const Vec2 card(180, 72);
    const Vec2 bottom(90, 0);
    struct Case {
        Vec2 offset;
        float scale;
        Vec2 middle;
    } cases[] = {
        {{10, 10}, 1, {0, 0}},         // inside the card, up and right of the pivot
        {{0, 0}, 1, {0, 0}},           // the lower-left edges are inside
        {{180, 10}, 1, {112.569f, 0}},   // the right edge is not: 180.28 away, a quarter beyond 90
        {{30, -20}, 1, {90, 0}},         // below the card, nearer than the anchor: the anchor
        {{100, 50}, 0.5f, {61.70f, 0}},  // the card at half scale no longer holds it
        // 410 from the pivot, the anchor 90 away: pushed out by a quarter of the 320 beyond it.
        {{0, -410}, 1, {170, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 m = Box::MiddlePointOf(c.offset, bottom, card, c.scale);
        EXPECT_NEAR(m.x, c.middle.x, 1e-3) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(m.y, c.middle.y, 1e-3) << c.offset.x << ", " << c.offset.y;
    }
    // A vector this short has no usable direction, so Unit gives zero instead of dividing by a
    // length close to nothing.
    EXPECT_EQ(Box::Unit(Vec2(0.000001f, 0)), Vec2(0, 0));
}

// False comes first, so that the second call has to undo both the dimming and the blocked taps on
// the same canvas group.
TEST_F(EngineTest, ABoxWhosePlaceIsBehindTheGlobeIsDimAndTakesNoTaps) {
    auto* object = engine::Objects::Create("box");
    auto* group = object->AddComponent<engine::ui::CanvasGroup>();
    auto* box = object->AddComponentWith<ZelHistoricalPlaceItemBox>([](ZelHistoricalPlaceItemBox& b) { b.inactiveRootAlpha = 0.3f; });
    box->rootCanvasGroup = group;
    box->UpdateTransparency(false);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    box->UpdateTransparency(true);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}

// Both kinds of box write to one log, so the final comparison also checks the order across
// signals: the details open first, then the name is spoken.
TEST_F(EngineTest, ATappedBoxOpensItsPlacesDetailsAndSaysItsNameOnceItIsSetUp) {
    std::vector<std::string> heard;
    // The suffix marks a window with a return button. The expected text has none, so a tapped box
    // must open the details without it.
    engine::ScopedConnection a = engine::Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().AddListener(
        [&](ZelMainHistoricalPlaceDetailsWindowProperties& p) { heard.push_back("open " + p.placeData->itemID + (p.showReturnButton ? " back" : "")); });
    engine::ScopedConnection b = engine::Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().AddListener(
        [&](ZelHistoricalPlaceData& p) { heard.push_back("say " + p.itemID); });
    engine::ScopedConnection c = engine::Signals::Get<NavigateToPrimordialMapEventDetailsWindowSignal>().AddListener(
        [&](ZelMainPrimordialMapEventDetailsWindowProperties& p) { heard.push_back("open " + p.EventData->id); });
    engine::ScopedConnection d = engine::Signals::Get<PlayPrimordialMapEventItemBothNamesSignal>().AddListener(
        [&](ZelPrimordialMapEventData& e) { heard.push_back("say both " + e.id); });

    // The null pointer passed in is never read; its type alone tells this generic lambda which box
    // to build. Button and title are made first because the callback stores them in the box's
    // fields.
    auto make = [](auto* tag) {
        using B = std::remove_pointer_t<decltype(tag)>;
        auto* o = engine::Objects::Create("box");
        auto* button = engine::Objects::Create("button", &o->GetTransform())->AddComponent<engine::ui::Button>();
        auto* title = engine::Objects::Create("title", &o->GetTransform())->AddComponent<engine::ui::RichText>();
        return o->AddComponentWith<B>([=](B& box) {
            box.boxButton = button;
            box.titleText = title;
        });
    };
    auto* placeBox = make(static_cast<ZelHistoricalPlaceItemBox*>(nullptr));
    auto* eventBox = make(static_cast<ZelPrimordialEventItemBox*>(nullptr));
    placeBox->boxButton.Get()->Press();
    eventBox->boxButton.Get()->Press();
    EXPECT_TRUE(heard.empty()) << "inert until set up";

    ZelHistoricalPlaceData place;
    place.itemID = "zhenghe";
    place.nameCN = "郑和下西洋";
    placeBox->SetUp(place);
    ZelPrimordialMapEventData event;
    event.id = "Chicxulub";
    event.nameCn = "希克苏鲁伯陨石撞击";
    eventBox->SetUp(event);
    EXPECT_EQ(eventBox->titleText.Get()->GetText(), "希克苏鲁伯陨石撞击");
    placeBox->boxButton.Get()->Press();
    eventBox->boxButton.Get()->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"open zhenghe", "say zhenghe", "open Chicxulub", "say both Chicxulub"}));
}

// AcceptLabel compares a rectangle with those already in the list and adds it when none overlaps,
// so earlier calls win and the order of the calls is the labels' priority. The rectangle at (99,
// 29) shares the square from 99 to 100 and 29 to 30 with the first label and fails.
TEST(HistoryLabels, ALabelIsRefusedOnlyWhenItsInteriorMeetsAnAcceptedOne) {
    using engine::ui::Rect;
    std::vector<Rect> accepted;
    EXPECT_TRUE(ZelMainHistoryThemeScreenSpaceOverlaysController::AcceptLabel(Rect(0, 0, 100, 30), accepted));
    struct Case {
        Rect r;
        bool accepted;
    } cases[] = {
        {Rect(100, 0, 80, 30), true},    // touches the right edge
        {Rect(0, 30, 100, 30), true},    // touches the top edge
        {Rect(99, 29, 50, 30), false},   // one unit inside the first one's corner
        {Rect(20, 5, 10, 10), false},    // wholly inside
    };
    for (const Case& c : cases) {
        // Each case gets a fresh copy, since an accepted rectangle joins the list and would count
        // against the cases after it.
        std::vector<Rect> copy = accepted;
        EXPECT_EQ(ZelMainHistoryThemeScreenSpaceOverlaysController::AcceptLabel(c.r, copy), c.accepted) << c.r.x << ", " << c.r.y;
        EXPECT_EQ(copy.size(), c.accepted ? 2u : 1u);
    }
}

// SortedUiLabels returns indices into uiLabels, nearest first. From (0, 0) the second label is
// about 7 degrees away, the third 20 and the first far beyond both, hence 1, 2, 0.
TEST_F(EngineTest, TheLabelsPriorityIsTheirDistanceFromTheCentreWhenTheyArrivedAndStaysUntilTheNextRows) {
    auto* overlay = engine::Objects::Create("overlay")->AddComponent<ZelMainHistoryThemeScreenSpaceOverlaysController>();
    // Without a globe the centre reads as (0, 0).
    const float coordinates[][2] = {{40, 100}, {5, 5}, {-20, 0}};
    for (const auto& c : coordinates) {
        auto* label = engine::Objects::Create("label")->AddComponent<ZelHistoryLabelScreenSpaceItem>();
        label->DbLabel.Latitude = c[0];
        label->DbLabel.Longitude = c[1];
        overlay->uiLabels.push_back(label);
    }
    EXPECT_EQ(overlay->SortedUiLabels(), (std::vector<int>{1, 2, 0}));
    // Label 0 now lies on the centre itself and would come first if the distances were measured
    // again.
    overlay->uiLabels[0]->DbLabel.Latitude = 0;
    overlay->uiLabels[0]->DbLabel.Longitude = 0;
    EXPECT_EQ(overlay->SortedUiLabels(), (std::vector<int>{1, 2, 0})) << "sorted once per repopulation";
}

// The curve gives the length of a year at each date, and the cache keeps running totals keyed by
// year. With a constant 1, a length is the years since -4000: 1914 gives 1914 + 4000 = 5914. The
// 61 entries match one per century with both ends counted. Years outside the curve take the total
// of the nearer end.
TEST(HistoryTimeline, AYearsLengthIsTheCurvesIntegralFromTheStartOfTheTimeline) {
    const auto curve = engine::AnimationCurve::Constant(-4000, 2000, 1.0f);
    const auto cache = ZelMainHistoryTimelineWindowController::BuildLengthCache(curve);
    EXPECT_EQ(cache.size(), 61u);
    EXPECT_FLOAT_EQ(cache.at(-4000), 0.0f);
    EXPECT_NEAR(cache.at(2000), 6000.0f, 0.01f);
    struct Case {
        int year;
        float length;
    } cases[] = {{1914, 5914}, {-550, 3450}, {1900, 5900}, {-4000, 0}, {2100, 6000}, {-5000, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(ZelMainHistoryTimelineWindowController::GetYearTimelineLength(cache, curve, c.year), c.length, 0.05f) << c.year;
    // A steeper stretch gives more room: between 0 and 100 the curve rises from 1 to 3.
    const auto rising = engine::AnimationCurve::Linear(0, 1, 100, 3);
    // The average height over the century is 2, so it takes 2 * 100 = 200. Checking a difference
    // leaves out whatever length comes before year 0.
    const auto risingCache = ZelMainHistoryTimelineWindowController::BuildLengthCache(rising);
    EXPECT_NEAR(ZelMainHistoryTimelineWindowController::GetYearTimelineLength(risingCache, rising, 100) -
                    ZelMainHistoryTimelineWindowController::GetYearTimelineLength(risingCache, rising, 0),
                200.0f, 0.1f);
}

// Positions run from 1 at the top to 0 at the bottom. The numbers fit an entry given by its centre
// and height: its top edge, 1060 - 120 / 2 = 1000, is divided by the hidden length, 3000 - 1000 =
// 2000, and taken from 1, giving 0.5. A hidden length of zero or less gives no position.
TEST(HistoryTimeline, ScrollingShowsTheEntryAndNeverDividesByZero) {
    using W = ZelMainHistoryTimelineWindowController;
    EXPECT_EQ(W::ScrollPositionFor(500, 120, 1000, 1000), std::nullopt) << "no taller than its view";
    EXPECT_EQ(W::ScrollPositionFor(500, 120, 800, 1000), std::nullopt);
    EXPECT_EQ(W::ScrollPositionFor(500, 120, 0, 0), std::nullopt) << "not measured yet";
    EXPECT_FLOAT_EQ(*W::ScrollPositionFor(60, 120, 3000, 1000), 1.0f) << "the first entry: the top";
    EXPECT_FLOAT_EQ(*W::ScrollPositionFor(1060, 120, 3000, 1000), 0.5f);
    EXPECT_FLOAT_EQ(*W::ScrollPositionFor(9000, 120, 3000, 1000), 0.0f) << "clamped to the bottom";
}

namespace {

// Adds a small set of units and a manager that holds them. The window is handed no units directly,
// so the manager must exist before it is filled. The Jurassic and Cretaceous periods are absent
// from the set; the Carboniferous and Quaternary are in it but must not show.
class PrimordialTimelineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        units = std::make_shared<ZelGeochronologicUnitsDataAsset>();
        AddPeriod(Period::Carboniferous, "石炭纪", 358.9f, 298.9f, "煤");
        AddPeriod(Period::Permian, "二叠纪", 298.9f, 251.9f, "");
        AddPeriod(Period::Triassic, "三叠纪", 251.9f, 201.4f, "x");
        AddPeriod(Period::Paleogene, "古近纪", 66.0f, 23.0f, "哺乳动物\n鸟类");
        AddPeriod(Period::Neogene, "新近纪", 23.0f, 2.6f, "y");
        AddPeriod(Period::Quaternary, "第四纪", 2.6f, 0.0f, "z");
        // Listed out of time order: the rows take the oldest first.
        AddEpoch(Epoch::LateTriassic, "Late Triassic", "晚三叠世", 237.0f, 201.4f, "腔骨龙\n板龙");
        AddEpoch(Epoch::EarlyTriassic, "Early Triassic", "早三叠世", 251.9f, 247.2f, "");
        AddEpoch(Epoch::MiddleTriassic, "Middle Triassic", "中三叠世", 247.2f, 237.0f, "一行");
        // Runs once all units are in, because it links the epochs to their periods and cannot
        // reach units added afterwards.
        units->UpdateParentUnit();
        manager = engine::Objects::Create("primordial")->AddComponentWith<ZelPrimordialEarthManager>(
            [this](ZelPrimordialEarthManager& m) { m.geochronologicUnitsDataAsset = units; });
    }
    void AddPeriod(Period p, const char* name, float start, float end, const char* desc) {
        auto unit = std::make_unique<ZelGeochronologicUnit_Period>();
        unit->periodEnum = p;
        unit->nameEn = name;
        unit->nameCn = name;
        unit->startMillionYears = start;
        unit->endMillionYears = end;
        unit->descCn = desc;
        units->allPeriods.push_back(std::move(unit));
    }
    void AddEpoch(Epoch e, const char* en, const char* cn, float start, float end, const char* desc) {
        auto unit = std::make_unique<ZelGeochronologicUnit_Epoch>();
        unit->epochEnum = e;
        unit->nameEn = en;
        unit->nameCn = cn;
        unit->startMillionYears = start;
        unit->endMillionYears = end;
        unit->descCn = desc;
        units->allEpochs.push_back(std::move(unit));
    }
    std::shared_ptr<ZelGeochronologicUnitsDataAsset> units;
    ZelPrimordialEarthManager* manager = nullptr;
};

}  // namespace

// A period gives a header at its start and then its own row, except that the Triassic's row is
// replaced by its epochs and the Neogene stops at its header. A dashed line carries the time at
// which two epochs meet: 247.2 million years reads as 247200000. The Late Triassic is a button
// because it has a map to show.
TEST_F(PrimordialTimelineTest, TheRowsRunFromThePermianToTheNeogenesHeaderWithTheTriassicEpochsAndTheirDashedLines) {
    auto* window = engine::Objects::Create("timeline")->AddComponent<ZelMainPrimordialTimelineWindowController>();
    window->InitializeData();
    std::vector<std::string> rows;
    for (const PrimordialTimelineData& r : window->orderedTimelineSourceData) {
        // Indexed by the numeric value of DataType, so the order of these words has to follow that
        // enum.
        const char* kinds[] = {"header ", "row ", "dashed ", "button "};
        rows.push_back(kinds[static_cast<int>(r.DataType)] + (r.DataType == PrimordialTimelineDataType::DashedLineWithTime
                                                                   ? ZelMainPrimordialTimelineWindowController::MillionYearsText(r.millionYears)
                                                                   : r.text + (r.description.empty() ? "" : " | " + r.description)));
    }
    // Shown where a unit's description is empty, as for the Permian and the Early Triassic.
    const std::string none = ZelMainPrimordialTimelineWindowController::kMissingDescription;
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "header 二叠纪开始", "row 二叠纪 | " + none,
                        "header 三叠纪开始", "row 早三叠世 | " + none, "dashed " + Corvana::longExtensions::GetNumberInChinese(247200000) + "年前",
                        "row 中三叠世 | 一行", "dashed " + Corvana::longExtensions::GetNumberInChinese(237000000) + "年前",
                        "button 晚三叠世 | 腔骨龙\n板龙",
                        "header 古近纪开始", "row 古近纪 | 哺乳动物\n鸟类",
                        "header 新近纪开始"}));
    EXPECT_FLOAT_EQ(window->orderedTimelineSourceData[0].millionYears, 298.9f);
}

TEST(PrimordialTimeline, OnlyExactlyTwoDescriptionLinesShowTheSecondRow) {
    using W = ZelMainPrimordialTimelineWindowController;
    EXPECT_EQ(W::DescriptionLines("一行"), (std::vector<std::string>{"一行"}));
    EXPECT_EQ(W::DescriptionLines("甲\n乙"), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(W::DescriptionLines("甲\n乙\n丙").size(), 3u);
    // As a float, 201.3 is stored as about 201.300003, or 201300003 years when multiplied exactly;
    // the text must still show the round 201300000.
    EXPECT_EQ(W::MillionYearsText(201.3f), Corvana::longExtensions::GetNumberInChinese(201300000) + "年前");
}

TEST_F(PrimordialTimelineTest, AnEpochButtonChangesTheMapAfterClosingTheWindowsAndAnEpochWithoutAMapDoesNothing) {
    std::vector<std::string> heard;
    engine::ScopedConnection a = engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().AddListener(
        [&](Map map, float delay) { heard.push_back("change " + std::to_string(static_cast<int>(map)) + " after " + std::to_string(delay)); });
    engine::ScopedConnection b = engine::Signals::Get<RequestCloseAllWindowsSignal>().AddListener([&](bool) { heard.push_back("close all"); });
    ZelMainPrimordialTimelineWindowController::OnEpochTapped(Epoch::MiddleTriassic);
    EXPECT_TRUE(heard.empty());
    ZelMainPrimordialTimelineWindowController::OnEpochTapped(Epoch::LateTriassic);
    EXPECT_EQ(heard, (std::vector<std::string>{"change 0 after " + std::to_string(0.4f), "close all"}));
}

// The map's numeric value picks the cell, and LateJurassicMap is 3. Mask and indicator are
// opposites: the chosen cell loses its mask and shows its indicator, and the other five do the
// reverse.
TEST_F(EngineTest, TheChronologyBarHighlightsTheCellOfTheMapShownAndItsTapOpensTheTimeline) {
    auto* bar = engine::Objects::Create("bar")->AddComponent<ZelMainPrimordialEpochChronologyBar>();
    std::array<engine::GameObject*, 6> masks{}, indicators{};
    for (int i = 0; i < 6; ++i) {
        bar->inactiveMasks[i] = masks[i] = engine::Objects::Create("mask");
        bar->animatedIndicators[i] = indicators[i] = engine::Objects::Create("indicator");
    }
    bar->UpdateBarSelection(Map::LateJurassicMap);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(masks[i]->IsActiveSelf(), i != 3) << i;
        EXPECT_EQ(indicators[i]->IsActiveSelf(), i == 3) << i;
    }
    int opened = 0;
    engine::ScopedConnection c = engine::Signals::Get<NavigateToPrimordialTimelineWindowSignal>().AddListener([&] { ++opened; });
    bar->OnRootButtonClicked();
    EXPECT_EQ(opened, 1);
}

// A move or the start of a pinch turns blocksRaycasts off and the matching end turns it on again.
// The steps share one group, so from the second on each must flip the state left by the one
// before.
TEST_F(EngineTest, WhileAFingerTurnsOrPinchesTheGlobeTheBoxesTakeNoTouches) {
    auto* boxes = engine::Objects::Create("boxes");
    auto* group = boxes->AddComponent<engine::ui::CanvasGroup>();
    auto* history = engine::Objects::Create("history")->AddComponent<ZelMainHistoryThemeScreenSpaceOverlaysController>();
    history->thisYearPlaceItemBoxesCanvasGroup = group;
    struct Step {
        void (*send)();
        bool blocks;
    } steps[] = {
        {[] { engine::Signals::Get<EarthInteractionSingleTouchMovedSignal>().Dispatch(); }, false},
        {[] { engine::Signals::Get<EarthInteractionSingleTouchEndedSignal>().Dispatch(); }, true},
        {[] { engine::Signals::Get<EarthInteractionPinchStartedSignal>().Dispatch(); }, false},
        {[] { engine::Signals::Get<EarthInteractionPinchEndedSignal>().Dispatch(); }, true},
    };
    for (const Step& step : steps) {
        step.send();
        EXPECT_EQ(group->blocksRaycasts, step.blocks);
    }
}
