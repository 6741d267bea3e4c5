/*
 * Taps through the login choice window and compares the exact order of the signals it sends. The
 * journal writes each signal as one line of text and holds back the delayed action, so a test can
 * check what happened before the login request and then run that request itself. The journal is
 * attached in SetUp, before Open makes the managers and the window, so signals sent while these
 * are made would be recorded too.
 */
#include "engagement/ZelCommonOverlayChooseLoginWindowController.h"

#include "engagement/tests/EngagementFixture.h"
#include "engagement/tests/EngagementScreens.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelCommonOverlayChooseLoginWindowController;

namespace {

// What the window sends, in order; a delayed action runs when the test says.
struct Journal {
    std::vector<std::string> entries;
    // Empty until a delayed request arrives; a later request replaces the earlier one.
    std::function<void()> delayed;
    void Started() { entries.push_back("login started"); }
    void NoWechat() { entries.push_back("no wechat"); }
    void Ended(bool ok) { entries.push_back(ok ? "login ended" : "login failed"); }
    void Close(const std::string& id) { entries.push_back("close:" + id); }
    void Dialog(ZelOverlayMessageWindowProperties& p) { entries.push_back("dialog:" + p.message); }
    void Document(ZelOverlayScrollMessageWindowProperties& p) { entries.push_back("document:" + p.title + (p.useRichTextMesh ? " (rich)" : "")); }
    // The action is copied and not run, so the login goes no further until the test calls it.
    // Seconds are written as whole milliseconds: 0.1 gives "after 100 ms".
    void Delayed(float seconds, const std::function<void()>& action) {
        entries.push_back("after " + std::to_string(static_cast<int>(seconds * 1000)) + " ms");
        delayed = action;
    }
};

class ChooseLoginTest : public engagementtest::ScreensTest<engagementtest::EngagementTest> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto& s = Signals::Get<OnUiLogInStartedSignal>();
        s.AddListener(&journal, &Journal::Started);
        Signals::Get<OnUiLogInNoWechatInstalledSignal>().AddListener(&journal, &Journal::NoWechat);
        Signals::Get<OnUiLogInEndedSignal>().AddListener(&journal, &Journal::Ended);
        Signals::Get<RequestCloseWindowSignal>().AddListener(&journal, &Journal::Close);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&journal, &Journal::Dialog);
        Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&journal, &Journal::Document);
        Signals::Get<RequestMainUiSchedulerDelayedExecuteSignal>().AddListener(&journal, &Journal::Delayed);
    }
    void Open() {
        MakeManagers(false);
        window = Build<Window>(Window::kScreenId);
        ASSERT_TRUE(window);
        window->Show(nullptr, false);
        Step();
    }
    Window* window = nullptr;
    Journal journal;
};

class ChooseLoginWithoutWechatTest : public ChooseLoginTest {
protected:
    void SetUp() override {
        // Cleared before the base SetUp, so it already holds when Open makes the managers.
        wechatInstalled = false;
        ChooseLoginTest::SetUp();
    }
};

}  // namespace

// The other platforms' rows stay hidden; the WeChat button closes the window and asks WeChat
// 0.1 s later, whose answer signs the test identity in.
TEST_F(ChooseLoginTest, TheWechatButtonClosesTheWindowAndTheDelayedRequestSignsIn) {
    Open();
    EXPECT_TRUE(Shown("Panel/Rows/WeixinRow"));
    for (const char* row : {"Panel/Rows/WeixinIOSRow", "Panel/Rows/HuaweiRow", "Panel/Rows/AppleRow"}) EXPECT_FALSE(Shown(row)) << row;
    Tap("Panel/Rows/WeixinRow/WeixinRowButton");
    // The close request comes before the delayed one, and no "login ended" may appear yet because
    // the action has not run.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"login started", "close:" + std::string(Window::kScreenId), "after 100 ms"}));
    // Stops the test here if nothing was delayed, since calling an empty std::function throws.
    ASSERT_TRUE(journal.delayed);
    journal.delayed();
    ASSERT_TRUE(Wait([&] { return account->CurrentASUser != nullptr; }));
    // The end signal may come along with the user or some frames later, so the last entry is
    // looked at first and waited for only if it is something else.
    EXPECT_TRUE(journal.entries.back() == "login ended" || Wait([&] { return journal.entries.back() == "login ended"; }));
}

// The dimmed area closes the window without a login; the two documents open as dialogs.
TEST_F(ChooseLoginTest, TheBackgroundClosesWithoutLoginAndTheDocumentsOpen) {
    Open();
    Tap("Panel/Documents/AgreementButton");
    Tap("Panel/Documents/PrivacyButton");
    TapAt({20, 20});  // the dimmed area's corner, away from the panel
    // The whole list is compared, so a "login started" entry would fail the test too.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"document:用户服务协议", "document:用户隐私协议 (rich)",
                                                         "close:" + std::string(Window::kScreenId)}));
    // Ten more frames give a login started by mistake time to show up before the user is checked.
    Step(10);
    EXPECT_EQ(account->CurrentASUser, nullptr);
}

// Without WeChat: the message, the watchdog ends as failed, and the window stays.
TEST_F(ChooseLoginWithoutWechatTest, TheWechatButtonSaysWechatIsNeededAndTheWindowStays) {
    Open();
    Tap("Panel/Rows/WeixinRow/WeixinRowButton");
    Step(3);
    // The list has neither a "close:" nor an "after" entry: the window did not ask to be closed
    // and no delayed request was made.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"login started", "dialog:" + std::string(Window::kNoWechatMessage), "no wechat",
                                                         "login failed"}));
    EXPECT_TRUE(window->IsVisible()) << "the window stays";
    EXPECT_FALSE(account->isCheckingUiLogin);
}
