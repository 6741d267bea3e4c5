/*
 * Adds the challenge's scoring, helps, question supply and game end to ZelQuizMatchMode. Signals
 * bring in the player's choice and the begin and finish of the score upload, while the overridden
 * Handle methods react to the match's status changes. bAdvancedToNextQuiz joins the two: a choice
 * or a time-out sets it, and the round-end transition reads it to decide whether the score is
 * sent. An upload under way holds that transition open until it finishes or its deadline passes.
 */
#include "quiz/ZelQuizChallengeMode.h"

#include <algorithm>
#include <cmath>

#include "frame/ZelUtils.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizRandom.h"

using zel::engine::Signals;

namespace zel {

namespace {
// Points into the manager and is null without one, so callers test the pointer and then the single
// callback they need.
ZelQuizServices* Services() { return ZelQuizManager::Instance ? &ZelQuizManager::Instance->services : nullptr; }
}  // namespace

void ZelQuizChallengeMode::AddListeners() {
    Signals::Get<ChallengeQuizGameEndUpdatingScoreBeganSignal>().AddListener(this, &ZelQuizChallengeMode::OnUpdatingScoreBegan);
    Signals::Get<ChallengeQuizGameEndUpdatingScoreFinishedSignal>().AddListener(this, &ZelQuizChallengeMode::OnUpdatingScoreFinished);
}

void ZelQuizChallengeMode::RemoveListeners() {
    Signals::Get<ChallengeQuizGameEndUpdatingScoreBeganSignal>().RemoveListener(this, &ZelQuizChallengeMode::OnUpdatingScoreBegan);
    Signals::Get<ChallengeQuizGameEndUpdatingScoreFinishedSignal>().RemoveListener(this, &ZelQuizChallengeMode::OnUpdatingScoreFinished);
    // The choice listener is registered separately by RegisterEvents, so it has to be dropped here
    // too.
    UnRegisterEvents();
}

void ZelQuizChallengeMode::RegisterEvents() {
    // Removing first keeps a single registration when this is called repeatedly.
    UnRegisterEvents();
    Signals::Get<QuizMatchModeChoiceChoseSignal>().AddListener(this, &ZelQuizChallengeMode::UpdateOnChoiceChosen);
}

void ZelQuizChallengeMode::UnRegisterEvents() {
    Signals::Get<QuizMatchModeChoiceChoseSignal>().RemoveListener(this, &ZelQuizChallengeMode::UpdateOnChoiceChosen);
}

void ZelQuizChallengeMode::OnUpdatingScoreBegan() {
    const float wait = config ? config->serverUpdateScoreTimeOut : 2.0f;
    // Turns the wait in seconds into a deadline on the same clock that CanFinishRoundEndTransition
    // reads: begun at 12:00:00 with 2 seconds, the transition may finish from 12:00:02 even if no
    // finish signal comes.
    gameEndServerUpdateScoreTimeOut =
        ZelUtils::GetTimeNowUtc8() + std::chrono::duration_cast<ZelTimeSpan>(std::chrono::duration<double>(wait));
}

// The smallest date-time lies in the past, which ends the wait at once.
void ZelQuizChallengeMode::OnUpdatingScoreFinished() { gameEndServerUpdateScoreTimeOut = kZelMinDateTime; }

// The challenge's own state is reset before the base initialises, so that anything the base calls
// here finds the new game's values.
void ZelQuizChallengeMode::Initialize() {
    if (generator) generator->Initialize();
    askedHelpsRounds.clear();
    currentScore = 0;
    bHasRecordBroken = false;
    NumOfHelpsLeft = config ? config->NumOfHelps : 3;
    helpFrozenIndex_ = -1;
    gameEndServerUpdateScoreTimeOut = kZelMinDateTime;
    ZelQuizMatchMode::Initialize();
}

void ZelQuizChallengeMode::FillList() {
    if (generator)
        generator->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, ZelQuizMatchModeQuizGenerator::kUseAllPureText,
                                      allQuizzes, 0);
}

void ZelQuizChallengeMode::PreAllocate() {
    // Reorders the bank's full list in place; the category lists keep their order. A refill during
    // the game goes through FillList alone and does not shuffle the bank.
    if (bank) ZelQuizRandom::Shared().Shuffle(bank->all);
    FillList();
}

// The fallbacks without a config repeat the defaults of ZelQuizChallengeModeConfig, as do the 3
// helps and the 2 seconds of upload wait, so they have to be changed together.
double ZelQuizChallengeMode::GetConfigTimedOutDuration() const { return config ? config->TimedOutDuration : 30.0; }
double ZelQuizChallengeMode::GetConfigRoundEndTransitionTime() const { return config ? config->RoundEndTransitionTime : 2.0; }

bool ZelQuizChallengeMode::HasAskedForHelpThisRound() const {
    return std::find(askedHelpsRounds.begin(), askedHelpsRounds.end(), currentIndex) != askedHelpsRounds.end();
}

bool ZelQuizChallengeMode::CanAskForHelp() const {
    // After a failed share the status is RoundResumeCountDown, which would allow a help; the
    // question's entry in askedHelpsRounds is what refuses a second one.
    const eQuizMatchStatus s = Status();
    return NumOfHelpsLeft > 0 && !HasAskedForHelpThisRound() &&
           (s == eQuizMatchStatus::RoundCountDown || s == eQuizMatchStatus::RoundResumeCountDown);
}

