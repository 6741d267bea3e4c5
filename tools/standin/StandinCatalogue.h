#pragma once
// What the stand-in web service answers from (data/Service/StandinCatalogue.json): the catalogues
// of achievements, tasks, levels and rewards with their scores, prices and redeem codes, the
// sign-in identities it accepts, and the sample players of its leaderboards.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::standin {

struct CatalogueAchievement {
    std::string id;
    int score = 0;
};

enum class TaskReset { Daily, Weekly };

struct CatalogueTask {
    std::string id;
    int score = 0;
    TaskReset reset = TaskReset::Daily;
};

struct CatalogueLevel {
    int score = 0;
    std::string name;
};

struct CatalogueReward {
    std::string id;
    int points = 0;
    // Handed out in order; once they are used up, codes are made up.
    std::vector<std::string> codes;
};

// A sign-in the service accepts: the WeChat union id with the access token WeChat gave for it.
struct CatalogueIdentity {
    std::string platform;
    std::string unionid;
    std::string accessToken;
    std::string nickName;
    // The name of its head image (served as /headimgs/<head>.jpg).
    std::string head;
};

struct CataloguePlayer {
    int userId = 0;
    std::string nickName;
    std::string platform;
    std::string head;
    int historyScore = 0;
    int historyRound = 0;
    // Seeded again at the start of every week.
    int weeklyScore = 0;
    int weeklyRound = 0;
};

struct StandinCatalogue {
    std::vector<CatalogueAchievement> achievements;
    std::vector<CatalogueTask> tasks;
    std::vector<CatalogueLevel> levels;
    std::vector<CatalogueReward> rewards;
    std::vector<CatalogueIdentity> identities;
    std::vector<CataloguePlayer> players;

    // None, with the reason (file and field), for a file that cannot be used.
    static std::optional<StandinCatalogue> FromFile(const std::filesystem::path& file, std::string* error);
    static std::optional<StandinCatalogue> FromJsonText(const std::string& text, const std::string& file, std::string* error);
};

}  // namespace zel::standin
