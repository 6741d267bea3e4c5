/*
 * Builds the list of questions for a match. PreAllocateQuizzes first lays out question types for
 * the category, then fills each place with a bank question found by GetNextPureTextQuiz or a
 * country question made by GenerateQuiz. GenerateQuiz draws its countries by weight through
 * GetRandomCountry, from probability lists whose names were resolved against the country
 * catalogue. Exclusion lists remember the countries already asked until Initialize clears them or
 * a type runs out. EnsureResolved redoes the lists when the catalogue object changes, because they
 * hold bare pointers to its countries.
 */
#include "quiz/ZelQuizMatchModeQuizGenerator.h"

#include <algorithm>
#include <climits>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Log.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizRandom.h"

namespace zel {

namespace {

bool IsGenerated(eQuizType type) {
    const int t = static_cast<int>(type);
    return t >= 1 && t <= 9;
}

// Each mark is replaced wherever it stands. The search goes on after the inserted text, so a value
// that itself holds the mark cannot make the loop run forever. With the second value left out, {1}
// becomes empty text.
std::string Format(std::string text, const std::string& first, const std::string& second = {}) {
    auto put = [&text](const char* mark, const std::string& value) {
        const std::string token(mark);
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
    };
    put("{0}", first);
    put("{1}", second);
    return text;
}

// The question of a type and its country.
std::string QuestionText(eQuizType type, const ZelCountryPlaceData& c) {
    switch (type) {
        case eQuizType::GivenFlagAskCountryName: return "这个国旗是以下哪个国家的国旗？";
        case eQuizType::GivenCountryNameAskFlag: return Format("以下哪个是“{0}”的国旗？", c.NameCN);
        case eQuizType::GivenMiniMapAskCountryName: return "这个国土形状是以下哪个国家的？";
        case eQuizType::GivenCapitalAskCountryName: return Format("“{0}”是以下哪个国家的首都？", c.CapitalNameCN);
        case eQuizType::GivenCountryNameAskCapital: return Format("以下哪个城市是“{0}”的首都？", c.NameCN);
        case eQuizType::GivenCountryAskEnglishName: return Format("请问国家“{0}”的英文名字是哪个？", c.NameCN);
        case eQuizType::GivenEnglishAskCountryName: return Format("请问以下哪个国家的英文名字是“{0}”？", c.nameEN);
        case eQuizType::GivenCapitalAskEnglishName: return Format("请问{0}的首都“{1}”的英文名字是哪个？", c.NameCN, c.CapitalNameCN);
        case eQuizType::GivenEnglishAskCapitalName: return Format("请问以下哪个首都的英文名字是“{0}”？", c.CapitalNameEN);
        default: return {};
    }
}

// What a choice of a type shows for a country.
const std::string& ChoiceText(eQuizType type, const ZelCountryPlaceData& c) {
    switch (type) {
        case eQuizType::GivenCountryNameAskCapital:
        case eQuizType::GivenEnglishAskCapitalName: return c.CapitalNameCN;
        case eQuizType::GivenCountryAskEnglishName: return c.nameEN;
        case eQuizType::GivenCapitalAskEnglishName: return c.CapitalNameEN;
        // The flag types land here too: for GivenCountryNameAskFlag the name goes along with the
        // sprite that GenerateQuiz adds.
        default: return c.NameCN;
    }
}

// A country can stand in a question of the type only with every text the question shows.
bool Fits(eQuizType type, const ZelCountryPlaceData& c) {
    if (c.NameCN.empty()) return false;
    switch (type) {
        case eQuizType::GivenCapitalAskCountryName:
        case eQuizType::GivenCountryNameAskCapital: return !c.CapitalNameCN.empty();
        case eQuizType::GivenCountryAskEnglishName:
        case eQuizType::GivenEnglishAskCountryName: return !c.nameEN.empty();
        case eQuizType::GivenCapitalAskEnglishName:
        case eQuizType::GivenEnglishAskCapitalName: return !c.CapitalNameCN.empty() && !c.CapitalNameEN.empty();
        default: return true;
    }
}

}  // namespace

// ---- Mixed-category shares ----

float ZelMixedQuestionCategoryGeneratedQuizPercentage::ShareOf(eQuizType type) const {
    float share = 0;
    switch (type) {
        case eQuizType::GivenFlagAskCountryName: share = GivenFlagAskCountryNamePercentage; break;
        case eQuizType::GivenCountryNameAskFlag: share = GivenCountryNameAskFlagPercentage; break;
        case eQuizType::GivenMiniMapAskCountryName: share = GivenMiniMapAskCountryNamePercentage; break;
        case eQuizType::GivenCapitalAskCountryName: share = GivenCapitalAskCountryPercentage; break;
        case eQuizType::GivenCountryNameAskCapital: share = GivenCountryAskCapitalPercentage; break;
        case eQuizType::GivenCountryAskEnglishName: share = GivenCountryAskEnglishPercentage; break;
        case eQuizType::GivenEnglishAskCountryName: share = GivenEnglishAskCountryPercentage; break;
        case eQuizType::GivenCapitalAskEnglishName: share = GivenCapitalAskEnglishPercentage; break;
        case eQuizType::GivenEnglishAskCapitalName: share = GivenEnglishAskCapitalPercentage; break;
        default: return 0;
    }
    // A negative share counts as 0, so the running ranges built from the shares never step
    // backwards.
    return std::max(share, 0.0f);
}

// The sum is worked out once and kept, so the shares must be set before the first draw. A sum of 0
// looks the same as an empty cache and is added up again on the next call.
float ZelMixedQuestionCategoryGeneratedQuizPercentage::GetSumPercentages() {
    if (sumPercentageCache == 0) {
        float sum = 0;
        for (int t = 1; t <= 9; ++t) sum += ShareOf(static_cast<eQuizType>(t));
        sumPercentageCache = sum;
    }
    return sumPercentageCache;
}

// Returns the upper edge of the type's slice of the range 0 to 1: the shares of type 1 up to this
// one, divided by the sum. Shares of 30, 10 and 60 for types 1, 2 and 3 give edges of 0.3, 0.4 and
// 1. When no share is positive the nine types get equal slices, so type 3 ends at 3/9.
float ZelMixedQuestionCategoryGeneratedQuizPercentage::GetNormalizedOddsRange(eQuizType type) {
    if (!IsGenerated(type)) return 0;
    const int last = static_cast<int>(type);
    const float sum = GetSumPercentages();
    if (!(sum > 0)) return static_cast<float>(last) / 9.0f;
    float range = 0;
    for (int t = 1; t <= last; ++t) range += ShareOf(static_cast<eQuizType>(t)) / sum;
    return range;
}

// ---- Generator ----

void ZelQuizMatchModeQuizGenerator::OnCreated() { ResolveProbabilityLists(); }

ZelQuizRandom& ZelQuizMatchModeQuizGenerator::Random() { return random ? *random : ZelQuizRandom::Shared(); }

ZelQuizMatchModeQuizGenerator::Family ZelQuizMatchModeQuizGenerator::FamilyOf(eQuizType type) {
    switch (type) {
        case eQuizType::GivenMiniMapAskCountryName: return kMinimaps;
        case eQuizType::GivenCapitalAskCountryName:
        case eQuizType::GivenCountryNameAskCapital: return kCapitals;
        case eQuizType::GivenCountryAskEnglishName:
        case eQuizType::GivenEnglishAskCountryName: return kCountryEnglish;
        case eQuizType::GivenCapitalAskEnglishName:
        case eQuizType::GivenEnglishAskCapitalName: return kCapitalEnglish;
        default: return kFlags;
    }
}

const ZelQuizMatchModeQuizGenerator::ProbabilityList& ZelQuizMatchModeQuizGenerator::ListOf(Family family, bool forQuestion) const {
    switch (family) {
        case kMinimaps: return forQuestion ? MinimapsQuizCountryProbablities_Question : MinimapsQuizCountryProbablities_Choices;
        case kCapitals: return forQuestion ? CapitalsQuizCountryProbablities_Question : CapitalsQuizCountryProbablities_Choices;
        case kCountryEnglish:
            return forQuestion ? CountryEnglishQuizCountryProbablities_Question : CountryEnglishQuizCountryProbablities_Choices;
        case kCapitalEnglish:
            return forQuestion ? CapitalEnglishQuizCountryProbablities_Question : CapitalEnglishQuizCountryProbablities_Choices;
        default: return forQuestion ? FlagsQuizCountryProbablities_Question : FlagsQuizCountryProbablities_Choices;
    }
}

// The two flag types, like the two capital types, share one list or keep two as the settings say,
// while paired English types always share. With a shared list, a country asked by its flag is not
// asked again by its name until the list is cleared.
std::vector<ZelCountryPlaceData*>& ZelQuizMatchModeQuizGenerator::ExclusionListOf(eQuizType type) {
    switch (type) {
        case eQuizType::GivenCountryNameAskFlag:
            return flagQuestionsShareExclusionList ? excluded_inQ_GivenFlagAskCountry : excluded_inQ_GivenCountryAskFlag;
        case eQuizType::GivenMiniMapAskCountryName: return excluded_inQ_GivenMiniMapAskCountry;
        case eQuizType::GivenCapitalAskCountryName: return excluded_inQ_GivenCapitalAskCountry;
        case eQuizType::GivenCountryNameAskCapital:
            return capitalQuestionsShareExclusionList ? excluded_inQ_GivenCapitalAskCountry : excluded_inQ_GivenCountryAskCapital;
        case eQuizType::GivenCountryAskEnglishName:
        case eQuizType::GivenEnglishAskCountryName: return excluded_inQ_CountryEnglish;
        case eQuizType::GivenCapitalAskEnglishName:
        case eQuizType::GivenEnglishAskCapitalName: return excluded_inQ_CapitalEnglish;
        default: return excluded_inQ_GivenFlagAskCountry;
    }
}

// Gives each country a small fixed number, its place in marks_. The map and the marks must grow
// together. A new mark of 0 matches no draw, since MarkExcluded never leaves the stamp at 0.
int ZelQuizMatchModeQuizGenerator::IndexOf(ZelCountryPlaceData* country) {
    auto [it, added] = countryIndex_.try_emplace(country, static_cast<int>(countryIndex_.size()));
    if (added) marks_.push_back(0);
    return it->second;
}

// Turns the listed names into country pointers ahead of time, so a draw needs no name lookup.
// Numbers and marks are dropped first because they belong to the countries resolved before.
// Without a catalogue the lists come out empty with no warning, and EnsureResolved tries again
// once one exists.
void ZelQuizMatchModeQuizGenerator::ResolveProbabilityLists() {
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    resolvedCatalogue_ = catalogue;
    countryIndex_.clear();
    marks_.clear();
    markStamp_ = 0;
    static const char* const kListNames[kFamilies] = {"FlagsQuizCountryProbablities", "MinimapsQuizCountryProbablities",
                                                      "CapitalsQuizCountryProbablities", "CountryEnglishQuizCountryProbablities",
                                                      "CapitalEnglishQuizCountryProbablities"};
    for (int f = 0; f < kFamilies; ++f) {
        for (int q = 0; q < 2; ++q) {
            const bool forQuestion = q == 0;
            ResolvedList& out = resolved_[f][q];
            out = {};
            for (const ZelNameProbabilityPair& pair : ListOf(static_cast<Family>(f), forQuestion)) {
                ZelCountryPlaceData* country = catalogue ? catalogue->GetCountryByEnglishName(pair.Name) : nullptr;
                if (!country) {
                    if (catalogue)
                        engine::Log::Warning(std::string("[Quiz] probability list ") + kListNames[f] + (forQuestion ? "_Question" : "_Choices") +
                                             ": no country answers the name '" + pair.Name + "'; it is left out");
                    continue;
                }
                out.pairs.push_back({country, IndexOf(country), pair.Probability});
                if (pair.Probability > 0) out.total += pair.Probability;
            }
        }
    }
    float* totals[kFamilies][2] = {{&totalFlagsChances_questions, &totalFlagsChances_choices},
                                   {&totalMinimapsChances_questions, &totalMinimapsChances_choices},
                                   {&totalCapitalChances_questions, &totalCapitalChances_choices},
                                   {&totalCountryEnglishChances_questions, &totalCountryEnglishChances_choices},
                                   {&totalCapitalEnglishChances_questions, &totalCapitalEnglishChances_choices}};
    for (int f = 0; f < kFamilies; ++f)
        for (int q = 0; q < 2; ++q) *totals[f][q] = static_cast<float>(resolved_[f][q].total);
}

void ZelQuizMatchModeQuizGenerator::EnsureResolved() {
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    if (!catalogue || resolvedCatalogue_.Get() == catalogue) return;
    // The exclusion lists may still point to countries of the former catalogue, so they are
    // emptied before the names are resolved again.
    for (auto* list : {&excluded_inQ_GivenMiniMapAskCountry, &excluded_inQ_GivenCapitalAskCountry, &excluded_inQ_GivenCountryAskCapital,
                       &excluded_inQ_GivenFlagAskCountry, &excluded_inQ_GivenCountryAskFlag, &excluded_inQ_CountryEnglish,
                       &excluded_inQ_CapitalEnglish})
        list->clear();
    ResolveProbabilityLists();
}

// Countries without a minimap are entered as if already asked, which keeps them from being the
// answer to a minimap question. They can still be wrong choices, since those are drawn against a
// separate list.
void ZelQuizMatchModeQuizGenerator::RefillMiniMapExclusions() {
    excluded_inQ_GivenMiniMapAskCountry.clear();
    ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance;
    if (!catalogue) return;
    if (const auto* none = catalogue->GetCountries(ZelPersistentDataManager::CountryListFilter::NoMinimaps))
        excluded_inQ_GivenMiniMapAskCountry.assign(none->begin(), none->end());
}

void ZelQuizMatchModeQuizGenerator::Initialize() {
    EnsureResolved();
    for (auto* list : {&excluded_inQ_GivenMiniMapAskCountry, &excluded_inQ_GivenCapitalAskCountry, &excluded_inQ_GivenCountryAskCapital,
                       &excluded_inQ_GivenFlagAskCountry, &excluded_inQ_GivenCountryAskFlag, &excluded_inQ_CountryEnglish,
                       &excluded_inQ_CapitalEnglish})
        list->clear();
    // The refill comes last because both EnsureResolved and the loop above can empty the minimap
    // list.
    RefillMiniMapExclusions();
}

// A higher list probability counts as easier. The bands meet without overlapping: with minimums of
// 0.6 and 0.3, a probability of 0.6 is Simple, 0.3 is Normal and 0.2 is Hard.
bool ZelQuizMatchModeQuizGenerator::IsWithinDifficulty(float p, eQuestionDifficulty difficulty) const {
    switch (difficulty) {
        case eQuestionDifficulty::Simple: return p >= minProbability_SimpleDifficulty;
        case eQuestionDifficulty::Normal: return p >= minProbability_NormalDifficulty && p < minProbability_SimpleDifficulty;
        case eQuestionDifficulty::Hard: return p < minProbability_NormalDifficulty;
        default: return true;
    }
}

bool ZelQuizMatchModeQuizGenerator::IsPureTextWithinDifficulty(int n, eQuestionDifficulty difficulty) {
    switch (difficulty) {
        case eQuestionDifficulty::Simple: return n <= 2;
        case eQuestionDifficulty::Normal: return n == 3 || n == 4;
        case eQuestionDifficulty::Hard: return n >= 5;
        default: return true;
    }
}

// Gives the excluded countries a fresh stamp, so marks from earlier draws go stale without being
// cleared. When the counter wraps round to 0, old marks could match again, so all are reset and
// counting restarts at 1.
void ZelQuizMatchModeQuizGenerator::MarkExcluded(const std::vector<ZelCountryPlaceData*>& exclusion) {
    if (++markStamp_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0u);
        markStamp_ = 1;
    }
    for (ZelCountryPlaceData* country : exclusion)
        if (country) marks_[static_cast<size_t>(IndexOf(country))] = markStamp_;
}

