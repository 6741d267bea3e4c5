// The globe scene's window scheduler: which prompt comes after the last window closes, and when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "content/ZelAddressableManager.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Stands for the main UI controller: only whether a window is open matters here.
class FakeMainUIController : public ZelMainUIController {
public:
    // Tests flip this by hand to play a window opening or closing, since the scheduler asks
    // IsAnyWindowOpen before it shows a prompt.
    bool windowOpen = false;
    // The empty overrides keep the real controller's start-up from running in a scene that has
    // none of its other objects.
    void OnCreated() override {}
    void OnStarted() override {}
    bool IsAnyWindowOpen() override { return windowOpen; }
};

// What the scheduler sent, each with the time since `start`. A delay started between frames runs
// out on the first frame at or after it, so a time is written rounded down to 20 ms: with frames
// of 10 ms, "rating@500" is a rating sent 500 or 510 ms after the start.
struct Sent {
    std::vector<std::string> entries;
    float start = 0;
    void Note(const std::string& what) {
        // Adding 0.5 rounds to the nearest millisecond before the cast cuts off the fraction.
        // Without it, 499.9 would become 499 and be written as 480. With it, 500 and 510 both give
        // 500, because 510 / 20 is 25 in whole numbers.
        const int ms = static_cast<int>((Time::GameTime() - start) * 1000.0f + 0.5f);
        entries.push_back(what + "@" + std::to_string(ms / 20 * 20));
    }
    void Rating() { Note("rating"); }
    void Patron() { Note("patron"); }
    void YearCheck(const std::string& id) { Note("year:" + id); }
    void Timeline(const std::string& id) { Note("timeline:" + id); }
    // Only the first line of the message is kept. If there is no line break, find returns npos and
    // substr takes the whole text.
    void Dialog(ZelOverlayMessageWindowProperties& p) { Note("dialog:" + p.message.substr(0, p.message.find('\n'))); }
};

class SchedulerTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* object = Create("MainUIController");
        // The fake controller goes on the same object as the scheduler and is added first, so it
        // is already there when the scheduler starts.
        ui = object->AddComponent<FakeMainUIController>();
        scheduler = object->AddComponent<ZelMainUIWindowScheduler>();
        Signals::Get<NavigateToRatingWindowSignal>().AddListener(&sent, &Sent::Rating);
        Signals::Get<NavigateToPatronWindowSignal>().AddListener(&sent, &Sent::Patron);
        Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().AddListener(&sent, &Sent::YearCheck);
        Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().AddListener(&sent, &Sent::Timeline);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&sent, &Sent::Dialog);
        // One frame runs before the clock is read, so start-up does not count towards the measured
        // times.
        Step();
        sent.start = Time::GameTime();
    }
    // Milliseconds of frames of 10 ms.
    void Wait(int ms) { Step(ms / 10, 0.01f); }
    // Sends only the closing signals, which raise the counter. No prompt is due until AllClosed
    // follows.
    void CloseDetailsWindows(int n) {
        for (int i = 0; i < n; ++i) Signals::Get<WindowJustClosedSignal>().Dispatch("Phone_Main_KnowledgeCountryDetails_Window");
    }
    // The flag is cleared before the signal goes out, so that listeners asking the controller
    // already see no window open.
    void AllClosed() {
        ui->windowOpen = false;
        Signals::Get<AllWindowsJustClosedSignal>().Dispatch();
    }

    FakeMainUIController* ui = nullptr;
    ZelMainUIWindowScheduler* scheduler = nullptr;
    Sent sent;
};

TEST_F(SchedulerTest, OnlyTheFourDetailsWindowsCountTowardsTheRating) {
    const struct {
        const char* id;
        bool counts;
    } rows[] = {
        {"Phone_Main_KnowledgeCountryDetails_Window", true}, {"Pad_Main_KnowledgePlaceDetails_Window", true},
        {"Phone_Main_GeoPlaceDetails_Window", true},         {"Pad_Main_HistoricalPlaceDetails_Window", true},
        {"Phone_Main_DinosaurPlaceDetails_Window", false},   {"Phone_Main_Settings_Window", false},
        {"Main_KnowledgeCountryDetails_Window", false},  // not a registered id
    };
    for (const auto& row : rows) {
        // The counter runs on from row to row, so each row checks the difference and not the
        // total.
        const int before = scheduler->counterToSendInAppReview;
        Signals::Get<WindowJustClosedSignal>().Dispatch(row.id);
        EXPECT_EQ(scheduler->counterToSendInAppReview - before, row.counts ? 1 : 0) << row.id;
    }
}

