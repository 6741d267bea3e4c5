// The globe scene's UI controller on the sample UI settings: which device-specific window each
// navigation signal opens, the heading window that follows taps, the theme overlays, the scene
// start behind the mask with the privacy consent, full-screen media, and the common panels'
// fades. Windows built by other folders stand in as journal windows registered under their ids.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Signal.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/frame/UILayers.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/frame/tests/FrameTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::FrameTest;
using zel::testing::WindowSetup;

namespace {

using Ids = std::vector<std::string>;

// Stands for a heading binding: only its identity matters here.
class Binding {};

// Signals connect to a member function of an object, so counting dispatches takes a small type
// like this one; it must outlive the dispatches it listens to.
struct Counter {
    int n = 0;
    void On() { ++n; }
};

// Runs the real controller with its two frames, root and video. The tests talk to it mainly
// through signals and read the outcome from the frames' current window, history and open panels.
class MainUI : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto& library = ui::UITemplateLibrary::Get();
        // The common panels and the title templates need their component types known before the
        // controller builds its frames from them.
        RegisterCommonPanelTemplateComponents(library);
        RegisterTitleTemplateComponents(library);
        GameObject* object = Objects::Create("MainUIController");
        controller = object->AddComponent<ZelMainUIController>();
        // Initialisation spreads over several frames, so both frame pointers are fetched only
        // after it has finished.
        ASSERT_TRUE(headless->StepUntil([&] { return controller->HasInitialized(); }));
        root = controller->RootFrame();
        video = controller->VideoFrame();
        ASSERT_TRUE(root && video);
    }
    std::string Prefix() const { return pad ? "Pad_" : "Phone_"; }
    // Stand-ins for windows and panels of other folders, under this device's ids.
    void Windows(std::initializer_list<const char*> ids, WindowSetup setup = {}) {
        for (const char* id : ids) MakeWindow(*root, Prefix() + id, setup);
    }
    std::string Current(UIFrame* frame = nullptr) const {
        // Without an argument the root frame is meant. An empty frame gives "none", which keeps
        // comparisons readable and free of null checks.
        IWindowController* w = (frame ? frame : root)->CurrentWindow();
        return w ? w->ScreenId() : "none";
    }
    Ids History() const {
        Ids ids;
        // An entry whose screen is missing shows up as "?", so it spoils the comparison instead of
        // crashing the test.
        for (const auto& e : root->windowLayer->WindowHistory()) ids.push_back(e.Screen ? e.Screen->ScreenId() : "?");
        return ids;
    }
    bool PanelOpen(const char* universalId) const { return UIFrameExtensions::IsDeviceSpecificPanelOpen(*root, universalId); }
    template <class C>
    C* Screen(const std::string& universalId) const {
        // Gives null both when no object has the name and when the object lacks the component, so
        // callers assert on the result before using it.
        GameObject* o = Find(Prefix() + universalId);
        return o ? o->GetComponent<C>() : nullptr;
    }
    // Any object of that name, shown or hidden.
    GameObject* Find(const std::string& name) const {
        // A linear search over the engine's objects that returns the first match; it finds hidden
        // panels too, and names are expected to be unique.
        for (GameObject* o : headless->Get().AllObjects())
            if (o->Name() == name) return o;
        return nullptr;
    }
    void CloseAll() {
        // One step after the request gives the closing windows a frame to finish before the next
        // signal is sent.
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        Step();
    }

    ZelMainUIController* controller = nullptr;
    UIFrame* root = nullptr;
    UIFrame* video = nullptr;
};

// ---- Navigation ----

