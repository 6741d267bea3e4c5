/*
 * Fills two message dialogs, a plain one and a scrolling one, from a properties record whenever
 * their properties are set. Both note the template's font sizes before a record can overwrite
 * them, write title and message, and pass style, labels and actions to ZelMessageButtonRows, which
 * shows one of three rows and rebinds its buttons. The plain dialog also adapts its layout on
 * phones and grows with its text, while the scrolling one chooses between plain and rich text. The
 * builder packs a scrolling dialog's record and sends it by signal, and the last part names the
 * fields that templates may set.
 */
#include "ui/screens/ZelOverlayMessageWindowController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "sdk/ui/CvnUiExtensions.h"
#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// A dialog button first closes its dialog, or marks it to be replaced by the next window, and
// only then runs the caller's action.
void Bind(Button* button, Text* label, const std::string& text, const std::function<void()>& action, bool closeSelfThenOpen) {
    // A button the template lacks is skipped. The others are cleared and bound anew each time,
    // because a dialog can be shown again with another record and the earlier action would
    // otherwise run too.
    if (!button) return;
    // Needed because the OneButton style switches the right button off; a later two-button message
    // gets it back here.
    button->GetGameObject().SetActive(true);
    if (label) label->SetText(text);
    // The click sound stays with the button.
    ButtonExtensions::RemoveAllListenersExceptClickSound(*button);
    // The flag is captured by value since the listener outlives this call. The caller's action is
    // a second listener added after this one, so the order of the two additions matters. With an
    // empty action the button only sends its close or replace signal.
    button->onClick.AddListener([closeSelfThenOpen] {
        if (closeSelfThenOpen)
            Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
        else
            Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    });
    if (action) button->onClick.AddListener(action);
}

void SetActive(const WeakRef<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Left and right are roles rather than positions: the left text and action go to the normal left,
// OK or critical button, the right ones to the normal right or either cancel button. Each known
// style sets all three rows, so whatever an earlier message showed is switched off.
void ZelMessageButtonRows::Apply(int style, const std::string& leftText, const std::function<void()>& leftAction,
                                 bool leftCloseSelfThenOpen, const std::string& rightText,
                                 const std::function<void()>& rightAction, bool rightCloseSelfThenOpen) {
    using Props = ZelOverlayMessageWindowProperties;
    switch (style) {
        case Props::OneButton:
            SetActive(normalButtonsRow, true);
            SetActive(okCancelButtonsRow, false);
            SetActive(criticalCancelButtonsRow, false);
            // This style shares its row with TwoButtons, so the second button has to be hidden by
            // itself.
            if (Button* right = normalRightButton.Get()) right->GetGameObject().SetActive(false);
            Bind(normalLeftButton.Get(), normalLeftButtonText.Get(), leftText, leftAction, leftCloseSelfThenOpen);
            return;
        case Props::TwoButtons:
            SetActive(normalButtonsRow, true);
            SetActive(okCancelButtonsRow, false);
            SetActive(criticalCancelButtonsRow, false);
            Bind(normalLeftButton.Get(), normalLeftButtonText.Get(), leftText, leftAction, leftCloseSelfThenOpen);
            Bind(normalRightButton.Get(), normalRightButtonText.Get(), rightText, rightAction, rightCloseSelfThenOpen);
            return;
        case Props::TwoButtons_Ok_Cancel:
            SetActive(normalButtonsRow, false);
            SetActive(okCancelButtonsRow, true);
            SetActive(criticalCancelButtonsRow, false);
            Bind(okButton.Get(), okButtonText.Get(), leftText, leftAction, leftCloseSelfThenOpen);
            Bind(cancelButton.Get(), cancelButtonText.Get(), rightText, rightAction, rightCloseSelfThenOpen);
            return;
        case Props::TwoButtons_Critical_Cancel:
            SetActive(normalButtonsRow, false);
            SetActive(okCancelButtonsRow, false);
            SetActive(criticalCancelButtonsRow, true);
            Bind(criticalButton.Get(), criticalButtonText.Get(), leftText, leftAction, leftCloseSelfThenOpen);
            Bind(cancelOperationButton.Get(), cancelOperationButtonText.Get(), rightText, rightAction, rightCloseSelfThenOpen);
            return;
        default:
            return;  // not a style: the rows keep their state
    }
}

// ---- Message dialog ----

void ZelOverlayMessageWindowController::OnCreated() {
    ZelWindowController::OnCreated();
    TakeDefaultFontSizes();
}

void ZelOverlayMessageWindowController::TakeDefaultFontSizes() {
    // A dialog built from a template gets its texts after it is made: the sizes are then taken at
    // the first showing.
    if (defaultsTaken_ || !titleText || !messageText) return;
    // Read only once, before any record has changed the texts. If the template's title size is 30
    // and a message asks for 40, the next message without a size must get 30; reading again at
    // that point would give 40.
    defaultTitleFontSize = titleText->FontSize();
    defaultRegularMessageFontSize = messageText->FontSize();
    defaultsTaken_ = true;
}

// The order matters: default sizes are taken before the texts are changed, and the text, font size
// and phone layout are set before FitToMessage measures. Without a record the dialog keeps its
// previous content.
void ZelOverlayMessageWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    TakeDefaultFontSizes();
    const ZelOverlayMessageWindowProperties* p = properties.get();
    if (!p) return;
    if (Text* title = titleText.Get()) {
        title->SetText(p->title);
        // A size of zero or less means that the record asks for none, and the template's size is
        // restored.
        title->SetFontSize(p->titleFontSize > 0 ? p->titleFontSize : defaultTitleFontSize);
    }
    if (Text* body = messageText.Get()) {
        body->SetText(p->message);
        body->SetAlignment(p->textAnchorStyle);
        body->SetFontSize(p->messageFontSize > 0 ? p->messageFontSize : defaultRegularMessageFontSize);
    }
    // Only phones get a new layout; on a pad the dialog keeps the one from its template.
    if (!ZelDeviceManager::IsPad)
        if (RectTransform* dialog = dialogRectTransform.Get()) {
            if (p->phoneHorizontalLayout) {
                // Read before the anchors change, since the height of a stretched dialog depends
                // on them. With both anchors at the centre, the size delta below is the full size:
                // the fixed width and the height kept from here.
                const float height = dialog->Size().y;
                dialog->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                dialog->SetPivot({0.5f, 0.5f});
                dialog->SetAnchoredPosition({0, 0});
                dialog->SetSizeDelta({phoneHorizontalLayoutWidth, height});
            } else {
                const float pad = phoneVerticalLayoutPadding;
                dialog->Stretch(Vec4(pad, pad, pad, pad));
            }
        }
    FitToMessage();
    rows.Apply(p->style, p->leftButtonText, p->leftButtonAction, p->bLeftCloseSelfThenOpen, p->rightButtonText,
               p->rightButtonAction, p->bRightCloseSelfThenOpen);
}

