// The history and primordial themes' screens on the sample content, in a 1280 x 720 window (which
// plays a pad): the labels and place boxes over the history globe, the history timeline, the event
// boxes and the epoch bar over the primordial globe and the primordial timeline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/render/RenderHost.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthThemeManager.h"
#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainHistoryTimelineWindowController.h"
#include "history/ZelMainPrimordialEpochChronologyBar.h"
#include "history/ZelMainPrimordialThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainPrimordialTimelineWindowController.h"
#include "history/ZelPrimordialEarthManager.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Each screen id used below goes through here, because the frame and the screens are asked for the
// device's own id and not the universal one.
std::string Id(const char* universal) { return UIFrameExtensions::DeviceSpecificId(universal); }

// Starts the app in an off-screen window, enters the globe scene and leaves it with its windows
// closed. The tests then switch the theme, look a screen up by its id and read its fields
// directly. What they do takes effect over frames, so they step the engine before they measure.
class AppHistoryScreens : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        std::string error;
        // The host is created inside the callback given to StartApp; a failure leaves it null and
        // its reason in error, which the assertion after it prints.
        StartApp([&] { host = RenderHost::Create({false, 1280, 720, "test"}, &error); });
        ASSERT_TRUE(host) << error;
        ASSERT_TRUE(StartGlobeScene());
        engine->StepFrames(30, 1.0f / 60.0f);
        // There can be more than one UIFrame, so the one wanted is told by a window registered
        // with it. The search comes after the first half second of frames.
        for (UIFrame* f : Engine::Get().FindAll<UIFrame>(true))
            if (f->IsScreenRegistered(Id("Main_Settings_Window"))) frame = f;
        ASSERT_TRUE(frame);
        // Closed twice, with two seconds of frames between, so that windows the start opens late
        // are gone too before a test begins.
        frame->CloseAllWindows(false);
        engine->StepFrames(120, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
    }
    // The host is let go while the app still runs; in the other order it would outlive the app.
    void TearDown() override {
        host.reset();
        StopApp();
    }
    // Switches the theme and runs four seconds for the change to finish, then closes the windows
    // that came up meanwhile and gives that another half second. A test that wants a window open
    // must open it after this call.
    void Theme(eEarthTheme theme) {
        ZelEarthThemeManager::Instance->SetCurrentTheme(theme);
        engine->StepFrames(240, 1.0f / 60.0f);
        frame->CloseAllWindows(false);
        engine->StepFrames(30, 1.0f / 60.0f);
    }
    // Finds a screen by type and id together. It returns null when none matches, so callers assert
    // the result before they use it.
    template <class C>
    static C* Screen(const std::string& id) {
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->ScreenId() == id) return c;
        return nullptr;
    }
    std::shared_ptr<RenderHost> host;
    UIFrame* frame = nullptr;
};

}  // namespace

