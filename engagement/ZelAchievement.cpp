/*
 * Tracks a player's progress towards achievements and asks the web service to unlock one when its
 * goal is met. FromJsonText builds the definitions, and CopyFromList turns a definition into a
 * fresh record of the same class. Reported events then add to the record's string set, counter or
 * float total, ask for a local save and compare the progress with the goal. Reaching the goal only
 * sends a request: the record becomes unlocked when the service confirms it or when SyncWithServer
 * reports it. Goals missing from a definition can come from built-in defaults, worked out on first
 * use.
 */
#include "engagement/ZelAchievement.h"

#include <algorithm>
#include <cmath>

#include "engagement/ZelDefinitionListReader.h"
#include "engagement/ZelEngagementRequests.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/webservice/CvnWSCore.h"

namespace zel {

using namespace zel::engine;
using Corvana::WebService::CvnDictionaryPtr;
using Corvana::WebService::CvnValue;
using Corvana::WebService::CvnWSCore;
using Corvana::WebService::AccountService::CvnASUser;
using AchievementIds = ZelUserActivityManagerTypes::AchievementIds;

namespace {

// Indexed by the numeric value of AchievementTypes, so the order must match the enum and the bound
// 5 in the two functions below must match the length.
constexpr const char* kTypeNames[] = {"AchievementSimple", "AchievementViewAllItems", "AchievementGroup",
                                      "AchievementCounterCondition", "AchievementTargetFloatCondition"};

// True for an empty needed list too; a caller for which that is no success has to test for it
// first, as the group does.
bool Contains(const std::set<std::string>& set, const std::vector<std::string>& needed) {
    return std::all_of(needed.begin(), needed.end(), [&](const std::string& id) { return set.count(id) != 0; });
}

}  // namespace

// The registered class name is the type name behind an underscore: index 2 gives
// "_AchievementGroup". A value outside the table gives its number instead, so 7 becomes "_7".
std::string AchievementTypeExtensions::GetClassName(AchievementTypes type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < 5 ? std::string("_") + kTypeNames[i] : std::string("_") + std::to_string(i);
}

// The match is exact, including case; an unknown name gives nullopt rather than a default type.
std::optional<AchievementTypes> AchievementTypeExtensions::FromName(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == kTypeNames[i]) return static_cast<AchievementTypes>(i);
    return std::nullopt;
}

ZelAchievement::ZelAchievement(std::string className) : CvnObject(std::move(className)) {}

// The base versions drop what they are given and request no save, so progress can be reported to
// an achievement that does not collect that kind of value.
void ZelAchievement::AddStringSetInfo(const std::string&, bool) {}
void ZelAchievement::AddIntegerListInfo(std::int32_t, bool) {}
void ZelAchievement::AddFloatListInfo(float, bool) {}

void ZelAchievement::DispatchSaveRequest() const { Signals::Get<RequestUserActivityManagerSaveToLocalSignal>().Dispatch(); }

