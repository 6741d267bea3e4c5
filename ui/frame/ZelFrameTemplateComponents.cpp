/*
 * Makes the frame, its layers and the fade transitions available to UI templates by registering
 * each class in the given library under a fixed name.
 */
#include "ui/frame/ZelFrameTemplateComponents.h"

#include "engine/ui/UIProperties.h"
#include "ui/frame/ScreenControllers.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UILayers.h"

using zel::engine::ui::RegisterUIComponent;

namespace zel {

void RegisterFrameTemplateComponents(engine::ui::UITemplateLibrary& library) {
    RegisterUIComponent<UIFrame>(library, "UIFrame");
    RegisterUIComponent<WindowUILayer>(library, "WindowUILayer");
    // The derived pop-up layer is registered, not its base WindowParaLayer, so layers built from
    // this name also send the background signal.
    RegisterUIComponent<ZelWindowParaLayer>(library, "ZelWindowParaLayer");
    RegisterUIComponent<WindowOverlayLayer>(library, "WindowOverlayLayer");
    RegisterUIComponent<PanelUILayer>(library, "PanelUILayer");
    RegisterUIComponent<ZelWindowFadeTransition>(library, "ZelWindowFadeTransition");
    RegisterUIComponent<SimpleFadeTransition>(library, "SimpleFadeTransition");
}

}  // namespace zel