// Follows one visit to the history theme: the labels first, then a label turned out of sight, then
// the place boxes and a tap on one of them. The later steps rely on the turn and the year left by
// the earlier ones.
TEST_F(AppHistoryScreens, TheHistoryGlobeShowsItsYearsLabelsApartAndItsPlacesBoxesThatOpenTheirDetails) {
    Theme(eEarthTheme::HistoryEarth);
    auto* overlay = Screen<ZelMainHistoryThemeScreenSpaceOverlaysController>(Id("Main_Home_HistoryThemeScreenSpaceOverlays_Panel"));
    ASSERT_TRUE(overlay && overlay->GetGameObject().IsActiveInHierarchy()) << "shown with the history theme";
    ASSERT_FALSE(overlay->uiLabels.empty()) << "the first year's labels";
    int shown = 0;
    // Counts the labels switched on themselves. One rectangle is kept for each of them, which is
    // what lets the loops below check labels by their rectangles alone.
    for (ZelHistoryLabelScreenSpaceItem* label : overlay->uiLabels) shown += label->GetGameObject().IsActiveSelf() ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_EQ(static_cast<std::size_t>(shown), overlay->labelRects.size());
    // Starting j after i compares each pair once and no rectangle with itself: four rectangles
    // make six pairs.
    for (std::size_t i = 0; i < overlay->labelRects.size(); ++i)
        for (std::size_t j = i + 1; j < overlay->labelRects.size(); ++j)
            EXPECT_FALSE(ZelMainHistoryThemeScreenSpaceOverlaysController::Overlap(overlay->labelRects[i], overlay->labelRects[j]));

    // A label that turns behind the globe goes inactive where it was last placed.
    ZelHistoryLabelScreenSpaceItem* front = nullptr;
    // Keeps the first active label, as the test on front stops later ones from replacing it.
    for (ZelHistoryLabelScreenSpaceItem* label : overlay->uiLabels)
        if (!front && label->GetGameObject().IsActiveSelf()) front = label;
    ASSERT_TRUE(front && front->LabelRt.Get());
    // Copied before the globe turns, so the comparison at the end is with the old place and not
    // with wherever the label is by then.
    const Vec2 placed = front->LabelRt.Get()->AnchoredPosition();
    ZelEarthInteraction::Instance->FlyToLocation(
        ZelConversion::GetSpherePointFromLatLon(Vec2(-front->DbLabel.Latitude, front->DbLabel.Longitude + 180)), 0.2f);
    // Two seconds for the globe to turn to the point opposite the label. That point has the
    // latitude negated and the longitude moved by 180: a label at 40, 116 sends the camera to -40,
    // 296.
    engine->StepFrames(120, 1.0f / 60.0f);
    EXPECT_FALSE(front->GetGameObject().IsActiveSelf());
    EXPECT_EQ(front->LabelRt.Get()->AnchoredPosition(), placed);

    // A year with places: the mixed view shows every place after the last year.
    std::vector<std::string> ids;
    // Labels go into the list along with the other places, so the count below also shows that the
    // overlay leaves them out by itself.
    for (ZelHistoricalPlaceData* place : ZelPersistentDataManager::Instance->AllHistoricalPlaces()) ids.push_back(place->itemID);
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().Dispatch(std::string(), ids);
    engine->StepFrames(2, 1.0f / 60.0f);
    ASSERT_FALSE(overlay->placeBoxes.boxes.empty());
    std::size_t places = 0;
    // Adds nothing for a label and one for any other place: five entries with two labels among
    // them make three boxes.
    for (ZelHistoricalPlaceData* place : ZelPersistentDataManager::Instance->AllHistoricalPlaces()) places += place->IsLabel() ? 0 : 1;
    EXPECT_EQ(overlay->placeBoxes.boxes.size(), places) << "a box per place that is no label";
    // An empty year keeps the boxes shown.
    Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().Dispatch(std::string("x"), std::vector<std::string>());
    engine->StepFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(overlay->placeBoxes.boxes.size(), places);

    // Stays empty until the listener runs, so an empty value after a press means that no details
    // were asked for.
    std::string opened;
    // The listener writes to opened by reference. The connection is declared after it and so ends
    // before it goes away.
    ScopedConnection c = Signals::Get<NavigatetoHistoricalPlaceDetailsWindowSignal>().AddListener(
        [&](ZelMainHistoricalPlaceDetailsWindowProperties& p) { opened = p.placeData->itemID; });
    ZelHistoricalPlaceItemBox* box = overlay->placeBoxes.boxes.front();
    ASSERT_TRUE(box->boxButton.Get() && box->rootCanvasGroup.Get());
    // Behind the globe the box takes no taps; turned toward the camera it does.
    ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(-box->ItemData->latitude, box->ItemData->longitude + 180)), 0.2f);
    engine->StepFrames(120, 1.0f / 60.0f);
    // Asserted and not just expected: the press that follows only tells something if the box
    // really is closed to taps.
    ASSERT_FALSE(box->rootCanvasGroup.Get()->interactable);
    box->boxButton.Get()->Press();
    EXPECT_EQ(opened, "");
    ZelEarthInteraction::Instance->FlyToLocation(box->ItemData->GetSpherePoint(), 0.2f);
    engine->StepFrames(120, 1.0f / 60.0f);
    ASSERT_TRUE(box->rootCanvasGroup.Get()->interactable);
    // The line's dot sits on the place's own spot on the screen, whatever the canvas's scale.
    const Vec3 spot = ZelEarthInteraction::MainCameraController->MainCamera()->WorldToScreenPoint(box->eventLocatorWorldSpacePosition);
    const ui::Rect dot = box->locationMarker.Get()->GetRectTransform()->GetScreenRect();
    // Both points are in screen pixels, one from the camera and one from the canvas layout. A
    // pixel and a half is allowed: a spot at x 640 accepts a dot centred from 638.5 to 641.5.
    EXPECT_NEAR(dot.Center().x, spot.x, 1.5f);
    EXPECT_NEAR(dot.Center().y, spot.y, 1.5f);
    box->boxButton.Get()->Press();
    EXPECT_EQ(opened, box->ItemData->itemID);
}

