// The quiz windows in the globe scene: the entrance window of a guest (with its boards failing, as
// no service answers here), a challenge and a practice played through the match window, the help
// with its share answer, the result windows and the practice setting overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/webservice/CvnASUser.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelMainPracticeQuizSettingSelectWindowController.h"
#include "quiz/ZelMainQuizChallengeResultWindowController.h"
#include "quiz/ZelMainQuizEntranceWindowController.h"
#include "quiz/ZelMainQuizMatchWindowController.h"
#include "quiz/ZelMainQuizPracticeResultWindowController.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "ui/frame/UIFrame.h"
#include "ui/frame/UIFrameExtensions.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Drives the quiz windows by invoking their buttons' click handlers and sending signals, then
// compares the shown texts, signs and stars with the state of the running mode. Windows are found
// by their device-specific id, whether open or hidden, so a test waits for IsVisible before it
// reads one. StartAndShow brings a match to its first question and Answer plays one round; some
// tests set the mode's fields directly to reach a result without playing. Timed checks step frames
// of 1/60 second, so 60 frames are one second of the count-down.
std::string Id(const char* universal) { return UIFrameExtensions::DeviceSpecificId(universal); }

// Keeps the frame that holds the quiz windows, the quiz manager and a record of the toasts shown
// since SetUp.
class AppQuizWindows : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        StartApp();
        ASSERT_TRUE(StartGlobeScene());
        engine->StepFrames(30, 1.0f / 60.0f);
        // There may be more than one UIFrame in the scene, so the one wanted is picked by a quiz
        // window registered with it.
        for (UIFrame* f : Engine::Get().FindAll<UIFrame>(true))
            if (f->IsScreenRegistered(Id("Main_QuizEntrance_Window"))) frame = f;
        ASSERT_TRUE(frame);
        // Windows opened by the start of the scene are closed so that the quiz windows come up on
        // an empty frame.
        frame->CloseAllWindows(false);
        engine->StepFrames(10, 1.0f / 60.0f);
        quiz = ZelQuizManager::Instance;
        ASSERT_TRUE(quiz);
        // The listener writes into this fixture, so the connection must end before the fixture
        // does.
        toasts = Signals::Get<ShowToastMessagePanelSignal>().AddListener([this](const std::string& t) { toastTexts.push_back(t); });
    }
    void TearDown() override {
        // Replacing the connection with an empty one disconnects the listener before the app shuts
        // down.
        toasts = ScopedConnection();
        StopApp();
    }
    // Matches by screen id as well as by class, so two windows of one class can be told apart.
    // Hidden windows are found too: a non-null result does not mean that the window is open.
    template <class C>
    static C* Screen(const char* universal) {
        for (C* c : Engine::Get().FindAll<C>(true))
            if (c->ScreenId() == Id(universal)) return c;
        return nullptr;
    }
    // A missing text gives a readable mismatch in the failure message instead of a crash.
    static std::string TextOf(const ui::TextGraphic* t) { return t ? t->GetText() : "(none)"; }
    static bool Shown(const GameObject* o) { return o && o->IsActiveInHierarchy(); }
    template <class C>
    static bool Shown(const C* c) {
        return c && c->GetGameObject().IsActiveInHierarchy();
    }
    // Returns the match window once its content shows, or null if that does not happen in time.
    // For a practice, the challenge signal goes out first and the practice signal straight after
    // it, so the practice has to take over from a challenge that was just asked for.
    ZelMainQuizMatchWindowController* StartAndShow(bool challenge) {
        Signals::Get<StartChallengeQuizSignal>().Dispatch();
        if (!challenge) Signals::Get<StartPracticeQuizSignal>().Dispatch();
        auto* match = Screen<ZelMainQuizMatchWindowController>("Main_QuizMatch_Window");
        // The window being visible is not enough: the content root is switched on separately, and
        // the texts are read right after this.
        const bool shown = RunUntil([&] { return match && match->IsVisible() && Shown(match->contentRoot); });
        return shown ? match : nullptr;
    }
    // Chooses and confirms through the window's buttons.
    void Answer(ZelMainQuizMatchWindowController& match, bool right) {
        ZelQuizData* q = quiz->activeMatchMode()->GetCurrentQuiz();
        ASSERT_TRUE(q);
        int choice = static_cast<int>(q->Answer);
        // The wrong choice is 0, or 1 when 0 is right: an answer of 2 gives 0. Both indices exist
        // even for a question with two choices.
        if (!right) choice = choice == 0 ? 1 : 0;
        match.choices[choice].button->onClick.Invoke();
        // Choosing is what enables the confirm button; before a choice it is off.
        EXPECT_TRUE(match.confirmButton->Interactable());
        match.confirmButton->onClick.Invoke();
    }
    // The overlay rebuilds its buttons at each opening. Old ones can still hang under the parent
    // while they wait for destruction, so they are skipped to keep the count and the indices
    // right.
    std::vector<ui::Button*> OverlayButtons(ZelMainPracticeQuizSettingSelectWindowController& overlay) {
        std::vector<ui::Button*> buttons;
        for (Transform* child : overlay.buttonsParent->GetTransform().Children())
            if (auto* b = child->GetGameObject().GetComponent<ui::Button>(); b && !child->GetGameObject().IsBeingDestroyed()) buttons.push_back(b);
        return buttons;
    }

    UIFrame* frame = nullptr;
    ZelQuizManager* quiz = nullptr;
    ScopedConnection toasts;
    std::vector<std::string> toastTexts;
};

}  // namespace

