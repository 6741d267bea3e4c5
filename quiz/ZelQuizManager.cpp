/*
 * Runs the quiz's two modes and its leaderboards. At start it builds the modes from templates and
 * fills one question bank that they reach by pointer; a start signal then makes one mode current,
 * prepares it and opens the match window. Scores go either to the guest's save file or, with a
 * signed-in user, to the web service, whose replies also set the account's weekly best. Rank and
 * top list queries are coroutines that try a cache first, and own-rank and score replies are
 * checked against the user signed in after the wait.
 */
#include "quiz/ZelQuizManager.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "quiz/ZelQuizRandom.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnHttpClient.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/webservice/CvnWSCore.h"

using Corvana::SaveLoad::CvnRecordRegistry;
using Corvana::SaveLoad::CvnSaveLoadManager;
using Corvana::WebService::CvnDictionary;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnHttpClient;
using Corvana::WebService::CvnJsonReaderException;
using Corvana::WebService::CvnList;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;
using zel::engine::Future;
using zel::engine::Signals;

namespace zel {

namespace {

// A whole number of a reply: integers, whole floats and texts of digits.
std::optional<std::int32_t> ReadInt(const CvnValue& value) {
    if (auto i = value.AsInt64()) {
        // Whole numbers outside 32 bits are refused, not cut: 3000000000 gives none.
        if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(*i);
    }
    if (auto f = value.AsFloat()) {
        if (*f != static_cast<float>(static_cast<std::int64_t>(*f)) || *f < -2.0e9f || *f > 2.0e9f) return std::nullopt;
        return static_cast<std::int32_t>(*f);
    }
    if (const std::string* text = value.AsText()) {
        std::int32_t out = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), out);
        // The number must take up the whole text: "42" gives 42, while "42a" stops before the end
        // and gives none. A text too large for 32 bits fails through the error code.
        if (error == std::errc() && end == text->data() + text->size() && !text->empty()) return out;
    }
    return std::nullopt;
}

std::optional<std::int32_t> ReadInt(const CvnDictionary& object, std::string_view key) {
    const CvnValue* value = object.Find(key);
    return value ? ReadInt(*value) : std::nullopt;
}

// Missing, null and empty values all become none, so callers have a single case for an absent
// nickname, portrait or platform. Null is tested before ToText so that it never depends on how
// null is written as text.
std::optional<std::string> NonEmptyText(const CvnDictionary& object, std::string_view key) {
    const CvnValue* value = object.Find(key);
    if (!value || value->IsNull()) return std::nullopt;
    std::string text = value->ToText();
    if (text.empty()) return std::nullopt;
    return text;
}

// Throws instead of returning null, so callers can use the result directly. The profile request
// and the score upload call it inside their try blocks, where a missing client is logged like a
// failed request; the other queries let the exception out.
std::shared_ptr<CvnHttpClient> Client() {
    auto client = CvnWSCore::HttpClient();
    if (!client) throw std::logic_error("the web service client is not initialised");
    return client;
}

std::int32_t ThisWeek() { return SerializedLeaderBoardScore::WeekNumberFromDateTime(ZelUtils::GetTimeNowUtc8()); }

}  // namespace

CvnValue ZelQuizManager::kFakedWeixinAuthData() { return CvnValue::Dictionary({{"weixin", CvnValue("")}}); }
CvnValue ZelQuizManager::kFakedAppleAuthData() { return CvnValue::Dictionary({{"apple", CvnValue("")}}); }
CvnValue ZelQuizManager::kFakedHuaweiAuthData() { return CvnValue::Dictionary({{"huawei", CvnValue("")}}); }

ZelQuizManager::ZelQuizManager() = default;
ZelQuizManager::~ZelQuizManager() = default;

std::string ZelQuizManager::GuestFileName() {
    return std::string(kGuestUserId) + "_" + kDefaultFileName + kSaveFileExtension;
}

