#pragma once
// The settings window "Main_Settings_Window", opened from the home top bar: three pages behind a
// tab row. Page 0, the user's activity: the login state, points, level, tasks and badges (a guest
// sees the login row and "暂无积分" / "暂无等级"); page 1, the settings: the music, effects and
// voice volumes, stored in the preferences and applied to the sound manager at once; page 2, the
// help: the tutorial, the maker's web page and the privacy and service agreements.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Services.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class ScrollRect;
class Slider;
class TextGraphic;
}  // namespace zel::engine::ui

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

class ZelMainSettingsTabWidgetSelector;
class ZelTabWidget;

// What the window needs of the social-media manager of the engagement folder (engine::Services);
// unset, the window does without.
struct ZelMainSettingsWindowServices {
    static constexpr const char* kConsumer = "ZelMainSettingsWindowController";
    // Whether WeChat is on the device (the web page button works only then).
    std::function<bool()> isWechatAvailable;
    template <class Check>
    void Describe(Check& check) const {
        check("isWechatAvailable", isWechatAvailable);
    }
};

class ZelMainSettingsWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Settings_Window";
    static constexpr int kPageCount = 3;
    // The opacity of a help row whose button is switched off.
    static constexpr float kSwitchedOffAlpha = 0.45f;

    engine::ui::Button* closeButton = nullptr;
    // The pages slide under their tab widget ("#pages"); the tab row's look follows the page.
    ZelTabWidget* tabWidget = nullptr;
    ZelMainSettingsTabWidgetSelector* tabSelector = nullptr;
    std::array<engine::ui::Button*, kPageCount> tabSelectButtons{};
    std::array<engine::GameObject*, kPageCount> pages{};
    std::array<engine::ui::ScrollRect*, kPageCount> scrollRects{};

    // User-activity page.
    engine::GameObject* UA_NotLoggedInInfoRow = nullptr;
    engine::GameObject* UA_LoggedInRow = nullptr;
    engine::GameObject* UA_LogInButtonRow = nullptr;
    engine::ui::Button* UA_LogInButton = nullptr;
    engine::GameObject* UA_LogOutRow = nullptr;
    engine::ui::Button* UA_LogOutButton = nullptr;
    engine::GameObject* UA_DeleteAccountRow = nullptr;
    engine::ui::Button* UA_DeleteAccountButton = nullptr;
    engine::GameObject* UA_ButtonsRoot = nullptr;
    engine::ui::TextGraphic* UA_PointText = nullptr;
    engine::ui::TextGraphic* UA_LevelText = nullptr;
    engine::GameObject* UA_ProgressRoot = nullptr;
    engine::GameObject* UA_RedeemButton = nullptr;
    engine::GameObject* UA_TasksListRoot = nullptr;
    engine::GameObject* UA_BadgesRoot = nullptr;

    // Settings page.
    engine::ui::Slider* ST_BgmVolumeSlider = nullptr;
    engine::ui::Slider* ST_SfxVolumeSlider = nullptr;
    engine::ui::Slider* ST_VocalVolumeSlider = nullptr;
    engine::GameObject* ST_ButtonsRowRoot = nullptr;
    engine::GameObject* ST_DebugButtonRow = nullptr;
    engine::GameObject* ST_PermissionRowsRoot = nullptr;
    engine::GameObject* ST_AndroidPermissionsRow = nullptr;
    engine::GameObject* ST_PushNotAuthorizedRow = nullptr;

    // Help page.
    engine::ui::Button* HP_ShowTutorialButton = nullptr;
    engine::ui::Button* HP_WebsiteButton = nullptr;
    engine::ui::Button* HP_PrivacyButton = nullptr;
    engine::ui::Button* HP_AgreementButton = nullptr;

    void OnCreated() override { CreatedByEngine(); }

    void AddListeners() override;
    void OnPropertiesSet() override;
    void WhileShowing() override;
    void OnPropertiesSet_AndroidExtra() override;
    void DefaultSetUpOnPropertiesSet() override {}
    // A fresh opening: page 0, every page scrolled to its top.
    void OpenAsNewOnPropertiesSet() override;

    // The page shown (-1 before the tab widget has its width).
    int CurrentPage() const;
    void OnTabWidgetIndexChanged(int index);

    void OnBGMVolumeSliderValueChanged(float value);
    void OnSFXVolumeSliderValueChanged(float value);
    void OnVocalVolumeSliderValueChanged(float value);

    void UpdateUserActivityTabLogInRow();
    void UpdateUserActivityTabButtonsRow();
    void UpdateUserActivityTabActivityRows();
    void UpdateUserActivityTabUserScoreRow();
    void UpdateUserActivityTabTasksRow();
    void UpdateUserActivityTabBadgesRow();

    void HandleLogOut();
    void OnDeleteAccountButtonClicked();

protected:
    // Finds the parts under the window's object and sets up its tabs, then adds the listeners.
    void OnCreation() override;

private:
    void OnCloseClicked();
    void OnTab0();
    void OnTab1();
    void OnTab2();
    void SelectTab(int index);
    void OnShowTutorialClicked();
    void OnWebSiteButtonClicked();
    void OnPrivacyButtonClicked();
    void OnAgreementButtonClicked();
    void HandleLogIn();
    void OnUiLogInStarted();
    void OnUiLogInEnded(bool success);
    void OnUserObtained(Corvana::WebService::AccountService::CvnASUser& user);
    void OnUserLoggedOut(const std::string& userId);
    void OnUserReSynced(Corvana::WebService::AccountService::CvnASUser& user);
    void RefreshAllUserRows();
    bool Visible() const;
};

}  // namespace zel
