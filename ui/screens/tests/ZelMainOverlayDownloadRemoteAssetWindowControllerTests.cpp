/*
 * Runs the download window against an asset manager and a local HTTP server whose packs are
 * written for each test. StartScene wires a journal to the signals and manager events, prepares
 * the scene and waits until the pending sizes are measured; a test then opens the window, taps its
 * buttons and runs frames until the journal records an end. Server faults cut or stall the history
 * pack to reach the failed and running states. The tests hold the window to the manager's state:
 * what is offered, what the right button means, and what survives closing and reopening.
 */
#include "ui/screens/ZelMainOverlayDownloadRemoteAssetWindowController.h"

#include "content/tests/AddressableFixture.h"
#include "engine/ui/Image.h"
#include "frame/ZelSignals.h"
#include "sdk/core/LongExtensions.h"
#include "ui/screens/tests/ScreenTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::engine::testing::HttpFault;
using zel::engine::testing::LocalHttpServer;
using zel::testing::Part;
using zel::testing::PartComponent;
using zel::testing::TextOf;
using zel::engine::testing::MakePng;
using Window = ZelMainOverlayDownloadRemoteAssetWindowController;

namespace {

// What the window and the manager announce.
struct Journal {
    int started = 0, confirmed = 0;
    // Set when the manager reports its sizes. StartScene runs frames until then, so that tests do
    // not open the window on an unknown total.
    bool measured = false;
    std::vector<std::string> closeRequests;
    std::vector<bool> ends;
    Window* window = nullptr;
    void OnStarted() { ++started; }
    void OnConfirmed() { ++confirmed; }
    void OnMeasured() { measured = true; }
    void OnEnd(bool ok) { ends.push_back(ok); }
    // The screen frame's part: a close request hides the window.
    void OnClose(const std::string& id) {
        closeRequests.push_back(id);
        // Nothing else in these tests acts on a close request, so without this the window would
        // stay open after a tap on the right button.
        if (window) window->Hide(false);
    }
};

// The window over an asset manager whose content host has the knowledge and history packs (the
// geography and dinosaur labels are in no catalogue, so nothing of them is pending).
class DownloadWindowTest : public zel::testing::AddressableTest {
protected:
    void SetUp() override {
        AddressableTest::SetUp();
        zel::testing::LoadScreenTemplates();
        ContentHostBuilder b;
        // Each pack carries one label and a filler entry. Expected sizes are read from the written
        // files with PackSize, not worked out from the filler lengths.
        b.AddPack("knowledge", {"knowledgePlacesAssets"})
            .Add({"knowplace_Panda_image", "sprite", "p.png", {}, {}}, MakePng(8, 8, Color(1, 1, 0, 1)))
            .AddEntry("filler", std::string(150000, 'k'));
        b.AddPack("history", {"historicalPlacesAssets"})
            .Add({"histplace_Xian_image", "sprite", "x.png", {}, {}}, MakePng(8, 8, Color(0, 1, 1, 1)))
            .AddEntry("filler", std::string(260000, 'h'));
        std::string error;
        ASSERT_TRUE(b.WriteTo(host.Path(), &error)) << error;
    }
    void TearDown() override {
        Screen::Reset();
        AddressableTest::TearDown();
    }

