// The question generator: the layout of each category, bank questions by difficulty band, the
// nine kinds of country questions drawn by weight and band, the exclusion lists, and the inputs that
// must neither stall nor place an empty question.

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "quiz/tests/QuizTestSupport.h"

using namespace zel;
using namespace zel::quiztest;
using zel::engine::LogCapture;
using zel::engine::LogLevel;

namespace {

// Adds nothing to QuizTest and exists to give these tests a suite name of their own. The generator
// factory, the bank and the catalogue that the tests use are inherited or come from the test
// support header.
class GeneratorTest : public QuizTest {};

// A kind that is not in the list gets no entry, so comparing the whole map with an expected one
// also shows that no other kind was placed.
std::map<eQuizType, int> Types(const ZelQuizList& list) {
    std::map<eQuizType, int> types;
    for (const auto& q : list) ++types[q->QuizType()];
    return types;
}

// An ASSERT in a helper returns from the helper alone: the calling test records the failure and
// goes on. It also needs the void return type. A negative Answer such as -1 turns into a huge
// size_t and so fails the range check as well.
void ExpectWellFormed(const ZelQuizData& q) {
    ASSERT_FALSE(q.Question.empty());
    ASSERT_GE(q.Choices.size(), 2u);
    ASSERT_LT(static_cast<size_t>(q.Answer), q.Choices.size());
    // Equal texts fall together in the set: four choices with one of them doubled give 3 against
    // 4.
    std::set<std::string> distinct(q.Choices.begin(), q.Choices.end());
    EXPECT_EQ(distinct.size(), q.Choices.size()) << q.Question;
}

}  // namespace

TEST_F(GeneratorTest, EachKindAsksItsCountryWithFourDistinctChoices) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    struct Case {
        eQuizType type;
        const char* question;  // with 中国 / 北京 / China / Beijing for the country asked
        // A plain function pointer, so the lambdas stored here must capture nothing. It reads from
        // a country the text that a choice of this kind shows.
        std::string (*choice)(const ZelCountryPlaceData&);
    };
    auto name = [](const ZelCountryPlaceData& c) { return c.NameCN; };
    auto capital = [](const ZelCountryPlaceData& c) { return c.CapitalNameCN; };
    auto english = [](const ZelCountryPlaceData& c) { return c.nameEN; };
    auto capitalEnglish = [](const ZelCountryPlaceData& c) { return c.CapitalNameEN; };
    const Case cases[] = {
        {eQuizType::GivenFlagAskCountryName, "这个国旗是以下哪个国家的国旗？", name},
        {eQuizType::GivenCountryNameAskFlag, "以下哪个是“中国”的国旗？", name},
        {eQuizType::GivenMiniMapAskCountryName, "这个国土形状是以下哪个国家的？", name},
        {eQuizType::GivenCapitalAskCountryName, "“北京”是以下哪个国家的首都？", name},
        {eQuizType::GivenCountryNameAskCapital, "以下哪个城市是“中国”的首都？", capital},
        {eQuizType::GivenCountryAskEnglishName, "请问国家“中国”的英文名字是哪个？", english},
        {eQuizType::GivenEnglishAskCountryName, "请问以下哪个国家的英文名字是“China”？", name},
        {eQuizType::GivenCapitalAskEnglishName, "请问中国的首都“北京”的英文名字是哪个？", capitalEnglish},
        {eQuizType::GivenEnglishAskCapitalName, "请问以下哪个首都的英文名字是“Beijing”？", capital},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        bool sawChina = false;
        // Countries are drawn at random, so the exact wording is compared when China happens to
        // come up. sawChina then makes sure that the comparison ran at least once in the 60 draws.
        for (int i = 0; i < 60; ++i) {
            std::shared_ptr<ZelGeneratedQuiz> q = g->GenerateQuiz(c.type, eQuestionDifficulty::Mixed);
            ASSERT_TRUE(q);
            ExpectWellFormed(*q);
            ASSERT_EQ(q->Choices.size(), 4u);
            ASSERT_NE(q->QuestionCountry, nullptr);
            EXPECT_EQ(q->Difficulty, -1);
            EXPECT_FALSE(q->Explanation);
            // The expected text is worked out from the country asked, independently of the
            // choices. An Answer index left behind when the choices change places would therefore
            // fail here.
            EXPECT_EQ(q->Choices[static_cast<size_t>(q->Answer)], c.choice(*q->QuestionCountry));
            if (q->QuestionCountry->nameEN == "China") {
                sawChina = true;
                EXPECT_EQ(q->Question, c.question);
            }
            // The kind that asks for a flag carries one sprite per choice. The other kinds must
            // leave the list empty.
            EXPECT_EQ(q->ChoicesSprites.size(), c.type == eQuizType::GivenCountryNameAskFlag ? 4u : 0u);
        }
        EXPECT_TRUE(sawChina) << "the heaviest country comes up";
    }
}

