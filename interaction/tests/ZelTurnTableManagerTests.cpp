/*
 * Drives the turntable manager through its life: initialise, load a model, show it full screen or
 * in the mini view, and give the screen back to the globe. A fixture builds the cameras, the spawn
 * point and the model templates; the tests then call the manager or dispatch signals and step
 * frames, because loads and timed pauses advance with the steps. DoInitialize has to come before a
 * model can show. Later tests cover the return from the AR scene and which touches may turn the
 * model, judged by the UI element under the finger.
 */
#include "interaction/ZelTurnTableManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/MaroviDataAssets.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelConstants.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "interaction/tests/TurnTableFixture.h"

namespace zel::testing {
namespace {

using namespace engine;

// Counts the model load signals.
class LoadSignalCounter : public Component {
public:
    // Showing a model that is already loaded leaves started unchanged, which is how the tests tell
    // reuse from a fresh load.
    int started = 0, ended = 0;
    void OnCreated() override {
        Signals::Get<TurnTableModelLoadStartedSignal>().AddListener(this, &LoadSignalCounter::Started);
        Signals::Get<TurnTableModelLoadEndedSignal>().AddListener(this, &LoadSignalCounter::Ended);
    }

private:
    void Started(const std::string&) { ++started; }
    void Ended(const std::string&) { ++ended; }
};

// The globe camera of "MAIN", the turntable scene's camera and spawn point, the manager, and
// the model templates "Dino" and "DinoLarge" (a name that starts with the other).
class TurnTableManagerTest : public TurnTableFixture {
protected:
    TurnTableManagerTest() {
        GameObject* globeObject = Objects::Create("Main Camera");
        globeObject->SetTag("MainCamera");
        globe = globeObject->AddComponent<Camera>();
        GameObject* spawn = Objects::Create("Spawn");
        // Away from the origin, so that a model placed at the spawn point can be told from one
        // left where it was created.
        spawn->GetTransform().SetPosition({100, 0, 0});
        spawn->AddComponent<ZelTurnTableSpawner>();
        GameObject* ttObject = Objects::Create("TurnTableCamera");
        // Both cameras carry the main tag, so Camera::Main() depends on which is enabled: the
        // turntable camera takes over once the globe's is switched off.
        ttObject->SetTag("MainCamera");
        turnTableCamera = ttObject->AddComponent<Camera>();
        manager = Objects::Create("TurnTableManager")->AddComponent<ZelTurnTableManager>();
        // DinoLarge gets a setting of its own, blue against the default red, so the background
        // colour shows which setting was applied.
        ZelTurnTableModelCustomSetting large;
        large.name = "DinoLarge";
        large.cameraBackgroundColor = Color{0, 0, 1, 1};
        manager->modelsCustomSettings.push_back(large);
        manager->defaultModelSettings.cameraBackgroundColor = Color{1, 0, 0, 1};
        loads = Objects::Create("Loads")->AddComponent<LoadSignalCounter>();
        // Templates are registered under a folder prefix, while the place data carries the bare
        // model name. Unicorn gets no template, which makes it the failing case.
        for (const char* name : {"TurnTablePrefabs/Dino", "TurnTablePrefabs/DinoLarge"})
            engine_->Templates().Register(name, [](GameObject& o) { AddCube(o); });
        dino.TurnTableModelName = "Dino";
        dinoLarge.TurnTableModelName = "DinoLarge";
        missing.TurnTableModelName = "Unicorn";
    }

    // Kept out of the constructor so that tests can look at the manager before it is ready, or
    // register scenes and send signals first.
    void Initialise() {
        manager->DoInitialize();
        Step();
    }
    // Starts the full-screen viewer and steps until the load has finished.
    void OpenFullScreen(ZelPlaceData& place, bool entrance = false) {
        manager->StartFullScreenTurnTable(placeModel(place), entrance, [this] { ++successes; });
        // The limit of 5 frames keeps a load that never ends from hanging the test; the checks
        // after it fail instead.
        for (int i = 0; i < 5 && manager->IsLoading(); ++i) Step();
    }
    ZelPlaceModelData& placeModel(ZelPlaceData& place) {
        // Kept for the whole test, since the manager is handed a reference. Each entry is its own
        // allocation, so earlier references stay valid when the vector grows.
        models_.push_back(std::make_unique<ZelPlaceModelData>(&place));
        return *models_.back();
    }
    void TouchAndRelease() { Drag(Centre(), {10, 0}, 3); }

