/*
 * Keeps the signed-in user's achievements, tasks and rewards by joining definition lists loaded as
 * assets, catalogues from the web service, the user's own record and a local file of achievement
 * progress. Loaded definitions stay apart from their working copies, which a merge routine trims
 * and syncs; the getters give the copies out once their merge has run. Signals report progress
 * into the synced copies, save requests are gathered into spaced file writes, and unlocks feed a
 * pop-up queue shown one at a time. Logout must stop the merge, write pending progress and then
 * rebuild the copies, in that order.
 */
#include "engagement/ZelUserActivityManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engagement/ZelAccountManager.h"
#include "engagement/ZelEngagementRequests.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/assets/AssetDelivery.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/saveload/CvnSaveLoadManager.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::SaveLoad::CvnRecordRegistry;
using Corvana::SaveLoad::CvnSaveLoadManager;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnListPtr;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;
using Corvana::WebService::AccountService::CvnASUser;

namespace {

ZelDateTime DeviceNow() { return ZelEngagementRequests::DeviceNow(); }
std::optional<std::int32_t> AsInt32(const CvnValue& value) { return ZelEngagementRequests::ParseInt32(value); }

// The list under the answer's member; none when missing or not a list.
CvnListPtr ListMember(const CvnDictionaryPtr& answer, const char* member) { return answer ? answer->Get(member).AsList() : nullptr; }

// Looks the id up in two parallel lists, where the same position belongs together: with ids {a, b}
// and scores {10, 20}, b gives 20 and c gives -1. The -1 stands for "no server score" and is also
// the answer when the score list is too short. Of a repeated id the first entry counts.
std::int32_t ScoreOf(const std::vector<std::string>& ids, const std::vector<std::int32_t>& scores, const std::string& id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return -1;
    const auto i = static_cast<std::size_t>(it - ids.begin());
    return i < scores.size() ? scores[i] : -1;
}

// Drops the entries whose id is not among the known ones and keeps the order of the rest. The
// merges pass the server's ids, so a definition the server does not list is gone from the working
// copies until they are rebuilt.
template <class T, class Id>
void RemoveUnknown(std::vector<std::shared_ptr<T>>& list, const std::vector<std::string>& known, Id idOf) {
    // Runs from the back so that an erase moves only entries already checked: with {a, x, b} and x
    // unknown, b is checked, x is erased, and a still stands at index 0. The index is tested
    // before it is lowered, so the unsigned value does not wrap inside the loop and an empty list
    // is not entered.
    for (std::size_t i = list.size(); i-- > 0;)
        if (std::find(known.begin(), known.end(), idOf(*list[i])) == known.end()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

// ---- Life ----

void ZelUserActivityManager::OnCreated() {
    ZelSingletonManager<ZelUserActivityManager>::OnCreated();
    // An instance that is not the singleton registers and loads nothing.
    if (Instance != this) return;
    using Corvana::Core::CvnObject;
    // Ties each class name to a factory for that class. The factories are in place before
    // LoadDefinitionLists starts at the end of this method; a new kind of achievement, condition
    // or task belongs here too, ahead of that call.
    CvnObject::RegisterSubclass<ZelAchievementSimple>(ZelAchievementSimple::kClassName, [] { return std::make_shared<ZelAchievementSimple>(); });
    CvnObject::RegisterSubclass<ZelAchievementViewAllItems>(ZelAchievementViewAllItems::kClassName,
                                                            [] { return std::make_shared<ZelAchievementViewAllItems>(); });
    CvnObject::RegisterSubclass<ZelAchievementGroup>(ZelAchievementGroup::kClassName, [] { return std::make_shared<ZelAchievementGroup>(); });
    CvnObject::RegisterSubclass<ZelAchievementCounterCondition>(ZelAchievementCounterCondition::kClassName,
                                                                [] { return std::make_shared<ZelAchievementCounterCondition>(); });
    CvnObject::RegisterSubclass<ZelAchievementTargetFloatCondition>(ZelAchievementTargetFloatCondition::kClassName,
                                                                    [] { return std::make_shared<ZelAchievementTargetFloatCondition>(); });
    CvnObject::RegisterSubclass<ZelTaskSimple>(ZelTaskSimple::kClassName, [] { return std::make_shared<ZelTaskSimple>(); });
    CvnRecordRegistry::Register<SerializedZelUserActivityManager>();
    LoadDefinitionLists();
}

void ZelUserActivityManager::OnDestroyed() {
    achievementListHandle_.Release();
    taskListHandle_.Release();
    rewardListHandle_.Release();
    // Done only while the share event is still heard; UnregisterEvents also stops the pop-up
    // routine and empties its queue.
    if (shareEventsHeard_) UnregisterEvents();
    ZelSingletonManager<ZelUserActivityManager>::OnDestroyed();
}

// Every listener added here has its counterpart in RemoveListeners, so a new one must go into
// both. The share event is not among them: RegisterEvents and UnregisterEvents handle it
// separately.
void ZelUserActivityManager::AddListeners() {
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelUserActivityManager::UpdateOnGameSceneHasStarted);
    Signals::Get<CvnASUserObtainedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnCvnASUserObtained);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnCurrentCvnASUserLoggedOut);
    Signals::Get<CurrentCvnASUserDeletedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnCurrentCvnASUserDeleted);
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnAchievementViewAllItemsJustViewed);
    Signals::Get<AchievementUnlockedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnAchievementUnlocked);
    Signals::Get<AchievementUnlockedPopupHidedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnAchievementUnlockedPopupHided);
    Signals::Get<EarthRotatedHorizontallySignal>().AddListener(this, &ZelUserActivityManager::UpdateOnEarthRotatedHorizontally);
    Signals::Get<RequestUserActivityManagerSaveToLocalSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnRequestUserActivityManagerSaveToLocal);
    Signals::Get<RequestToRedeemRewardSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnRequestToRedeemReward);
    Signals::Get<AchievementsIdScoreReceivedSignal>().AddListener(this, &ZelUserActivityManager::UpdateOnAchievementsIdScoreReceived);
}

