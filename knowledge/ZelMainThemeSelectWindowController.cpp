/*
 * Lets the user mark one of four globe themes and then apply it. A tap passes hardware and
 * download checks before it moves the marked index, and all buttons are redrawn from that index.
 * Confirming closes all windows if the theme is already current, and otherwise starts a routine
 * that sets it. The signal that a theme change has ended then closes this window. The same index
 * serves the buttons, ticks, colours and theme enum, so their order must agree.
 */
#include "knowledge/ZelMainThemeSelectWindowController.h"

#include <string>

#include "content/ZelAddressableManager.h"
#include "content/ZelDownloadGate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthEnumExtensions.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelAnimatedEffects.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {
// The enum values double as button indexes, which lets the tap handler compare them with the index
// it receives.
constexpr int kPrimordialIndex = static_cast<int>(eEarthTheme::PrimordialEarth);
constexpr int kHistoryIndex = static_cast<int>(eEarthTheme::HistoryEarth);
}  // namespace

void ZelMainThemeSelectWindowController::DescribeProperties(UIProperties<ZelMainThemeSelectWindowController>& p) {
    ZelWindowController<>::DescribeProperties(p);
    p.Field("selectedThemeColor", &ZelMainThemeSelectWindowController::selectedThemeColor);
}

void ZelMainThemeSelectWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    confirmButton = ui_find::Get<Button>(w, "#confirmButton");
    for (int k = 0; k < kThemeCount; ++k) {
        themeButtons[k] = ui_find::Get<Button>(w, "#themeButton" + std::to_string(k));
        tickImages[k] = ui_find::Get<Image>(w, "#tick" + std::to_string(k));
        buttonsBackground[k] = themeButtons[k] ? themeButtons[k]->GetGameObject().GetComponent<Image>() : nullptr;
        // The colour has to be read here, before any selection recolours the button; read later,
        // it could be the chosen colour and the button would never look unchosen again.
        if (buttonsBackground[k]) deselectedThemeColors[k] = buttonsBackground[k]->GetColor();
    }
    ZelWindowController<>::OnCreated();
}

void ZelMainThemeSelectWindowController::AddListeners() {
    using W = ZelMainThemeSelectWindowController;
    ZelWindowController<>::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &W::OnCloseClicked);
    if (confirmButton) confirmButton->onClick.AddListener(this, &W::OnThemeSelectionConfirmThemeButtonClicked);
    for (int k = 0; k < kThemeCount; ++k)
        if (themeButtons[k]) themeButtons[k]->onClick.AddListener(this, [this, k] { OnThemeSelectionThemeButtonClicked(k); });
    Signals::Get<ThemeChangeEndedSignal>().AddListener(this, &W::UpdateOnThemeChangeEndedEvent);
}

void ZelMainThemeSelectWindowController::OnPropertiesSet() {
    ZelWindowController<>::OnPropertiesSet();
    BuildThemeSelectionMenu();
}

void ZelMainThemeSelectWindowController::BuildThemeSelectionMenu() {
    const ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    const int current = themes ? static_cast<int>(themes->CurrentTheme()) : 0;
    // A value outside 0 to 3 falls back to button 0, as does a missing theme manager; a current
    // theme of 2 marks button 2.
    selectedThemeButtonIndex = current >= 0 && current < kThemeCount ? current : 0;
    UpdateThemeSelectionMenuOnSelection();
}

// Each part is tested separately, so a template without a tick or a background image still shows
// the choice through the parts it has. Outlines and their pulses are switched as components, the
// tick as a whole object.
void ZelMainThemeSelectWindowController::SetChosenLook(int k, bool chosen) {
    if (buttonsBackground[k]) buttonsBackground[k]->SetColor(chosen ? selectedThemeColor : deselectedThemeColors[k]);
    if (themeButtons[k]) {
        const GameObject& button = themeButtons[k]->GetGameObject();
        for (Outline* outline : button.GetComponentsInChildren<Outline>(true)) outline->SetEnabled(chosen);
        for (ZelAnimatedOutline* pulse : button.GetComponentsInChildren<ZelAnimatedOutline>(true)) pulse->SetEnabled(chosen);
    }
    if (tickImages[k]) tickImages[k]->GetGameObject().SetActive(chosen);
}