    // The scene prepares (the window hooks the manager's events) and starts (the sizes are measured).
    void StartScene(const std::string& address) {
        // With an empty address the scene is prepared but not started, so no sizes are measured
        // and the pending total stays at -1.
        Start(address);
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_OverlayDownloadRemoteAsset_Window", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        window = zel::testing::ControllerOf<Window>(*screen);
        journal.window = window;
        Signals::Get<DownloadRemoteAssetStartedSignal>().AddListener(&journal, &Journal::OnStarted);
        Signals::Get<DownloadRemoteAssetWindowConfirmDownloadedButtonClickedSignal>().AddListener(&journal, &Journal::OnConfirmed);
        Signals::Get<RequestCloseWindowSignal>().AddListener(&journal, &Journal::OnClose);
        // The journal joins the manager's events before the window does, which hooks them when the
        // scene prepares. The tests therefore run one more Frame after an end is recorded before
        // they look at the window.
        manager->downloadCompletedEvent.AddListener(&journal, &Journal::OnEnd);
        manager->checkDownloadSizeCompletedEvent.AddListener(&journal, &Journal::OnMeasured);
        Signals::Get<GameSceneIsPreparingForStart>().Dispatch();
        if (address.empty()) return;
        Signals::Get<GameSceneHasStarted>().Dispatch();
        ASSERT_TRUE(FramesUntil([&] { return journal.measured; }));
    }
    void Open() { window->Show(nullptr, false); }
    void Tap(const std::string& path) { zel::testing::Tap(Eng(), *screen, "Panel/" + path); }
    bool DownloadOffered() const { return Part(*screen, "Panel/Buttons/DownloadButton")->IsActiveSelf(); }
    std::string RightCaption() const { return TextOf(*screen, "Panel/Buttons/RightButton/Label"); }
    std::string Message() const { return TextOf(*screen, "Panel/MessageText"); }
    std::string SizeLine() const { return TextOf(*screen, "Panel/DownloadSizeText"); }
    std::string Percent() const { return TextOf(*screen, "Panel/Progress/PercentageText"); }
    float Fill() const { return PartComponent<ui::Image>(*screen, "Panel/Progress/Bar/Fill")->FillAmount(); }
    // The size of the pack file on the host, which is what the manager should report as pending
    // while nothing of that pack is cached.
    std::int64_t PackSize(const std::string& name) {
        return static_cast<std::int64_t>(std::filesystem::file_size(host / ("packs/" + name + ".pack")));
    }

    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    Window* window = nullptr;
    Journal journal;
    // Bound to the journal's fields, so the tests read the live values under short names but
    // cannot change them. The journal is declared first because members are initialised in order
    // of declaration.
    const int& started = journal.started;
    const int& confirmed = journal.confirmed;
    const std::vector<std::string>& closeRequests = journal.closeRequests;
    const std::vector<bool>& ends = journal.ends;
};

}  // namespace

TEST_F(DownloadWindowTest, ListsOnlyThePacksWithPendingContentInOrderWithTheTotalSize) {
    LocalHttpServer server(host.Path());
    StartScene(server.Address());
    Open();
    EXPECT_EQ(Message(), "有新的内容可以下载：\n • 知识包（动物与名胜的图片、讲解）\n • 历史包（历史地点的图片、讲解）");
    // Taken from the files themselves, so the manager's total is checked against an independent
    // sum before the window's text is checked against it.
    const std::int64_t total = PackSize("knowledge") + PackSize("history");
    EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), total);
    EXPECT_EQ(SizeLine(), "下载大小：" + Corvana::longExtensions::GetHumanReadableStorageSize(total));
    EXPECT_TRUE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "取消");
    EXPECT_EQ(Percent(), "0%");

    // Cancel closes the window and confirms nothing: content is still pending.
    Tap("Buttons/RightButton");
    EXPECT_EQ(closeRequests, std::vector<std::string>{Window::kScreenId});
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(started, 0);
}

TEST_F(DownloadWindowTest, ACompleteDownloadShowsItsProgressAndTheEndAndConfirmingItIsAnnounced) {
    LocalHttpServer server(host.Path());
    StartScene(server.Address());
    Open();
    Tap("Buttons/DownloadButton");
    EXPECT_EQ(started, 1);
    // This flag is what the window remembers of a running download. It outlives a close, and goes
    // down when the manager reports the end, whether good or bad.
    EXPECT_TRUE(window->bDownloadStarted);
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "确认");

    // A click that still reaches the hidden button starts nothing more.
    window->downloadButton->onClick.Invoke();
    EXPECT_EQ(started, 1);

    float last = 0;
    // The check inside the condition runs each time the condition is evaluated, so the bar is
    // watched throughout the download and not just at its end. Equal values pass, since a frame
    // may bring no new data.
    ASSERT_TRUE(FramesUntil([&] {
        EXPECT_GE(Fill(), last) << "the bar only grows";
        last = Fill();
        return !ends.empty();
    }));
    Frame();
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_FALSE(window->bDownloadStarted);
    EXPECT_FALSE(window->downloadPercentageUpdateRoutine.IsRunning());
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Message(), "以下内容已经下载：\n • 知识包（动物与名胜的图片、讲解）\n • 历史包（历史地点的图片、讲解）")
        << "the pack lines stay under the new heading";
    EXPECT_EQ(SizeLine(), "下载完成");
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "确认");

    // The right button closes the window in each state, but the confirm signal needs a pending
    // total of exactly zero, as here. Cancelling with content pending, closing during a download
    // and an unknown total of -1 send none.
    Tap("Buttons/RightButton");
    EXPECT_EQ(closeRequests.size(), 1u);
    EXPECT_EQ(confirmed, 1) << "nothing is pending any more";
}

