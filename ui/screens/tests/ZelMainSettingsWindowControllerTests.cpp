/*
 * Exercises the phone settings window alone on a canvas, with a running sound manager and a
 * journal listening to the signals the window sends. Taps go through the real template by object
 * path, and the results are read from the window's fields, the journal, the stored preferences and
 * the audio sources. Opening takes two forms that matter throughout: a fresh one passes a new
 * properties record, a return passes none and keeps the page. Services and settings are global, so
 * tests that replace them put them back or leave it to the tear-down.
 */
#include "ui/screens/ZelMainSettingsWindowController.h"

#include "audio/tests/SoundFixture.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/frame/ZelWebPage.h"
#include "ui/screens/tests/ScreenTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::Part;
using zel::testing::TextOf;
using SettingsWindow = ZelMainSettingsWindowController;

namespace {

// Dialogs and requests the window sends.
struct Journal {
    // The listeners get a reference to the sender's record and keep a copy, so a test can still
    // inspect the texts and run the button actions after the dispatch has returned.
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    std::vector<ZelOverlayScrollMessageWindowProperties> documents;
    void OnDocument(ZelOverlayScrollMessageWindowProperties& p) { documents.push_back(p); }
    int closeAll = 0, logOuts = 0, deletions = 0, logInWindows = 0, tutorials = 0;
    void OnDialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void OnCloseAll(bool) { ++closeAll; }
    void OnLogOut() { ++logOuts; }
    void OnDelete() { ++deletions; }
    void OnLogIn() { ++logInWindows; }
    void OnTutorial() { ++tutorials; }
};

class SettingsWindowTest : public zel::testing::SoundTest {
protected:
    // The order matters: templates are loaded before one is instantiated, services are emptied
    // before the engine starts, and the journal is connected last, once the window exists.
    void SetUp() override {
        SoundTest::SetUp();
        zel::testing::LoadScreenTemplates();
        engine::Services::Clear();
        Start();
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_Settings_Window", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        window = zel::testing::ControllerOf<SettingsWindow>(*screen);
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&journal, &Journal::OnDialog);
        Signals::Get<ShowOverlayScrollMessageWindowSignal>().AddListener(&journal, &Journal::OnDocument);
        Signals::Get<RequestCloseAllWindowsSignal>().AddListener(&journal, &Journal::OnCloseAll);
        Signals::Get<RequestLogOutSignal>().AddListener(&journal, &Journal::OnLogOut);
        Signals::Get<RequestDeleteAccountSignal>().AddListener(&journal, &Journal::OnDelete);
        Signals::Get<ShowOverlayLogInWindowSignal>().AddListener(&journal, &Journal::OnLogIn);
        Signals::Get<ShowOverlayTutorialWindowSignal>().AddListener(&journal, &Journal::OnTutorial);
    }
    void TearDown() override {
        // Drops services a test has installed, whose lambdas may refer to locals of a test body
        // that has already ended.
        engine::Services::Clear();
        Screen::Reset();
        SoundTest::TearDown();
    }
    // A fresh opening has a new record; a return from another window shows the kept one again.
    void Open(bool fresh = true) {
        // A null record marks a return. The two frames afterwards let the layout settle before
        // positions are read.
        window->Show(fresh ? std::make_shared<ZelNewWindowProperties>() : nullptr, false);
        Frames(2);
    }
    void Tap(const std::string& path) { zel::testing::Tap(Eng(), *screen, path); }
    // The page fills the window's page area (the others wait beside it).
    bool PageShown(int i) const {
        // The index alone would not show that the page was really moved into view, so its lower
        // left offset must be zero as well.
        return window->CurrentPage() == i &&
               window->pages[static_cast<std::size_t>(i)]->GetComponent<ui::RectTransform>()->OffsetMin() == Vec2(0, 0);
    }
    static std::string Tab(int i) { return "Panel/Header/Tabs/TabSelectButton" + std::to_string(i); }

    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    SettingsWindow* window = nullptr;
    Journal journal;
};

}  // namespace

TEST_F(SettingsWindowTest, AGuestSeesTheLoginRowAndNoPointsLevelProgressTasksOrBadges) {
    Open();
    EXPECT_TRUE(window->UA_NotLoggedInInfoRow->IsActiveSelf());
    EXPECT_TRUE(window->UA_LogInButtonRow->IsActiveSelf());
    EXPECT_FALSE(window->UA_LoggedInRow->IsActiveSelf());
    EXPECT_FALSE(window->UA_ButtonsRoot->IsActiveSelf()) << "no logout or deletion for a guest";
    EXPECT_EQ(window->UA_PointText->GetText(), "暂无积分");
    EXPECT_EQ(window->UA_LevelText->GetText(), "暂无等级");
    EXPECT_FALSE(window->UA_ProgressRoot->IsActiveSelf());
    EXPECT_FALSE(window->UA_TasksListRoot->IsActiveSelf());
    EXPECT_FALSE(window->UA_BadgesRoot->IsActiveSelf()) << "no achievement list: the row is hidden, not empty";
    EXPECT_FALSE(window->UA_RedeemButton->IsActiveSelf());
    EXPECT_FALSE(window->ST_DebugButtonRow->IsActiveSelf());

    // A guest reaches the login through this row; the tap has to arrive as exactly one request to
    // open the login window.
    Tap("Panel/Pages/UserActivityPage/Viewport/Content/LogInButtonRow/LogInButton");
    EXPECT_EQ(journal.logInWindows, 1);
    Tap("Panel/Header/CloseButton");
    EXPECT_EQ(journal.closeAll, 1);
}

