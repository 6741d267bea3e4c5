/*
 * Connects the settings window's template to the stored preferences, the sound manager and the
 * app-wide signals. OnCreation looks the parts up by name and AddListeners then wires the ones it
 * found, so the lookups must come first. Each opening loads the stored volumes into the sliders,
 * and from then on a slider move is applied and stored at once. Login, logout, account deletion
 * and the tutorial are requested by signal rather than done here. The user rows are redrawn when
 * the window shows and when account or sync signals arrive, behind a visibility test that drops
 * updates for a hidden window.
 */
#include "ui/screens/ZelMainSettingsWindowController.h"

#include "audio/ZelSoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DeviceNativeTTS.h"
#include "frame/ZelConstants.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/widgets/ZelTabWidget.h"
#include "ui/frame/ZelWebPage.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using Corvana::WebService::AccountService::CvnASUser;

namespace zel {

namespace {

// The position is the page index: entry i belongs to "#tabSelectButton" + i and to index i of the
// tab widget. OnCreation reads kPageCount entries, so a new page needs both changed together.
constexpr const char* kPageIds[] = {"#userActivityPage", "#settingsPage", "#helpPage"};

// Takes null, so callers can pass a part the template lacks without testing it first.
void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Reads each direct child's own flag, not its state in the hierarchy. Under a hidden container
// every child is inactive in the hierarchy, so that test would keep a container hidden once it had
// been switched off.
bool AnyChildActive(const GameObject* o) {
    if (!o) return false;
    for (const Transform* child : o->GetTransform().Children())
        if (child->GetGameObject().IsActiveSelf()) return true;
    return false;
}

}  // namespace

void ZelMainSettingsWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    // Pointers found here are tested before use in the rest of the class, so a template without
    // one of these parts loses that part's function and nothing else.
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    for (int i = 0; i < kPageCount; ++i) {
        tabSelectButtons[i] = ui_find::Get<Button>(w, "#tabSelectButton" + std::to_string(i));
        pages[i] = ui_find::Object(w, kPageIds[i]);
        // The scroll view sits on the page object itself. A missing page leaves a null slot, which
        // OpenAsNewOnPropertiesSet skips.
        scrollRects[i] = pages[i] ? pages[i]->GetComponent<ScrollRect>() : nullptr;
    }
    // The pages slide under their tab widget; the tab row's look (its colours and sizes) is the template's.
    tabWidget = ui_find::Get<ZelTabWidget>(w, "#pages");
    tabSelector = ui_find::Get<ZelMainSettingsTabWidgetSelector>(w, "#tabs");
    UA_NotLoggedInInfoRow = ui_find::Object(w, "#notLoggedInInfoRow");
    UA_LoggedInRow = ui_find::Object(w, "#loggedInRow");
    UA_LogInButtonRow = ui_find::Object(w, "#logInButtonRow");
    UA_LogInButton = ui_find::Get<Button>(w, "#logInButton");
    UA_ButtonsRoot = ui_find::Object(w, "#buttonsRoot");
    UA_LogOutRow = ui_find::Object(w, "#logOutRow");
    UA_LogOutButton = ui_find::Get<Button>(w, "#logOutButton");
    UA_DeleteAccountRow = ui_find::Object(w, "#deleteAccountRow");
    UA_DeleteAccountButton = ui_find::Get<Button>(w, "#deleteAccountButton");
    UA_PointText = ui_find::Get<TextGraphic>(w, "#pointText");
    UA_LevelText = ui_find::Get<TextGraphic>(w, "#levelText");
    UA_ProgressRoot = ui_find::Object(w, "#progressRoot");
    UA_RedeemButton = ui_find::Object(w, "#redeemButton");
    UA_TasksListRoot = ui_find::Object(w, "#tasksListRoot");
    UA_BadgesRoot = ui_find::Object(w, "#badgesRoot");
    // The three sliders share the name "#slider", so the row in front of it tells them apart.
    ST_BgmVolumeSlider = ui_find::Get<Slider>(w, "#bgmVolumeRow/#slider");
    ST_SfxVolumeSlider = ui_find::Get<Slider>(w, "#sfxVolumeRow/#slider");
    ST_VocalVolumeSlider = ui_find::Get<Slider>(w, "#vocalVolumeRow/#slider");
    ST_ButtonsRowRoot = ui_find::Object(w, "#buttonsRowRoot");
    ST_DebugButtonRow = ui_find::Object(w, "#debugButtonRow");
    ST_PermissionRowsRoot = ui_find::Object(w, "#permissionRowsRoot");
    ST_AndroidPermissionsRow = ui_find::Object(w, "#androidPermissionsRow");
    ST_PushNotAuthorizedRow = ui_find::Object(w, "#pushNotAuthorizedRow");
    HP_ShowTutorialButton = ui_find::Get<Button>(w, "#showTutorialButton");
    HP_WebsiteButton = ui_find::Get<Button>(w, "#websiteButton");
    HP_PrivacyButton = ui_find::Get<Button>(w, "#privacyButton");
    HP_AgreementButton = ui_find::Get<Button>(w, "#agreementButton");
    // Comes last because the listeners are added after this point and a widget pointer that is
    // still null is skipped there. The qualified call runs the base's version; an unqualified one
    // would enter this class's override, which goes back through CreatedByEngine.
    ZelNewWindowController::OnCreated();
}