TEST_F(DownloadWindowTest, ACutDownloadShowsTheFailureKeepsThePacksAsTheyWereAndOffersTheDownloadAgain) {
    LocalHttpServer server(host.Path());
    StartScene(server.Address());
    // A copy taken before the attempt, to compare with the sizes after the failure.
    const auto pending = manager->PendingRemoteAssetsSize();
    // Just one of the two packs is cut, yet the cache must end up empty. A download counts as a
    // whole, so a knowledge pack that did arrive is not kept either.
    server.SetFault("/packs/history.pack", HttpFault::CutHalfway);
    Open();
    Tap("Buttons/DownloadButton");
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    Frame();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(Percent(), Window::kFailedText);
    EXPECT_LT(Fill(), 1.0f) << "the bar keeps its last fill";
    EXPECT_EQ(manager->PendingRemoteAssetsSize(), pending);
    EXPECT_TRUE(Delivery().CachedPacks().empty()) << "nothing of the failed download is kept";
    EXPECT_TRUE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "取消");
    EXPECT_TRUE(Message().starts_with("有新的内容可以下载："));

    // Once the network is back the same window downloads everything.
    server.SetFault("/packs/history.pack", HttpFault::None);
    Tap("Buttons/DownloadButton");
    EXPECT_EQ(started, 2);
    // The failure stays in the list as the first entry, so the wait is for a second one.
    ASSERT_TRUE(FramesUntil([&] { return ends.size() == 2; }));
    Frame();
    EXPECT_TRUE(ends.back());
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(Delivery().CachedPacks().size(), 2u);
}

TEST_F(DownloadWindowTest, ClosingTheWindowWhileItDownloadsLeavesTheDownloadRunningAndReopeningResumesTheProgress) {
    LocalHttpServer server(host.Path());
    StartScene(server.Address());
    // The stalled pack keeps the download from ending, however many frames pass, so both closings
    // below happen while it runs.
    server.SetFault("/packs/history.pack", HttpFault::Stall);
    Open();
    Tap("Buttons/DownloadButton");
    Frame(3);
    Tap("Buttons/RightButton");  // "确认" while it runs
    EXPECT_FALSE(screen->IsActiveSelf());
    EXPECT_EQ(confirmed, 0);
    EXPECT_FALSE(window->downloadPercentageUpdateRoutine.IsRunning()) << "only the progress display stops";
    EXPECT_TRUE(manager->IsDownloading());
    // Must stay set while the window is hidden, because the next Show goes by the state of the
    // download to decide between offering it and following it.
    EXPECT_TRUE(window->bDownloadStarted);

    Frame(10);
    Open();
    EXPECT_TRUE(window->downloadPercentageUpdateRoutine.IsRunning()) << "the reopened window follows the download again";
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "确认");
    EXPECT_EQ(ends.size(), 0u);

    // Closed again, the end of the download still reaches the window: the stalled pack is cut.
    Tap("Buttons/RightButton");
    // Ends the stall. The pack arrives incomplete, so the download finishes as a failure.
    server.Release();
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    Frame();
    EXPECT_EQ(ends, std::vector<bool>{false});
    // The window is hidden at this point, so its handler for the end must work without being
    // shown. Otherwise the next opening would follow a download that is over.
    EXPECT_FALSE(window->bDownloadStarted);
    EXPECT_TRUE(Delivery().CachedPacks().empty());
    Open();
    // The failure happened out of sight and is still reported on the next opening.
    EXPECT_EQ(Percent(), Window::kFailedText);
    EXPECT_TRUE(DownloadOffered());
    EXPECT_FALSE(window->downloadPercentageUpdateRoutine.IsRunning());
}

TEST_F(DownloadWindowTest, WithNothingMeasuredTheWindowOnlyConfirmsAndClosesWithoutTheConfirmSignal) {
    StartScene("");
    // Minus one means not measured, which differs from zero, nothing left to download. The window
    // looks the same for both, but confirming is announced for zero alone.
    ASSERT_EQ(manager->GetTotalPendingRemoteAssetsSize(), -1);
    Open();
    EXPECT_EQ(Message(), "以下内容已经下载：") << "the design heading is replaced";
    EXPECT_EQ(SizeLine(), "下载完成");
    EXPECT_FALSE(DownloadOffered());
    EXPECT_EQ(RightCaption(), "确认");
    // Called directly because the button is hidden and cannot be tapped. The handler has to check
    // for pending content itself.
    window->OnDownloadButtonClicked();
    EXPECT_EQ(started, 0) << "nothing to download starts nothing";
    Tap("Buttons/RightButton");
    EXPECT_EQ(closeRequests.size(), 1u);
    EXPECT_EQ(confirmed, 0) << "an unknown total is not a finished download";
}