// Draws a country with a chance in proportion to its probability among the pairs that count. With
// A at 0.5, B at 0.3 and C at 0.2, and B excluded, the total is 0.7; a draw of 0.6 passes A's sum
// of 0.5 and lands on C at 0.7. The result is null when no pair counts.
ZelCountryPlaceData* ZelQuizMatchModeQuizGenerator::GetRandomCountry(const std::vector<ZelCountryPlaceData*>& exclusion, eQuizType type,
                                                                     eQuestionDifficulty difficulty, bool forQuestion) {
    if (!IsGenerated(type)) return nullptr;
    EnsureResolved();
    if (!resolvedCatalogue_) return nullptr;
    MarkExcluded(exclusion);
    const ResolvedList& list = resolved_[FamilyOf(type)][forQuestion ? 0 : 1];
    // The difficulty band limits only the country asked about; wrong choices may come from the
    // whole list.
    const bool banded = forQuestion && difficulty != eQuestionDifficulty::Mixed;
    auto counts = [&](const ResolvedPair& pair) {
        return pair.probability > 0 && marks_[static_cast<size_t>(pair.countryIndex)] != markStamp_ && Fits(type, *pair.country) &&
               (!banded || IsWithinDifficulty(pair.probability, difficulty));
    };
    // The total and the walk skip the same pairs, so the number drawn always lands on one of them.
    double total = 0;
    for (const ResolvedPair& pair : list.pairs)
        if (counts(pair)) total += pair.probability;
    if (!(total > 0)) return nullptr;
    const double r = Random().Range(0.0, total);
    double sum = 0;
    const ResolvedPair* last = nullptr;
    for (const ResolvedPair& pair : list.pairs) {
        if (!counts(pair)) continue;
        sum += pair.probability;
        last = &pair;
        if (r <= sum) return pair.country;
    }
    // The last counted pair is taken if rounding leaves the draw just above the final sum.
    return last ? last->country : nullptr;
}