TEST_F(AppQuizWindows, AGuestSeesTheLoginRowAndTheLocalBestOnBothBoardsAndAFailedBoardLeavesTheWindowUsable) {
    // The guest's score is stored as a weekly one, yet both boards are expected to show it.
    quiz->guestLBScore.UpdateWeeklyScore(1234, 7);
    ZelNewWindowProperties open;
    Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(open);
    auto* entrance = Screen<ZelMainQuizEntranceWindowController>("Main_QuizEntrance_Window");
    ASSERT_TRUE(entrance);
    // Waits for the end of the build as well, since the failed request is what brings the toast
    // and the final state of the buttons.
    ASSERT_TRUE(RunUntil([&] { return entrance->IsVisible() && !entrance->IsBuilding(); }, 1200));
    for (int board : {0, 1}) {
        SCOPED_TRACE(board ? "all-time" : "weekly");
        if (board) {
            // Cleared so that the count of one error toast below holds for this board alone.
            toastTexts.clear();
            entrance->historyButton->onClick.Invoke();
            ASSERT_TRUE(RunUntil([&] { return !entrance->IsBuilding(); }, 1200));
            EXPECT_EQ(TextOf(entrance->headlineText), "高分榜不重置，上榜需要至少3000分");
        } else {
            // rfind with position 0 tests for a prefix; the time after it changes from run to run.
            EXPECT_EQ(TextOf(entrance->headlineText).rfind("下次重置：", 0), 0u) << TextOf(entrance->headlineText);
        }
        EXPECT_TRUE(Shown(entrance->loginRow));
        EXPECT_FALSE(Shown(entrance->logoutRow));
        EXPECT_FALSE(Shown(entrance->expandButton));
        EXPECT_EQ(TextOf(entrance->ownName), "游客");
        // 1234 is below the 3000 points the all-time list asks for, but the own row shows it all
        // the same.
        EXPECT_EQ(TextOf(entrance->ownScore), "1234分");
        EXPECT_EQ(TextOf(entrance->ownRounds), "7题");
        // Exactly one: a failed board must tell the player, and must not do so twice.
        EXPECT_EQ(std::count(toastTexts.begin(), toastTexts.end(), ZelMainQuizEntranceWindowController::kBoardError), 1);
        for (const auto& row : entrance->rankRows) EXPECT_FALSE(Shown(row.root));
        for (ui::Button* b : {entrance->challengeButton, entrance->rulesButton, entrance->weeklyButton, entrance->historyButton, entrance->tabButtons[1]})
            EXPECT_TRUE(b->Interactable()) << b->GetGameObject().Name();
    }
    // The rows exist even though no entry arrived; filling a board switches them on and off.
    EXPECT_EQ(entrance->rankRows.size(), 100u);
}