TEST_F(MainUI, EachNavigationSignalOpensItsWindowInTheRootFrame) {
    // The ids have to exist before the signals are sent. The tutorial and rating windows are
    // absent from this list because the controller's own frame brings them.
    Windows({"Main_Settings_Window", "Main_KnowledgeCategory_Window", "Main_KnowledgeCountryItem_Window", "Main_MiniGameSelection_Window",
             "Main_QuizEntrance_Window", "Main_QuizChallengeResult_Window", "Main_QuizPracticeResult_Window",
             "Main_HistoryTimeline_Window", "Main_PrimordialTimeline_Window", "Main_PrimordialDinosaurItem_Window", "Main_Redeem_Window",
             "Main_Patron_Window", "Main_OverlaySpeechRecognition_Window", "Main_GuessPictureMatch_Window",
             "Main_GuessPictureResult_Window", "Main_ThemeSelect_Window", "Main_OverlayDownloadRemoteAsset_Window"});
    // One record serves several rows. The lambdas capture it by reference, which holds as long as
    // they run within this test.
    ZelNewWindowProperties record;
    const struct {
        const char* opens;
        std::function<void()> send;
    } rows[] = {
        {"Main_Settings_Window", [&] { Signals::Get<NavigateToMainSettingSignal>().Dispatch(record); }},
        {"Main_KnowledgeCategory_Window", [&] { Signals::Get<NavigateToKnowledgeCategorySignal>().Dispatch(record); }},
        {"Main_KnowledgeCountryItem_Window", [] { Signals::Get<NavigateToKnowledgeCountryItemWindowSignal>().Dispatch(); }},
        {"Main_MiniGameSelection_Window", [] { Signals::Get<NavigateToMiniGameSelectionWindowSignal>().Dispatch(); }},
        {"Main_QuizEntrance_Window", [&] { Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(record); }},
        {"Main_QuizChallengeResult_Window", [] { Signals::Get<NavigateToChallengeQuizResultWindowSignal>().Dispatch(); }},
        {"Main_QuizPracticeResult_Window", [] { Signals::Get<NavigateToPracticeQuizResultWindowSignal>().Dispatch(); }},
        {"Main_HistoryTimeline_Window", [] { Signals::Get<NavigateToHistoryTimelineWindowSignal>().Dispatch(); }},
        {"Main_PrimordialTimeline_Window", [] { Signals::Get<NavigateToPrimordialTimelineWindowSignal>().Dispatch(); }},
        {"Main_PrimordialDinosaurItem_Window", [] { Signals::Get<NavigateToPrimordialDinosaurItemWindowSignal>().Dispatch(); }},
        {"Main_Redeem_Window", [] { Signals::Get<NavigateToRedeemWindowSignal>().Dispatch(); }},
        {"Main_Patron_Window", [] { Signals::Get<NavigateToPatronWindowSignal>().Dispatch(); }},
        {"Main_OverlayTutorial_Window", [] { Signals::Get<ShowOverlayTutorialWindowSignal>().Dispatch(); }},
        {"Main_OverlaySpeechRecognition_Window", [] { Signals::Get<ShowOverlaySpeechRecognitionWindowSignal>().Dispatch(); }},
        {"Main_GuessPictureMatch_Window", [] { Signals::Get<NavigateToMiniGameGuessPictureMatchWindowSignal>().Dispatch(); }},
        {"Main_GuessPictureResult_Window", [] { Signals::Get<NavigateToMiniGameGuessPictureResultWindowSignal>().Dispatch(); }},
        {"Main_ThemeSelect_Window", [] { Signals::Get<NavigateToWindowSignal>().Dispatch("Main_ThemeSelect_Window"); }},
        {"Main_OverlayDownloadRemoteAsset_Window", [] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); }},
        {"Common_Rating_Window", [] { Signals::Get<NavigateToRatingWindowSignal>().Dispatch(); }},
    };
    for (const auto& row : rows) {
        // Starting each row from an empty frame makes the history size meaningful: exactly one
        // entry means the signal opened its window and nothing beside it.
        CloseAll();
        row.send();
        Step(30);
        EXPECT_EQ(Current(), Prefix() + row.opens);
        EXPECT_EQ(History().size(), 1u) << row.opens;
    }
}

TEST_F(MainUI, TheGuessPictureMatchOpensWhenItsGameWaitsToStart) {
    Windows({"Main_GuessPictureMatch_Window"});
    // Status 2 must leave the frame empty and status 1 must open the window. No frame is stepped
    // in between, so the opening happens during the dispatch.
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().Dispatch(static_cast<GuessPictureMatchStatus>(2));
    EXPECT_EQ(Current(), "none");
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().Dispatch(static_cast<GuessPictureMatchStatus>(1));
    EXPECT_EQ(Current(), Prefix() + "Main_GuessPictureMatch_Window");
}

TEST_F(MainUI, TheDownloadWindowOpensOnceHoweverOftenItIsAskedFor) {
    Windows({"Main_OverlayDownloadRemoteAsset_Window", "Main_Settings_Window"});
    // Sent twice with no frame between, so the second request arrives while the first opening is
    // still fresh. The history must hold one entry, not two.
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch();
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch();
    EXPECT_EQ(History(), Ids{Prefix() + "Main_OverlayDownloadRemoteAsset_Window"});
}

TEST_F(MainUI, ADetailsWindowReplacingItselfOpensWithoutItsFadeAndAnotherOneFades) {
    WindowSetup fading;
    fading.fade = true;
    Windows({"Main_KnowledgeCountryDetails_Window", "Main_KnowledgePlaceDetails_Window"}, fading);
    GameObject* country = Find(Prefix() + "Main_KnowledgeCountryDetails_Window");
    ASSERT_TRUE(country);
    ZelCountryPlaceData countryRecord;
    ZelMainKnowledgeCountryDetailsWindowProperties record(countryRecord, false);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(record);
    Step(30);
    ASSERT_EQ(Current(), Prefix() + "Main_KnowledgeCountryDetails_Window");

    // The next item of the same window: replaced by itself at once, no fade from transparent.
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(record);
    // A single frame, so that a fade running by mistake would still be near its transparent start
    // and show in the alpha.
    Step();
    // One entry means the window replaced itself and was not stacked on top of its earlier
    // showing.
    EXPECT_EQ(History(), Ids{Prefix() + "Main_KnowledgeCountryDetails_Window"});
    // The transition setting must still be in place after the opening that skipped it, or later
    // openings would lose their fade as well.
    EXPECT_TRUE(country->GetComponent<zel::testing::JournalWindow>()->animIn);
    const auto alphaOf = [&](const std::string& id) {
        GameObject* o = Find(id);
        auto* group = o ? o->GetComponent<ui::CanvasGroup>() : nullptr;
        // A missing group reads as opaque, so the check for a low alpha further down can pass only
        // on a real, fading group.
        return group ? group->alpha : 1.0f;
    };
    EXPECT_FLOAT_EQ(alphaOf(Prefix() + "Main_KnowledgeCountryDetails_Window"), 1.0f);

    // Another details window through a pending close fades in.
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    ZelAnimalPlaceData animal;
    ZelMainKnowledgePlaceDetailsWindowProperties place(animal, false);
    Signals::Get<NavigateToKnowledgePlaceDetailsWindowSignal>().Dispatch(place);
    Step();
    EXPECT_EQ(History(), Ids{Prefix() + "Main_KnowledgePlaceDetails_Window"});
    // After one frame the fade has barely begun; an opening without a fade would give 1 here.
    EXPECT_LT(alphaOf(Prefix() + "Main_KnowledgePlaceDetails_Window"), 0.5f) << "fading in";
}