void ZelMainThemeSelectWindowController::UpdateThemeSelectionMenuOnSelection() {
    // Going over all buttons clears the old mark without remembering it: with index 2, buttons 0,
    // 1 and 3 get the unchosen look.
    for (int k = 0; k < kThemeCount; ++k) SetChosenLook(k, k == selectedThemeButtonIndex);
}

void ZelMainThemeSelectWindowController::ShowRefusal(const char* message) {
    ZelOverlayMessageWindowBuilder().SetMessage(message).SetStyle(ZelOverlayMessageWindowProperties::OneButton).DispatchSignal();
}

// Every early return leaves the marked index as it was, so after a refusal or a download prompt
// the earlier choice stays marked. Themes other than the two tested here go straight to Choose.
void ZelMainThemeSelectWindowController::OnThemeSelectionThemeButtonClicked(int index) {
    if (index == kPrimordialIndex) {
        if (!ZelDeviceManager::HasA8) return ShowRefusal(kNoPrimordialHardwareMessage);
    } else if (index == kHistoryIndex) {
        if (!ZelDeviceManager::HasA8) return ShowRefusal(kNoHistoryHardwareMessage);
        // Without an asset manager the download check is skipped and the theme can be marked.
        if (const ZelAddressableManager* assets = ZelAddressableManager::Instance) {
            const auto decision = ZelDownloadGate::DecideForLabel(assets->PendingRemoteAssetsSize(),
                                                                  ZelAddressableManager::kRemoteAssetLabel_historicalPlaceItemAssets);
            // Only this decision stops the tap; any other one falls through to Choose.
            if (decision == ZelDownloadGate::Decision::OfferDownload)
                return ZelDownloadGate::ShowDownloadPrompt({kHistoryPackMessage, "查看"});
        }
    }
    Choose(index);
}

void ZelMainThemeSelectWindowController::Choose(int index) {
    // The index is later cast to a theme, so only 0 to 3 may be stored.
    if (index < 0 || index >= kThemeCount) return;
    selectedThemeButtonIndex = index;
    UpdateThemeSelectionMenuOnSelection();
}

void ZelMainThemeSelectWindowController::OnThemeSelectionConfirmThemeButtonClicked() {
    const ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    const auto chosen = static_cast<eEarthTheme>(selectedThemeButtonIndex);
    // With no manager or no difference there is no change to wait for, so no end signal would
    // close the window; it is closed from here.
    if (!themes || chosen == themes->CurrentTheme()) {
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);
        return;
    }
    (void)StartRoutine(ChangeThemeRoutine(chosen));
}

Routine ZelMainThemeSelectWindowController::ChangeThemeRoutine(eEarthTheme theme) {
    // Set before the wait and before SetTheme, so that the end handler finds it however soon the
    // change finishes.
    initiatedChangingTheme = true;
    const ZelEarthGeoManager* geo = ZelEarthGeoManager::Instance;
    // A missing geo manager counts as a slow switch. The other themes skip the toast and the wait.
    if (theme == eEarthTheme::GeographyEarth && !(geo && geo->CanSwitchToGeographyEarthFast())) {
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch(std::string(kSwitchingToast));
        co_await WaitSeconds(kSlowSwitchToastSeconds);
    }
    // The manager is looked up after the wait instead of being held across it, and is tested again
    // because it may have gone in the meantime.
    if (ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance) themes->SetTheme(theme);
}

void ZelMainThemeSelectWindowController::UpdateOnThemeChangeEndedEvent(eEarthTheme theme) {
    // The toast appears only for a change started in this window, while the closing below also
    // follows a change started elsewhere.
    if (initiatedChangingTheme) {
        const std::string now = "当前主题：" + EarthThemeExtensions::GetDisplayName(theme);
        Log::Info("[ThemeSelect] " + now);
        Signals::Get<ShowToastMessagePanelSignal>().Dispatch(now);
    }
    // Cleared after each change, so a later one started elsewhere shows no toast from here.
    initiatedChangingTheme = false;
    // The close request is sent only while the window is active in the hierarchy, since the signal
    // can also arrive when it is not showing.
    if (GetGameObject().IsActiveInHierarchy()) Signals::Get<RequestCloseWindowSignal>().Dispatch(std::string(kScreenId));
}

void ZelMainThemeSelectWindowController::OnCloseClicked() { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); }

}  // namespace zel
