/*
 * Runs the surface item manager in a headless engine and watches it through the signals it sends
 * and the objects it shows, hides or creates. Events such as a globe rotation raise a pending
 * dirty level, which the per-frame step turns into transform broadcasts; theme, map-mode and
 * map-loaded signals decide which groups and markers are active. The fixture registers the
 * templates for the markers, creates the manager and records its broadcasts. Tests that read the
 * pending level do so before the next step can use it up. The seed test builds its own engines,
 * because the seed belongs to their start-up options.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Collider.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelTerrainParticleFadableComponent.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelFadableObject.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSpriteAnimation.h"

namespace zel {
namespace {

using engine::GameObject;
using R = ItemsTransformUpdateRule;
using T = eGroupSurfaceItemThemeDrawCondition;
using M = eGroupSurfaceItemGeographyEarthModeDrawCondition;

// An object whose surface item votes as told, counting the broadcasts it hears.
class VotingItem : public ZelNonLatLongSurfaceItem {
public:
    eTriStateBoolean vote = eTriStateBoolean::NotSet;
    bool IsVisible() const override { return true; }
    // Ignores the theme and mode it is asked about, so a test can force each of the three answers.
    eTriStateBoolean ShouldDrawForThemeForSelf(eEarthTheme, eGeographyEarthMode) const override { return vote; }
};

// Keeps the rules in order of arrival; the float sent along with them is dropped.
struct BroadcastJournal {
    std::vector<R> rules;
    void On(R rule, float) { rules.push_back(rule); }
};

class SurfaceItemManagerTest : public ::testing::Test {
protected:
    SurfaceItemManagerTest() {
        // One recipe serves the three marker templates registered below.
        auto marker = [](GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>();
            o.AddComponent<engine::BoxCollider>();
            o.AddComponent<ZelAnimatedObject>()->SetEnabled(false);
            // The curve is constant, so a marker's expected scale is 0.04 at whatever zoom it is
            // placed.
            o.AddComponent<ZelPlaceMarkerScalingComponent>()->zoomLevelToLocalScaleCurve = engine::AnimationCurve::Constant(0, 1, 0.04f);
            o.AddComponent<ZelPlaceMarker>();
        };
        for (const char* name : {"KnowledgePlaceStillMarker", "KnowledgePlaceAnimatedMarker", "CountryMarker"}) engine_->Templates().Register(name, marker);
        engine_->Templates().Register("DinosaurPlaceMarker", [](GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>();
            // The depth of 0.3 differs from width and height, so the dinosaur test can tell that
            // resizing the collider leaves it alone.
            o.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.3f});
            o.AddComponent<ZelDinosaurPlaceMarker>();
        });
        manager = engine::Objects::Create("SurfaceItems")->AddComponent<ZelMainSceneSurfaceItemManager>();
        engine::Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().AddListener(&broadcasts, &BroadcastJournal::On);
        // Gives the manager its first frame; what it broadcasts here is cleared before a test
        // starts to count.
        engine_.Step();
    }
    ~SurfaceItemManagerTest() override {
        // The dinosaur test installs a function that refers to its local list. Clearing it here
        // also covers a test that stopped early at a failed ASSERT, so the next one cannot call
        // into a list that is gone.
        engine::Services::Set(&ZelMainSceneSurfaceItemManagerServices::currentMapDinosaurs, nullptr);
        engine::Signals::Get<SurfaceItemsReceiveTransformUpdateSignal>().RemoveListener(&broadcasts, &BroadcastJournal::On);
    }
    // The rules broadcast over the next `frames` frames, one entry per broadcast.
    std::vector<R> Broadcasts(int frames) {
        // Clears first, so broadcasts from earlier steps do not count.
        broadcasts.rules.clear();
        engine_.Step(frames);
        return broadcasts.rules;
    }
    // Steps until the frame counter is one past a multiple of 3, so that runs start alike.
    void AlignToFullStep() {
        while (manager->updateCounter % 3 != 0) engine_.Step();
        broadcasts.rules.clear();
    }

    engine::testing::HeadlessEngine engine_;
    ZelMainSceneSurfaceItemManager* manager = nullptr;
    BroadcastJournal broadcasts;
};

TEST_F(SurfaceItemManagerTest, AMoveBroadcastsEssentialItemsEachFrameAndTheRestOnTheNextThirdFrameOnly) {
    AlignToFullStep();
    // Six frames are two whole rounds of three, so the alignment also holds for the calls that
    // follow.
    EXPECT_TRUE(Broadcasts(6).empty()) << "nothing is broadcast between events";

    engine::Signals::Get<EarthRotatedHorizontallySignal>().Dispatch(1.0f);
    // Six frames yield three entries: the third frame sends the wider rule and clears the pending
    // level, so frames four to six stay silent.
    EXPECT_EQ(Broadcasts(6), (std::vector<R>{R::EssentialItemsToUpdate, R::EssentialItemsToUpdate, R::EssentialAndVisibleItemsToUpdate}));

    // A rotation after a zoom has settled lowers the pending level: the last event wins.
    engine::Signals::Get<CameraControllerDoneZoomLevelChangeSignal>().Dispatch();
    engine::Signals::Get<EarthRotatedVerticallySignal>().Dispatch(1.0f);
    // The last entry is the one from the third frame, where the pending level shows.
    EXPECT_EQ(Broadcasts(3).back(), R::EssentialAndVisibleItemsToUpdate);
    // Forces the widest of the levels seen here, which takes in items that are not visible as
    // well.
    engine::Signals::Get<SurfaceItemsForceDirtySignal>().Dispatch();
    EXPECT_EQ(Broadcasts(3).back(), R::AllItemsExceptAlwaysCleanToUpdate);
    EXPECT_TRUE(Broadcasts(6).empty());
}

TEST_F(SurfaceItemManagerTest, DinosaurPicturesReplaceEverythingOnceATenthOfASecondAfterTheLastArrives) {
    // With the per-frame step running, the level would be broadcast and reset before it could be
    // read below.
    manager->SetEnabled(false);  // only the handlers, no per-frame step
    auto& loaded = engine::Signals::Get<DinosaurPlaceMarkerSpriteLoadCompletedSignal>();
    loaded.Dispatch(nullptr);
    engine_.Step(1, 0.06f);
    loaded.Dispatch(nullptr);  // restarts the wait
    engine_.Step(1, 0.06f);
    EXPECT_EQ(manager->itemDirtyLevel, R::NotDirty) << "0.12 s after the first, 0.06 s after the last";
    // Now 0.12 s have passed since the last arrival, which is past the wait of 0.1 s.
    engine_.Step(1, 0.06f);
    EXPECT_EQ(manager->itemDirtyLevel, R::AllItemsExceptAlwaysCleanToUpdate);
}

TEST_F(SurfaceItemManagerTest, MarkersAreMadeHiddenUnderTheirCategoryAndShownByCategory) {
    ZelCountryPlaceData china;
    china.nameEN = "China";
    china.latitude = 36.6f;
    china.longitude = 103.8f;
    ZelAnimalPlaceData panda, whale;
    panda.nameEN = "Giant Panda";
    // Set on the panda alone; its marker must come out as Essential and so be part of the
    // broadcasts of each frame after a move.
    panda.AlwaysUpdateMarker = true;
    whale.nameEN = "Blue Whale";
    ZelPlaceMarker* c = manager->AddPlaceMarker(china, true);
    ZelPlaceMarker* p = manager->AddPlaceMarker(panda, true);
    ZelPlaceMarker* w = manager->AddPlaceMarker(whale, true);
    // The checks below dereference all three, so a marker that was not made ends the test here.
    ASSERT_TRUE(c && p && w);
    EXPECT_EQ(c->MarkerType, eZelPlaceCategory::Country);
    // The record's category picks the parent: the country goes under one root, both animals under
    // another.
    EXPECT_EQ(&c->GetTransform().Parent()->GetGameObject(), &manager->countryMarkersRoot->GetGameObject());
    EXPECT_EQ(p->GetTransform().Parent(), manager->animalMarkersRoot);
    EXPECT_EQ(c->GetGameObject().Name(), "China");
    // The record is linked to its marker and to the marker's object, so other code can get from
    // the data to the scene.
    EXPECT_EQ(china.MarkerComponent.Get(), c);
    EXPECT_EQ(china.MarkerGO.Get(), &c->GetGameObject());
    EXPECT_EQ(p->transformToUpdateCondition, ItemUpdateTransformCondition::Essential) << "always-updated record";
    // No frame has been stepped since the markers were added: scale and position are set on
    // creation and do not wait for a broadcast.
    EXPECT_FLOAT_EQ(c->GetTransform().LocalScale().x, 0.04f) << "placed at the zoom's scale";
    EXPECT_NEAR(glm::length(c->GetTransform().LocalPosition() - c->DefaultSphereLocation()), 0, 1e-6f);
    EXPECT_FALSE(c->GetGameObject().IsActiveSelf());

    AlignToFullStep();
    manager->SetPlaceMarkersActive(eZelPlaceCategory::Animal, true);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(w->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(c->GetGameObject().IsActiveSelf());
    // Read before any further step, while the level is still pending.
    EXPECT_EQ(manager->itemDirtyLevel, R::AllItemsExceptAlwaysCleanToUpdate) << "a full re-placement follows";
    // Markers come back in the order they were added.
    EXPECT_EQ(manager->GetPlaceMarkers(eZelPlaceCategory::Animal), (std::vector<ZelPlaceMarker*>{p, w}));
    manager->SetPlaceMarkersActive(eZelPlaceCategory::Animal, false);
    EXPECT_FALSE(w->GetGameObject().IsActiveSelf());
}

TEST_F(SurfaceItemManagerTest, GroupsFollowTheThemeAndChildrenGroupsLetTheirItemsDecide) {
    auto* themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
    // The history theme is left out of these flags, so it must hide the markers.
    manager->groupItemsThemeDrawSettings.placeMarkers = T::KnowledgeEarth | T::GeographyEarth;
    // A second condition that counts within the geography theme: there the markers show in the
    // political mode alone.
    manager->groupItemsGeographyEarthModeDrawSettings.placeMarkers = M::PoliticalMapMode;
    // The group gives up its own decision, and each item under the root votes for itself.
    manager->groupItemsThemeDrawSettings.geoLabels = T::UseChildrenSetting;
    GameObject* shown = engine::Objects::Create("Shown", manager->allGeoLabelsRoot);
    shown->AddComponent<VotingItem>()->vote = eTriStateBoolean::True;
    // Starts inactive while the one voting False starts active, so both votes have to change
    // something to pass.
    shown->SetActive(false);
    GameObject* hidden = engine::Objects::Create("Hidden", manager->allGeoLabelsRoot);
    hidden->AddComponent<VotingItem>()->vote = eTriStateBoolean::False;
    GameObject* undecided = engine::Objects::Create("Undecided", manager->allGeoLabelsRoot);
    undecided->AddComponent<VotingItem>();
    // Switched off beforehand, so finding it active later proves that the manager turned it on.
    manager->allGeoLabelsRoot->GetGameObject().SetActive(false);
    GameObject& markers = manager->allPlaceMarkersRoot->GetGameObject();

    themes->SetTheme(eEarthTheme::HistoryEarth);
    // Two frames let the change set by SetTheme reach the manager before the result is read.
    engine_.Step(2);
    EXPECT_FALSE(markers.IsActiveSelf());
    EXPECT_TRUE(manager->allGeoLabelsRoot->GetGameObject().IsActiveSelf()) << "a children group shows its root even when False";
    EXPECT_TRUE(shown->IsActiveSelf());
    EXPECT_FALSE(hidden->IsActiveSelf());
    EXPECT_TRUE(undecided->IsActiveSelf()) << "NotSet leaves the item";
    // Reset by hand and followed by a direct dispatch with no step between, so the level read next
    // can come from this signal alone.
    manager->itemDirtyLevel = R::NotDirty;
    engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
    EXPECT_EQ(manager->itemDirtyLevel, R::AllItemsExceptAlwaysCleanToUpdate) << "a theme change re-places everything";

    // Entering the geography theme decides nothing until its mode arrives.
    themes->SetTheme(eEarthTheme::GeographyEarth);
    engine_.Step(2);
    // The geography theme is among the allowed ones, yet the root stays as the history theme left
    // it, because the mode is not known yet.
    EXPECT_FALSE(markers.IsActiveSelf());
    engine::Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::PoliticalMapMode);
    // Theme and mode both match now; the night mode after it fails on the mode alone.
    EXPECT_TRUE(markers.IsActiveSelf());
    engine::Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::NightMapMode);
    EXPECT_FALSE(markers.IsActiveSelf());
    // A manager that did not report its part as finished would leave the count above 0.
    EXPECT_EQ(themes->BusyCount(), 0) << "the manager finished its part of each change";
}

// A terrain cloud fades with the zoom through its material's alpha property; hidden for a theme it
// stays hidden through later zoom changes (also one whose fade was under way), and shown again it
// catches up at the next change.
TEST_F(SurfaceItemManagerTest, ATreeCloudFadesWithTheZoomAndStaysHiddenForATheme) {
    GameObject* cameraObject = engine::Objects::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    auto* camera = cameraObject->AddComponent<ZelCameraController>();
    GameObject* trees = engine::Objects::Create("Trees");
    trees->SetTag("EarthTreeTag");
    auto* system = trees->AddComponent<engine::ParticleSystem>();
    trees->AddComponent<ZelTerrainParticleFadableComponent>();
    auto* fading = trees->AddComponent<ZelTerrainParticleFading>();
    // Alpha equals the zoom level, so each zoom below is also the alpha to expect.
    fading->zoomLevelToAlphaCurve = std::make_shared<Corvana::Math::CvnAnimationCurveAsset>(engine::AnimationCurve::Linear(0, 0, 1, 1));
    auto material = std::make_shared<engine::Material>("Terrain");
    // Starts at the curve's value for zoom 0, in line with the camera's starting zoom.
    material->SetFloat("_Alpha", 0.0f);
    engine::Renderer* renderer = system->Renderer();
    renderer->SetSharedMaterial(material);
    engine_.Step();
    // One second makes about twenty steps of 0.05 s, enough for a fade to run to its end.
    auto stepSeconds = [this](float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) engine_.Step(1, 0.05f);
    };

    // Dividing by the pinch speed cancels the factor that CameraZoom applies, so the level moves
    // by 1 whatever the speed is.
    camera->CameraZoom(1.0f / camera->GetPinchZoomSpeed());  // to level 1
    engine_.Step(1, 0.05f);
    EXPECT_GT(material->GetFloat("_Alpha"), 0.0f);
    EXPECT_LT(material->GetFloat("_Alpha"), 1.0f) << "in steps, not at once";
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 1.0f);
    EXPECT_TRUE(renderer->IsEnabled());
    camera->CameraZoom(-1.0f / camera->GetPinchZoomSpeed());  // back to 0
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.0f);
    EXPECT_FALSE(renderer->IsEnabled()) << "nothing drawn at alpha 0";

    // Created only now, so the checks above ran without a theme manager in the scene.
    auto* themes = engine::Objects::Create("Themes")->AddComponent<ZelEarthThemeManager>();
    manager->groupItemsThemeDrawSettings.trees = T::KnowledgeEarth;
    camera->CameraZoom(1.0f / camera->GetPinchZoomSpeed());
    engine_.Step(1, 0.05f);
    // The theme must change while the fade is still running; if it had already ended, the harder
    // case would go untested.
    ASSERT_TRUE(fading->IsFading());
    themes->SetTheme(eEarthTheme::HistoryEarth);
    engine_.Step(2);
    EXPECT_FALSE(renderer->IsEnabled());
    // Gives the interrupted fade time to run out; the zoom then goes from 1 to 0.5. Neither may
    // switch the renderer on again.
    stepSeconds(1.0f);
    camera->CameraZoom(-0.5f / camera->GetPinchZoomSpeed());
    stepSeconds(1.0f);
    EXPECT_FALSE(renderer->IsEnabled()) << "a zoom change does not bring a hidden cloud back";

    themes->SetTheme(eEarthTheme::KnowledgeEarth);
    engine_.Step(2);
    // Showing the cloud again takes the theme change alone, without a new zoom.
    EXPECT_TRUE(renderer->IsEnabled());
    // 0.5 + 0.5 brings the level back to 1. The alpha may lag behind after the hidden spell, and
    // this change makes it catch up.
    camera->CameraZoom(0.5f / camera->GetPinchZoomSpeed());
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 1.0f) << "shown again, it follows the zoom";
}

TEST_F(SurfaceItemManagerTest, DinosaurMarkersFollowTheMapShownAndAFindWithoutAPlaceStandsAtRandom) {
    manager->groupItemsThemeDrawSettings.dinosaurMarkers = T::PrimordialEarth;
    ZelDinosaurPlaceData rex, raptor;
    // Its latitude and longitude keep their defaults, which makes it a find without a place.
    rex.nameEN = "Tyrannosaurus";
    raptor.nameEN = "Velociraptor";
    raptor.latitude = 43.5f;
    raptor.longitude = 104.0f;
    // A custom size for width and height; the record has no say over the depth here.
    raptor.customizedColliderX = 2;
    raptor.customizedColliderY = 3;
    std::vector<ZelDinosaurPlaceData*> map{&rex, &raptor};
    // Hands out the address of the local list, so a later change to map is what the manager reads
    // at its next signal.
    engine::Services::Set(&ZelMainSceneSurfaceItemManagerServices::currentMapDinosaurs, [&map] { return &map; });

    engine::Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().Dispatch(ePrimordialEarthGeochronologicMapType::LateCretaceousMap);
    ASSERT_EQ(manager->allDinosaurMarkers.size(), 2u);
    ZelDinosaurPlaceMarker* r = rex.MarkerObject.Get();
    ZelDinosaurPlaceMarker* v = raptor.MarkerObject.Get();
    ASSERT_TRUE(r && v);
    // The random place goes to the marker and is not written back, so the record still counts as
    // one without a place.
    EXPECT_EQ(rex.latitude, 0) << "the record keeps its place";
    // The place is drawn at random, so only its bounds can be checked: 80 degrees of latitude and
    // 170 of longitude either way.
    EXPECT_GE(r->Latlong().x, -80.0f);
    EXPECT_LE(r->Latlong().x, 80.0f);
    EXPECT_GE(r->Latlong().y, -170.0f);
    EXPECT_LE(r->Latlong().y, 170.0f);
    EXPECT_EQ(v->Latlong(), engine::Vec2(43.5f, 104.0f));
    EXPECT_EQ(v->GetGameObject().GetComponent<engine::BoxCollider>()->Size(), engine::Vec3(2, 3, 0.3f)) << "depth kept";
    EXPECT_TRUE(manager->dinosaurMarkersRoot->GetGameObject().IsActiveSelf());

    // Another map without the raptor: its marker hides and none is made twice.
    map = {&rex};
    engine::Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().Dispatch(ePrimordialEarthGeochronologicMapType::LateJurassicMap);
    // The marker of the find that stays is used again and the other one is kept, merely inactive,
    // so the count remains 2.
    EXPECT_EQ(manager->allDinosaurMarkers.size(), 2u);
    EXPECT_TRUE(r->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(v->GetGameObject().IsActiveSelf());
    // No list at all hides every marker and still shows the root.
    engine::Services::Set(&ZelMainSceneSurfaceItemManagerServices::currentMapDinosaurs, [] { return static_cast<const std::vector<ZelDinosaurPlaceData*>*>(nullptr); });
    // Dispatched directly, as this test has no theme manager. Entering the primordial theme reads
    // the list again, which is now null.
    engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::PrimordialEarth);
    EXPECT_FALSE(r->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(manager->dinosaurMarkersRoot->GetGameObject().IsActiveSelf());
    // A theme outside the group's setting hides the root as a whole.
    engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    EXPECT_FALSE(manager->dinosaurMarkersRoot->GetGameObject().IsActiveSelf());
}

TEST_F(SurfaceItemManagerTest, ASecondManagerRemovesItself) {
    GameObject* second = engine::Objects::Create("Second");
    second->AddComponent<ZelMainSceneSurfaceItemManager>();
    // One frame is enough for the second manager to find the first and go.
    engine_.Step();
    // The one that came first stays Instance, and a search of the scene finds it too.
    EXPECT_EQ(ZelMainSceneSurfaceItemManager::Instance, manager);
    EXPECT_EQ(engine::Engine::Get().FindFirst<ZelMainSceneSurfaceItemManager>(true), manager);
}

// Where a find without a place stands and how long an animated marker pauses are drawn from the
// run's random source: a run repeats with its seed, another seed draws otherwise.
TEST(SurfaceItemSeedTest, APlacelessFindAndAMarkersPauseRepeatWithTheRunsSeed) {
    // Builds a whole engine for each call and returns what was drawn in it: first the marker's
    // latitude and longitude, then the animation's pauses in order. The fresh engine matters,
    // because the random source must start from the seed each time.
    auto draws = [](std::uint32_t seed) {
        engine::testing::HeadlessEngine::Options options;
        // The seed is set through the start-up configuration, before the engine hands out random
        // numbers to any component.
        options.configure = [seed](engine::EngineConfig& c) { c.randomSeed = seed; };
        engine::testing::HeadlessEngine engine(options);
        engine->Templates().Register("DinosaurPlaceMarker", [](GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>();
            o.AddComponent<engine::BoxCollider>();
            o.AddComponent<ZelDinosaurPlaceMarker>();
        });
        auto* manager = engine::Objects::Create("SurfaceItems")->AddComponent<ZelMainSceneSurfaceItemManager>();
        engine.Step();
        manager->groupItemsThemeDrawSettings.dinosaurMarkers = T::PrimordialEarth;
        ZelDinosaurPlaceData rex;
        rex.nameEN = "Tyrannosaurus";
        std::vector<ZelDinosaurPlaceData*> map{&rex};
        engine::Services::Set(&ZelMainSceneSurfaceItemManagerServices::currentMapDinosaurs, [&map] { return &map; });
        engine::Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().Dispatch(ePrimordialEarthGeochronologicMapType::LateCretaceousMap);
        // The function refers to the local list, and no fixture cleans up here, so it is cleared
        // before the list goes out of scope.
        engine::Services::Set(&ZelMainSceneSurfaceItemManagerServices::currentMapDinosaurs, nullptr);
        std::vector<float> out;
        if (const ZelDinosaurPlaceMarker* marker = rex.MarkerObject.Get()) {
            out.push_back(marker->Latlong().x);
            out.push_back(marker->Latlong().y);
        }

        GameObject* object = engine::Objects::Create("Animated");
        object->AddComponent<engine::SpriteRenderer>();
        auto* animation = object->AddComponent<ZelSpriteRendererAnimation>();
        auto frame = [] { return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(4, 4)); };
        // Two distinct frames, so there is a sequence to play before each pause.
        animation->sprites = {frame(), frame()};
        animation->speed = 0.1f;
        animation->minInterval = 1;
        animation->maxInterval = 5;
        animation->Reset();
        // Six seconds in all, longer than the longest pause of 5 s, so one pause can end and
        // another be drawn.
        for (int step = 0; step < 60; ++step) {
            engine.Step(1, 0.1f);
            // intervalTime keeps its value over many frames, so a value is stored only when it
            // differs from the last one: one entry for each pause. Values of 0 or less are not
            // pauses.
            if (animation->intervalTime > 0 && (out.empty() || out.back() != animation->intervalTime)) out.push_back(animation->intervalTime);
        }
        return out;
    };
    const std::vector<float> first = draws(5);
    // Also keeps the comparison below from passing on two empty lists.
    EXPECT_GE(first.size(), 4u) << "a place and at least two pauses";
    EXPECT_EQ(first, draws(5));
    // Guards against a source that ignores its seed, which would satisfy the repeat check just as
    // well.
    EXPECT_NE(first, draws(6));
}

}  // namespace
}  // namespace zel