void ZelMainSettingsWindowController::AddListeners() {
    using W = ZelMainSettingsWindowController;
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &W::OnCloseClicked);
    // The click event passes no index, hence one small handler for each tab, all ending in
    // SelectTab.
    if (tabSelectButtons[0]) tabSelectButtons[0]->onClick.AddListener(this, &W::OnTab0);
    if (tabSelectButtons[1]) tabSelectButtons[1]->onClick.AddListener(this, &W::OnTab1);
    if (tabSelectButtons[2]) tabSelectButtons[2]->onClick.AddListener(this, &W::OnTab2);
    if (tabWidget) tabWidget->onIndexChanged.AddListener(this, &W::OnTabWidgetIndexChanged);
    if (ST_BgmVolumeSlider) ST_BgmVolumeSlider->onValueChanged.AddListener(this, &W::OnBGMVolumeSliderValueChanged);
    if (ST_SfxVolumeSlider) ST_SfxVolumeSlider->onValueChanged.AddListener(this, &W::OnSFXVolumeSliderValueChanged);
    if (ST_VocalVolumeSlider) ST_VocalVolumeSlider->onValueChanged.AddListener(this, &W::OnVocalVolumeSliderValueChanged);
    if (HP_ShowTutorialButton) HP_ShowTutorialButton->onClick.AddListener(this, &W::OnShowTutorialClicked);
    if (HP_WebsiteButton) HP_WebsiteButton->onClick.AddListener(this, &W::OnWebSiteButtonClicked);
    if (HP_PrivacyButton) HP_PrivacyButton->onClick.AddListener(this, &W::OnPrivacyButtonClicked);
    if (HP_AgreementButton) HP_AgreementButton->onClick.AddListener(this, &W::OnAgreementButtonClicked);
    if (UA_LogInButton) UA_LogInButton->onClick.AddListener(this, &W::HandleLogIn);
    if (UA_LogOutButton) UA_LogOutButton->onClick.AddListener(this, &W::HandleLogOut);
    if (UA_DeleteAccountButton) UA_DeleteAccountButton->onClick.AddListener(this, &W::OnDeleteAccountButtonClicked);
    // These signals are app-wide and can arrive while the window is hidden, so each of their
    // handlers reaches a Visible() test before it touches a row or the loading indicator.
    Signals::Get<OnUiLogInStartedSignal>().AddListener(this, &W::OnUiLogInStarted);
    Signals::Get<OnUiLogInEndedSignal>().AddListener(this, &W::OnUiLogInEnded);
    Signals::Get<CvnASUserObtainedSignal>().AddListener(this, &W::OnUserObtained);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &W::OnUserLoggedOut);
    Signals::Get<CvnASUserReSyncedSignal>().AddListener(this, &W::OnUserReSynced);
    // Whichever of the three lists was synced, the score, task and badge rows are redrawn
    // together.
    Signals::Get<AchievementsSyncedSignal>().AddListener(this, &W::UpdateUserActivityTabActivityRows);
    Signals::Get<TasksSyncedSignal>().AddListener(this, &W::UpdateUserActivityTabActivityRows);
    Signals::Get<RewardsSyncedSignal>().AddListener(this, &W::UpdateUserActivityTabActivityRows);
}

