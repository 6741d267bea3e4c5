#pragma once
// The input record of the common modal message dialog and the builder that sends it.
// The dialog itself belongs to the UI; any part can build one and dispatch it by signal.

#include <functional>
#include <string>

#include "engine/scene/TextAnchor.h"

namespace zel {

class ZelOverlayMessageWindowProperties {
public:
    enum eStyle { OneButton = 0, TwoButtons = 1, TwoButtons_Ok_Cancel = 2, TwoButtons_Critical_Cancel = 3 };

    std::string title = "提示";
    std::string message;
    std::string leftButtonText = "确认";
    std::string rightButtonText = "确认";
    std::function<void()> leftButtonAction;
    std::function<void()> rightButtonAction;
    bool leftButtonCloseSelfThenOpen = false;
    zel::engine::TextAnchor anchor = zel::engine::TextAnchor::MiddleCenter;
    eStyle style = OneButton;
};

// Fluent builder; DispatchSignal sends a copy with ShowOverlayMessageWindowSignal.
class ZelOverlayMessageWindowBuilder {
public:
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    ZelOverlayMessageWindowBuilder& SetTitle(std::string text);
    ZelOverlayMessageWindowBuilder& SetMessage(std::string text);
    ZelOverlayMessageWindowBuilder& SetStyle(eStyle style);
    ZelOverlayMessageWindowBuilder& SetLeftButtonText(std::string text);
    ZelOverlayMessageWindowBuilder& SetRightButtonText(std::string text);
    ZelOverlayMessageWindowBuilder& SetLeftButtonAction(std::function<void()> action);
    ZelOverlayMessageWindowBuilder& SetRightButtonAction(std::function<void()> action);
    ZelOverlayMessageWindowBuilder& SetLeftButtonCloseSelfThenOpen(bool value);
    ZelOverlayMessageWindowBuilder& SetAnchor(zel::engine::TextAnchor anchor);
    const ZelOverlayMessageWindowProperties& Properties() const { return properties_; }
    void DispatchSignal() const;

private:
    ZelOverlayMessageWindowProperties properties_;
};

}  // namespace zel
