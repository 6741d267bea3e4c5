#pragma once
// The input record of the common modal message dialog and the builder that sends it.
// The dialog itself belongs to the UI; any part can build one and dispatch it by signal.

#include <functional>
#include <string>
#include <utility>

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

// What the builders of the message dialogs have in common: a title, a message, the two buttons,
// the style, the anchor and font sizes, each set fluently (Derived is the builder itself).
template <class Derived>
class ZelMessageDialogBuilderBase {
public:
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    Derived& SetTitle(std::string text) { return Set(title, std::move(text)); }
    Derived& SetMessage(std::string text) { return Set(message, std::move(text)); }
    Derived& SetStyle(eStyle value) { return Set(style, value); }
    Derived& SetAnchor(zel::engine::TextAnchor anchor) { return Set(textAnchor, anchor); }
    Derived& SetLeftButtonText(std::string text) { return Set(leftButtonText, std::move(text)); }
    Derived& SetLeftButtonAction(std::function<void()> action) { return Set(leftButtonAction, std::move(action)); }
    Derived& SetLeftButtonCloseSelfThenOpen(bool value) { return Set(bLeftCloseSelfThenOpen, value); }
    Derived& SetRightButtonText(std::string text) { return Set(rightButtonText, std::move(text)); }
    Derived& SetRightButtonAction(std::function<void()> action) { return Set(rightButtonAction, std::move(action)); }
    Derived& SetRightButtonCloseSelfThenOpen(bool value) { return Set(bRightCloseSelfThenOpen, value); }
    Derived& SetTitleFontSize(int size) { return Set(titleFontSize, size); }
    Derived& SetMessageFontSize(int size) { return Set(messageFontSize, size); }

    std::function<void()> leftButtonAction;
    std::string leftButtonText = "确认";
    bool bLeftCloseSelfThenOpen = false;
    std::function<void()> rightButtonAction;
    std::string rightButtonText = "确认";
    bool bRightCloseSelfThenOpen = false;
    std::string title = "提示";
    std::string message;
    zel::engine::TextAnchor textAnchor;
    eStyle style = ZelOverlayMessageWindowProperties::OneButton;
    int titleFontSize = 0;
    int messageFontSize = 0;

protected:
    explicit ZelMessageDialogBuilderBase(zel::engine::TextAnchor anchor) : textAnchor(anchor) {}
    template <class Field, class Value>
    Derived& Set(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        return static_cast<Derived&>(*this);
    }
};

// Fluent builder; DispatchSignal sends a new record of its fields with ShowOverlayMessageWindowSignal.
class ZelOverlayMessageWindowBuilder : public ZelMessageDialogBuilderBase<ZelOverlayMessageWindowBuilder> {
public:
    ZelOverlayMessageWindowBuilder() : ZelMessageDialogBuilderBase(zel::engine::TextAnchor::MiddleCenter) {}
    ZelOverlayMessageWindowBuilder& SetPhoneHorizontalLayout(bool value) { return Set(phoneHorizontalLayout, value); }
    // The record DispatchSignal would send.
    ZelOverlayMessageWindowProperties Build() const;
    void DispatchSignal() const;

    bool phoneHorizontalLayout = false;
};

}  // namespace zel
