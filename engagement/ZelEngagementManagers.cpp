#include "engagement/ZelEngagementManagers.h"

#include "engine/core/GameObject.h"
#include "engine/scene/LayerMask.h"

using namespace zel::engine;

namespace zel {

void ZelScreenShotController::OnCreated() {
    captureCamera = GetGameObject().GetComponent<Camera>();
    if (!captureCamera) {
        // An overlay for what a screenshot adds (the UI layer); drawing the world from here, the
        // globe's centre, would show the far side's globe items around the globe.
        captureCamera = GetGameObject().AddComponentWith<Camera>([](Camera& c) {
            c.isOverlay = true;
            c.cullingMask = 1 << LayerMask::Register("UI");
        });
    }
    // Stacked over a scene camera, the capture camera must not draw the scene a second time: between
    // captures it draws the interface layer only.
    captureCamera->cullingMask = IdleCullingMask();
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelScreenShotController::OnGameSceneHasStarted);
}

int ZelScreenShotController::IdleCullingMask() { return LayerMask::GetMask({"UI"}); }


void ZelScreenShotController::OnGameSceneHasStarted() {
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(captureCamera);
}

}  // namespace zel