TEST_F(GeneratorTest, FlagChoicesCarryTheFlagOfEachChoiceInOrder) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    for (int i = 0; i < 20; ++i) {
        auto q = g->GenerateQuiz(eQuizType::GivenCountryNameAskFlag, eQuestionDifficulty::Mixed);
        ASSERT_TRUE(q);
        for (size_t k = 0; k < 4; ++k) {
            // Choices of this kind are Chinese country names, so each one leads back to its
            // record. Comparing at the same k proves that texts and sprites stay in step wherever
            // the right answer lands.
            ZelCountryPlaceData* c = catalogue->GetCountryByChineseName(q->Choices[k]);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(q->ChoicesSprites[k], c->StillMarkerSprite);
        }
    }
}

TEST_F(GeneratorTest, LayoutsOfTheCategoriesHaveTheirCountsAndKinds) {
    FillBank(20);
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    // Added up over the 40 runs, because the split within one list of ten is random.
    std::map<eQuizType, int> flagKinds;
    for (int run = 0; run < 40; ++run) {
        g->Initialize();
        ZelQuizList flags;
        g->PreAllocateQuizzes(eQuestionCategory::Flag, eQuestionDifficulty::Mixed, 10, flags);
        ASSERT_EQ(flags.size(), 10u);
        for (auto& [type, n] : Types(flags)) flagKinds[type] += n;

        ZelQuizList english;
        g->PreAllocateQuizzes(eQuestionCategory::CountryEnglish, eQuestionDifficulty::Mixed, 7, english);
        // Here the split is fixed and not drawn: half of seven rounded down is 3 for the first
        // kind, and the remaining 4 go to the second. The six CapitalEnglish questions below
        // divide evenly into 3 and 3.
        EXPECT_EQ(Types(english), (std::map<eQuizType, int>{{eQuizType::GivenCountryAskEnglishName, 3}, {eQuizType::GivenEnglishAskCountryName, 4}}));

        ZelQuizList mixed;
        g->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, 10, mixed);
        EXPECT_EQ(mixed.size(), 10u);
    }
    // Checked before the next line, since operator[] on a map would add a missing kind and hide
    // its absence.
    EXPECT_EQ(flagKinds.size(), 2u);
    // 40 runs of 10 make 400 questions, so 200 are expected. The standard deviation is the square
    // root of 400 x 0.5 x 0.5, which is 10, so a margin of 45 leaves room for chance and still
    // catches a lopsided draw.
    EXPECT_NEAR(flagKinds[eQuizType::GivenFlagAskCountryName], 200, 45) << "each flag kind with chance one half";

    g->Initialize();
    ZelQuizList capitals, maps, capitalEnglish, history;
    g->PreAllocateQuizzes(eQuestionCategory::Capital, eQuestionDifficulty::Mixed, 12, capitals);
    g->PreAllocateQuizzes(eQuestionCategory::Minimap, eQuestionDifficulty::Mixed, 5, maps);
    g->PreAllocateQuizzes(eQuestionCategory::CapitalEnglish, eQuestionDifficulty::Mixed, 6, capitalEnglish);
    g->PreAllocateQuizzes(eQuestionCategory::History, eQuestionDifficulty::Mixed, 8, history);
    // Only the two kinds are fixed for capitals, not how many of each, so the counts are left
    // unchecked.
    for (auto& [type, n] : Types(capitals))
        EXPECT_TRUE(type == eQuizType::GivenCapitalAskCountryName || type == eQuizType::GivenCountryNameAskCapital);
    EXPECT_EQ(Types(maps), (std::map<eQuizType, int>{{eQuizType::GivenMiniMapAskCountryName, 5}}));
    EXPECT_EQ(Types(capitalEnglish), (std::map<eQuizType, int>{{eQuizType::GivenCapitalAskEnglishName, 3}, {eQuizType::GivenEnglishAskCapitalName, 3}}));
    ASSERT_EQ(history.size(), 8u);
    // The cast to a reference throws when the question is not a bank question, so this checks the
    // type as well as the category.
    for (const auto& q : history) EXPECT_EQ(dynamic_cast<ZelPureTextQuiz&>(*q).category, ePureTextQuizCategory::History);
}