void ZelOverlayMessageWindowController::FitToMessage() {
    // The dialog grows with its message, up to the screen's height less a margin, so that every
    // line shows; a message longer still shrinks to 70% of its size and then ends in "…".
    constexpr float kScreenMargin = 24;
    Text* body = messageText.Get();
    RectTransform* dialog = dialogRectTransform.Get();
    RectTransform* frame = dialog ? dialog->ParentRect() : nullptr;
    RectTransform* bodyRect = body ? body->GetRectTransform() : nullptr;
    // It is the dialog's parent that is resized, so without that parent or a message text there is
    // nothing to fit.
    if (!bodyRect || !frame) return;
    // A negative value means not measured yet. The height is kept from the first call, because
    // this method changes it afterwards and a later reading would take a grown frame for the
    // template's.
    if (templateFrameHeight_ < 0) templateFrameHeight_ = frame->SizeDelta().y;
    const float width = frame->SizeDelta().x;
    // Back to the template height before measuring, so that the growth for a previous, longer
    // message does not count as available space.
    frame->SetSizeDelta({width, templateFrameHeight_});
    // How much taller the text wants to be than its area; negative for a short message, which the
    // clamp below turns into the template height.
    const float missing = body->PreferredHeight() - bodyRect->GetRect().height;
    RectTransform* screen = frame->ParentRect();
    const float room = screen ? screen->GetRect().height - 2 * kScreenMargin : templateFrameHeight_;
    // With a template height of 300 and a screen of 800, room is 752: 120 missing gives 420, 600
    // missing stops at 752, and -50 stays at 300. The inner max matters on a small screen, since
    // std::clamp needs an upper bound that is not below the lower one. Without a screen rect, room
    // equals the template height and nothing grows.
    frame->SetSizeDelta({width, std::clamp(templateFrameHeight_ + missing, templateFrameHeight_, std::max(room, templateFrameHeight_))});
    const int size = body->FontSize();
    // Integer arithmetic: size 30 may shrink to 21, and size 1 would give 0, which the max raises
    // to 1. The upper limit is the size just set for this message, so best fit never enlarges the
    // text.
    body->SetResizeTextRange(std::max(1, size * 7 / 10), size);
    body->SetResizeTextForBestFit(true);
}

