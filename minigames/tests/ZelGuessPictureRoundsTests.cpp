/*
 * Checks how quiz text tables become answer lists and how those lists become rounds. The static
 * parsers and drawing helpers are called directly with small inputs, while the fixture's tests
 * fill a manager's tables, call AllocateGameRounds and read gameRounds back. Tables have to be in
 * place before that call, since the rounds are built from them there. Because the draws are
 * random, the tests repeat them or check loose bounds and properties that hold for each outcome.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelConstants.h"
#include "minigames/ZelGuessPictureManager.h"

namespace {

using namespace zel;
using Corvana::Math::CvnAnimationCurveAsset;
using zel::engine::AnimationCurve;
using zel::engine::Random;

class GuessPictureRoundsTest : public zel::engine::testing::EngineTest {
protected:
    // The base set-up runs first because Create depends on the engine fixture. The manager gets no
    // tables here, so each test has to fill the one its game type reads.
    void SetUp() override {
        EngineTest::SetUp();
        manager = Create("GuessPictureManager")->AddComponent<ZelGuessPictureManager>();
    }
    // A flag table of n rows named "国0" ... with difficulties 1..5 in turn.
    static std::vector<GuessPictureAnswer> Flags(int n) {
        // The difficulty 1 + i % 5 repeats every five rows: row 7 gets 1 + 2 = 3, and 30 rows hold
        // six of each difficulty.
        std::vector<GuessPictureAnswer> rows;
        for (int i = 0; i < n; ++i) rows.emplace_back("国" + std::to_string(i), 1 + i % 5);
        return rows;
    }
    // Nothing in the fixture deletes this pointer; the component hangs on the game object made in
    // SetUp.
    ZelGuessPictureManager* manager = nullptr;
};

TEST(GuessPictureTablesTest, PlaceLinesKeepOnlyWellFormedDistinctWrongAnswers) {
    // In the first line, 长城 is skipped as its own correct answer, 泰姬陵 for a difficulty that is no
    // number, 马丘比丘 for a third field, and the empty and one-field entries for their shape. Blanks
    // around a name or number are trimmed, so 斗兽场 counts. The blank line and the line without a
    // colon give no place at all.
    const auto places = ZelGuessPictureManager::ParsePlacesAnswers(
        "长城:金字塔,2;长城,1;泰姬陵,x;马丘比丘,3,4;金字塔,5; 斗兽场 , 1 ;;一个字段\r\n"
        "\n   \n"
        "没有冒号的行\n"
        "大熊猫:袋鼠,1:多余部分,2\n"
        "京剧:,1;坏\n");
    // Fatal on purpose: the checks below index the vector, which would be out of bounds if a place
    // were missing.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].CorrectAnswer, "长城");
    // Sorted by difficulty; the repeated 金字塔 keeps its first difficulty.
    EXPECT_EQ(places[0].WrongAnswers, (std::vector<GuessPictureAnswer>{{"斗兽场", 1}, {"金字塔", 2}}));
    // Only the part after the first ":" is read.
    EXPECT_EQ(places[1].WrongAnswers, (std::vector<GuessPictureAnswer>{{"袋鼠", 1}}));
    // A line whose entries are all skipped still gives a place.
    EXPECT_EQ(places[2].CorrectAnswer, "京剧");
    EXPECT_TRUE(places[2].WrongAnswers.empty());
}

TEST(GuessPictureTablesTest, FlagAndCityRowsFollowTheirFormats) {
    // A row needs exactly a name and a whole number. 德国 has too few fields, 美国 too many, and 二 is
    // no digit, so these three go; the "\r", outer blanks and a plus sign are accepted.
    const auto flags = ZelGuessPictureManager::ParseCountryFlagDifficulty("中国,1\r\n法国, 2\n德国\n日本,二\n美国,1,2\n 英国 , +3 \n");
    EXPECT_EQ(flags, (std::vector<GuessPictureAnswer>{{"中国", 1}, {"法国", 2}, {"英国", 3}}));

    // The five fields are name, picture key, caption, difficulty and the Chinese-city mark. 罗马 has
    // four fields and 京都 a difficulty that is no number, so three of the five rows remain.
    const auto cities = ZelGuessPictureManager::ParseCityDifficulty(
        "成都,chengdu,大熊猫的故乡,1,1\n"
        "东京,tokyo,东京塔,1,2\n"
        "巴黎,paris,塞纳河,2,0\n"
        "罗马,rome,斗兽场,2\n"
        "京都,kyoto,神社,难,0\n");
    ASSERT_EQ(cities.size(), 3u);
    EXPECT_TRUE(cities[0].isChineseCity);
    EXPECT_EQ(cities[0].caption, "大熊猫的故乡");
    // Only the value 1 marks a Chinese city.
    EXPECT_FALSE(cities[1].isChineseCity);
    EXPECT_FALSE(cities[2].isChineseCity);
    EXPECT_EQ(cities[2].difficulty, 2);
}

TEST_F(GuessPictureRoundsTest, EveryFlagRowIsTheAnswerOfExactlyOneRound) {
    manager->countryFlagsDifficulty = Flags(30);
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    ASSERT_EQ(manager->TotalRounds(), 30);
    // A multiset keeps repeats, so a flag asked twice shows up as a count of 2, which a plain set
    // would hide.
    std::multiset<std::string> answers;
    for (int i = 0; i < 30; ++i) {
        const GuessPictureGameRound& r = *manager->gameRounds[static_cast<std::size_t>(i)];
        // Round numbers start at 1 while the vector starts at 0.
        EXPECT_EQ(r.RoundNumber, i + 1);
        EXPECT_EQ(r.GameType, GuessPictureGameType::CountryFlag);
        EXPECT_NE(r.WrongAnswers[0], r.CorrectAnswer);
        EXPECT_NE(r.WrongAnswers[1], r.CorrectAnswer);
        EXPECT_NE(r.WrongAnswers[0], r.WrongAnswers[1]);
        // No catalogue here: no flag picture.
        EXPECT_FALSE(r.PictureSprite.IsSet());
        // The correct answer comes first here, so whoever shows the answers has to mix them.
        EXPECT_EQ(r.AllAnswers()[0], r.CorrectAnswer);
        answers.insert(r.CorrectAnswer);
    }
    for (const auto& [name, d] : Flags(30)) EXPECT_EQ(answers.count(name), 1u) << name;
    EXPECT_EQ(manager->GetCurrentGameType(), GuessPictureGameType::CountryFlag);
    // Allocating for None drops the 30 rounds of the earlier call instead of keeping them.
    manager->AllocateGameRounds(GuessPictureGameType::None);
    EXPECT_EQ(manager->TotalRounds(), 0);
}

TEST_F(GuessPictureRoundsTest, RoundsDriftFromEasyToHardAlongTheCurve) {
    std::vector<GuessPictureAnswer> rows;
    // Ten difficulties with six flags each give a table mean of 5.5, the value both ends would
    // hover around without the curve.
    for (int i = 0; i < 60; ++i) rows.emplace_back("国" + std::to_string(i), 1 + i % 10);
    manager->countryFlagsDifficulty = rows;
    // The curve's time runs over the round index: 0 for the first of the 60 rounds, 1 for the last
    // at index 59.
    manager->countryDifficultyIndexCurve = CvnAnimationCurveAsset(AnimationCurve::Linear(0, 0, 59, 1));
    std::map<std::string, int> difficulty(rows.begin(), rows.end());
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    ASSERT_EQ(manager->TotalRounds(), 60);
    // Means over the first and last 15 rounds smooth out single draws. The limits 4.0 and 7.0
    // leave room on both sides of 5.5, because each flag is used once and the easy ones run out.
    double early = 0, late = 0;
    for (int i = 0; i < 15; ++i) {
        early += difficulty[manager->gameRounds[static_cast<std::size_t>(i)]->CorrectAnswer];
        late += difficulty[manager->gameRounds[static_cast<std::size_t>(45 + i)]->CorrectAnswer];
    }
    EXPECT_LT(early / 15, 4.0);
    EXPECT_GT(late / 15, 7.0);
}

TEST(GuessPictureDrawsTest, TargetsAndWeights) {
    // The last two arguments are the lowest and highest difficulty, and the target stays inside
    // them: the first case lands on 9, the second on 2.
    EXPECT_EQ(ZelGuessPictureManager::DifficultyTarget(0.3f, 1.0f, 2, 9), 9);
    EXPECT_EQ(ZelGuessPictureManager::DifficultyTarget(0.0f, 0.0f, 2, 9), 2);
    // Truncated towards zero: 0.5 * 7 + 2 = 5.5 gives 5.
    EXPECT_EQ(ZelGuessPictureManager::DifficultyTarget(0.5f, 0.0f, 2, 9), 5);
    // Weights add up to 1 and fall with the distance from the target, here 1, so difficulty 1
    // outweighs 2 and 2 outweighs 3.
    const auto w = ZelGuessPictureManager::DifficultyWeights({1, 2, 3}, 1, 8.0f, 1, 3);
    EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-12);
    EXPECT_GT(w[0], w[1]);
    EXPECT_GT(w[1], w[2]);
    // One difficulty for all: equal weights, not 0 / 0.
    const auto same = ZelGuessPictureManager::DifficultyWeights({4, 4, 4, 4}, 4, 8.0f, 4, 4);
    for (double x : same) EXPECT_DOUBLE_EQ(x, 0.25);

    Random random(11);
    // With the whole weight on the last entry, the result is index 2 whatever number is drawn.
    EXPECT_EQ(ZelGuessPictureManager::SelectIndexByProbability({0, 0, 1}, random), 2);
    EXPECT_EQ(ZelGuessPictureManager::SelectIndexByProbability({}, random), -1);
    // NaN weights offer no usable sum, so the answer must be -1, the same as for an empty list,
    // and not some index a caller would then use.
    const double nan = std::nan("");
    EXPECT_EQ(ZelGuessPictureManager::SelectIndexByProbability({nan, nan}, random), -1);
}

// Too few candidates never loop: a draw takes from what is left, or gives nothing.
TEST(GuessPictureDrawsTest, ExcludingDrawsEndWithNothingLeft) {
    Random random(3);
    for (int k = 0; k < 50; ++k) {
        // Indices 1 and 2 of the three are excluded, which leaves 0 as the sole possible result on
        // each try.
        const int i = ZelGuessPictureManager::RandomIndexExcluding(1, 3, 2, random);
        EXPECT_EQ(i, 0);
    }
    // Three ways to run dry: both of two indices excluded, the single index excluded, and a count
    // of zero. An exclusion of -1 matches no index.
    EXPECT_EQ(ZelGuessPictureManager::RandomIndexExcluding(0, 2, 1, random), -1);
    EXPECT_EQ(ZelGuessPictureManager::RandomIndexExcluding(0, 1, -1, random), -1);
    EXPECT_EQ(ZelGuessPictureManager::RandomIndexExcluding(-1, 0, -1, random), -1);
    for (int k = 0; k < 50; ++k) {
        // The first call has one name to avoid; the second also avoids the city just drawn. That
        // chain is how two different wrong answers come about.
        const std::string a = ZelGuessPictureManager::RandomCityExcluding(true, "上海", "", random);
        const std::string b = ZelGuessPictureManager::RandomCityExcluding(true, "上海", a, random);
        EXPECT_NE(a, "上海");
        EXPECT_NE(b, a);
        EXPECT_NE(b, "上海");
    }
}

// A name the flag table holds twice is still the correct answer, never a wrong one beside it.
TEST_F(GuessPictureRoundsTest, AFlagNameListedTwiceIsNeverItsOwnWrongAnswer) {
    // Four rows hold three distinct names, so the comparison has to go by name. By row index, the
    // second 中国 would pass as a wrong answer to the first, or both could stand side by side.
    manager->countryFlagsDifficulty = {{"中国", 1}, {"中国", 2}, {"法国", 1}, {"巴西", 3}};
    for (int k = 0; k < 40; ++k) {
        manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
        // Both 中国 rows still get a round of their own; a repeated name limits the wrong answers,
        // not the number of rounds.
        ASSERT_EQ(manager->TotalRounds(), 4);
        for (const auto& round : manager->gameRounds) {
            EXPECT_NE(round->WrongAnswers[0], round->CorrectAnswer);
            EXPECT_NE(round->WrongAnswers[1], round->CorrectAnswer);
            EXPECT_NE(round->WrongAnswers[0], round->WrongAnswers[1]);
        }
    }
    // Two distinct names only: no round can have two wrong answers.
    manager->countryFlagsDifficulty = {{"中国", 1}, {"中国", 2}, {"法国", 1}};
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    EXPECT_EQ(manager->TotalRounds(), 0);
}

TEST_F(GuessPictureRoundsTest, TablesTooSmallForTwoWrongAnswersGiveNoRounds) {
    // A round needs three different names. Two flags leave one wrong answer, a single flag leaves
    // none, and an empty table has no correct answer either.
    manager->countryFlagsDifficulty = Flags(2);
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    EXPECT_EQ(manager->TotalRounds(), 0);
    manager->countryFlagsDifficulty = Flags(1);
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    EXPECT_EQ(manager->TotalRounds(), 0);
    manager->countryFlagsDifficulty.clear();
    manager->AllocateGameRounds(GuessPictureGameType::CountryFlag);
    EXPECT_EQ(manager->TotalRounds(), 0);
    // A single place without wrong answers has nobody to borrow from.
    manager->placesAnswers = ZelGuessPictureManager::ParsePlacesAnswers("长城:\n");
    manager->AllocateGameRounds(GuessPictureGameType::Place);
    EXPECT_EQ(manager->TotalRounds(), 0);
}

TEST_F(GuessPictureRoundsTest, PlaceWrongAnswersAreDrawnWithoutReplacementAndBorrowedWhenShort) {
    // The three places cover the cases in turn: enough own wrong answers, one own and one
    // borrowed, and both borrowed.
    manager->placesAnswers = ZelGuessPictureManager::ParsePlacesAnswers(
        "长城:金字塔,1;泰姬陵,1;斗兽场,1\n"
        "大熊猫:袋鼠,2\n"
        "京剧:\n");
    for (int k = 0; k < 30; ++k) {
        manager->AllocateGameRounds(GuessPictureGameType::Place);
        ASSERT_EQ(manager->TotalRounds(), 3);
        for (const auto& round : manager->gameRounds) {
            EXPECT_NE(round->WrongAnswers[0], round->WrongAnswers[1]) << round->CorrectAnswer;
            EXPECT_NE(round->WrongAnswers[0], round->CorrectAnswer);
            EXPECT_NE(round->WrongAnswers[1], round->CorrectAnswer);
            EXPECT_FALSE(round->WrongAnswers[0].empty());
            EXPECT_FALSE(round->WrongAnswers[1].empty());
            // Borrowing tops up and does not replace: 袋鼠, the one wrong answer listed for this
            // place, must appear in one of the two slots.
            if (round->CorrectAnswer == "大熊猫") {
                EXPECT_TRUE(round->WrongAnswers[0] == "袋鼠" || round->WrongAnswers[1] == "袋鼠");
            }
            // No catalogue: no picture key.
            EXPECT_TRUE(round->PictureRawImageAddressableKey.empty());
        }
    }
    // Equal difficulties and a draw of r = 0 never take the same answer twice.
    std::array<int, 2> difficulties{};
    Random zero(0);
    const auto two = manager->SelectPlaceTypeWrongAnswers({{"甲", 3}, {"乙", 3}}, 0.0f, difficulties, zero);
    EXPECT_NE(two[0], two[1]);
    EXPECT_FALSE(two[1].empty());
    // The second slot stays empty although placesAnswers still holds other places, so borrowing is
    // a step outside this method, and its callers must expect an empty string.
    const auto one = manager->SelectPlaceTypeWrongAnswers({{"甲", 3}}, 0.5f, difficulties, zero);
    EXPECT_EQ(one[0], "甲");
    EXPECT_TRUE(one[1].empty());
}

TEST_F(GuessPictureRoundsTest, CityRoundsTakeWrongAnswersFromTheirKindsList) {
    // One city of each kind: the last field is 1 for 成都 and 2 for 纽约, so the latter counts as not
    // Chinese.
    manager->cityDifficulty = ZelGuessPictureManager::ParseCityDifficulty("成都,chengdu,大熊猫的故乡,1,1\n纽约,newyork,自由女神像,2,2\n");
    const auto& china = ZelConstants::kGuessPictureChineseCandidateCities;
    const auto& world = ZelConstants::kGuessPictureNonChineseCandidateCountries;
    for (int k = 0; k < 20; ++k) {
        manager->AllocateGameRounds(GuessPictureGameType::City);
        ASSERT_EQ(manager->TotalRounds(), 2);
        for (const auto& round : manager->gameRounds) {
            const auto& list = round->CorrectAnswer == "成都" ? china : world;
            // Wrong answers come from the fixed candidate lists, not from the city table, which is
            // why two rows are enough for two rounds.
            for (const std::string& wrong : round->WrongAnswers) EXPECT_NE(std::find(list.begin(), list.end(), wrong), list.end()) << wrong;
            EXPECT_NE(round->WrongAnswers[0], round->CorrectAnswer);
            EXPECT_NE(round->WrongAnswers[0], round->WrongAnswers[1]);
            if (round->CorrectAnswer == "纽约") {
                // The key wraps the row's second field, so newyork becomes
                // guessCity_newyork_image; the third field becomes the text with the picture.
                EXPECT_EQ(round->PictureRawImageAddressableKey, "guessCity_newyork_image");
                EXPECT_EQ(round->PictureText, "自由女神像");
            }
        }
    }
}

}  // namespace
