#pragma once
// The challenge: an endless match of mixed questions at mixed difficulty, 30 seconds a question. A
// right answer scores from the time left and the question's number and leads on; a wrong answer or
// a time-out ends the game. Three helps freeze the count-down while friends are asked on WeChat. At
// the end the score goes to the leaderboards, the challenge achievements unlock at fixed scores and
// the daily quiz task completes from 500 points.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "quiz/ZelQuizMatchMode.h"

namespace zel {

class ZelQuizMatchModeQuizGenerator;

class ZelQuizChallengeModeConfig : public engine::Component {
public:
    float TimedOutDuration = 30;
    float RoundEndTransitionTime = 2;
    // Points by the seconds left.
    engine::AnimationCurve RemainingTimeToScoreCurve;
    // Multiplier by the question's number (1 for the first).
    engine::AnimationCurve RoundsToScoreMultplierCurve;
    std::int32_t NumOfHelps = 3;
    // The longest wait for the end-of-game score upload before the game may end.
    float serverUpdateScoreTimeOut = 2;
};

class ZelQuizChallengeMode : public ZelQuizMatchMode {
public:
    static constexpr std::array<std::int32_t, 4> kQuizAchievementScores = {8000, 5000, 3000, 1500};
    static constexpr std::int32_t kDailyTaskScore = 500;
    static constexpr const char* kDailyQuizTask = "TASK_DAILY_QUIZ";
    static constexpr const char* kAskForHelpAchievement = "ACHV_QUIZ_ASK_FOR_HELP";

    ZelQuizMatchModeQuizGenerator* generator = nullptr;
    ZelQuizChallengeModeConfig* config = nullptr;
    std::int32_t currentScore = 0;
    std::int32_t NumOfHelpsLeft = 0;
    // The question indices for which a help was used.
    std::vector<std::int32_t> askedHelpsRounds;
    // Until when the game's end waits for the score upload; the smallest date-time when none is pending.
    ZelDateTime gameEndServerUpdateScoreTimeOut = kZelMinDateTime;
    bool bHasRecordBroken = false;

    void AddListeners() override;
    void RemoveListeners() override;
    bool ReadyToStartQuiz() const override { return !allQuizzes.empty(); }
    void Initialize() override;
    void RegisterEvents() override;
    void UnRegisterEvents() override;
    void PreAllocate() override;

    // Uses a help for the question: one help less, the count-down frozen, the help achievement
    // counted. Refused (false) unless a help is left, none was used for this question and the
    // count-down runs.
    bool StartAskingHelp();
    // The share's answer: a failure resumes the count-down. Counts only while the question the help
    // was asked for is still frozen by it.
    void OnAskedHelpResponse(bool success);
    bool HasAskedForHelpThisRound() const;
    // Whether the help button may be offered now.
    bool CanAskForHelp() const;
    void StartCheckingAnswer();
    void EndCheckingAnswer();

    // The answer the match window confirmed; counts only while the question is being answered.
    void UpdateOnChoiceChosen(bool correct);

protected:
    void HandleRoundStarted() override;
    void HandleRoundTimedOut() override;
    void HandleRoundEndTransitionStarted() override;
    void HandleGameEnded() override;
    bool CanFinishRoundEndTransition() const override;
    double GetConfigTimedOutDuration() const override;
    double GetConfigRoundEndTransitionTime() const override;

private:
    void OnUpdatingScoreBegan();
    void OnUpdatingScoreFinished();
    void FillList();

    // The question whose count-down the last help froze; -1 when none.
    std::int32_t helpFrozenIndex_ = -1;
};

}  // namespace zel
