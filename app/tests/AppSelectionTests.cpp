// Taps on the globe of the sample content by scripted input frames: a country, the sea and a
// marker, each announced as the selection the heading window follows.

#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "app/ZelInputScript.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "frame/ZelKnowledgeCategoryOrder.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Keeps announcements in the order they were dispatched. The event data arrives by reference, so
// only its source is copied out and an entry does not depend on the event object afterwards.
struct Selections {
    struct Entry {
        ZelPlaceMarker* marker;
        bool oceanic;
        eSelectionSource source;
    };
    std::vector<Entry> entries;
    void On(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& data) { entries.push_back({marker, oceanic, data.source}); }
};

class AppSelection : public zel::testing::AppFixture {
protected:
    // Brings the globe to a state where a tap can only reach the scene: windows are closed, the
    // scheduler component is destroyed, and windows are closed a second time for what opened in
    // between. The frames between the steps let each request take effect before the next one.
    void SetUp() override {
        StartApp();
        ASSERT_TRUE(StartGlobeScene());
        ASSERT_TRUE(GlobeSceneStarted());
        // The prompts of the start (the pending download) would take the taps.
        engine->StepFrames(30, 1.0f / 60.0f);
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        engine->StepFrames(2, 1.0f / 60.0f);
        ASSERT_TRUE(ZelMainSceneSurfaceItemManager::Instance && ZelSelectionManager::Instance);
        // The windows the scene opens at its start (the consent, prompts) would take the taps.
        if (auto* scheduler = engine->FindFirst<ZelMainUIWindowScheduler>(true)) Objects::Destroy(scheduler);
        engine->StepFrames(30, 1.0f / 60.0f);
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        engine->StepFrames(40, 1.0f / 60.0f);
        // Added last, so nothing announced during the start is recorded and a test can expect
        // exactly one entry after its first tap.
        Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(&selections, &Selections::On);
    }
    void TearDown() override { StopApp(); }
    // Turns the globe and returns once the flight is over. The wait is bounded at 600 frames, ten
    // seconds of app time at 60 frames a second, so a flight that never ends cannot hang the test.
    void FlyTo(float lat, float lon) {
        ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(lat, lon)), 0.05f);
        for (int i = 0; i < 600 && ZelEarthInteraction::Instance->IsFlyingToLocation(); ++i) engine->StepFrames(1, 1.0f / 60.0f);
        engine->StepFrames(10, 1.0f / 60.0f);
    }
    Vec2 ScreenOfWorld(Vec3 world) const { return Vec2(Camera::Main()->WorldToScreenPoint(world)); }
    // The sphere point is local to the globe, so it goes through the globe's transform before
    // projection. The result holds only for the globe's present turn: call it after FlyTo, not
    // before.
    Vec2 ScreenOf(float lat, float lon) const {
        const Transform& earth = ZelEarthInteraction::Instance->GetGameObject().GetTransform();
        return ScreenOfWorld(earth.TransformPoint(ZelConversion::GetSpherePointFromLatLon(Vec2(lat, lon))));
    }
    // Runs a one-tap input script at the point.
    void Tap(Vec2 at) {
        std::string error;
        auto script = app::ZelInputScript::Parse(
            "{\"steps\": [{\"frame\": 1, \"tap\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}]}", &error);
        ASSERT_TRUE(script) << error;
        // The script is applied before each step so that the frame sees its input. Two frames past
        // the last scripted one leave room for the tap to be handled to its end.
        for (long long frame = 0; frame <= script->LastFrame() + 2; ++frame) {
            script->Apply(frame);
            engine->StepFrames(1, 1.0f / 60.0f);
        }
    }
    static void ShowMarkers(bool shown) {
        for (eZelPlaceCategory category : ZelMainKnowledgeCategoryWindowControllerTypes::kOrderedKnowledgeCategories)
            ZelMainSceneSurfaceItemManager::Instance->SetPlaceMarkersActive(category, shown);
    }
    Selections selections;
};

TEST_F(AppSelection, ATapOnACountrySelectsItsMarkerAndOneOnTheSeaSelectsTheSea) {
    ZelCountryPlaceData* china = nullptr;
    for (ZelCountryPlaceData* c : *ZelPersistentDataManager::Instance->GetCountries(ZelPersistentDataManager::CountryListFilter::KnowledgeCountries))
        if (c->itemID == "China") china = c;
    ASSERT_TRUE(china && china->MarkerComponent);
    // With the markers hidden a tap can only meet the globe.
    ShowMarkers(false);
    FlyTo(34.0f, 108.0f);
    Tap(ScreenOf(34.0f, 108.0f));
    // An exact count, so one tap must give one announcement. It asserts because the lines below
    // index the entry.
    ASSERT_EQ(selections.entries.size(), 1u);
    EXPECT_EQ(selections.entries[0].marker, china->MarkerComponent.Get()) << "the country under the finger";
    EXPECT_FALSE(selections.entries[0].oceanic);
    EXPECT_EQ(selections.entries[0].source, eSelectionSource::SurfaceTap);

    FlyTo(10.0f, -150.0f);
    Tap(ScreenOf(10.0f, -150.0f));
    ASSERT_EQ(selections.entries.size(), 2u);
    // The sea has no marker: a null marker together with the oceanic flag is what tells a tap on
    // the sea.
    EXPECT_EQ(selections.entries[1].marker, nullptr);
    EXPECT_TRUE(selections.entries[1].oceanic) << "the open Pacific";
    // The sea tap also clears the country selected by the first tap.
    EXPECT_EQ(ZelSelectionManager::Instance->currentSelected(), nullptr);
}

TEST_F(AppSelection, ATapOnAMarkerSelectsItsPlace) {
    ZelPlaceMarker* panda = nullptr;
    // A marker may carry no record, so PlaceData is checked before its name is read.
    for (ZelPlaceMarker* m : ZelMainSceneSurfaceItemManager::Instance->GetPlaceMarkers(eZelPlaceCategory::Animal))
        if (m->PlaceData && m->PlaceData->NameCN == "大熊猫") panda = m;
    ASSERT_NE(panda, nullptr);
    ShowMarkers(false);
    // Only the animal markers come back, so a marker of another category standing nearby cannot
    // take the tap.
    ZelMainSceneSurfaceItemManager::Instance->SetPlaceMarkersActive(eZelPlaceCategory::Animal, true);
    FlyTo(panda->PlaceData->latitude, panda->PlaceData->longitude);
    // The middle of the standing sprite, above its surface point.
    const Transform& t = panda->GetTransform();
    // The point is raised along the marker's own up axis by a tenth of its vertical scale: a scale
    // of 2 lifts it 0.2 world units before it is projected to the screen.
    Tap(ScreenOfWorld(t.Position() + t.Up() * (t.LocalScale().y * 0.1f)));
    ASSERT_FALSE(selections.entries.empty());
    EXPECT_EQ(selections.entries.back().marker, panda);
    EXPECT_TRUE(panda->isSelected);
    EXPECT_EQ(panda->ShowInHeadingPanelUiParameters().titleText, "大熊猫");
}

}  // namespace
