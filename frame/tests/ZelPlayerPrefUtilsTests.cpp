/*
 * Pins how player settings, mini-game scores and jigsaw progress are kept in the preference store:
 * key names, stored forms and the defaults for absent keys. Tests write through ZelPlayerPrefUtils
 * and read the raw keys through PlayerPrefs, or plant raw text and read it back through the
 * utility, so a change on either side shows up. The fixture gives each of its tests a new engine
 * with persistence off, so the store starts empty. The last test checks the date text alone and
 * needs no engine.
 */
#include "frame/ZelPlayerPrefUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

using namespace zel;
using namespace zel::engine;

namespace {

class ZelPlayerPrefUtilsTest : public ::testing::Test {
protected:
    // Static, because it is called while the fixture is still being constructed, to initialise the
    // engine member.
    static EngineConfig Config() {
        EngineConfig config;
        config.persistPreferences = false;
        return config;
    }
    // Counts keys of every kind, which lets a test prove that a call stored nothing.
    std::size_t StoredKeys() { return engine.Preferences().Values().size(); }

    // Lives as long as the test body. The static preference calls work on its store without being
    // handed the engine.
    Engine engine{Config()};
};

}  // namespace

TEST_F(ZelPlayerPrefUtilsTest, AFreshStoreReadsTheDefaultsAndWritesNothing) {
    EXPECT_FALSE(ZelPlayerPrefUtils::HasSignedAgreement());
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeMatchDifficultySetting(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeMatchCategorySetting(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeNumberOfQuestionsSetting(), 10);
    // Unlike most defaults here, an unset time limit reads as -1, so it differs from a stored 0.
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting(), -1);
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticeMatchShowAnswerSetting(), 1);
    EXPECT_EQ(ZelPlayerPrefUtils::GetRatingMenuShowedForVersion(), "");
    EXPECT_FALSE(ZelPlayerPrefUtils::GetAndroidEverRequestedPermission());
    EXPECT_EQ(ZelPlayerPrefUtils::GetNumOfAppLaunches(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetLifetimeGameLength(), 0.0f);
    EXPECT_FALSE(ZelPlayerPrefUtils::HasEverShownPatronPage());
    EXPECT_EQ(ZelPlayerPrefUtils::GetMiniGameGuessPictureFlagMaxScore(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetMiniGameGuessPicturePlaceMaxScore(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetMiniGameGuessPictureCityMaxScore(), 0);
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawCategoryProgress(eZelPlaceCategory::Animal), "");
    EXPECT_EQ(ZelPlayerPrefUtils::GetLastVersionCheckDate(), kZelMinDateTime);
    // Reading a default must not store it, or a later change of the default would not reach this
    // player.
    EXPECT_EQ(StoredKeys(), 0u);
}

TEST_F(ZelPlayerPrefUtilsTest, KeysAndStoredForms) {
    ZelPlayerPrefUtils::SetPrivacyHasSigned();
    ZelPlayerPrefUtils::SetQuizPracticeMatchDifficultySetting(2);
    ZelPlayerPrefUtils::SetQuizPracticeMatchCategorySetting(3);
    ZelPlayerPrefUtils::SetQuizPracticeNumberOfQuestionsSetting(20);
    ZelPlayerPrefUtils::SetQuizPracticeTimeDurationSetting(15);
    // The default is 1, so a stored 0 has to be told apart from a missing key.
    ZelPlayerPrefUtils::SetQuizPracticeShowAnswerSetting(0);
    ZelPlayerPrefUtils::SetRatingMenuShowedForVersion("1.2.9");
    ZelPlayerPrefUtils::SetAndroidEverRequestedPermission(true);
    ZelPlayerPrefUtils::SetLifetimeGameLength(12.5f);
    ZelPlayerPrefUtils::SetHasEverShownPatronPage(true);
    ZelPlayerPrefUtils::UpdateNumOfAppLaunches();
    ZelPlayerPrefUtils::UpdateNumOfAppLaunches();

    EXPECT_EQ(PlayerPrefs::GetInt("HasSignedPrivacy"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("QuizPracticeMode_Difficulty"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("QuizPracticeMode_Category"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("QuizPracticeMode_NumberOfQuestions"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("QuizPracticeMode_TimeDuration"), 15);
    EXPECT_EQ(ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting(), 15) << "one key for both names";
    // A fallback of 9 proves the key exists: a missing key would return 9, not 0.
    EXPECT_EQ(PlayerPrefs::GetInt("QuizPracticeMode_ShowAnswer", 9), 0);
    EXPECT_EQ(PlayerPrefs::GetString("RatingMenuShowedForVersion"), "1.2.9");
    EXPECT_EQ(PlayerPrefs::GetInt("androidEverRequestedPermission"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("LifeTimeGameLength"), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("EverShownPatronPage"), 1);
    // Each call adds one to the stored count, which starts at 0 when the key is absent.
    EXPECT_EQ(PlayerPrefs::GetInt("NumOfAppLaunches"), 2);
    EXPECT_TRUE(ZelPlayerPrefUtils::HasSignedAgreement());

    ZelPlayerPrefUtils::SetHasEverShownPatronPage(false);
    EXPECT_FALSE(ZelPlayerPrefUtils::HasEverShownPatronPage());
    EXPECT_EQ(PlayerPrefs::GetInt("EverShownPatronPage", 9), 0) << "stored as 0, not deleted";
}

TEST_F(ZelPlayerPrefUtilsTest, BestScoresOnlyRise) {
    // Returns true because 30 beats the default of 0.
    EXPECT_TRUE(ZelPlayerPrefUtils::TrySetMiniGameGuessPictureFlagMaxScore(30));
    EXPECT_FALSE(ZelPlayerPrefUtils::TrySetMiniGameGuessPictureFlagMaxScore(30)) << "an equal score is no record";
    EXPECT_FALSE(ZelPlayerPrefUtils::TrySetMiniGameGuessPictureFlagMaxScore(10));
    EXPECT_EQ(PlayerPrefs::GetInt("miniGame_guessPicture_flag_maxScore"), 30);
    EXPECT_FALSE(ZelPlayerPrefUtils::TrySetMiniGameGuessPicturePlaceMaxScore(0)) << "0 does not beat the default";
    // A rejected score leaves no key behind.
    EXPECT_FALSE(PlayerPrefs::HasKey("miniGame_guessPicture_place_maxScore"));
    // Each game keeps its own key, so 5 is a record here although the flag game stands at 30.
    EXPECT_TRUE(ZelPlayerPrefUtils::TrySetMiniGameGuessPictureCityMaxScore(5));
    EXPECT_EQ(PlayerPrefs::GetInt("miniGame_guessPicture_city_maxScore"), 5);
    EXPECT_EQ(ZelPlayerPrefUtils::GetMiniGameGuessPictureFlagMaxScore(), 30);
}

TEST_F(ZelPlayerPrefUtilsTest, JigsawProgressKeepsOrderAndTheHigherDifficulty) {
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Wonder, "A", 1);
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Wonder, "B", 2);
    // A lower difficulty than the stored 1 is ignored.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Wonder, "A", 0);
    // Each entry is written as id, colon, difficulty and a closing semicolon, in the order the ids
    // were first added.
    EXPECT_EQ(PlayerPrefs::GetString("miniGame_jigsaw_wonder_progress"), "A:1;B:2;");
    // Raising A changes its number but keeps it ahead of B.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Wonder, "A", 2);
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawCategoryProgress(eZelPlaceCategory::Wonder), "A:2;B:2;");
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory::Wonder),
              (ZelJigsawPassedDifficulties{{"A", 2}, {"B", 2}}));

    // Country has no jigsaw progress: adding is dropped, and reading gives an empty result.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Country, "China", 3);
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawCategoryProgress(eZelPlaceCategory::Country), "");
    EXPECT_TRUE(ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory::Country).empty());

    const std::vector<std::pair<eZelPlaceCategory, std::string>> keys = {
        {eZelPlaceCategory::Animal, "miniGame_jigsaw_animal_progress"},
        {eZelPlaceCategory::Scenery, "miniGame_jigsaw_scenery_progress"},
        {eZelPlaceCategory::People, "miniGame_jigsaw_people_progress"},
        {eZelPlaceCategory::Transport, "miniGame_jigsaw_transport_progress"},
        {eZelPlaceCategory::Culture, "miniGame_jigsaw_culture_progress"},
    };
    for (const auto& [category, key] : keys) {
        ZelPlayerPrefUtils::AddJigsawCategoryProgress(category, "x", 3);
        EXPECT_EQ(PlayerPrefs::GetString(key), "x:3;") << key;
    }
    // The Wonder key from above plus the five in the list.
    EXPECT_EQ(StoredKeys(), 6u) << "Country wrote nothing";
}