void ZelUserActivityManager::RemoveListeners() {
    Signals::Get<GameSceneHasStarted>().RemoveListener(this, &ZelUserActivityManager::UpdateOnGameSceneHasStarted);
    Signals::Get<CvnASUserObtainedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnCvnASUserObtained);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnCurrentCvnASUserLoggedOut);
    Signals::Get<CurrentCvnASUserDeletedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnCurrentCvnASUserDeleted);
    Signals::Get<AchievementViewAllItemsJustViewedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnAchievementViewAllItemsJustViewed);
    Signals::Get<AchievementUnlockedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnAchievementUnlocked);
    Signals::Get<AchievementUnlockedPopupHidedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnAchievementUnlockedPopupHided);
    Signals::Get<EarthRotatedHorizontallySignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnEarthRotatedHorizontally);
    Signals::Get<RequestUserActivityManagerSaveToLocalSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnRequestUserActivityManagerSaveToLocal);
    Signals::Get<RequestToRedeemRewardSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnRequestToRedeemReward);
    Signals::Get<AchievementsIdScoreReceivedSignal>().RemoveListener(this, &ZelUserActivityManager::UpdateOnAchievementsIdScoreReceived);
}

void ZelUserActivityManager::RegisterEvents() {
    // The flag makes a repeated call do nothing, so one successful share is not handled twice.
    if (shareEventsHeard_) return;
    ZelSocialMediaManager::wechatShareSuccessedEvent.AddListener(this, &ZelUserActivityManager::OnWechatShareSucceeded);
    shareEventsHeard_ = true;
}

void ZelUserActivityManager::UnregisterEvents() {
    if (shareEventsHeard_) ZelSocialMediaManager::wechatShareSuccessedEvent.RemoveListener(this, &ZelUserActivityManager::OnWechatShareSucceeded);
    shareEventsHeard_ = false;
    // A pop-up whose panel went with the scene never reports its fade: later pop-ups must not wait for it.
    StopRoutine(achievementPopupCoroutine);
    // Just the pop-ups are dropped; the achievements waiting here are not changed.
    queuedAchievementPopups.clear();
    currentAchievementPopup.reset();
}

// ---- Definition lists ----

void ZelUserActivityManager::LoadDefinitionLists() {
    // A load may finish after the manager is gone, so the callback holds a weak reference and its
    // own copies of the key and of the function to apply. It must not capture this or the locals
    // by reference.
    WeakRef<ZelUserActivityManager> self(this);
    auto load = [&](const std::string& key, AssetHandle<TextAsset>& handle, auto apply) {
        // An empty key skips that list without a warning and leaves its handle alone.
        if (key.empty()) return;
        handle = AssetDelivery::Get().LoadAsset<TextAsset>(key);
        handle.Completed([self, key, apply](const AssetHandle<TextAsset>& done) {
            ZelUserActivityManager* manager = self.Get();
            auto asset = done.Result();
            // A missing asset is logged even when the manager is gone too; a manager that is gone
            // while the asset did load ends the callback silently.
            if (!manager || !asset) {
                if (!asset) Log::Warning("[ZelUserActivityManager] the definition list '" + key + "' did not load: " + done.Error());
                return;
            }
            apply(*manager, asset->Text(), key);
        });
    };
    load(achivementListReference, achievementListHandle_, [](ZelUserActivityManager& m, const std::string& text, const std::string& key) {
        std::vector<std::string> warnings;
        // Warnings are logged whether or not a list comes out, so a list may be taken into use
        // along with some. A text that gives no list leaves the earlier one in place.
        auto list = ZelAchievementList::FromJsonText(text, key, &warnings);
        for (const auto& w : warnings) Log::Warning("[ZelUserActivityManager] " + w);
        if (list) m.SetAchievementList(std::move(list));
    });
    load(taskListReference, taskListHandle_, [](ZelUserActivityManager& m, const std::string& text, const std::string& key) {
        std::vector<std::string> warnings;
        auto list = ZelTaskList::FromJsonText(text, key, &warnings);
        for (const auto& w : warnings) Log::Warning("[ZelUserActivityManager] " + w);
        if (list) m.SetTaskList(std::move(list));
    });
    load(rewardListReference, rewardListHandle_, [](ZelUserActivityManager& m, const std::string& text, const std::string& key) {
        std::vector<std::string> warnings;
        auto list = ZelRewardList::FromJsonText(text, key, &warnings);
        for (const auto& w : warnings) Log::Warning("[ZelUserActivityManager] " + w);
        if (list) m.SetRewardList(std::move(list));
    });
}

