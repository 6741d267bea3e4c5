/*
 * Tests how the UI controller turns global signals into windows, dialogs, toasts and a loading
 * indicator on its root frame. A test starts the controller, waits until its frame is built,
 * dispatches a signal or a dialog builder, and then inspects the screens found in the frame. A
 * shared journal records close requests and button actions in the order they happen, which is how
 * the rule of closing before acting is checked. Screens are registered under ids with a device
 * prefix, while the signals carry the ids without it.
 */
#include <gtest/gtest.h>

#include "engine/core/Signal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelCommonPanelProperties.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/frame/ZelScreenIds.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelUIController.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::FrameTest;

namespace {

using Ids = std::vector<std::string>;
using Builder = ZelOverlayMessageWindowController::Builder;
using ScrollBuilder = ZelOverlayScrollMessageWindowController::Builder;

// A concrete panel with no behaviour of its own, so the toast test can read back the properties
// the controller passed to it.
class ToastPanel : public ZelPanelController<ZelCommonToastMessagePanelProperties> {};

// Shared fixture for the phone and pad cases. Starting the controller is a separate step, because
// one test needs to send signals before the frame exists.
struct UIControllerTest : FrameTest {
    void SetUp() override {
        FrameTest::SetUp();
        // The dialog components have to be known to the template library before the controller
        // builds its frame from the templates.
        RegisterMessageDialogTemplateComponents(engine::ui::UITemplateLibrary::Get());
    }
    void StartController() {
        controller = Objects::Create("UI")->AddComponent<ZelUIController>();
        ASSERT_TRUE(headless->StepUntil([this] { return controller->HasInitialized(); }));
        frame = controller->RootFrame();
        // These listeners are registered with the fixture's address, so TearDown has to take them
        // off before the fixture is destroyed.
        Signals::Get<AllWindowsJustClosedSignal>().AddListener(this, &UIControllerTest::OnAllClosed);
        Signals::Get<RequestCloseCurrentWindowSignal>().AddListener(this, &UIControllerTest::OnCloseRequested);
    }
    void TearDown() override {
        // This also runs after the test that never calls StartController, where there is nothing
        // to remove.
        Signals::Get<AllWindowsJustClosedSignal>().RemoveListener(this, &UIControllerTest::OnAllClosed);
        Signals::Get<RequestCloseCurrentWindowSignal>().RemoveListener(this, &UIControllerTest::OnCloseRequested);
        FrameTest::TearDown();
    }
    void OnAllClosed() { ++allClosed; }
    // Writes into the same journal as the button actions, so their relative order can be compared.
    void OnCloseRequested() { journal.push_back("close"); }
    std::string Prefix() const { return pad ? "Pad_" : "Phone_"; }
    ZelOverlayMessageWindowController* Dialog() const {
        // The cast gives null when the screen is of another type, so tests assert on the result
        // before using it.
        return dynamic_cast<ZelOverlayMessageWindowController*>(frame->windowLayer->Find(Prefix() + ZelScreenIds::Common_OverlayMessage_Window));
    }
    ZelOverlayScrollMessageWindowController* ScrollDialog() const {
        return dynamic_cast<ZelOverlayScrollMessageWindowController*>(
            frame->windowLayer->Find(Prefix() + ZelScreenIds::Common_OverlayScrollMessage_Window));
    }
    // Returns the visible buttons in a fixed order, with the left or confirming button of a row
    // ahead of its right or cancelling one. A test can thus use index 0 and 1 whichever style is
    // shown.
    static std::vector<ui::Button*> ShownButtons(ZelMessageButtonRows& rows) {
        std::vector<ui::Button*> out;
        for (ui::Button* b : {rows.normalLeftButton.Get(), rows.normalRightButton.Get(), rows.okButton.Get(), rows.cancelButton.Get(),
                              rows.criticalButton.Get(), rows.cancelOperationButton.Get()})
            if (b && b->GetGameObject().IsActiveInHierarchy()) out.push_back(b);
        return out;
    }

