/*
 * Turns the builder's fields into a dialog record and sends it by signal. Build copies the fields,
 * and DispatchSignal passes the resulting record on, so one builder can be changed and dispatched
 * again.
 */
#include "frame/ZelOverlayMessageWindowProperties.h"

#include "frame/ZelSignals.h"

namespace zel {

// Parameters share the members' names: inside each initialiser's parentheses the name means the
// parameter, so the moves empty the by-value arguments and not the members.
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

// The arguments are matched by position, and neighbours of one type, such as the two flags or the
// two font sizes, would swap without a compile error.
ZelOverlayMessageWindowProperties Builder::Build() const {
    return ZelOverlayMessageWindowProperties(title, message, leftButtonAction, leftButtonText, rightButtonAction,
                                             rightButtonText, textAnchor, style, bLeftCloseSelfThenOpen,
                                             bRightCloseSelfThenOpen, titleFontSize, messageFontSize,
                                             phoneHorizontalLayout);
}

void Builder::DispatchSignal() const {
    // A builder with only its title set sends an empty message, the one-button style and the
    // default button texts.
    ZelOverlayMessageWindowProperties record = Build();
    zel::engine::Signals::Get<ShowOverlayMessageWindowSignal>().Dispatch(record);
}

}  // namespace zel
