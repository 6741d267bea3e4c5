/*
 * Shows the outcome of a challenge game and offers three ways on: quit, play again or look at the
 * answer. WhileShowing gathers the score and index from the active challenge mode and the weekly
 * best from the quiz manager, lets ZelQuizResults::Challenge turn them into one result, and fills
 * the texts and stars from it. That result can also raise bSendLBDirtyWhenQuit, which stays raised
 * across showings until OnQuitClicked passes it on to the entrance window as two signals.
 */
#include "quiz/ZelMainQuizChallengeResultWindowController.h"

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelTelemetryManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainQuizChallengeResultWindowController::FindParts() {
    GameObject& w = GetGameObject();
    checkAnswerButton = ui_find::Get<Button>(w, "#checkAnswerButton");
    challengeAgainButton = ui_find::Get<Button>(w, "#challengeAgainButton");
    quitButton = ui_find::Get<Button>(w, "#quitButton");
    scoreText = ui_find::Get<TextGraphic>(w, "#scoreText");
    rightAnswersText = ui_find::Get<TextGraphic>(w, "#rightAnswersText");
    bestScoreText = ui_find::Get<TextGraphic>(w, "#bestScoreText");
    commentText = ui_find::Get<TextGraphic>(w, "#commentText");
}

void ZelMainQuizChallengeResultWindowController::AddListeners() {
    using W = ZelMainQuizChallengeResultWindowController;
    ZelQuizResultWindowBase::AddListeners();
    if (quitButton) quitButton->onClick.AddListener(this, &W::OnQuitClicked);
    if (challengeAgainButton) challengeAgainButton->onClick.AddListener(this, &W::OnChallengeAgainClicked);
    if (checkAnswerButton) checkAnswerButton->onClick.AddListener(this, &W::OnCheckAnswerClicked);
}

void ZelMainQuizChallengeResultWindowController::WhileShowing() {
    ZelQuizResultWindowBase::WhileShowing();
    ShowPlayer();
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    // Both the manager and the challenge mode may be missing; the result is then built from zeros
    // instead of failing.
    ZelQuizChallengeMode* challenge = quiz ? quiz->activeChallengeMode() : nullptr;
    const bool signedIn = ZelAccountManager::Instance && ZelAccountManager::Instance->CurrentASUser;
    // The index is raised to at least 0, so an index of -1 counts as 0 here.
    shown = ZelQuizResults::Challenge(challenge ? challenge->currentScore : 0, challenge ? std::max(challenge->currentIndex, 0) : 0,
                                      quiz ? quiz->GetBestWeeklyScore() : 0, signedIn);
    // The flag is only ever raised here. A later showing without a new record must not erase a
    // reload that is still owed to the leaderboards.
    if (shown.sendLeaderboardsDirtyWhenQuit) bSendLBDirtyWhenQuit = true;
    if (scoreText) scoreText->SetText(shown.ScoreText());
    if (rightAnswersText) rightAnswersText->SetText(shown.RightAnswersText());
    if (bestScoreText) bestScoreText->SetText(shown.BestScoreText());
    if (commentText) commentText->SetText(shown.comment);
    ShowStars(shown.stars);
    Log::Info("[Quiz] challenge result: score " + std::to_string(shown.score) + ", " + std::to_string(shown.rightAnswers) +
              " right, weekly best " + std::to_string(shown.bestScore) + ", " + std::to_string(shown.stars) + " stars");
}

void ZelMainQuizChallengeResultWindowController::OnQuitClicked() {
    // The entrance window answers these signals by marking its weekly and all-time boards for a
    // forced reload. They go out before the close request, so the marks are requested before this
    // window asks to leave.
    if (bSendLBDirtyWhenQuit) {
        Signals::Get<SetQuizWeeklyLeaderboardDirtySignal>().Dispatch();
        Signals::Get<SetQuizHistoryLeaderboardDirtySignal>().Dispatch();
    }
    // Cleared after sending, so one record causes one pair of signals.
    bSendLBDirtyWhenQuit = false;
    Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch();
}

void ZelMainQuizChallengeResultWindowController::OnChallengeAgainClicked() {
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    ZelQuizChallengeMode* challenge = quiz ? quiz->activeChallengeMode() : nullptr;
    // A game that is already running is not started again, and no telemetry click is sent for it.
    if (challenge && challenge->HasQuizStarted()) return;
    Signals::Get<StartChallengeQuizSignal>().Dispatch();
    ZelTelemetryClickEvent click(TelemetryClickActivity::quiz);
    Signals::Get<TelemetryEventSignal>().Dispatch(click);
}

void ZelMainQuizChallengeResultWindowController::OnCheckAnswerClicked() {
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    // Tested before the first signal: without a challenge mode there is no answer to check, and
    // this window should stay open.
    if (!challenge) return;
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    ZelMainQuizMatchWindowProperties properties;
    Signals::Get<NavigateToQuizMatchWindow>().Dispatch(properties);
    // Comes after the navigation request, so the match window has been asked for before the mode
    // begins to check the answer.
    challenge->StartCheckingAnswer();
}

}  // namespace zel
