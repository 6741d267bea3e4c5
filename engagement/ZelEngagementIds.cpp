/*
 * Converts engagement ids to the names used by the web service and back. Each table is indexed by
 * the enumeration's integer value, so ToName is a bounds-checked lookup and the FromName functions
 * are a linear search over the same table.
 */
#include "engagement/ZelEngagementIds.h"

#include <array>

namespace zel::ZelUserActivityManagerTypes {

namespace {

// The order must follow AchievementIds: ACHV_KNOW_CULTURES is 2 and so stands third. A new id
// needs its enumerator, the count and a name here. A missing name still compiles and leaves a null
// pointer at the end of the table.
constexpr std::array<const char*, kAchievementIdCount> kAchievementNames = {
    "ACHV_KNOW_WONDERS",          "ACHV_KNOW_TRANSPORTS",
    "ACHV_KNOW_CULTURES",         "ACHV_KNOW_ANIMALS",
    "ACHV_KNOW_PEOPLE",           "ACHV_KNOW_SCENERIES",
    "ACHV_KNOW_ASIA_COUNTRIES",   "ACHV_KNOW_AFRICA_COUNTRIES",
    "ACHV_KNOW_EUROPE_COUNTRIES", "ACHV_KNOW_NORTH_AMERICA_COUNTRIES",
    "ACHV_KNOW_SOUTH_AMERICA_COUNTRIES", "ACHV_KNOW_OCEANIA_COUNTRIES",
    "ACHV_KNOW_ALL_COUNTRIES",    "ACHV_GEO_ALL_SATELLITE_PLACES",
    "ACHV_GEO_ALL_WATER_PLACES",  "ACHV_GEO_ALL_SOLAR_TERMS",
    "ACHV_HIS_ALL_EVENTS",        "ACHV_KNOW_ALL_MODELS",
    "ACHV_KNOW_ALL_GREETINGS",    "ACHV_QUIZ_CHALLENGE_1500",
    "ACHV_QUIZ_CHALLENGE_3000",   "ACHV_QUIZ_CHALLENGE_5000",
    "ACHV_QUIZ_CHALLENGE_8000",   "ACHV_QUIZ_ASK_FOR_HELP",
    "ACHV_EARTH_ROTATE_7200",     "ACHV_DINO_ALL_DINOSAURS",
};
constexpr std::array<const char*, kTaskIdCount> kTaskNames = {"TASK_DAILY_SIGNIN", "TASK_WEEKLY_WX_SHARE", "TASK_DAILY_QUIZ"};
constexpr std::array<const char*, 6> kRewardNames = {"REWARD_GEO_TRIAL",      "REWARD_FLAGS_COURSE",   "REWARD_SOLAR_TERMS_COURSE",
                                                     "REWARD_WONDERS_COURSE", "REWARD_HISTORY_COURSE", "REWARD_DINO_COURSE"};

template <std::size_t N>
std::string NameAt(const std::array<const char*, N>& names, int index) {
    // The index is checked as a signed int before the cast, so -1 or, for the 26 achievements, 26
    // gives an empty string.
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : std::string();
}

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<const char*, N>& names, std::string_view name) {
    // The whole name must match, case included: "TASK_DAILY_QUIZ" is found at index 2 and becomes
    // that TaskIds value, while an unknown or empty name gives none.
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string ToName(AchievementIds id) { return NameAt(kAchievementNames, static_cast<int>(id)); }
std::string ToName(TaskIds id) { return NameAt(kTaskNames, static_cast<int>(id)); }
std::string ToName(RewardIds id) { return NameAt(kRewardNames, static_cast<int>(id)); }
std::optional<AchievementIds> AchievementIdFromName(std::string_view name) { return FromName<AchievementIds>(kAchievementNames, name); }
std::optional<TaskIds> TaskIdFromName(std::string_view name) { return FromName<TaskIds>(kTaskNames, name); }

}  // namespace zel::ZelUserActivityManagerTypes