bool ZelQuizChallengeMode::StartAskingHelp() {
    if (!CanAskForHelp()) return false;
    --NumOfHelpsLeft;
    askedHelpsRounds.push_back(currentIndex);
    helpFrozenIndex_ = currentIndex;
    // The help is booked before the status changes, so code that reacts to the freeze already sees
    // the lower count and the marked question.
    SetStatus(eQuizMatchStatus::RoundFreezeCountDown);
    if (ZelQuizServices* services = Services(); services && services->countAchievement) services->countAchievement(kAskForHelpAchievement);
    return true;
}

void ZelQuizChallengeMode::OnAskedHelpResponse(bool success) {
    // A late answer (the question was answered, timed out or the game moved on) changes nothing.
    if (Status() != eQuizMatchStatus::RoundFreezeCountDown || currentIndex != helpFrozenIndex_) return;
    // A successful share leaves the count-down frozen. After a failed one it runs on, but the help
    // stays spent.
    if (!success) SetStatus(eQuizMatchStatus::RoundResumeCountDown);
}

void ZelQuizChallengeMode::StartCheckingAnswer() {
    if (Status() == eQuizMatchStatus::GameEnded) SetStatus(eQuizMatchStatus::GameEndedCheckAnswer);
}

void ZelQuizChallengeMode::EndCheckingAnswer() {
    if (Status() == eQuizMatchStatus::GameEndedCheckAnswer) SetStatus(eQuizMatchStatus::GameEnded);
}

void ZelQuizChallengeMode::UpdateOnChoiceChosen(bool correct) {
    if (!IsAnswering()) return;
    // Has to be set before the SetStatus below, because the transition's handler reads it.
    bAdvancedToNextQuiz = correct;
    eQuizMatchChoiceChosenSound flag = eQuizMatchChoiceChosenSound::Lose;
    if (correct) {
        flag = RightAnswerSound();
        const float remaining = static_cast<float>(GetRemainingCountDownTime());
        const float points = config ? config->RemainingTimeToScoreCurve.Evaluate(remaining) *
                                          config->RoundsToScoreMultplierCurve.Evaluate(static_cast<float>(currentIndex + 1))
                                    : 0.0f;
        // The fraction is dropped for each question, not once for the total: 87.5 points times 1.5
        // is 131.25 and adds 131.
        currentScore += static_cast<std::int32_t>(std::trunc(points));
        const std::int32_t best = ZelQuizManager::Instance ? ZelQuizManager::Instance->GetBestWeeklyScore() : 0;
        // Announced once a game, from the fifth question on (index 4), and only when there is a
        // best score to beat. If the best is passed at index 2, the flag stays unset and the next
        // right answer from index 4 on announces it.
        if (best > 0 && !bHasRecordBroken && currentScore > best && currentIndex >= 4) {
            bHasRecordBroken = true;
            flag = eQuizMatchChoiceChosenSound::wonrecord;
        }
    }
    Sounds().PlayQuizChoiceChosen(flag);
    SetStatus(eQuizMatchStatus::RoundEndTransition);
}

void ZelQuizChallengeMode::HandleRoundTimedOut() {
    Sounds().PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound::timeup);
    // Makes the transition treat the time-out like a wrong answer.
    bAdvancedToNextQuiz = false;
}

void ZelQuizChallengeMode::HandleRoundStarted() {
    ZelQuizMatchMode::HandleRoundStarted();
    // The challenge never runs out of questions: another list of the same kind follows.
    if (currentIndex >= static_cast<int>(allQuizzes.size())) FillList();
}

void ZelQuizChallengeMode::HandleRoundEndTransitionStarted() {
    ZelQuizMatchMode::HandleRoundEndTransitionStarted();
    // Only a lost round sends the score. currentIndex counts from 0, so a loss on the sixth
    // question sends 5.
    if (!bAdvancedToNextQuiz && ZelQuizManager::Instance) ZelQuizManager::Instance->UpdateChallengeLeaderboards(currentScore, currentIndex);
}

bool ZelQuizChallengeMode::CanFinishRoundEndTransition() const { return ZelUtils::GetTimeNowUtc8() >= gameEndServerUpdateScoreTimeOut; }

void ZelQuizChallengeMode::HandleGameEnded() {
    // Coming back from checking the answers ends nothing a second time.
    if (PreviousStatus == eQuizMatchStatus::GameEndedCheckAnswer) return;
    ZelQuizServices* services = Services();
    if (!services) return;
    if (services->unlockAchievement) {
        // The scores are stored from high to low, so the reverse walk unlocks the lowest first:
        // 3200 points unlock 1500, then 3000.
        for (auto it = kQuizAchievementScores.rbegin(); it != kQuizAchievementScores.rend(); ++it)
            if (currentScore >= *it) services->unlockAchievement("ACHV_QUIZ_CHALLENGE_" + std::to_string(*it));
    }
    if (currentScore >= kDailyTaskScore && services->completeTask) services->completeTask(kDailyQuizTask);
}

}  // namespace zel
