#include "engagement/ZelEngagementManagers.h"

#include "engine/core/GameObject.h"

using namespace zel::engine;

namespace zel {

void ZelScreenShotController::OnCreated() {
    captureCamera = GetGameObject().GetComponent<Camera>();
    if (!captureCamera) {
        captureCamera = GetGameObject().AddComponentWith<Camera>([](Camera& c) { c.isOverlay = true; });
    }
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelScreenShotController::OnGameSceneHasStarted);
}

void ZelScreenShotController::OnDestroyed() {
    Signals::Get<GameSceneHasStarted>().RemoveListener(this, &ZelScreenShotController::OnGameSceneHasStarted);
}

void ZelScreenShotController::OnGameSceneHasStarted() {
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(captureCamera);
}

}  // namespace zel
