/*
 * Runs the globe scene and checks which items appear on the globe, what they contain and how they
 * react to theme, map mode, zoom and rotation. Each test changes the state through the scene's
 * singletons or camera, steps simulated frames so the change can take effect, and then reads the
 * objects directly. Fades and placement updates are spread over several frames, so the number of
 * frames stepped before a check is part of the test. Nothing is rendered or compared as a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "AppFixture.h"
#include "app/ZelAppScenes.h"
#include "content/ZelCityData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/scene/Text3D.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "interaction/ZelCitySurfaceItem.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelHistoryLabelScreenSpaceItem.h"
#include "interaction/ZelMainSceneScreenSpaceItemManager.h"
#include "engine/ui/Canvas.h"
#include "interaction/ZelNonLatLongSurfaceItems.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelLabelSurfaceItems.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Starts and stops the app around each test. The static helpers dereference the managers'
// singletons unchecked and rely on SetUp having asserted them.
class AppGlobeItems : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        StartApp();
        // A fatal failure in SetUp skips the test body, while TearDown still runs and stops the
        // app.
        ASSERT_TRUE(StartGlobeScene());
        // 30 frames of 1/60 s give the scene half a second of simulated time before its managers
        // are looked up.
        engine->StepFrames(30, 1.0f / 60.0f);
        ASSERT_NE(ZelCitySurfaceItemsManager::Instance, nullptr);
        ASSERT_NE(ZelMainSceneSurfaceItemManager::Instance, nullptr);
        ASSERT_NE(ZelEarthGeoManager::Instance, nullptr);
    }
    void TearDown() override { StopApp(); }

    // A null root counts as hidden, so it is the rows expecting true that show the root exists.
    static bool Shown(const Transform* root) { return root && root->GetGameObject().IsActiveInHierarchy(); }
    // Looks at the manager's own object, not at citySurfaceItemsRoot, which fades with the zoom.
    // This can therefore be true while the cities themselves are faded out, as at the widest view.
    static bool CitiesShown() { return ZelCitySurfaceItemsManager::Instance->GetGameObject().IsActiveInHierarchy(); }
    static bool GeoLabelsShown() { return Shown(ZelMainSceneSurfaceItemManager::Instance->allGeoLabelsRoot); }
    static bool CountryLabelsShown() {
        GameObject* root = ZelEarthGeoManager::Instance->labelTextsRoot.Get();
        // An active root without children does not count as shown: the labels must have been made
        // too.
        return root && root->IsActiveInHierarchy() && root->GetTransform().ChildCount() > 0;
    }
    // Turns the globe as a drag does, a little each frame.
    void Turn(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The transform is rotated directly, without any touch input, so the signal that tells
            // listeners about the turn is dispatched by hand with the same amount. Turn(30) adds
            // up to 30 x 0.3 = 9.
            ZelEarthInteraction::Instance->GetTransform().Rotate(math::Up(), 0.3f, Space::World);
            Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(0.3f);
            engine->StepFrames(1, 1.0f / 60.0f);
        }
    }
    static int SignedCities() {
        int n = 0;
        for (ZelCitySurfaceItem* city : ZelCitySurfaceItemsManager::Instance->allCitySurfaceItems) n += city->attachedSignage.Get() ? 1 : 0;
        return n;
    }
};

TEST_F(AppGlobeItems, TheGeographicNamesAreTheTextbooksOnes) {
    std::set<std::string> names;
    Transform& root = ZelMainSceneSurfaceItemManager::Instance->allGeoLabelsRoot->GetGameObject().GetTransform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        // Only direct children of the root are read, and those without a Text3D are skipped.
        if (auto* text = root.GetChild(i)->GetGameObject().GetComponent<Text3D>()) names.insert(text->Text());
    }
    for (const char* name : {"中西伯利亚高原", "长江", "黄河", "南海诸岛", "青藏高原", "南海"}) EXPECT_TRUE(names.count(name)) << name;
    EXPECT_FALSE(names.count("西伯利亚")) << "a region, not a landform: the textbooks' landform is 中西伯利亚高原";
}

TEST_F(AppGlobeItems, CitiesNamesAndCountryLabelsShowByThemeAndMapMode) {
    const auto& cities = ZelCitySurfaceItemsManager::Instance->allCitySurfaceItems;
    EXPECT_EQ(cities.size(), 504u) << "one item per city of the sample";
    const auto beijing = std::find_if(cities.begin(), cities.end(), [](ZelCitySurfaceItem* c) { return c->CityData->nameCN == "北京"; });
    // Stops the test before the end iterator could be dereferenced below.
    ASSERT_NE(beijing, cities.end());
    EXPECT_TRUE((*beijing)->IsCapital());
    EXPECT_TRUE((*beijing)->GetTransform().IsChildOf(&ZelEarthInteraction::Instance->GetTransform())) << "cities turn with the globe";

    struct Row {
        const char* name;
        eEarthTheme theme;
        eGeographyEarthMode mode;
        bool cities, geoLabels, countryLabels;
    };
    // The rows run in order on one running scene, so each starts from the state the previous one
    // left. The history row must come before the label pool is checked, and the last row must
    // return to the political map because the zoom and sign checks after the loop start from it.
    const Row rows[] = {
        {"knowledge globe", eEarthTheme::KnowledgeEarth, eGeographyEarthMode::None, false, false, false},
        {"political map", eEarthTheme::GeographyEarth, eGeographyEarthMode::PoliticalMapMode, true, true, true},
        {"satellite map", eEarthTheme::GeographyEarth, eGeographyEarthMode::SatelliteMapMode, true, true, false},
        {"twelve months' climate map", eEarthTheme::GeographyEarth, eGeographyEarthMode::TwelveMonthsMapMode, false, false, false},
        {"history atlas", eEarthTheme::HistoryEarth, eGeographyEarthMode::None, false, false, false},
        {"back to the political map", eEarthTheme::GeographyEarth, eGeographyEarthMode::PoliticalMapMode, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZelEarthThemeManager::Instance->SetTheme(row.theme);
        engine->StepFrames(30, 1.0f / 60.0f);
        // None means the row leaves the map mode alone. Otherwise the mode is set only after the
        // theme has had its own half second.
        if (row.mode != eGeographyEarthMode::None) {
            ZelGeographyEarthModeManager::Instance->SetCurrentMode(row.mode);
            engine->StepFrames(30, 1.0f / 60.0f);
        }
        EXPECT_EQ(CitiesShown(), row.cities);
        EXPECT_EQ(GeoLabelsShown(), row.geoLabels);
        EXPECT_EQ(CountryLabelsShown(), row.countryLabels);
    }

    // The history atlas's labels were pooled when the history theme was first entered.
    ASSERT_NE(ZelMainSceneScreenSpaceItemManager::Instance, nullptr);
    const auto* labelsPool = ZelMainSceneScreenSpaceItemManager::Instance->historyAtlasLabelsPool.Get();
    ASSERT_NE(labelsPool, nullptr);
    ASSERT_TRUE(labelsPool->HasSpawnedPool());
    EXPECT_EQ(labelsPool->PooledObjects()->size(), 40u);
    EXPECT_NE(labelsPool->PooledObjects()->front().Get()->GetComponent<ZelHistoryLabelScreenSpaceItem>(), nullptr);

    // Every country label the globe made carries its surface item with its country.
    const Transform& labels = ZelEarthGeoManager::Instance->labelTextsRoot.Get()->GetTransform();
    // The loop below would pass on an empty root, so a minimum number of labels is required first.
    EXPECT_GT(labels.ChildCount(), 150);
    for (const Transform* label : labels.Children()) {
        const auto* item = label->GetGameObject().GetComponent<ZelRegionLabelSurfaceItem>();
        ASSERT_NE(item, nullptr) << label->GetGameObject().Name();
        EXPECT_NE(item->countryData, nullptr);
    }

    // At the widest view the cities are faded out; closing in fades them in.
    Transform* cityRoot = ZelCitySurfaceItemsManager::Instance->citySurfaceItemsRoot;
    // The last row has just found the cities' manager active, so it is this inner root that the
    // zoom switches off.
    EXPECT_FALSE(cityRoot->GetGameObject().IsActiveInHierarchy());
    engine->FindFirst<ZelCameraController>(true)->CameraZoom(100000);
    // 60 frames make 1 s, which leaves 0.2 s to spare after the fade.
    engine->StepFrames(60, 1.0f / 60.0f);  // a fade takes 0.8 s
    EXPECT_TRUE(cityRoot->GetGameObject().IsActiveInHierarchy());

    // As the globe turns, visible cities get their names, never more than the signs there are
    // (checked after a full update: the cities are re-placed every third frame).
    Turn(30);
    // Three frames contain one re-placing, whichever frame of the cycle the turn ended on.
    engine->StepFrames(3, 1.0f / 60.0f);
    const int signedCities = SignedCities();
    EXPECT_GT(signedCities, 0);
    // Signs come from a pool of fixed size, so there can be more visible cities than signs. The
    // loop below therefore skips cities without one.
    EXPECT_LE(signedCities, ZelCitySurfaceItemsManager::Instance->citySignagesPool.Get()->amountToPool);
    for (ZelCitySurfaceItem* city : ZelCitySurfaceItemsManager::Instance->lastVisibleCitySurfaceItems)
        if (auto* sign = city->attachedSignage.Get()) { EXPECT_FLOAT_EQ(sign->canvasGroup.Get()->alpha, 1.0f) << "faded in with the dots"; }
    for (ZelCitySurfaceItem* city : ZelCitySurfaceItemsManager::Instance->lastVisibleCitySurfaceItems) EXPECT_TRUE(city->IsVisible());

    // Leaving for the climate map hides the cities; their signs go back when they are next looked at.
    ZelGeographyEarthModeManager::Instance->SetCurrentMode(eGeographyEarthMode::TwelveMonthsMapMode);
    engine->StepFrames(30, 1.0f / 60.0f);
    // Hiding alone is not expected to return the signs. Six turning frames span two of the
    // every-third-frame updates.
    Turn(6);
    EXPECT_EQ(SignedCities(), 0);
}

TEST_F(AppGlobeItems, TheGlowFollowsTheZoomThroughTheSurfaceItemsUpdates) {
    auto* glow = engine->FindFirst<ZelEarthGlowBillboard>(true);
    ASSERT_NE(glow, nullptr) << "spawned with the scene";
    auto* camera = engine->FindFirst<ZelCameraController>(true);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(ZelMainSceneGameManager::Instance->cameraController.Get(), nullptr) << "the game manager reads the camera's zoom";
    struct Row {
        // The expected scale and z are the glow's local values at one end of the zoom range.
        float pinch, scale, z;
    };
    // A pinch far beyond either end leaves the zoom level at that end.
    for (const Row& row : {Row{100000, 1.14f, 0.05f}, Row{-100000, 1.18f, 0.0f}}) {
        SCOPED_TRACE(row.pinch);
        // The second row starts from the nearest zoom the first one left, so its negative pinch
        // has to cross the whole range.
        camera->CameraZoom(row.pinch);
        engine->StepFrames(4, 1.0f / 60.0f);  // the next full step of the item updates
        // The two ends differ by 1.18 - 1.14 = 0.04 in scale, far more than the tolerance, so a
        // glow that stayed at the other end fails.
        EXPECT_NEAR(glow->GetTransform().LocalScale().x, row.scale, 1e-4f);
        EXPECT_NEAR(glow->GetTransform().LocalPosition().z, row.z, 1e-4f);
    }
}

}  // namespace