// A store damaged or written by another version: unreadable entries are skipped (and
// reported), a repeated id keeps its first place and its higher difficulty.
TEST_F(ZelPlayerPrefUtilsTest, DamagedJigsawProgressIsReadSoundly) {
    // Entry by entry: A:1 is read, broken has no colon, B:x has no number, A:3 raises A in its
    // first place, C:2:9 has a colon too many, and D:2 is accepted without its closing semicolon.
    PlayerPrefs::SetString("miniGame_jigsaw_animal_progress", "A:1;broken;B:x;A:3;C:2:9;D:2");
    LogCapture capture;
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory::Animal),
              (ZelJigsawPassedDifficulties{{"A", 3}, {"D", 2}}));
    // The three unreadable entries together give one warning, which names the key.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "miniGame_jigsaw_animal_progress"), 1);

    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "E", 1);
    // Adding writes back what could be parsed, so the damaged entries vanish from the store and A
    // appears once.
    EXPECT_EQ(PlayerPrefs::GetString("miniGame_jigsaw_animal_progress"), "A:3;D:2;E:1;");

    // A separator inside an id would make the stored text unreadable, so such ids are refused with
    // an error and the store stays as it was.
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "bad:id", 1);
    ZelPlayerPrefUtils::AddJigsawCategoryProgress(eZelPlaceCategory::Animal, "bad;id", 1);
    EXPECT_EQ(PlayerPrefs::GetString("miniGame_jigsaw_animal_progress"), "A:3;D:2;E:1;");
    EXPECT_EQ(capture.Count(LogLevel::Error, "holds ':' or ';'"), 2);
}

