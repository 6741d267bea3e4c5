// What the result windows and the entrance window show from the game's numbers: stars and comments
// (ratios in single precision) and the leaderboards' headlines.

#include <gtest/gtest.h>

#include "quiz/ZelQuizResults.h"

using namespace zel;
using namespace std::chrono;

TEST(QuizResults, ChallengeStarsAndComments) {
    struct Case {
        // For a signed-in player `best` may already include this game's score, so a score equal to
        // it has to count as a record.
        int score, right, best;
        bool signedIn;
        int stars;
        const char* comment;
        // The leaderboards are marked as out of date only for a record by a signed-in player: the
        // same 1200 points signed out give a record without the mark.
        bool record, dirty;
    };
    // Stars come from the share of the best score or from the number of right answers, whichever
    // gives more. 2100 of 3000 is 0.7 and gives three stars, 1200 is 0.4 and gives two. At 1199
    // the score alone gives one, but 12 right answers lift it to two, and 24 give three even at
    // 500 points. A score of 0 is no record, even against a best of 0.
    const Case cases[] = {
        {1200, 9, 1200, true, 3, "您刷新了记录!", true, true},  // the upload made this the best
        {1200, 9, 1200, false, 3, "您刷新了记录!", true, false},
        {0, 0, 800, true, 1, "本次没有上榜，继续努力吧！", false, false},
        {0, 0, 800, false, 1, "请继续努力。", false, false},
        {0, 0, 0, false, 1, "请继续努力。", false, false},
        {2100, 15, 3000, true, 3, "真棒！精彩的答题！", false, false},  // 0.7
        {1200, 9, 3000, true, 2, "表现不错哦。", false, false},       // 0.4
        {1199, 9, 3000, true, 1, "请继续努力。", false, false},
        {1199, 12, 3000, true, 2, "表现不错哦。", false, false},
        {500, 24, 3000, true, 3, "真棒！精彩的答题！", false, false},
        {300, 5, -20, false, 3, "您刷新了记录!", true, false},  // a best below 0 counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.best));
        const ZelChallengeQuizResult r = ZelQuizResults::Challenge(c.score, c.right, c.best, c.signedIn);
        EXPECT_EQ(r.stars, c.stars);
        EXPECT_EQ(r.comment, c.comment);
        EXPECT_EQ(r.newRecord, c.record);
        EXPECT_EQ(r.sendLeaderboardsDirtyWhenQuit, c.dirty);
    }
    // The best below 0 is also shown as 0, not just compared as 0.
    const ZelChallengeQuizResult r = ZelQuizResults::Challenge(2100, 15, -3, false);
    EXPECT_EQ(r.ScoreText(), "2100分");
    EXPECT_EQ(r.RightAnswersText(), "15题");
    EXPECT_EQ(r.BestScoreText(), "0分");
}

TEST(QuizResults, PracticeStarsPercentageAndComments) {
    struct Case {
        // n is the number of questions and c the number answered right.
        int n, c;
        int percentage, stars;
        const char* comment;
    };
    // Stars and comments change at different points: 7 of 10 already has three stars, but the
    // highest praise starts at 8, and 4 of 10 has two stars with the lowest comment. In single
    // precision 0.4f x 10 rounds to exactly 4. In double precision it would be slightly above 4,
    // and 4 right answers would lose a star.
    const Case cases[] = {
        {10, 8, 80, 3, "真厉害！\n试试挑战模式吧"}, {10, 7, 70, 3, "不错的成绩！\n加油"}, {10, 5, 50, 2, "不错的成绩！\n加油"},
        {10, 4, 40, 2, "请再接再厉!"},  // 4 >= 0.4f x 10 in single precision
        {10, 3, 30, 1, "请再接再厉!"},       {3, 1, 33, 1, "请再接再厉!"}, {1, 1, 100, 3, "真厉害！\n试试挑战模式吧"},
        {0, 0, 0, 1, "请再接再厉!"},  // a length below 1 divides by 1
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.c) + " of " + std::to_string(k.n));
        const ZelPracticeQuizResult r = ZelQuizResults::Practice(k.n, k.c);
        EXPECT_EQ(r.percentage, k.percentage);
        EXPECT_EQ(r.stars, k.stars);
        EXPECT_EQ(r.comment, k.comment);
    }
    const ZelPracticeQuizResult r = ZelQuizResults::Practice(10, 8);
    EXPECT_EQ(r.NumberText(), "10题");
    EXPECT_EQ(r.RightAnswersText(), "8题");
    EXPECT_EQ(r.PercentageText(), "80%");
}

TEST(QuizResults, WeeklyHeadlineTellsDaysAndHoursToTheReset) {
    struct Case {
        ZelTimeSpan span;
        const char* text;
        // Seconds until the text has to be built again: what is left of the present hour, plus 30
        // s so that the hour has surely changed by then. With 10 min 7 s over the full hours that
        // is 600 + 7 + 30 = 637, and with full hours exactly it is 30.
        double refresh;
    };
    const Case cases[] = {
        {duration_cast<ZelTimeSpan>(days(2) + hours(5) + minutes(10) + seconds(7)), "下次重置：2天5小时", 10 * 60 + 7 + 30},
        {duration_cast<ZelTimeSpan>(hours(5) + minutes(59)), "下次重置：5小时", 59 * 60 + 30},
        {duration_cast<ZelTimeSpan>(minutes(20)), "下次重置：1小时内", 20 * 60 + 30},
        {duration_cast<ZelTimeSpan>(days(10)), "下次重置：10天0小时", 30},
        {duration_cast<ZelTimeSpan>(days(1)), "下次重置：1天0小时", 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelQuizLeaderboardTexts::WeeklyHeadline(c.span), c.text);
        EXPECT_EQ(ZelQuizLeaderboardTexts::WeeklyHeadlineRefreshSeconds(c.span), c.refresh) << c.text;
    }
    // A negative result means that no refresh is to be planned, so a caller must check the sign
    // before using it as a delay.
    EXPECT_LT(ZelQuizLeaderboardTexts::WeeklyHeadlineRefreshSeconds(-duration_cast<ZelTimeSpan>(seconds(1))), 0) << "past: no refresh";
    EXPECT_EQ(ZelQuizLeaderboardTexts::AllTimeHeadline(), "高分榜不重置，上榜需要至少3000分");
}
