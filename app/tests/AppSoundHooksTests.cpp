// The sound manager's seams to the globe's markers, selection, theme and the AR scene, as the app
// fills them when it registers its scenes.

#include <gtest/gtest.h>

#include "app/tests/AppFixture.h"
#include "audio/ZelSoundManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/GameObject.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelModelsARScene.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"

namespace zel {
namespace {

using Hooks = ZelSoundManagerHooks;

// Starts the app but loads no scene, so the tests begin without a theme manager or an AR placer
// and create the objects they need themselves.
class AppSoundHooks : public testing::AppFixture {
protected:
    void SetUp() override { StartApp(); }
    void TearDown() override { StopApp(); }
};

TEST_F(AppSoundHooks, MarkersGiveTheirRecordsAndOnlyTapsCountAsTaps) {
    ASSERT_TRUE(Hooks::placeOfKnowledgeMarker);
    ASSERT_TRUE(Hooks::dinosaurOfMarker);
    ZelAnimalPlaceData panda;
    auto* marker = engine::Objects::Create("Marker")->AddComponent<ZelPlaceMarker>();
    marker->PlaceData = &panda;
    // The hook must hand back the very record the marker points to, hence the comparison of
    // addresses. A null marker gives a null record.
    EXPECT_EQ(Hooks::placeOfKnowledgeMarker(marker), &panda);
    EXPECT_EQ(Hooks::placeOfKnowledgeMarker(nullptr), nullptr);
    ZelDinosaurPlaceData rex;
    auto* dinosaur = engine::Objects::Create("Dinosaur")->AddComponent<ZelDinosaurPlaceMarker>();
    dinosaur->PlaceData = &rex;
    EXPECT_EQ(Hooks::dinosaurOfMarker(dinosaur), &rex);
    EXPECT_EQ(Hooks::dinosaurOfMarker(nullptr), nullptr);

    ASSERT_TRUE(Hooks::selectionIsTap);
    struct Row {
        eSelectionSource source;
        bool tap;
    };
    for (const Row row : {Row{eSelectionSource::SurfaceTap, true}, Row{eSelectionSource::SimulatedSurfaceTap, true},
                          Row{eSelectionSource::ThroughUI, false}, Row{eSelectionSource::Internal, false}}) {
        // The other two arguments are the same for each row, so the source alone can change the
        // answer.
        ZelSelectionEventData data(ZelSelectionEventData::kNoClick, row.source, nullptr);
        EXPECT_EQ(Hooks::selectionIsTap(data), row.tap) << static_cast<int>(row.source);
    }
}

TEST_F(AppSoundHooks, TheThemeIsTheThemeManagersAndNoneWithoutOne) {
    ASSERT_TRUE(Hooks::currentTheme);
    EXPECT_EQ(Hooks::currentTheme(), eEarthTheme::None);
    auto* themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
    ASSERT_EQ(ZelEarthThemeManager::Instance, themes);
    themes->SetTheme(eEarthTheme::GeographyEarth);
    // Compared with what the manager reports, not with the theme asked for, so the hook has to
    // mirror the manager.
    EXPECT_EQ(Hooks::currentTheme(), themes->CurrentTheme());
}

TEST_F(AppSoundHooks, TheArScenesPlacementCallsTheBoundActionUntilUnbound) {
    ASSERT_TRUE(Hooks::bindArModelPlaced);
    ASSERT_TRUE(Hooks::unbindArModelPlaced);
    int placed = 0;
    // No AR scene: binding does nothing and nothing breaks.
    Hooks::bindArModelPlaced([&] { ++placed; });
    Hooks::unbindArModelPlaced();

    auto* placer = engine::Objects::Create("AR Session Origin")->AddComponent<ZelARPlaceOnPlane>();
    // Bound once the placer exists, so that its event can reach the action: placed goes from 0 to
    // 1, and stays 1 after the unbinding.
    Hooks::bindArModelPlaced([&] { ++placed; });
    placer->modelPlacedEvent.Invoke();
    EXPECT_EQ(placed, 1);
    Hooks::unbindArModelPlaced();
    placer->modelPlacedEvent.Invoke();
    EXPECT_EQ(placed, 1) << "unbound";
    // Bound again (the next scene's start) it hears the placer once, not twice.
    Hooks::bindArModelPlaced([&] { ++placed; });
    // The second binding replaces the first. With placed at 1, one event makes it 2; two listeners
    // would have made it 3.
    Hooks::bindArModelPlaced([&] { ++placed; });
    placer->modelPlacedEvent.Invoke();
    EXPECT_EQ(placed, 2);
    // The action captures placed by reference, so it is unbound before that variable goes out of
    // scope.
    Hooks::unbindArModelPlaced();
}

}  // namespace
}  // namespace zel