TEST_F(MainUI, TheHeadingWindowFollowsTapsAndIsRebuiltForANewOne) {
    Windows({"Main_Heading_Window"});
    std::vector<std::string> journalSeen;
    Binding a, b;
    auto* first = reinterpret_cast<IZelMainHeadingPanelDataBinding*>(&a);
    auto* second = reinterpret_cast<IZelMainHeadingPanelDataBinding*>(&b);
    Signals::Get<ShowHeadingWindowSignal>().Dispatch(first);
    Step(30);
    EXPECT_EQ(Current(), Prefix() + "Main_Heading_Window");
    // Forgets the events of the first opening, so the list below holds just what the second
    // binding caused.
    journal.clear();
    Signals::Get<ShowHeadingWindowSignal>().Dispatch(second);
    const std::string name = Prefix() + "Main_Heading_Window";
    // Read before any frame is stepped: the window is hidden, receives its new properties and is
    // shown again within the one dispatch. New properties must not reach it while it is still
    // showing the old ones.
    EXPECT_EQ(journal, (Ids{name + ":hiding (inactive)", name + ":properties", name + ":showing"})) << "closed at once, then opened again";
    EXPECT_EQ(History(), Ids{name});

    // Taps on markers show it; a selection from a list does not; a deselection closes it.
    auto* marker = Objects::Create("Marker")->AddComponent<ZelPlaceMarker>();
    // The two records differ in their source alone, which is what decides whether a selected
    // marker shows the heading.
    ZelSelectionEventData listSelection(ZelSelectionEventData::kNoClick, eSelectionSource::ThroughUI, nullptr);
    ZelSelectionEventData tapSelection(ZelSelectionEventData::kNoClick, eSelectionSource::SurfaceTap, nullptr);
    // A null marker means deselection, and it closes the window although the source here is the
    // list.
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(nullptr, false, listSelection);
    Step(30);
    EXPECT_EQ(Current(), "none") << "deselected";
    // Starts from an empty frame, left so by the deselection, so "none" shows that the list
    // selection opened nothing.
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(marker, false, listSelection);
    Step(30);
    EXPECT_EQ(Current(), "none") << "chosen in a list";
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(marker, false, tapSelection);
    Step(30);
    EXPECT_EQ(Current(), name) << "tapped";
    Signals::Get<HideHeadingWindowSignal>().Dispatch();
    Step(30);
    EXPECT_EQ(Current(), "none");
}

TEST_F(MainUI, TheThemeOverlaysShowWithTheirThemeOnly) {
    const char* history = "Main_Home_HistoryThemeScreenSpaceOverlays_Panel";
    const char* primordial = "Main_Home_PrimordialThemeScreenSpaceOverlays_Panel";
    MakePanel(*root, Prefix() + history, PanelPriority::None);
    MakePanel(*root, Prefix() + primordial, PanelPriority::None);
    // The rows run in sequence on the same frame, so each starts from the state the last one left.
    // The third clears both overlays, the fourth brings one back, and the fifth repeats the theme
    // to show that the overlay is not toggled off.
    const struct {
        eEarthTheme theme;
        bool history, primordial;
    } rows[] = {{eEarthTheme::HistoryEarth, true, false},
                {eEarthTheme::PrimordialEarth, false, true},
                {eEarthTheme::KnowledgeEarth, false, false},
                {eEarthTheme::HistoryEarth, true, false},
                {eEarthTheme::HistoryEarth, true, false}};
    for (const auto& row : rows) {
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(row.theme);
        Step(30);
        EXPECT_EQ(PanelOpen(history), row.history) << static_cast<int>(row.theme);
        EXPECT_EQ(PanelOpen(primordial), row.primordial) << static_cast<int>(row.theme);
    }
}

TEST_F(MainUI, TheFullScreenTurntableHidesTheHomeBarsAndTheirReturnShowsThem) {
    MakePanel(*root, Prefix() + "Main_Home_TopBar_Panel", PanelPriority::None);
    MakePanel(*root, Prefix() + "Main_Home_BottomBar_Panel", PanelPriority::None);
    Windows({"Main_KnowledgeTurnTableFull_Window"});
    // Both bars are opened first; otherwise finding them closed after the signal would prove
    // nothing.
    UIFrameExtensions::ShowDeviceSpecificPanel(*root, "Main_Home_TopBar_Panel", false);
    UIFrameExtensions::ShowDeviceSpecificPanel(*root, "Main_Home_BottomBar_Panel", false);
    ZelAnimalPlaceData animal;
    ZelMainKnowledgeFullScreenTurnTableWindowProperties record(animal, false,
                                                               ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester::MiniWindow,
                                                               nullptr);
    Signals::Get<NavigateToKnowledgeFullScreenTurnTableWindowSignal>().Dispatch(record);
    Step(30);
    EXPECT_FALSE(PanelOpen("Main_Home_TopBar_Panel"));
    EXPECT_FALSE(PanelOpen("Main_Home_BottomBar_Panel"));
    EXPECT_EQ(Current(), Prefix() + "Main_KnowledgeTurnTableFull_Window");
    // The exit passes on the requester stored in the record that opened the turntable, so both
    // ends of the round trip name the same one.
    Signals::Get<ExitFullScreenTurnTableSignal>().Dispatch(record.uiRequester, nullptr);
    Step(30);
    EXPECT_TRUE(PanelOpen("Main_Home_TopBar_Panel"));
    EXPECT_TRUE(PanelOpen("Main_Home_BottomBar_Panel"));
}

