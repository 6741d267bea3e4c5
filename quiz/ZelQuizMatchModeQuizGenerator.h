#pragma once
// Fills a match list: lays out which kind of question comes at each position for a category, takes
// bank questions that fit the difficulty, and makes questions about countries in nine kinds (flag,
// outline map, capital, English names). Countries are drawn by weight from editor-made probability
// lists; a difficulty picks a band of weights. A country asked once is not asked again in that kind
// of question until every fitting country was asked.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "quiz/ZelQuizData.h"

namespace zel {

class ZelQuizRandom;
class ZelPersistentDataManager;
struct ZelQuizBankLists;

// The shares of the nine generated kinds in the mixed category (weights, not normalised).
class ZelMixedQuestionCategoryGeneratedQuizPercentage {
public:
    float GivenFlagAskCountryNamePercentage = 0;
    float GivenCountryNameAskFlagPercentage = 0;
    float GivenMiniMapAskCountryNamePercentage = 0;
    float GivenCountryAskCapitalPercentage = 0;
    float GivenCapitalAskCountryPercentage = 0;
    float GivenCountryAskEnglishPercentage = 0;
    float GivenEnglishAskCountryPercentage = 0;
    float GivenCapitalAskEnglishPercentage = 0;
    float GivenEnglishAskCapitalPercentage = 0;
    float sumPercentageCache = 0;

    // The sum of the nine; cached once above 0.
    float GetSumPercentages();
    // The cumulative share up to and including a generated type (1-9) in type order; 0 for other
    // types. Shares that are all 0 (or negative) count as equal, so nothing divides by 0.
    float GetNormalizedOddsRange(eQuizType type);

private:
    float ShareOf(eQuizType type) const;
};

class ZelQuizMatchModeQuizGenerator : public engine::Component {
public:
    struct ZelNameProbabilityPair {
        std::string Name;
        float Probability = 0;
    };
    using ProbabilityList = std::vector<ZelNameProbabilityPair>;

    // A count at or above it means every bank question; also the bound of the random start index.
    static constexpr std::int32_t kUseAllPureText = 9999;

    ZelMixedQuestionCategoryGeneratedQuizPercentage PercentagesForMixedCategoryGeneratedQuiz;
    ProbabilityList FlagsQuizCountryProbablities_Question, MinimapsQuizCountryProbablities_Question,
        CapitalsQuizCountryProbablities_Question, CountryEnglishQuizCountryProbablities_Question,
        CapitalEnglishQuizCountryProbablities_Question;
    ProbabilityList FlagsQuizCountryProbablities_Choices, MinimapsQuizCountryProbablities_Choices,
        CapitalsQuizCountryProbablities_Choices, CountryEnglishQuizCountryProbablities_Choices,
        CapitalEnglishQuizCountryProbablities_Choices;
    float minProbability_SimpleDifficulty = 40;
    float minProbability_NormalDifficulty = 10;
    // Bank questions between two generated ones in the mixed category, by the number of bank
    // questions already placed.
    engine::AnimationCurve minPureTextQuizzesBetweenGeneratedCurve = engine::AnimationCurve::Constant(0, 1, 2);
    engine::AnimationCurve maxPureTextQuizzesBetweenGeneratedCurve = engine::AnimationCurve::Constant(0, 1, 4);
    bool flagQuestionsShareExclusionList = false;
    bool capitalQuestionsShareExclusionList = false;

    // Sums of each list's weights (of the names a country answers), fixed at creation.
    float totalFlagsChances_questions = 0, totalMinimapsChances_questions = 0, totalCapitalChances_questions = 0,
          totalCountryEnglishChances_questions = 0, totalCapitalEnglishChances_questions = 0;
    float totalFlagsChances_choices = 0, totalMinimapsChances_choices = 0, totalCapitalChances_choices = 0,
          totalCountryEnglishChances_choices = 0, totalCapitalEnglishChances_choices = 0;

    // Countries already asked about, per kind of question.
    std::vector<ZelCountryPlaceData*> excluded_inQ_GivenMiniMapAskCountry, excluded_inQ_GivenCapitalAskCountry,
        excluded_inQ_GivenCountryAskCapital, excluded_inQ_GivenFlagAskCountry, excluded_inQ_GivenCountryAskFlag,
        excluded_inQ_CountryEnglish, excluded_inQ_CapitalEnglish;

    // Where the bank questions come from (the quiz manager's lists) and the source of chance; the
    // quiz manager's and the shared source unless set.
    ZelQuizBankLists* bank = nullptr;
    ZelQuizRandom* random = nullptr;

    void OnCreated() override;