    Camera* globe = nullptr;
    Camera* turnTableCamera = nullptr;
    ZelTurnTableManager* manager = nullptr;
    LoadSignalCounter* loads = nullptr;
    ZelWonderPlaceData dino, dinoLarge, missing;
    int successes = 0;
    // Declared after the places, so it is destroyed before them and its entries do not outlive the
    // place data they point to.
    std::vector<std::unique_ptr<ZelPlaceModelData>> models_;
};

// A request made before DoInitialize shows no model and does not reach its callback. Initialising
// finds both cameras and switches the turntable's off, so the globe keeps the screen until a model
// opens.
TEST_F(TurnTableManagerTest, HoldsTheSceneUntilTheTurnTableSceneIsReady) {
    EXPECT_FALSE(manager->HasInitialized());
    OpenFullScreen(dino);
    EXPECT_EQ(manager->currentModel(), nullptr) << "nothing is shown before initialisation";
    EXPECT_EQ(successes, 0);
    Initialise();
    EXPECT_TRUE(manager->HasInitialized());
    EXPECT_EQ(manager->turnTableCamera(), turnTableCamera);
    EXPECT_FALSE(turnTableCamera->IsEnabled()) << "switched off until a model shows";
    EXPECT_EQ(manager->mainCamera(), globe);
}

TEST_F(TurnTableManagerTest, FullScreenShowsTheModelAtTheSpawnPointAndQuitRestoresTheGlobe) {
    Initialise();
    OpenFullScreen(dino);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(model->GetTransform().Position(), Vec3(100, 0, 0));
    EXPECT_NE(model->GetComponent<ZelMainSceneTurnTableInteraction>(), nullptr);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::FullScreen);
    EXPECT_TRUE(turnTableCamera->IsEnabled());
    EXPECT_FALSE(globe->IsEnabled());
    EXPECT_EQ(Camera::Main(), turnTableCamera);
    EXPECT_EQ(turnTableCamera->backgroundColor, (Color{1, 0, 0, 1})) << "no setting of its own: the default";
    // The camera looks at the model's centre.
    const Vec3 toModel = math::Normalize(model->GetTransform().Position() - turnTableCamera->GetTransform().Position());
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.999 allows
    // about 2.6 degrees off the centre.
    EXPECT_GT(glm::dot(toModel, turnTableCamera->GetTransform().Forward()), 0.999f);

    manager->QuitTurnTable();
    Step();
    EXPECT_EQ(manager->currentModel(), nullptr);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::NotPresent);
    EXPECT_TRUE(globe->IsEnabled());
    EXPECT_FALSE(turnTableCamera->IsEnabled());
}

// While a model shows, "TurnTable" is the active scene (what is made then goes there); every way
// back to the globe makes "MAIN" active again.
TEST_F(TurnTableManagerTest, ShowingAModelMakesTheTurnTableSceneActiveAndLeavingGivesItBackToMain) {
    SceneManager& scenes = engine_->Scenes();
    // The loaders are empty because only the identity of the active scene matters. Both scenes are
    // loaded additively, MAIN first, so MAIN is the active one at the start.
    scenes.RegisterScene(ZelConstants::kMainSceneName, [](Scene&) {});
    scenes.RegisterScene(ZelConstants::kTurnTableSceneName, [](Scene&) {});
    Scene* main = scenes.LoadSceneImmediate(ZelConstants::kMainSceneName, LoadSceneMode::Additive);
    Scene* turnTable = scenes.LoadSceneImmediate(ZelConstants::kTurnTableSceneName, LoadSceneMode::Additive);
    ASSERT_EQ(scenes.ActiveScene(), main);
    Initialise();
    struct Exit {
        const char* name;
        std::function<void()> leave;
    };
    const Exit exits[] = {
        {"back to the details window's picture", [this] { manager->ExitPlaceDetailsMiniWindowToContentImage(); }},
        {"quitting the turntable", [this] { manager->QuitTurnTable(); }},
    };
    for (const Exit& exit : exits) {
        OpenFullScreen(dino);
        ASSERT_NE(manager->currentModel(), nullptr) << exit.name;
        EXPECT_EQ(scenes.ActiveScene(), turnTable) << exit.name;
        EXPECT_EQ(Objects::Create("made while the model shows")->GetScene(), turnTable) << exit.name;
        exit.leave();
        // No step comes in between: MAIN has to be active as soon as the exit call returns.
        EXPECT_EQ(scenes.ActiveScene(), main) << exit.name;
    }
}