void ZelQuizManager::OnCreated() {
    ZelSingletonManager<ZelQuizManager>::OnCreated();
    // An object that is not the singleton stops here, before it could load the guest's save or
    // write over it.
    if (Instance != this) return;
    CvnRecordRegistry::Register<SerializedLeaderBoardScore>();
    std::shared_ptr<SerializedLeaderBoardScore> saved;
    try {
        saved = CvnSaveLoadManager::Load<SerializedLeaderBoardScore>(GuestFileName(), kSaveFolderName);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[Quiz] the guest's weekly best could not be read: ") + e.what());
    }
    // A failed load and a load without a record both end in ResetGuestRecord, which writes a new
    // record at once. Past this point guestLBScore holds either the saved values or an empty best
    // of this week.
    if (saved) {
        guestLBScore = *saved;
    } else {
        ResetGuestRecord();
    }
}

void ZelQuizManager::OnStarted() {
    if (const std::vector<std::string> unset = services.Unset(); !unset.empty()) {
        std::string names;
        for (const std::string& name : unset) names += (names.empty() ? "" : ", ") + name;
        engine::Log::Warning("[Quiz] services not set, the quiz does without them: " + names);
    }
    // The modes are made before the bank is read. That works because they keep the address of the
    // bank member and not a copy, so the questions read below reach them without further wiring.
    // It also means that a missing question file still leaves both modes in place, with an empty
    // bank.
    _challengeModeInstance = MakeMode<ZelQuizChallengeMode>(challengeModeTemplate);
    _practiceModeInstance = MakeMode<ZelQuizPracticeMode>(practiceModeTemplate);
    if (pureTextCsv.empty()) return;
    const std::filesystem::path file = engine::Application::ResourcesPath() / (pureTextCsv + ".csv");
    std::optional<std::string> text = engine::files::ReadAll(file);
    if (!text) {
        engine::Log::Error("[Quiz] the question bank '" + pureTextCsv + "' is missing at " + file.string());
        return;
    }
    ReadQuestionBank(*text, pureTextCsv);
}

template <class Mode>
Mode* ZelQuizManager::MakeMode(const std::string& templateName) {
    // An empty name means the mode is not wanted and gives null without a message; a name that
    // yields no mode is logged as an error. StartMode accepts the null in both cases.
    if (templateName.empty()) return nullptr;
    engine::GameObject* made = engine::Engine::Get().Templates().Instantiate(templateName, &GetTransform());
    Mode* mode = made ? made->GetComponentInChildren<Mode>(true) : nullptr;
    if (!mode) {
        engine::Log::Error("[Quiz] the template '" + templateName + "' holds no quiz mode");
        return nullptr;
    }
    mode->bank = &bank;
    // The generator holds its own pointer to the bank, so it has to be set along with the mode's.
    // A mode may come without a generator.
    if (mode->generator) mode->generator->bank = &bank;
    return mode;
}

void ZelQuizManager::ReadQuestionBank(std::string_view text, const std::string& sourceName) {
    // Cleared first, so a second reading replaces the questions instead of adding to them.
    bank.Clear();
    const int skipped = ZelQuizBankReader::Read(text, sourceName, ZelQuizRandom::Shared(), bank);
    engine::Log::Info("[Quiz] question bank '" + sourceName + "': " + std::to_string(bank.all.size()) + " questions (" +
                      std::to_string(bank.history.size()) + " 历史, " + std::to_string(bank.geography.size()) + " 地理, " +
                      std::to_string(bank.generalKnowledge.size()) + " 综合)" +
                      (skipped ? ", " + std::to_string(skipped) + " rows skipped" : std::string()));
}

// Each listener added here needs its counterpart in RemoveListeners with the same object and
// method, since the signals are global and are given a pointer to this manager. The removal runs
// in the opposite order around the base class: own listeners first, base last.
void ZelQuizManager::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<StartChallengeQuizSignal>().AddListener(this, &ZelQuizManager::OnStartChallengeQuiz);
    Signals::Get<StartPracticeQuizSignal>().AddListener(this, &ZelQuizManager::OnStartPracticeQuiz);
    Signals::Get<CurrentCvnASUserDeletedSignal>().AddListener(this, &ZelQuizManager::OnCurrentUserDeleted);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &ZelQuizManager::OnCurrentUserLoggedOut);
    Signals::Get<CvnASUserObtainedSignal>().AddListener(this, &ZelQuizManager::OnUserObtained);
}