// ---- Scrolling dialog ----

ZelOverlayScrollMessageWindowProperties::ZelOverlayScrollMessageWindowProperties(
    std::string title, std::string message, bool useRichTextMesh, TextAnchor textAnchorStyle,
    std::function<void()> leftButtonAction, std::string leftButtonText, std::function<void()> rightButtonAction,
    std::string rightButtonText, eStyle style, bool bLeftCloseSelfThenOpen, bool bRightCloseSelfThenOpen,
    int titleFontSize, int messageFontSize)
    : useRichTextMesh(useRichTextMesh),
      title(std::move(title)),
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
      messageFontSize(messageFontSize) {}

using ScrollBuilder = ZelOverlayScrollMessageWindowController::Builder;

// Copies the builder's fields, so one builder can make several records. The arguments go by
// position, and neighbours such as the two bools or the two font sizes share a type, so a swap
// would still compile.
ZelOverlayScrollMessageWindowProperties ScrollBuilder::Build() const {
    return ZelOverlayScrollMessageWindowProperties(title, message, bUseRichTextMesh, textAnchor, leftButtonAction,
                                                   leftButtonText, rightButtonAction, rightButtonText, style,
                                                   bLeftCloseSelfThenOpen, bRightCloseSelfThenOpen, titleFontSize,
                                                   messageFontSize);
}

void ScrollBuilder::DispatchSignal() const {
    // A local record that ends with this call; a receiver that needs it after the dispatch has to
    // keep its own copy.
    ZelOverlayScrollMessageWindowProperties record = Build();
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().Dispatch(record);
}

void ZelOverlayScrollMessageWindowController::OnCreated() {
    ZelNewWindowController::OnCreated();
    TakeDefaultFontSizes();
}

void ZelOverlayScrollMessageWindowController::TakeDefaultFontSizes() {
    if (defaultsTaken_ || !titleText || !messageText) return;
    defaultTitleFontSize = titleText->FontSize();
    defaultRegularMessageFontSize = messageText->FontSize();
    // The rich text is optional and does not hold back the other defaults. Its size is kept apart
    // because it is a float and need not equal that of the plain text.
    if (RichText* rich = messageRichTextMesh.Get()) defaultRichTextMessageFontSize = rich->FontSize();
    defaultsTaken_ = true;
}

void ZelOverlayScrollMessageWindowController::OpenAsNewOnPropertiesSet() {
    // Without this, a new message could start where the previous one was left scrolled.
    if (ScrollRect* scroll = scrollRect.Get()) Corvana::UI::ScrollRectExtensions::ResetVerticalPosition(*scroll);
}

void ZelOverlayScrollMessageWindowController::OnPropertiesSet() {
    TakeDefaultFontSizes();
    ZelNewWindowController::OnPropertiesSet();
    const ZelOverlayScrollMessageWindowProperties* p = properties.get();
    if (!p) return;
    if (Text* title = titleText.Get()) {
        title->SetText(p->title);
        title->SetFontSize(p->titleFontSize > 0 ? p->titleFontSize : defaultTitleFontSize);
    }
    RichText* rich = messageRichTextMesh.Get();
    Text* plain = messageText.Get();
    // Each branch hides the other text object and shows its own, since the same dialog may have
    // used the other kind for its last message. The hidden one keeps its old content, which is
    // replaced when its turn comes.
    if (p->useRichTextMesh) {
        if (plain) plain->GetGameObject().SetActive(false);
        if (rich) {
            rich->GetGameObject().SetActive(true);
            rich->SetText(p->message);
            // Rich text has its own alignment type and float sizes, so the record's anchor and int
            // size are converted here.
            rich->SetAlignment(TextAnchorExtensions::ToRichTextAlignment(p->textAnchorStyle));
            rich->SetFontSize(p->messageFontSize > 0 ? static_cast<float>(p->messageFontSize) : defaultRichTextMessageFontSize);
        }
    } else {
        if (rich) rich->GetGameObject().SetActive(false);
        if (plain) {
            plain->GetGameObject().SetActive(true);
            plain->SetText(p->message);
            plain->SetAlignment(p->textAnchorStyle);
            plain->SetFontSize(p->messageFontSize > 0 ? p->messageFontSize : defaultRegularMessageFontSize);
        }
    }
    // Apply takes the style as an int and compares it with the values of
    // ZelOverlayMessageWindowProperties, so the styles of this record must keep the same numbers.
    rows.Apply(p->style, p->leftButtonText, p->leftButtonAction, p->bLeftCloseSelfThenOpen, p->rightButtonText,
               p->rightButtonAction, p->bRightCloseSelfThenOpen);
}

