#pragma once
// The theme window "Main_ThemeSelect_Window", opened from the home top bar's theme button: one
// button per globe theme (knowledge, geography, history, primordial earth). A tap only marks the
// theme; the confirm button starts the change and the window closes itself once the change has
// ended. The history theme needs its remote pack, history and primordial earth capable hardware.

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
class Image;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline;

class ZelMainThemeSelectWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_ThemeSelect_Window";
    static constexpr int kThemeCount = 4;
    static constexpr const char* kNoPrimordialHardwareMessage = "此设备硬件不支持恐龙包功能。";
    static constexpr const char* kNoHistoryHardwareMessage = "此设备硬件不支持历史包功能。";
    static constexpr const char* kHistoryPackMessage = "需要下载历史包才可以显示";
    static constexpr const char* kSwitchingToast = "切换主题中...";
    // The toast stays alone on screen this long before the slow switch to the geography theme.
    static constexpr float kSlowSwitchToastSeconds = 0.5f;

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainThemeSelectWindowController>& p);

    // Index k belongs to the theme of eEarthTheme value k ("#themeButton0".."#themeButton3",
    // each with its tick "#tick0".."#tick3").
    std::array<engine::ui::Button*, kThemeCount> themeButtons{};
    std::array<engine::ui::Image*, kThemeCount> tickImages{};
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* confirmButton = nullptr;
    // The buttons' own images; their colours at creation are the unchosen colours.
    std::array<engine::ui::Image*, kThemeCount> buttonsBackground{};
    engine::Color selectedThemeColor{1.0f, 0.698f, 0.22f, 1.0f};

    int selectedThemeButtonIndex = 0;
    bool initiatedChangingTheme = false;
    std::array<engine::Color, kThemeCount> deselectedThemeColors{};

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void OnPropertiesSet() override;

    // Each opening starts with the globe's current theme chosen.
    void BuildThemeSelectionMenu();
    void UpdateThemeSelectionMenuOnSelection();
    void OnThemeSelectionThemeButtonClicked(int index);
    void OnThemeSelectionConfirmThemeButtonClicked();
    void UpdateOnThemeChangeEndedEvent(eEarthTheme theme);
    engine::Routine ChangeThemeRoutine(eEarthTheme theme);

protected:
    // Finds the parts by id and takes the unchosen colours, then adds the listeners.
    void OnCreation() override;

private:
    void OnCloseClicked();
    void Choose(int index);
    void SetChosenLook(int k, bool chosen);
    static void ShowRefusal(const char* message);
};

}  // namespace zel
