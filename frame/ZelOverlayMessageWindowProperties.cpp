#include "frame/ZelOverlayMessageWindowProperties.h"

#include "frame/ZelSignals.h"

namespace zel {

using Builder = ZelOverlayMessageWindowBuilder;

Builder& Builder::SetTitle(std::string text) {
    properties_.title = std::move(text);
    return *this;
}
Builder& Builder::SetMessage(std::string text) {
    properties_.message = std::move(text);
    return *this;
}
Builder& Builder::SetStyle(eStyle style) {
    properties_.style = style;
    return *this;
}
Builder& Builder::SetLeftButtonText(std::string text) {
    properties_.leftButtonText = std::move(text);
    return *this;
}
Builder& Builder::SetRightButtonText(std::string text) {
    properties_.rightButtonText = std::move(text);
    return *this;
}
Builder& Builder::SetLeftButtonAction(std::function<void()> action) {
    properties_.leftButtonAction = std::move(action);
    return *this;
}
Builder& Builder::SetRightButtonAction(std::function<void()> action) {
    properties_.rightButtonAction = std::move(action);
    return *this;
}
Builder& Builder::SetLeftButtonCloseSelfThenOpen(bool value) {
    properties_.leftButtonCloseSelfThenOpen = value;
    return *this;
}
Builder& Builder::SetAnchor(zel::engine::TextAnchor anchor) {
    properties_.anchor = anchor;
    return *this;
}

void Builder::DispatchSignal() const {
    ZelOverlayMessageWindowProperties copy = properties_;
    zel::engine::Signals::Get<ShowOverlayMessageWindowSignal>().Dispatch(copy);
}

}  // namespace zel
