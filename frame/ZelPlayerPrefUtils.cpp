/*
 * Each getter and setter pair goes straight to the platform preference store under a fixed key,
 * and no value is cached between calls. Yes/no values are kept as integers and read through one
 * helper, and best scores go through another that only lets a value rise. Jigsaw progress is
 * packed into a single string per category, so recording a puzzle means parsing the whole string,
 * changing the list and writing it back. The version-check date is also text, written and read by
 * a matching formatter and parser that must change together.
 */
#include "frame/ZelPlayerPrefUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "frame/ZelUtils.h"

namespace zel {

using engine::PlayerPrefs;

namespace {

// These strings are the names under which values already sit on users' devices. Changing one makes
// the old value unreachable, and its reader falls back to the default.
constexpr const char* kHasSignedPrivacy = "HasSignedPrivacy";
constexpr const char* kPracticeDifficulty = "QuizPracticeMode_Difficulty";
constexpr const char* kPracticeCategory = "QuizPracticeMode_Category";
constexpr const char* kPracticeNumberOfQuestions = "QuizPracticeMode_NumberOfQuestions";
constexpr const char* kPracticeTimeDuration = "QuizPracticeMode_TimeDuration";
constexpr const char* kPracticeShowAnswer = "QuizPracticeMode_ShowAnswer";
constexpr const char* kRatingMenuShowedForVersion = "RatingMenuShowedForVersion";
constexpr const char* kAndroidEverRequestedPermission = "androidEverRequestedPermission";
constexpr const char* kNumOfAppLaunches = "NumOfAppLaunches";
constexpr const char* kLifeTimeGameLength = "LifeTimeGameLength";
constexpr const char* kEverShownPatronPage = "EverShownPatronPage";
constexpr const char* kFlagMaxScore = "miniGame_guessPicture_flag_maxScore";
constexpr const char* kPlaceMaxScore = "miniGame_guessPicture_place_maxScore";
constexpr const char* kCityMaxScore = "miniGame_guessPicture_city_maxScore";
constexpr const char* kLastVersionCheckDate = "LastVersionCheckDate";

// A missing key, 0 and negative numbers all read as false, so a setter that stores 0 has the same
// effect here as never having stored anything.
bool FlagSet(const char* key) { return PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) > 0; }

// A missing best counts as 0, so a first score of 0 returns false and leaves the key absent. With
// 50 stored, another 50 is refused and 51 is written.
bool TrySetMaxScore(const char* key, int score) {
    if (PlayerPrefs::GetInt(key, 0) >= score) return false;
    PlayerPrefs::SetInt(key, score);
    return true;
}

// Keeps empty pieces: "a:1;b:2;" gives "a:1", "b:2" and "", and an empty text gives one empty
// piece. The pieces are views into the argument's characters, so the caller must keep that text
// alive while using them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Accepts only text that is a number from end to end and fits an int. "12" gives 12, while "12x",
// an empty text and an out-of-range number give nothing.
std::optional<int> ParseDecimal(std::string_view text) {
    // std::from_chars takes a leading minus but not a plus, so a plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Digits only, exactly `count` of them.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Country has no entry, so lookups go through find and treat a miss as nothing to read or write. A
// new category needs a line here before its progress can be stored.
const std::map<eZelPlaceCategory, std::string> ZelPlayerPrefUtils::kKeys_jigsawCategoryProgress = {
    {eZelPlaceCategory::Animal, "miniGame_jigsaw_animal_progress"},
    {eZelPlaceCategory::Scenery, "miniGame_jigsaw_scenery_progress"},
    {eZelPlaceCategory::Wonder, "miniGame_jigsaw_wonder_progress"},
    {eZelPlaceCategory::People, "miniGame_jigsaw_people_progress"},
    {eZelPlaceCategory::Transport, "miniGame_jigsaw_transport_progress"},
    {eZelPlaceCategory::Culture, "miniGame_jigsaw_culture_progress"},
};

bool ZelPlayerPrefUtils::HasSignedAgreement() { return FlagSet(kHasSignedPrivacy); }
void ZelPlayerPrefUtils::SetPrivacyHasSigned() { PlayerPrefs::SetInt(kHasSignedPrivacy, 1); }

int ZelPlayerPrefUtils::GetQuizPracticeMatchDifficultySetting() { return PlayerPrefs::GetInt(kPracticeDifficulty, 0); }
void ZelPlayerPrefUtils::SetQuizPracticeMatchDifficultySetting(int value) { PlayerPrefs::SetInt(kPracticeDifficulty, value); }
int ZelPlayerPrefUtils::GetQuizPracticeMatchCategorySetting() { return PlayerPrefs::GetInt(kPracticeCategory, 0); }
void ZelPlayerPrefUtils::SetQuizPracticeMatchCategorySetting(int value) { PlayerPrefs::SetInt(kPracticeCategory, value); }
int ZelPlayerPrefUtils::GetQuizPracticeNumberOfQuestionsSetting() {
    // The fallback of 10 is only returned, not written, so changing it also changes the result for
    // users who never chose a number.
    return PlayerPrefs::GetInt(kPracticeNumberOfQuestions, 10);
}
void ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(int value) {
    PlayerPrefs::SetInt(kPracticeNumberOfQuestions, value);
}
// Shares its key with SetQuizPracticeTimeDurationSetting despite the different name; the two form
// one pair.
int ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting() { return PlayerPrefs::GetInt(kPracticeTimeDuration, -1); }
void ZelPlayerPrefUtils::SetQuizPracticeTimeDurationSetting(int value) { PlayerPrefs::SetInt(kPracticeTimeDuration, value); }
int ZelPlayerPrefUtils::GetQuizPracticeMatchShowAnswerSetting() { return PlayerPrefs::GetInt(kPracticeShowAnswer, 1); }
void ZelPlayerPrefUtils::SetQuizPracticeShowAnswerSetting(int value) { PlayerPrefs::SetInt(kPracticeShowAnswer, value); }

std::string ZelPlayerPrefUtils::GetRatingMenuShowedForVersion() {
    return PlayerPrefs::GetString(kRatingMenuShowedForVersion, "");
}
void ZelPlayerPrefUtils::SetRatingMenuShowedForVersion(const std::string& version) {
    PlayerPrefs::SetString(kRatingMenuShowedForVersion, version);
}

bool ZelPlayerPrefUtils::GetAndroidEverRequestedPermission() { return FlagSet(kAndroidEverRequestedPermission); }
void ZelPlayerPrefUtils::SetAndroidEverRequestedPermission(bool requested) {
    PlayerPrefs::SetInt(kAndroidEverRequestedPermission, requested ? 1 : 0);
}

int ZelPlayerPrefUtils::GetNumOfAppLaunches() { return PlayerPrefs::GetInt(kNumOfAppLaunches, 0); }
// Every call adds one to the stored count, starting from 0 when the key is missing, so the caller
// must call it once per launch.
void ZelPlayerPrefUtils::UpdateNumOfAppLaunches() { PlayerPrefs::SetInt(kNumOfAppLaunches, GetNumOfAppLaunches() + 1); }

float ZelPlayerPrefUtils::GetLifetimeGameLength() { return PlayerPrefs::GetFloat(kLifeTimeGameLength, 0.0f); }
// Replaces the stored total and does not add to it; a caller that accumulates time must read the
// old value first.
void ZelPlayerPrefUtils::SetLifetimeGameLength(float seconds) { PlayerPrefs::SetFloat(kLifeTimeGameLength, seconds); }

bool ZelPlayerPrefUtils::HasEverShownPatronPage() { return FlagSet(kEverShownPatronPage); }
void ZelPlayerPrefUtils::SetHasEverShownPatronPage(bool shown) { PlayerPrefs::SetInt(kEverShownPatronPage, shown ? 1 : 0); }

int ZelPlayerPrefUtils::GetMiniGameGuessPictureFlagMaxScore() { return PlayerPrefs::GetInt(kFlagMaxScore, 0); }
int ZelPlayerPrefUtils::GetMiniGameGuessPicturePlaceMaxScore() { return PlayerPrefs::GetInt(kPlaceMaxScore, 0); }
int ZelPlayerPrefUtils::GetMiniGameGuessPictureCityMaxScore() { return PlayerPrefs::GetInt(kCityMaxScore, 0); }
bool ZelPlayerPrefUtils::TrySetMiniGameGuessPictureFlagMaxScore(int score) { return TrySetMaxScore(kFlagMaxScore, score); }
bool ZelPlayerPrefUtils::TrySetMiniGameGuessPicturePlaceMaxScore(int score) { return TrySetMaxScore(kPlaceMaxScore, score); }
bool ZelPlayerPrefUtils::TrySetMiniGameGuessPictureCityMaxScore(int score) { return TrySetMaxScore(kCityMaxScore, score); }

std::string ZelPlayerPrefUtils::GetJigsawCategoryProgress(eZelPlaceCategory category) {
    auto key = kKeys_jigsawCategoryProgress.find(category);
    if (key == kKeys_jigsawCategoryProgress.end()) return {};
    return PlayerPrefs::GetString(key->second, "");
}

// Works in one pass over the ';' pieces. "a:1;b:2;a:3;" gives a with 3, then b with 2: the
// repeated a raises the first entry and keeps its position. The linear search is what preserves
// this order, which a sorted map would lose.
ZelJigsawPassedDifficulties ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory category) {
    ZelJigsawPassedDifficulties passed;
    // Must stay a named local, because the pieces and parts below are views into it.
    std::string text = GetJigsawCategoryProgress(category);
    bool broken = false;
    for (std::string_view piece : Split(text, ';')) {
        std::vector<std::string_view> parts = Split(piece, ':');
        if (parts.size() != 2) {
            // The text ends in ';', so the last piece is normally empty and is no sign of damage.
            // A non-empty piece with no colon, or with more than one, is.
            broken = broken || !piece.empty();
            continue;
        }
        std::optional<int> difficulty = ParseDecimal(parts[1]);
        if (!difficulty) {
            broken = true;
            continue;
        }
        auto it = std::find_if(passed.begin(), passed.end(), [&](const auto& e) { return e.first == parts[0]; });
        if (it == passed.end()) {
            passed.emplace_back(std::string(parts[0]), *difficulty);
        } else {
            it->second = std::max(it->second, *difficulty);
        }
    }
    if (broken) {
        // at() cannot throw here: a category without a key yields empty text, whose single empty
        // piece never sets broken.
        engine::Log::Warning("jigsaw progress '" + kKeys_jigsawCategoryProgress.at(category) +
                             "' holds entries that are not item:difficulty; they are skipped");
    }
    return passed;
}

void ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory category, const std::string& itemId,
                                                   int difficulty) {
    auto key = kKeys_jigsawCategoryProgress.find(category);
    if (key == kKeys_jigsawCategoryProgress.end()) return;
    if (itemId.find_first_of(":;") != std::string::npos) {
        // Such an id would break every later reading of the category's progress.
        engine::Log::Error("jigsaw progress not recorded: item id '" + itemId + "' holds ':' or ';'");
        return;
    }
    // Reads the current list so that the other items survive, since the whole string is replaced
    // below. Entries the reader skipped are not in the list, so the next write drops them from
    // storage.
    ZelJigsawPassedDifficulties passed = GetJigsawPassedDifficultyDictionary(category);
    auto it = std::find_if(passed.begin(), passed.end(), [&](const auto& e) { return e.first == itemId; });
    if (it != passed.end()) {
        // Returns before the write, leaving the stored text exactly as it was.
        if (it->second >= difficulty) return;
        it->second = difficulty;
    } else {
        passed.emplace_back(itemId, difficulty);
    }
    PlayerPrefs::SetString(key->second, GetJigsawCategoryProgressString(passed));
}