TEST_F(GeneratorTest, BankQuestionsFollowTheBandsInBankOrderFromARandomPoint) {
    FillBank(14);  // difficulties 0..6 twice per category
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    const struct {
        eQuestionDifficulty band;
        // The difficulty numbers that a band accepts. Together the three sets cover 0 to 6 without
        // overlap, which are the numbers FillBank deals out.
        std::set<int> numbers;
    } bands[] = {{eQuestionDifficulty::Simple, {0, 1, 2}}, {eQuestionDifficulty::Normal, {3, 4}}, {eQuestionDifficulty::Hard, {5, 6}}};
    for (const auto& b : bands) {
        ZelQuizList list;
        g->PreAllocateQuizzes(eQuestionCategory::Geography, b.band, 9, list);
        ASSERT_EQ(list.size(), 9u) << "more asked than fit: they repeat";
        std::vector<size_t> positions;
        for (const auto& q : list) {
            EXPECT_TRUE(b.numbers.count(q->Difficulty)) << q->Difficulty;
            // Shared pointers compare by address, so this finds the bank's own object. A copy with
            // the same text would not be found.
            auto it = std::find(bank.geography.begin(), bank.geography.end(), q);
            ASSERT_NE(it, bank.geography.end());
            positions.push_back(static_cast<size_t>(it - bank.geography.begin()));
        }
        // Consecutive questions follow the list, wrapping at its end.
        const size_t fit = b.numbers.size() * 2;
        // Each number occurs twice, so 6 questions fit Simple and 4 fit Normal or Hard. With 9
        // asked, Simple entries 6, 7 and 8 must be the same objects as entries 0, 1 and 2.
        for (size_t i = fit; i < list.size(); ++i) EXPECT_EQ(list[i], list[i - fit]) << "the same order again";
        // A position lower than the one before means that the walk passed the end of the bank. The
        // start is random, so the number of wraps varies: 9 questions may wrap at most 9 / 6 + 1 =
        // 2 times for Simple and 9 / 4 + 1 = 3 times for the other bands. A shuffled order would
        // usually jump back more often.
        int wraps = 0;
        for (size_t i = 1; i < positions.size(); ++i) wraps += positions[i] < positions[i - 1];
        EXPECT_LE(wraps, static_cast<int>(list.size() / fit) + 1);
    }
}