// Names must match in full; a prefix match would take DinoLarge for Dino. Reuse skips the load but
// still runs the success callback, which is why started stays at 1 while successes reaches 2.
TEST_F(TurnTableManagerTest, ReusesAModelOnlyForExactlyItsTemplateName) {
    Initialise();
    OpenFullScreen(dino);
    GameObject* first = manager->currentModel();
    OpenFullScreen(dino);
    EXPECT_EQ(manager->currentModel(), first) << "the same model again";
    EXPECT_EQ(loads->started, 1);
    EXPECT_EQ(successes, 2);

    // "DinoLarge" starts with "Dino" but is another model.
    OpenFullScreen(dinoLarge);
    ASSERT_NE(manager->currentModel(), nullptr);
    EXPECT_NE(manager->currentModel(), first);
    EXPECT_EQ(loads->started, 2);
    EXPECT_EQ(turnTableCamera->backgroundColor, (Color{0, 0, 1, 1})) << "its own setting";
    // And back: "Dino" is not taken for the larger model.
    GameObject* large = manager->currentModel();
    // Dino was replaced by DinoLarge and is not kept aside, so this is a third load and not a
    // return to the first object.
    OpenFullScreen(dino);
    EXPECT_NE(manager->currentModel(), large);
    EXPECT_EQ(loads->started, 3);
}

// A failed load leaves no trace of the request: no model, no success callback, and the state stays
// NotPresent.
TEST_F(TurnTableManagerTest, AMissingTemplateShowsNothing) {
    Initialise();
    OpenFullScreen(missing);
    EXPECT_EQ(manager->currentModel(), nullptr);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::NotPresent);
}

TEST_F(TurnTableManagerTest, EntranceZoomIgnoresTouchesForASecondAndATouchAfterStopsIt) {
    Initialise();
    OpenFullScreen(dino, /*entrance=*/true);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(manager->bEntranceZoomInProgress());
    EXPECT_FLOAT_EQ(turnTableCamera->fieldOfView, 130.0f);
    EXPECT_FALSE(manager->CanAutoRotate()) << "not during the entrance";
    // This drag takes a few frames right after the model appeared, so it falls within the first
    // second.
    TouchAndRelease();
    EXPECT_TRUE(manager->bEntranceZoomInProgress()) << "the first second ignores touches";
    StepSeconds(1.0f);
    TouchAndRelease();
    EXPECT_FALSE(manager->bEntranceZoomInProgress()) << "a touch after it ends the animation where it stands";
    // 40.7 is the field of view at rest. A value clearly above it shows that the touch stopped the
    // zoom part way and did not jump to its end.
    EXPECT_GT(turnTableCamera->fieldOfView, 40.7f + 0.25f);
}