// Opens the timeline by its signal, taps an entry, reopens the window and at last leaves the
// theme, to show which of these keep the entries and which drop them.
TEST_F(AppHistoryScreens, TheHistoryTimelineListsEveryPlaceMarksTheYearShownAndATapClosesTheWindows) {
    Theme(eEarthTheme::HistoryEarth);
    Signals::Get<NavigateToHistoryTimelineWindowSignal>().Dispatch();
    engine->StepFrames(40, 1.0f / 60.0f);
    auto* timeline = Screen<ZelMainHistoryTimelineWindowController>(Id("Main_HistoryTimeline_Window"));
    ASSERT_TRUE(timeline && timeline->IsVisible());
    // The buttons are looked up by item id, so two places with the same id would leave fewer
    // buttons than places and fail here.
    EXPECT_EQ(timeline->spawnedTimelinePlaceButtons.size(), ZelPersistentDataManager::Instance->OrderedHistoricalPlaces().size());
    EXPECT_GT(timeline->timelineTotalHeight, timeline->timelineVisiableHeight) << "a timeline that scrolls";

    // A list and not a flag, so a signal sent twice for one tap fails as well.
    std::vector<std::string> heard;
    ScopedConnection c = Signals::Get<HistoricalPlaceTimelineButtonIsAboutToBeClickedSignal>().AddListener([&](const std::string& id) { heard.push_back(id); });
    const std::string first = ZelPersistentDataManager::Instance->OrderedHistoricalPlaces().front()->itemID;
    // The signal and the ring are checked with no frame stepped after the tap, so both must happen
    // within this call. Only the closing of the window is given time.
    timeline->OnEntryTapped(first);
    EXPECT_EQ(heard, std::vector<std::string>{first});
    ASSERT_TRUE(timeline->spawnedAtlasYearRingObject.Get()) << "the tapped entry wears the ring";
    // The ring hangs two levels below the entry, hence the parent's parent.
    EXPECT_EQ(timeline->spawnedAtlasYearRingObject.Get()->GetTransform().Parent()->Parent(), &timeline->spawnedTimelinePlaceButtons.at(first).Get()->GetTransform());
    engine->StepFrames(40, 1.0f / 60.0f);
    EXPECT_FALSE(frame->IsWindowOpen(Id("Main_HistoryTimeline_Window")));

    // A place id that names no entry gets no ring.
    timeline->CreateYearIndicator(std::string("NoSuchPlace"));
    EXPECT_FALSE(timeline->spawnedAtlasYearRingObject.Get());

    // Reopened in the same visit: the same entries.
    GameObject* entry = timeline->spawnedTimelinePlaceButtons.at(first).Get();
    Signals::Get<NavigateToHistoryTimelineWindowSignal>().Dispatch();
    engine->StepFrames(40, 1.0f / 60.0f);
    // Compares addresses: an entry rebuilt with the same content would not pass.
    EXPECT_EQ(timeline->spawnedTimelinePlaceButtons.at(first).Get(), entry);
    frame->CloseAllWindows(false);
    // Another theme takes the timeline down; the next visit builds it anew.
    Theme(eEarthTheme::KnowledgeEarth);
    // The controller itself outlives the theme change, and only its entries go, so the pointer
    // found earlier can still be asked.
    EXPECT_FALSE(timeline->HasEntries());
}