// Each state of the window has its own title, list heading, size line and buttons, and every text
// fits its place: the failure message stays on one line beside the bar, above the buttons.
TEST_F(DownloadWindowTest, EachStateShowsItsOwnHeadingSizeAndButtons) {
    LocalHttpServer server(host.Path());
    StartScene(server.Address());
    const std::int64_t total = manager->GetTotalPendingRemoteAssetsSize();
    const std::string size = Corvana::longExtensions::GetHumanReadableStorageSize(total);
    struct State {
        const char* name;
        const char* title;
        const char* heading;
        std::string sizeLine;  // a prefix
        bool downloadOffered;
        const char* right;
    };
    // Runs the same checks for each state. The heading and size line are compared as prefixes,
    // because pack lines follow the heading and the amount downloaded so far is not fixed.
    auto expect = [&](const State& s) {
        // Gives the window a frame to take in the last event or tap before its texts and layout
        // are read.
        Frame();
        EXPECT_EQ(TextOf(*screen, "Panel/Header/Title"), s.title) << s.name;
        EXPECT_TRUE(Message().starts_with(s.heading)) << s.name << ": " << Message();
        EXPECT_TRUE(SizeLine().starts_with(s.sizeLine)) << s.name << ": " << SizeLine();
        EXPECT_EQ(DownloadOffered(), s.downloadOffered) << s.name;
        EXPECT_EQ(RightCaption(), s.right) << s.name;
        for (const char* text : {"Panel/MessageText", "Panel/DownloadSizeText", "Panel/Progress/PercentageText"}) {
            auto* label = PartComponent<ui::TextGraphic>(*screen, text);
            EXPECT_FALSE(label->Layout().truncated) << s.name << ": " << text;
        }
        auto* percent = PartComponent<ui::TextGraphic>(*screen, "Panel/Progress/PercentageText");
        EXPECT_EQ(percent->Layout().lines.size(), 1u) << s.name << ": " << percent->GetText();
        // Half a unit of slack here and in the edge checks below absorbs rounding in the layout.
        EXPECT_LE(percent->RenderedSize().x, percent->GetRectTransform()->GetRect().width + 0.5f) << s.name;
        const ui::Rect row = PartComponent<ui::RectTransform>(*screen, "Panel/Progress")->GetScreenRect();
        const ui::Rect text = percent->GetRectTransform()->GetScreenRect();
        const ui::Rect buttons = PartComponent<ui::RectTransform>(*screen, "Panel/Buttons")->GetScreenRect();
        EXPECT_GE(text.xMin(), row.xMin() - 0.5f) << s.name;
        EXPECT_LE(text.xMax(), row.xMax() + 0.5f) << s.name;
        // Screen y grows upwards, so the text lies above the buttons when its lower edge is higher
        // than their upper edge. There is no slack here: touching counts as a failure.
        EXPECT_GT(text.yMin(), buttons.yMax()) << s.name << ": above the buttons";
    };

    // Holds the download in its running state, so that the "downloading" checks cannot come too
    // late.
    server.SetFault("/packs/history.pack", HttpFault::Stall);
    Open();
    expect({"new content offered", "新内容下载", "有新的内容可以下载：", "下载大小：" + size, true, "取消"});
    Tap("Buttons/DownloadButton");
    Frame(3);
    expect({"downloading", "正在下载", "正在下载以下内容：", "已下载：", false, "确认"});
    // While it runs, the line reads the amount so far, a slash and the full size. The prefix check
    // covers the front and this one the end.
    EXPECT_TRUE(SizeLine().ends_with(" / " + size)) << SizeLine();
    server.Release();
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    // The full size is offered again, not a remainder, since nothing of a failed download is kept.
    // The title alone tells this state from the first offer in the table, and the failure text
    // beside the bar is checked next.
    expect({"failed", "下载失败", "有新的内容可以下载：", "下载大小：" + size, true, "取消"});
    EXPECT_EQ(Percent(), Window::kFailedText);
    // A fault stays in force until it is replaced, so the second attempt needs it removed first.
    server.SetFault("/packs/history.pack", HttpFault::None);
    Tap("Buttons/DownloadButton");
    ASSERT_TRUE(FramesUntil([&] { return ends.size() == 2; }));
    expect({"done", "下载完成", "以下内容已经下载：", "下载完成", false, "确认"});
}