TEST_F(GeneratorTest, MixedWithEveryBankQuestionAsksEachOnceWithCountryQuestionsBetween) {
    FillBank(30);
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    ZelQuizList list;
    g->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, ZelQuizMatchModeQuizGenerator::kUseAllPureText, list);
    // Keyed by address, so that two bank questions with the same text would still count as two.
    std::map<const ZelQuizData*, int> seen;
    int run = 0, longest = 0, generated = 0;
    for (const auto& q : list) {
        if (q->QuizType() == eQuizType::PureText) {
            ++seen[q.get()];
            // The run grows before it is compared, so the present question is included. A country
            // question sets it back to 0.
            longest = std::max(longest, ++run);
        } else {
            ++generated;
            run = 0;
            ExpectWellFormed(*q);
        }
    }
    // The size shows that no bank question is missing, and the loop below shows that none comes
    // twice. Neither check is enough without the other.
    EXPECT_EQ(seen.size(), bank.all.size());
    for (const auto& [q, n] : seen) EXPECT_EQ(n, 1);
    EXPECT_LE(longest, 4) << "runs follow the curves (2 to 4 by default)";
    // If at most 4 bank questions stand between country questions, there must be at least a
    // quarter as many country questions. A bank of 90 needs no fewer than 22.
    EXPECT_GE(generated, static_cast<int>(bank.all.size()) / 4);
    EXPECT_NE(list.back()->QuizType(), eQuizType::PureText) << "a mixed list ends with a country question";
}

TEST_F(GeneratorTest, QuestionCountriesStayInTheBandWhileWrongChoicesIgnoreIt) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    const struct {
        eQuestionDifficulty band;
        // The lower end belongs to the band and the upper end does not: weight 40 is Simple and
        // weight 10 is Normal. The -1 lets weight 0 count as Hard, and the 1000 merely leaves
        // Simple open at the top.
        float lo, hi;
    } bands[] = {{eQuestionDifficulty::Simple, 40, 1000}, {eQuestionDifficulty::Normal, 10, 40}, {eQuestionDifficulty::Hard, -1, 10}};
    for (const auto& b : bands) {
        g->Initialize();
        // Collected over all draws of the band, because the wrong choices of a single question may
        // all happen to lie inside it. The right answer has just been shown to lie inside, so only
        // a wrong choice can set this.
        bool wrongOutside = false;
        for (int i = 0; i < 60; ++i) {
            auto q = g->GenerateQuiz(eQuizType::GivenFlagAskCountryName, b.band);
            ASSERT_TRUE(q);
            const float w = WeightOf(q->QuestionCountry);
            EXPECT_TRUE(w >= b.lo && w < b.hi) << q->QuestionCountry->nameEN;
            for (const std::string& choice : q->Choices) {
                const float cw = WeightOf(catalogue->GetCountryByChineseName(choice));
                if (cw < b.lo || cw >= b.hi) wrongOutside = true;
            }
        }
        EXPECT_TRUE(wrongOutside) << "wrong choices come from every band";
    }
}

TEST_F(GeneratorTest, AKindAsksEveryFittingCountryBeforeAnyAgain) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    std::vector<std::string> asked;
    // Six draws for six fitting countries: one repeat would leave fewer than six names in the set.
    for (int i = 0; i < 6; ++i) asked.push_back(g->GenerateQuiz(eQuizType::GivenCapitalAskCountryName, eQuestionDifficulty::Simple)->QuestionCountry->nameEN);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 6u) << "the six Simple countries, once each";
    // Shared capital lists: asking the other capital kind goes on excluding them.
    g->capitalQuestionsShareExclusionList = true;
    // The flag is switched on after the first kind has used up its six countries. With a shared
    // list this other kind finds nothing left at Simple, so the list has to be emptied before a
    // country can be drawn.
    auto next = g->GenerateQuiz(eQuizType::GivenCountryNameAskCapital, eQuestionDifficulty::Simple);
    ASSERT_TRUE(next);
    // It is the first kind's list that is looked at, although the second kind was asked. It held
    // six countries, was emptied, and now holds the one just drawn. With separate lists it would
    // still hold six.
    EXPECT_EQ(g->excluded_inQ_GivenCapitalAskCountry.size(), 1u) << "the list was used up and began again";
}