// Checks the boxes and the bar on the first map, then moves the map by hand twice, once with the
// timeline open and once with it closed. Bar masks and timeline rows share one index, the map's
// position among the six.
TEST_F(AppHistoryScreens, ThePrimordialGlobeShowsTheMapsEventsAndTheEpochBarAndTimelineFollowTheMap) {
    Theme(eEarthTheme::PrimordialEarth);
    ZelPrimordialEarthManager* manager = ZelPrimordialEarthManager::Instance;
    ASSERT_TRUE(manager);
    auto* overlay = Screen<ZelMainPrimordialThemeScreenSpaceOverlaysController>(Id("Main_Home_PrimordialThemeScreenSpaceOverlays_Panel"));
    ASSERT_TRUE(overlay && overlay->GetGameObject().IsActiveInHierarchy());
    EXPECT_EQ(overlay->eventBoxes.boxes.size(), manager->GetCurrentMapEvents().size());
    // Without this, no boxes for no events would pass the comparison above.
    EXPECT_FALSE(overlay->eventBoxes.boxes.empty());

    auto* bar = Engine::Get().FindFirst<ZelMainPrimordialEpochChronologyBar>(true);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->representingEpochs.size(), 6u);
    // A mask covers an epoch that is not shown, so the mask of the current map is the one switched
    // off.
    EXPECT_TRUE(bar->inactiveMasks[1]->IsActiveSelf());
    EXPECT_FALSE(bar->inactiveMasks[0]->IsActiveSelf()) << "the first map is shown";

    // A tap on the bar while a dinosaur is selected clears the selection before the timeline opens.
    const auto* dinosaurs = manager->GetCurrentMapDinosaurs();
    ASSERT_TRUE(dinosaurs && !dinosaurs->empty());
    ZelDinosaurPlaceMarker* marker = dinosaurs->front()->MarkerObject.Get();
    ASSERT_TRUE(marker);
    // Chosen in a list: no heading window covers the bar.
    ZelSelectionEventData chosen(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, nullptr);
    ZelSelectionManager::Instance->Select(marker, chosen);
    engine->StepFrames(30, 1.0f / 60.0f);
    // Makes sure the selection took; otherwise finding none after the tap would prove nothing.
    ASSERT_TRUE(ZelSelectionManager::Instance->currentSelected());
    bar->OnRootButtonClicked();
    // Read before any frame is stepped, so the selection has to be cleared inside the click
    // itself.
    EXPECT_FALSE(ZelSelectionManager::Instance->currentSelected());
    engine->StepFrames(40, 1.0f / 60.0f);
    auto* timeline = Screen<ZelMainPrimordialTimelineWindowController>(Id("Main_PrimordialTimeline_Window"));
    ASSERT_TRUE(timeline && timeline->IsVisible());
    ASSERT_EQ(timeline->buttonRows.size(), 6u);
    EXPECT_TRUE(timeline->buttonRows[0].Get()->IsSelected());
    // A map change finished while the window is open moves the highlight at once, on the bar too.
    manager->CurrentGeochronologicMapType = ePrimordialEarthGeochronologicMapType::LateJurassicMap;
    // No map is loaded here: the manager's field is set and the end of a load announced, and both
    // views must follow without a frame in between.
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().Dispatch(ePrimordialEarthGeochronologicMapType::LateJurassicMap);
    // Index 3 is the late Jurassic map: its row alone is selected and its mask alone is off.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(timeline->buttonRows[static_cast<std::size_t>(i)].Get()->IsSelected(), i == 3) << i;
        EXPECT_EQ(bar->inactiveMasks[static_cast<std::size_t>(i)]->IsActiveSelf(), i != 3) << i;
    }
    // Reopened in the same visit: the same rows, the highlight on the map shown.
    frame->CloseAllWindows(false);
    engine->StepFrames(30, 1.0f / 60.0f);
    auto* row = timeline->buttonRows[3].Get();
    manager->CurrentGeochronologicMapType = ePrimordialEarthGeochronologicMapType::EarlyJurassicMap;
    // This time the map changed with no signal sent, so the window has to read the manager's
    // current map as it opens. The highlight moves from row 3 to row 1 while the rows stay the
    // same objects.
    bar->OnRootButtonClicked();
    engine->StepFrames(40, 1.0f / 60.0f);
    ASSERT_EQ(timeline->buttonRows.size(), 6u);
    EXPECT_EQ(timeline->buttonRows[3].Get(), row);
    EXPECT_TRUE(timeline->buttonRows[1].Get()->IsSelected());
    EXPECT_FALSE(row->IsSelected());
}