// Asks for the state in the hierarchy, so the window also counts as hidden when a parent is
// switched off while its own flag is still on.
bool ZelMainSettingsWindowController::Visible() const { return GetGameObject().IsActiveInHierarchy(); }

void ZelMainSettingsWindowController::OnPropertiesSet() {
    // Switched off ahead of the base call, so steps the base runs find the row already hidden.
    SetShown(ST_DebugButtonRow, false);
    ZelNewWindowController::OnPropertiesSet();
    // Set without notifying, because the change handlers would otherwise send the value just read
    // back to the sound manager and the preferences.
    if (ST_BgmVolumeSlider) ST_BgmVolumeSlider->SetValueWithoutNotify(ZelPreferenceManager::GetBgmVolume());
    if (ST_SfxVolumeSlider) ST_SfxVolumeSlider->SetValueWithoutNotify(ZelPreferenceManager::GetSfxVolume());
    if (ST_VocalVolumeSlider) ST_VocalVolumeSlider->SetValueWithoutNotify(ZelPreferenceManager::GetVocalVolume());
}

void ZelMainSettingsWindowController::OpenAsNewOnPropertiesSet() {
    for (ScrollRect* s : scrollRects)
        if (s && s->content) {
            // Stopped before the position is reset, or movement left over from a last swipe could
            // carry the content away from the top again.
            s->StopMovement();
            s->content->SetAnchoredPosition({s->content->AnchoredPosition().x, 0.0f});  // its top edge
        }
    // Runs after the scroll reset and outside its loop, so the home page is chosen even if a page
    // has no scroll view.
    if (tabWidget) tabWidget->ResetToHomePage();
}

void ZelMainSettingsWindowController::OnPropertiesSet_AndroidExtra() {
    ZelNewWindowController::OnPropertiesSet_AndroidExtra();
    // The rows are set first because the visibility of their containers is worked out from them
    // below.
    SetShown(ST_AndroidPermissionsRow, false);
    SetShown(ST_PushNotAuthorizedRow, false);
    // The rows' own flags are read because the container may still be hidden from an earlier pass.
    // With both rows just switched off the result is false, and the permission container is hidden
    // with them.
    const bool anyPermissionRow = (ST_AndroidPermissionsRow && ST_AndroidPermissionsRow->IsActiveSelf()) ||
                                  (ST_PushNotAuthorizedRow && ST_PushNotAuthorizedRow->IsActiveSelf());
    SetShown(ST_PermissionRowsRoot, anyPermissionRow);
    // A container without an active child is hidden as well, so it leaves no empty block on the
    // page.
    SetShown(ST_ButtonsRowRoot, AnyChildActive(ST_ButtonsRowRoot));
}

// Brings the window up to date as it shows: the web page button follows the WeChat check, and the
// user rows catch up with account changes whose signals were dropped while the window was hidden.
void ZelMainSettingsWindowController::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    const auto& wechat = engine::Services::Get<ZelMainSettingsWindowServices>().isWechatAvailable;
    if (HP_WebsiteButton) {
        // The function is tested before the call because calling an empty std::function throws.
        // With the service unset the button is therefore off, just as when WeChat is absent.
        const bool on = wechat && wechat();
        HP_WebsiteButton->SetEnabled(on);
        // Switched off, the whole row looks it: its icon and label fade with its ground.
        if (auto* group = HP_WebsiteButton->GetGameObject().GetComponent<CanvasGroup>()) group->alpha = on ? 1.0f : kSwitchedOffAlpha;
    }
    RefreshAllUserRows();
}

int ZelMainSettingsWindowController::CurrentPage() const { return tabWidget ? tabWidget->activeIndex : -1; }

