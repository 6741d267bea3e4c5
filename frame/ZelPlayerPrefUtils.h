#pragma once
// The stored preferences outside the user's settings: privacy consent, practice-quiz settings,
// prompts shown, launch and play-time counters, mini-game best scores, jigsaw progress and the
// date of the last version check. Nothing here is written by default; a missing key reads as
// its default.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/ZelDateTime.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

// Passed jigsaw puzzles of a category: item id and passed difficulty, in the order in which
// the places were first passed.
using ZelJigsawPassedDifficulties = std::vector<std::pair<std::string, int>>;

class ZelPlayerPrefUtils {
public:
    // The jigsaw progress key of each category that has one (every category but Country).
    static const std::map<eZelPlaceCategory, std::string> kKeys_jigsawCategoryProgress;

    static bool HasSignedAgreement();
    static void SetPrivacyHasSigned();

    static int GetQuizPracticeMatchDifficultySetting();
    static void SetQuizPracticeMatchDifficultySetting(int value);
    static int GetQuizPracticeMatchCategorySetting();
    static void SetQuizPracticeMatchCategorySetting(int value);
    static int GetQuizPracticeNumberOfQuestionsSetting();
    static void SetQuizPracticeNumberOfQuestionsSetting(int value);
    // -1 means no time limit.
    static int GetQuizPracticTimeOutSetting();
    static void SetQuizPracticeTimeDurationSetting(int value);
    // Readers treat > 0 as on.
    static int GetQuizPracticeMatchShowAnswerSetting();
    static void SetQuizPracticeShowAnswerSetting(int value);

    static std::string GetRatingMenuShowedForVersion();
    static void SetRatingMenuShowedForVersion(const std::string& version);

    static bool GetAndroidEverRequestedPermission();
    static void SetAndroidEverRequestedPermission(bool requested);

    static int GetNumOfAppLaunches();
    static void UpdateNumOfAppLaunches();

    static float GetLifetimeGameLength();
    static void SetLifetimeGameLength(float seconds);

    static bool HasEverShownPatronPage();
    static void SetHasEverShownPatronPage(bool shown);

    static int GetMiniGameGuessPictureFlagMaxScore();
    static int GetMiniGameGuessPicturePlaceMaxScore();
    static int GetMiniGameGuessPictureCityMaxScore();
    // Stores the score when it beats the stored best; false (and nothing written) otherwise.
    static bool TrySetMiniGameGuessPictureFlagMaxScore(int score);
    static bool TrySetMiniGameGuessPicturePlaceMaxScore(int score);
    static bool TrySetMiniGameGuessPictureCityMaxScore(int score);

    // The stored progress text; empty for a category without a key or nothing stored.
    static std::string GetJigsawCategoryProgress(eZelPlaceCategory category);
    // The progress read into item ids and difficulties. Entries that are not "id:number" are
    // skipped; an id named twice keeps its first place and its higher difficulty.
    static ZelJigsawPassedDifficulties GetJigsawPassedDifficultyDictionary(eZelPlaceCategory category);
    // Records a passed puzzle unless the item already holds that difficulty or a higher one.
    // Categories without a key are ignored; an id holding ":" or ";" is refused.
    static void AddJigsawCategoryProgress(eZelPlaceCategory category, const std::string& itemId, int difficulty);
    // Entries written as id ":" difficulty ";", in the given order.
    static std::string GetJigsawCategoryProgressString(const ZelJigsawPassedDifficulties& passed);

    // The smallest date-time when never stored or unreadable.
    static ZelDateTime GetLastVersionCheckDate();
    // Stores the server clock's UTC+8 now.
    static void UpdateLastVersionCheckDate();

    // The stored form of the version-check date: "MM-yyyy-dd-HH-mm-ss".
    static std::string FormatVersionCheckDate(ZelDateTime time);
    // Exactly that form with a real date, else nothing.
    static std::optional<ZelDateTime> ParseVersionCheckDate(std::string_view text);
};

}  // namespace zel