TEST_F(MainUI, AccountResultsBecomeToasts) {
    struct Toasts {
        Ids texts;
        void On(const std::string& t) { texts.push_back(t); }
    } toasts;
    // Connected before the first account signal, because the texts are compared as one ordered
    // list at the end.
    Signals::Get<ShowToastMessagePanelSignal>().AddListener(&toasts, &Toasts::On);
    Signals::Get<CurrentCvnASUserDeletedSignal>().Dispatch("u1");
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().Dispatch("u1");
    // The replacement ignores the response and simply accepts it; the second one below rejects it.
    // That gives both sign-in toasts without a real sign-in.
    engine::Services::Set(&ZelMainUIServices::isValidSignIn, [](ZelWechatAuthResponseData&) { return true; });
    alignas(8) static char fakeResponse[1] = {};
    Signals::Get<WechatAuthResponseSignal>().Dispatch(*reinterpret_cast<ZelWechatAuthResponseData*>(fakeResponse));
    engine::Services::Set(&ZelMainUIServices::isValidSignIn, [](ZelWechatAuthResponseData&) { return false; });
    Signals::Get<WechatAuthResponseSignal>().Dispatch(*reinterpret_cast<ZelWechatAuthResponseData*>(fakeResponse));
    engine::Services::Clear();
    // The listener is a local object, so it is disconnected before it goes out of scope.
    Signals::Get<ShowToastMessagePanelSignal>().RemoveListener(&toasts, &Toasts::On);
    EXPECT_EQ(toasts.texts, (Ids{"账户已注销", "已退出登录", "登录成功", "登录失败"}));
}

TEST_F(MainUI, TheVideoFramesScreensAreOpenedAndClosedThereAndItsPanelsAreNoWindows) {
    // Registered in the video frame while the settings window sits in the root frame. The signals
    // carry just an id, so the controller has to find the owning frame itself.
    MakeWindow(*video, Prefix() + "Main_Place2dFullScreen_Window");
    MakePanel(*video, Prefix() + "Main_VideoCaption_Panel", PanelPriority::None);
    Windows({"Main_Settings_Window"});
    ZelNewWindowProperties record;
    Signals::Get<NavigateToMainSettingSignal>().Dispatch(record);
    Signals::Get<NavigateToWindowSignal>().Dispatch("Main_Place2dFullScreen_Window");
    Step(30);
    // The two frames keep separate current windows, so opening one in the video frame must not
    // replace or close the settings window.
    EXPECT_EQ(Current(video), Prefix() + "Main_Place2dFullScreen_Window");
    EXPECT_EQ(Current(), Prefix() + "Main_Settings_Window") << "the root frame keeps its window";

    // Sent with the same prefixless id as the opening and must reach the video frame, leaving the
    // root frame's window open.
    Signals::Get<RequestCloseWindowSignal>().Dispatch("Main_Place2dFullScreen_Window");
    Step(30);
    EXPECT_EQ(Current(video), "none");
    EXPECT_EQ(Current(), Prefix() + "Main_Settings_Window");

    // Misuse of the video frame is logged and changes nothing.
    LogCapture log;
    // Three mismatches follow: a panel opened as a window, a panel closed as a window, and a
    // window hidden as a panel.
    Signals::Get<NavigateToWindowSignal>().Dispatch("Main_VideoCaption_Panel");
    Signals::Get<RequestCloseWindowSignal>().Dispatch("Main_VideoCaption_Panel");
    Signals::Get<RequestHidePanelSignal>().Dispatch("Main_Place2dFullScreen_Window");
    Step(30);
    // The message names the id as the signal gave it, without the device prefix. A count of
    // exactly one also rules out a second report from the other frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "Tried to open Screen id Main_VideoCaption_Panel but it's not registered as Window!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Tried to close Screen id Main_VideoCaption_Panel but it's not registered as Window!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Tried to close Screen id Main_Place2dFullScreen_Window but it's not registered as Panel!"), 1);
    EXPECT_EQ(Current(video), "none");
    EXPECT_FALSE(UIFrameExtensions::IsDeviceSpecificPanelOpen(*video, "Main_VideoCaption_Panel"));
}

TEST_F(MainUI, SteppingThroughDetailsWindowsCountsEveryStepTowardsTheRating) {
    // The scheduler is added before the first window opens, so no closing escapes its counter.
    auto* scheduler = controller->GetGameObject().AddComponent<ZelMainUIWindowScheduler>();
    Windows({"Main_KnowledgeCountryDetails_Window"});
    ZelCountryPlaceData first, second, third;
    ZelMainKnowledgeCountryDetailsWindowProperties a(first, false), b(second, false), c(third, false);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(a);
    // The first window opens plainly; then the second replaces the first and the third replaces
    // the second. Two replacements make two closings, hence the 2 below.
    for (auto* next : {&b, &c}) {
        Step(30);
        Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
        Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(*next);
    }
    Step(30);
    EXPECT_EQ(scheduler->counterToSendInAppReview, 2) << "each replaced window closed once";
    // Closing the third window by hand is the third closing. Replacements and plain closings
    // therefore count alike, and none counts twice.
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Step(30);
    EXPECT_EQ(scheduler->counterToSendInAppReview, 3);
    EXPECT_FALSE(controller->IsAnyWindowOpen());
}