    // Resolves every list's names to the catalogue's countries (a name no country answers is left
    // out, with a log line) and sums the weights. Runs at creation, and again when a game starts or
    // a list is made with another catalogue than before (one made since, or none at creation): the
    // exclusion lists then start empty, as their countries went with the old catalogue.
    void ResolveProbabilityLists();

    // Empties the exclusion lists and puts the countries without an outline map in the outline-map
    // list. Called at the start of every game.
    void Initialize();

    // Appends `count` questions of the category and difficulty to `list`. Positions that cannot be
    // filled are left out, so the list may come out shorter; it never holds an empty question.
    void PreAllocateQuizzes(eQuestionCategory category, eQuestionDifficulty difficulty, int count, ZelQuizList& list,
                            int inExistingMixedNums = 0);

    struct FoundPureTextQuiz {
        int index = -1;
        std::shared_ptr<ZelPureTextQuiz> quiz;
    };
    // The first bank question of the category at or after `start` (wrapping) whose difficulty is in
    // the band; index -1 when none fits or the category has no bank list.
    FoundPureTextQuiz GetNextPureTextQuiz(int start, eQuestionDifficulty difficulty, eQuestionCategory category);

    eQuizType GetNewGeneratedQuizTypeForMixedCategory(ZelQuizRandom& random);

    // A country of the type's list (question or choices list), weighted, outside the exclusion list
    // and, for a question, within the difficulty's band; none when no weight is left.
    ZelCountryPlaceData* GetRandomCountry(const std::vector<ZelCountryPlaceData*>& exclusion, eQuizType type,
                                          eQuestionDifficulty difficulty, bool forQuestion);

    // A question of a generated type, or none when no fitting question exists.
    std::shared_ptr<ZelGeneratedQuiz> GenerateQuiz(eQuizType type, eQuestionDifficulty difficulty);
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenFlagAskCountryNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenFlagAskCountryName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenCountryNameAskFlagQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenCountryNameAskFlag, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenMiniMapAskCountryNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenMiniMapAskCountryName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenCapitalAskCountryNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenCapitalAskCountryName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenCountryNameAskCapitalQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenCountryNameAskCapital, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenCountryAskEnglishNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenCountryAskEnglishName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenEnglishAskCountryNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenEnglishAskCountryName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenCapitalAskEnglishNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenCapitalAskEnglishName, d); }
    std::shared_ptr<ZelGeneratedQuiz> GenerateGivenEnglishAskCapitalNameQuiz(eQuestionDifficulty d) { return GenerateQuiz(eQuizType::GivenEnglishAskCapitalName, d); }

    // The bank questions of spreadsheet rows first to last (row 2 is the first question), unshuffled.
    void PreAllocatePureTextQuizzesForDebug(int firstRow, int lastRow, ZelQuizList& list);

    // Whether a weight lies in the difficulty's band (Mixed: always).
    bool IsWithinDifficulty(float probability, eQuestionDifficulty difficulty) const;
    // The same for a bank question's difficulty number.
    static bool IsPureTextWithinDifficulty(int difficultyNumber, eQuestionDifficulty difficulty);

    // The country the outline-map list gets back whenever it is emptied.
    static constexpr const char* kAlwaysExcludedFromMiniMaps = "Israel";

private:
    // A list entry whose name a country answers.
    struct ResolvedPair {
        ZelCountryPlaceData* country = nullptr;
        int countryIndex = -1;
        float probability = 0;
    };
    struct ResolvedList {
        std::vector<ResolvedPair> pairs;
        double total = 0;
    };
    enum Family { kFlags = 0, kMinimaps, kCapitals, kCountryEnglish, kCapitalEnglish, kFamilies };

    static Family FamilyOf(eQuizType type);
    const ProbabilityList& ListOf(Family family, bool forQuestion) const;
    std::vector<ZelCountryPlaceData*>& ExclusionListOf(eQuizType type);
    // A dense index of the country in the generator's table (added when new).
    int IndexOf(ZelCountryPlaceData* country);
    void EnsureResolved();
    void RefillMiniMapExclusions();
    // Marks the countries of `exclusion` for the next draw.
    void MarkExcluded(const std::vector<ZelCountryPlaceData*>& exclusion);
    ZelQuizRandom& Random();

    ResolvedList resolved_[kFamilies][2];
    // The catalogue the lists were resolved against: its records are the countries held here, and
    // they go with it (the catalogue is made anew in every globe scene while the quiz lives on).
    engine::WeakRef<ZelPersistentDataManager> resolvedCatalogue_;
    std::unordered_map<const ZelCountryPlaceData*, int> countryIndex_;
    // Draw marks by country index: equal to markStamp_ when excluded from the draw being made.
    std::vector<std::uint32_t> marks_;
    std::uint32_t markStamp_ = 0;
    std::vector<ZelCountryPlaceData*> choiceScratch_;
};

}  // namespace zel
