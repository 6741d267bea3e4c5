#pragma once
// The pop-up window "Common_OverlayAchievementDetails_Window": one achievement's icon (tinted as
// unlocked or locked), title, description, reward, progress for the kinds that count it while it
// is locked, and one line saying it is completed, not yet completed, or needs a login.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"
#include "ui/screens/ZelCommonPanelProperties.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
template <class C>
class UIProperties;
class Button;
class Image;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelCommonOverlayAchievementDetailsWindowController
    : public ZelWindowController<ZelCommonOverlayAchievementDetailsWindowProperties>,
      public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Common_OverlayAchievementDetails_Window";

    engine::WeakRef<engine::ui::Image> iconImage;
    engine::WeakRef<engine::ui::TextGraphic> titleText;
    engine::WeakRef<engine::ui::TextGraphic> detailsText;
    engine::WeakRef<engine::ui::TextGraphic> rewardText;
    engine::WeakRef<engine::ui::TextGraphic> progressText;
    engine::WeakRef<engine::ui::Image> progressFilledImage;
    engine::WeakRef<engine::GameObject> progressRow;
    engine::WeakRef<engine::GameObject> completedTextRow;
    engine::WeakRef<engine::GameObject> notCompletedTextRow;
    engine::WeakRef<engine::GameObject> needLoginTextRow;
    engine::WeakRef<engine::ui::Button> confirmButton;
    // The icon's tints: a locked achievement's picture is greyed.
    engine::Color lockedAchievementSpriteMaterial{0.55f, 0.55f, 0.55f, 0.6f};
    engine::Color unlockedAchievementSpriteMaterial{1, 1, 1, 1};

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelCommonOverlayAchievementDetailsWindowController>& p);

    void OnCreated() override { CreatedByEngine(); }
    void BuildMenu();

protected:
    void AddListeners() override;
    void OnPropertiesSet() override;
    // The template's parts are known: the listeners go on.
    void OnCreation() override { ZelWindowController::OnCreated(); }

private:
    void OnConfirm();
};

}  // namespace zel