TEST_F(GeneratorTest, UsedUpOutlineMapsBeginAgainWithoutTheMapLessCountriesAndIsrael) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    // After Initialize the list is not empty but already holds the country without an outline map.
    // That is how such a country is kept from being drawn.
    ASSERT_EQ(g->excluded_inQ_GivenMiniMapAskCountry, (std::vector<ZelCountryPlaceData*>{Country("Palau")}));
    // Hard: Nauru and Tuvalu have maps; Palau has none.
    std::vector<std::string> hard;
    // Seven draws from two countries force the list to be used up several times over.
    for (int i = 0; i < 7; ++i) {
        auto q = g->GenerateQuiz(eQuizType::GivenMiniMapAskCountryName, eQuestionDifficulty::Hard);
        ASSERT_TRUE(q);
        hard.push_back(q->QuestionCountry->nameEN);
    }
    for (const std::string& name : hard) EXPECT_TRUE(name == "Nauru" || name == "Tuvalu") << name;
    // The draws are compared in pairs: 0 with 1, 2 with 3, 4 with 5. Draws 1 and 2 may be the same
    // country, since the list begins again between them, and the seventh draw has no partner.
    for (size_t i = 0; i + 1 < hard.size(); i += 2) EXPECT_NE(hard[i], hard[i + 1]) << "both before either again";

    // Every kind of difficulty: Israel may come up before the first emptying, never after it.
    g->Initialize();
    int israelBefore = 0, israelAfter = 0, palau = 0;
    // This is the length of the first round, in which each country with a map comes up once. Draw
    // number `fitting`, counting from 0, is the first one after the emptying, so the loop can
    // split Israel's count at exactly that index.
    const size_t fitting = Countries().size() - 1;  // all but Palau
    for (size_t i = 0; i < fitting * 4; ++i) {
        auto q = g->GenerateQuiz(eQuizType::GivenMiniMapAskCountryName, eQuestionDifficulty::Mixed);
        ASSERT_TRUE(q);
        const std::string& name = q->QuestionCountry->nameEN;
        (i < fitting ? israelBefore : israelAfter) += name == "Israel";
        palau += name == "Palau";
    }
    EXPECT_EQ(israelBefore, 1);
    EXPECT_EQ(israelAfter, 0);
    EXPECT_EQ(palau, 0) << "a country without an outline map is never asked";
    // After an emptying both countries must be back in the list, or a later round could draw them.
    EXPECT_TRUE(std::count(g->excluded_inQ_GivenMiniMapAskCountry.begin(), g->excluded_inQ_GivenMiniMapAskCountry.end(), Country("Israel")));
    EXPECT_TRUE(std::count(g->excluded_inQ_GivenMiniMapAskCountry.begin(), g->excluded_inQ_GivenMiniMapAskCountry.end(), Country("Palau")));
}

TEST_F(GeneratorTest, NamesAreExcludedByTheirCountrySoChoicesStayDistinct) {
    // Has to exist before the generator is made, because the warnings are logged while the names
    // are looked up at creation.
    LogCapture log;
    // Czechia stands twice in the choices list, once by its alias; a name nobody answers is left out.
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator([](ZelQuizMatchModeQuizGenerator& gen) {
        // Both entries lead to one country, so Czechia is the sole country that can be asked and
        // its list must begin again for each further question.
        gen.FlagsQuizCountryProbablities_Question = {{"Czechia", 50}, {"Czech Republic", 50}, {"Atlantis", 50}};
        // Czechia holds 2000 of the 2003 total weight. If it were excluded by the name drawn and
        // not by its country, the alias would almost surely appear as a wrong choice. The other
        // three countries are just enough for the wrong choices.
        gen.FlagsQuizCountryProbablities_Choices = {{"Czechia", 1000}, {"Czech Republic", 1000}, {"Atlantis", 1000}, {"Japan", 1},
                                                    {"Kenya", 1},      {"Cuba", 1}};
    });
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Atlantis'"), 2) << "once per list, at creation";
    // 50 + 50, without the 50 of the unknown name. The choices add up to 1000 + 1000 + 1 + 1 + 1 =
    // 2003. Counting an unknown name would leave a stretch of the range that leads to no country.
    EXPECT_FLOAT_EQ(g->totalFlagsChances_questions, 100.0f);
    EXPECT_FLOAT_EQ(g->totalFlagsChances_choices, 2003.0f);
    g->Initialize();
    for (int i = 0; i < 30; ++i) {
        auto q = g->GenerateQuiz(eQuizType::GivenFlagAskCountryName, eQuestionDifficulty::Mixed);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->QuestionCountry, Country("Czechia"));
        ExpectWellFormed(*q);
        EXPECT_EQ(std::count(q->Choices.begin(), q->Choices.end(), "捷克"), 1);
    }
}

