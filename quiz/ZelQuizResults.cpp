/*
 * Turns a finished game's counts and the span to a weekly reset into the values and Chinese texts
 * to show. Challenge and Practice each fill a result from numbers alone, and that result's text
 * methods append the unit to its stored counts. The leaderboard half splits the span into days and
 * hours for the headline and works out when that text goes stale. Nothing is kept between calls.
 */
#include "quiz/ZelQuizResults.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zel {

std::string ZelChallengeQuizResult::ScoreText() const { return std::to_string(score) + "分"; }
std::string ZelChallengeQuizResult::RightAnswersText() const { return std::to_string(rightAnswers) + "题"; }
std::string ZelChallengeQuizResult::BestScoreText() const { return std::to_string(bestScore) + "分"; }
std::string ZelPracticeQuizResult::NumberText() const { return std::to_string(numberOfQuestions) + "题"; }
std::string ZelPracticeQuizResult::RightAnswersText() const { return std::to_string(rightAnswers) + "题"; }
std::string ZelPracticeQuizResult::PercentageText() const { return std::to_string(percentage) + "%"; }

ZelChallengeQuizResult ZelQuizResults::Challenge(std::int32_t s, std::int32_t r, std::int32_t weeklyBest, bool signedIn) {
    ZelChallengeQuizResult result;
    result.score = s;
    result.rightAnswers = r;
    const std::int32_t b = std::max(weeklyBest, 0);
    result.bestScore = b;
    // A tie counts as a record, because the weekly best passed in may already include this game. A
    // score of 0 never does, even against a best of 0.
    if (s >= b && s > 0) {
        result.newRecord = true;
        result.stars = 3;
        result.comment = "您刷新了记录!";
        result.sendLeaderboardsDirtyWhenQuit = signedIn;
        return result;
    }
    // Keeps the ratio below from dividing by 0.
    if (b == 0) {
        result.stars = 1;
    } else {
        const float ratio = static_cast<float>(s) / static_cast<float>(b);
        // Either test is enough: 300 points against a best of 1000 is a ratio of 0.3, yet 24 right
        // answers still give three stars.
        if (ratio >= 0.7f || r >= 24) result.stars = 3;
        else if (ratio >= 0.4f || r >= 12) result.stars = 2;
        else result.stars = 1;
    }
    if (s == 0 && signedIn) result.comment = "本次没有上榜，继续努力吧！";
    else result.comment = result.stars == 3 ? "真棒！精彩的答题！" : result.stars == 2 ? "表现不错哦。" : "请继续努力。";
    return result;
}

ZelPracticeQuizResult ZelQuizResults::Practice(std::int32_t numberOfQuestions, std::int32_t c) {
    ZelPracticeQuizResult result;
    const std::int32_t n = std::max<std::int32_t>(1, numberOfQuestions);
    result.numberOfQuestions = n;
    result.rightAnswers = c;
    const float nf = static_cast<float>(n);
    const float cf = static_cast<float>(c);
    // Rounded down, so 2 of 3 shows 66%.
    result.percentage = static_cast<std::int32_t>(std::trunc(cf * 100.0f / nf));
    if (cf >= 0.78f * nf) result.comment = "真厉害！\n试试挑战模式吧";
    else if (cf >= 0.48f * nf) result.comment = "不错的成绩！\n加油";
    else result.comment = "请再接再厉!";
    // These limits are lower than the comment's, so the two can differ: 7 of 9 passes 6.3 for
    // three stars but misses 7.02 for the top comment.
    result.stars = cf >= 0.7f * nf ? 3 : cf >= 0.4f * nf ? 2 : 1;
    return result;
}

std::string ZelQuizLeaderboardTexts::WeeklyResetSpanText(ZelTimeSpan span) {
    using namespace std::chrono;
    // The span's whole days and the hours beyond them, as a time span reports its parts.
    const long long days = duration_cast<std::chrono::days>(span).count();
    const long long hours = duration_cast<std::chrono::hours>(span - std::chrono::days(days)).count();
    std::string text = std::to_string(days) + "天" + std::to_string(hours) + "小时";
    const std::string zeroDays = "0天";
    // Only a leading zero matches, so 10 days keeps its text, while 0 days 5 hours becomes "5小时".
    if (text.starts_with(zeroDays)) text.erase(0, zeroDays.size());
    if (text == "0小时") text = "1小时内";
    return text;
}

std::string ZelQuizLeaderboardTexts::WeeklyHeadline(ZelTimeSpan span) { return "下次重置：" + WeeklyResetSpanText(span); }

double ZelQuizLeaderboardTexts::WeeklyHeadlineRefreshSeconds(ZelTimeSpan span) {
    using namespace std::chrono;
    if (span < ZelTimeSpan::zero()) return -1;
    const long long minutes = duration_cast<std::chrono::minutes>(span - duration_cast<std::chrono::hours>(span)).count();
    const long long seconds = duration_cast<std::chrono::seconds>(span - duration_cast<std::chrono::minutes>(span)).count();
    // Lands 30 seconds after the hour count drops: with 2 days 5 h 10 min 20 s left the wait is
    // 650 seconds, and the headline then reads 4 hours.
    return static_cast<double>(minutes * 60 + seconds + 30);
}

std::string ZelQuizLeaderboardTexts::AllTimeHeadline() {
    return "高分榜不重置，上榜需要至少" + std::to_string(kMinimumScoreToShowInHistoryLB) + "分";
}

}  // namespace zel