std::shared_ptr<ZelGeneratedQuiz> ZelQuizMatchModeQuizGenerator::GenerateQuiz(eQuizType type, eQuestionDifficulty difficulty) {
    if (!IsGenerated(type)) return nullptr;
    std::vector<ZelCountryPlaceData*>& exclusion = ExclusionListOf(type);
    ZelCountryPlaceData* country = GetRandomCountry(exclusion, type, difficulty, true);
    if (!country) {
        // Every fitting country was asked: start the round of this kind again.
        exclusion.clear();
        // Emptying the list also lets in countries without a minimap, so those are put back before
        // the second draw. The search keeps the extra country from being entered twice.
        if (type == eQuizType::GivenMiniMapAskCountryName) {
            RefillMiniMapExclusions();
            if (ZelPersistentDataManager* catalogue = ZelPersistentDataManager::Instance)
                if (ZelCountryPlaceData* left = catalogue->GetCountryByEnglishName(kAlwaysExcludedFromMiniMaps))
                    if (std::find(exclusion.begin(), exclusion.end(), left) == exclusion.end()) exclusion.push_back(left);
        }
        country = GetRandomCountry(exclusion, type, difficulty, true);
    }
    if (!country) return nullptr;

    // Wrong choices: other countries whose choice texts differ from those already taken.
    std::vector<ZelCountryPlaceData*> choices{country};
    // Holds every country tried for this question, including those dropped for a repeated text.
    // Each pass therefore excludes one more, and the loop ends with four choices or with no
    // country left.
    choiceScratch_.assign(1, country);
    while (choices.size() < 4) {
        ZelCountryPlaceData* wrong = GetRandomCountry(choiceScratch_, type, eQuestionDifficulty::Mixed, false);
        if (!wrong) return nullptr;
        choiceScratch_.push_back(wrong);
        const std::string& text = ChoiceText(type, *wrong);
        const bool repeated = std::any_of(choices.begin(), choices.end(), [&](ZelCountryPlaceData* c) { return ChoiceText(type, *c) == text; });
        if (!repeated) choices.push_back(wrong);
    }
    // The country is entered only now, so it is not used up by a question that could not get its
    // four choices.
    exclusion.push_back(country);

    auto quiz = std::make_shared<ZelGeneratedQuiz>(type);
    quiz->QuestionCountry = country;
    quiz->Question = QuestionText(type, *country);
    // The shuffle must come before the loop, which finds the answer's final place by comparing
    // pointers.
    Random().Shuffle(choices);
    for (size_t i = 0; i < choices.size(); ++i) {
        quiz->Choices.push_back(ChoiceText(type, *choices[i]));
        if (type == eQuizType::GivenCountryNameAskFlag) quiz->ChoicesSprites.push_back(choices[i]->StillMarkerSprite);
        if (choices[i] == country) quiz->Answer = static_cast<eQuizAnswer>(i);
    }
    return quiz;
}

