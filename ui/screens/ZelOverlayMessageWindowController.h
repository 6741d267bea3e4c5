#pragma once
// The two modal dialogs every part uses: the message dialog "Common_OverlayMessage_Window" for
// short texts and the scrolling dialog "Common_OverlayScrollMessage_Window" for long ones. A caller
// fills a builder and calls DispatchSignal; the scene's UI controller opens the dialog. Each
// button first closes the dialog (or marks it to be replaced by the next window), then runs the
// caller's action.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/TextAnchor.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class GameObject;
namespace ui {
class Button;
class RectTransform;
class RichText;
class ScrollRect;
class Text;
class UITemplateLibrary;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

// The controls of one button row choice, shared by both dialogs.
struct ZelMessageButtonRows {
    engine::WeakRef<engine::GameObject> normalButtonsRow;
    engine::WeakRef<engine::GameObject> okCancelButtonsRow;
    engine::WeakRef<engine::GameObject> criticalCancelButtonsRow;
    engine::WeakRef<engine::ui::Button> normalLeftButton;
    engine::WeakRef<engine::ui::Text> normalLeftButtonText;
    engine::WeakRef<engine::ui::Button> normalRightButton;
    engine::WeakRef<engine::ui::Text> normalRightButtonText;
    engine::WeakRef<engine::ui::Button> okButton;
    engine::WeakRef<engine::ui::Text> okButtonText;
    engine::WeakRef<engine::ui::Button> cancelButton;
    engine::WeakRef<engine::ui::Text> cancelButtonText;
    engine::WeakRef<engine::ui::Button> criticalButton;
    engine::WeakRef<engine::ui::Text> criticalButtonText;
    engine::WeakRef<engine::ui::Button> cancelOperationButton;
    engine::WeakRef<engine::ui::Text> cancelOperationButtonText;

    // Shows the style's row with its texts and binds each shown button to its close step and then
    // its action. A value outside the four styles touches nothing.
    void Apply(int style, const std::string& leftText, const std::function<void()>& leftAction, bool leftCloseSelfThenOpen,
               const std::string& rightText, const std::function<void()>& rightAction, bool rightCloseSelfThenOpen);
};

class ZelOverlayMessageWindowController : public ZelWindowController<ZelOverlayMessageWindowProperties> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelOverlayMessageWindowController>& p);
    using Builder = ZelOverlayMessageWindowBuilder;
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    engine::WeakRef<engine::ui::Text> titleText;
    engine::WeakRef<engine::ui::Text> messageText;
    ZelMessageButtonRows rows;
    // The dialog body.
    engine::WeakRef<engine::ui::RectTransform> dialogRectTransform;
    float phoneVerticalLayoutPadding = 15;
    float phoneHorizontalLayoutWidth = 580;
    int defaultTitleFontSize = 0;
    int defaultRegularMessageFontSize = 0;

    void OnCreated() override;

protected:
    void OnPropertiesSet() override;

private:
    void TakeDefaultFontSizes();
    void FitToMessage();
    bool defaultsTaken_ = false;
    // The height of the dialog's frame in its template, before a message grew it.
    float templateFrameHeight_ = -1;
};

// The scrolling dialog's record: OpenAsNew is set when made, so a fresh dialog starts at the top.
class ZelOverlayScrollMessageWindowProperties : public ZelNewWindowProperties {
public:
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    ZelOverlayScrollMessageWindowProperties() = default;
    ZelOverlayScrollMessageWindowProperties(std::string title, std::string message, bool useRichTextMesh,
                                            engine::TextAnchor textAnchorStyle, std::function<void()> leftButtonAction,
                                            std::string leftButtonText, std::function<void()> rightButtonAction,
                                            std::string rightButtonText, eStyle style, bool bLeftCloseSelfThenOpen,
                                            bool bRightCloseSelfThenOpen, int titleFontSize, int messageFontSize);

    // Show the message as rich text.
    bool useRichTextMesh = false;
    std::string title;
    std::string message;
    engine::TextAnchor textAnchorStyle = engine::TextAnchor::UpperLeft;
    std::function<void()> leftButtonAction;
    std::string leftButtonText;
    bool bLeftCloseSelfThenOpen = false;
    std::function<void()> rightButtonAction;
    std::string rightButtonText;
    bool bRightCloseSelfThenOpen = false;
    eStyle style = ZelOverlayMessageWindowProperties::OneButton;
    int titleFontSize = 0;
    int messageFontSize = 0;
};

class ZelOverlayScrollMessageWindowController : public ZelNewWindowController<ZelOverlayScrollMessageWindowProperties> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelOverlayScrollMessageWindowController>& p);
    using eStyle = ZelOverlayMessageWindowProperties::eStyle;

    class Builder : public ZelMessageDialogBuilderBase<Builder> {
    public:
        Builder() : ZelMessageDialogBuilderBase(engine::TextAnchor::UpperLeft) {}
        Builder& SetUseRichTextMesh(bool value) { return Set(bUseRichTextMesh, value); }
        ZelOverlayScrollMessageWindowProperties Build() const;
        void DispatchSignal() const;

        bool bUseRichTextMesh = false;
    };

    engine::WeakRef<engine::ui::Text> titleText;
    engine::WeakRef<engine::ui::Text> messageText;
    engine::WeakRef<engine::ui::RichText> messageRichTextMesh;
    engine::WeakRef<engine::ui::ScrollRect> scrollRect;
    ZelMessageButtonRows rows;
    int defaultTitleFontSize = 0;
    int defaultRegularMessageFontSize = 0;
    float defaultRichTextMessageFontSize = 0;

    void OnCreated() override;

protected:
    void OnPropertiesSet() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

private:
    void TakeDefaultFontSizes();
    bool defaultsTaken_ = false;
};

// The dialogs (and the speech-recognition window) as UI templates name them.
void RegisterMessageDialogTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
