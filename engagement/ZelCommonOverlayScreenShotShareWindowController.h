#pragma once
// The pop-up window "Common_OverlayScreenShotShare_Window": the screenshot just captured, and two
// buttons that share it to WeChat moments or to a chat (usable only with WeChat on the device).
// The picture is read from the capture file each showing and released when the window hides.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engagement/ZelScreenShotController.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
class Button;
class RawImage;
}  // namespace zel::engine::ui

namespace zel {

class ZelCommonOverlayScreenShotShareWindowController
    : public ZelWindowController<ZelCommonOverlayScreenShotShareWindowProperties>,
      public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Common_OverlayScreenShotShare_Window";

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonOverlayScreenShotShareWindowController>& p);

    engine::WeakRef<engine::ui::Button> closeButton;
    engine::WeakRef<engine::ui::RawImage> capturedImage;
    engine::WeakRef<engine::ui::Button> groupButton;
    engine::WeakRef<engine::ui::Button> momentButton;

    void OnCreated() override { CreatedByEngine(); }

    // Whether the captured picture is on show.
    bool HasPicture() const;

protected:
    void AddListeners() override;
    void WhileHiding() override;
    void WhileShowing() override;
    void OnCreation() override { ZelWindowController::OnCreated(); }

private:
    void OnCloseButtonClicked();
    void OnMomentButtonClicked();
    void OnGroupButtonClicked();
    engine::RoutineHandle load_;
};

}  // namespace zel