TEST_F(SettingsWindowTest, TabsSwitchPagesAndAFreshOpeningReturnsToTheFirstPageAtItsTop) {
    Open();
    ASSERT_TRUE(PageShown(0));
    Tap(Tab(1));
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_TRUE(PageShown(1));
    EXPECT_FALSE(PageShown(0));
    Tap(Tab(2));
    EXPECT_TRUE(PageShown(2));
    EXPECT_FALSE(PageShown(1));
    Tap("Panel/Pages/HelpPage/Viewport/Content/ShowTutorialButton");
    EXPECT_EQ(journal.tutorials, 1);
    // The two agreements open in the scrolling dialog, the privacy text as rich text.
    Tap("Panel/Pages/HelpPage/Viewport/Content/PrivacyButton");
    Tap("Panel/Pages/HelpPage/Viewport/Content/AgreementButton");
    ASSERT_EQ(journal.documents.size(), 2u);
    EXPECT_EQ(journal.documents[0].title, "用户隐私协议");
    EXPECT_EQ(journal.documents[0].message, ZelUtils::GetPrivacyMessage());
    EXPECT_TRUE(journal.documents[0].useRichTextMesh);
    EXPECT_EQ(journal.documents[1].title, "用户服务协议");
    EXPECT_EQ(journal.documents[1].message, ZelUtils::GetAgreementMessage());
    EXPECT_FALSE(journal.documents[1].useRichTextMesh);
    EXPECT_EQ(journal.documents[1].style, ZelOverlayMessageWindowProperties::OneButton);

    // Coming back from another window keeps the page; a fresh opening starts over.
    Open(false);
    EXPECT_EQ(window->CurrentPage(), 2);
    Tap(Tab(0));
    ui::ScrollRect* activity = window->scrollRects[0];
    // A page taller than its view (a long task list).
    GameObject* tall = Objects::Create("Tall", &activity->content->GetTransform());
    tall->AddComponent<ui::RectTransform>();
    // The layout takes the height from this element, so the content grows past the view and there
    // is something to scroll.
    tall->AddComponent<ui::LayoutElement>()->SetPreferredHeight(1500);
    Frames(2);
    activity->SetVerticalNormalizedPosition(0.0f);  // scrolled to the bottom
    Frames(2);
    // Guards the last check of this test: on a page that does not scroll, a position of 1 would
    // prove nothing about the reset.
    ASSERT_LT(activity->VerticalNormalizedPosition(), 0.5f) << "the page is taller than its view";
    // Leaves the first page while it is scrolled down, so the fresh opening has both the page and
    // the scroll position to reset.
    Tap(Tab(1));
    Open(true);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(PageShown(1));
    EXPECT_FLOAT_EQ(activity->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(SettingsWindowTest, SwitchingToTheFirstPageRefreshesTheActivityRowsAndTheOthersDoNot) {
    Open();
    Tap(Tab(1));
    // A marker text the window would never write itself: if it survives a switch, the activity
    // rows were not refilled.
    window->UA_PointText->SetText("stale");
    Tap(Tab(2));
    EXPECT_EQ(window->UA_PointText->GetText(), "stale");
    Tap(Tab(0));
    EXPECT_EQ(window->UA_PointText->GetText(), "暂无积分");
}

TEST_F(SettingsWindowTest, VolumeSlidersStartAtTheStoredVolumesAndChangeTheRunningAudioAtOnce) {
    // Stored before the window opens, because the sliders take their start values then. Three
    // different volumes expose a slider that reads another channel's preference.
    ZelPreferenceManager::SetBgmVolume(0.3f);
    ZelPreferenceManager::SetSfxVolume(0.6f);
    ZelPreferenceManager::SetVocalVolume(0.9f);
    Open();
    EXPECT_FLOAT_EQ(window->ST_BgmVolumeSlider->Value(), 0.3f);
    EXPECT_FLOAT_EQ(window->ST_SfxVolumeSlider->Value(), 0.6f);
    EXPECT_FLOAT_EQ(window->ST_VocalVolumeSlider->Value(), 0.9f);

    // Pointers to members let one loop drive three sliders and look up the matching audio source
    // and preference key for each.
    struct Row {
        const char* name;
        ui::Slider* SettingsWindow::*slider;
        const char* key;
        AudioSource* ZelSoundManager::*channel;
    } rows[] = {
        {"music", &SettingsWindow::ST_BgmVolumeSlider, "MainPM_BGMVolume", &ZelSoundManager::bgmAudioSource},
        {"effects", &SettingsWindow::ST_SfxVolumeSlider, "MainPM_SFXVolume", &ZelSoundManager::sfxAudioSource},
        {"voice", &SettingsWindow::ST_VocalVolumeSlider, "MainPM_TTSVolume", &ZelSoundManager::speechAudioSource},
    };
    for (const Row& row : rows) {
        (window->*row.slider)->SetValue(0.2f);
        // Checked without stepping a frame, so the slider's change must reach the audio source
        // within the SetValue call.
        EXPECT_FLOAT_EQ((sound->*row.channel)->Volume(), 0.2f) << row.name;
        // The default of -1 lies outside the volume range, so a key that was never written fails
        // here instead of passing by chance.
        EXPECT_FLOAT_EQ(Eng().Preferences().GetFloat(row.key, -1.0f), 0.2f) << row.name;
    }
    // The sound manager also holds its own copies of the music and effects volumes, and these have
    // to follow the sliders too.
    EXPECT_FLOAT_EQ(sound->bgmVolumePref, 0.2f);
    EXPECT_FLOAT_EQ(sound->sfxVolumePref, 0.2f);
}

TEST_F(SettingsWindowTest, AnAccountIsDeletedOnlyAfterBothConfirmationsAndLogoutAsksFirst) {
    Open();
    window->OnDeleteAccountButtonClicked();
    ASSERT_EQ(journal.dialogs.size(), 1u);
    // Taken as a copy, not a reference: running its action appends the second dialog to the same
    // vector, which may move its elements.
    const auto first = journal.dialogs[0];
    EXPECT_EQ(first.style, ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel);
    EXPECT_EQ(first.message, "注销账户会删除您的信息，及所有趣味答题相关的记录。您确定要这么做吗？");
    EXPECT_EQ(first.leftButtonText, "删除账户");
    EXPECT_EQ(first.rightButtonText, "取消");
    EXPECT_TRUE(first.bLeftCloseSelfThenOpen);
    EXPECT_FALSE(first.rightButtonAction) << "cancelling the first step does nothing";
    EXPECT_EQ(journal.deletions, 0);

    // Confirming the first step must lead to another question and not yet to the request; the
    // deletion counter stays at 0 until the second action runs.
    first.leftButtonAction();
    ASSERT_EQ(journal.dialogs.size(), 2u);
    const auto second = journal.dialogs[1];
    EXPECT_EQ(second.message, "注销账户操作无法逆转，请再次确认是否注销账户");
    EXPECT_EQ(second.leftButtonText, "确认删除");
    EXPECT_FALSE(second.rightButtonAction);
    EXPECT_EQ(journal.deletions, 0) << "still one confirmation to go";
    second.leftButtonAction();
    EXPECT_EQ(journal.deletions, 1);

    // Logging out needs a single confirmation. The dialog counter goes on from the deletion steps,
    // so this one is entry 2.
    window->HandleLogOut();
    ASSERT_EQ(journal.dialogs.size(), 3u);
    EXPECT_EQ(journal.dialogs[2].message, "退出登录将无法参与成就系统和趣味答题排名。\n确认退出登录吗？");
    EXPECT_EQ(journal.dialogs[2].textAnchorStyle, TextAnchor::MiddleLeft);
    EXPECT_EQ(journal.logOuts, 0);
    journal.dialogs[2].leftButtonAction();
    EXPECT_EQ(journal.logOuts, 1);
}

TEST_F(SettingsWindowTest, TheWebPageButtonWorksOnlyWithWeChatAndOpensTheConfiguredAddress) {
    std::vector<std::string> opened;
    // Replaces the opening of web pages with a recorder, so the test sees the address and no
    // browser is involved.
    engine::Services::Set(&ZelWebPageServices::open, [&](const std::string& a) { opened.push_back(a); });
    Open();
    auto* row = window->HP_WebsiteButton->GetGameObject().GetComponent<ui::CanvasGroup>();
    ASSERT_TRUE(row);
    EXPECT_FALSE(window->HP_WebsiteButton->IsEnabled());
    EXPECT_FLOAT_EQ(row->alpha, ZelMainSettingsWindowController::kSwitchedOffAlpha) << "switched off, the row looks it";
    engine::Services::Set(&ZelMainSettingsWindowServices::isWechatAvailable, [] { return true; });
    // A return without a new record is enough, which shows that the availability is asked again at
    // every showing and not just at a fresh opening.
    Open(false);
    EXPECT_TRUE(window->HP_WebsiteButton->IsEnabled());
    EXPECT_FLOAT_EQ(row->alpha, 1.0f);

    engine::Settings settings;
    settings.Set("appWebIntroUrl", "https://example.invalid/intro");
    // The current settings are process-wide, so the previous ones are kept and put back right
    // after the click.
    const engine::Settings before = engine::Settings::Current();
    engine::Settings::SetCurrent(settings);
    window->HP_WebsiteButton->onClick.Invoke();
    engine::Settings::SetCurrent(before);
    // The recorder holds a reference to the local vector and has to be gone before that vector is.
    engine::Services::Set(&ZelWebPageServices::open, nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.invalid/intro"});
}