// Clicks before the tab widget is initialised are dropped and not kept for later. The tab buttons
// do no page work themselves: the widget reports the new index through onIndexChanged.
void ZelMainSettingsWindowController::SelectTab(int index) {
    if (tabWidget && tabWidget->bInitialized) tabWidget->SetTabIndex(index);
}
void ZelMainSettingsWindowController::OnTab0() { SelectTab(0); }
void ZelMainSettingsWindowController::OnTab1() { SelectTab(1); }
void ZelMainSettingsWindowController::OnTab2() { SelectTab(2); }

void ZelMainSettingsWindowController::OnTabWidgetIndexChanged(int index) {
    // Page 0 is the one whose rows depend on the user, so the other pages need no redraw when they
    // come into view.
    if (index == 0 && Visible()) UpdateUserActivityTabActivityRows();
}

// Asks for all windows to be closed, not just this one.
void ZelMainSettingsWindowController::OnCloseClicked() { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); }

// The slider's value goes unchanged to both receivers. The preference is written even when there
// is no sound manager, so the choice is kept and shown at the next opening.
void ZelMainSettingsWindowController::OnBGMVolumeSliderValueChanged(float value) {
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->SetBGMVolumePreferenceFromSliderValue(value);
    ZelPreferenceManager::SetBgmVolume(value);
}

void ZelMainSettingsWindowController::OnSFXVolumeSliderValueChanged(float value) {
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->SetSFXVolumePreferenceFromSliderValue(value);
    ZelPreferenceManager::SetSfxVolume(value);
}

void ZelMainSettingsWindowController::OnVocalVolumeSliderValueChanged(float value) {
    // Spoken text comes from the device's own speech engine as well as from the sound manager, so
    // the voice slider has to set both.
    DeviceNativeTTS::SetSpeechVolume(value);
    if (ZelSoundManager::Instance) ZelSoundManager::Instance->SetVocalVolumePreferenceFromSliderValue(value);
    ZelPreferenceManager::SetVocalVolume(value);
}

void ZelMainSettingsWindowController::OnShowTutorialClicked() { Signals::Get<ShowOverlayTutorialWindowSignal>().Dispatch(); }

void ZelMainSettingsWindowController::OnWebSiteButtonClicked() {
    // Read at every click. An empty address ends in a log warning and opens nothing.
    const std::string address = ZelConstants::kAppWebIntroURL();
    if (address.empty()) {
        Log::Warning("the maker's web page has no address (setting \"appWebIntroUrl\")");
        return;
    }
    ZelWebPage::Open(address);
}

// Shows the same text as the consent prompt at launch, but with a single button: reading it here
// neither gives nor withdraws consent.
void ZelMainSettingsWindowController::OnPrivacyButtonClicked() {
    ZelOverlayScrollMessageWindowController::Builder()
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetTitle("用户隐私协议")
        .SetMessage(ZelUtils::GetPrivacyMessage())
        .SetUseRichTextMesh(true)
        .DispatchSignal();
}

void ZelMainSettingsWindowController::OnAgreementButtonClicked() {
    ZelOverlayScrollMessageWindowController::Builder()
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetTitle("用户服务协议")
        .SetMessage(ZelUtils::GetAgreementMessage())
        .DispatchSignal();
}

void ZelMainSettingsWindowController::HandleLogIn() { Signals::Get<ShowOverlayLogInWindowSignal>().Dispatch(); }

void ZelMainSettingsWindowController::OnUiLogInStarted() {
    if (Visible()) Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
}

// The success flag is ignored because the loading indicator must go down after a failed login too.
void ZelMainSettingsWindowController::OnUiLogInEnded(bool) {
    if (Visible()) Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
}

void ZelMainSettingsWindowController::OnUserObtained(CvnASUser&) { RefreshAllUserRows(); }
void ZelMainSettingsWindowController::OnUserLoggedOut(const std::string&) { RefreshAllUserRows(); }
// A re-sync refreshes the score, tasks and badges, while obtaining or losing a user also redraws
// the login and button rows.
void ZelMainSettingsWindowController::OnUserReSynced(CvnASUser&) { UpdateUserActivityTabActivityRows(); }