std::string ZelPlayerPrefUtils::GetJigsawCategoryProgressString(const ZelJigsawPassedDifficulties& passed) {
    std::string text;
    // Every entry ends in ';', the last one included: a with 1 and b with 2 become "a:1;b:2;". Ids
    // are not checked for separators here; AddJigsawCategoryProgress does that before calling.
    for (const auto& [id, difficulty] : passed) text += id + ":" + std::to_string(difficulty) + ";";
    return text;
}

std::string ZelPlayerPrefUtils::FormatVersionCheckDate(ZelDateTime time) {
    using namespace std::chrono;
    // floor rounds towards the past even for times before 1970, so the time of day left after
    // subtracting the day is never negative. Fractions of a second are dropped, so a parsed date
    // can be slightly earlier than the one formatted.
    sys_days day = floor<days>(time);
    year_month_day ymd(day);
    hh_mm_ss<seconds> clock(floor<seconds>(time - day));
    char buffer[32];
    // 5 March 2024, 07:08:09 becomes "03-2024-05-07-08-09". With the month first, these strings do
    // not sort by time; parse them before comparing.
    std::snprintf(buffer, sizeof buffer, "%02u-%04d-%02u-%02d-%02d-%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    return buffer;
}

std::optional<ZelDateTime> ZelPlayerPrefUtils::ParseVersionCheckDate(std::string_view text) {
    // MM-yyyy-dd-HH-mm-ss
    if (text.size() != 19) return std::nullopt;
    // The length test above must come first, as these positions and the Digits calls index the
    // text unchecked.
    for (std::size_t dash : {2u, 7u, 10u, 13u, 16u})
        if (text[dash] != '-') return std::nullopt;
    auto month = Digits(text, 0, 2), year = Digits(text, 3, 4), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!month || !year || !day || !hour || !minute || !second) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                    std::chrono::day(static_cast<unsigned>(*day))};
    // ok() rejects impossible days such as 30 February. The year needs its own test because "0000"
    // passes as four digits.
    if (*year < 1 || !ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return MakeZelDateTime(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day), *hour, *minute, *second);
}

ZelDateTime ZelPlayerPrefUtils::GetLastVersionCheckDate() {
    if (!PlayerPrefs::HasKey(kLastVersionCheckDate)) return kZelMinDateTime;
    // Damaged text gives the same result as a missing key, so callers see a very old check and
    // need no error path.
    return ParseVersionCheckDate(PlayerPrefs::GetString(kLastVersionCheckDate, "")).value_or(kZelMinDateTime);
}

void ZelPlayerPrefUtils::UpdateLastVersionCheckDate() {
    // The text carries no time zone, so the date read back is UTC+8 clock time and should be
    // compared with a time on that same basis.
    PlayerPrefs::SetString(kLastVersionCheckDate, FormatVersionCheckDate(ZelUtils::GetTimeNowUtc8()));
}

}  // namespace zel