void ZelQuizManager::RemoveListeners() {
    Signals::Get<StartChallengeQuizSignal>().RemoveListener(this, &ZelQuizManager::OnStartChallengeQuiz);
    Signals::Get<StartPracticeQuizSignal>().RemoveListener(this, &ZelQuizManager::OnStartPracticeQuiz);
    Signals::Get<CurrentCvnASUserDeletedSignal>().RemoveListener(this, &ZelQuizManager::OnCurrentUserDeleted);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().RemoveListener(this, &ZelQuizManager::OnCurrentUserLoggedOut);
    Signals::Get<CvnASUserObtainedSignal>().RemoveListener(this, &ZelQuizManager::OnUserObtained);
    ZelManagerBase::RemoveListeners();
}

void ZelQuizManager::UnregisterEvents() {
    if (currentMode) currentMode->AbortQuiz();
}

ZelQuizChallengeMode* ZelQuizManager::activeChallengeMode() const {
    return currentMode && currentMode == _challengeModeInstance ? _challengeModeInstance : nullptr;
}
ZelQuizPracticeMode* ZelQuizManager::activePracticeMode() const {
    return currentMode && currentMode == _practiceModeInstance ? _practiceModeInstance : nullptr;
}
// Gives whichever mode is current when it is a match mode. A null currentMode passes through the
// cast as null, so no separate test is needed.
ZelQuizMatchMode* ZelQuizManager::activeMatchMode() const { return dynamic_cast<ZelQuizMatchMode*>(currentMode); }

// Makes a mode current after ending the previous one: its quiz is aborted first and then its
// events are unregistered, while currentMode still points to it. Asking for the mode that is
// already current does nothing, so a replay of the same mode is neither aborted nor unregistered
// here.
void ZelQuizManager::SwitchTo(ZelQuizModeBase* mode) {
    if (currentMode == mode) return;
    if (currentMode) {
        currentMode->AbortQuiz();
        if (auto* match = dynamic_cast<ZelQuizMatchMode*>(currentMode)) match->UnRegisterEvents();
    }
    currentMode = mode;
}

void ZelQuizManager::StartMode(ZelQuizMatchMode* mode, const char* name, bool shuffleBank) {
    if (!mode) {
        engine::Log::Warning(std::string("[Quiz] no ") + name + " mode to start");
        return;
    }
    // A repeated start signal during a running quiz is ignored, so it cannot reset the game in
    // progress. A current mode whose quiz has not started goes through the whole sequence again.
    if (currentMode == mode && mode->HasQuizStarted()) return;
    SwitchTo(mode);
    // Reorders bank.all in place for everything that holds the bank; the lists by subject keep
    // their order. It runs before Initialize and PreAllocate so that the mode is prepared on the
    // new order.
    if (shuffleBank) ZelQuizRandom::Shared().Shuffle(bank.all);
    mode->RegisterEvents();
    mode->Initialize();
    mode->PreAllocate();
    mode->StartQuiz();
    ZelMainQuizMatchWindowProperties properties;
    // Sent last, so the window is asked for only when the mode has been prepared and its quiz
    // started.
    Signals::Get<NavigateToQuizMatchWindow>().Dispatch(properties);
}

void ZelQuizManager::OnStartChallengeQuiz() { StartMode(_challengeModeInstance, "challenge", true); }

// The practice shuffles the list it asks from itself.
void ZelQuizManager::OnStartPracticeQuiz() { StartMode(_practiceModeInstance, "practice", false); }

// The one test for being signed in: without the service, without a user or with an empty user id
// the answer is null, and the callers take the guest's path or return nothing.
std::shared_ptr<ZelQuizManager::CvnASUser> ZelQuizManager::SignedInUser() const {
    if (!services.currentUser) return nullptr;
    std::shared_ptr<CvnASUser> user = services.currentUser();
    return user && !user->UserId().empty() ? user : nullptr;
}