void ZelMainSettingsWindowController::RefreshAllUserRows() {
    // UpdateUserActivityTabActivityRows repeats this test because signals and the tab widget's
    // handler also call it directly.
    if (!Visible()) return;
    UpdateUserActivityTabLogInRow();
    UpdateUserActivityTabButtonsRow();
    UpdateUserActivityTabActivityRows();
}

// Accounts live in a later part of the app: until then every user is a guest.
void ZelMainSettingsWindowController::UpdateUserActivityTabLogInRow() {
    // The two guest rows and the logged-in row are alternatives, so they are set together and no
    // mixture can be left over.
    SetShown(UA_NotLoggedInInfoRow, true);
    SetShown(UA_LogInButtonRow, true);
    SetShown(UA_LoggedInRow, false);
}

void ZelMainSettingsWindowController::UpdateUserActivityTabButtonsRow() {
    // The rows go off first, then their container is worked out from what is left: with no other
    // active child under it, the container disappears too.
    SetShown(UA_LogOutRow, false);
    SetShown(UA_DeleteAccountRow, false);
    SetShown(UA_ButtonsRoot, AnyChildActive(UA_ButtonsRoot));
}

void ZelMainSettingsWindowController::UpdateUserActivityTabActivityRows() {
    if (!Visible()) return;
    UpdateUserActivityTabUserScoreRow();
    UpdateUserActivityTabTasksRow();
    UpdateUserActivityTabBadgesRow();
}

void ZelMainSettingsWindowController::UpdateUserActivityTabUserScoreRow() {
    // A guest has nothing to redeem and no progress to show, so both parts are hidden, while the
    // two texts stay and say that there are no points and no level yet.
    SetShown(UA_RedeemButton, false);
    if (UA_PointText) UA_PointText->SetText("暂无积分");
    if (UA_LevelText) UA_LevelText->SetText("暂无等级");
    SetShown(UA_ProgressRoot, false);
}

void ZelMainSettingsWindowController::UpdateUserActivityTabTasksRow() { SetShown(UA_TasksListRoot, false); }

// No achievement list exists without the user-activity manager: the row is hidden, not shown empty.
void ZelMainSettingsWindowController::UpdateUserActivityTabBadgesRow() { SetShown(UA_BadgesRoot, false); }

// Only asks; the request goes out from the left button's action, and the right button has no
// action of its own. The rows change later, when CurrentCvnASUserLoggedOutSignal arrives.
void ZelMainSettingsWindowController::HandleLogOut() {
    ZelOverlayMessageWindowBuilder()
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetMessage("退出登录将无法参与成就系统和趣味答题排名。\n确认退出登录吗？")
        .SetAnchor(TextAnchor::MiddleLeft)
        .SetLeftButtonText("退出登录")
        .SetLeftButtonAction([] { Signals::Get<RequestLogOutSignal>().Dispatch(); })
        .SetRightButtonText("取消")
        .DispatchSignal();
}

void ZelMainSettingsWindowController::OnDeleteAccountButtonClicked() {
    // The second confirmation, built when the first one is accepted. Neither lambda captures
    // anything, so they don't depend on this window still being there when the button is pressed.
    auto secondStep = [] {
        ZelOverlayMessageWindowBuilder()
            .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
            .SetMessage("注销账户操作无法逆转，请再次确认是否注销账户")
            .SetAnchor(TextAnchor::MiddleLeft)
            .SetLeftButtonText("确认删除")
            .SetLeftButtonAction([] { Signals::Get<RequestDeleteAccountSignal>().Dispatch(); })
            .SetRightButtonText("取消")
            .DispatchSignal();
    };
    // The first question. Its left button opens another message window, so it is told to close
    // itself before the action runs; the deletion request goes out after both left buttons have
    // been pressed.
    ZelOverlayMessageWindowBuilder()
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetMessage("注销账户会删除您的信息，及所有趣味答题相关的记录。您确定要这么做吗？")
        .SetAnchor(TextAnchor::MiddleLeft)
        .SetLeftButtonText("删除账户")
        .SetLeftButtonCloseSelfThenOpen(true)
        .SetLeftButtonAction(secondStep)
        .SetRightButtonText("取消")
        .DispatchSignal();
}

}  // namespace zel
