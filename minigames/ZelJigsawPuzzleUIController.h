#pragma once
// The jigsaw scene's UI controller: its own screen frame (laid out landscape on a phone too, which
// turns for the scene) stacked over the scene's camera, the switch between the home and puzzle
// panels, and the category list, the difficulty overlay and the exit-loading window opened on
// request.

#include <string>

#include "content/ZelPlaceData.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelUIController.h"

namespace zel {

class ZelJigsawPuzzleUIController : public ZelUIController {
public:
    ZelJigsawPuzzleUIController();
    bool rootUiIsReady = false;

    void AddListeners() override;
    bool HasInitialized() override { return rootUiIsReady; }
    void OnStartRootUIFrameReady() override;
    void OnNavigateToWindow(const std::string& universalId) override;

    void OnNavigateToCommonExitLoadingWindow();
    void OnCategoryButtonClicked(eZelPlaceCategory category);
    void OnShowDifficultySelect(ZelPlaceData& place);
    void OnSwitchToPanel(ZelJigsawPuzzleManagerTypes::PanelType panel);
};

// Stacks a scene's UI camera over the main camera, so the frame draws over what the scene shows.
void StackUICameraOnMainCamera(engine::Camera* uiCamera);
// Opens the exit-loading window of the frame, which takes the app back to the globe scene; without
// one the globe scene loads at once.
void OpenExitLoadingWindow(ZelUIController& controller);

}  // namespace zel