TEST_F(SchedulerTest, TheRatingComesHalfASecondAfterTheEighthDetailsWindowAndOncePerVersion) {
    // Seven closings, and one more after an all-closed event, make eight: the event in between
    // must not reset the count.
    CloseDetailsWindows(7);
    AllClosed();
    Wait(1000);
    EXPECT_TRUE(sent.entries.empty()) << "seven are not enough";

    CloseDetailsWindows(1);
    sent.start = Time::GameTime();
    AllClosed();
    // 490 ms is 49 frames, just short of the half second. The next 30 ms reach 520, which covers a
    // delay running out at either 500 or 510.
    Wait(490);
    EXPECT_TRUE(sent.entries.empty());
    Wait(30);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"rating@500"}));
    EXPECT_EQ(ZelPlayerPrefUtils::GetRatingMenuShowedForVersion(), AppVersion());
    EXPECT_TRUE(scheduler->hasSentInAppReviewThisSession);

    // Eight more closings would be enough by count alone, so it is the session flag that holds
    // back a second rating.
    CloseDetailsWindows(8);
    AllClosed();
    Wait(1000);
    EXPECT_EQ(sent.entries.size(), 1u) << "tried once per run";
}

TEST_F(SchedulerTest, ARatingAlreadyShownForThisVersionEndsSilentlyAndLetsTheOtherPromptsThrough) {
    // With the current version already stored, the rating step still runs and sets the session
    // flag, but sends nothing. It also uses up the all-closed event, so the waiting support page
    // comes only with the next one.
    ZelPlayerPrefUtils::SetRatingMenuShowedForVersion(AppVersion());
    scheduler->bWantToShowPatronMenu = true;
    CloseDetailsWindows(8);
    AllClosed();
    Wait(1000);
    EXPECT_TRUE(sent.entries.empty()) << "the rating step took this all-closed event";
    EXPECT_TRUE(scheduler->hasSentInAppReviewThisSession);

    // The clock restarts here, so the 300 ms are counted from the second all-closed event.
    sent.start = Time::GameTime();
    AllClosed();
    Wait(400);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"patron@300"}));
    EXPECT_FALSE(scheduler->bWantToShowPatronMenu);
}

TEST_F(SchedulerTest, ARatingStepThatFindsAWindowOpenIsTriedAgainAtTheNextAllClosed) {
    CloseDetailsWindows(8);
    AllClosed();
    Wait(200);
    // The window opens 200 ms into the 500 ms delay. The scheduler looks again when the delay
    // ends, finds it open and gives up without setting the session flag, so the eight closings
    // still count at the next all-closed event.
    ui->windowOpen = true;
    Wait(500);
    EXPECT_TRUE(sent.entries.empty());
    EXPECT_FALSE(scheduler->hasSentInAppReviewThisSession);
    sent.start = Time::GameTime();
    AllClosed();
    Wait(600);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"rating@500"}));
}

TEST_F(SchedulerTest, AHistoricalPlaceClosedLastSendsTheYearCheckAndHoldsEveryPrompt) {
    // The support page and the rating are both due here, so the single entry below shows that the
    // year check comes ahead of both.
    scheduler->bWantToShowPatronMenu = true;
    CloseDetailsWindows(8);
    scheduler->justClosedHistorcialPlaceId = "hist_rome";
    AllClosed();
    Wait(300);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"year:hist_rome@200"}));
    // The id is used up by the check. If it stayed, every later all-closed event would send the
    // year check again and the rating would never get its turn.
    EXPECT_TRUE(scheduler->justClosedHistorcialPlaceId.empty());

    // The next all-closed event goes on to the rating.
    sent.entries.clear();
    sent.start = Time::GameTime();
    AllClosed();
    Wait(600);
    // The support page is still wanted, yet only the rating appears: it goes before the other
    // prompts and takes the whole event.
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"rating@500"}));
}

