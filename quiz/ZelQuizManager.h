#pragma once
// The quiz's service object: it holds the question bank, makes one challenge and one practice mode,
// starts a game on request and opens the match window, and keeps the challenge leaderboards: the
// signed-in user's weekly and all-time rank and the weekly and all-time top lists (each cached for
// at most 300 seconds), the user's best weekly score, a guest's weekly best in a save file, and the
// upload of a finished challenge's score.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Tasks.h"
#include "frame/ZelSingletonManager.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizLeaderboard.h"
#include "quiz/ZelQuizServices.h"
#include "sdk/webservice/CvnValue.h"

namespace zel {

class ZelQuizModeBase;
class ZelQuizMatchMode;
class ZelQuizChallengeMode;
class ZelQuizPracticeMode;

class ZelQuizManager : public ZelSingletonManager<ZelQuizManager> {
public:
    using CvnASUser = Corvana::WebService::AccountService::CvnASUser;
    using RankingList = ZelLeaderboardCachedRankingList::List;

    // Editor data: the mode templates (each object holds a mode with its generator and
    // configuration) and the bank's resource name (a CSV file under the resources folder).
    std::string challengeModeTemplate;
    std::string practiceModeTemplate;
    std::string pureTextCsv;

    // The bank: the full list and one list per category; the modes shuffle them before a game.
    ZelQuizBankLists bank;
    ZelPureTextQuizList& sourcePureTextQuizzes = bank.all;
    ZelPureTextQuizList& sourcePureTextQuizzes_HistoryOnly = bank.history;
    ZelPureTextQuizList& sourcePureTextQuizzes_GeographyOnly = bank.geography;
    ZelPureTextQuizList& sourcePureTextQuizzes_GeneralKnowledgeOnly = bank.generalKnowledge;

    ZelQuizChallengeMode* _challengeModeInstance = nullptr;
    ZelQuizPracticeMode* _practiceModeInstance = nullptr;
    ZelQuizModeBase* currentMode = nullptr;

    // A score must exceed it to be uploaded.
    static constexpr std::int32_t kMinWeeklyScoreToRecord = 0;
    static constexpr const char* kGuestUserId = "QuizGuest";
    static constexpr const char* kDefaultFileName = "QuizLeaderBoardScore";
    static constexpr const char* kSaveFolderName = "QuizLeaderBoard/";
    static constexpr const char* kSaveFileExtension = ".save";

    SerializedLeaderBoardScore guestLBScore;
    ZelLeaderboardCachedRanking currentUserRankingWeekly, currentUserRankingHistory;
    ZelLeaderboardCachedRankingList topRankingsWeekly, topRankingsHistory;
    // The signed-in user's weekly best as the web service last told it, and the week it was told in;
    // a best of another week counts as 0.
    std::int32_t currentASUserBestWeeklyScore = 0;
    std::int32_t currentASUserBestWeeklyScoreWeek = 0;

    // The sign-in details given to users built locally for leaderboard entries, so their platform
    // reads right.
    static Corvana::WebService::CvnValue kFakedWeixinAuthData();
    static Corvana::WebService::CvnValue kFakedAppleAuthData();
    static Corvana::WebService::CvnValue kFakedHuaweiAuthData();

    // The accounts, achievements and tasks (filled by the app).
    ZelQuizServices services;

    ZelQuizManager();
    ~ZelQuizManager() override;

    void OnCreated() override;
    void OnStarted() override;
    void AddListeners() override;
    void RemoveListeners() override;
    // The scene is leaving: a game under way ends (its questions point at the scene's records).
    void UnregisterEvents() override;

    ZelQuizChallengeMode* activeChallengeMode() const;
    ZelQuizPracticeMode* activePracticeMode() const;
    ZelQuizMatchMode* activeMatchMode() const;

    // Reads the bank text into the lists (replacing what they held).
    void ReadQuestionBank(std::string_view text, const std::string& sourceName);

    // The signed-in user's known weekly best of this week, else the guest's (0 for another week).
    std::int32_t GetBestWeeklyScore() const;
    std::int32_t GetGuestBestWeeklyScoreRounds() const;
    // The next Monday 00:00 after today (UTC+8 wall-clock time).
    ZelDateTime GetChallengeModeWeeklyLeaderboardExpire() const;

    // The signed-in user's rank; none for a guest. A failed request fails the future.
    engine::Future<std::optional<ZelLeaderBoardRanking>> GetCurrentUserLeaderBoardWeeklyStatus(bool forceUpdate);
    engine::Future<std::optional<ZelLeaderBoardRanking>> GetCurrentUserLeaderBoardHistoryStatus(bool forceUpdate);

    struct TopResults {
        std::optional<RankingList> list;
        // Fetched from the service now (false: from the cache).
        bool fetched = false;
    };
    // The top N (the entrance window asks for 100). A failed request, or a reply without the list,
    // fails the future.
    engine::Future<TopResults> GetLeaderBoardWeeklyTopResults(std::int32_t topN, bool forceUpdate);
    engine::Future<TopResults> GetLeaderBoardHistoryTopResults(std::int32_t topN, bool forceUpdate);

    // The end of a challenge: the guest's weekly best, or the signed-in user's upload. Dispatches the
    // began signal at once and the finished signal when done, on every path; failures are swallowed.
    engine::Future<void> UpdateChallengeLeaderboards(std::int32_t score, std::int32_t rightAnswers);

    void DeleteGuestLeaderBoardScore();
    // The guest file's name: "QuizGuest_QuizLeaderBoardScore.save".
    static std::string GuestFileName();

private:
    void OnStartChallengeQuiz();
    void OnStartPracticeQuiz();
    void OnCurrentUserDeleted(const std::string& userId);
    void OnCurrentUserLoggedOut(const std::string& userId);
    void OnUserObtained(CvnASUser& user);

    void SwitchTo(ZelQuizModeBase* mode);
    // Makes the mode current (aborting the other) and starts a game on it, unless it runs one.
    void StartMode(ZelQuizMatchMode* mode, const char* name, bool shuffleBank);
    template <class Mode>
    Mode* MakeMode(const std::string& templateName);
    std::shared_ptr<CvnASUser> SignedInUser() const;
    void SaveGuestRecord();
    void ResetGuestRecord();
    std::shared_ptr<CvnASUser> MakeDisplayUser(std::int32_t userId, const std::optional<std::string>& nickname,
                                               const std::optional<std::string>& portraitUrl, const std::optional<std::string>& platform) const;

    engine::Future<std::optional<ZelLeaderBoardRanking>> QueryOwnRank(bool weekly, bool forceUpdate);
    engine::Future<TopResults> QueryTop(bool weekly, std::int32_t topN, bool forceUpdate);
    engine::Future<RankingList> QueryServerTopList(std::string path, std::string key);
};

}  // namespace zel