    ZelUIController* controller = nullptr;
    UIFrame* frame = nullptr;
    int allClosed = 0;
};

struct PadUIControllerTest : UIControllerTest {
    void SetUp() override {
        // Set before the base set-up runs, so that everything built there already belongs to a
        // pad.
        pad = true;
        UIControllerTest::SetUp();
    }
};

// The controller exists but has no frame yet, so these three signals must be dropped and not
// queued: once it has initialized, no window may appear.
TEST_F(UIControllerTest, SignalsBeforeTheFrameIsBuiltAreIgnored) {
    controller = Objects::Create("UI")->AddComponent<ZelUIController>();
    EXPECT_FALSE(controller->HasInitialized());
    Builder().SetMessage("早").DispatchSignal();
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("早");
    ASSERT_TRUE(headless->StepUntil([this] { return controller->HasInitialized(); }));
    EXPECT_FALSE(controller->IsAnyWindowOpen());
    EXPECT_EQ(allClosed, 0);
}

TEST_F(UIControllerTest, APhoneBuildsThePhoneFrame) {
    StartController();
    EXPECT_TRUE(frame->IsScreenRegistered("Phone_Common_OverlayMessage_Window"));
    EXPECT_FALSE(frame->IsScreenRegistered("Pad_Common_OverlayMessage_Window"));
    EXPECT_TRUE(controller->rootUICanvas);
    EXPECT_TRUE(controller->rootUICanvasGroup);
}

TEST_F(PadUIControllerTest, APadBuildsThePadFrame) {
    StartController();
    EXPECT_TRUE(frame->IsScreenRegistered("Pad_Common_OverlayMessage_Window"));
    Builder().SetMessage("平板").DispatchSignal();
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(Dialog()->IsVisible());
    // No font size was asked for, so 44 can only come from the template, which shows that the pad
    // layout was used.
    EXPECT_EQ(Dialog()->messageText->FontSize(), 44) << "the pad template's own size";
}

// Covers the defaults of a bare builder: the standard title, an empty centred message and one
// confirming button. With no action set, pressing it records nothing but the close request.
TEST_F(UIControllerTest, ABuilderWithNoSetterGivesAOneButtonNoticeThatOnlyCloses) {
    StartController();
    Builder().DispatchSignal();
    auto* d = Dialog();
    ASSERT_TRUE(d && d->IsVisible());
    EXPECT_EQ(d->titleText->GetText(), "提示");
    EXPECT_EQ(d->messageText->GetText(), "");
    EXPECT_EQ(d->messageText->Alignment(), TextAnchor::MiddleCenter);
    auto shown = ShownButtons(d->rows);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(d->rows.normalLeftButtonText->GetText(), "确认");
    // Thirty frames of 0.05 make 1.5 seconds, enough to let the opening finish before the button
    // is pressed.
    Step(30, 0.05f);
    shown[0]->Press();
    EXPECT_EQ(journal, (Ids{"close"}));
    EXPECT_FALSE(controller->IsAnyWindowOpen());
    EXPECT_EQ(allClosed, 1);
}

// Each style is shown twice, because a press closes the dialog: once to press the left button and
// once to press the right one.
TEST_F(UIControllerTest, EachStyleShowsItsRowWithTheTextsCloseFirstThenTheAction) {
    StartController();
    for (auto style : {ZelOverlayMessageWindowProperties::TwoButtons, ZelOverlayMessageWindowProperties::TwoButtons_Ok_Cancel,
                       ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel}) {
        journal.clear();
        Builder()
            .SetStyle(style)
            .SetLeftButtonText("好")
            .SetLeftButtonAction([this] {
                // Notes whether a window is open at the moment the action runs. The expected "no"
                // shows that the dialog has already closed, so an action is free to open another
                // window.
                journal.push_back(std::string("left, window open: ") + (controller->IsAnyWindowOpen() ? "yes" : "no"));
            })
            .SetRightButtonAction([this] { journal.push_back("right"); })
            .DispatchSignal();
        auto* d = Dialog();
        ASSERT_TRUE(d && d->IsVisible());
        auto shown = ShownButtons(d->rows);
        ASSERT_EQ(shown.size(), 2u) << style;
        Step(30, 0.05f);
        shown[0]->Press();
        EXPECT_EQ(journal, (Ids{"close", "left, window open: no"})) << style;
        Step(30, 0.05f);
        Builder().SetStyle(style).SetRightButtonAction([this] { journal.push_back("right"); }).DispatchSignal();
        shown = ShownButtons(Dialog()->rows);
        ASSERT_EQ(shown.size(), 2u);
        Step(30, 0.05f);
        // Drops the entries of the left press, so the comparison below sees the right press alone.
        journal.clear();
        shown[1]->Press();
        EXPECT_EQ(journal, (Ids{"close", "right"})) << style;
        Step(30, 0.05f);
    }
    Builder().SetStyle(ZelOverlayMessageWindowProperties::TwoButtons).DispatchSignal();
    EXPECT_EQ(Dialog()->rows.normalLeftButtonText->GetText(), "确认");
    EXPECT_EQ(Dialog()->rows.normalRightButtonText->GetText(), "确认") << "both buttons keep the default text";
}

TEST_F(UIControllerTest, ASecondDialogReplacesTheFirstAtOnceAndOnlyItsActionsRun) {
    StartController();
    Builder().SetMessage("第一").SetLeftButtonAction([this] { journal.push_back("first"); }).DispatchSignal();
    // Only 0.1 seconds pass, so the second dialog arrives while the first has barely opened.
    Step(2, 0.05f);
    Builder().SetMessage("第二").SetLeftButtonAction([this] { journal.push_back("second"); }).DispatchSignal();
    auto* d = Dialog();
    EXPECT_EQ(d->messageText->GetText(), "第二");
    // One history entry means the second dialog took the first one's place. Had they stacked,
    // closing the second would bring the first back.
    EXPECT_EQ(frame->windowLayer->WindowHistory().size(), 1u) << "the first dialog is gone, not under the second";
    Step(30, 0.05f);
    ShownButtons(d->rows)[0]->Press();
    // One close request and the second action: the first dialog's action was replaced together
    // with its message.
    EXPECT_EQ(journal, (Ids{"close", "second"}));
}

TEST_F(UIControllerTest, CloseSelfThenOpenLeavesTheDialogUntilTheNextWindowTakesItsPlace) {
    StartController();
    // Registered with the phone prefix, while the navigation signal below uses the bare id and
    // relies on the controller to add the prefix.
    auto* other = MakeWindow(*frame, "Phone_Main_Settings_Window");
    Builder().SetLeftButtonCloseSelfThenOpen(true).DispatchSignal();
    Step(30, 0.05f);
    ShownButtons(Dialog()->rows)[0]->Press();
    EXPECT_TRUE(Dialog()->IsVisible()) << "the action opened nothing";
    // The press only marks the dialog for closing. The mark is its full id with the prefix, and
    // the next window to open acts on it.
    EXPECT_EQ(frame->pendingCloseWindowId, "Phone_Common_OverlayMessage_Window");
    Signals::Get<NavigateToWindowSignal>().Dispatch(ZelScreenIds::Main_Settings_Window);
    EXPECT_EQ(frame->CurrentWindow(), other);
    // The dialog was removed when the settings window opened, so the single entry is that window
    // and closing it leaves nothing open.
    EXPECT_EQ(frame->windowLayer->WindowHistory().size(), 1u);
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    EXPECT_FALSE(controller->IsAnyWindowOpen()) << "a return does not come back to the dialog";
}

TEST_F(UIControllerTest, FontSizesAboveZeroApplyAndOthersKeepTheTemplates) {
    StartController();
    Builder().DispatchSignal();
    // Read from a dialog that asks for no size, so these are the template's own sizes and serve as
    // the expected values for 0 and -3.
    const int title = Dialog()->titleText->FontSize(), message = Dialog()->messageText->FontSize();
    struct Row {
        int asked;
        bool applies;
    };
    for (Row r : {Row{0, false}, Row{-3, false}, Row{12, true}, Row{60, true}}) {
        Builder().SetTitleFontSize(r.asked).SetMessageFontSize(r.asked).DispatchSignal();
        EXPECT_EQ(Dialog()->titleText->FontSize(), r.applies ? r.asked : title) << r.asked;
        EXPECT_EQ(Dialog()->messageText->FontSize(), r.applies ? r.asked : message) << r.asked;
    }
}

// The same dialog body is laid out twice. The default layout must undo the fixed width of 580 and
// the centre anchors, and stretch the body with a margin of 15 on all four sides.
TEST_F(UIControllerTest, APhoneDialogIsStretchedOrCentredAtAFixedWidth) {
    StartController();
    Builder().SetPhoneHorizontalLayout(true).DispatchSignal();
    ui::RectTransform* body = Dialog()->dialogRectTransform.Get();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Size().x, 580);
    EXPECT_EQ(body->AnchorMin(), Vec2(0.5f, 0.5f));
    Builder().DispatchSignal();
    EXPECT_EQ(body->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(body->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(body->OffsetMin(), Vec2(15, 15));
    EXPECT_EQ(body->OffsetMax(), Vec2(-15, -15));
}

TEST_F(UIControllerTest, TryAbortClosesAnOpenDialogOnly) {
    StartController();
    // With no dialog open the abort must do nothing, not even report that all windows closed.
    Signals::Get<TryAbortOverlayMessageWindowSignal>().Dispatch();
    EXPECT_EQ(allClosed, 0);
    Builder().DispatchSignal();
    Step(30, 0.05f);
    Signals::Get<TryAbortOverlayMessageWindowSignal>().Dispatch();
    EXPECT_FALSE(Dialog()->IsVisible() && controller->IsAnyWindowOpen());
    EXPECT_EQ(allClosed, 1);
}

TEST_F(UIControllerTest, TheScrollDialogShowsPlainOrRichTextAndStartsAtTheTopWhenNew) {
    StartController();
    std::string longText;
    // Eighty lines make the text taller than the view, so there is something to scroll.
    for (int i = 0; i < 80; ++i) longText += "第" + std::to_string(i) + "条：请家长陪同孩子一起阅读。\n";
    ScrollBuilder().SetTitle("用户协议").SetMessage(longText).DispatchSignal();
    auto* d = ScrollDialog();
    ASSERT_TRUE(d && d->IsVisible());
    // The dialog has two text components, and only the one that matches the requested kind may be
    // active.
    EXPECT_TRUE(d->messageText->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(d->messageRichTextMesh->GetGameObject().IsActiveSelf());
    EXPECT_EQ(d->messageText->Alignment(), TextAnchor::UpperLeft);
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Step(30, 0.05f);
    ScrollBuilder().SetMessage(longText).SetRightButtonCloseSelfThenOpen(true).DispatchSignal();
    // Gives the layout two frames to work out the content height before the scroll position is
    // set.
    Step(2);
    d->scrollRect->SetVerticalNormalizedPosition(0.0f);  // read to the end
    Step(2);
    // 0 is the bottom and 1 the top. The test stops here if the scroll did not reach the end,
    // because starting at the top would then prove nothing.
    ASSERT_NEAR(d->scrollRect->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Step(30, 0.05f);
    ScrollBuilder().SetMessage(longText).DispatchSignal();
    Step(2);
    EXPECT_NEAR(d->scrollRect->VerticalNormalizedPosition(), 1.0f, 1e-3f) << "a fresh dialog starts at the top";
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Step(30, 0.05f);
    ScrollBuilder().SetMessage("<b>隐私</b>").SetUseRichTextMesh(true).SetAnchor(TextAnchor::MiddleCenter).DispatchSignal();
    EXPECT_FALSE(d->messageText->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(d->messageRichTextMesh->GetGameObject().IsActiveSelf());
    EXPECT_EQ(d->messageRichTextMesh->GetText(), "<b>隐私</b>");
    EXPECT_EQ(d->messageRichTextMesh->Alignment(), TextAnchorExtensions::ToRichTextAlignment(TextAnchor::MiddleCenter));
    // Opening clears the flag, so the request for a fresh start counts for one opening.
    EXPECT_TRUE(d->Properties() && !d->Properties()->OpenAsNew) << "taken by the fresh opening";
}

TEST_F(UIControllerTest, PendingCloseWithNoWindowAndCloseAllWithoutAnimation) {
    StartController();
    // With no current window there is no id to remember, so the pending id stays empty.
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    EXPECT_TRUE(frame->pendingCloseWindowId.empty());
    // Both windows have a fade, so closing without animation has something to skip.
    MakeWindow(*frame, "Phone_A", {.fade = true});
    MakeWindow(*frame, "Phone_B", {.fade = true});
    Signals::Get<NavigateToWindowSignal>().Dispatch("A");
    Signals::Get<NavigateToWindowSignal>().Dispatch("B");
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
    EXPECT_FALSE(controller->IsAnyWindowOpen());
    // Two windows were closed by one request, yet the signal that all are closed is sent once.
    EXPECT_EQ(allClosed, 1);
    // Checked without stepping a frame: the window object must already be inactive when the
    // dispatch returns.
    EXPECT_FALSE(frame->windowLayer->Find("Phone_B")->ScreenObject().IsActiveSelf()) << "without animation: at once";
}

TEST_F(UIControllerTest, ToastsAndTheLoadingIndicatorGoToTheirPanels) {
    StartController();
    GameObject* o = Objects::Create("Toast");
    o->AddComponent<ui::RectTransform>();
    auto* toast = o->AddComponent<ToastPanel>();
    // Registered by hand under the prefixed id the controller looks for, then deactivated so that
    // the signal is what shows it.
    frame->RegisterScreen("Phone_Common_ToastMessage_Panel", *toast, &o->GetTransform());
    o->SetActive(false);
    auto* indicator = MakePanel(*frame, "Phone_Common_LoadingIndicator_Panel", PanelPriority::Blocker);

    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("截图已保存到相册");
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->Properties()->message, "截图已保存到相册");

    ui::CanvasGroup* root = controller->rootUICanvasGroup.Get();
    ASSERT_TRUE(root);
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    EXPECT_TRUE(indicator->IsVisible());
    // The true in the signal asks for input to be blocked, which the controller does through the
    // root canvas group, so the whole UI stops reacting.
    EXPECT_FALSE(root->interactable);
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    EXPECT_FALSE(indicator->IsVisible());
    EXPECT_TRUE(root->interactable);

    // Hiding while nothing is shown leaves input as it is, even when an earlier show turned it off.
    root->interactable = false;
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    EXPECT_FALSE(root->interactable);
}

}  // namespace
