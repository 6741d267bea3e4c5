// The zoom level written into the skin materials of the maps that use it and into the star field.
#include "globe/ZelEarthVisualControl.h"

#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/tests/GlobeTestSupport.h"

using namespace zel;
using namespace zel::engine;
using eEarthMapType = ZelEarthGeoManager::eEarthMapType;

namespace {

// Stands in for the zoom source and the map switch around a real control. `Zoom` plays a zoom
// change and `Show` a finished map switch; `Written` then tells what reached a material.
class ZelEarthVisualControlTest : public zel::testing::GlobeEngineTest {
protected:
    void SetUp() override {
        GlobeEngineTest::SetUp();
        GameObject* globe = Objects::Create("EarthGeoManager");
        GameObject* mesh = Objects::Create(ZelEarthGeoManager::kEarthMeshName, &globe->GetTransform());
        mesh->AddComponent<MeshFilter>();
        renderer = mesh->AddComponent<MeshRenderer>();
        globe->AddComponentWith<ZelEarthGeoManager>([](ZelEarthGeoManager& m) {
            // The loader calls neither of its actions, so the geo manager never receives materials
            // from it and the renderer holds just what `Show` puts there.
            m.hooks.loadEarthMapMaterial = [](eEarthMapType, int, ZelEarthGeoManager::HalfAction, ZelEarthGeoManager::FailAction) {};
        });
        // Both services read the fixture's own members, so a later change of `level` is seen at
        // once. They hold `this`, which is why `TearDown` clears them before the fixture goes
        // away.
        engine::Services::Change<ZelEarthVisualControlServices>([this](ZelEarthVisualControlServices& s) {
            s.zoomLevel = [this] { return level; };
            s.zoomLevelChanged = [this] { return &zoomChanged; };
        });
        control = engine::Objects::Create("EarthVisualControl")->AddComponentWith<ZelEarthVisualControl>([](ZelEarthVisualControl& c) {
            c.mapsUseZoomLevel = eEarthMapType::KnowledgeMap | eEarthMapType::SatelliteMap;
        });
    }
    void TearDown() override {
        engine::Services::Clear();
        // The flag is static and one test turns it off, so it is restored for the tests that run
        // afterwards.
        ZelDeviceManager::HasA8 = true;
        GlobeEngineTest::TearDown();
    }
    // Puts a fresh pair on the globe and announces the end of its switch.
    void Show(eEarthMapType map) {
        // New materials carry no zoom value, so whatever `Written` finds on them was written after
        // this call. They go on the renderer before the signal, so that a listener looking there
        // finds the new pair.
        left = std::make_shared<Material>();
        right = std::make_shared<Material>();
        renderer->SetSharedMaterials({left, right});
        Signals::Get<LoadEarthMapEndedSignal>().Dispatch(map, -1);
    }
    void Zoom(float to) {
        const float from = level;
        // The level is stored before the event fires, so a listener gets the same new value from
        // the service as from the event's first argument.
        level = to;
        zoomChanged.Invoke(to, from);
    }
    static float Written(const std::shared_ptr<Material>& m) {
        // -9 means "never written". It lies outside the levels used here, 0 to 0.9, and differs
        // from the -1 that `CurrentZoomLevel` gives without a service.
        return m->HasFloat(ZelEarthVisualControl::kZoomLevelProperty) ? m->GetFloat(ZelEarthVisualControl::kZoomLevelProperty) : -9.0f;
    }

    Event<float, float> zoomChanged;
    float level = 0.0f;
    MeshRenderer* renderer = nullptr;
    ZelEarthVisualControl* control = nullptr;
    std::shared_ptr<Material> left, right;
};

}  // namespace

TEST_F(ZelEarthVisualControlTest, OnlyTheListedMapsTakeTheZoomLevel) {
    EXPECT_FALSE(control->IsReady());
    EXPECT_FLOAT_EQ(ZelEarthVisualControl::CurrentZoomLevel(), 0.0f);
    Zoom(0.2f);
    Show(eEarthMapType::KnowledgeMap);
    EXPECT_EQ(Written(left), -9.0f) << "written on zoom changes only";
    Zoom(0.4f);
    EXPECT_FLOAT_EQ(Written(left), 0.4f);
    EXPECT_FLOAT_EQ(Written(right), 0.4f);
    EXPECT_TRUE(control->IsReady());

    // A map outside the list stops every write until a listed map is shown again.
    const auto knowledgeLeft = left;
    Show(eEarthMapType::NightViewMap);
    Zoom(0.7f);
    // Both the new and the former material are checked: 0.7 must reach neither, so the control has
    // to let go of the old pair as well as ignore the new one.
    EXPECT_EQ(Written(left), -9.0f);
    EXPECT_FLOAT_EQ(Written(knowledgeLeft), 0.4f);
    Show(eEarthMapType::SatelliteMap);
    Zoom(0.9f);
    EXPECT_FLOAT_EQ(Written(left), 0.9f);
    // Shown twice, the map is still subscribed once: one write per change.
    Show(eEarthMapType::SatelliteMap);
    EXPECT_EQ(zoomChanged.ListenerCount(), 1u);
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    EXPECT_EQ(zoomChanged.ListenerCount(), 0u);
}

TEST_F(ZelEarthVisualControlTest, WithoutCapableHardwareNothingIsWritten) {
    // The control already exists at this point, so the flag has to take effect when a map is shown
    // or the zoom changes, not just at creation.
    ZelDeviceManager::HasA8 = false;
    Show(eEarthMapType::KnowledgeMap);
    Zoom(0.5f);
    EXPECT_EQ(Written(left), -9.0f);
    engine::Services::Clear();
    EXPECT_FLOAT_EQ(ZelEarthVisualControl::CurrentZoomLevel(), -1.0f);
}

TEST_F(ZelEarthVisualControlTest, TheStarFieldTakesTheZoomLevelOnItsOwnMaterialFromTheSceneStart) {
    GameObject* starsObject = Objects::Create("Stars");
    auto* stars = starsObject->AddComponent<ParticleSystem>();
    auto shared = std::make_shared<Material>("Stars");
    stars->Renderer()->SetSharedMaterial(shared);
    // This local `control` hides the fixture's member of the same name.
    auto* control = Objects::Create("StarControl")->AddComponentWith<ZelParticleStarVisualControl>(
        [stars](ZelParticleStarVisualControl& c) { c.starParticleSystem = stars; });
    // Has no particle system assigned, so it must come through the scene start without a material.
    auto* idle = Objects::Create("IdleStarControl")->AddComponent<ZelParticleStarVisualControl>();
    Zoom(0.3f);
    EXPECT_EQ(control->StarMaterial(), nullptr) << "nothing before the scene prepares to start";
    Signals::Get<GameSceneIsPreparingForStart>().Dispatch();
    ASSERT_NE(control->StarMaterial(), nullptr);
    EXPECT_NE(control->StarMaterial(), shared) << "the renderer's own instance";
    Zoom(0.6f);
    EXPECT_FLOAT_EQ(Written(control->StarMaterial()), 0.6f);
    // The shared material may be used by other renderers, so the level must not appear on it.
    EXPECT_FALSE(shared->HasFloat(ZelEarthVisualControl::kZoomLevelProperty));
    EXPECT_EQ(idle->StarMaterial(), nullptr);
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    // After the scene is left, 0.9 no longer arrives and the material keeps the last value, 0.6.
    Zoom(0.9f);
    EXPECT_FLOAT_EQ(Written(control->StarMaterial()), 0.6f);
}