TEST_F(SchedulerTest, AnotherWindowOpeningForgetsTheHistoricalPlace) {
    scheduler->justClosedHistorcialPlaceId = "hist_rome";
    // An opened window clears the remembered id, so the all-closed event that follows has no year
    // check to send.
    Signals::Get<WindowJustOpenedSignal>().Dispatch("Phone_Main_Settings_Window");
    AllClosed();
    Wait(500);
    EXPECT_TRUE(sent.entries.empty());
}

TEST_F(SchedulerTest, TheSupportPageWaitsForTheLastWindowAndIsDroppedWhenAWindowOpensMeanwhile) {
    ui->windowOpen = true;
    // The threshold lies above 590 and no higher than 600. With a window open, reaching it only
    // records the wish and sends nothing.
    scheduler->UpdateOnGameLifeTimeUpdated(590);
    EXPECT_FALSE(scheduler->bWantToShowPatronMenu) << "below the threshold";
    scheduler->UpdateOnGameLifeTimeUpdated(600);
    EXPECT_TRUE(scheduler->bWantToShowPatronMenu);
    EXPECT_TRUE(sent.entries.empty());

    // A window opens again within the 0.3 s: the page keeps waiting.
    AllClosed();
    Wait(100);
    // This comes 100 ms into the 300 ms delay, so the check at its end finds a window open. The
    // wish must survive that, or the page would be lost.
    ui->windowOpen = true;
    Wait(300);
    EXPECT_TRUE(sent.entries.empty());
    EXPECT_TRUE(scheduler->bWantToShowPatronMenu);

    sent.start = Time::GameTime();
    AllClosed();
    Wait(400);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"patron@300"}));
}

TEST_F(SchedulerTest, TheSupportPageOpensAtOnceWithNoWindowAndNeverOnceShown) {
    // No window is open, so the page is sent within the call itself; no frame passes, hence the
    // time of 0.
    scheduler->UpdateOnGameLifeTimeUpdated(610);
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"patron@0"}));

    sent.entries.clear();
    ZelPlayerPrefUtils::SetHasEverShownPatronPage(true);
    scheduler->UpdateOnGameLifeTimeUpdated(620);
    // The wish is set by hand to show that the stored flag is checked again at the all-closed
    // event, which drops the wish without sending the page.
    scheduler->bWantToShowPatronMenu = true;
    AllClosed();
    Wait(500);
    EXPECT_TRUE(sent.entries.empty());
    EXPECT_FALSE(scheduler->bWantToShowPatronMenu) << "a page once shown clears the wish";
}

TEST_F(SchedulerTest, OnePromptPerAllClosedInTheOrderDownloadSupportUpdate) {
    scheduler->bWantToShowNewDownloadPrompt = true;
    scheduler->bWantToShowPatronMenu = true;
    // Outside a running scene the update prompt waits.
    scheduler->UpdateOnPromptForAvailableVersionUpdate();
    EXPECT_TRUE(scheduler->bWantToShowAvailableUpdatePrompt);
    // Four events for three wishes: the last one shows that nothing is sent twice. The clock is
    // not restarted, so with 400 ms between events and a 300 ms delay the prompts fall at 300, 700
    // and 1100.
    for (int i = 0; i < 4; ++i) {
        AllClosed();
        Wait(400);
    }
    ASSERT_EQ(sent.entries.size(), 3u);
    EXPECT_EQ(sent.entries[0], "dialog:有新的可下载内容，请查看@300");
    EXPECT_EQ(sent.entries[1], "patron@700");
    EXPECT_EQ(sent.entries[2], "dialog:寰宇奇旅有新版本啦！@1100");
}