TEST_F(GeneratorTest, ZeroSharesAndCurvesBelowOneNeitherDivideByZeroNorStall) {
    FillBank(10);
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator([](ZelQuizMatchModeQuizGenerator& gen) {
        gen.PercentagesForMixedCategoryGeneratedQuiz = {};
        // Constant curves of 0 and 0.5 ask for runs shorter than one bank question. If such runs
        // could follow each other without end, the bank would never be used up.
        gen.minPureTextQuizzesBetweenGeneratedCurve = engine::AnimationCurve::Constant(0, 1, 0);
        gen.maxPureTextQuizzesBetweenGeneratedCurve = engine::AnimationCurve::Constant(0, 1, 0.5f);
    });
    EXPECT_FLOAT_EQ(g->PercentagesForMixedCategoryGeneratedQuiz.GetNormalizedOddsRange(eQuizType::GivenEnglishAskCapitalName), 1.0f);
    // The odds are running totals: with nine equal shares the third kind ends at 3/9 and the last
    // at 1. PureText has no share and gives 0.
    EXPECT_NEAR(g->PercentagesForMixedCategoryGeneratedQuiz.GetNormalizedOddsRange(eQuizType::GivenMiniMapAskCountryName), 3.0f / 9.0f, 1e-6);
    EXPECT_EQ(g->PercentagesForMixedCategoryGeneratedQuiz.GetNormalizedOddsRange(eQuizType::PureText), 0.0f);
    g->Initialize();
    ZelQuizList list;
    g->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, ZelQuizMatchModeQuizGenerator::kUseAllPureText, list);
    int bankQuestions = 0, generatedInARow = 0, longest = 0;
    std::set<eQuizType> kinds;
    for (const auto& q : list) {
        if (q->QuizType() == eQuizType::PureText) {
            ++bankQuestions;
            generatedInARow = 0;
        } else {
            kinds.insert(q->QuizType());
            longest = std::max(longest, ++generatedInARow);
        }
    }
    EXPECT_EQ(bankQuestions, 30) << "every bank question, runs of one after one run of none";
    // A run of none puts two country questions side by side. Three in a row would mean two empty
    // runs, one after the other.
    EXPECT_EQ(longest, 2);
    // Which kinds come up is random, so five of the nine is a loose lower limit and not an exact
    // count.
    EXPECT_GE(kinds.size(), 5u) << "equal shares when all are 0";
}