// Looks through the category's list at most once, beginning at start and going round the end. With
// five questions and a start of 7 the order is 2, 3, 4, 0, 1. The index returned is the real place
// in the list, so the caller can go on from the one after it. The result is empty for a missing or
// empty list or a negative start.
ZelQuizMatchModeQuizGenerator::FoundPureTextQuiz ZelQuizMatchModeQuizGenerator::GetNextPureTextQuiz(int start, eQuestionDifficulty difficulty,
                                                                                                    eQuestionCategory category) {
    ZelPureTextQuizList* list = bank ? bank->ListOf(category) : nullptr;
    if (!list || list->empty() || start < 0) return {};
    const size_t size = list->size();
    for (size_t j = 0; j < size; ++j) {
        const size_t index = (static_cast<size_t>(start) + j) % size;
        const std::shared_ptr<ZelPureTextQuiz>& quiz = (*list)[index];
        if (quiz && IsPureTextWithinDifficulty(quiz->Difficulty, difficulty)) return {static_cast<int>(index), quiz};
    }
    return {};
}

// Takes the first type whose upper edge lies above a number drawn in hundredths. With edges of
// 0.3, 0.4 and 1, a draw of 0.35 gives type 2. A type whose share is 0 while others have one ends
// at the same edge as the type before it, so the loop passes over it. The ninth type needs no
// test, as it takes what is left.
eQuizType ZelQuizMatchModeQuizGenerator::GetNewGeneratedQuizTypeForMixedCategory(ZelQuizRandom& source) {
    const float x = static_cast<float>(source.Range(0, 99)) / 100.0f;
    for (int t = 1; t <= 8; ++t)
        if (x < PercentagesForMixedCategoryGeneratedQuiz.GetNormalizedOddsRange(static_cast<eQuizType>(t))) return static_cast<eQuizType>(t);
    return eQuizType::GivenEnglishAskCapitalName;
}