// Callers start this and drop the future, so the outcome reaches them through
// AchievementUnlockedSignal, not a return value. It can be called repeatedly: an unlocked record
// returns at once, and the gate holds back calls while a request is out or the limits do not allow
// another.
Future<void> ZelAchievement::UnlockAchievement() {
    if (unlocked_) co_return;
    const ZelDateTime now = ZelUtils::GetTimeNowUtc8();
    if (!ZelEngagementRequests::GateOpen(requestingWithServer, lastRequestSentTime, Throttle, totalRequestsSent, MaxRequests, now))
        co_return;
    const std::optional<std::string> user = ZelEngagementRequests::SignedInUserId();
    auto client = CvnWSCore::HttpClient();
    // Leaving here, for a guest or without a client, happens before the request state is touched,
    // so it uses up none of MaxRequests.
    if (!user || !client) co_return;
    // The record may be replaced (a logout rebuilds the lists) while the request is out.
    std::shared_ptr<ZelAchievement> self = weak_from_this().lock();
    // Set before the first suspension, so that a second call arriving while the answer is awaited
    // finds the flag and the time already in place.
    requestingWithServer = true;
    lastRequestSentTime = now;
    bool confirmed = false;
    try {
        CvnValue body = CvnValue::Dictionary({{"unlock", CvnValue::List({CvnValue(AchievementID)})}});
        Future<CvnDictionaryPtr> request = client->Post<CvnDictionaryPtr>("users/" + *user + "/achievements/unlock", nullptr, body);
        CvnDictionaryPtr answer = co_await request;
        if (answer) {
            auto unlocked = answer->Get("unlocked").AsList();
            // Only an answer naming exactly this one id counts; a missing list, an empty one or
            // one with further ids leaves the achievement locked.
            confirmed = unlocked && unlocked->size() == 1 && unlocked->front().ToText() == AchievementID;
        }
    } catch (...) {
        // Refused or failed: the achievement stays locked with its progress.
    }
    // Reached after success and failure alike, because the handler above swallows exceptions. The
    // flag is therefore always released, and failed attempts count towards MaxRequests as well.
    requestingWithServer = false;
    ++totalRequestsSent;
    // An answer for a user who left meanwhile unlocks nothing of the user now signed in.
    if (confirmed && !unlocked_ && ZelEngagementRequests::SignedInUserId() == user) {
        // Set before the signal so that listeners already see the achievement as unlocked. If
        // SyncWithServer unlocked it during the wait, the test above skips this block and no
        // signal is sent.
        unlocked_ = true;
        Log::Info("[ZelAchievement] achievement " + AchievementID + " unlocked");
        Signals::Get<AchievementUnlockedSignal>().Dispatch(*this);
    }
}

// Saves progress only: the unlocked state and the reward score are not in the record and come back
// through SyncWithServer.
SerializedZelAchievement ZelAchievement::GetSerialized() const {
    SerializedZelAchievement s;
    s.achievementID = AchievementID;
    s.stringArrayValue.assign(stringInfoSet.begin(), stringInfoSet.end());
    s.integerArrayValue = intInfoList;
    s.floatArrayValue = floatInfoList;
    return s;
}

// Replaces the progress instead of merging it, and does not compare ids, so the caller must pass
// the record saved for this achievement.
void ZelAchievement::CopyInfoFromSerialized(const SerializedZelAchievement& saved) {
    stringInfoSet = std::set<std::string>(saved.stringArrayValue.begin(), saved.stringArrayValue.end());
    intInfoList = saved.integerArrayValue;
    floatInfoList = saved.floatArrayValue;
}

// Copies what the definition list supplies and nothing else; progress, unlocked state, score and
// request counters stay those of the target. A new definition field must be added here or copies
// will lack it.
void ZelAchievement::CopyDefinitionFrom(const ZelAchievement& source) {
    AchievementID = source.AchievementID;
    AchievementType = source.AchievementType;
    HiddenAchievement = source.HiddenAchievement;
    Title = source.Title;
    Description = source.Description;
    IconImage = source.IconImage;
    Throttle = source.Throttle;
    MaxRequests = source.MaxRequests;
}

// Creates the object by class name so the copy has the concrete class of its type. It starts
// locked and without progress; null means the class could not be created.
std::shared_ptr<ZelAchievement> ZelAchievement::CopyFromList() const {
    auto copy = std::dynamic_pointer_cast<ZelAchievement>(CvnObject::Create(AchievementTypeExtensions::GetClassName(AchievementType)));
    if (!copy) return nullptr;
    copy->CopyDefinitionFrom(*this);
    return copy;
}

// Can unlock but never lock again: false leaves an unlocked record as it is. The score is
// overwritten either way, and no unlock signal is sent.
void ZelAchievement::SyncWithServer(bool unlock, std::int32_t score) {
    if (unlock) unlocked_ = true;
    rewardScore_ = score;
}

// ---- View all items ----

const std::optional<std::vector<std::string>>& ZelAchievementViewAllItems::ItemIdsNeeded() {
    if (!neededBuilt_) {
        // Ids listed in the definition win over those of the content.
        if (!_ItemIdsNeeded.empty())
            needed_ = _ItemIdsNeeded;
        else if (auto id = KnownId())
            needed_ = ZelAchievementContent::ItemIdsNeeded(*id);
        // Kept once known; the content is asked again while it is not there yet.
        neededBuilt_ = needed_.has_value();
    }
    return needed_;
}