TEST_F(TurnTableManagerTest, EntranceZoomSettlesOnTheRestingViewAndThenAutoRotates) {
    Initialise();
    OpenFullScreen(dino, /*entrance=*/true);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    // Turns of -60 and 300 degrees are the same heading, and Clamp0360 brings either form to 300
    // before the comparison.
    EXPECT_NEAR(ZelMath::Clamp0360(model->GetTransform().LocalEulerAngles().y), 300.0f, 1e-3f) << "turned 60 degrees back";
    // Capped at 600 frames, so an animation that never ends fails the assertion below and does not
    // loop for ever.
    for (int i = 0; i < 600 && manager->bEntranceZoomInProgress(); ++i) Step();
    ASSERT_FALSE(manager->bEntranceZoomInProgress());
    EXPECT_FLOAT_EQ(turnTableCamera->fieldOfView, 40.7f);
    EXPECT_NEAR(model->GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_FALSE(manager->CanAutoRotate());
    // The pause counts from the end of the animation, so auto-rotation is still refused right
    // after it. 1.05 s is just past the pause.
    StepSeconds(1.05f);
    EXPECT_TRUE(manager->CanAutoRotate()) << "1 s after the animation ended";
}

TEST_F(TurnTableManagerTest, AutoRotationWaitsASecondAfterTheLastTouch) {
    Initialise();
    OpenFullScreen(dino);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    StepSeconds(1.05f);
    EXPECT_TRUE(manager->CanAutoRotate());

    // While the finger is down there is no auto-rotation.
    Step(Finger(Centre(), {0, 0}, TouchPhase::Began));
    // -1 marks a touch in progress: there is no end time yet from which to count the pause.
    EXPECT_EQ(manager->lastInteractionTime(), -1);
    EXPECT_FALSE(manager->CanAutoRotate());
    Step(Finger(Centre(), {0, 0}, TouchPhase::Ended));
    // A finger that never moved ends its rotation as it lifts; the pause starts then.
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->CanAutoRotate());
    // 0.5 + 0.6 = 1.1 s have passed since the finger lifted, just over the 1 s pause.
    StepSeconds(0.6f);
    EXPECT_TRUE(manager->CanAutoRotate());
    // CanAutoRotate only gives permission. Comparing the rotation across one frame shows that the
    // interaction acts on it.
    const Quat before = model->GetTransform().LocalRotation();
    Step();
    EXPECT_NE(model->GetTransform().LocalRotation(), before) << "the model turns by itself";
}

TEST_F(TurnTableManagerTest, AScreenshotHidesTheModelUntilTheShareWindowHides) {
    Initialise();
    OpenFullScreen(dino);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    // Long enough for auto-rotation to be allowed, so the refusal below comes from the share
    // window and not from the pause after opening.
    StepSeconds(1.1f);
    Signals::Get<ScreenShotIsReadySignal>().Dispatch(static_cast<eScreenShotRequestType>(2));
    Signals::Get<WhileShowingOverlayScreenShotShareWindowSignal>().Dispatch();
    // The model is deactivated, not unloaded, so hiding the window brings back the same object.
    EXPECT_FALSE(model->IsActiveSelf());
    EXPECT_FALSE(manager->CanAutoRotate()) << "paused while sharing in full screen";
    StepSeconds(0.5f);
    Signals::Get<WhileHidingOverlayScreenShotShareWindowSignal>().Dispatch();
    EXPECT_TRUE(model->IsActiveSelf());
    EXPECT_FALSE(manager->CanAutoRotate()) << "waits its pause again";
    StepSeconds(1.05f);
    EXPECT_TRUE(manager->CanAutoRotate());
}

// The requester in the signal decides where full screen leads: Invalid changes nothing, MiniWindow
// moves the same model to the mini view, and QuittedArScene unloads it.
TEST_F(TurnTableManagerTest, LeavingFullScreenByRequester) {
    using Requester = ZelTurnTableManager::eFullScreenTurnTableRequester;
    Initialise();
    GameObject* image = Objects::Create("MiniViewImage");
    OpenFullScreen(dino);
    GameObject* model = manager->currentModel();
    Signals::Get<ExitFullScreenTurnTableSignal>().Dispatch(Requester::Invalid, nullptr);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::FullScreen) << "Invalid does nothing";

    Signals::Get<ExitFullScreenTurnTableSignal>().Dispatch(Requester::MiniWindow, image);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::MiniWindow);
    EXPECT_EQ(manager->currentModel(), model) << "the same model in the mini view";
    EXPECT_TRUE(globe->IsEnabled());
    // Drawing into a texture leaves the screen to the globe camera, which is enabled at the same
    // time.
    EXPECT_EQ(turnTableCamera->targetTexture, manager->placeDetailsMenuMiniWindowRenderTexture);
    EXPECT_EQ(Camera::Main(), globe) << "the globe camera stays main while the mini view draws";
    EXPECT_EQ(model->GetComponent<ZelMainSceneTurnTableInteraction>()->renderProjectionImage.Get(), image);

    manager->ExitPlaceDetailsMiniWindowToContentImage();
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::NotPresent);
    // This exit switches the camera off but keeps the model, unlike QuitTurnTable, after which
    // currentModel() is null.
    EXPECT_EQ(manager->currentModel(), model) << "the model stays loaded";
    EXPECT_FALSE(turnTableCamera->IsEnabled());

    OpenFullScreen(dino);
    Signals::Get<ExitFullScreenTurnTableSignal>().Dispatch(Requester::QuittedArScene, nullptr);
    EXPECT_EQ(manager->presentState(), eTurnTablePresentState::NotPresent);
    EXPECT_EQ(manager->currentModel(), nullptr);
}