// ---- Scene start and the mask ----

TEST_F(MainUI, TheSceneStartsBlackFadesInHalfASecondAndAsksForThePrivacyConsentOnce) {
    auto* mask = Screen<ZelCommonPureMaskPanelController>("Common_PureMask_Panel");
    ASSERT_TRUE(mask);
    EXPECT_TRUE(PanelOpen("Common_PureMask_Panel"));
    // The mask is already open and opaque after initialisation, so nothing of the scene is visible
    // until the start signal.
    EXPECT_EQ(mask->CurrentColor(), Color(0, 0, 0, 1)) << "black before the start";

    Counter launched, signed_;
    // Both counters are connected before the start signal, since the launch signal is sent once
    // per start and would be missed later.
    Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().AddListener(&launched, &Counter::On);
    Signals::Get<UserHasSignedPrivacyAtGameLaunch>().AddListener(&signed_, &Counter::On);
    ZelOverlayScrollMessageWindowProperties consent;
    struct Catch {
        ZelOverlayScrollMessageWindowProperties* out;
        int n = 0;
        void On(ZelOverlayScrollMessageWindowProperties& p) {
            *out = p;
            ++n;
        }
    } dialogs{&consent};
    // The listener copies the dialog's record into a local, so its texts and actions can be used
    // after the dispatch.
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&dialogs, &Catch::On);

    Signals::Get<GameSceneHasStarted>().Dispatch();
    // 27 steps of 0.01 s are 0.27 s, about the middle of the half-second fade: the mask is
    // thinner, but the launch signal must not have come yet.
    Step(27, 0.01f);
    EXPECT_EQ(launched.n, 0);
    EXPECT_LT(mask->CurrentColor().a, 0.8f);
    // Now 0.57 s in total, just past the end of the fade, so the signal, the closed mask and the
    // consent dialog are all due.
    Step(30, 0.01f);
    EXPECT_EQ(launched.n, 1) << "the music's cue, after the fade";
    EXPECT_FALSE(PanelOpen("Common_PureMask_Panel"));
    ASSERT_EQ(dialogs.n, 1);
    EXPECT_EQ(Current(), Prefix() + "Common_OverlayScrollMessage_Window");
    EXPECT_EQ(consent.title, "用户隐私协议");
    EXPECT_EQ(consent.leftButtonText, "同意");
    EXPECT_EQ(consent.rightButtonText, "拒绝");
    EXPECT_TRUE(consent.useRichTextMesh);
    EXPECT_EQ(consent.style, ZelOverlayMessageWindowProperties::TwoButtons_Ok_Cancel);

    // Calling an empty std::function throws, so the action is asserted before it is run.
    ASSERT_TRUE(consent.leftButtonAction);
    consent.leftButtonAction();
    EXPECT_TRUE(ZelPlayerPrefUtils::HasSignedAgreement());
    EXPECT_EQ(signed_.n, 1);

    // The next start shows no dialog.
    Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch();
    Signals::Get<GameSceneHasStarted>().Dispatch();
    Step(60, 0.01f);
    EXPECT_EQ(dialogs.n, 1);
    // The launch signal belongs to every start, the consent only to a start without a stored
    // agreement.
    EXPECT_EQ(launched.n, 2);
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().RemoveListener(&dialogs, &Catch::On);
}