TEST_F(ZelPlayerPrefUtilsTest, ProgressStringFollowsTheGivenOrder) {
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawCategoryProgressString({}), "");
    // The list is not sorted: z stays ahead of a.
    EXPECT_EQ(ZelPlayerPrefUtils::GetJigsawCategoryProgressString({{"z", 3}, {"a", 1}}), "z:3;a:1;");
}

TEST_F(ZelPlayerPrefUtilsTest, VersionCheckDateIsStoredAsMonthYearDayTime) {
    // The leap day and late hour make the shift to UTC+8 cross both a day and a month. The 750 ms
    // are there to be dropped, as the text ends at whole seconds.
    engine.GetManualClock()->SetUtcNow(std::chrono::sys_days(std::chrono::year(2024) / 2 / 29) + std::chrono::hours(17) +
                                       std::chrono::minutes(4) + std::chrono::seconds(9) + std::chrono::milliseconds(750));
    ZelPlayerPrefUtils::UpdateLastVersionCheckDate();
    // UTC+8 of 17:04:09 on 29 February is 01:04:09 on 1 March.
    EXPECT_EQ(PlayerPrefs::GetString("LastVersionCheckDate"), "03-2024-01-01-04-09");
    // The date reads back as the UTC+8 time that was stored, with no shift back to UTC.
    EXPECT_EQ(ZelPlayerPrefUtils::GetLastVersionCheckDate(), MakeZelDateTime(2024, 3, 1, 1, 4, 9));

    PlayerPrefs::SetString("LastVersionCheckDate", "2024-03-01 01:04:09");
    EXPECT_EQ(ZelPlayerPrefUtils::GetLastVersionCheckDate(), kZelMinDateTime) << "another form counts as never";
}

TEST(ZelVersionCheckDateTest, ExactFormOnly) {
    struct Row {
        const char* text;
        bool valid;
    };
    // Covers the calendar as well as the layout: 29 February passes in 2024 but not in 2023. Month
    // 13 or 00, hour 24 and minute 60 fail, and so do a one-digit month, a trailing space, other
    // separators, a letter in the year and empty text.
    const std::vector<Row> rows = {
        {"02-2024-29-23-59-59", true}, {"12-0001-31-00-00-00", true}, {"02-2023-29-00-00-00", false},
        {"13-2024-01-00-00-00", false}, {"00-2024-01-00-00-00", false}, {"01-2024-01-24-00-00", false},
        {"01-2024-01-00-60-00", false}, {"1-2024-01-00-00-00", false},  {"01-2024-01-00-00-00 ", false},
        {"01/2024/01/00/00/00", false}, {"01-20x4-01-00-00-00", false}, {"", false},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelPlayerPrefUtils::ParseVersionCheckDate(row.text).has_value(), row.valid) << row.text;
    // The year is padded to four digits, so 987 becomes 0987 and the text can be parsed again.
    EXPECT_EQ(ZelPlayerPrefUtils::FormatVersionCheckDate(MakeZelDateTime(987, 7, 4, 5, 6, 7)), "07-0987-04-05-06-07");
    EXPECT_EQ(ZelPlayerPrefUtils::ParseVersionCheckDate("07-0987-04-05-06-07"), MakeZelDateTime(987, 7, 4, 5, 6, 7));
}