// ---- Weekly bests ----

std::int32_t ZelQuizManager::GetBestWeeklyScore() const {
    // The account's best carries the week it was received in. When the week turns the two numbers
    // differ and the best reads as 0, without a reset or a request.
    if (SignedInUser()) return currentASUserBestWeeklyScoreWeek == ThisWeek() ? currentASUserBestWeeklyScore : 0;
    return guestLBScore.GetWeeklyBestScore().score;
}

std::int32_t ZelQuizManager::GetGuestBestWeeklyScoreRounds() const { return guestLBScore.GetWeeklyBestScore().rounds; }

ZelDateTime ZelQuizManager::GetChallengeModeWeeklyLeaderboardExpire() const {
    using namespace std::chrono;
    const sys_days today = floor<days>(ZelUtils::GetTimeNowUtc8());
    const unsigned weekday = year_month_weekday(today).weekday().c_encoding();  // Sunday 0
    // Days to the coming Monday, which is returned as midnight. Sunday (0) gives 8 % 7 = 1 and
    // Wednesday (3) gives 5. Monday (1) gives 7 % 7 = 0, which would name the midnight already
    // past, so it becomes 7.
    unsigned ahead = (8 - weekday) % 7;
    if (ahead == 0) ahead = 7;
    return ZelDateTime(today + days(ahead));
}

// A failed save is only logged; guestLBScore keeps the new value in memory, and the next save
// writes it again.
void ZelQuizManager::SaveGuestRecord() {
    try {
        CvnSaveLoadManager::Save(guestLBScore, GuestFileName(), kSaveFolderName);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("[Quiz] the guest's weekly best could not be saved: ") + e.what());
    }
}

// Stamps the empty record with this week, so GetWeeklyBestScore reports it as found with score 0.
// The save file is overwritten in the same step.
void ZelQuizManager::ResetGuestRecord() {
    guestLBScore = SerializedLeaderBoardScore();
    guestLBScore.weekNumber = ThisWeek();
    SaveGuestRecord();
}

// Removes the file only. guestLBScore stays as it is in memory, and a later SaveGuestRecord would
// create the file again.
void ZelQuizManager::DeleteGuestLeaderBoardScore() { CvnSaveLoadManager::DeleteSave(GuestFileName(), kSaveFolderName); }

// ---- Accounts ----

void ZelQuizManager::OnCurrentUserDeleted(const std::string&) {}

void ZelQuizManager::OnCurrentUserLoggedOut(const std::string&) {
    // Both own ranks belong to the account that left. The top lists are the same for everyone, so
    // they keep their age and stay usable.
    currentUserRankingWeekly.InvalidateCache();
    currentUserRankingHistory.InvalidateCache();
}

void ZelQuizManager::OnUserObtained(CvnASUser&) {
    // The guest's best ends when an account arrives and is not carried over to it. The account's
    // own best is cleared before the query below; week 0 matches no real week, so
    // GetBestWeeklyScore gives 0 until a value is received.
    ResetGuestRecord();
    currentASUserBestWeeklyScore = 0;
    currentASUserBestWeeklyScoreWeek = 0;
    // Sets the best from the service; a failure leaves it at 0.
    Future<std::optional<ZelLeaderBoardRanking>> refresh = GetCurrentUserLeaderBoardWeeklyStatus(false);
    (void)refresh;
}

std::shared_ptr<ZelQuizManager::CvnASUser> ZelQuizManager::MakeDisplayUser(std::int32_t userId, const std::optional<std::string>& nickname,
                                                                          const std::optional<std::string>& portraitUrl,
                                                                          const std::optional<std::string>& platform) const {
    // Stays a default value when the platform is none or not one of the three below, since an
    // empty optional compares unequal to each name.
    CvnValue authData;
    if (platform == "weixin") authData = kFakedWeixinAuthData();
    else if (platform == "apple") authData = kFakedAppleAuthData();
    else if (platform == "huawei") authData = kFakedHuaweiAuthData();
    // Built for showing only: never the SDK's current user, never written to its user file.
    return CvnASUser::GenerateUser(std::to_string(userId), nickname, portraitUrl, authData);
}