TEST_F(SchedulerTest, PromptsOfferTheDownloadWindowAndTheDownloadPage) {
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    struct Catch {
        std::vector<ZelOverlayMessageWindowProperties>* out;
        void On(ZelOverlayMessageWindowProperties& p) { out->push_back(p); }
    } catcher{&dialogs};
    // The catcher lives on this function's stack, so it is removed again below, before it goes out
    // of scope. It keeps whole dialogs, where the fixture's recorder keeps only their first line.
    Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&catcher, &Catch::On);
    ZelMainUIWindowScheduler::ShowNewDownloadPrompt();
    ZelMainUIWindowScheduler::ShowAvailableUpdatePrompt();
    Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(&catcher, &Catch::On);
    // Both prompts are sent during the calls themselves, without a frame in between, and in call
    // order: element 0 is the download, element 1 the update.
    ASSERT_EQ(dialogs.size(), 2u);

    const auto& download = dialogs[0];
    EXPECT_EQ(download.title, "提示");
    EXPECT_EQ(download.style, ZelOverlayMessageWindowProperties::OneButton);
    EXPECT_EQ(download.leftButtonText, "查看");
    EXPECT_TRUE(download.bLeftCloseSelfThenOpen);
    struct Count {
        int n = 0;
        void On() { ++n; }
    } opened;
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&opened, &Count::On);
    ASSERT_TRUE(download.leftButtonAction);
    // Pressing the button must send the signal for the download window exactly once.
    download.leftButtonAction();
    EXPECT_EQ(opened.n, 1);
    Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().RemoveListener(&opened, &Count::On);

    const auto& update = dialogs[1];
    EXPECT_EQ(update.style, ZelOverlayMessageWindowProperties::TwoButtons);
    EXPECT_EQ(update.textAnchorStyle, TextAnchor::UpperLeft);
    EXPECT_EQ(update.leftButtonText, "去更新");
    EXPECT_EQ(update.rightButtonText, "取消");
}

TEST_F(SchedulerTest, TimelineButtonAndDelayedActionsRunOnTime) {
    Signals::Get<HistoricalPlaceTimelineButtonIsAboutToBeClickedSignal>().Dispatch("hist_xian");
    int ran = 0;
    // The lambdas capture local variables by reference, which is sound because the wait below runs
    // both before the function returns.
    Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().Dispatch(0.26f, [&] { sent.Note("action"); ++ran; });
    // A delay of zero still waits for a frame. That frame comes at most 10 ms later, which is
    // written as 0.
    Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().Dispatch(0.0f, [&] { sent.Note("next-frame"); ++ran; });
    Wait(500);
    // The entries follow the time each delay ends, not the order of the requests: the timeline was
    // asked for first and arrives last, after 400 ms.
    EXPECT_EQ(sent.entries, (std::vector<std::string>{"next-frame@0", "action@260", "timeline:hist_xian@400"}));
    EXPECT_EQ(ran, 2);
}

}  // namespace

namespace {

TEST_F(SchedulerTest, PendingDownloadsOfferThePromptOnlyWhenTheirSizeIsKnownAndAboveZero) {
    auto* assets = Create("AddressableManager")->AddComponent<ZelAddressableManager>();
    // The labels are the same strings as the keys of the size map below, so each pack can be
    // matched with its size.
    assets->remoteAssetsLabels = {"knowledgePlacesAssets", "dinosaurAssets"};
    // A size of -1 stands for a pack not measured yet. One known size above zero is enough for the
    // prompt, so 2048 with -1 offers it, while 0 with 0 does not.
    const struct {
        const char* what;
        std::int64_t first, second;
        bool prompts;
    } rows[] = {
        {"not measured yet", -1, -1, false},
        {"nothing to download", 0, 0, false},
        {"one pack measured, one not", 2048, -1, true},
        {"both packs", 2048, 4096, true},
    };
    for (const auto& row : rows) {
        // The wish and the entries are cleared for each row, so a prompt left from one row cannot
        // make the next one pass.
        scheduler->bWantToShowNewDownloadPrompt = false;
        sent.entries.clear();
        assets->pendingAllRemoteAssetsSize = {{"knowledgePlacesAssets", row.first}, {"dinosaurAssets", row.second}};
        // Outside a running scene the prompt waits for the windows to close.
        scheduler->CheckPendingRemoteAssetsDownload();
        EXPECT_EQ(scheduler->bWantToShowNewDownloadPrompt, row.prompts) << row.what;
        AllClosed();
        Wait(400);
        // No details window was closed and no support page is wanted, so the download prompt is
        // the only entry that can appear.
        EXPECT_EQ(sent.entries.size(), row.prompts ? 1u : 0u) << row.what;
    }
}

}  // namespace