TEST_F(AppQuizWindows, ClosingTheEntranceWhileItsBoardsLoadLeavesNoButtonSwitchedOff) {
    ZelNewWindowProperties open;
    Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(open);
    auto* entrance = Screen<ZelMainQuizEntranceWindowController>("Main_QuizEntrance_Window");
    ASSERT_TRUE(entrance);
    // Catches the window in the middle of its load, which the rest of the test depends on.
    ASSERT_TRUE(RunUntil([&] { return entrance->IsLoading(); }, 60));
    EXPECT_FALSE(entrance->challengeButton->Interactable());
    entrance->closeButton->onClick.Invoke();
    // No frame is stepped after the click, so closing itself has to end the build and give the
    // buttons back.
    EXPECT_FALSE(entrance->IsBuilding());
    for (ui::Button* b : {entrance->challengeButton, entrance->rulesButton, entrance->weeklyButton, entrance->historyButton, entrance->tabButtons[0]})
        EXPECT_TRUE(b->Interactable()) << b->GetGameObject().Name();
    // Four seconds for a late reply to arrive at the closed window.
    engine->StepFrames(240, 1.0f / 60.0f);
    EXPECT_FALSE(entrance->IsVisible());
    EXPECT_TRUE(toastTexts.empty()) << "a reply for a closed window changes nothing";
}

TEST_F(AppQuizWindows, AChallengeScoresARightAnswerEndsAtAWrongOneAndShowsItsResult) {
    ZelMainQuizMatchWindowController* match = StartAndShow(true);
    ASSERT_TRUE(match);
    ZelQuizChallengeMode* challenge = quiz->activeChallengeMode();
    ASSERT_TRUE(challenge);
    // The question is drawn from the bank, so just its numbering can be compared.
    EXPECT_EQ(TextOf(match->questionText).rfind("第1题：", 0), 0u) << TextOf(match->questionText);
    EXPECT_EQ(TextOf(match->countDownText), "30");
    EXPECT_EQ(TextOf(match->confirmText), "确认");
    EXPECT_FALSE(match->confirmButton->Interactable()) << "nothing chosen yet";
    engine->StepFrames(90, 1.0f / 60.0f);
    EXPECT_EQ(TextOf(match->countDownText), "29") << "the ceiling of 28.5 s";
    Answer(*match, true);
    EXPECT_GT(challenge->currentScore, 0);
    EXPECT_EQ(TextOf(match->scoreText), std::to_string(challenge->currentScore) + "分");
    // Kept to prove that the wrong answer to come neither adds to the score nor takes from it.
    const int score = challenge->currentScore;
    // The index is checked with the status because the first round had the same status. It counts
    // from 0, so 1 is the question headed 第2题.
    ASSERT_TRUE(RunUntil([&] { return challenge->Status() == eQuizMatchStatus::RoundCountDown && challenge->currentIndex == 1; }));
    EXPECT_EQ(TextOf(match->questionText).rfind("第2题：", 0), 0u);
    Answer(*match, false);
    // Repeats the choice that Answer made. The current quiz is still the failed one here, as the
    // game does not move on after a wrong answer.
    const int wrong = static_cast<int>(challenge->GetCurrentQuiz()->Answer) == 0 ? 1 : 0;
    EXPECT_TRUE(Shown(match->choices[wrong].wrongSign));
    auto* result = Screen<ZelMainQuizChallengeResultWindowController>("Main_QuizChallengeResult_Window");
    ASSERT_TRUE(RunUntil([&] { return result && result->IsVisible(); }, 600));
    EXPECT_FALSE(match->IsVisible());
    EXPECT_EQ(TextOf(result->scoreText), std::to_string(score) + "分");
    EXPECT_EQ(TextOf(result->rightAnswersText), "1题");
    EXPECT_EQ(TextOf(result->bestScoreText), std::to_string(score) + "分") << "the guest's best is this game";
    EXPECT_EQ(TextOf(result->commentText), "您刷新了记录!");
    // Beating the own best gives three stars, however few questions were answered.
    EXPECT_EQ(result->CheckedStars(), 3);
    EXPECT_FALSE(result->bSendLBDirtyWhenQuit) << "a guest's record reloads no board";

    // Checking the answer shows the failed question with its right answer; "退出" returns.
    result->checkAnswerButton->onClick.Invoke();
    // The match window is used again for the check, so the status is what tells this view from a
    // running round.
    ASSERT_TRUE(RunUntil([&] { return match->IsVisible() && challenge->Status() == eQuizMatchStatus::GameEndedCheckAnswer; }));
    const int right = static_cast<int>(challenge->GetCurrentQuiz()->Answer);
    EXPECT_TRUE(Shown(match->choices[right].rightSign));
    EXPECT_EQ(TextOf(match->confirmText), "退出");
    match->confirmButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return result->IsVisible(); }));
    // Leaving the check puts the mode back to GameEnded, the state it had when the result first
    // showed.
    EXPECT_EQ(challenge->Status(), eQuizMatchStatus::GameEnded);
}