// Counts requests to open the full-screen window. The tests stop at the signal and need no window
// to answer it.
class WindowRequests : public Component {
public:
    int count = 0;
    void OnCreated() override {
        Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().AddListener(this, &WindowRequests::Heard);
    }

private:
    void Heard(ZelMainKnowledgeFullScreenTurnTableWindowProperties&) { ++count; }
};

TEST_F(TurnTableManagerTest, ComingBackFromTheARSceneWithoutAKnownModelOpensNothing) {
    auto* game = Objects::Create("GameInstance")->AddComponent<ZelGameInstance>();
    auto* requests = Objects::Create("Requests")->AddComponent<WindowRequests>();
    Initialise();
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // A request may come some frames after the signal, so checking at once could miss one.
    StepSeconds(0.2f);
    EXPECT_EQ(requests->count, 0) << "an empty model name does nothing";
    game->modelNameForModelsARScene = "Unicorn";
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // Cleared while the signal is handled, before another frame runs, so a later scene start does
    // not act on the same name again.
    EXPECT_TRUE(game->modelNameForModelsARScene.empty()) << "the name is used once";
    StepSeconds(0.2f);
    EXPECT_EQ(requests->count, 0) << "no place has the model (no catalogue here)";
}

// The start signal comes before DoInitialize here, so the request has to be remembered until the
// viewer is ready. The model name then leads to the place, the place to its marker, and the window
// request follows.
TEST_F(TurnTableManagerTest, ComingBackFromTheARSceneSelectsThePlacesMarkerAndReopensTheFullScreenViewer) {
    auto wonders = std::make_shared<MaroviWonderDataAsset>();
    auto wall = std::make_unique<ZelWonderPlaceData>();
    wall->itemID = "GreatWall";
    wall->TurnTableModelName = "Dino";
    // Taken before the move below. Moving the unique_ptr does not move the data, so this pointer
    // stays valid as long as the asset holds the place.
    ZelWonderPlaceData* place = wall.get();
    wonders->Wonders.push_back(std::move(wall));
    Objects::Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.wonderDataAsset = wonders; });
    auto* selection = Objects::Create("Selection")->AddComponent<ZelSelectionManager>();
    auto* marker = Objects::Create("GreatWallMarker")->AddComponent<ZelPlaceMarker>();
    place->MarkerComponent = WeakRef<ZelPlaceMarker>(marker);
    auto* game = Objects::Create("GameInstance")->AddComponent<ZelGameInstance>();
    auto* requests = Objects::Create("Requests")->AddComponent<WindowRequests>();
    game->modelNameForModelsARScene = "Dino";
    Signals::Get<GameSceneHasStarted>().Dispatch();
    StepSeconds(0.1f);
    EXPECT_EQ(requests->count, 0) << "nothing before the viewer is ready";
    EXPECT_EQ(selection->currentSelected(), nullptr);

    Initialise();
    StepSeconds(0.1f);
    EXPECT_EQ(selection->currentSelected(), marker) << "the place the user left is selected again";
    EXPECT_EQ(requests->count, 1) << "and its full-screen viewer asked for";
}

// A canvas over the screen with a 200 x 200 image on it, centred `offset` pixels from the middle.
GameObject* MakeUiImage(const char* name, Vec2 offset, int layer) {
    // The canvas is shared between calls: the first one creates it with the raycaster that finds
    // the element under a finger, and later ones add their image to it.
    GameObject* canvas = Engine::Get().FindByName("Canvas");
    if (!canvas) {
        canvas = Objects::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::GraphicRaycaster>();
    }
    GameObject* o = Objects::Create(name, &canvas->GetTransform());
    o->SetLayer(layer);
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition(offset);
    o->AddComponent<ui::Image>();
    return o;
}

