#pragma once
// What the result windows and the entrance window show that follows from the game's numbers: the
// stars and comments of a finished challenge and practice, and the leaderboards' headlines.

#include <cstdint>
#include <string>

#include "frame/ZelDateTime.h"

namespace zel {

struct ZelChallengeQuizResult {
    std::int32_t score = 0;
    std::int32_t rightAnswers = 0;
    // The weekly best, at least 0.
    std::int32_t bestScore = 0;
    bool newRecord = false;
    // 1 to 3.
    int stars = 1;
    std::string comment;
    // A signed-in user's new record makes both boards reload when the window is quit.
    bool sendLeaderboardsDirtyWhenQuit = false;

    std::string ScoreText() const;
    std::string RightAnswersText() const;
    std::string BestScoreText() const;
};

struct ZelPracticeQuizResult {
    std::int32_t numberOfQuestions = 0;
    std::int32_t rightAnswers = 0;
    std::int32_t percentage = 0;
    int stars = 1;
    std::string comment;

    std::string NumberText() const;
    std::string RightAnswersText() const;
    std::string PercentageText() const;
};

class ZelQuizResults {
public:
    // Score s, right answers r, the weekly best b (read after the end-of-game upload) and whether a
    // user is signed in. Ratios are taken in single precision.
    static ZelChallengeQuizResult Challenge(std::int32_t score, std::int32_t rightAnswers, std::int32_t weeklyBest, bool signedIn);
    // n questions (the practice's real length; at least 1 is divided by) with c right.
    static ZelPracticeQuizResult Practice(std::int32_t numberOfQuestions, std::int32_t rightAnswers);
};

class ZelQuizLeaderboardTexts {
public:
    static constexpr std::int32_t kMinimumScoreToShowInHistoryLB = 3000;
    static constexpr const char* kUpdatingHeadline = "下次重置：更新中...";

    // "{d}天{h}小时" of the span to the weekly reset, without a "0天" part; "1小时内" for 0 hours.
    static std::string WeeklyResetSpanText(ZelTimeSpan untilReset);
    // "下次重置：" and that text.
    static std::string WeeklyHeadline(ZelTimeSpan untilReset);
    // Seconds of real time until the weekly headline is refreshed (minutes x 60 + seconds + 30 of the
    // span); none is due (-1) for a span already past.
    static double WeeklyHeadlineRefreshSeconds(ZelTimeSpan untilReset);
    // "高分榜不重置，上榜需要至少3000分".
    static std::string AllTimeHeadline();
};

}  // namespace zel