// ---- Template properties ----

namespace {

// The button rows both dialogs share.
template <class C>
void DescribeButtonRows(ui::UIProperties<C>& p) {
    using R = ZelMessageButtonRows;
    // Each entry goes through two member pointers, first to the controller's rows and then to the
    // field inside it. Templates therefore use flat names such as "okButton", the same for both
    // dialogs, and any class passed as C must have a member called rows.
    p.Ref("normalButtonsRow", &C::rows, &R::normalButtonsRow).Ref("okCancelButtonsRow", &C::rows, &R::okCancelButtonsRow);
    p.Ref("criticalCancelButtonsRow", &C::rows, &R::criticalCancelButtonsRow);
    p.Ref("normalLeftButton", &C::rows, &R::normalLeftButton).Ref("normalLeftButtonText", &C::rows, &R::normalLeftButtonText);
    p.Ref("normalRightButton", &C::rows, &R::normalRightButton).Ref("normalRightButtonText", &C::rows, &R::normalRightButtonText);
    p.Ref("okButton", &C::rows, &R::okButton).Ref("okButtonText", &C::rows, &R::okButtonText);
    p.Ref("cancelButton", &C::rows, &R::cancelButton).Ref("cancelButtonText", &C::rows, &R::cancelButtonText);
    p.Ref("criticalButton", &C::rows, &R::criticalButton).Ref("criticalButtonText", &C::rows, &R::criticalButtonText);
    p.Ref("cancelOperationButton", &C::rows, &R::cancelOperationButton).Ref("cancelOperationButtonText", &C::rows, &R::cancelOperationButtonText);
}

}  // namespace

void ZelOverlayMessageWindowController::DescribeProperties(ui::UIProperties<ZelOverlayMessageWindowController>& p) {
    using C = ZelOverlayMessageWindowController;
    ZelWindowController<ZelOverlayMessageWindowProperties>::DescribeProperties(p);
    p.Ref("titleText", &C::titleText).Ref("messageText", &C::messageText).Ref("dialogRectTransform", &C::dialogRectTransform);
    // These two values feed the phone layout in OnPropertiesSet: the padding for the stretched
    // form, the width for the horizontal one.
    p.Field("phoneVerticalLayoutPadding", &C::phoneVerticalLayoutPadding).Field("phoneHorizontalLayoutWidth", &C::phoneHorizontalLayoutWidth);
    DescribeButtonRows(p);
}

// Offers no layout values, as this dialog does not rearrange itself for phones; it adds the rich
// text and the scroll area instead.
void ZelOverlayScrollMessageWindowController::DescribeProperties(ui::UIProperties<ZelOverlayScrollMessageWindowController>& p) {
    using C = ZelOverlayScrollMessageWindowController;
    ZelNewWindowController<ZelOverlayScrollMessageWindowProperties>::DescribeProperties(p);
    p.Ref("titleText", &C::titleText).Ref("messageText", &C::messageText).Ref("messageRichTextMesh", &C::messageRichTextMesh);
    p.Ref("scrollRect", &C::scrollRect);
    DescribeButtonRows(p);
}

void RegisterMessageDialogTemplateComponents(UITemplateLibrary& library) {
    RegisterUIComponent<ZelOverlayMessageWindowController>(library, "ZelOverlayMessageWindowController");
    RegisterUIComponent<ZelOverlayScrollMessageWindowController>(library, "ZelOverlayScrollMessageWindowController");
    // The speech recognition window's components are registered along with the dialogs, so a
    // caller of this function gets them too.
    RegisterSpeechRecognitionWindowComponents(library);
}

}  // namespace zel
