#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engagement/ZelEngagementManagers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/RenderQuery.h"

using namespace zel;
using namespace zel::engine;

namespace {

MeshRenderer* Quad(const std::string& name, int layer) {
    static auto mesh = [] {
        auto m = std::make_shared<Mesh>("quad");
        m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    GameObject* o = Objects::Create(name);
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    return o->AddComponent<MeshRenderer>();
}

std::vector<std::string> Names(const CameraPass& pass) {
    std::vector<std::string> out;
    for (const DrawItem& item : pass.items) out.push_back(item.renderer->Name());
    return out;
}

}  // namespace

// Stacked over the scene's camera (as the AR scene's UI stacks it), the capture camera adds the
// interface and leaves the scene to the camera below: the scene is drawn once.
TEST(ZelScreenShotController, StackedCaptureCameraDrawsTheInterfaceOnlyAndNeverTheSceneAgain) {
    Signals::RemoveAllListeners();
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    const int uiLayer = LayerMask::NameToLayer("UI");
    const int earthLayer = LayerMask::Register("EarthLayer");
    ASSERT_GE(earthLayer, 0);

    GameObject* arCameraObject = Objects::Create("AR Camera");
    arCameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    Camera* arCamera = arCameraObject->AddComponent<Camera>();

    Camera* stacked = nullptr;
    struct Stacker {
        Camera** out;
        void OnSetUp(Camera* c) { *out = c; }
    } stacker{&stacked};
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().AddListener(&stacker, &Stacker::OnSetUp);

    GameObject* controllerObject = Objects::Create("ScreenShotController");
    controllerObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* controller = controllerObject->AddComponent<ZelScreenShotController>();
    ASSERT_NE(controller->uiCamera.Get(), nullptr);
    Signals::Get<GameSceneHasStarted>().Dispatch();
    ASSERT_EQ(stacked, controller->uiCamera.Get());
    arCamera->overlayStack.emplace_back(stacked);

    Quad("model", 0);
    Quad("earth", earthLayer);
    Quad("button", uiLayer);

    RenderFrame frame;
    RenderQuery::Collect(frame);
    const auto passes = frame.Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, arCamera);
    EXPECT_EQ(Names(passes[0]), (std::vector<std::string>{"model", "earth", "button"}));
    EXPECT_EQ(passes[1].camera, controller->uiCamera.Get());
    EXPECT_TRUE(passes[1].overlay);
    EXPECT_EQ(Names(passes[1]), (std::vector<std::string>{"button"})) << "the scene's layers are not drawn a second time";

    // A camera the object already has is taken as it is, and is narrowed the same way.
    GameObject* withCamera = Objects::Create("ScreenShotController with camera");
    Camera* own = withCamera->AddComponent<Camera>();
    auto* second = withCamera->AddComponent<ZelScreenShotController>();
    EXPECT_EQ(second->uiCamera.Get(), own);
    EXPECT_EQ(own->cullingMask, 1 << uiLayer);
    LayerMask::ResetForTesting();
    Signals::RemoveAllListeners();
}