TEST_F(AppQuizWindows, AFailedHelpShareCountsOnAndASuccessfulOneKeepsTheQuestionWithoutTimeOut) {
    ASSERT_TRUE(ZelSocialMediaManager::Instance);
    // Set before the match starts, as the help button is expected to show from the first question.
    ZelSocialMediaManager::Instance->isWechatAvailable = true;
    ZelMainQuizMatchWindowController* match = StartAndShow(true);
    ASSERT_TRUE(match);
    ZelQuizChallengeMode* challenge = quiz->activeChallengeMode();
    EXPECT_TRUE(Shown(match->helpButton));
    EXPECT_EQ(TextOf(match->helpText), "求助x3");
    // Two seconds are used up, which leaves 28 of the 30.
    engine->StepFrames(120, 1.0f / 60.0f);
    match->helpButton->onClick.Invoke();
    EXPECT_EQ(challenge->Status(), eQuizMatchStatus::RoundFreezeCountDown);
    EXPECT_EQ(TextOf(match->countDownText), "无限");
    EXPECT_EQ(TextOf(match->helpText), "求助x2");
    EXPECT_FALSE(match->helpButton->Interactable());
    // Ten seconds in the frozen state; if they counted, the text below would be 18 and not 28.
    engine->StepFrames(600, 1.0f / 60.0f);
    Signals::Get<ChallengeQuizAskForHelpShareResponse>().Dispatch(false);
    EXPECT_EQ(challenge->Status(), eQuizMatchStatus::RoundResumeCountDown);
    engine->StepFrames(2, 1.0f / 60.0f);
    // Two frames after resuming, about 27.97 seconds are left, and the ceiling of that is 28.
    EXPECT_EQ(TextOf(match->countDownText), "28") << "on from where it stopped";
    EXPECT_FALSE(match->helpButton->Interactable()) << "one help a question";

    Answer(*match, true);
    ASSERT_TRUE(RunUntil([&] { return challenge->Status() == eQuizMatchStatus::RoundCountDown && challenge->currentIndex == 1; }));
    // The limit of one help holds for a question, so the next one offers it again while helps
    // remain.
    EXPECT_TRUE(match->helpButton->Interactable());
    match->helpButton->onClick.Invoke();
    Signals::Get<ChallengeQuizAskForHelpShareResponse>().Dispatch(true);
    // Forty seconds, longer than the whole limit of 30, so a clock still running would have ended
    // the round.
    engine->StepFrames(60 * 40, 1.0f / 60.0f);
    EXPECT_EQ(challenge->Status(), eQuizMatchStatus::RoundFreezeCountDown) << "no time-out while friends are asked";
    EXPECT_EQ(TextOf(match->countDownText), "无限");
    const int before = challenge->currentScore;
    Answer(*match, true);
    // An answer given with the clock frozen still scores.
    EXPECT_GT(challenge->currentScore, before);
}

TEST_F(AppQuizWindows, ReturnThenContinueRunsTheCountDownOnAndATimeOutClosesTheDialog) {
    ZelMainQuizMatchWindowController* match = StartAndShow(true);
    ASSERT_TRUE(match);
    ZelQuizChallengeMode* challenge = quiz->activeChallengeMode();
    match->returnButton->onClick.Invoke();
    engine->StepFrames(30, 1.0f / 60.0f);
    auto* dialog = Screen<ZelOverlayMessageWindowController>("Common_OverlayMessage_Window");
    ASSERT_TRUE(dialog && dialog->IsVisible());
    EXPECT_EQ(dialog->messageText->GetText(), "返回上一页将中断本次挑战，成绩不会记录。您确定要退出吗？");
    // With the 30 frames above this makes 30.5 seconds, just past the time limit.
    engine->StepFrames(60 * 30, 1.0f / 60.0f);
    // Checks that the state was left and not which one follows, as the steps after a time-out run
    // on by themselves.
    EXPECT_NE(challenge->Status(), eQuizMatchStatus::RoundCountDown) << "the count-down ran on under the dialog";
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(dialog->IsVisible()) << "the time-out closed the dialog";
}

