#pragma once
// The records of the challenge leaderboards: the guest's weekly best as saved, a leaderboard entry,
// and the caches of the own rank and of the top lists (valid for 300 seconds).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frame/ZelDateTime.h"
#include "sdk/saveload/CvnArchive.h"
#include "sdk/saveload/CvnRecord.h"

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

// The guest's best challenge score of a week; the content of the guest save file.
class SerializedLeaderBoardScore final : public Corvana::SaveLoad::CvnRecordOf<SerializedLeaderBoardScore> {
public:
    static constexpr const char* kTypeName = "SerializedLeaderBoardScore";

    std::int32_t weeklyBestScore = 0;
    // The questions answered right in that game.
    std::int32_t weeklyBestScoreRounds = 0;
    // Year x 100 + week of the year (the zh-Hans week, Sunday to Saturday).
    std::int32_t weekNumber = 0;

    void Serialize(Corvana::SaveLoad::CvnArchive& archive) override;

    static std::int32_t WeekNumberFromDateTime(ZelDateTime time);

    struct WeeklyBest {
        bool found = false;
        std::int32_t score = 0;
        std::int32_t rounds = 0;
    };
    // The stored best when it is of the current week; else nothing found, 0 and 0.
    WeeklyBest GetWeeklyBestScore() const;
    // Moves the record to this week (an older week's best never carries over) and keeps the score
    // when it beats this week's best.
    void UpdateWeeklyScore(std::int32_t score, std::int32_t rounds);
};

class ZelLeaderBoardRanking {
public:
    // 1 for the first.
    std::int32_t rank = 0;
    // None when the entry's profile is not known.
    std::shared_ptr<Corvana::WebService::AccountService::CvnASUser> user;
    std::int32_t score = 0;
    std::int32_t rounds = 0;
    std::int32_t userId = 0;
};

class ZelLeaderboardCachedStatusBase {
public:
    static constexpr double kValidSeconds = 300;
    ZelDateTime retrievedTime = kZelMinDateTime;

    // At most 300 seconds from retrievedTime to now.
    bool IsCachedRankValid() const;
    void InvalidateCache() { retrievedTime = kZelMinDateTime; }
};

class ZelLeaderboardCachedRanking : public ZelLeaderboardCachedStatusBase {
public:
    // The ranking while the cache is valid.
    const std::optional<ZelLeaderBoardRanking>& ranking() const;
    // Stores the ranking (none too) and stamps it with now.
    void SetRanking(std::optional<ZelLeaderBoardRanking> ranking);

private:
    std::optional<ZelLeaderBoardRanking> _ranking;
};

class ZelLeaderboardCachedRankingList : public ZelLeaderboardCachedStatusBase {
public:
    using List = std::vector<ZelLeaderBoardRanking>;
    // The list while the cache is valid.
    const std::optional<List>& rankingList() const;
    void SetRankingList(List list);
    // The N of the last top-N query.
    std::int32_t lastQueryCount = 0;

private:
    std::optional<List> _rankingList;
};

}  // namespace zel
