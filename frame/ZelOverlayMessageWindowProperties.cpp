#include "frame/ZelOverlayMessageWindowProperties.h"

#include "frame/ZelSignals.h"

namespace zel {

ZelOverlayMessageWindowProperties::ZelOverlayMessageWindowProperties(
    std::string title, std::string message, std::function<void()> leftButtonAction, std::string leftButtonText,
    std::function<void()> rightButtonAction, std::string rightButtonText, zel::engine::TextAnchor textAnchorStyle,
    eStyle style, bool bLeftCloseSelfThenOpen, bool bRightCloseSelfThenOpen, int titleFontSize, int messageFontSize,
    bool phoneHorizontalLayout)
    : title(std::move(title)),
      message(std::move(message)),
      textAnchorStyle(textAnchorStyle),
      leftButtonAction(std::move(leftButtonAction)),
      leftButtonText(std::move(leftButtonText)),
      bLeftCloseSelfThenOpen(bLeftCloseSelfThenOpen),
      rightButtonAction(std::move(rightButtonAction)),
      rightButtonText(std::move(rightButtonText)),
      bRightCloseSelfThenOpen(bRightCloseSelfThenOpen),
      style(style),
      titleFontSize(titleFontSize),
      messageFontSize(messageFontSize),
      phoneHorizontalLayout(phoneHorizontalLayout) {}

using Builder = ZelOverlayMessageWindowBuilder;

Builder& Builder::SetTitle(std::string text) {
    title = std::move(text);
    return *this;
}
Builder& Builder::SetMessage(std::string text) {
    message = std::move(text);
    return *this;
}
Builder& Builder::SetStyle(eStyle value) {
    style = value;
    return *this;
}
Builder& Builder::SetAnchor(zel::engine::TextAnchor anchor) {
    textAnchor = anchor;
    return *this;
}
Builder& Builder::SetLeftButtonText(std::string text) {
    leftButtonText = std::move(text);
    return *this;
}
Builder& Builder::SetLeftButtonAction(std::function<void()> action) {
    leftButtonAction = std::move(action);
    return *this;
}
Builder& Builder::SetLeftButtonCloseSelfThenOpen(bool value) {
    bLeftCloseSelfThenOpen = value;
    return *this;
}
Builder& Builder::SetRightButtonText(std::string text) {
    rightButtonText = std::move(text);
    return *this;
}
Builder& Builder::SetRightButtonAction(std::function<void()> action) {
    rightButtonAction = std::move(action);
    return *this;
}
Builder& Builder::SetRightButtonCloseSelfThenOpen(bool value) {
    bRightCloseSelfThenOpen = value;
    return *this;
}
Builder& Builder::SetTitleFontSize(int size) {
    titleFontSize = size;
    return *this;
}
Builder& Builder::SetMessageFontSize(int size) {
    messageFontSize = size;
    return *this;
}
Builder& Builder::SetPhoneHorizontalLayout(bool value) {
    phoneHorizontalLayout = value;
    return *this;
}

ZelOverlayMessageWindowProperties Builder::Build() const {
    return ZelOverlayMessageWindowProperties(title, message, leftButtonAction, leftButtonText, rightButtonAction,
                                             rightButtonText, textAnchor, style, bLeftCloseSelfThenOpen,
                                             bRightCloseSelfThenOpen, titleFontSize, messageFontSize,
                                             phoneHorizontalLayout);
}

void Builder::DispatchSignal() const {
    ZelOverlayMessageWindowProperties record = Build();
    zel::engine::Signals::Get<ShowOverlayMessageWindowSignal>().Dispatch(record);
}

}  // namespace zel