TEST_F(AppQuizWindows, APracticeWithAnswersShownMarksBothTheWrongChoiceAndTheRightOneAndTwoChoicesShowTwoButtons) {
    // Stored before the practice starts, so that the new match finds it. The value 1 shows the
    // right answer after each question.
    ZelPlayerPrefUtils::SetQuizPracticeShowAnswerSetting(1);
    ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(5);
    ZelMainQuizMatchWindowController* match = StartAndShow(false);
    ASSERT_TRUE(match);
    ZelQuizPracticeMode* practice = quiz->activePracticeMode();
    ASSERT_TRUE(practice);
    EXPECT_EQ(TextOf(match->scoreText), "进度： 1/" + std::to_string(practice->GetNumberOfQuestions()));
    EXPECT_FALSE(Shown(match->helpButton));
    // The next question has two choices.
    auto two = std::make_shared<ZelPureTextQuiz>();
    two->Question = "长城位于哪个国家？";
    two->Choices = {"中国", "日本"};
    two->Answer = eQuizAnswer::A;
    two->Explanation = "长城在中国北方。";
    ASSERT_GT(practice->allQuizzes.size(), 1u);
    // Swapped in while question 0 is asked, so the match window has not yet read entry 1.
    practice->allQuizzes[1] = two;

    ZelQuizData* q = practice->GetCurrentQuiz();
    // Worked out before Answer is called, with the same rule that Answer uses for its wrong
    // choice.
    const int right = static_cast<int>(q->Answer), wrong = right == 0 ? 1 : 0;
    Answer(*match, false);
    EXPECT_TRUE(Shown(match->choices[wrong].wrongSign));
    EXPECT_TRUE(Shown(match->choices[right].rightSign));
    // The explanation button shows exactly when the question has an explanation, whichever
    // question was drawn.
    EXPECT_EQ(Shown(match->choices[right].explanationButton), q->Explanation.has_value());
    ASSERT_TRUE(RunUntil([&] { return practice->Status() == eQuizMatchStatus::RoundEndTransition; }));
    EXPECT_EQ(TextOf(match->confirmText), "下一题");
    // The same button that confirmed the choice now leads on, as its changed text says.
    match->confirmButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return practice->Status() == eQuizMatchStatus::RoundCountDown && practice->currentIndex == 1; }));
    EXPECT_TRUE(Shown(match->choices[0].button));
    EXPECT_TRUE(Shown(match->choices[1].button));
    // Buttons beyond the number of choices are hidden; the question before may have used all four.
    EXPECT_FALSE(Shown(match->choices[2].button));
    EXPECT_FALSE(Shown(match->choices[3].button));
    EXPECT_EQ(TextOf(match->choices[1].text), "日本");
    // The right answer is A, index 0, so Answer picks 1 and the signs below are known exactly.
    Answer(*match, false);
    EXPECT_TRUE(Shown(match->choices[1].wrongSign));
    EXPECT_TRUE(Shown(match->choices[0].rightSign));
    EXPECT_TRUE(Shown(match->choices[0].explanationButton));
    match->choices[0].explanationButton->onClick.Invoke();
    engine->StepFrames(30, 1.0f / 60.0f);
    auto* dialog = Screen<ZelOverlayMessageWindowController>("Common_OverlayMessage_Window");
    ASSERT_TRUE(dialog && dialog->IsVisible());
    EXPECT_EQ(dialog->titleText->GetText(), "本题解答");
}