void ZelAchievementViewAllItems::AddStringSetInfo(const std::string& itemId, bool) {
    // Repeated items end here, so seeing one again causes neither a save nor an unlock request.
    if (UnlockedStatus() || stringInfoSet.count(itemId)) return;
    stringInfoSet.insert(itemId);
    const auto& needed = ItemIdsNeeded();
    // Ids outside the needed list are stored but do not help: with a and b needed, a and c are not
    // enough, and adding b completes it. While the needed list is unknown, items are still
    // recorded and saved.
    if (needed && Contains(stringInfoSet, *needed)) UnlockAchievement();
    DispatchSaveRequest();
}

void ZelAchievementViewAllItems::CopyDefinitionFrom(const ZelAchievement& source) {
    ZelAchievement::CopyDefinitionFrom(source);
    if (auto* s = dynamic_cast<const ZelAchievementViewAllItems*>(&source)) _ItemIdsNeeded = s->_ItemIdsNeeded;
}

// ---- Group ----

const std::optional<std::vector<std::string>>& ZelAchievementGroup::SubAchievementIdsNeeded() {
    if (!neededBuilt_) {
        // Marked as built whatever the result, unlike the item list above. The id and the
        // definition's list must therefore be filled in before the first call, as later changes
        // are not picked up.
        neededBuilt_ = true;
        if (!_SubAchievementIdsNeeded.empty() || AchievementID.empty()) {
            needed_ = _SubAchievementIdsNeeded;
        } else if (KnownId() == AchievementIds::ACHV_KNOW_ALL_COUNTRIES) {
            // Only this achievement has a built-in member list, the six continents. Another id
            // without a list keeps nullopt, which neither unlocks nor yields a progress row.
            needed_ = std::vector<std::string>{};
            for (AchievementIds id : {AchievementIds::ACHV_KNOW_ASIA_COUNTRIES, AchievementIds::ACHV_KNOW_EUROPE_COUNTRIES,
                                      AchievementIds::ACHV_KNOW_AFRICA_COUNTRIES, AchievementIds::ACHV_KNOW_SOUTH_AMERICA_COUNTRIES,
                                      AchievementIds::ACHV_KNOW_NORTH_AMERICA_COUNTRIES, AchievementIds::ACHV_KNOW_OCEANIA_COUNTRIES})
                needed_->push_back(ZelUserActivityManagerTypes::ToName(id));
        }
    }
    return needed_;
}

void ZelAchievementGroup::AddStringSetInfo(const std::string& subAchievementId, bool) {
    if (UnlockedStatus() || stringInfoSet.count(subAchievementId)) return;
    stringInfoSet.insert(subAchievementId);
    DispatchSaveRequest();
    const auto& needed = SubAchievementIdsNeeded();
    // An empty list never unlocks: a group needs its members.
    if (needed && !needed->empty() && Contains(stringInfoSet, *needed)) UnlockAchievement();
}

void ZelAchievementGroup::CopyDefinitionFrom(const ZelAchievement& source) {
    ZelAchievement::CopyDefinitionFrom(source);
    if (auto* s = dynamic_cast<const ZelAchievementGroup*>(&source)) _SubAchievementIdsNeeded = s->_SubAchievementIdsNeeded;
}

// ---- Conditions ----

const std::function<bool()>& ZelAchievementCondition::ConditionEvaluator() {
    // Built once and kept. The evaluators capture this, so they must not be handed to another
    // record; CopyDefinitionFrom leaves them out and each copy builds its own.
    if (!_ConditionEvaluator) _ConditionEvaluator = GetConditionEvaluator();
    return _ConditionEvaluator;
}

void ZelAchievementCondition::Evaluate() {
    const auto& evaluator = ConditionEvaluator();
    if (evaluator && evaluator() && !UnlockedStatus()) UnlockAchievement();
}

std::int32_t ZelAchievementCounterCondition::TargetCount() {
    // The default is written into the field, so it is resolved once; a TargetCount from the
    // definition takes precedence.
    if (_TargetCount == kUnset && KnownId() == AchievementIds::ACHV_QUIZ_ASK_FOR_HELP) _TargetCount = 5;
    return _TargetCount;
}