// In full screen a touch is refused when it begins over an element on the UI layer, and for two
// fingers one such start is enough.
TEST_F(TurnTableManagerTest, FullScreenTouchesThatBeginOnTheWindowsButtonsTurnNothing) {
    Initialise();
    const int uiLayer = LayerMask::Register("UI");
    // The button is 200 pixels high and centred 300 above the middle, so it covers 200 to 400 and
    // leaves the centre free for the drag at the end.
    MakeUiImage("CloseButton", {0, 300}, uiLayer);
    MakeUiImage("Decoration", {0, -300}, 0);
    OpenFullScreen(dino);
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    auto* interaction = model->GetComponent<ZelMainSceneTurnTableInteraction>();
    counter->Watch(*interaction);
    StepSeconds(1.1f);
    const Vec2 onButton = Centre() + Vec2(0, 300);
    EXPECT_FALSE(interaction->CanTouchBegin(onButton));
    EXPECT_TRUE(interaction->CanTouchBegin(Centre() + Vec2(0, -300))) << "an element off the UI layer does not block";
    Drag(onButton, {10, 0}, 3);
    EXPECT_EQ(counter->rotationStarted, 0);
    Step(TwoFingers(onButton, Centre(), {0, 0}, {0, 0}, TouchPhase::Began));
    // The distance between the fingers grows from 300 to about 303 pixels, yet no pinch may start
    // because one of them began on the button.
    Step(TwoFingers(onButton - Vec2(20, 0), Centre() + Vec2(20, 0), {-20, 0}, {20, 0}, TouchPhase::Moved));
    EXPECT_EQ(counter->pinchStarted, 0) << "nor a pinch with a finger on it";
    // An empty frame takes both fingers away, so the next drag begins as a new touch.
    Step();
    // The same interaction does turn for a drag from the centre, so the zeros above come from
    // where the touches began.
    Drag(Centre(), {10, 0}, 3);
    EXPECT_EQ(counter->rotationStarted, 1);
}

// The mini view turns the full-screen rule round: a touch counts when it begins on the projection
// image. That image reaches 100 pixels from the centre, so a start 400 away misses it.
TEST_F(TurnTableManagerTest, MiniViewTouchesTurnOnlyOverItsImage) {
    Initialise();
    GameObject* image = MakeUiImage("MiniView", {0, 0}, 0);
    manager->StartMiniWindowTurnTable(placeModel(dino), false, image, nullptr);
    for (int i = 0; i < 5 && manager->IsLoading(); ++i) Step();
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    counter->Watch(*model->GetComponent<ZelMainSceneTurnTableInteraction>());
    StepSeconds(1.1f);
    Drag(Centre() + Vec2(0, 400), {10, 0}, 3);
    EXPECT_EQ(counter->rotationStarted, 0) << "beside the image";
    Drag(Centre(), {10, 0}, 3);
    EXPECT_EQ(counter->rotationStarted, 1) << "on the image";
}

// Without a projection image the mini view has nothing a touch could begin on, so even a drag from
// the centre turns nothing.
TEST_F(TurnTableManagerTest, MiniViewTouchesTurnOnlyOverItsImageAndNotShownTakesNone) {
    Initialise();
    manager->StartMiniWindowTurnTable(placeModel(dino), false, nullptr, nullptr);
    for (int i = 0; i < 5 && manager->IsLoading(); ++i) Step();
    GameObject* model = manager->currentModel();
    ASSERT_NE(model, nullptr);
    auto* interaction = model->GetComponent<ZelMainSceneTurnTableInteraction>();
    counter->Watch(*interaction);
    StepSeconds(1.1f);
    TouchAndRelease();
    EXPECT_EQ(counter->rotationStarted, 0) << "no image under the finger: no turn";
    EXPECT_EQ(counter->rotationMoved, 0);

    // The model and its interaction stay loaded after this exit, so the interaction can still be
    // asked and must refuse.
    manager->ExitPlaceDetailsMiniWindowToContentImage();
    EXPECT_FALSE(interaction->CanTouchBegin(Centre())) << "not shown";
}

}  // namespace
}  // namespace zel::testing