void ZelUserActivityManager::SetAchievementList(std::shared_ptr<ZelAchievementList> list) {
    loadedAchievementList = std::move(list);
    RebuildAchievements();
}

void ZelUserActivityManager::SetTaskList(std::shared_ptr<ZelTaskList> list) {
    loadedTaskList = std::move(list);
    RebuildTasks();
}

void ZelUserActivityManager::SetRewardList(std::shared_ptr<ZelRewardList> list) {
    loadedRewardList = std::move(list);
    RebuildRewards();
}

// Makes fresh working copies of the loaded definitions and discards the earlier copies with their
// progress. Without a loaded list nothing changes. The optional holds an empty list first, and
// WaitToMerge treats an empty list like an unset one: not ready yet.
void ZelUserActivityManager::RebuildAchievements() {
    if (!loadedAchievementList) return;
    unsyncedAchievements.emplace();
    _groupAchievements.clear();
    for (const auto& definition : loadedAchievementList->Achievements) {
        auto copy = definition->CopyFromList();
        if (!copy) continue;
        // A group stands in both lists as the same object, so progress added through
        // _groupAchievements shows in the working copy too. The cast must come before copy is
        // moved away below.
        if (auto group = std::dynamic_pointer_cast<ZelAchievementGroup>(copy)) _groupAchievements.push_back(group);
        unsyncedAchievements->push_back(std::move(copy));
    }
}

void ZelUserActivityManager::RebuildTasks() {
    if (!loadedTaskList) return;
    unsyncedTasks.emplace();
    // A definition that gives no copy is left out, as with achievements.
    for (const auto& definition : loadedTaskList->Tasks)
        if (auto copy = definition->CopyFromList()) unsyncedTasks->push_back(std::move(copy));
}

void ZelUserActivityManager::RebuildRewards() {
    if (!loadedRewardList) return;
    unsyncedRewards.emplace();
    for (const auto& definition : loadedRewardList->Rewards) unsyncedRewards->push_back(definition->CopyFromList());
}

// ---- Getters ----

const std::vector<std::shared_ptr<ZelAchievement>>* ZelUserActivityManager::Achievements() const {
    // Null until the merge has run, so callers do not see copies that lack the user's state. The
    // pointer leads into the manager's own list, whose contents a rebuild replaces: fetch it anew
    // rather than keep it.
    return achievementSynced && unsyncedAchievements ? &*unsyncedAchievements : nullptr;
}

const std::vector<std::shared_ptr<ZelTask>>* ZelUserActivityManager::Tasks() const {
    return taskSynced && unsyncedTasks ? &*unsyncedTasks : nullptr;
}

const std::vector<std::shared_ptr<ZelReward>>* ZelUserActivityManager::Rewards() const {
    return rewardSynced && unsyncedRewards ? &*unsyncedRewards : nullptr;
}

// The definitions themselves, available as soon as the list is loaded and without a signed-in
// user. They carry no user progress from the merge; RawScoreRoutine gives them the server's
// scores.
const std::vector<std::shared_ptr<ZelAchievement>>* ZelUserActivityManager::RawAchievements() const {
    return loadedAchievementList ? &loadedAchievementList->Achievements : nullptr;
}

// Returns null for an unknown id and also before the merge, so progress reported too early finds
// no achievement and is dropped by the handlers below. The manager keeps ownership of the result.
ZelAchievement* ZelUserActivityManager::GetSyncedAchievement(const std::string& id) const {
    if (const auto* list = Achievements())
        for (const auto& a : *list)
            if (a->AchievementID == id) return a.get();
    return nullptr;
}

ZelTask* ZelUserActivityManager::GetSyncedTask(const std::string& id) const {
    if (const auto* list = Tasks())
        for (const auto& t : *list)
            if (t->TaskID == id) return t.get();
    return nullptr;
}

// Builds the name from the user's id, so each user has a separate progress file. An id that fails
// IsSafeId gives an empty name, which loading, saving and deleting take as "no file" and skip.
std::string ZelUserActivityManager::GetSaveFileName(const std::string& userId) {
    if (!CvnASUser::IsSafeId(userId)) return {};
    return userId + "_" + kDefaultFileName + kSaveFileExtension;
}

// Empty as well when nobody is signed in.
std::string ZelUserActivityManager::GetSaveFileName() const {
    const auto id = ZelEngagementRequests::SignedInUserId();
    return id ? GetSaveFileName(*id) : std::string();
}

// ---- Levels ----

