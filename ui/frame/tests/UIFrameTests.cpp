/*
 * Drives a UIFrame through its open, close and show calls and checks what its layers, signals and
 * transitions do in return. The window tests start from a frame built in SetUp, register windows
 * under an id with MakeWindow, open them by that id and then read the current window, the history
 * and the queue. A window without a fade changes state inside the call itself, so those tests
 * check at once. Fades, clips, destruction and touches need frames to pass, which Step supplies,
 * often with a chosen frame time so that the end of a transition can be counted out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Signal.h"
#include "engine/core/Input.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelSignals.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::FrameTest;
using zel::testing::JournalWindow;
using zel::testing::WindowSetup;

namespace {

// gtest builds a new fixture object for each test, so the frame, its history and the allClosed
// count do not carry over from one test to the next.
struct WindowFrame : FrameTest {
    void SetUp() override {
        FrameTest::SetUp();
        frame = MakeFrame();
        // A fatal failure in SetUp keeps gtest from running the test body, which is why the tests
        // use the frame and both layers without checking them again.
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->windowLayer);
        ASSERT_TRUE(frame->panelLayer);
        frame->AllWindowsClosedEvent.AddListener(this, &WindowFrame::OnAllClosed);
    }
    // Counts instead of setting a flag, so that a test can tell one raise of the event from two.
    void OnAllClosed() { ++allClosed; }
    // Lists the oldest window first, so the last id belongs to the window opened last. An entry
    // whose screen is gone yields "?" instead of being dereferenced.
    std::vector<std::string> HistoryIds() const {
        std::vector<std::string> ids;
        for (const auto& e : frame->windowLayer->WindowHistory()) ids.push_back(e.Screen ? e.Screen->ScreenId() : "?");
        return ids;
    }
    UIFrame* frame = nullptr;
    int allClosed = 0;
};

using Ids = std::vector<std::string>;

TEST_F(WindowFrame, OpeningStacksWindowsAndClosingReturnsToThePreviousOne) {
    auto* a = MakeWindow(*frame, "A");
    auto* b = MakeWindow(*frame, "B");
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    EXPECT_EQ(frame->CurrentWindow(), b);
    EXPECT_EQ(HistoryIds(), (Ids{"A", "B"}));
    EXPECT_FALSE(a->IsVisible()) << "A hides when it loses the foreground";
    EXPECT_TRUE(b->IsVisible());

    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), a);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->GetGameObject().IsActiveSelf()) << "a hidden screen is an inactive object";
    // Going back from B to A is not the end of the windows, so the event stays silent here.
    EXPECT_EQ(allClosed, 0);
    // A is the current window by now, which closing by id requires: a request for any other window
    // is ignored with a log line.
    frame->CloseWindow("A");
    EXPECT_EQ(frame->CurrentWindow(), nullptr);
    EXPECT_EQ(allClosed, 1) << "raised once, when the last window closes";
    frame->CloseAllWindows();
    EXPECT_EQ(allClosed, 2) << "closing all raises it even with nothing open";
}

// The queue comes before the history when a window closes, and it is used just when another window
// is already open.
TEST_F(WindowFrame, AQueuedWindowOpensBeforeThePreviousWindowReturns) {
    auto* a = MakeWindow(*frame, "A");
    MakeWindow(*frame, "B");
    auto* q = MakeWindow(*frame, "Q", {.priority = WindowPriority::Enqueue});
    frame->OpenWindow("Q");
    EXPECT_EQ(frame->CurrentWindow(), q) << "nothing open: the queue is passed by";
    frame->CloseCurrentWindow();
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    // B is current, so Q waits in the queue and the history stays at A, B.
    frame->OpenWindow("Q");
    EXPECT_EQ(frame->windowLayer->WindowQueue().size(), 1u);
    EXPECT_FALSE(q->IsVisible());
    // B leaves the history and Q is taken from the queue before A gets its turn: A, B becomes A,
    // Q, and A remains hidden underneath.
    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), q);
    EXPECT_EQ(HistoryIds(), (Ids{"A", "Q"}));
    // The queue is empty this time, so the close falls back to the history and A returns.
    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), a);
}

TEST_F(WindowFrame, ACallerDecidesTheQueueOnlyWithSuppressTemplateProperties) {
    MakeWindow(*frame, "A");
    auto* b = MakeWindow(*frame, "B");
    frame->OpenWindow("A");
    // A plain record cannot make the window wait: the template's ForceForeground holds.
    frame->OpenWindow("B", std::make_shared<WindowProperties>(WindowPriority::Enqueue, true, false));
    EXPECT_EQ(frame->CurrentWindow(), b);
    EXPECT_EQ(b->GetWindowPriority(), WindowPriority::ForceForeground);
    // B has to be closed first: were it still current, the check below that B is not the current
    // window would say nothing about the queue.
    frame->CloseCurrentWindow();
    // This record differs from the one above in its last argument alone. With it set, the record's
    // Enqueue counts, and because A is current again B waits in the queue.
    frame->OpenWindow("B", std::make_shared<WindowProperties>(WindowPriority::Enqueue, true, true));
    EXPECT_NE(frame->CurrentWindow(), b);
    EXPECT_EQ(frame->windowLayer->WindowQueue().size(), 1u);
}

TEST_F(WindowFrame, AWindowThatKeepsTheForegroundStaysOnScreenUnderANewOne) {
    auto* a = MakeWindow(*frame, "A", {.hideOnForegroundLost = false});
    auto* b = MakeWindow(*frame, "B");
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    // Being visible and being current are separate: two windows are on screen, but just the newer
    // one is current.
    EXPECT_EQ(frame->CurrentWindow(), b);
}

TEST_F(WindowFrame, APopupDarkensTheBackgroundUntilItsHideEnds) {
    std::vector<bool> darken;
    struct Listener {
        std::vector<bool>* seen;
        void On(bool v) { seen->push_back(v); }
    } listener{&darken};
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().AddListener(&listener, &Listener::On);
    auto* a = MakeWindow(*frame, "A");
    auto* popup = MakeWindow(*frame, "Popup", {.popup = true, .fade = true});
    // The shade belongs to the layer that also parents pop-ups, so the two are siblings and their
    // order among the children decides which covers the other.
    GameObject* shade = frame->windowLayer->priorityParaLayer->darkenBgObject.Get();
    ASSERT_TRUE(shade);
    EXPECT_EQ(popup->GetTransform().Parent(), &frame->windowLayer->priorityParaLayer->GetTransform());

    frame->OpenWindow("A");
    frame->OpenWindow("Popup");
    EXPECT_FALSE(a->IsVisible()) << "a pop-up that is no overlay hides the window below";
    EXPECT_TRUE(shade->IsActiveSelf());
    EXPECT_EQ(popup->GetTransform().SiblingIndex(), popup->GetTransform().Parent()->ChildCount() - 1)
        << "the pop-up lies over the shade";
    // Lets the fade-in finish, so that the close below starts from a pop-up fully shown.
    Step(20);
    frame->CloseCurrentWindow();
    // The current window changes within the call, while the shade waits for the end of the
    // fade-out. Code that follows the shade must not take it for a sign of which window is
    // current.
    EXPECT_EQ(frame->CurrentWindow(), a);
    EXPECT_TRUE(shade->IsActiveSelf()) << "the shade stays while the pop-up fades out";
    Step(20);
    EXPECT_FALSE(shade->IsActiveSelf());
    // One change each way: opening the plain window A sends nothing, the pop-up sends true and the
    // end of its hide sends false.
    EXPECT_EQ(darken, (std::vector<bool>{true, false}));
    // The listener is a local object registered by address, so it has to be taken off before it
    // goes out of scope.
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().RemoveListener(&listener, &Listener::On);
}

TEST_F(WindowFrame, AnOverlayLeavesTheWindowBelowAndReplacingItByAWindowHidesThatToo) {
    auto* a = MakeWindow<JournalWindow>(*frame, "A");
    auto* overlay = MakeWindow(*frame, "Overlay", {.overlay = true});
    auto* b = MakeWindow(*frame, "B");
    EXPECT_EQ(overlay->GetTransform().Parent(), &frame->windowLayer->overlayParaLayer->GetTransform());
    frame->OpenWindow("A");
    frame->OpenWindow("Overlay");
    EXPECT_TRUE(a->IsVisible());
    // Staying visible does not mean A goes unnotified: it is told once that something now lies
    // over it.
    EXPECT_EQ(a->backgrounds, 1);
    // A pending id turns the next OpenWindow into a replacement: the history goes from A, Overlay
    // to A, B instead of growing to three entries.
    frame->pendingCloseWindowId = "Overlay";
    frame->OpenWindow("B");
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(a->IsVisible()) << "the window the overlay covered goes too";
    EXPECT_EQ(HistoryIds(), (Ids{"A", "B"}));
    frame->CloseCurrentWindow();
    // A was hidden along with the overlay but kept its history entry, so closing B brings it back.
    EXPECT_TRUE(a->IsVisible());
    // B was opened without a record and still ends up with one, so its Properties are not null.
    EXPECT_TRUE(b->Properties());
}

namespace {
// Where a screen comes in the order the frame's canvas draws its children (later is drawn over).
int DrawOrder(const Transform& root, const Transform& target) {
    // Numbers a node before its children, so a parent comes under what it contains: root 0, first
    // child 1, that child's own child 2, second child 3. Inactive objects are counted as well. A
    // target outside the tree gives -1, which is below every number found.
    int n = 0, found = -1;
    std::function<void(const Transform&)> walk = [&](const Transform& t) {
        if (&t == &target) found = n;
        ++n;
        for (const Transform* child : t.Children()) walk(*child);
    };
    walk(root);
    return found;
}
}  // namespace

// The window shown last is drawn over the others, whatever layer it lives in: an overlay over the
// plain window it leaves on screen, a pop-up over that overlay, and the overlay again once the
// pop-up closes.
TEST_F(WindowFrame, TheWindowShownLastIsDrawnOverTheOthers) {
    auto* settings = MakeWindow(*frame, "Settings", {.hideOnForegroundLost = false});
    auto* tutorial = MakeWindow(*frame, "Tutorial", {.hideOnForegroundLost = false, .popup = true, .overlay = true});
    auto* dialog = MakeWindow(*frame, "Dialog", {.popup = true});
    const Transform& root = frame->GetTransform();
    GameObject* shade = frame->windowLayer->priorityParaLayer->darkenBgObject.Get();
    ASSERT_TRUE(shade);
    frame->OpenWindow("Settings");
    frame->OpenWindow("Tutorial");
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_GT(DrawOrder(root, tutorial->GetTransform()), DrawOrder(root, settings->GetTransform()));
    EXPECT_GT(DrawOrder(root, shade->GetTransform()), DrawOrder(root, settings->GetTransform())) << "the shade covers the settings";
    // Together with the line above this fixes the order as settings, shade, tutorial: the shade
    // darkens what is under the pop-up and not the pop-up itself.
    EXPECT_LT(DrawOrder(root, shade->GetTransform()), DrawOrder(root, tutorial->GetTransform()));
    frame->OpenWindow("Dialog");
    EXPECT_GT(DrawOrder(root, dialog->GetTransform()), DrawOrder(root, tutorial->GetTransform()));
    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), tutorial);
    // The closed dialog is inactive but keeps its place in the tree, so the comparison still means
    // something: the tutorial must be moved above it when it returns.
    EXPECT_GT(DrawOrder(root, tutorial->GetTransform()), DrawOrder(root, dialog->GetTransform()));
    // Tutorial and Settings are both closed to empty the history. Dialog is then opened and closed
    // once more, so that its layer was the last one raised before Settings opens.
    frame->CloseCurrentWindow();
    frame->CloseCurrentWindow();
    frame->OpenWindow("Dialog");
    frame->CloseCurrentWindow();
    frame->OpenWindow("Settings");
    EXPECT_GT(DrawOrder(root, settings->GetTransform()), DrawOrder(root, dialog->GetTransform())) << "a plain window opened last";
}

TEST_F(WindowFrame, PendingCloseReplacesWhateverWindowIsCurrent) {
    MakeWindow(*frame, "A");
    auto* b = MakeWindow(*frame, "B");
    auto* c = MakeWindow(*frame, "C");
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    frame->pendingCloseWindowId = "A";  // the stored id is not compared with anything
    frame->OpenWindow("C");
    EXPECT_TRUE(frame->pendingCloseWindowId.empty());
    // The pending id named A, yet it is B that went, because B was current: A, B became A, C.
    EXPECT_EQ(HistoryIds(), (Ids{"A", "C"}));
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(frame->CurrentWindow(), c);

    // Empties the history, so that the next open meets a pending id with no window to replace.
    frame->CloseAllWindows(false);
    frame->pendingCloseWindowId = "C";
    frame->OpenWindow("B", false);
    EXPECT_TRUE(frame->pendingCloseWindowId.empty()) << "consumed even with no current window";
    EXPECT_EQ(frame->CurrentWindow(), b);
}

TEST_F(WindowFrame, ReplacingAWindowByItselfHidesItWithoutAnimationAndShowsTheNewRecord) {
    auto* a = MakeWindow(*frame, "A", {.fade = true});
    auto first = std::make_shared<WindowProperties>();
    frame->OpenWindow("A", first);
    // Runs the first fade-in to its end. The journal is cleared after that, so it holds just what
    // the replacement causes.
    Step(30);
    journal.clear();
    auto second = std::make_shared<WindowProperties>();
    frame->CloseCurrentThenOpenNew("A", second);
    // The order matters: the old showing has ended and the object is inactive before the new
    // record is set, so the window does not see the new record while it is still closing.
    EXPECT_EQ(journal, (Ids{"A:hiding (inactive)", "A:properties", "A:showing"}))
        << "deactivated at once by the hide, then shown again";
    EXPECT_EQ(a->Properties(), second);
    // One entry, since the old showing is removed before the new one is added. Opening the current
    // window with plain OpenWindow leaves two.
    EXPECT_EQ(HistoryIds(), (Ids{"A"}));
}

TEST_F(WindowFrame, MisuseIsLoggedAndChangesNothing) {
    MakeWindow(*frame, "A");
    MakeWindow(*frame, "B");
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"closing a window that is not current", [&] { frame->CloseWindow("A"); },
         "Hide requested on WindowId A but that's not the currently open one (B)! Ignoring request."},
        {"closing an unknown id", [&] { frame->CloseWindow("Nope"); }, "Could not hide Screen ID Nope"},
        {"opening an unknown id", [&] { frame->OpenWindow("Nope"); }, "Screen ID Nope not registered to this layer!"},
        {"showing an id registered nowhere", [&] { frame->ShowScreen("Nope"); },
         "Tried to open Screen id Nope but it's not registered as Window or Panel!"},
        {"registering an id twice", [&] { frame->RegisterWindow("A", *dynamic_cast<IWindowController*>(frame->CurrentWindow())); },
         "Screen controller already registered for id: A"},
        {"replacing from an unknown id", [&] { frame->windowLayer->HideWindowThenShowWindow("Nope", "A", true); },
         "Couldn't find closing Screen ID Nope"},
    };
    // The cases share one frame and run in order. That works because none of them may change
    // anything: each starts from A, B with B current, and the checks after it confirm that for the
    // next.
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // the check.
        LogCapture log;
        c.act();
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_EQ(HistoryIds(), (Ids{"A", "B"})) << c.name;
        EXPECT_EQ(frame->CurrentWindow()->ScreenId(), "B") << c.name;
    }
}

TEST_F(WindowFrame, ShowScreenOpensWhicheverKindTheIdIsAndAWindowClosesItself) {
    auto* a = MakeWindow(*frame, "A");
    auto* p = MakePanel(*frame, "P", PanelPriority::None);
    frame->ShowScreen("A");
    frame->ShowScreen("P");
    EXPECT_EQ(frame->CurrentWindow(), a);
    EXPECT_TRUE(p->IsVisible());
    a->UI_Close();
    // P is still showing at this point, but panels do not count as open windows, so the all-closed
    // event is raised as well.
    EXPECT_FALSE(frame->IsAnyWindowOpen()) << "a close button bound to the window closes it";
    EXPECT_EQ(allClosed, 1);
}

TEST_F(WindowFrame, OpeningTheCurrentWindowAgainWarnsAndPushesASecondEntry) {
    MakeWindow(*frame, "A");
    frame->OpenWindow("A");
    LogCapture log;
    frame->OpenWindow("A");
    EXPECT_EQ(log.Count(LogLevel::Warning, "The requested WindowId (A) is already open!"), 1);
    // The warning does not stop the open. The window now has two entries and must be closed twice
    // before the history is empty.
    EXPECT_EQ(HistoryIds(), (Ids{"A", "A"}));
}

TEST_F(WindowFrame, AWindowDestroyedLeavesItsLayer) {
    auto* a = MakeWindow(*frame, "A");
    Objects::Destroy(&a->GetGameObject());
    // Destruction is given a frame to take effect before the registration is checked.
    Step();
    EXPECT_FALSE(frame->IsScreenRegistered("A"));
}

TEST_F(WindowFrame, InputIsOffFromTheStartOfATransitionUntilTheLastOneEnds) {
    MakeWindow(*frame, "A", {.fade = true});
    auto* caster = frame->GraphicRaycaster();
    ASSERT_TRUE(caster);
    frame->OpenWindow("A");
    EXPECT_TRUE(caster->held);
    EXPECT_TRUE(frame->windowLayer->IsScreenTransitionInProgress());
    // 30 frames of 0.05 s make 1.5 s, far longer than the fade's 0.25 s, so the transition is over
    // whatever frame it began in.
    Step(30, 0.05f);
    EXPECT_FALSE(caster->held);
    frame->CloseCurrentWindow();
    EXPECT_TRUE(caster->held);
    Step(30, 0.05f);
    EXPECT_FALSE(caster->held);
}

TEST_F(WindowFrame, AWindowDestroyedDuringItsTransitionReleasesTheInputAndLeavesTheHistory) {
    MakeWindow(*frame, "A");
    auto* b = MakeWindow(*frame, "B", {.fade = true});
    frame->OpenWindow("A");
    frame->OpenWindow("B");
    ASSERT_TRUE(frame->GraphicRaycaster()->held);
    // B goes while its fade-in still holds the input. Its transition can no longer report an end,
    // so the layer has to stop waiting for it or the interface would stay blocked.
    Objects::Destroy(&b->GetGameObject());
    Step();
    EXPECT_FALSE(frame->GraphicRaycaster()->held);
    // Losing the current window this way does not bring A back by itself: A is still in the
    // history, but nothing is current until the next open.
    EXPECT_EQ(frame->CurrentWindow(), nullptr);
    // Closing what is left: the history entry of the destroyed window is passed over.
    frame->OpenWindow("A");
    // The history is A, the dead entry of B, and A again. This close removes the upper A, skips B
    // and lands on the lower A; the next one empties the history and raises the event for the
    // first time.
    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), frame->windowLayer->Find("A")) << "A was below B, and below itself";
    frame->CloseCurrentWindow();
    EXPECT_EQ(frame->CurrentWindow(), nullptr);
    EXPECT_EQ(allClosed, 1);
}

TEST_F(WindowFrame, AWindowOpenedAgainWhileItFadesOutStaysOpen) {
    auto* a = MakeWindow(*frame, "A", {.fade = true});
    frame->OpenWindow("A");
    Step(10, 0.05f);
    frame->CloseCurrentWindow();
    // One frame of 0.05 s, so the fade-out of 0.15 s is under way but not finished when the window
    // is opened again.
    Step(1, 0.05f);
    frame->OpenWindow("A");
    // 0.5 s covers both the moment at which the old fade-out would have ended and the whole of the
    // new fade-in.
    Step(10, 0.05f);
    EXPECT_TRUE(a->GetGameObject().IsActiveSelf()) << "the earlier fade-out's end does not hide it";
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FLOAT_EQ(a->GetGameObject().GetComponent<ui::CanvasGroup>()->alpha, 1.0f) << "faded in again, fully";
    EXPECT_TRUE(frame->IsWindowOpen("A"));
    EXPECT_FALSE(frame->GraphicRaycaster()->held);

    // Hidden at once while it still fades in: it stays hidden.
    frame->CloseCurrentWindow();
    Step(10, 0.05f);
    frame->OpenWindow("A");
    // No frame passes between the open and this close without animation, so the fade-in has been
    // started but not yet advanced. The steps that follow would expose it if it still ran.
    frame->CloseWindow("A", false);
    Step(10, 0.05f);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(a->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(frame->GraphicRaycaster()->held);
}

TEST_F(WindowFrame, AButtonOfAWindowTakesATapOnceItsTransitionIsOver) {
    auto* a = MakeWindow(*frame, "A", {.fade = true});
    a->GetGameObject().GetComponent<ui::RectTransform>()->Stretch();
    GameObject* o = Objects::Create("Button", &a->GetTransform());
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->SetSizeDelta({200, 100});
    o->AddComponent<ui::Image>();
    auto* button = o->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    frame->OpenWindow("A");
    Step();
    // Read after one frame with the button in place. That frame is short enough to leave the
    // fade-in running, which the first tap depends on.
    const Vec2 at = rect->GetScreenRect().Center();
    auto tap = [&] {
        // A click needs a press and a release, and each is injected in a frame of its own. The
        // result is true when the pointer counted as over the interface in both frames.
        bool overUi = true;
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            FrameInput in;
            in.touches.push_back({0, at, {0, 0}, phase, 1});
            Input::Inject(in);
            Step();
            overUi = overUi && Input::IsPointerOverUi();
        }
        return overUi;
    };
    // While the window fades in the button takes no tap, and the tap counts as on the interface, so
    // nothing behind the window (the globe) takes it either.
    EXPECT_TRUE(tap());
    EXPECT_EQ(clicks, 0);
    Step(30, 0.05f);
    EXPECT_TRUE(tap());
    EXPECT_EQ(clicks, 1) << "the caster held during the transition takes input again";
}

TEST_F(WindowFrame, TheFadeOfADialogShowsIn025SecondsAndHidesIn015) {
    // Tweens made in frame k are first advanced in frame k + 1: at 0.05 s a frame the show's
    // first part (0.1 s) ends in the 2nd frame and the second part (0.15 s) in the 5th.
    auto* a = MakeWindow(*frame, "A", {.fade = true});
    // One counter serves both directions: it reaches 1 when the show ends and 2 when the hide
    // ends.
    int finished = 0;
    struct Counter {
        int* n;
        void On(IUIScreenController*) { ++*n; }
    } counter{&finished};
    a->InTransitionFinished().AddListener(&counter, &Counter::On);
    a->OutTransitionFinished().AddListener(&counter, &Counter::On);
    Step();
    frame->OpenWindow("A");
    // Two frames finish the first part and two of the second part's three have run, so the show is
    // one frame short of its end.
    Step(4, 0.05f);
    EXPECT_EQ(finished, 0) << "0.20 s";
    Step(1, 0.05f);
    EXPECT_EQ(finished, 1) << "0.25 s";
    frame->CloseCurrentWindow();
    // The hide is a single stretch of 0.15 s, so it takes three frames of 0.05 s. After two of
    // them the object must still be active, or the fade would be cut off on screen.
    Step(2, 0.05f);
    EXPECT_EQ(finished, 1) << "0.10 s";
    EXPECT_TRUE(a->GetGameObject().IsActiveSelf());
    Step(1, 0.05f);
    EXPECT_EQ(finished, 2) << "0.15 s";
    EXPECT_FALSE(a->GetGameObject().IsActiveSelf());
}

// The timer and the callback are a frame apart: 0.25 s takes four frames of 0.0625 s, and the
// callback comes in the fifth.
TEST_F(WindowFrame, ASimpleFadeRunsForItsDurationAndEndsAtFullAlphaTheFrameAfter) {
    // Frame times that are exact in binary, so the timer reaches exactly 0.
    GameObject* o = Objects::Create("Faded");
    o->AddComponent<ui::RectTransform>();
    auto* fade = o->AddComponent<SimpleFadeTransition>();
    fade->fadeDuration = 0.25f;
    fade->fadeOut = true;
    int done = 0;
    fade->Animate(o->GetTransform(), [&] { ++done; });
    auto* group = o->GetComponent<ui::CanvasGroup>();
    ASSERT_TRUE(group) << "a canvas group is added when missing";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Two frames are 0.125 s, half of the duration, so a fade-out that began at alpha 1 stands at
    // 0.5.
    Step(2, 0.0625f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    Step(2, 0.0625f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(done, 0) << "the timer is spent; the end comes on the next frame";
    Step(1, 0.0625f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the screen is deactivated by the callback instead";
    // Further frames show that the callback is not repeated once the fade is over.
    Step(3, 0.0625f);
    EXPECT_EQ(done, 1);
}

TEST_F(WindowFrame, AClipTransitionEndsAfterItsClipOrAtOnceWithoutAClipPlayer) {
    auto clip = std::make_shared<ui::AnimationClip>();
    clip->name = "Slide";
    clip->length = 0.25f;
    GameObject* holder = Objects::Create("Transition");
    // The transition sits on an object of its own and is handed the transform to animate, so one
    // component can serve both Bare and Target.
    auto* transition = holder->AddComponent<LegacyAnimationScreenTransition>();
    transition->clip = clip;

    GameObject* bare = Objects::Create("Bare");
    int done = 0;
    {
        LogCapture log;
        transition->Animate(bare->GetTransform(), [&] { ++done; });
        EXPECT_TRUE(log.Contains("[LegacyAnimationScreenTransition] No Animation component in Bare"));
    }
    EXPECT_EQ(done, 1) << "ended at once, so the input block is released";

    GameObject* target = Objects::Create("Target");
    target->AddComponent<ui::ClipAnimation>();
    transition->Animate(target->GetTransform(), [&] { ++done; });
    // Three frames are 0.1875 s, short of the clip's 0.25 s; the fourth reaches it exactly.
    Step(3, 0.0625f);
    EXPECT_EQ(done, 1);
    Step(1, 0.0625f);
    EXPECT_EQ(done, 2) << "once the clip's length has passed";

    // A second start ends the first one's wait at once.
    int first = 0, second = 0;
    transition->Animate(target->GetTransform(), [&] { ++first; });
    Step(1, 0.0625f);
    // The first wait has run for one frame out of four. Its callback is called now and not
    // dropped, because whoever started it may be waiting to release something.
    transition->Animate(target->GetTransform(), [&] { ++second; });
    EXPECT_EQ(first, 1);
    // Five frames are 0.3125 s, enough for the second wait to end, and also past the time at which
    // the first would have ended had it gone on.
    Step(5, 0.0625f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(WindowFrame, AWindowRefusesARecordOfTheWrongKind) {
    // Derived from the common base, so it compiles as an argument to Show. That it is not the
    // record TypedWindow expects can be found just at run time.
    class OtherRecord : public WindowProperties {};
    struct TypedWindow : ZelWindowController<ZelNewWindowProperties> {};
    GameObject* o = Objects::Create("Typed");
    o->AddComponent<ui::RectTransform>();
    auto* w = o->AddComponent<TypedWindow>();
    frame->RegisterScreen("Typed", *w, &o->GetTransform());
    // Made inactive by hand, so that the last check shows that the refused Show did not activate
    // it.
    o->SetActive(false);
    LogCapture log;
    w->Show(std::make_shared<OtherRecord>(), false);
    EXPECT_TRUE(log.Contains("Properties passed have wrong type!"));
    EXPECT_FALSE(o->IsActiveSelf());
}

// No shared frame here: each test makes its own, because one of them needs a frame without layers.
struct PanelFrame : FrameTest {};

TEST_F(PanelFrame, PanelsGoUnderTheParentOfTheirPriority) {
    UIFrame* frame = MakeFrame();
    struct Row {
        PanelPriority priority;
        const char* parent;
    };
    // A panel without a priority goes directly under the panel layer; the other three each have a
    // holder object of their own.
    const Row rows[] = {{PanelPriority::None, "PanelLayer"},
                        {PanelPriority::Prioritary, "PrioritaryPanels"},
                        {PanelPriority::Tutorial, "TutorialPanels"},
                        {PanelPriority::Blocker, "BlockerPanels"}};
    int i = 0;
    for (const Row& r : rows) {
        // The ids follow the order of the rows, P0 to P3, so P1 below is the Prioritary panel and
        // P2 the Tutorial one.
        auto* panel = MakePanel(*frame, "P" + std::to_string(i++), r.priority);
        EXPECT_EQ(panel->GetTransform().Parent()->GetGameObject().Name(), r.parent);
    }
    frame->ShowPanel("P1");
    frame->ShowPanel("P2");
    EXPECT_TRUE(frame->IsPanelOpen("P1"));
    EXPECT_TRUE(frame->IsPanelOpen("P2"));
    EXPECT_FALSE(frame->IsAnyWindowOpen()) << "panels are no windows";
    // Panels have no history and no current one: P1 and P2 are open side by side, and hiding one
    // leaves the other alone.
    frame->HidePanel("P1");
    EXPECT_FALSE(frame->IsPanelOpen("P1"));
    EXPECT_TRUE(frame->IsPanelOpen("P2"));
    // Starts at None, so the Panel value checked below can come just from the call.
    ScreenKind kind = ScreenKind::None;
    EXPECT_TRUE(frame->IsScreenRegistered("P2", kind));
    EXPECT_EQ(kind, ScreenKind::Panel);
}

TEST_F(PanelFrame, ShowingAVisiblePanelAgainRaisesBothInTransitionSteps) {
    UIFrame* frame = MakeFrame();
    auto* panel = MakePanel(*frame, "P", PanelPriority::None);
    int started = 0, finished = 0;
    struct Counter {
        int* n;
        void On(IUIScreenController*) { ++*n; }
    } s{&started}, f{&finished};
    panel->InTransitionStarted().AddListener(&s, &Counter::On);
    panel->InTransitionFinished().AddListener(&f, &Counter::On);
    frame->ShowPanel("P");
    // The panel has no animation, so both steps complete inside each call. A listener must be
    // ready to hear them again with no hide in between.
    frame->ShowPanel("P");
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(panel->IsVisible());
}

TEST_F(PanelFrame, AFrameWithoutItsLayersLogsBoth) {
    LogCapture log;
    GameObject* o = Objects::Create("Bare");
    o->AddComponent<UIFrame>();
    EXPECT_TRUE(log.Contains("[UI Frame] UI Frame lacks Panel Layer!"));
    EXPECT_TRUE(log.Contains("[UI Frame] UI Frame lacks Window Layer!"));
    UIFrame* frame = o->GetComponent<UIFrame>();
    // Without a window layer these calls have nothing to act on and must simply return.
    frame->OpenWindow("A");
    frame->CloseCurrentWindow();
    EXPECT_FALSE(frame->IsAnyWindowOpen());
}

}  // namespace
