#include <gtest/gtest.h>

#include "content/ZelPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SpriteRenderer.h"
#include "globe/ZelEarthThemeManager.h"
#include "InteractionFixture.h"
#include "SelectionJournal.h"

namespace zel {
namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

// Taps on the globe by scripted input frames: a marker in front of the globe's visible middle, the
// open sea beside it, and the space off the globe.
class ZelEarthTapTest : public testing::InteractionFixture {
protected:
    ZelEarthTapTest() {
        for (const char* layer : {"EarthPlaceMarkerLayer", "EarthGeoPlaceLayer", "EarthDinosaurPlaceLayer"}) engine::LayerMask::Register(layer);
        themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
        selection = engine::Objects::Create("Selection")->AddComponent<ZelSelectionManager>();
        Step();
        themes->SetTheme(eEarthTheme::KnowledgeEarth);
        Step(), Step();

        engine::GameObject* object = engine::Objects::Create("Whale");
        object->SetLayer(engine::LayerMask::NameToLayer("EarthPlaceMarkerLayer"));
        object->AddComponent<engine::SpriteRenderer>();
        object->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.05f));
        marker = object->AddComponent<ZelPlaceMarker>();
        marker->PlaceData = &whale;
        whale.IsOceanic = true;
        // Just above the surface at the visible middle, facing the camera.
        const Vec3 middle = interaction->EarthVisibleMiddlePointWorldPostion();
        object->GetTransform().SetPosition(middle * 1.05f);
        markerScreen = Vec2(camera->WorldToScreenPoint(middle * 1.05f));
    }
    void Tap(Vec2 at, int heldFrames = 1) {
        Step(Finger(at, {0, 0}, TouchPhase::Began));
        for (int i = 0; i < heldFrames; ++i) Step(Finger(at, {0, 0}, TouchPhase::Stationary));
        Step(Finger(at, {0, 0}, TouchPhase::Ended));
    }

    testing::SelectionJournal journal;
    ZelEarthThemeManager* themes = nullptr;
    ZelSelectionManager* selection = nullptr;
    ZelAnimalPlaceData whale;
    ZelPlaceMarker* marker = nullptr;
    Vec2 markerScreen{0};
};

TEST_F(ZelEarthTapTest, ATapOnAMarkerSelectsItAsASurfaceTapFromTheGlobe) {
    Tap(markerScreen);
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].kind, "knowledge");
    EXPECT_EQ(journal.entries[0].item, marker);
    EXPECT_TRUE(journal.entries[0].oceanic);
    EXPECT_EQ(journal.entries[0].source, eSelectionSource::SurfaceTap);
    EXPECT_EQ(journal.entries[0].click, markerScreen);
    EXPECT_EQ(selection->currentSelected(), marker);
    EXPECT_EQ(journal.taps, 1);
}

TEST_F(ZelEarthTapTest, ATapOnTheSeaOrBesideTheGlobeSelectsNothingAndLetsTheMarkerGo) {
    Tap(markerScreen);
    journal.entries.clear();
    // No country layer in this scene: every point of the globe is sea.
    for (Vec2 at : {markerScreen + Vec2(0, -120), Vec2(5, 5)}) {
        Tap(at);
        ASSERT_EQ(journal.entries.size(), 1u) << at.x << "," << at.y;
        EXPECT_EQ(journal.entries[0].item, nullptr);
        EXPECT_TRUE(journal.entries[0].oceanic) << "a tap that hit no country counts as the sea";
        journal.entries.clear();
    }
    EXPECT_EQ(selection->currentSelected(), nullptr);
    EXPECT_FALSE(marker->isSelected);
}

TEST_F(ZelEarthTapTest, AFingerThatMovesIsADragAndTheHistoryThemeIgnoresEmptyTaps) {
    // More than a pixel in one frame makes it a drag: nothing is selected.
    Step(Finger(markerScreen, {0, 0}, TouchPhase::Began));
    Step(Finger(markerScreen + Vec2(2, 0), {2, 0}, TouchPhase::Moved));
    Step(Finger(markerScreen + Vec2(2, 0), {0, 0}, TouchPhase::Ended));
    EXPECT_TRUE(journal.entries.empty());
    // A finger resting on the marker over several frames is still a tap.
    Tap(markerScreen, 5);
    EXPECT_EQ(journal.entries.size(), 1u);

    themes->SetTheme(eEarthTheme::HistoryEarth);
    Step(), Step();
    journal.entries.clear();
    journal.taps = 0;
    Tap(markerScreen + Vec2(0, -120));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(journal.taps, 0) << "no selection call at all";
    EXPECT_EQ(selection->currentSelected(), marker) << "the held marker stays";
}

}  // namespace
}  // namespace zel