// The count goes on past the target, so an unlock that was not confirmed is tried again. With a
// target of 5, the fifth call asks for the unlock and, if that fails, the sixth asks again,
// subject to the request gate.
void ZelAchievementCounterCondition::AddCounter() {
    if (intInfoList.empty())
        intInfoList.push_back(1);
    else
        ++intInfoList.front();
    Evaluate();
    DispatchSaveRequest();
}

void ZelAchievementCounterCondition::GetProgress(std::int32_t& done, std::int32_t& total) {
    done = intInfoList.empty() ? 0 : intInfoList.front();
    total = TargetCount();
}

std::function<bool()> ZelAchievementCounterCondition::GetConditionEvaluator() {
    // An unset target never counts as reached; without that test the count would be compared with
    // the marker value.
    return [this] { return !intInfoList.empty() && TargetCount() != kUnset && intInfoList.front() >= TargetCount(); };
}

void ZelAchievementCounterCondition::CopyDefinitionFrom(const ZelAchievement& source) {
    ZelAchievement::CopyDefinitionFrom(source);
    if (auto* s = dynamic_cast<const ZelAchievementCounterCondition*>(&source)) _TargetCount = s->_TargetCount;
}

float ZelAchievementTargetFloatCondition::TargetFloat() {
    if (_TargetFloat == kUnset && KnownId() == AchievementIds::ACHV_EARTH_ROTATE_7200) _TargetFloat = 7200;
    return _TargetFloat;
}

void ZelAchievementTargetFloatCondition::AddIncrement(float increment) {
    if (floatInfoList.empty())
        floatInfoList.push_back(increment);
    else
        floatInfoList.front() += increment;
    Evaluate();
    DispatchSaveRequest();
}

void ZelAchievementTargetFloatCondition::GetProgress(float& done, float& total) {
    total = TargetFloat();
    // Capped at the target, unlike the counter: 7500 collected of 7200 is reported as 7200.
    done = floatInfoList.empty() ? 0.0f : std::min(floatInfoList.front(), total);
}

std::function<bool()> ZelAchievementTargetFloatCondition::GetConditionEvaluator() {
    return [this] { return !floatInfoList.empty() && TargetFloat() != kUnset && floatInfoList.front() >= TargetFloat(); };
}

void ZelAchievementTargetFloatCondition::CopyDefinitionFrom(const ZelAchievement& source) {
    ZelAchievement::CopyDefinitionFrom(source);
    if (auto* s = dynamic_cast<const ZelAchievementTargetFloatCondition*>(&source)) _TargetFloat = s->_TargetFloat;
}

// ---- Details ----

std::optional<ZelAchievementProgressRow> ZelAchievementProgressRow::Of(ZelAchievement& achievement) {
    // An unlocked achievement has no progress row.
    if (achievement.UnlockedStatus()) return std::nullopt;
    auto row = [](double done, double total, std::string text) -> std::optional<ZelAchievementProgressRow> {
        // Guards the division below, and hides the row when the needed list is empty or unknown.
        // Only the fraction is clamped: a counter at 7 of 5 shows "7/5" with a full bar.
        if (!(total > 0)) return std::nullopt;
        return ZelAchievementProgressRow{std::move(text), static_cast<float>(std::clamp(done / total, 0.0, 1.0))};
    };
    auto whole = [](long long done, long long total) { return "进度：" + std::to_string(done) + "/" + std::to_string(total); };
    if (auto* view = dynamic_cast<ZelAchievementViewAllItems*>(&achievement)) {
        const auto& needed = view->ItemIdsNeeded();
        const long long total = needed ? static_cast<long long>(needed->size()) : 0;
        const auto done = static_cast<long long>(view->stringInfoSet.size());
        return row(static_cast<double>(done), static_cast<double>(total), whole(done, total));
    }
    if (auto* group = dynamic_cast<ZelAchievementGroup*>(&achievement)) {
        const auto& needed = group->SubAchievementIdsNeeded();
        const long long total = needed ? static_cast<long long>(needed->size()) : 0;
        const auto done = static_cast<long long>(group->stringInfoSet.size());
        return row(static_cast<double>(done), static_cast<double>(total), whole(done, total));
    }
    if (auto* counter = dynamic_cast<ZelAchievementCounterCondition*>(&achievement)) {
        std::int32_t done = 0, total = 0;
        counter->GetProgress(done, total);
        if (total == ZelAchievementCounterCondition::kUnset) return std::nullopt;
        return row(done, total, whole(done, total));
    }
    if (auto* target = dynamic_cast<ZelAchievementTargetFloatCondition*>(&achievement)) {
        float done = 0, total = 0;
        target->GetProgress(done, total);
        if (total == ZelAchievementTargetFloatCondition::kUnset) return std::nullopt;
        // Rounding affects only the text; the fraction uses the exact values. 3599.6 of 7200 reads
        // "3600/7200" while the bar stays just under half.
        return row(done, total, whole(std::llround(done), std::llround(total)));
    }
    return std::nullopt;
}

