#pragma once
// The ids of achievements, tasks and rewards, which travel to the web service as their names
// ("ACHV_KNOW_WONDERS"). The user activity manager re-exports them as its nested enumerations.

#include <optional>
#include <string>
#include <string_view>

namespace zel::ZelUserActivityManagerTypes {

enum class AchievementIds : int {
    ACHV_KNOW_WONDERS = 0,
    ACHV_KNOW_TRANSPORTS = 1,
    ACHV_KNOW_CULTURES = 2,
    ACHV_KNOW_ANIMALS = 3,
    ACHV_KNOW_PEOPLE = 4,
    ACHV_KNOW_SCENERIES = 5,
    ACHV_KNOW_ASIA_COUNTRIES = 6,
    ACHV_KNOW_AFRICA_COUNTRIES = 7,
    ACHV_KNOW_EUROPE_COUNTRIES = 8,
    ACHV_KNOW_NORTH_AMERICA_COUNTRIES = 9,
    ACHV_KNOW_SOUTH_AMERICA_COUNTRIES = 10,
    ACHV_KNOW_OCEANIA_COUNTRIES = 11,
    ACHV_KNOW_ALL_COUNTRIES = 12,
    ACHV_GEO_ALL_SATELLITE_PLACES = 13,
    ACHV_GEO_ALL_WATER_PLACES = 14,
    ACHV_GEO_ALL_SOLAR_TERMS = 15,
    ACHV_HIS_ALL_EVENTS = 16,
    ACHV_KNOW_ALL_MODELS = 17,
    ACHV_KNOW_ALL_GREETINGS = 18,
    ACHV_QUIZ_CHALLENGE_1500 = 19,
    ACHV_QUIZ_CHALLENGE_3000 = 20,
    ACHV_QUIZ_CHALLENGE_5000 = 21,
    ACHV_QUIZ_CHALLENGE_8000 = 22,
    ACHV_QUIZ_ASK_FOR_HELP = 23,
    ACHV_EARTH_ROTATE_7200 = 24,
    ACHV_DINO_ALL_DINOSAURS = 25,
};
inline constexpr int kAchievementIdCount = 26;

enum class TaskIds : int { TASK_DAILY_SIGNIN = 0, TASK_WEEKLY_WX_SHARE = 1, TASK_DAILY_QUIZ = 2 };
inline constexpr int kTaskIdCount = 3;

// One per redeemable reward of the sample content; nothing reads them.
enum class RewardIds : int {
    REWARD_GEO_TRIAL = 0,
    REWARD_FLAGS_COURSE = 1,
    REWARD_SOLAR_TERMS_COURSE = 2,
    REWARD_WONDERS_COURSE = 3,
    REWARD_HISTORY_COURSE = 4,
    REWARD_DINO_COURSE = 5,
};

// The value's name; empty for a value outside the enumeration.
std::string ToName(AchievementIds id);
std::string ToName(TaskIds id);
std::string ToName(RewardIds id);
std::optional<AchievementIds> AchievementIdFromName(std::string_view name);
std::optional<TaskIds> TaskIdFromName(std::string_view name);

}  // namespace zel::ZelUserActivityManagerTypes