TEST_F(AppQuizWindows, TheResultWindowsShowTheirStarsAndComments) {
    // A guest's challenge scoring 0 against a weekly best: 1 star.
    quiz->guestLBScore.UpdateWeeklyScore(3000, 20);
    // Sets the mode and its fields by hand in place of a played game, since the result window
    // takes its numbers from them.
    quiz->currentMode = quiz->_challengeModeInstance;
    quiz->_challengeModeInstance->currentScore = 0;
    quiz->_challengeModeInstance->currentIndex = 0;
    Signals::Get<NavigateToChallengeQuizResultWindowSignal>().Dispatch();
    auto* challenge = Screen<ZelMainQuizChallengeResultWindowController>("Main_QuizChallengeResult_Window");
    ASSERT_TRUE(RunUntil([&] { return challenge && challenge->IsVisible(); }));
    EXPECT_EQ(challenge->CheckedStars(), 1);
    EXPECT_EQ(TextOf(challenge->commentText), "请继续努力。");
    EXPECT_EQ(TextOf(challenge->bestScoreText), "3000分");
    EXPECT_EQ(TextOf(challenge->nameText), "游客");
    // Clears the challenge result before the practice results are opened.
    frame->CloseAllWindows(false);

    struct Case {
        int questions, right;
        const char* percentage;
        int stars;
        const char* comment;
    };
    // The cases show that stars and comments change at different points. From 50% to 40% the stars
    // stay at 2 while the comment changes; from 40% to 33% the comment stays while the stars drop
    // to 1. 1 of 3 also fixes the rounding: 33.3 shows as 33%.
    const Case cases[] = {{10, 8, "80%", 3, "真厉害！\n试试挑战模式吧"}, {10, 5, "50%", 2, "不错的成绩！\n加油"}, {10, 4, "40%", 2, "请再接再厉!"}, {3, 1, "33%", 1, "请再接再厉!"}};
    ZelQuizPracticeMode* practice = quiz->_practiceModeInstance;
    quiz->currentMode = practice;
    for (const Case& c : cases) {
        // One shared quiz fills each place, because the result needs the number of questions and
        // not their content.
        practice->allQuizzes.assign(static_cast<size_t>(c.questions), std::make_shared<ZelPureTextQuiz>());
        practice->numOfCorrectlyAnswered = c.right;
        Signals::Get<NavigateToPracticeQuizResultWindowSignal>().Dispatch();
        auto* result = Screen<ZelMainQuizPracticeResultWindowController>("Main_QuizPracticeResult_Window");
        ASSERT_TRUE(RunUntil([&] { return result && result->IsVisible(); }));
        EXPECT_EQ(TextOf(result->numberText), std::to_string(c.questions) + "题");
        EXPECT_EQ(TextOf(result->percentageText), c.percentage);
        EXPECT_EQ(result->CheckedStars(), c.stars) << c.right << " of " << c.questions;
        EXPECT_EQ(TextOf(result->commentText), c.comment);
        // The window has to be gone before the next case, or the next wait would succeed at once
        // on the old result.
        result->quitButton->onClick.Invoke();
        engine->StepFrames(30, 1.0f / 60.0f);
    }
}