// A mask request during the start fade (a colour at once, another fade) does not cancel what the
// fade was to bring: the launch signal and the consent come once, whichever request cuts in.
TEST_F(MainUI, AMaskRequestDuringTheStartFadeStillBringsTheLaunchSignalAndTheConsent) {
    struct Case {
        const char* name;
        std::function<void()> request;
    };
    // Each case interrupts the start fade differently: opaque at once, transparent at once, or
    // with a fade that has its own duration of 0.3 s.
    const Case cases[] = {
        {"dark now", [] { Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch(); }},
        {"clear now", [] { Signals::Get<RequestPureMaskPanelClearNowSignal>().Dispatch(); }},
        {"another fade out", [] {
             ZelCommonPureMaskFadeOutParameters p({0, 0, 0, 0}, 0.3f, true);
             Signals::Get<PureMaskPanelStartFadeOutSignal>().Dispatch(p, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts every case on the same footing, because the mask may have been closed by the one
        // before.
        Signals::Get<RequestPureMaskPanelDarkNowSignal>().Dispatch();
        Step(2, 0.01f);
        // A fresh counter for each case, so the expected value is 1 every time and not a running
        // total.
        Counter launched;
        Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().AddListener(&launched, &Counter::On);
        int dialogs = 0;
        struct Catch {
            int* n;
            void On(ZelOverlayScrollMessageWindowProperties&) { ++*n; }
        } catcher{&dialogs};
        Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&catcher, &Catch::On);
        Signals::Get<GameSceneHasStarted>().Dispatch();
        // 0.2 s into the half-second fade, so the request really cuts in while it is running.
        Step(20, 0.01f);
        c.request();
        // A full second covers the rest of the start fade and the 0.3 s of the replacing one. A
        // launch signal sent twice would also show up in this time.
        Step(100, 0.01f);
        // Both listeners are locals of the loop body and have to be disconnected before the next
        // round.
        Signals::Get<PureMaskPanelFadedOutAtGameLaunchSignal>().RemoveListener(&launched, &Counter::On);
        Signals::Get<ShowOverlayScrollMessageWindowSignal>().RemoveListener(&catcher, &Catch::On);
        EXPECT_EQ(launched.n, 1);
        EXPECT_EQ(dialogs, 1) << "the consent is asked";
        // The dialog is closed without an answer, so no agreement is stored and the next case asks
        // for consent again.
        Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
        Step(30, 0.01f);
    }
}

TEST_F(MainUI, RefusingThePrivacyConsentQuitsTheApp) {
    ZelOverlayScrollMessageWindowProperties consent;
    struct Catch {
        ZelOverlayScrollMessageWindowProperties* out;
        void On(ZelOverlayScrollMessageWindowProperties& p) { *out = p; }
    } dialogs{&consent};
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&dialogs, &Catch::On);
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // 0.6 s carries the scene past its half-second start fade, after which the dialog has filled
    // in the record.
    Step(60, 0.01f);
    Signals::Get<ShowOverlayScrollMessageWindowSignal>().RemoveListener(&dialogs, &Catch::On);
    ASSERT_TRUE(consent.rightButtonAction);
    // Checked just before the action, so the quit request can be put down to the refusal and to
    // nothing earlier.
    EXPECT_FALSE(Application::IsQuitRequested());
    consent.rightButtonAction();
    EXPECT_TRUE(Application::IsQuitRequested());
    // A refusal stores no agreement, so the question would come again at the next start.
    EXPECT_FALSE(ZelPlayerPrefUtils::HasSignedAgreement());
}

TEST_F(MainUI, AFullScreenPictureDuringTheStartFadeOpensOutOfBlackHalfASecondLater) {
    // Registered in the video frame, where full-screen media open; the root frame stays empty
    // here.
    MakeWindow(*video, Prefix() + "Main_Place2dFullScreen_Window");
    auto* mask = Screen<ZelCommonPureMaskPanelController>("Common_PureMask_Panel");
    ASSERT_TRUE(mask);
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // 0.2 s into the start fade, with 0.3 s still to run when the picture asks for the mask.
    Step(20, 0.01f);
    ZelGeoPlaceData geo;
    Signals::Get<GeoPlacePlay2dFullScreenStartedSignal>().Dispatch(geo);
    Step();
    EXPECT_EQ(mask->CurrentColor(), Color(0, 0, 0, 1)) << "black at once";
    // 0.45 s is short of the half-second wait, but longer than what remained of the start fade. A
    // mask that is still fully black therefore shows that the old fade was dropped.
    Step(45, 0.01f);
    EXPECT_EQ(Current(video), "none");
    EXPECT_EQ(mask->CurrentColor(), Color(0, 0, 0, 1)) << "the start's fade does not come back";
    // Ten more steps bring the wait to 0.55 s, past the half second, and the window opens.
    Step(10, 0.01f);
    EXPECT_EQ(Current(video), Prefix() + "Main_Place2dFullScreen_Window");
    EXPECT_TRUE(controller->IsAnyWindowOpen());

    // Its end clears the mask over half a second.
    Signals::Get<GeoPlacePlay2dFullScreenEndedSignal>().Dispatch(geo);
    Step(60, 0.01f);
    EXPECT_FALSE(PanelOpen("Common_PureMask_Panel"));
    // Closing the current window reaches the video frame first.
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    // Read without stepping a frame, so the window leaves the video frame during the dispatch
    // itself.
    EXPECT_EQ(Current(video), "none");
}

TEST_F(MainUI, TheFullScreenTurntableOpensAtOnceAndTheMaskClearsFromAFifthOfASecondOn) {
    Windows({"Main_KnowledgeTurnTableFull_Window"});
    auto* mask = Screen<ZelCommonPureMaskPanelController>("Common_PureMask_Panel");
    ASSERT_TRUE(mask);
    // The mask starts clear, so the black seen below must come from the turntable's own signal.
    Signals::Get<RequestPureMaskPanelClearNowSignal>().Dispatch();
    ZelAnimalPlaceData animal;
    ZelMainKnowledgeFullScreenTurnTableWindowProperties record(
        animal, true, ZelMainKnowledgeFullScreenTurnTableWindowProperties::eFullScreenTurnTableRequester::ModelItemWindow, nullptr);
    Signals::Get<KnowledgePlaceTurnTableFullScreenStartedSignal>().Dispatch(record);
    // No frame has been stepped yet: the window opens under the mask, which then hides its first
    // moments.
    EXPECT_EQ(Current(), Prefix() + "Main_KnowledgeTurnTableFull_Window") << "at once";
    Step();
    EXPECT_EQ(mask->CurrentColor(), Color(0, 0, 0, 1));
    // The colour has to stay fully opaque during the 0.2 s delay; a fade without the delay would
    // already have lowered the alpha.
    Step(19, 0.01f);
    EXPECT_EQ(mask->CurrentColor(), Color(0, 0, 0, 1)) << "still black before 0.2 s";
    // About 0.6 s after the start the mask is partly transparent but still open, because it closes
    // only when the fade ends at 0.7 s.
    Step(40, 0.01f);
    EXPECT_LT(mask->CurrentColor().a, 1.0f);
    EXPECT_TRUE(PanelOpen("Common_PureMask_Panel"));
    // Close to one second in total, well past the end of the fade.
    Step(40, 0.01f);
    EXPECT_FALSE(PanelOpen("Common_PureMask_Panel")) << "clear after 0.2 + 0.5 s";
}

TEST_F(MainUI, AMaskFadeWhileTheMaskIsHiddenDoesNothing) {
    Signals::Get<RequestHidePanelSignal>().Dispatch("Common_PureMask_Panel");
    Step();
    ASSERT_FALSE(PanelOpen("Common_PureMask_Panel"));
    Counter faded;
    Signals::Get<PureMaskPanelFadedOutSignal>().AddListener(&faded, &Counter::On);
    bool ran = false;
    // 0.3 s is three times the length of this fade, so a delayed action would have been noticed.
    // The action is dropped, not run at once, so callers cannot count on it while the mask is
    // hidden.
    controller->FadeOutMask(0.1f, [&] { ran = true; });
    Step(30, 0.01f);
    EXPECT_FALSE(ran);
    EXPECT_EQ(faded.n, 0);
}

TEST_F(MainUI, AFadeThatClosesHidesTheMaskBeforeTheCallersActionAndTheSignal) {
    Ids order;
    // A local struct cannot reach the fixture's members, so the list and the frame are handed to
    // it as pointers.
    struct Note {
        Ids* order;
        UIFrame* root;
        void Faded() { order->push_back(std::string("signal, mask ") + (UIFrameExtensions::IsDeviceSpecificPanelOpen(*root, "Common_PureMask_Panel") ? "shown" : "hidden")); }
    } note{&order, root};
    Signals::Get<PureMaskPanelFadedOutSignal>().AddListener(&note, &Note::Faded);
    // The action and the signal each note the mask's state at the moment they run. The list
    // therefore proves both the order of the two and that the mask was closed before either.
    controller->FadeOutMask(0.2f, [&] { order.push_back(std::string("action, mask ") + (PanelOpen("Common_PureMask_Panel") ? "shown" : "hidden")); });
    Step(30, 0.01f);
    EXPECT_EQ(order, (Ids{"action, mask hidden", "signal, mask hidden"}));
}

// ---- Toast, headline, rating, tutorial ----

TEST_F(MainUI, AToastFadesInStaysAndGoesAndASecondOneStartsAgainFromTransparent) {
    auto* toast = Screen<ZelCommonToastMessagePanelController>("Common_ToastMessage_Panel");
    ASSERT_TRUE(toast);
    auto* group = toast->rootCanvas.Get();
    ASSERT_TRUE(group);
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("登录成功");
    // One frame after the request the panel is open but has hardly begun to fade in.
    Step();
    EXPECT_TRUE(PanelOpen("Common_ToastMessage_Panel"));
    EXPECT_LT(group->alpha, 0.1f);
    // 60 steps of 0.01 s are the full 0.6 s of the fade-in.
    Step(60, 0.01f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "in after 0.6 s";
    EXPECT_EQ(toast->message->GetText(), "登录成功");

    // Sent while the first toast is fully visible. The text changes, and the fade has to start
    // over instead of carrying on from an alpha of 1.
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("退出登录");
    Step();
    EXPECT_EQ(toast->message->GetText(), "退出登录");
    EXPECT_LT(group->alpha, 0.1f) << "from transparent again";
    // 3.0 s from the latest request.
    Step(280, 0.01f);
    // 2.8 s after the second request but about 3.4 s after the first. A timer left over from the
    // first toast would have closed the panel by now.
    EXPECT_TRUE(PanelOpen("Common_ToastMessage_Panel"));
    EXPECT_GT(group->alpha, 0.0f);
    // 3.1 s after the second request, past its 3.0 s, so the panel must be gone.
    Step(30, 0.01f);
    EXPECT_FALSE(PanelOpen("Common_ToastMessage_Panel"));
}

TEST_F(MainUI, AHeadlineShowsItsRichTextFor36Seconds) {
    auto* headline = Screen<ZelCommonTemporaryHeadlinePanelController>("Common_TemporaryHeadline_Panel");
    ASSERT_TRUE(headline && headline->message);
    Signals::Get<ShowTemporaryHeadlinePanelSignal>().Dispatch("进入<color=#FFD36B>白垩纪</color>");
    // 340 steps are 3.4 s and find the headline open; thirty more make 3.7 s and find it closed.
    // Its end must lie between the two.
    Step(340, 0.01f);
    EXPECT_TRUE(PanelOpen("Common_TemporaryHeadline_Panel"));
    Step(30, 0.01f);
    EXPECT_FALSE(PanelOpen("Common_TemporaryHeadline_Panel"));
}

TEST_F(MainUI, TheRatingWindowsCancelClosesOnlyItselfAndTheTutorialsButtonClosesTheTutorial) {
    Windows({"Main_Settings_Window"});
    Signals::Get<NavigateToRatingWindowSignal>().Dispatch();
    Step(30);
    auto* rating = Screen<ZelCommonRatingWindowController>("Common_Rating_Window");
    ASSERT_TRUE(rating && rating->cancelButton && rating->confirmRatingButton);
    ZelNewWindowProperties record;
    // Opens on top of the rating window, which stays in the history behind it.
    Signals::Get<NavigateToMainSettingSignal>().Dispatch(record);
    Step(30);
    // The rating window is no longer the current one, so its cancel request is turned down.
    // Otherwise it would close the settings window or pull an entry out of the middle of the
    // history.
    rating->cancelButton->Press();
    Step(30);
    EXPECT_EQ(Current(), Prefix() + "Main_Settings_Window") << "not the current window: refused";
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
    Step(30);
    // Closing the settings window brings the rating window back as the current one, and now its
    // cancel button works.
    ASSERT_EQ(Current(), Prefix() + "Common_Rating_Window");
    rating->cancelButton->Press();
    Step(30);
    EXPECT_EQ(Current(), "none");

    Signals::Get<ShowOverlayTutorialWindowSignal>().Dispatch();
    Step(30);
    auto* tutorial = Screen<ZelTutorialWindowController>("Main_OverlayTutorial_Window");
    ASSERT_TRUE(tutorial && tutorial->confirmButton);
    tutorial->confirmButton->Press();
    Step(30);
    EXPECT_EQ(Current(), "none");
}

TEST_F(MainUI, TheDebugLabelCountsFramesPerHalfSecond) {
    // Created on its own and not as a child of a frame, which matters for the last check of this
    // test.
    GameObject* label = Objects::Instantiate(Prefix() + "Common_DebugLabel_Panel");
    ASSERT_TRUE(label);
    auto* debug = label->GetComponent<ZelCommonDebugLabelPanelController>();
    ASSERT_TRUE(debug && debug->fpsText && debug->pendingCloseWindowLabel);
    // Frames of exact binary lengths; the first period also counts frames before the start.
    Step(40, 0.0625f);
    // At 0.0625 s a frame, half a second holds 8 frames, which makes 16 per second. The 40 frames
    // last 2.5 s, so later periods have replaced the uneven first one.
    EXPECT_EQ(debug->fpsText->GetText(), "16 fps");
    Step(40, 0.125f);
    // Twice the frame length gives 4 frames per half second, hence 8.
    EXPECT_EQ(debug->fpsText->GetText(), "8 fps");
    // The id is set on a real frame, yet the label has no frame above it to read from and stays
    // empty.
    root->pendingCloseWindowId = "Phone_Main_Settings_Window";
    Step();
    EXPECT_EQ(debug->pendingCloseWindowLabel->GetText(), "") << "not under a frame here";
}

TEST_F(MainUI, TheRootCanvasSwitchesBetweenItsCameraAndTheScreen) {
    ui::Canvas* canvas = controller->rootUICanvas.Get();
    ASSERT_TRUE(canvas);
    // The sample frame has no camera of its own: it stays drawn over the screen.
    ASSERT_FALSE(controller->uiCamera);
    // With no camera to switch to, the request to restore has to leave the overlay mode in place.
    Signals::Get<RestoreMainUICanvasRenderModeSignal>().Dispatch();
    EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceOverlay);

    GameObject* cameraObject = Objects::Create("UICamera", &root->GetTransform());
    auto* camera = cameraObject->AddComponent<Camera>();
    // Assigned by hand in place of a camera from the template, so the same signal now has
    // something to switch to.
    controller->uiCamera = camera;
    Signals::Get<RestoreMainUICanvasRenderModeSignal>().Dispatch();
    EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    // Sent a second time to show that repeating the request is harmless: the canvas keeps its
    // camera.
    Signals::Get<RestoreMainUICanvasRenderModeSignal>().Dispatch();
    EXPECT_EQ(canvas->worldCamera.Get(), camera) << "already drawn by its camera: unchanged";
    Signals::Get<RequestMainUICanavsRenderModeToScreenSpaceOverlaySignal>().Dispatch();
    EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceOverlay);
    // Going back to the overlay also drops the canvas's camera reference, so the later restore has
    // to set both the mode and the camera.
    EXPECT_FALSE(canvas->worldCamera);
}