// ---- Own rank ----

Future<std::optional<ZelLeaderBoardRanking>> ZelQuizManager::GetCurrentUserLeaderBoardWeeklyStatus(bool forceUpdate) {
    return QueryOwnRank(true, forceUpdate);
}
Future<std::optional<ZelLeaderBoardRanking>> ZelQuizManager::GetCurrentUserLeaderBoardHistoryStatus(bool forceUpdate) {
    return QueryOwnRank(false, forceUpdate);
}

// Gives the signed-in user's rank from the cache or the service, for the week or for all time. A
// guest gets none without a request. Errors of the request or of the reply's fields are not caught
// here and go to whoever awaits the result.
Future<std::optional<ZelLeaderBoardRanking>> ZelQuizManager::QueryOwnRank(bool weekly, bool forceUpdate) {
    std::shared_ptr<CvnASUser> user = SignedInUser();
    if (!user) co_return std::nullopt;
    // Copied before the wait: it names the account the request was made for and is compared with
    // the account signed in when the reply arrives.
    const std::string id = user->UserId();
    ZelLeaderboardCachedRanking& cache = weekly ? currentUserRankingWeekly : currentUserRankingHistory;
    if (!forceUpdate && cache.IsCachedRankValid()) {
        const std::optional<ZelLeaderBoardRanking>& cached = cache.ranking();
        // The cache has one slot and no key, so the id is compared to keep one account from seeing
        // another's rank. The test for a value matters too: after a failed upload the cache counts
        // as valid but holds none, and the query must go on to the service.
        if (cached && cached->user && cached->user->UserId() == id) co_return cached;
    }
    const std::string path = "users/" + CvnHttpClient::EscapeDataString(id) + (weekly ? "/leaderboard/weekly/score" : "/leaderboard/history/score");
    Future<CvnDictionaryPtr> request = Client()->Get<CvnDictionaryPtr>(path);
    CvnDictionaryPtr answer = co_await request;
    // A reply for a user who is no longer signed in changes nothing.
    std::shared_ptr<CvnASUser> now = SignedInUser();
    if (!now || now->UserId() != id) co_return std::nullopt;
    if (answer) {
        const std::optional<std::int32_t> rank = ReadInt(*answer, "rank");
        const std::optional<std::int32_t> score = ReadInt(*answer, "score");
        const std::optional<std::int32_t> rounds = ReadInt(*answer, "round");
        // Thrown before the cache is touched, so an incomplete reply leaves the earlier ranking
        // and its timestamp unchanged.
        if (!rank || !score || !rounds) throw CvnJsonReaderException("the own rank reply lacks 'rank', 'score' or 'round'");
        ZelLeaderBoardRanking ranking;
        ranking.rank = *rank;
        ranking.score = *score;
        ranking.rounds = *rounds;
        ranking.user = user;
        // The id is a text here, and ReadInt turns "42" into 42. An id that is not a whole 32-bit
        // number gives 0, while ranking.user still holds the full id.
        ranking.userId = ReadInt(CvnValue(id)).value_or(0);
        cache.SetRanking(ranking);
        // Only the weekly score feeds GetBestWeeklyScore. The all-time score would be too high a
        // bar and keep good scores of this week from being uploaded.
        if (weekly) {
            currentASUserBestWeeklyScore = *score;
            currentASUserBestWeeklyScoreWeek = ThisWeek();
        }
    }
    co_return cache.ranking();
}

// ---- Top lists ----

Future<ZelQuizManager::TopResults> ZelQuizManager::GetLeaderBoardWeeklyTopResults(std::int32_t topN, bool forceUpdate) {
    return QueryTop(true, topN, forceUpdate);
}
Future<ZelQuizManager::TopResults> ZelQuizManager::GetLeaderBoardHistoryTopResults(std::int32_t topN, bool forceUpdate) {
    return QueryTop(false, topN, forceUpdate);
}