std::string ZelUserActivityManager::GetScoreLevelName(std::int32_t score) const {
    if (!ScoreLevelMappings || ScoreLevelMappings->empty()) return "NA";
    // Starts from the lowest level, so a score below it still gets that level's name. The loop
    // then climbs until a level asks for more than the score: with 0 A, 100 B and 300 C, a score
    // of 150 passes A and B, stops at C and gives B. A score of exactly 100 already gives B. This
    // needs the levels in ascending order.
    std::string name = ScoreLevelMappings->front().second;
    for (const auto& [levelScore, levelName] : *ScoreLevelMappings) {
        if (levelScore > score) break;
        name = levelName;
    }
    return name;
}

// Finds the first level above the score and reports the points missing and how far the score has
// come between the level before it and that one. With levels 0, 100 and 300, a score of 150 gives
// 150 points needed and a fraction of (150 - 100) / (300 - 100) = 0.25. Without levels the results
// are -1 and 0.
void ZelUserActivityManager::GetNextLevelScoreNeeded(std::int32_t score, std::int32_t& pointsNeeded, float& fraction) const {
    if (!ScoreLevelMappings || ScoreLevelMappings->empty()) {
        pointsNeeded = -1;
        fraction = 0;
        return;
    }
    const auto& levels = *ScoreLevelMappings;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].first <= score) continue;
        // Below the first level, progress is measured from 0: with a first level of 100, a score
        // of 40 gives 60 points needed and a fraction of 0.4.
        const std::int32_t previous = i == 0 ? 0 : levels[i - 1].first;
        pointsNeeded = levels[i].first - score;
        fraction = static_cast<float>(score - previous) / static_cast<float>(levels[i].first - previous);
        return;
    }
    // No level lies above the score: the largest integer stands for "no next level", and the bar
    // is full. Callers must not show that number as points.
    pointsNeeded = std::numeric_limits<std::int32_t>::max();
    fraction = 1;
}

// ---- Catalogues ----

void ZelUserActivityManager::UpdateOnGameSceneHasStarted() { RequestCatalogues(); }

// Describes each catalogue by its path, the answer's member and three steps: begin prepares the
// storage, take stores an entry or returns false to refuse it, and done announces the finished
// reading.
void ZelUserActivityManager::RequestCatalogues() {
    // Sent one after the other without waiting; each answer is handled when it comes, on this
    // thread. A failure to send one leaves the others.
    auto send = [this](const char* path, const char* member, std::function<void()> begin,
                       std::function<bool(const Corvana::WebService::CvnDictionary&)> take, std::function<void()> done) {
        try {
            RequestCatalogue(path, member, std::move(begin), std::move(take), std::move(done));
        } catch (const std::exception&) {
        }
    };
    send(
        "achievements", "achievements",
        [this] {
            // Runs once a new list has come, not when the request is sent, so a failed request
            // keeps the earlier ids. Both lists are cleared together because ScoreOf pairs them by
            // position.
            ServerAchievementIds.clear();
            ServerAchievementScores.clear();
        },
        [this](const Corvana::WebService::CvnDictionary& e) {
            const auto score = AsInt32(e.Get("score"));
            // Both values are checked before either is stored; a half-stored entry would shift the
            // scores against the ids.
            if (e.Get("achievementID").IsNull() || !score) return false;
            ServerAchievementIds.push_back(e.Get("achievementID").ToText());
            ServerAchievementScores.push_back(*score);
            return true;
        },
        [] { Signals::Get<AchievementsIdScoreReceivedSignal>().Dispatch(); });
    send(
        "tasks", "tasks",
        [this] {
            ServerTaskIds.clear();
            ServerTaskScores.clear();
        },
        [this](const Corvana::WebService::CvnDictionary& e) {
            const auto score = AsInt32(e.Get("score"));
            if (e.Get("id").IsNull() || !score) return false;
            ServerTaskIds.push_back(e.Get("id").ToText());
            ServerTaskScores.push_back(*score);
            return true;
        },
        [] { Signals::Get<TaskIdsReceivedSignal>().Dispatch(); });
    send(
        "levels", "levels",
        [this] {
            // Stays unset until levels have come, which the level getters answer with "NA" or -1.
            if (!ScoreLevelMappings) ScoreLevelMappings.emplace();
        },
        [this](const Corvana::WebService::CvnDictionary& e) {
            const auto score = AsInt32(e.Get("score"));
            if (e.Get("name").IsNull() || !score) return false;
            // Kept in order of score, each level after those of its score already there.
            auto& levels = *ScoreLevelMappings;
            // Finds the first level with a greater score: into 0, 100, 300 a second 100 goes at
            // index 2, before 300. GetScoreLevelName and GetNextLevelScoreNeeded stop at the first
            // greater level and so rely on this order.
            auto at = std::upper_bound(levels.begin(), levels.end(), *score, [](std::int32_t s, const auto& l) { return s < l.first; });
            levels.emplace(at, *score, e.Get("name").ToText());
            return true;
        },
        [] { Signals::Get<TaskIdsReceivedSignal>().Dispatch(); });
    send(
        "rewards", "rewards",
        [this] {
            if (!ServerRewardPoints) ServerRewardPoints.emplace();
        },
        [this](const Corvana::WebService::CvnDictionary& e) {
            const auto points = AsInt32(e.Get("points"));
            if (e.Get("id").IsNull() || !points) return false;
            // The id decides which rewards MergeRewards keeps, and the points become the reward's
            // price there.
            ServerRewardPoints->emplace_back(e.Get("id").ToText(), *points);
            return true;
        },
        [] { Signals::Get<RewardIdsReceivedSignal>().Dispatch(); });
}

