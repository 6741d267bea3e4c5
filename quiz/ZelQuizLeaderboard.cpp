/*
 * Keeps a guest's best challenge score for one week and holds fetched rankings for a limited time.
 * The week is worked out from the current time at each read, so a stored best lapses by itself
 * when the week turns. Both caches share the timestamp and age test of their base: the setters
 * stamp the value and the getters hide it once it is too old.
 */
#include "quiz/ZelQuizLeaderboard.h"

#include "frame/ZelUtils.h"

namespace zel {

void SerializedLeaderBoardScore::Serialize(Corvana::SaveLoad::CvnArchive& archive) {
    archive.Field("weeklyBestScore", weeklyBestScore);
    archive.Field("weeklyBestScoreRounds", weeklyBestScoreRounds);
    archive.Field("weekNumber", weekNumber);
}

// A date of 2025 in week 7 gives 202507, so the same week of two years stays apart.
std::int32_t SerializedLeaderBoardScore::WeekNumberFromDateTime(ZelDateTime time) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
    return static_cast<int>(date.year()) * 100 + ZelUtils::GetWeekOfYear(time);
}

SerializedLeaderBoardScore::WeeklyBest SerializedLeaderBoardScore::GetWeeklyBestScore() const {
    if (weekNumber != WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8())) return {};
    return {true, weeklyBestScore, weeklyBestScoreRounds};
}

void SerializedLeaderBoardScore::UpdateWeeklyScore(std::int32_t score, std::int32_t rounds) {
    // Read before weekNumber is moved: afterwards an older week's best would pass as this week's.
    const WeeklyBest best = GetWeeklyBestScore();
    weekNumber = WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8());
    if (!best.found) {
        weeklyBestScore = 0;
        weeklyBestScoreRounds = 0;
    }
    // A tie keeps the rounds already stored.
    if (score > best.score) {
        weeklyBestScore = score;
        weeklyBestScoreRounds = rounds;
    }
}

bool ZelLeaderboardCachedStatusBase::IsCachedRankValid() const {
    const double seconds = std::chrono::duration<double>(ZelUtils::GetTimeNowUtc8() - retrievedTime).count();
    return seconds <= kValidSeconds;
}

const std::optional<ZelLeaderBoardRanking>& ZelLeaderboardCachedRanking::ranking() const {
    // Static because the getter returns a reference, which must outlive the call.
    static const std::optional<ZelLeaderBoardRanking> none;
    return IsCachedRankValid() ? _ranking : none;
}

void ZelLeaderboardCachedRanking::SetRanking(std::optional<ZelLeaderBoardRanking> ranking) {
    _ranking = std::move(ranking);
    retrievedTime = ZelUtils::GetTimeNowUtc8();
}

const std::optional<ZelLeaderboardCachedRankingList::List>& ZelLeaderboardCachedRankingList::rankingList() const {
    static const std::optional<List> none;
    return IsCachedRankValid() ? _rankingList : none;
}

void ZelLeaderboardCachedRankingList::SetRankingList(List list) {
    _rankingList = std::move(list);
    retrievedTime = ZelUtils::GetTimeNowUtc8();
}

}  // namespace zel