// Serves a top list from the cache only for the same N: a stored top 10 does not answer a request
// for 50. The flag in the result is false for a cached list and true for one just fetched.
Future<ZelQuizManager::TopResults> ZelQuizManager::QueryTop(bool weekly, std::int32_t topN, bool forceUpdate) {
    ZelLeaderboardCachedRankingList& cache = weekly ? topRankingsWeekly : topRankingsHistory;
    if (!forceUpdate && cache.IsCachedRankValid() && cache.lastQueryCount == topN && cache.rankingList())
        co_return TopResults{cache.rankingList(), false};
    // Used twice, as the last part of the path and as the name of the list in the reply: 50 gives
    // "top50_simple".
    const std::string key = "top" + std::to_string(topN) + "_simple";
    const std::string path = std::string(weekly ? "leaderboard/weekly/" : "leaderboard/history/") + key;
    Future<RankingList> query = QueryServerTopList(path, key);
    RankingList list = co_await query;
    // The list and its count are set together and only after the wait. A query that throws
    // therefore leaves the old pair matching.
    cache.SetRankingList(list);
    cache.lastQueryCount = topN;
    co_return TopResults{std::move(list), true};
}

// Path and key are taken by value because the coroutine uses them after its waits, when a caller's
// temporaries could be gone. The list is built in two passes: entries with the profiles already at
// hand, then one request for all the others.
Future<ZelQuizManager::RankingList> ZelQuizManager::QueryServerTopList(std::string path, std::string key) {
    Future<CvnDictionaryPtr> request = Client()->Get<CvnDictionaryPtr>(path);
    CvnDictionaryPtr answer = co_await request;
    RankingList rankings;
    // No reply object counts as an empty board, whereas a reply without the expected list is an
    // error. QueryTop stores the empty board like any other list.
    if (!answer) co_return rankings;
    const CvnValue* entries = answer->Find(key);
    if (!entries || !entries->IsList()) throw CvnJsonReaderException("the leaderboard reply has no list '" + key + "'");

    std::vector<std::int32_t> unknownIds;
    const CvnList& items = *entries->AsList();
    for (size_t k = 0; k < items.size(); ++k) {
        CvnDictionaryPtr item = items[k].AsDictionary();
        const std::optional<std::int32_t> userId = item ? ReadInt(*item, "userId") : std::nullopt;
        const std::optional<std::int32_t> score = item ? ReadInt(*item, "score") : std::nullopt;
        if (!userId || !score) {
            engine::Log::Warning("[Quiz] " + path + ": entry " + std::to_string(k + 1) + " lacks a whole 'userId' or 'score'; skipped");
            continue;
        }
        ZelLeaderBoardRanking ranking;
        // The rank is the position in the reply, counted before bad entries are dropped. If the
        // second of three is skipped, the others keep ranks 1 and 3 instead of moving up.
        ranking.rank = static_cast<std::int32_t>(k + 1);
        ranking.score = *score;
        ranking.rounds = ReadInt(*item, "round").value_or(0);
        ranking.userId = *userId;
        std::optional<ZelAccountManagerTypes::ZelCachedUserProfile> profile;
        if (services.cachedUserProfile) profile = services.cachedUserProfile(*userId);
        if (profile) {
            ranking.user = MakeDisplayUser(*userId, profile->nickname, profile->portraitUrl, profile->platform);
        } else if (std::find(unknownIds.begin(), unknownIds.end(), *userId) == unknownIds.end()) {
            unknownIds.push_back(*userId);
        }
        rankings.push_back(std::move(ranking));
    }
    if (unknownIds.empty()) co_return rankings;

    auto ids = std::make_shared<CvnList>();
    for (std::int32_t id : unknownIds) ids->push_back(CvnValue(id));
    CvnValue body = CvnValue::Dictionary({{"userIds", CvnValue(ids)}});
    // Stays null when the request fails. The code below then finds no list, sends no signal and
    // returns the rankings as they are.
    CvnDictionaryPtr profiles;
    try {
        Future<CvnDictionaryPtr> profileRequest = Client()->Post<CvnDictionaryPtr>("users/userProfile", nullptr, body);
        profiles = co_await profileRequest;
    } catch (const std::exception& e) {
        // The board still shows; its unknown entries keep an empty user.
        engine::Log::Warning(std::string("[Quiz] the profiles of a leaderboard could not be read: ") + e.what());
    }
    const CvnValue* list = profiles ? profiles->Find("userProfile") : nullptr;
    std::vector<ZelAccountManagerTypes::ZelCachedUserProfile> made;
    if (list && list->IsList()) {
        for (const CvnValue& value : *list->AsList()) {
            CvnDictionaryPtr p = value.AsDictionary();
            const std::optional<std::int32_t> id = p ? ReadInt(*p, "userId") : std::nullopt;
            if (!id) continue;
            ZelAccountManagerTypes::ZelCachedUserProfile profile;
            profile.userId = *id;
            profile.nickname = NonEmptyText(*p, "nickName");
            profile.portraitUrl = NonEmptyText(*p, "profileUrl");
            profile.platform = NonEmptyText(*p, "platform");
            for (ZelLeaderBoardRanking& ranking : rankings) {
                // Replies are matched by id, not by position, so the service may answer in any
                // order or leave users out. Entries that already have a user from the cached
                // profiles are passed over.
                if (ranking.userId == *id && !ranking.user) {
                    ranking.user = MakeDisplayUser(*id, profile.nickname, profile.portraitUrl, profile.platform);
                    break;
                }
            }
            made.push_back(std::move(profile));
        }
    }
    // The fetched profiles go out in one signal for the whole batch, and none is sent when no
    // profile could be read.
    if (!made.empty()) Signals::Get<RequestToUpdateCachedUserProfilesSignal>().Dispatch(made);
    co_return rankings;
}