// Fetches one catalogue and feeds its entries to the given steps. The strings and functions are
// taken by value because the coroutine goes on after the caller has returned; references would
// dangle after the first wait.
Future<void> ZelUserActivityManager::RequestCatalogue(std::string path, std::string member, std::function<void()> begin,
                                                      std::function<bool(const Corvana::WebService::CvnDictionary&)> take,
                                                      std::function<void()> done) {
    auto client = CvnWSCore::HttpClient();
    if (!client) co_return;
    CvnDictionaryPtr answer;
    try {
        Future<CvnDictionaryPtr> request = client->Get<CvnDictionaryPtr>(path);
        answer = co_await request;
    } catch (const std::exception&) {
        // A failed request leaves the stored catalogue untouched and sends no signal; no new
        // attempt is made here.
        co_return;
    }
    CvnListPtr list = ListMember(answer, member.c_str());
    // Stops before begin, so an answer without entries does not clear what an earlier one brought.
    if (!list || list->empty()) co_return;
    begin();
    for (const CvnValue& entry : *list) {
        auto e = entry.AsDictionary();
        // An entry without its keys ends the reading: what was taken stays, nothing is announced.
        if (!e || !take(*e)) co_return;
    }
    done();
}

void ZelUserActivityManager::UpdateOnAchievementsIdScoreReceived() { StartRoutineWhenActive(RawScoreRoutine()); }

Routine ZelUserActivityManager::RawScoreRoutine() {
    // Nothing to hand out without a catalogue. The definitions may still be loading, though, so
    // the routine waits for them a frame at a time.
    if (ServerAchievementIds.empty() || ServerAchievementScores.empty()) co_return;
    while (!loadedAchievementList) co_await NextFrame();
    // Writes into the loaded definitions, not the working copies, which get their scores in
    // MergeAchievements. An achievement the catalogue lacks receives -1.
    for (const auto& a : loadedAchievementList->Achievements)
        a->SyncServerScore(ScoreOf(ServerAchievementIds, ServerAchievementScores, a->AchievementID));
}

// ---- Merge ----

void ZelUserActivityManager::UpdateOnCvnASUserObtained(CvnASUser&) { waitingToMergeCoroutine = StartRoutine(WaitToMerge()); }

// Brings the parts together in a fixed order, waiting frame by frame for whichever is late:
// achievement copies, the saved file, the achievement catalogue, then tasks, then rewards. A later
// stage does not start before the earlier one is through, even if its own data came first.
Routine ZelUserActivityManager::WaitToMerge() {
    const auto user = ZelEngagementRequests::SignedInUserId();
    if (!user) co_return;
    while (!unsyncedAchievements || unsyncedAchievements->empty()) co_await NextFrame();
    // The copies must exist by now, since the saved records are written into them. A file that
    // cannot be read is logged, and the merge goes on without saved progress.
    const std::string file = GetSaveFileName(*user);
    std::shared_ptr<SerializedZelUserActivityManager> saved;
    if (!file.empty()) {
        try {
            saved = CvnSaveLoadManager::Load<SerializedZelUserActivityManager>(file, kSaveFolderName);
        } catch (const std::exception& e) {
            Log::Warning(std::string("[ZelUserActivityManager] the progress file was not read: ") + e.what());
        }
    }
    // Records are matched by id, so the order in the file does not matter; a record without a
    // matching achievement is ignored, and an achievement without a record keeps its fresh state.
    // This comes before MergeAchievements so that the sync with the server works on the restored
    // progress.
    if (saved) {
        for (const auto& a : *unsyncedAchievements) {
            auto record = std::find_if(saved->Achievements.begin(), saved->Achievements.end(),
                                       [&](const SerializedZelAchievement& s) { return s.achievementID == a->AchievementID; });
            if (record != saved->Achievements.end()) a->CopyInfoFromSerialized(*record);
        }
    }
    while (ServerAchievementIds.empty()) co_await NextFrame();
    MergeAchievements();
    while (!unsyncedTasks || unsyncedTasks->empty()) co_await NextFrame();
    while (ServerTaskIds.empty()) co_await NextFrame();
    MergeTasks();
    while (!unsyncedRewards || unsyncedRewards->empty() || !ServerRewardPoints || ServerRewardPoints->empty()) co_await NextFrame();
    MergeRewards();
    // Clears the handle so that a later logout finds no routine to stop.
    waitingToMergeCoroutine = {};
}

