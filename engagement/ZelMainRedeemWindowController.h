#pragma once
// The window "Main_Redeem_Window": the point rewards a signed-in user can redeem, one row each
// (icon, title, price, a note, a details button, and the redeem button or, once redeemed, the
// code), under the user's points. A guest or a missing reward list sees why there is nothing.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
class Button;
class Image;
class RectTransform;
class RichText;
class ScrollRect;
class TextGraphic;
}  // namespace zel::engine::ui
namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

class ZelReward;

// One row of the list.
class ZelMainRedeemItemRowWidget : public engine::Component {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelMainRedeemItemRowWidget>& p);

    engine::WeakRef<engine::ui::Image> icon;
    engine::WeakRef<engine::ui::TextGraphic> titleText;
    engine::WeakRef<engine::ui::TextGraphic> scoreText;
    engine::WeakRef<engine::ui::RichText> extraText;
    engine::WeakRef<engine::ui::Button> redeemButton;
    engine::WeakRef<engine::ui::TextGraphic> codeText;
    engine::WeakRef<engine::ui::Button> detailsButton;

    void SetRedeemItem(ZelReward& reward, int detailsTitleFontSize, int detailsMessageFontSize);
};

class ZelMainRedeemWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Redeem_Window";
    static constexpr const char* kNoRewardsText = "没有可兑换物品，请查看网络";
    static constexpr const char* kGuestText = "没有登录，无法兑换";

    static void DescribeProperties(engine::ui::UIProperties<ZelMainRedeemWindowController>& p);

    engine::WeakRef<engine::ui::Button> closeButton;
    engine::WeakRef<engine::ui::TextGraphic> titlePointText;
    engine::WeakRef<engine::ui::RectTransform> itemsRoot;
    engine::WeakRef<engine::ui::ScrollRect> scrollRect;
    // The name of the template of one row (with a ZelMainRedeemItemRowWidget).
    std::string redeemItemRowTemplate;
    int detailsWindowTitleFontSize = 0;
    int detailsWindowMessageFontSize = 0;

    void OnCreated() override { CreatedByEngine(); }

    void BuildRedeemMenu();
    // The rows made so far, in order (shown or hidden).
    const std::vector<engine::WeakRef<ZelMainRedeemItemRowWidget>>& Rows() const { return rows_; }

protected:
    void AddListeners() override;
    void WhileShowing() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;
    void OnCreation() override { ZelNewWindowController::OnCreated(); }

private:
    void OnCloseClicked();
    void OnRewardRedeemCompleted(ZelReward& reward);
    void UpdateOnCvnASUserReSynced(Corvana::WebService::AccountService::CvnASUser& user);
    std::vector<engine::WeakRef<ZelMainRedeemItemRowWidget>> rows_;
};

}  // namespace zel
