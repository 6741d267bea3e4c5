/*
 * Answers the jigsaw scene's navigation signals by opening windows and swapping panels on the root
 * frame. Once that frame is ready, the UI camera is stacked and the home panel is requested
 * through the signal that OnSwitchToPanel listens to, so AddListeners has to have run by then.
 * Handlers fetch the frame on each call and do nothing without one, except the exit, which then
 * loads the main scene directly.
 */
#include "minigames/ZelJigsawPuzzleUIController.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameInstance.h"
#include "minigames/ZelJigsawPuzzleItemWindowController.h"
#include "minigames/ZelJigsawPuzzleOverlayDifficultySelectWindowController.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/frame/ZelScreenIds.h"

namespace zel {

using namespace engine;
namespace ext = UIFrameExtensions;

void StackUICameraOnMainCamera(Camera* uiCamera) {
    Camera* main = Camera::Main();
    // If the UI camera is itself the main one, going on would make it an overlay of itself.
    if (!uiCamera || !main || main == uiCamera) return;
    uiCamera->isOverlay = true;
    // A repeated call finds the camera already listed and leaves the stack without a second entry.
    for (const WeakRef<Camera>& stacked : main->overlayStack)
        if (stacked.Get() == uiCamera) return;
    main->overlayStack.emplace_back(uiCamera);
}

void OpenExitLoadingWindow(ZelUIController& controller) {
    UIFrame* frame = controller.RootFrame();
    // Screens are registered under an id that depends on the device, so the common id is
    // translated before the lookup.
    if (frame && frame->IsScreenRegistered(ext::DeviceSpecificId(ZelScreenIds::Common_ExitOffSceneLoading_Window))) {
        ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::Common_ExitOffSceneLoading_Window, true);
        return;
    }
    Log::Info("[MiniGames] no exit loading window; loading '" + ZelConstants::kMainSceneName + "'");
    if (ZelGameInstance* game = ZelGameInstance::Instance) game->LoadSceneSingle(ZelConstants::kMainSceneName);
}

ZelJigsawPuzzleUIController::ZelJigsawPuzzleUIController() {
    phoneUISettings = "Phone_JigsawPuzzleUISettings";
    padUISettings = "Pad_JigsawPuzzleUISettings";
}

void ZelJigsawPuzzleUIController::AddListeners() {
    ZelUIController::AddListeners();
    using C = ZelJigsawPuzzleUIController;
    Signals::Get<NavigateToCommonExitLoadingWindowSignal>().AddListener(this, &C::OnNavigateToCommonExitLoadingWindow);
    Signals::Get<MiniGameJigsawPuzzleCategoryButtonClickedSignal>().AddListener(this, &C::OnCategoryButtonClicked);
    Signals::Get<ShowJigsawPuzzleOverlayDifficultySelectWindowSignal>().AddListener(this, &C::OnShowDifficultySelect);
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().AddListener(this, &C::OnSwitchToPanel);
}

void ZelJigsawPuzzleUIController::OnStartRootUIFrameReady() {
    StackUICameraOnMainCamera(uiCamera.Get());
    // Set before the dispatch, so a listener that asks HasInitialized during the switch already
    // gets true.
    rootUiIsReady = true;
    Signals::Get<SwitchToJigsawPuzzlePanelSignal>().Dispatch(ZelJigsawPuzzleManagerTypes::PanelType::Home);
}

void ZelJigsawPuzzleUIController::OnNavigateToWindow(const std::string& universalId) {
    if (UIFrame* frame = RootFrame()) ext::OpenDeviceSpecificWindow(*frame, universalId, true);
}

void ZelJigsawPuzzleUIController::OnNavigateToCommonExitLoadingWindow() { OpenExitLoadingWindow(*this); }

void ZelJigsawPuzzleUIController::OnCategoryButtonClicked(eZelPlaceCategory category) {
    if (UIFrame* frame = RootFrame())
        ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::JigsawPuzzle_Item_Window, std::make_shared<ZelJigsawPuzzleItemWindowProperties>(category), true);
}

// The window's properties hold a pointer to the place, not a copy, so the place has to outlive the
// window.
void ZelJigsawPuzzleUIController::OnShowDifficultySelect(ZelPlaceData& place) {
    if (UIFrame* frame = RootFrame())
        ext::OpenDeviceSpecificWindow(*frame, ZelScreenIds::JigsawPuzzle_OverlayDifficultySelect_Window,
                                      std::make_shared<ZelJigsawPuzzleOverlayDifficultySelectWindowProperties>(&place), true);
}

void ZelJigsawPuzzleUIController::OnSwitchToPanel(ZelJigsawPuzzleManagerTypes::PanelType panel) {
    UIFrame* frame = RootFrame();
    if (!frame) return;
    using P = ZelJigsawPuzzleManagerTypes::PanelType;
    // Other values stop here, because the two choices below would treat anything but Puzzle as
    // Home.
    if (panel != P::Home && panel != P::Puzzle) return;
    const char* from = panel == P::Puzzle ? ZelScreenIds::JigsawPuzzle_Home_Panel : ZelScreenIds::JigsawPuzzle_Puzzle_Panel;
    const char* to = panel == P::Puzzle ? ZelScreenIds::JigsawPuzzle_Puzzle_Panel : ZelScreenIds::JigsawPuzzle_Home_Panel;
    // The other panel need not be open, as on the first switch to Home, hence the test before
    // hiding it.
    if (ext::IsDeviceSpecificPanelOpen(*frame, from)) ext::HideDeviceSpecificPanel(*frame, from, true);
    ext::ShowDeviceSpecificPanel(*frame, to, true);
}

}  // namespace zel