void ZelUserActivityManager::MergeAchievements() {
    const CvnASUser* user = ZelEngagementRequests::SignedInUser();
    // The user may have changed during the waits, so the sign-in is checked again here. Leaving
    // early keeps achievementSynced as it was.
    if (!user || ServerAchievementIds.empty() || !unsyncedAchievements) return;
    RemoveUnknown(*unsyncedAchievements, ServerAchievementIds, [](const ZelAchievement& a) { return a.AchievementID; });
    // Runs after RemoveUnknown so that a group dropped there does not live on in this list and go
    // on collecting sub-achievements.
    std::erase_if(_groupAchievements, [&](const std::shared_ptr<ZelAchievementGroup>& g) {
        return std::find(unsyncedAchievements->begin(), unsyncedAchievements->end(), g) == unsyncedAchievements->end();
    });
    // The ids the server holds as unlocked for this user. A record without such a list counts as
    // nothing unlocked, and the copies are still synced with their scores.
    std::vector<std::string> unlocked;
    if (auto list = user->Item("achievements").AsList())
        for (const CvnValue& id : *list) unlocked.push_back(id.ToText());
    for (const auto& a : *unsyncedAchievements)
        a->SyncWithServer(std::find(unlocked.begin(), unlocked.end(), a->AchievementID) != unlocked.end(),
                          ScoreOf(ServerAchievementIds, ServerAchievementScores, a->AchievementID));
    // Set before the signal, so that listeners can already read the list through Achievements().
    achievementSynced = true;
    Signals::Get<AchievementsSyncedSignal>().Dispatch();
}

void ZelUserActivityManager::MergeTasks() {
    const CvnASUser* user = ZelEngagementRequests::SignedInUser();
    if (!user || ServerTaskIds.empty() || !unsyncedTasks) return;
    RemoveUnknown(*unsyncedTasks, ServerTaskIds, [](const ZelTask& t) { return t.TaskID; });
    CvnListPtr serverTasks = user->Item("tasks").AsList();
    for (const auto& t : *unsyncedTasks) {
        // Stays null when the user's record has no entry for the task; SyncWithServer is called
        // all the same, as the score still has to reach the task. The variable keeps the entry
        // alive during that call, which gets a plain pointer.
        Corvana::WebService::CvnDictionaryPtr info;
        if (serverTasks)
            for (const CvnValue& entry : *serverTasks)
                if (auto e = entry.AsDictionary(); e && e->Get("id").ToText() == t->TaskID) {
                    info = e;
                    break;
                }
        t->SyncWithServer(info.get(), ScoreOf(ServerTaskIds, ServerTaskScores, t->TaskID));
    }
    taskSynced = true;
    Signals::Get<TasksSyncedSignal>().Dispatch();
}

void ZelUserActivityManager::MergeRewards() {
    const CvnASUser* user = ZelEngagementRequests::SignedInUser();
    if (!user || !ServerRewardPoints || ServerRewardPoints->empty() || !unsyncedRewards) return;
    std::vector<std::string> known;
    // RemoveUnknown expects a plain list of ids, while the catalogue holds pairs of id and points.
    for (const auto& [id, points] : *ServerRewardPoints) known.push_back(id);
    RemoveUnknown(*unsyncedRewards, known, [](const ZelReward& r) { return r.RewardID; });
    CvnListPtr redeemed = user->Item("rewards").AsList();
    for (const auto& r : *unsyncedRewards) {
        // The search cannot fail: RemoveUnknown has just dropped every reward whose id is not in
        // ServerRewardPoints. Without that step the access to price below would go past the end.
        const auto price = std::find_if(ServerRewardPoints->begin(), ServerRewardPoints->end(), [&](const auto& p) { return p.first == r->RewardID; });
        r->SetPoints(price->second);
        Corvana::WebService::CvnDictionaryPtr mine;
        if (redeemed)
            for (const CvnValue& entry : *redeemed)
                if (auto e = entry.AsDictionary(); e && e->Get("id").ToText() == r->RewardID) {
                    mine = e;
                    break;
                }
        // An entry in the user's record marks the reward as redeemed and brings its code; without
        // an entry the code is cleared. The points must be set before this, as they are passed
        // along.
        if (mine)
            r->SyncWithServer(true, r->Points(), mine->Get("code").ToText());
        else
            r->SetCode(std::nullopt);
    }
    // As with the other merges, the flag precedes the signal so that Rewards() already answers its
    // listeners.
    rewardSynced = true;
    Signals::Get<RewardsSyncedSignal>().Dispatch();
}

// ---- Logout and deletion ----

void ZelUserActivityManager::UpdateOnCurrentCvnASUserLoggedOut(const std::string& userId) {
    // Stopped first, or the routine could go on merging into the copies rebuilt below.
    StopRoutine(waitingToMergeCoroutine);
    // Up to a second of progress is still waiting for its write: it goes to that user's file first.
    if (saveAchievementCoroutine.IsRunning()) {
        StopRoutine(saveAchievementCoroutine);
        // Uses the id that came with the signal rather than asking who is signed in. It must run
        // before RebuildAchievements, which discards the progress being written.
        SaveToLocalNow(userId);
    }
    // From here the getters return null until the next merge. The rebuilt copies start from the
    // definitions again, so nothing of this user shows for the next one.
    achievementSynced = taskSynced = rewardSynced = false;
    RebuildAchievements();
    RebuildTasks();
    RebuildRewards();
}