TEST_F(MainUI, TheScreenshotCameraIsStackedOnceOverTheMainCamera) {
    GameObject* mainObject = Objects::Create("Main Camera");
    // The controller is never handed the main camera in this test; the tag is what lets it be
    // found.
    mainObject->SetTag("MainCamera");
    auto* mainCamera = mainObject->AddComponent<Camera>();
    auto* shot = Objects::Create("ScreenShotCamera")->AddComponent<Camera>();
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(shot);
    // The same camera is announced twice, and the stack must still hold it once, or it would be
    // drawn twice.
    Signals::Get<ScreenShotControllerRequestSetUpOnSceneStartedSignal>().Dispatch(shot);
    ASSERT_EQ(mainCamera->overlayStack.size(), 1u);
    EXPECT_EQ(mainCamera->overlayStack[0].Get(), shot);
    EXPECT_TRUE(shot->isOverlay);
}

// Repeats the phone set-up with the device flag switched; the inherited helpers then build their
// ids with the pad prefix.
class MainUIOnPad : public MainUI {
protected:
    void SetUp() override {
        // Has to come before the base set-up, which creates the controller and with it the frames
        // for the device.
        pad = true;
        MainUI::SetUp();
    }
};

TEST_F(MainUIOnPad, APadOpensThePadVariants) {
    // rfind from position 0 matches only at the very start of the name, so this tests for the
    // prefix and not for its presence somewhere inside.
    EXPECT_EQ(root->GetGameObject().Name().rfind("Pad_", 0), 0u);
    Signals::Get<ShowOverlayTutorialWindowSignal>().Dispatch();
    Step(30);
    EXPECT_EQ(Current(), "Pad_Main_OverlayTutorial_Window");
    Signals::Get<ShowToastMessagePanelSignal>().Dispatch("切换至侏罗纪");
    Step();
    EXPECT_TRUE(UIFrameExtensions::IsDeviceSpecificPanelOpen(*root, "Common_ToastMessage_Panel"));
    // Asks for the same panel by its full id, which confirms that the check by prefixless id above
    // resolved to the pad variant.
    EXPECT_TRUE(root->IsPanelOpen("Pad_Common_ToastMessage_Panel"));
}

}  // namespace