// ---- Definition list ----

std::shared_ptr<ZelAchievementList> ZelAchievementList::FromJsonText(const std::string& text, const std::string& file,
                                                                     std::vector<std::string>* warnings) {
    auto doc = ZelDefinitionListReader::Parse(text, file, warnings);
    if (!doc) return nullptr;
    JsonReader root(*doc, file);
    auto list = std::make_shared<ZelAchievementList>();
    list->AchievementsListID = root.Get<std::string>("AchievementsListID", list->AchievementsListID);
    // Shared by the two callbacks: the first fills it from an entry, the second moves it into the
    // list.
    std::shared_ptr<ZelAchievement> a;
    ZelDefinitionListReader::ForEach(
        root, "Achievements", warnings,
        [&](JsonReader& entry) {
            // An entry without a type is read as AchievementSimple, while an unknown name leaves
            // no object and is reported below.
            const auto type = AchievementTypeExtensions::FromName(entry.Get<std::string>("AchievementType", "AchievementSimple"));
            a = type ? std::dynamic_pointer_cast<ZelAchievement>(Corvana::Core::CvnObject::Create(AchievementTypeExtensions::GetClassName(*type)))
                     : nullptr;
            if (!a) {
                // Adds this message only if the entry has no error yet, so an earlier failure is
                // not reported twice.
                if (entry.Ok()) entry.Fail("AchievementType", "names no registered achievement class");
                return false;
            }
            // The type is known to be present here, since without one the pointer would be null
            // and the entry already rejected.
            a->AchievementType = *type;
            a->AchievementID = entry.Require<std::string>("AchievementID").value_or("");
            a->HiddenAchievement = entry.Get<bool>("HiddenAchievement", false);
            a->Title = entry.Get<std::string>("Title", "");
            a->Description = entry.Get<std::string>("Description", "");
            a->IconImage = entry.Get<std::string>("IconImage", "");
            // Throttle and MaxRequests are the limits UnlockAchievement passes to its request
            // gate.
            a->Throttle = entry.Get<float>("Throttle", 2.0f);
            a->MaxRequests = entry.Get<int>("MaxRequests", 20);
            // Keys for one kind of goal are read only for the class that uses them. Left out, they
            // stay empty or kUnset, which lets the built-in defaults apply later.
            if (auto* v = dynamic_cast<ZelAchievementViewAllItems*>(a.get()))
                v->_ItemIdsNeeded = entry.Get<std::vector<std::string>>("ItemIdsNeeded", {});
            if (auto* g = dynamic_cast<ZelAchievementGroup*>(a.get()))
                g->_SubAchievementIdsNeeded = entry.Get<std::vector<std::string>>("SubAchievementIdsNeeded", {});
            if (auto* c = dynamic_cast<ZelAchievementCounterCondition*>(a.get()))
                c->_TargetCount = entry.Get<int>("TargetCount", ZelAchievementCounterCondition::kUnset);
            if (auto* f = dynamic_cast<ZelAchievementTargetFloatCondition*>(a.get()))
                f->_TargetFloat = entry.Get<float>("TargetFloat", ZelAchievementTargetFloatCondition::kUnset);
            ZelDefinitionListReader::RequireSafeId(entry, "AchievementID", a->AchievementID);
            return true;
        },
        [&] { list->Achievements.push_back(std::move(a)); });
    ZelDefinitionListReader::Finish(root, warnings);
    return list;
}

}  // namespace zel