TEST_F(AppQuizWindows, ThePracticeOverlayStoresAChoiceOrNothingAndListsEachValueOnce) {
    int refreshes = 0;
    ScopedConnection refresh = Signals::Get<UpdateQuizPracticeWindowSelectedOptionsSignal>().AddListener([&] { ++refreshes; });
    // Opens the overlay for one setting by its signal and waits for it. The same window serves all
    // the settings, so a pointer from an earlier opening refers to it too.
    auto open = [&](ePracticeQuizSettingSelectType type) {
        ZelMainPracticeQuizSettingSelectWindowProperties p(type);
        Signals::Get<ShowOverlayPracticeQuizSettingSelectWindowSignal>().Dispatch(p);
        auto* overlay = Screen<ZelMainPracticeQuizSettingSelectWindowController>("Main_OverlayPracticeQuizSettingSelect_Window");
        EXPECT_TRUE(RunUntil([&] { return overlay && overlay->IsVisible(); }));
        return overlay;
    };
    // Stored first so that the second button holds the value already set, which tests storing
    // without a change.
    ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(10);
    auto* overlay = open(ePracticeQuizSettingSelectType::QuizNumberSetting);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(TextOf(overlay->titleText), "请选择题数：");
    ASSERT_EQ(OverlayButtons(*overlay).size(), 4u);
    OverlayButtons(*overlay)[1]->onClick.Invoke();  // 10, the stored value
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeNumberOfQuestionsSetting(), 10);
    EXPECT_EQ(refreshes, 1) << "the same value stored again still refreshes";
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(overlay->IsVisible());

    overlay = open(ePracticeQuizSettingSelectType::QuizNumberSetting);
    // Four again and not eight: each opening replaces the buttons of the one before.
    EXPECT_EQ(OverlayButtons(*overlay).size(), 4u) << "the last opening's buttons are gone";
    overlay->backgroundButton->onClick.Invoke();
    engine->StepFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(overlay->IsVisible());
    // Still the one refresh from the choice above, so closing by the background differs from
    // choosing.
    EXPECT_EQ(refreshes, 1) << "the background stores nothing";

    overlay = open(ePracticeQuizSettingSelectType::TimeLimitSetting);
    ASSERT_EQ(OverlayButtons(*overlay).size(), 4u);
    OverlayButtons(*overlay)[0]->onClick.Invoke();
    // The first entry of the time limits is stored as -1 and not as a number of seconds.
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting(), -1);
    overlay = open(ePracticeQuizSettingSelectType::ShowAnswerSetting);
    EXPECT_EQ(TextOf(overlay->titleText), "请选择答题后：");
    ASSERT_EQ(OverlayButtons(*overlay).size(), 2u);
    OverlayButtons(*overlay)[1]->onClick.Invoke();
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeMatchShowAnswerSetting(), 0);
    // One refresh for each of the three choices made; the background click added none.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(AppQuizWindows, TheBoardShowsNicknamesAsPlainTextStopsTheAllTimeListBelow3000AndColoursTheOwnEntry) {
    ZelNewWindowProperties open;
    Signals::Get<NavigateToQuizEntranceWindowSignal>().Dispatch(open);
    auto* entrance = Screen<ZelMainQuizEntranceWindowController>("Main_QuizEntrance_Window");
    ASSERT_TRUE(entrance);
    // The window's own load has to end first, as its failure would change the rows that are filled
    // by hand below.
    ASSERT_TRUE(RunUntil([&] { return entrance->IsVisible() && !entrance->IsBuilding(); }, 1200));
    using Corvana::WebService::AccountService::CvnASUser;
    // The right answers follow from the score by integer division: 5000 gives 50, and 2999 gives
    // 29.
    auto entry = [](int rank, int score, std::shared_ptr<CvnASUser> user) {
        ZelLeaderBoardRanking r;
        r.rank = rank;
        r.score = score;
        r.rounds = score / 100;
        r.user = std::move(user);
        return r;
    };
    // The scores lie on both sides of the all-time limit: 3000 is just enough and 2999 just too
    // low. The third entry also has no user and a negative rank.
    const std::vector<ZelLeaderBoardRanking> list = {
        entry(1, 5000, CvnASUser::GenerateUser("7", std::string("<color=red>小明</color>"), std::nullopt)),
        entry(2, 3000, CvnASUser::GenerateUser("8", std::string("一二三四五六七八九十"), std::nullopt)),
        entry(-1, 2999, nullptr),
        entry(4, 2000, CvnASUser::GenerateUser("9", std::string("阿杰"), std::nullopt)),
    };
    struct Case {
        bool weekly;
        int shown;
    };
    // The weekly board comes first and fills four rows, so the all-time pass with two must also
    // switch off the rows left over from it.
    for (const Case c : {Case{true, 4}, Case{false, 2}}) {
        SCOPED_TRACE(c.weekly ? "weekly" : "all-time");
        // The third argument is the own user's id; "8" is the second entry, which should get the
        // own colour.
        EXPECT_EQ(entrance->FillTopRows(list, c.weekly, "8"), c.shown);
        // All 100 rows are checked, so a row left on anywhere down the list would be found.
        for (int i = 0; i < 100; ++i) EXPECT_EQ(Shown(entrance->rankRows[i].root), i < c.shown) << i;
        EXPECT_EQ(TextOf(entrance->rankRows[0].name), stringExtensions::Truncate("<color=red>小明</color>", 8)) << "cut to a width of 8";
        EXPECT_EQ(TextOf(entrance->rankRows[0].name).rfind("<color", 0), 0u) << "the markup is shown as text";
        // The text object must not be the rich kind, which would read the tag in a nickname as a
        // colour.
        EXPECT_EQ(dynamic_cast<ui::RichText*>(entrance->rankRows[0].name), nullptr);
        EXPECT_EQ(TextOf(entrance->rankRows[1].name), stringExtensions::Truncate("一二三四五六七八九十", 8));
        // Together with the line above this proves a real cut: if Truncate returned its input, the
        // comparison with it would pass on its own.
        EXPECT_NE(TextOf(entrance->rankRows[1].name), "一二三四五六七八九十");
        EXPECT_EQ(entrance->rankRows[1].name->GetColor(), entrance->ownEntryColor);
        EXPECT_EQ(entrance->rankRows[0].name->GetColor(), entrance->otherEntryColor);
        EXPECT_EQ(TextOf(entrance->rankRows[1].score), "3000分");
        EXPECT_EQ(TextOf(entrance->rankRows[1].rank), "#2");
        // In the all-time pass row 2 is hidden, so its content is checked for the weekly board
        // alone.
        if (c.weekly) {
            EXPECT_EQ(TextOf(entrance->rankRows[2].name), "游客") << "an entry without its user's data";
            EXPECT_FALSE(Shown(entrance->rankRows[2].rounds)) << "a negative rank hides the right answers";
        }
    }
}
