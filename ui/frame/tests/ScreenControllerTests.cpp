/*
 * Checks the window bases, the device-specific ids and the settings that build a frame, in a
 * headless engine. Windows write their steps into the fixture's journal and Announcements gathers
 * the opened and closed signals, so an expected list fixes the order of the calls as well as their
 * presence. ControllerTest makes one frame before each test, while the DeviceIds tests make their
 * own where they need one. Windows get no transition unless a test asks for a fade, so most
 * openings and closings are checked straight after the call, without a Step.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Signal.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/frame/ZelScreenIds.h"
#include "engine/ui/UIProperties.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::FrameTest;

namespace {

using Ids = std::vector<std::string>;

// Notes every announcement of the window bases.
struct Announcements {
    Announcements() {
        Signals::Get<WindowJustOpenedSignal>().AddListener(this, &Announcements::Opened);
        Signals::Get<WindowJustClosedSignal>().AddListener(this, &Announcements::Closed);
    }
    // The listeners are bound to this object, a local of the test body that dies before TearDown.
    // Left in place, they would be called on a dead object by a later dispatch.
    ~Announcements() {
        Signals::Get<WindowJustOpenedSignal>().RemoveListener(this, &Announcements::Opened);
        Signals::Get<WindowJustClosedSignal>().RemoveListener(this, &Announcements::Closed);
    }
    void Opened(const std::string& id) { seen.push_back("opened " + id); }
    void Closed(const std::string& id) { seen.push_back("closed " + id); }
    Ids seen;
};

class NewWindow : public ZelNewWindowController<> {
public:
    // Must be set before the first showing: the hooks below write through it without a null check,
    // unlike JournalWindow::Note. Their entries carry no window name.
    Ids* journal = nullptr;
    // Hooks added minus hooks removed, so registering twice without a removal would show as 2.
    int sceneHooks = 0;

protected:
    void DefaultSetUpOnPropertiesSet() override { journal->push_back("default"); }
    void OpenAsNewOnPropertiesSet() override { journal->push_back("new"); }
    void RegisterEventsOnPreparingForStart() override { ++sceneHooks; }
    void UnregisterEventsOnSceneLeaving() override { --sceneHooks; }
};

struct ControllerTest : FrameTest {
    void SetUp() override {
        // The base comes first because it starts the engine and registers the templates MakeFrame
        // instantiates from. If no frame results, the fatal assertion keeps the test body from
        // running.
        FrameTest::SetUp();
        frame = MakeFrame();
        ASSERT_TRUE(frame);
    }
    // Stands in for MakeWindow, which hands its journal only to classes derived from
    // JournalWindow. The id is registered as given, with no device prefix added, and the window
    // starts inactive.
    NewWindow* MakeNewWindow(const std::string& id) {
        GameObject* o = Objects::Create(id);
        o->AddComponent<ui::RectTransform>();
        auto* w = o->AddComponentWith<NewWindow>([&](NewWindow& n) { n.journal = &journal; });
        frame->RegisterScreen(id, *w, &o->GetTransform());
        o->SetActive(false);
        return w;
    }
    UIFrame* frame = nullptr;
};

// Phone_A's first showing finds OpenAsNew set, notes "default" and "new", and clears the flag in
// its record. Opening Phone_B hides Phone_A but keeps that record in the history, so the return
// finds the flag false and notes "default" alone.
TEST_F(ControllerTest, AWindowReturningFromTheHistoryRunsOnlyItsDefaultSetUp) {
    Announcements heard;
    MakeNewWindow("Phone_A");
    MakeWindow(*frame, "Phone_B");
    frame->OpenWindow("Phone_A", std::make_shared<ZelNewWindowProperties>());
    frame->OpenWindow("Phone_B");
    frame->CloseCurrentWindow();
    EXPECT_EQ(journal, (Ids{"default", "new", "Phone_B:properties", "Phone_B:showing", "Phone_B:hiding (inactive)", "default"}));
    EXPECT_EQ(heard.seen, (Ids{"opened Phone_A", "closed Phone_A", "opened Phone_B", "closed Phone_B", "opened Phone_A"}))
        << "announced with the registered id, again on the return";
}

TEST_F(ControllerTest, AWindowReplacedByItselfWithAFreshRecordStartsAnew) {
    MakeNewWindow("A");
    frame->OpenWindow("A", std::make_shared<ZelNewWindowProperties>());
    journal.clear();
    // The window due to close is the very one being opened. The second record is a new object with
    // its own OpenAsNew still set, so "new" runs again although the window object is the same.
    frame->pendingCloseWindowId = "A";
    frame->OpenWindow("A", std::make_shared<ZelNewWindowProperties>());
    EXPECT_EQ(journal, (Ids{"default", "new"}));
}

TEST_F(ControllerTest, TheCloseAnnouncementComesAtTheStartOfTheHideTransition) {
    Announcements heard;
    auto* w = MakeWindow(*frame, "A", {.fade = true});
    frame->OpenWindow("A");
    // 30 steps of 0.05 seconds give the fade in 1.5 seconds to run. No step follows the close
    // below, so what is checked there happened inside CloseCurrentWindow itself.
    Step(30, 0.05f);
    heard.seen.clear();
    frame->CloseCurrentWindow();
    EXPECT_EQ(heard.seen, (Ids{"closed A"}));
    EXPECT_TRUE(w->GetGameObject().IsActiveSelf()) << "still fading out";
}

// The window is never opened and its object is inactive, yet it hears both signals: the scene
// hooks follow the scene, not the showing.
TEST_F(ControllerTest, SceneHooksLiveWhileTheSceneRuns) {
    auto* w = MakeNewWindow("A");
    Signals::Get<GameSceneIsPreparingForStart>().Dispatch();
    EXPECT_EQ(w->sceneHooks, 1);
    Signals::Get<GameSceneIsLeaving>().Dispatch();
    EXPECT_EQ(w->sceneHooks, 0);
    Objects::Destroy(&w->GetGameObject());
    // Gives the engine a frame to carry out the destruction. The dispatch after it has no
    // expectation of its own, and w must not be read from here on.
    Step();
    Signals::Get<GameSceneIsPreparingForStart>().Dispatch();  // a destroyed window hears nothing
}

TEST_F(ControllerTest, HidingWithoutAnimationDeactivatesBeforeTheHidingHook) {
    MakeWindow(*frame, "A");
    frame->OpenWindow("A");
    journal.clear();
    frame->CloseWindow("A", false);
    EXPECT_EQ(journal, (Ids{"A:hiding (inactive)"}));
}

TEST_F(ControllerTest, AnEmptyRecordKeepsThePreviousOne) {
    auto* w = MakeWindow(*frame, "A", {.popup = true});
    // Holding the old record keeps it alive, so the comparison below can only succeed if the
    // window still has that same object.
    auto before = w->Properties();
    frame->OpenWindow("A", nullptr);
    EXPECT_EQ(w->Properties(), before);
    EXPECT_TRUE(w->IsPopup());
}

TEST_F(ControllerTest, APlainRecordTakesTheTemplatesFlagsWhateverItHeld) {
    auto* w = MakeWindow(*frame, "A", {.hideOnForegroundLost = false, .popup = true, .overlay = true,
                                       .priority = WindowPriority::Enqueue});
    auto record = std::make_shared<WindowProperties>();  // true, ForceForeground, false, false
    // Show writes the template's flags into the caller's own record. All four differ from the
    // record's defaults, so each check below proves a copy: hideOnForegroundLost, for one, goes
    // from true to false.
    w->Show(record, false);
    EXPECT_FALSE(record->hideOnForegroundLost);
    EXPECT_TRUE(record->isPopup);
    EXPECT_TRUE(record->isOverlay);
    EXPECT_EQ(record->windowQueuePriority, WindowPriority::Enqueue);
    auto suppressed = std::make_shared<WindowProperties>(true);
    w->Show(suppressed, false);
    EXPECT_FALSE(w->IsPopup()) << "a suppressing record keeps its own values";
}

// ---- Device-specific ids ----

struct DeviceIds : FrameTest {};

TEST_F(DeviceIds, TheUniversalIdsAreSixtyDistinctIdsOfTheRightForm) {
    std::set<std::string_view> distinct(ZelScreenIds::All.begin(), ZelScreenIds::All.end());
    // A repeated id would leave 59. An entry left out of All would not show here, since its empty
    // view counts as one more distinct text; the check of the endings below catches it.
    EXPECT_EQ(distinct.size(), 60u);
    for (std::string_view id : ZelScreenIds::All) {
        EXPECT_TRUE(ZelDeviceManager::CheckUniversalScreenIdValidity(std::string(id))) << id;
        const bool kind = id.ends_with("_Window") || id.ends_with("_Panel") || id == "Main_OverlayCenterScreenHudPanel";
        EXPECT_TRUE(kind) << id;
    }
}

TEST_F(DeviceIds, EachDeviceReachesOnlyItsOwnTemplates) {
    struct Row {
        bool pad;
        const char* registered;
        bool reachable;
    };
    const Row rows[] = {{false, "Phone_Main_Heading_Window", true},
                        {false, "Pad_Main_Heading_Window", false},
                        {true, "Pad_Main_Heading_Window", true},
                        {true, "Phone_Main_Heading_Window", false}};
    for (const Row& r : rows) {
        ZelDeviceManager::IsPad = r.pad;
        // A new frame for each row, so that a window registered by an earlier row cannot be found.
        // In the second row the phone looks for Phone_Main_Heading_Window, the frame knows only
        // the Pad_ one, and the kind stays None.
        UIFrame* f = MakeFrame();
        MakeWindow(*f, r.registered);
        UIFrameExtensions::OpenDeviceSpecificWindow(*f, ZelScreenIds::Main_Heading_Window);
        EXPECT_EQ(UIFrameExtensions::IsDeviceSpecificWindowOpen(*f, ZelScreenIds::Main_Heading_Window), r.reachable)
            << r.registered << (r.pad ? " on a pad" : " on a phone");
        ScreenKind kind = ScreenKind::None;
        EXPECT_EQ(UIFrameExtensions::IsDeviceSpecificScreenRegistered(*f, ZelScreenIds::Main_Heading_Window, kind), r.reachable);
        EXPECT_EQ(kind, r.reachable ? ScreenKind::Window : ScreenKind::None);
        UIFrameExtensions::CloseDeviceSpecificWindow(*f, ZelScreenIds::Main_Heading_Window);
        EXPECT_FALSE(f->IsAnyWindowOpen());
    }
}

TEST_F(DeviceIds, ARegisteredIdInsteadOfAUniversalOneDoesNothingQuietly) {
    UIFrame* f = MakeFrame();
    MakeWindow(*f, "Phone_Main_Heading_Window");
    MakePanel(*f, "Phone_Common_ToastMessage_Panel", PanelPriority::None);
    // Starts after the registrations, so only the calls below can add entries.
    LogCapture log;
    UIFrameExtensions::OpenDeviceSpecificWindow(*f, "Phone_Main_Heading_Window");
    UIFrameExtensions::ShowDeviceSpecificPanel(*f, "Phone_Common_ToastMessage_Panel");
    // Set to Window so that None afterwards proves the failed query wrote its answer.
    ScreenKind kind = ScreenKind::Window;
    EXPECT_FALSE(UIFrameExtensions::IsDeviceSpecificScreenRegistered(*f, "Phone_Main_Heading_Window", kind));
    EXPECT_EQ(kind, ScreenKind::None);
    EXPECT_FALSE(f->IsAnyWindowOpen());
    EXPECT_FALSE(f->IsPanelOpen("Phone_Common_ToastMessage_Panel"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DeviceIds, TheUniversalIdOfARegisteredOne) {
    std::string id = "x";
    EXPECT_TRUE(ZelDeviceManager::GetUniversalScreenId("Pad_Main_Heading_Window", id));
    EXPECT_EQ(id, "Main_Heading_Window");
    // A failed conversion empties the output: id still held "Main_Heading_Window" from the call
    // before.
    EXPECT_FALSE(ZelDeviceManager::GetUniversalScreenId("Main_Heading_Window", id));
    EXPECT_EQ(id, "");
}

// ---- Settings that build a frame ----

TEST_F(DeviceIds, UISettingsReadTheirFieldsAndRefuseBrokenText) {
    struct Row {
        const char* name;
        const char* text;
        bool ok;
    };
    // Only templateUIFrame is required; a screen list, even an empty one, does not make up for it.
    // The checks after the loop use the first two rows by index, so their places matter.
    const Row rows[] = {
        {"complete", R"({"templateUIFrame": "F", "screensToRegister": ["A", "B"], "deactivateScreenObjects": false})", true},
        {"frame only", R"({"templateUIFrame": "F"})", true},
        {"no frame", R"({"screensToRegister": []})", false},
        {"screens not texts", R"({"templateUIFrame": "F", "screensToRegister": [1]})", false},
        {"not JSON", "{", false},
        {"a list", "[]", false},
    };
    for (const Row& r : rows) {
        std::string error;
        auto s = UISettings::FromJson(r.text, "test.json", &error);
        EXPECT_EQ(static_cast<bool>(s), r.ok) << r.name << ": " << error;
        if (!r.ok) {
            // The message must name the source passed in, so that a broken settings file can be
            // told from the others.
            EXPECT_NE(error.find("test.json"), std::string::npos) << r.name << ": " << error;
        }
    }
    auto s = UISettings::FromJson(rows[0].text, "t", nullptr);
    EXPECT_EQ(s->screensToRegister, (Ids{"A", "B"}));
    EXPECT_FALSE(s->deactivateScreenObjects);
    EXPECT_TRUE(UISettings::FromJson(rows[1].text, "t", nullptr)->deactivateScreenObjects);
}

TEST_F(DeviceIds, AScreenTemplateWithoutAControllerIsSkippedWithALogLine) {
    std::string error;
    auto& library = ui::UITemplateLibrary::Get();
    ui::RegisterUIComponent<zel::testing::JournalWindow>(library, "JournalWindow");
    ASSERT_TRUE(library.LoadText(R"({"templates": {"Plain": {"Image": {}}, "Popup": {"JournalWindow": {"isPopup": true}}}})", "test", &error))
        << error;
    // SetUp registered the library before these two templates were loaded, so it is registered
    // again to make them known to the engine.
    library.RegisterWith(headless->Get().Templates());
    UISettings settings;
    settings.templateUIFrame = "Phone_RootUIFrame";
    settings.screensToRegister = {"Plain", "Popup"};
    LogCapture log;
    UIFrame* f = settings.CreateUIInstance(true);
    ASSERT_TRUE(f);
    EXPECT_TRUE(log.Contains("[UIConfig] Screen doesn't contain a ScreenController! Skipping Plain"));
    EXPECT_FALSE(f->IsScreenRegistered("Plain"));
    ScreenKind kind = ScreenKind::None;
    EXPECT_TRUE(f->IsScreenRegistered("Popup", kind));
    EXPECT_EQ(kind, ScreenKind::Window);
    auto* dialog = dynamic_cast<IWindowController*>(f->windowLayer->Find("Popup"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->ScreenObject().IsActiveSelf()) << "registered screens start inactive";
    EXPECT_TRUE(dialog->IsPopup()) << "the template's flags";
    // isPopup decides the parent: the popup hangs under the priority layer inside the window
    // layer.
    EXPECT_EQ(dialog->ScreenObject().GetTransform().Parent(), &f->windowLayer->priorityParaLayer->GetTransform());
}

}  // namespace
