/*
 * Checks the patron window by the signals that follow from its buttons. A journal writes down
 * share requests, message dialogs and window closes as text, and the tests compare the whole list,
 * so order and number count too. The journal listens before the managers and the window are made.
 * A second fixture repeats the set-up with WeChat missing.
 */
#include "engagement/ZelMainPatronWindowController.h"

#include "engagement/tests/EngagementFixture.h"
#include "engagement/tests/EngagementScreens.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"

using namespace zel;
using namespace zel::engine;
using Window = ZelMainPatronWindowController;

namespace {

// Enum values are written as numbers, scene first and purpose second, so "share:1,0" is scene 1
// with purpose 0.
struct Journal {
    std::vector<std::string> entries;
    void Share(eWechatScene scene, ZelSocialMediaManagerTypes::eWechatSharePurpose purpose) {
        entries.push_back("share:" + std::to_string(static_cast<int>(scene)) + "," + std::to_string(static_cast<int>(purpose)));
    }
    void Dialog(ZelOverlayMessageWindowProperties& p) { entries.push_back("dialog:" + p.message); }
    void Close(const std::string& id) { entries.push_back("close:" + id); }
};

class PatronWindowTest : public engagementtest::ScreensTest<engagementtest::EngagementTest> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Signals::Get<RequestWechatSendRandomPackagedScreenShotSignal>().AddListener(&journal, &Journal::Share);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&journal, &Journal::Dialog);
        Signals::Get<RequestCloseWindowSignal>().AddListener(&journal, &Journal::Close);
        MakeManagers(false);
        window = Build<Window>(Window::kScreenId);
        // A fatal failure during set-up keeps the test body from running, so the tests can use the
        // window without checking it.
        ASSERT_TRUE(window);
    }
    Window* window = nullptr;
    Journal journal;
};

class PatronWindowWithoutWechatTest : public PatronWindowTest {
protected:
    void SetUp() override {
        // This has to be set before the base set-up, which makes the managers.
        wechatInstalled = false;
        PatronWindowTest::SetUp();
    }
};

}  // namespace

// Opening records that the page was shown; the buttons share to moments (0) and to a chat (1).
TEST_F(PatronWindowTest, OpeningRecordsTheShowingAndTheButtonsShare) {
    // If the record were already there, the check after Show would prove nothing.
    ASSERT_FALSE(ZelPlayerPrefUtils::HasEverShownPatronPage());
    window->Show(nullptr, false);
    EXPECT_TRUE(ZelPlayerPrefUtils::HasEverShownPatronPage());
    // Reading the stored value directly also pins the key and the value 1, which saved preferences
    // depend on.
    EXPECT_EQ(PlayerPrefs::GetInt("EverShownPatronPage", 0), 1);
    Tap("Panel/Buttons/Moment");
    Tap("Panel/Buttons/Group");
    Tap("Panel/Close");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"share:0,0", "share:1,0", "close:" + std::string(Window::kScreenId)}));
}

// Without WeChat both buttons lead to the social media manager's not-installed message.
TEST_F(PatronWindowWithoutWechatTest, BothButtonsSayWechatIsNotInstalled) {
    window->Show(nullptr, false);
    Tap("Panel/Buttons/Moment");
    Tap("Panel/Buttons/Group");
    const std::string message = "dialog:" + ZelSocialMediaManager::kNoWechatInstalledMessage;
    // Each tap leaves two entries: the share request still goes out, and the message answers it.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"share:0,0", message, "share:1,0", message}));
}