// ---- Upload ----

Future<void> ZelQuizManager::UpdateChallengeLeaderboards(std::int32_t score, std::int32_t rightAnswers) {
    Signals::Get<ChallengeQuizGameEndUpdatingScoreBeganSignal>().Dispatch();
    std::shared_ptr<CvnASUser> user = SignedInUser();
    if (!user) {
        guestLBScore.UpdateWeeklyScore(score, rightAnswers);
        SaveGuestRecord();
    } else if (score > GetBestWeeklyScore() && score > kMinWeeklyScoreToRecord) {
        const std::string id = user->UserId();
        try {
            CvnValue body = CvnValue::Dictionary({{"score", CvnValue(score)}, {"round", CvnValue(rightAnswers)}});
            Future<CvnDictionaryPtr> request =
                Client()->Post<CvnDictionaryPtr>("users/" + CvnHttpClient::EscapeDataString(id) + "/leaderboard/score", nullptr, body);
            CvnDictionaryPtr answer = co_await request;
            const std::optional<std::int32_t> weekly = answer ? ReadInt(*answer, "weekly_score") : std::nullopt;
            // Thrown inside the try, so a reply without the score is handled just like a failed
            // request.
            if (!weekly) throw CvnJsonReaderException("the score reply lacks 'weekly_score'");
            std::shared_ptr<CvnASUser> now = SignedInUser();
            if (now && now->UserId() == id) {
                // The value from the service is kept, not the score just sent, so later
                // comparisons use the best the service holds. If another account has signed in
                // meanwhile, its best is left alone.
                currentASUserBestWeeklyScore = *weekly;
                currentASUserBestWeeklyScoreWeek = ThisWeek();
            }
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("[Quiz] the challenge score was not uploaded: ") + e.what());
            // The next own-rank query goes to the service.
            currentUserRankingWeekly.SetRanking(std::nullopt);
        }
    }
    Signals::Get<ChallengeQuizGameEndUpdatingScoreFinishedSignal>().Dispatch();
}

}  // namespace zel
