#pragma once
// The home top bar "Main_Home_TopBar_Panel" over the globe: the theme button in the theme's
// colours, settings, quiz and content-download buttons, the badge with the number of tasks that
// can be done now, and in the primordial theme the all-dinosaurs button. The download button
// shows while remote content is pending, pulses while it downloads and shows the outcome.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Services.h"
#include "engine/core/Color.h"
#include "frame/ZelSharedEnums.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
}  // namespace zel::engine
namespace zel::engine::ui {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RichText;
class TextGraphic;
}  // namespace zel::engine::ui

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

// What the bar needs of the accounts of the engagement folder (engine::Services); unset, every
// user is a guest.
struct ZelMainHomeTopBarPanelServices {
    static constexpr const char* kConsumer = "ZelMainHomeTopBarPanelController";
    // The number of tasks the signed-in user can do now; none for a guest or without a task list.
    std::function<std::optional<int>()> doableTaskCount;
    template <class Check>
    void Describe(Check& check) const {
        check("doableTaskCount", doableTaskCount);
    }
};

class ZelMainHomeTopBarPanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Home_TopBar_Panel";
    static constexpr const char* kThemeSelectWindow = "Main_ThemeSelect_Window";

    // The colours of the theme button for one theme.
    struct ThemeColours {
        engine::Color outerBG, innerBG, innerTextGradient;
    };

    engine::ui::CanvasGroup* rootCanvasGroup = nullptr;
    engine::ui::Button* changeThemeButton = nullptr;
    engine::ui::Button* settingButton = nullptr;
    engine::ui::Button* downloadButton = nullptr;
    engine::ui::Button* quizButton = nullptr;
    engine::ui::Button* allDinosaursButton = nullptr;
    engine::ui::RichText* changeThemeButtonInnerText = nullptr;
    engine::ui::RichText* changeThemeButtonOutterText = nullptr;
    engine::ui::Image* changeThemeOutterBG = nullptr;
    engine::ui::Image* changeThemeInnerBG = nullptr;
    // Knowledge, geography, history, primordial.
    std::array<ThemeColours, 4> themeColours{};
    engine::ui::Image* taskNumberIndicator = nullptr;
    engine::ui::TextGraphic* taskNumberText = nullptr;
    // The root button of the epoch chronology bar of the primordial theme, when the scene has one.
    engine::ui::Button* primordialEpochChronologyBarButton = nullptr;
    engine::GameObject* primordialEpochChronologyBar = nullptr;
    engine::ui::Image* downloadButtonImage = nullptr;
    engine::ui::Animator* downloadButtonAnimator = nullptr;
    std::shared_ptr<engine::Sprite> downloadStartSprite, downloadCompleteSprite;
    float androidPosYOffset = -30.0f;
    bool doneOneTimeAndroidExtra = false;

    void OnCreated() override { CreatedByEngine(); }

    void AddListeners() override;
    void OnPropertiesSet() override;
    // On phones, the first time: the bar moves to androidPosYOffset.
    void OnPropertiesSet_AndroidExtra() override;
    void RegisterEventsOnPreparingForStart() override;
    void UnregisterEventsOnSceneLeaving() override;

    void UpdateChangeThemeButton(eEarthTheme theme);
    void UpdateOnThemeChangeBeganEvent(eEarthTheme theme);
    void UpdateOnThemeChangeEndedEvent(eEarthTheme theme);
    void UpdateTaskNumberIndicator();
    void UpdateDownloadButtonFromRemoteAssetDownloadSize();
    void UpdateOnDownloadCompletedEvent(bool success);
    void SetEnableButtonRaycast(bool on);

    // "知识", "地理", "历史", "恐龙" for the four themes; "" otherwise.
    static const char* ThemeDisplayName(eEarthTheme theme);

protected:
    // Finds the parts under the bar's object, hides the download button and the badge, then adds
    // the listeners.
    void OnCreation() override;

private:
    bool Visible() const;
    void OnChangeTheme();
    void OnSetting();
    void OnQuiz();
    void OnDownload();
    void OnAllDinosaurs();
    void OnHeadingWindowWhileShowing();
    void OnHeadingWindowWhileHiding();
    void OnDownloadRemoteAssetStarted();
    void OnDownloadConfirmed();
    void OnUserObtained(Corvana::WebService::AccountService::CvnASUser&) { UpdateTaskNumberIndicatorWhileVisible(); }
    void OnUserLoggedOut(const std::string&) { UpdateTaskNumberIndicatorWhileVisible(); }
    void UpdateTaskNumberIndicatorWhileVisible();
    void OnTouchStarted() { SetEnableButtonRaycast(false); }
    void OnTouchEnded() { SetEnableButtonRaycast(true); }

    bool listeningToManager_ = false;
};

}  // namespace zel
