#pragma once
// The picture-reveal scene's UI: its controller, which stacks the frame over the scene's camera
// and shows the home panel, and that panel, "PictureReveal_Home_Panel", whose one control leads
// back to the globe scene.

#include <string>

#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"
#include "ui/screens/ZelUIController.h"

namespace zel::engine {
class GameObject;
namespace ui {
class Button;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

class ZelPictureRevealUIController : public ZelUIController {
public:
    ZelPictureRevealUIController();
    bool rootUiIsReady = false;

    void AddListeners() override;
    bool HasInitialized() override { return rootUiIsReady; }
    // The home panel is hidden when open, then shown: opening the scene always shows it afresh.
    void OnStartRootUIFrameReady() override;
    void OnNavigateToWindow(const std::string& universalId) override;
    void OnNavigateToCommonExitLoadingWindow();
};

class ZelPictureRevealHomePanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    engine::GameObject* topBarPanel = nullptr;
    engine::ui::Button* backToMainButton = nullptr;

    void OnCreated() override { CreatedByEngine(); }
    void OnBackToMain();

protected:
    void OnCreation() override;
    void AddListeners() override;
};

}  // namespace zel