// Removes the progress file alone; the copies in memory are left to the logout handler.
void ZelUserActivityManager::UpdateOnCurrentCvnASUserDeleted(const std::string& userId) {
    const std::string file = GetSaveFileName(userId);
    if (file.empty()) return;
    try {
        CvnSaveLoadManager::DeleteSave(file, kSaveFolderName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[ZelUserActivityManager] the progress file was not deleted: ") + e.what());
    }
}

// ---- Saving ----

void ZelUserActivityManager::UpdateOnRequestUserActivityManagerSaveToLocal() {
    // A request while a write is pending needs nothing more: the pending one reads the
    // achievements when it writes, so it includes this change. Without a user there is no file to
    // write to.
    if (!ZelEngagementRequests::SignedInUserId() || saveAchievementCoroutine.IsRunning()) return;
    saveAchievementCoroutine = StartRoutine(SaveRoutine());
}

Routine ZelUserActivityManager::SaveRoutine() {
    // At most about one write a second: the changes meanwhile go with this one.
    while (DeviceNow() - lastSaveAchievementTime <= std::chrono::seconds(1)) co_await NextFrame();
    // Asks for the user after the wait, not before. For example, after a write at 10.0 s a request
    // at 10.3 s waits until just past 11.0 s, while one at 12.0 s is written without waiting.
    if (auto user = ZelEngagementRequests::SignedInUserId()) SaveToLocalNow(*user);
}

// Writes the working achievements to the user's file at once, without the spacing of SaveRoutine.
// Tasks and rewards are not stored. Achievements need not be synced for this: the copies count as
// soon as they exist.
void ZelUserActivityManager::SaveToLocalNow(const std::string& userId) {
    const std::string file = GetSaveFileName(userId);
    if (file.empty() || !unsyncedAchievements) return;
    SerializedZelUserActivityManager out;
    for (const auto& a : *unsyncedAchievements) out.Achievements.push_back(a->GetSerialized());
    try {
        CvnSaveLoadManager::Save(out, file, kSaveFolderName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[ZelUserActivityManager] the progress file was not saved: ") + e.what());
    }
    // Set after a failed write too, so repeated requests do not try a failing file again on every
    // frame.
    lastSaveAchievementTime = DeviceNow();
}

// ---- Progress reports and pop-ups ----

void ZelUserActivityManager::UpdateOnAchievementViewAllItemsJustViewed(const std::string& achievementId, const std::string& itemId) {
    // A report for an unknown achievement, or one made before the merge, is ignored.
    if (ZelAchievement* a = GetSyncedAchievement(achievementId)) a->AddStringSetInfo(itemId);
}

void ZelUserActivityManager::UpdateOnEarthRotatedHorizontally(float degrees) {
    // The cast gives null both when the achievement is not there and when it is of another kind,
    // so one check below covers both.
    auto* a = dynamic_cast<ZelAchievementTargetFloatCondition*>(
        GetSyncedAchievement(ZelUserActivityManagerTypes::ToName(AchievementIds::ACHV_EARTH_ROTATE_7200)));
    // Turns in either direction add up: 30 degrees one way and 20 back count as 50, not 10. Once
    // unlocked, the achievement no longer grows.
    if (a && !a->UnlockedStatus()) a->AddIncrement(std::abs(degrees));
}

// Queues a pop-up for the achievement, starts the pop-up routine if it is not running and passes
// the unlock on to the groups that need it.
void ZelUserActivityManager::UpdateOnAchievementUnlocked(ZelAchievement& achievement) {
    std::shared_ptr<ZelAchievement> held = achievement.weak_from_this().lock();
    // The queue shares ownership, so the achievement outlives a rebuild while it waits. One that
    // no shared pointer holds gets no pop-up but still counts for its groups; the one now on show
    // is not queued again.
    if (held && held != currentAchievementPopup) queuedAchievementPopups.push_back(held);
    if (!achievementPopupCoroutine.IsRunning()) achievementPopupCoroutine = StartRoutine(PopupRoutine());
    // Copied: a group's unlock below may change the list of groups' states, not the list itself.
    const auto groups = _groupAchievements;
    for (const auto& group : groups) {
        // The list of needed ids may be absent, and such a group takes nothing from here.
        // Otherwise the unlocked id is added to the group's set: a group needing {a, b} gets a
        // when a unlocks and b when b does.
        const auto& needed = group->SubAchievementIdsNeeded();
        if (needed && std::find(needed->begin(), needed->end(), achievement.AchievementID) != needed->end())
            group->AddStringSetInfo(achievement.AchievementID);
    }
}

// Frees the place for the next pop-up, which PopupRoutine shows when it next runs. Without this
// signal the queue would stand still.
void ZelUserActivityManager::UpdateOnAchievementUnlockedPopupHided(ZelAchievement&) { currentAchievementPopup.reset(); }

// Shows queued achievements in the order of their unlocks, one at a time: currentAchievementPopup
// stays set until the panel reports that it is hidden.
Routine ZelUserActivityManager::PopupRoutine() {
    while (true) {
        if (!currentAchievementPopup && !queuedAchievementPopups.empty()) {
            currentAchievementPopup = queuedAchievementPopups.front();
            queuedAchievementPopups.pop_front();
            // The local copy keeps the achievement alive during the dispatch, even if a listener
            // reports the pop-up as hidden straight away and so resets the member.
            std::shared_ptr<ZelAchievement> shown = currentAchievementPopup;
            Signals::Get<ShowAchievementUnlockedPopupPanelSignal>().Dispatch(*shown);
        } else if (!currentAchievementPopup && queuedAchievementPopups.empty()) {
            // Ends only when nothing is showing and nothing waits; a later unlock starts a new
            // routine.
            break;
        }
        co_await NextFrame();
    }
    achievementPopupCoroutine = {};
}

// ---- Share task and redemption ----

void ZelUserActivityManager::OnWechatShareSucceeded(eWechatSharePurpose purpose) {
    // Shares made for another purpose do not count towards the weekly task.
    if (purpose != eWechatSharePurpose::WeeklyShareTask) return;
    ZelTask* task = GetSyncedTask(ZelUserActivityManagerTypes::ToName(TaskIds::TASK_WEEKLY_WX_SHARE));
    // CanDoTask is asked first, so a further share while the task cannot be done changes nothing.
    // Before the tasks are merged there is no task here and the share is not counted.
    if (task && task->CanDoTask()) task->SetTaskDone();
}

// Turns a plain reference into shared ownership by comparing addresses, not ids. It looks at the
// working copies directly, so it also finds a reward before the merge.
std::shared_ptr<ZelReward> ZelUserActivityManager::FindWorkingReward(const ZelReward& reward) const {
    if (unsyncedRewards)
        for (const auto& r : *unsyncedRewards)
            if (r.get() == &reward) return r;
    return nullptr;
}

void ZelUserActivityManager::UpdateOnRequestToRedeemReward(ZelReward& reward) {
    // A working copy is preferred; a reward from elsewhere will do if some shared pointer already
    // holds it.
    std::shared_ptr<ZelReward> held = FindWorkingReward(reward);
    // The answer comes later: the reward must live until then.
    if (!held) held = reward.weak_from_this().lock();
    if (!held) {
        Log::Warning("[ZelUserActivityManager] a reward that nobody keeps cannot be redeemed");
        return;
    }
    Redeem(std::move(held));
}

// Asks the server to exchange points for the reward, then updates it and tells the user the
// result. The shared pointer keeps the reward alive over the wait, even if a logout rebuilds the
// list meanwhile.
Future<void> ZelUserActivityManager::Redeem(std::shared_ptr<ZelReward> reward) {
    const auto user = ZelEngagementRequests::SignedInUserId();
    // All conditions are checked before the indicator appears, so a refused call sends no signal.
    // The reward's id must pass IsSafeId because it becomes part of the request path.
    if (reward->Redeemed() || !user || !CvnASUser::IsSafeId(reward->RewardID)) co_return;
    auto client = CvnWSCore::HttpClient();
    if (!client) co_return;
    Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
    try {
        Future<CvnDictionaryPtr> request = client->Post<CvnDictionaryPtr>("users/" + *user + "/rewards/" + reward->RewardID);
        CvnDictionaryPtr answer = co_await request;
        // A missing answer becomes an empty status, which matches no case below and shows no
        // dialog, as does an unknown status. It also means that answer is not null in the success
        // case, where the code is read from it.
        const std::string status = answer ? answer->Get("status").ToText() : std::string();
        auto dialog = [](const char* title, const char* message) {
            ZelOverlayMessageWindowBuilder().SetTitle(title).SetMessage(message).SetAnchor(TextAnchor::UpperLeft).DispatchSignal();
        };
        Log::Info("[ZelUserActivityManager] redeeming reward " + reward->RewardID + ": " + (status.empty() ? "no answer" : status));
        if (status == "fail") {
            dialog("兑换失败", "没有足够的积分");
        } else if (status == "success") {
            // The code is set before the reward is marked as redeemed, so a reward marked here
            // already has its code.
            reward->SetCode(answer->Get("code").ToText());
            reward->SetRedeemed(true);
            dialog("兑换成功", "请前往微信课堂使用兑换码，具体步骤请点击该条目下的“详情”按钮。");
        } else if (status == "redeemed") {
            dialog("已经兑换", "无法重复兑换");
        }
    } catch (const std::exception&) {
        // No dialog: the indicator goes and the window stays as it was.
    }
    // Reached after a result and after a caught exception alike, so the indicator shown above is
    // taken down again. The completed signal therefore does not mean success: listeners must look
    // at the reward itself.
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    Signals::Get<RewardRedeemCompletedSignal>().Dispatch(*reward);
}

}  // namespace zel