TEST_F(GeneratorTest, PositionsThatCannotBeFilledAreLeftOut) {
    // Bank questions of one band only.
    std::string text = "h\n";
    // Five History rows, each with difficulty 0, under a header line. Hard accepts 5 and 6, so
    // nothing fits it.
    for (int i = 0; i < 5; ++i) text += "q" + std::to_string(i) + ",a,b,c,d,a,0,历史,x\n";
    ZelQuizRandom random(2);
    ZelQuizBankReader::Read(text, "bank", random, bank);
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    ZelQuizList none;
    g->PreAllocateQuizzes(eQuestionCategory::History, eQuestionDifficulty::Hard, 10, none);
    EXPECT_TRUE(none.empty()) << "no Hard bank question: nothing placed, no endless search";
    ZelQuizList empty;
    g->PreAllocateQuizzes(eQuestionCategory::Geography, eQuestionDifficulty::Mixed, 10, empty);
    EXPECT_TRUE(empty.empty()) << "an empty category";
    // Flag has no bank questions at all, and an index of -1 reports that nothing was found.
    EXPECT_EQ(g->GetNextPureTextQuiz(3, eQuestionDifficulty::Mixed, eQuestionCategory::Flag).index, -1);

    // Too few countries for three wrong choices: the country questions are left out.
    ZelQuizMatchModeQuizGenerator* tiny = MakeGenerator([](ZelQuizMatchModeQuizGenerator& gen) {
        // With China asked, Japan is the one wrong choice available, and three are needed.
        // GenerateQuiz then returns null.
        gen.FlagsQuizCountryProbablities_Choices = {{"China", 1}, {"Japan", 1}};
    });
    tiny->Initialize();
    EXPECT_EQ(tiny->GenerateQuiz(eQuizType::GivenFlagAskCountryName, eQuestionDifficulty::Mixed), nullptr);
    ZelQuizList flags;
    tiny->PreAllocateQuizzes(eQuestionCategory::Flag, eQuestionDifficulty::Mixed, 5, flags);
    // Five positions were asked for. An empty list proves that the null results were dropped and
    // not stored.
    EXPECT_TRUE(flags.empty());

    // An empty bank still gives a challenge its country questions.
    ZelQuizBankLists emptyBank;
    // The generator keeps a bare pointer to the bank, so this local must outlive each later use of
    // g in the test.
    g->bank = &emptyBank;
    ZelQuizList challenge;
    g->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, ZelQuizMatchModeQuizGenerator::kUseAllPureText, challenge);
    ASSERT_FALSE(challenge.empty());
    for (const auto& q : challenge) EXPECT_NE(q->QuizType(), eQuizType::PureText);
}

TEST_F(GeneratorTest, DebugRowsAreTheBankInFileOrder) {
    FillBank(4);
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    ZelQuizList list;
    // Both ends count, and the numbers are rows of the file whose header is row 1. Row r is
    // therefore bank.all[r - 2], and rows 3 to 5 give entries 1, 2 and 3.
    g->PreAllocatePureTextQuizzesForDebug(3, 5, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], bank.all[1]);
    EXPECT_EQ(list[2], bank.all[3]);
}

TEST_F(GeneratorTest, ANewCatalogueIsResolvedAgainAndTheOldCountriesAreForgotten) {
    ZelQuizMatchModeQuizGenerator* g = MakeGenerator();
    g->Initialize();
    ASSERT_TRUE(g->GenerateQuiz(eQuizType::GivenFlagAskCountryName, eQuestionDifficulty::Mixed));
    // Makes sure that the list really holds a pointer to an old record before the catalogue goes
    // away. Otherwise the test could not show that it is forgotten.
    ASSERT_FALSE(g->excluded_inQ_GivenFlagAskCountry.empty());
    // The globe scene is left and entered again: a new catalogue with new records.
    engine::Objects::Destroy(&catalogue->GetGameObject());
    Step();
    EXPECT_EQ(g->GenerateQuiz(eQuizType::GivenFlagAskCountryName, eQuestionDifficulty::Mixed), nullptr) << "no catalogue, no country";
    auto copy = std::make_shared<MaroviCountryDataAsset>();
    // Each record is copied to a new address with the same names. Old and new countries can then
    // be told apart by pointer alone, which the last check relies on.
    for (const auto& c : countries->Countries) copy->Countries.push_back(std::make_unique<ZelCountryPlaceData>(*c));
    ZelPersistentDataManager* again = Create("catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.countryDataAsset = copy; });
    ASSERT_EQ(ZelPersistentDataManager::Instance, again);
    // The fixture's own reference must move along, so that it stands for the new records and not
    // the old ones.
    countries = copy;
    g->Initialize();
    for (int i = 0; i < 20; ++i) {
        auto q = g->GenerateQuiz(eQuizType::GivenFlagAskCountryName, eQuestionDifficulty::Mixed);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->QuestionCountry, Country(q->QuestionCountry->nameEN)) << "a record of the new catalogue";
    }
}
