#pragma once
// The settings window "Main_Settings_Window", opened from the home top bar: three pages behind a
// tab row. Page 0, the user's activity: the login state, points, level, tasks and badges (a guest
// sees the login row and "暂无积分" / "暂无等级"); page 1, the settings: the music, effects and
// voice volumes, stored in the preferences and applied to the sound manager at once; page 2, the
// help: the tutorial, the maker's web page and the privacy and service agreements.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Services.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class Image;
class RawImage;
class RichText;
class ScrollRect;
class Slider;
class TextGraphic;
}  // namespace zel::engine::ui

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

class ZelLogInUserHeadImageSetting;
class ZelMainSettingsTabWidgetSelector;
class ZelTabWidget;

// What the user page shows of the signed-in user.
struct ZelSettingsUserView {
    std::string id;
    // As the account manager displays it (never empty).
    std::string nickname;
    std::string profileUrl;
    // weixin 1, apple 2, huawei 3, else 0.
    int platform = 0;
    int score = 0;
    int points = 0;
};

// One row of the task list.
struct ZelSettingsTaskView {
    std::string icon;
    std::string title;
    std::string buttonText;
    int rewardScore = 0;
    bool canDo = false;
    std::function<void()> doTask;
};

// One achievement badge; a click shows its details.
struct ZelSettingsBadgeView {
    std::string icon;
    std::string title;
    bool unlocked = false;
    std::function<void()> showDetails;
};

// What the window needs of the engagement folder (engine::Services); unset, the window does
// without (every user a guest, no tasks and no badges).
struct ZelMainSettingsWindowServices {
    static constexpr const char* kConsumer = "ZelMainSettingsWindowController";
    // Whether WeChat is on the device (the web page button works only then).
    std::function<bool()> isWechatAvailable;
    // The signed-in user; none for a guest.
    std::function<std::optional<ZelSettingsUserView>()> signedInUser;
    // The level's name for a score.
    std::function<std::string(int score)> levelName;
    // The points still needed for the next level (the largest 32-bit number at the top level) and
    // the fraction of the way there.
    std::function<void(int score, int& pointsNeeded, float& fraction)> nextLevelScoreNeeded;
    // The user's tasks; none while the list is missing.
    std::function<std::optional<std::vector<ZelSettingsTaskView>>()> tasks;
    // The achievements (merged with the user's, else as shipped); none while there is no list.
    std::function<std::optional<std::vector<ZelSettingsBadgeView>>()> badges;
    template <class Check>
    void Describe(Check& check) const {
        check("isWechatAvailable", isWechatAvailable);
        check("signedInUser", signedInUser);
        check("levelName", levelName);
        check("nextLevelScoreNeeded", nextLevelScoreNeeded);
        check("tasks", tasks);
        check("badges", badges);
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
    engine::ui::TextGraphic* UA_UserNicknameText = nullptr;
    engine::ui::TextGraphic* UA_AsUserIdText = nullptr;
    engine::ui::Image* UA_DefaultUserImage = nullptr;
    engine::ui::RawImage* UA_RealUserImage = nullptr;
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
    engine::ui::TextGraphic* UA_NextLevelNeededText = nullptr;
    engine::ui::TextGraphic* UA_LevelProgressText = nullptr;
    engine::ui::Image* UA_ProgressFillImage = nullptr;
    engine::GameObject* UA_RedeemButton = nullptr;
    engine::GameObject* UA_TasksListRoot = nullptr;
    engine::GameObject* UA_BadgesRoot = nullptr;
    engine::GameObject* UA_BadgesRootGLG = nullptr;
    // Templates of one task row and one badge.
    std::string UA_TaskRowTemplate = "SettingsTaskRow";
    std::string UA_BadgeItemTemplate = "SettingsBadge";
    // The default head picture (a guest's, and a user's whose picture did not come).
    std::shared_ptr<ZelLogInUserHeadImageSetting> headImageSetting;
    // The badge picture's tints: a locked one is greyed.
    engine::Color lockedAchievementSpriteMaterial{0.62f, 0.66f, 0.70f, 1.0f};
    engine::Color unlockedAchievementSpriteMaterial{1.0f, 0.70f, 0.22f, 1.0f};
    // The nickname's width budget (ASCII weighs half).
    static constexpr float kNicknameBudget = 12;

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
    void OnRedeemClicked();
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
    static std::optional<ZelSettingsUserView> SignedInUser();
    static void SetTask(engine::GameObject& row, const ZelSettingsTaskView& task);
    static void ShowSprite(engine::ui::Image* image, const std::string& key);
};

}  // namespace zel
