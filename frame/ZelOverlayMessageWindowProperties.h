#pragma once
// The input record of the common modal message dialog and the builder that sends it.
// The dialog itself belongs to the UI; any part can build one and dispatch it by signal.

#include <functional>
#include <string>

#include "engine/scene/TextAnchor.h"
#include "frame/ZelWindowProperties.h"

namespace zel {

class ZelOverlayMessageWindowProperties : public WindowProperties {
public:
    // Which button row the dialog shows (left, right).
    enum eStyle { OneButton = 0, TwoButtons = 1, TwoButtons_Ok_Cancel = 2, TwoButtons_Critical_Cancel = 3 };

    ZelOverlayMessageWindowProperties() = default;
    ZelOverlayMessageWindowProperties(std::string title, std::string message, std::function<void()> leftButtonAction,
                                      std::string leftButtonText, std::function<void()> rightButtonAction,
                                      std::string rightButtonText, zel::engine::TextAnchor textAnchorStyle, eStyle style,
                                      bool bLeftCloseSelfThenOpen, bool bRightCloseSelfThenOpen, int titleFontSize,
                                      int messageFontSize, bool phoneHorizontalLayout);

    std::string title;
    std::string message;
    zel::engine::TextAnchor textAnchorStyle = zel::engine::TextAnchor::MiddleCenter;
    std::function<void()> leftButtonAction;
    std::string leftButtonText;
    // The button leaves the dialog open until the next window opens in its place.
    bool bLeftCloseSelfThenOpen = false;
    std::function<void()> rightButtonAction;
    std::string rightButtonText;
    bool bRightCloseSelfThenOpen = false;
    eStyle style = OneButton;
    // 0 or less: the dialog's own size.
    int titleFontSize = 0;
    int messageFontSize = 0;
    // On a phone: a centred body of fixed width instead of one stretched to the screen.
    bool phoneHorizontalLayout = false;
};

// Fluent builder; DispatchSignal sends a new record of its fields with ShowOverlayMessageWindowSignal.
class ZelOverlayMessageWindowBuilder {
public:
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    ZelOverlayMessageWindowBuilder& SetTitle(std::string text);
    ZelOverlayMessageWindowBuilder& SetMessage(std::string text);
    ZelOverlayMessageWindowBuilder& SetStyle(eStyle style);
    ZelOverlayMessageWindowBuilder& SetAnchor(zel::engine::TextAnchor anchor);
    ZelOverlayMessageWindowBuilder& SetLeftButtonText(std::string text);
    ZelOverlayMessageWindowBuilder& SetLeftButtonAction(std::function<void()> action);
    ZelOverlayMessageWindowBuilder& SetLeftButtonCloseSelfThenOpen(bool value);
    ZelOverlayMessageWindowBuilder& SetRightButtonText(std::string text);
    ZelOverlayMessageWindowBuilder& SetRightButtonAction(std::function<void()> action);
    ZelOverlayMessageWindowBuilder& SetRightButtonCloseSelfThenOpen(bool value);
    ZelOverlayMessageWindowBuilder& SetTitleFontSize(int size);
    ZelOverlayMessageWindowBuilder& SetMessageFontSize(int size);
    ZelOverlayMessageWindowBuilder& SetPhoneHorizontalLayout(bool value);
    // The record DispatchSignal would send.
    ZelOverlayMessageWindowProperties Build() const;
    void DispatchSignal() const;

    std::function<void()> leftButtonAction;
    std::string leftButtonText = "确认";
    bool bLeftCloseSelfThenOpen = false;
    std::function<void()> rightButtonAction;
    std::string rightButtonText = "确认";
    bool bRightCloseSelfThenOpen = false;
    std::string title = "提示";
    std::string message;
    zel::engine::TextAnchor textAnchor = zel::engine::TextAnchor::MiddleCenter;
    eStyle style = ZelOverlayMessageWindowProperties::OneButton;
    int titleFontSize = 0;
    int messageFontSize = 0;
    bool phoneHorizontalLayout = false;
};

}  // namespace zel