// Appends to the list without clearing it, and may add fewer than count questions: places that no
// bank question or country can fill are left out.
void ZelQuizMatchModeQuizGenerator::PreAllocateQuizzes(eQuestionCategory category, eQuestionDifficulty difficulty, int count, ZelQuizList& list,
                                                       int inExistingMixedNums) {
    EnsureResolved();
    ZelQuizRandom& source = Random();
    std::vector<eQuizType> layout;
    switch (category) {
        case eQuestionCategory::History:
        case eQuestionCategory::Geography:
        case eQuestionCategory::GeneralKnowledge: layout.assign(static_cast<size_t>(std::max(count, 0)), eQuizType::PureText); break;
        case eQuestionCategory::Flag:
            for (int i = 0; i < count; ++i)
                layout.push_back(source.Range(1, 100) <= 50 ? eQuizType::GivenFlagAskCountryName : eQuizType::GivenCountryNameAskFlag);
            break;
        case eQuestionCategory::Minimap: layout.assign(static_cast<size_t>(std::max(count, 0)), eQuizType::GivenMiniMapAskCountryName); break;
        case eQuestionCategory::Capital:
            for (int i = 0; i < count; ++i)
                layout.push_back(source.Range(1, 100) <= 50 ? eQuizType::GivenCountryNameAskCapital : eQuizType::GivenCapitalAskCountryName);
            break;
        case eQuestionCategory::CountryEnglish:
        case eQuestionCategory::CapitalEnglish: {
            const bool country = category == eQuestionCategory::CountryEnglish;
            // The split here is exact rather than tossed per place: a count of 5 gives 2 questions
            // that ask for the English name and 3 that show it, and the shuffle then mixes them.
            const int half = std::max(count, 0) / 2;
            layout.assign(static_cast<size_t>(half), country ? eQuizType::GivenCountryAskEnglishName : eQuizType::GivenCapitalAskEnglishName);
            layout.resize(static_cast<size_t>(std::max(count, 0)), country ? eQuizType::GivenEnglishAskCountryName : eQuizType::GivenEnglishAskCapitalName);
            source.Shuffle(layout);
            break;
        }
        case eQuestionCategory::Mixed: {
            const int bankSize = bank ? static_cast<int>(bank->all.size()) : 0;
            // An empty bank still leaves one run, so a challenge gets its country questions.
            const int n = count < kUseAllPureText ? count : std::max(bankSize, 1);
            // Both i and end count bank questions only; the country questions in between do not
            // advance i. inExistingMixedNums shifts where the curves are read, so a batch need not
            // begin at their start.
            const int end = inExistingMixedNums + n;
            int zeroRunAt = INT_MIN;
            // Each turn adds a run of k bank questions and then one country question. With both
            // curves at 2, a count of 5 below kUseAllPureText and no existing questions, the runs
            // are 2, 2 and 1. That lays out 8 places, and the cut after the loop keeps the first
            // 5.
            for (int i = inExistingMixedNums; i < end;) {
                const float lo = minPureTextQuizzesBetweenGeneratedCurve.Evaluate(static_cast<float>(i));
                const float hi = maxPureTextQuizzesBetweenGeneratedCurve.Evaluate(static_cast<float>(i));
                // The upper bound is raised to the lower one where the curves cross, and a
                // negative draw counts as 0.
                int k = std::max(0, static_cast<int>(source.Range(lo, std::max(lo, hi))));
                if (i + k >= end) k = end - i;
                // Curves below 1 give one zero-length run (two country questions side by side), then a
                // run of at least one, so the layout always moves on.
                if (k == 0) {
                    if (zeroRunAt == i) k = 1;
                    else zeroRunAt = i;
                }
                layout.insert(layout.end(), static_cast<size_t>(k), eQuizType::PureText);
                layout.push_back(GetNewGeneratedQuizTypeForMixedCategory(source));
                i += k;
            }
            if (static_cast<int>(layout.size()) > count) layout.resize(static_cast<size_t>(std::max(count, 0)));
            break;
        }
    }

    // This start may lie past the end of the bank, because GetNextPureTextQuiz wraps it.
    int s = source.Range(0, kUseAllPureText - 1);
    // Once a whole pass finds no fitting bank question, later passes cannot find one either.
    bool bankFits = true;
    for (eQuizType type : layout) {
        if (type == eQuizType::PureText) {
            if (!bankFits) continue;
            FoundPureTextQuiz found = GetNextPureTextQuiz(s, difficulty, category);
            if (!found.quiz) {
                bankFits = false;
                continue;
            }
            list.push_back(found.quiz);
            // Going on from the next place keeps bank entries from coming up again until the walk
            // has gone round the list.
            s = found.index + 1;
        } else if (std::shared_ptr<ZelGeneratedQuiz> quiz = GenerateQuiz(type, difficulty)) {
            list.push_back(std::move(quiz));
        }
    }
}

// Row 2 is the first question, so rows 2 to 4 give indices 0 to 2. Lower rows are raised to index
// 0, and rows past the end add nothing. A last row before the first is raised to it, so rows 5 and
// 3 give index 3 alone.
void ZelQuizMatchModeQuizGenerator::PreAllocatePureTextQuizzesForDebug(int firstRow, int lastRow, ZelQuizList& list) {
    if (!bank) return;
    const int first = std::max(0, firstRow - 2);
    const int last = std::max(first, lastRow - 2);
    for (int i = first; i <= last && i < static_cast<int>(bank->all.size()); ++i) list.push_back(bank->all[static_cast<size_t>(i)]);
}

}  // namespace zel
