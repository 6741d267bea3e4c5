/*
 * Switches off the other device's UI root, then signals that the title UI is ready; a home window
 * hears this, waits half a second, loads the main scene and passes the load progress to its bar.
 */
#include "ui/screens/ZelTitleUIController.h"

#include "engine/core/GameObject.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"

using namespace zel::engine;

namespace zel {

void ZelTitleUIController::OnStarted() {
    GameObject* other = ZelDeviceManager::IsPad ? phoneUIRoot.Get() : padUIRoot.Get();
    if (other) other->SetActive(false);
    Signals::Get<TitleUiIsReadySignal>().Dispatch();
}

void ZelTitleHomeWindowController::OnCreated() {
    Signals::Get<TitleUiIsReadySignal>().AddListener(this, &ZelTitleHomeWindowController::OnTitleUiIsReady);
}


void ZelTitleHomeWindowController::OnTitleUiIsReady() {
    // A window under the root that was just switched off stops here, so the root has to be
    // deactivated before the signal goes out.
    if (!GetGameObject().IsActiveInHierarchy()) return;
    StartRoutineWhenActive(StartLoadingMainScene());
}

Routine ZelTitleHomeWindowController::StartLoadingMainScene() {
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(false);
    co_await WaitSeconds(0.5f);
    if (!ZelGameInstance::Instance) co_return;
    WeakRef<ZelProgressBarWithBoat> bar(progressBar);
    ZelGameInstance::Instance->LoadSceneSingle(ZelConstants::kMainSceneName, [bar](float p) {
        // The bar is held weakly because the load may outlast it; a progress of 0.8 sets it to
        // 0.4.
        if (bar) bar->SetProgress(p * 0.5f, false);
    });
}

}  // namespace zel
