/*
 * Brings up the picture-reveal scene's home panel and handles leaving the scene. The controller
 * shows the panel once the root frame is ready; the panel's back button raises signals instead of
 * calling the controller. The controller listens for the second of these and opens the exit
 * loading window, so AddListeners has to have run on both before a click has its full effect.
 */
#include "minigames/ZelPictureRevealUIController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelJigsawPuzzleUIController.h"
#include "minigames/ZelMiniGameManagers.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/frame/ZelScreenIds.h"
#include "ui/frame/ZelUIFind.h"

namespace zel {

using namespace engine;
namespace ext = UIFrameExtensions;

ZelPictureRevealUIController::ZelPictureRevealUIController() {
    phoneUISettings = "Phone_PictureRevealUISettings";
    padUISettings = "Pad_PictureRevealUISettings";
}

void ZelPictureRevealUIController::AddListeners() {
    ZelUIController::AddListeners();
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().AddListener(this, &ZelPictureRevealUIController::OnNavigateToCommonExitLoadingWindow);
}

void ZelPictureRevealUIController::OnStartRootUIFrameReady() {
    StackUICameraOnMainCamera(uiCamera.Get());
    // Set before the frame check, so HasInitialized reports true even when there is no root frame
    // and no panel can be shown.
    rootUiIsReady = true;
    UIFrame* frame = RootFrame();
    if (!frame) return;
    if (ext::IsDeviceSpecificPanelOpen(*frame, ZelScreenIds::PictureReveal_Home_Panel))
        ext::HideDeviceSpecificPanel(*frame, ZelScreenIds::PictureReveal_Home_Panel, true);
    ext::ShowDeviceSpecificPanel(*frame, ZelScreenIds::PictureReveal_Home_Panel, true);
}

void ZelPictureRevealUIController::OnNavigateToWindow(const std::string& universalId) {
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, universalId, true);
}

void ZelPictureRevealUIController::OnNavigateToCommonExitLoadingWindow() { OpenExitLoadingWindow(*this); }

void ZelPictureRevealHomePanelController::OnCreation() {
    GameObject& root = GetGameObject();
    topBarPanel = ui_find::Object(root, "#topBar");
    backToMainButton = ui_find::Get<ui::Button>(root, "#backToMain");
    ZelPanelController::OnCreated();
}

void ZelPictureRevealHomePanelController::AddListeners() {
    ZelPanelController::AddListeners();
    if (backToMainButton) backToMainButton->onClick.AddListener(this, &ZelPictureRevealHomePanelController::OnBackToMain);
}

void ZelPictureRevealHomePanelController::OnBackToMain() {
    // The scene's manager holds nothing to clean up.
    Signals::Get<MiniGamePictureRevealSceneAboutToLeaveSignal>().Dispatch();
    // The bar is hidden between the two signals: listeners of the leave signal still find it
    // shown, and it is gone before the loading window is requested.
    if (topBarPanel) topBarPanel->SetActive(false);
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().Dispatch();
}

}  // namespace zel
