#pragma once
// The stand-in web service's state in an SQLite database of its own (write-ahead log, every
// request one transaction, so concurrent requests and a killed service lose nothing): the
// catalogues, users with their sessions, score and points, unlocked achievements, tasks done with
// their next reset, redeemed rewards and the pool of redeem codes, leaderboard scores per week and
// of all time, click counts and head images.
//
// Dates of tasks are texts "yyyy-MM-dd HH:mm:ss" on the UTC+8 clock; a week starts on Monday 00:00
// UTC+8. The store takes "now" from its caller, so the service can move its clock.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/standin/StandinCatalogue.h"

struct sqlite3;

namespace zel::standin {

// A wall-clock time of the UTC+8 zone, to the second.
using Utc8Time = std::chrono::sys_seconds;

// "yyyy-MM-dd HH:mm:ss".
std::string FormatUtc8(Utc8Time time);
// The next 00:00 after the time, and the next Monday 00:00 after it.
Utc8Time NextDailyReset(Utc8Time time);
Utc8Time NextWeeklyReset(Utc8Time time);
// The key of the time's week: "week-" and the date of its Monday, "week-2024-06-03".
std::string WeekKey(Utc8Time time);

class StandinStore {
public:
    // Opens (and creates) the database; none with the reason when it cannot be used.
    static std::unique_ptr<StandinStore> Open(const std::filesystem::path& file, std::string* error);
    ~StandinStore();
    StandinStore(const StandinStore&) = delete;
    StandinStore& operator=(const StandinStore&) = delete;

    // Puts the catalogue in place of the one stored (users and their progress stay), the
    // identities, the sample players and the head images. `address` is the service's own address,
    // for the sample players' picture addresses.
    void Seed(const StandinCatalogue& catalogue, const std::map<std::string, std::string>& headImages,
              const std::string& address);

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws. One
    // transaction runs at a time.
    template <class F>
    auto InTransaction(F&& work) -> decltype(work()) {
        std::lock_guard lock(mutex_);
        Execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Execute("COMMIT");
            } else {
                auto result = work();
                Execute("COMMIT");
                return result;
            }
        } catch (...) {
            Execute("ROLLBACK");
            throw;
        }
    }

    // ---- Catalogues ----
    nlohmann::json AchievementCatalogue();
    nlohmann::json TaskCatalogue();
    nlohmann::json LevelCatalogue();
    nlohmann::json RewardCatalogue();

    // ---- Users ----
    // The user a session token stands for.
    std::optional<int> SessionUser(const std::string& token);
    // Signs a known identity in (making its user at the first sign-in): the user's record with a
    // new "sessionToken"; none for an identity the service does not know.
    std::optional<nlohmann::json> SignIn(const std::string& platform, const std::string& unionid,
                                         const std::string& accessToken, const std::string& nickName,
                                         const std::string& profileUrl);
    // The user's record ("userId", "nickName", "profileUrl", "authData", "score", "points",
    // "achievements", "tasks", "rewards"); none for an unknown or deleted user.
    std::optional<nlohmann::json> UserRecord(int userId);
    // Removes the user with everything of it; false for an unknown user.
    bool DeleteUser(int userId);

    // ---- Progress ----
    // Unlocks the known ids not yet unlocked (their scores go to score and points): the asked ids
    // that are unlocked now.
    nlohmann::json Unlock(int userId, const std::vector<std::string>& ids);
    // A task done now, unless it is done until its next reset: its dates and the user's score;
    // none for an unknown task.
    std::optional<nlohmann::json> DoTask(int userId, const std::string& taskId, Utc8Time now);
    // "status": "fail" (not enough points), "success" with "code", or "redeemed"; none for an
    // unknown reward.
    std::optional<nlohmann::json> Redeem(int userId, const std::string& rewardId);

    // ---- Telemetry ----
    void CountClicks(const std::vector<std::string>& activities);
    nlohmann::json ClickCounts();

    // ---- Leaderboards ----
    // "weekly" or "history": the user's "score", "round" and "rank" (rank 0 without a score).
    nlohmann::json OwnRank(int userId, const std::string& board, Utc8Time now);
    // The top `count` of the board under "top<count>_simple".
    nlohmann::json Top(const std::string& board, int count, Utc8Time now);
    // "userProfile": the known users among the ids.
    nlohmann::json Profiles(const std::vector<int>& userIds);
    // Keeps the better score of the week and of all time: {"weekly_score", "history_score"}.
    nlohmann::json PostScore(int userId, int score, int round, Utc8Time now);

    std::optional<std::string> HeadImage(const std::string& name);

private:
    explicit StandinStore(sqlite3* db);
    void Execute(const char* sql);
    void CreateSchema();
    // The sample players' scores of the week, put in when its first board is read.
    void SeedWeek(const std::string& week);
    std::string PeriodKey(const std::string& board, Utc8Time now);
    nlohmann::json UserJson(int userId);

    sqlite3* db_;
    std::recursive_mutex mutex_;
    std::string address_;
    std::vector<CataloguePlayer> players_;
    std::vector<CatalogueTask> tasks_;
};

}  // namespace zel::standin
