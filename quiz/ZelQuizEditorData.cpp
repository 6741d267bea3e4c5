/*
 * Reads the quiz's JSON settings: the generator's tables, the challenge and practice configs, and
 * the values offered for a practice. The readers parse the text, wrap it in a JsonReader, read
 * typed fields into locals and test the errors the reader has recorded. The three that fill an
 * existing object assign to it only after the last test, so a failed read leaves it as it was. An
 * error in a nested reader belongs to that reader, so it is either tested there or passed to the
 * owner with Fail.
 */
#include "quiz/ZelQuizEditorData.h"

#include <vector>

#include "engine/core/JsonReader.h"
#include "quiz/ZelPracticeQuizChoiceSelectUISetting.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizPracticeMode.h"

using zel::engine::JsonReader;

namespace zel {

namespace {

// The result is always false, so a bool reader can report and return in one statement. A null
// error is allowed and drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Gives none for a missing field or a bad entry, with the reason left on the owner. Unlike
// ReadCurve, it has no test that refuses an empty list.
std::optional<ZelQuizMatchModeQuizGenerator::ProbabilityList> ReadPairs(JsonReader& owner, std::string_view field) {
    ZelQuizMatchModeQuizGenerator::ProbabilityList list;
    if (!owner.Has(field)) {
        owner.Fail(field, "is missing");
        return std::nullopt;
    }
    for (JsonReader& pair : owner.Objects(field)) {
        ZelQuizMatchModeQuizGenerator::ZelNameProbabilityPair entry;
        std::optional<std::string> name = pair.Require<std::string>("Name");
        std::optional<float> probability = pair.Require<float>("Probability");
        // Tested before the two optionals are dereferenced. The entry's reason is copied to the
        // owner, because ReadGenerator reports only the owner's error.
        if (!pair.Ok()) {
            owner.Fail(field, "has an entry that " + pair.Error());
            return std::nullopt;
        }
        entry.Name = *name;
        entry.Probability = *probability;
        list.push_back(std::move(entry));
    }
    if (!owner.Ok()) return std::nullopt;
    return list;
}

}  // namespace

// Reads a list of keys into a curve. Each way of returning none leaves an error on the owner, so a
// caller that finds the owner Ok afterwards may dereference the result. The keys are handed on in
// file order; their times are not compared here.
std::optional<engine::AnimationCurve> ZelQuizEditorData::ReadCurve(JsonReader& owner, std::string_view field) {
    if (!owner.Has(field)) {
        owner.Fail(field, "is missing");
        return std::nullopt;
    }
    std::vector<engine::Keyframe> keys;
    for (JsonReader& key : owner.Objects(field)) {
        engine::Keyframe k;
        std::optional<float> time = key.Require<float>("time");
        std::optional<float> value = key.Require<float>("value");
        // Tangents may be left out and are then 0, which makes the curve flat at that key; time
        // and value are required.
        k.inTangent = key.Get<float>("inTangent", 0);
        k.outTangent = key.Get<float>("outTangent", 0);
        if (!key.Ok()) {
            owner.Fail(field, "has a key that " + key.Error());
            return std::nullopt;
        }
        k.time = *time;
        k.value = *value;
        keys.push_back(k);
    }
    // The owner's state also covers fields read before this one, so a sound curve comes back as
    // none when an earlier field of the same owner failed.
    if (!owner.Ok()) return std::nullopt;
    if (keys.empty()) {
        owner.Fail(field, "has no keys");
        return std::nullopt;
    }
    return engine::AnimationCurve(std::move(keys));
}

bool ZelQuizEditorData::ReadGenerator(std::string_view text, const std::string& file, ZelQuizMatchModeQuizGenerator& g, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = engine::ParseJsonObject(text, file, &why);
    if (!doc) return Fail(error, why);
    JsonReader root(*doc, file);

    ZelMixedQuestionCategoryGeneratedQuizPercentage shares;
    JsonReader p = root.Object("PercentagesForMixedCategoryGeneratedQuiz");
    shares.GivenFlagAskCountryNamePercentage = p.Get<float>("GivenFlagAskCountryNamePercentage", 0);
    shares.GivenCountryNameAskFlagPercentage = p.Get<float>("GivenCountryNameAskFlagPercentage", 0);
    shares.GivenMiniMapAskCountryNamePercentage = p.Get<float>("GivenMiniMapAskCountryNamePercentage", 0);
    shares.GivenCountryAskCapitalPercentage = p.Get<float>("GivenCountryAskCapitalPercentage", 0);
    shares.GivenCapitalAskCountryPercentage = p.Get<float>("GivenCapitalAskCountryPercentage", 0);
    shares.GivenCountryAskEnglishPercentage = p.Get<float>("GivenCountryAskEnglishPercentage", 0);
    shares.GivenEnglishAskCountryPercentage = p.Get<float>("GivenEnglishAskCountryPercentage", 0);
    shares.GivenCapitalAskEnglishPercentage = p.Get<float>("GivenCapitalAskEnglishPercentage", 0);
    shares.GivenEnglishAskCapitalPercentage = p.Get<float>("GivenEnglishAskCapitalPercentage", 0);
    // The file does not supply this sum. Setting it to 0 along with the new shares means the
    // assignment to the generator below carries no older sum over.
    shares.sumPercentageCache = 0;
    // Tested here on its own, since errors in the percentage fields are not passed on to root.
    if (!p.Ok()) return Fail(error, p.Error());

    using List = ZelQuizMatchModeQuizGenerator::ProbabilityList;
    // targets and names run in parallel: the list read under names[i] goes to *targets[i], the
    // five question lists first and then the five choice lists. A new list must be added at the
    // same position in both, as nothing checks that they match.
    List* targets[] = {&g.FlagsQuizCountryProbablities_Question, &g.MinimapsQuizCountryProbablities_Question,
                       &g.CapitalsQuizCountryProbablities_Question, &g.CountryEnglishQuizCountryProbablities_Question,
                       &g.CapitalEnglishQuizCountryProbablities_Question, &g.FlagsQuizCountryProbablities_Choices,
                       &g.MinimapsQuizCountryProbablities_Choices, &g.CapitalsQuizCountryProbablities_Choices,
                       &g.CountryEnglishQuizCountryProbablities_Choices, &g.CapitalEnglishQuizCountryProbablities_Choices};
    const char* names[] = {"FlagsQuizCountryProbablities_Question", "MinimapsQuizCountryProbablities_Question",
                           "CapitalsQuizCountryProbablities_Question", "CountryEnglishQuizCountryProbablities_Question",
                           "CapitalEnglishQuizCountryProbablities_Question", "FlagsQuizCountryProbablities_Choices",
                           "MinimapsQuizCountryProbablities_Choices", "CapitalsQuizCountryProbablities_Choices",
                           "CountryEnglishQuizCountryProbablities_Choices", "CapitalEnglishQuizCountryProbablities_Choices"};
    // Collected here first, so that an error in the seventh list does not leave the generator with
    // six new lists and four old ones.
    std::vector<List> lists;
    for (const char* name : names) {
        std::optional<List> list = ReadPairs(root, name);
        if (!list) return Fail(error, root.Error());
        lists.push_back(std::move(*list));
    }
    const float simple = root.Get<float>("minProbability_SimpleDifficulty", 40);
    const float normal = root.Get<float>("minProbability_NormalDifficulty", 10);
    std::optional<engine::AnimationCurve> minCurve = ReadCurve(root, "minPureTextQuizzesBetweenGeneratedCurve");
    std::optional<engine::AnimationCurve> maxCurve = ReadCurve(root, "maxPureTextQuizzesBetweenGeneratedCurve");
    const bool flagShare = root.Get<bool>("flagQuestionsShareExclusionList", false);
    const bool capitalShare = root.Get<bool>("capitalQuestionsShareExclusionList", false);
    // The last test. It also proves that both curves hold a value, which the dereferences below
    // depend on.
    if (!root.Ok()) return Fail(error, root.Error());

    g.PercentagesForMixedCategoryGeneratedQuiz = shares;
    // Replaces each list whole, so reading again does not add to the earlier entries.
    for (size_t i = 0; i < lists.size(); ++i) *targets[i] = std::move(lists[i]);
    g.minProbability_SimpleDifficulty = simple;
    g.minProbability_NormalDifficulty = normal;
    g.minPureTextQuizzesBetweenGeneratedCurve = *minCurve;
    g.maxPureTextQuizzesBetweenGeneratedCurve = *maxCurve;
    g.flagQuestionsShareExclusionList = flagShare;
    g.capitalQuestionsShareExclusionList = capitalShare;
    return true;
}

bool ZelQuizEditorData::ReadChallengeConfig(std::string_view text, const std::string& file, ZelQuizChallengeModeConfig& config, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = engine::ParseJsonObject(text, file, &why);
    if (!doc) return Fail(error, why);
    JsonReader root(*doc, file);
    JsonReader c = root.Object("challenge");
    // Supplies the class defaults as fallbacks. A field absent from the file therefore goes back
    // to its default and does not keep what config held: without NumOfHelps the result is 3, even
    // if config had 5.
    ZelQuizChallengeModeConfig read;
    const float timeOut = c.Get<float>("TimedOutDuration", read.TimedOutDuration);
    const float transition = c.Get<float>("RoundEndTransitionTime", read.RoundEndTransitionTime);
    const int helps = c.Get<int>("NumOfHelps", read.NumOfHelps);
    const float wait = c.Get<float>("serverUpdateScoreTimeOut", read.serverUpdateScoreTimeOut);
    std::optional<engine::AnimationCurve> points = ReadCurve(c, "RemainingTimeToScoreCurve");
    std::optional<engine::AnimationCurve> multiplier = ReadCurve(c, "RoundsToScoreMultplierCurve");
    // root is tested first, for trouble with the challenge object itself, then c for its fields
    // and for the curves, which report on c. Both tests must come before the curves are
    // dereferenced.
    if (!root.Ok()) return Fail(error, root.Error());
    if (!c.Ok()) return Fail(error, c.Error());
    config.TimedOutDuration = timeOut;
    config.RoundEndTransitionTime = transition;
    config.NumOfHelps = helps;
    config.serverUpdateScoreTimeOut = wait;
    config.RemainingTimeToScoreCurve = *points;
    config.RoundsToScoreMultplierCurve = *multiplier;
    return true;
}

bool ZelQuizEditorData::ReadPracticeConfig(std::string_view text, const std::string& file, ZelQuizPracticeModeConfig& config, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = engine::ParseJsonObject(text, file, &why);
    if (!doc) return Fail(error, why);
    JsonReader root(*doc, file);
    JsonReader p = root.Object("practice");
    // Here the fallback is the value config already holds, so a field left out changes nothing,
    // unlike in ReadChallengeConfig.
    const float transition = p.Get<float>("RoundEndTransitionTime", config.RoundEndTransitionTime);
    if (!root.Ok()) return Fail(error, root.Error());
    if (!p.Ok()) return Fail(error, p.Error());
    config.RoundEndTransitionTime = transition;
    return true;
}

// ---- Practice choices ----

namespace {

// Reads one setting as three parallel lists, where index i of each belongs to the same button. T
// is bool, int or an enumeration; lowest and highest are not used for bool. The output lists may
// be partly filled after a failure, so the caller must discard them, as FromJsonText does.
template <class T>
bool ReadSetting(JsonReader& root, const char* name, int lowest, int highest, std::vector<T>& values, std::vector<std::string>& texts,
                 std::vector<std::string>& templates) {
    JsonReader s = root.Object(name);
    if (!root.Ok()) return false;
    // The raw array is taken so that each element can be checked for type and range before it is
    // cast to T. A null pointer is caught by the test before the loop.
    const nlohmann::json* raw = s.Find("values");
    texts = s.Get<std::vector<std::string>>("texts", {});
    templates = s.Get<std::vector<std::string>>("templates", {});
    if (!s.Ok()) {
        // s is gone after the return, so its reason moves to root, where FromJsonText picks it up.
        root.Fail(name, "has a field that " + s.Error());
        return false;
    }
    values.clear();
    if (!raw || !raw->is_array()) {
        root.Fail(name, "needs a list of values");
        return false;
    }
    for (const nlohmann::json& v : *raw) {
        if constexpr (std::is_same_v<T, bool>) {
            // Only true and false pass; 0 and 1 are refused.
            if (!v.is_boolean()) {
                root.Fail(name, "has a value that is not true or false");
                return false;
            }
            values.push_back(v.get<bool>());
        } else {
            // Compared as long long before the cut to int, so 5000000000 is refused for its real
            // size. A number written as 2.0 is not an integer here and is refused too.
            if (!v.is_number_integer() || v.get<long long>() < lowest || v.get<long long>() > highest) {
                root.Fail(name, "has a value outside " + std::to_string(lowest) + " to " + std::to_string(highest));
                return false;
            }
            values.push_back(static_cast<T>(v.get<int>()));
        }
    }
    // Four values with four texts but three templates fail, since the last button would have no
    // template.
    if (values.empty() || texts.size() != values.size() || templates.size() != values.size()) {
        root.Fail(name, "needs as many texts and templates as values, and at least one value");
        return false;
    }
    return true;
}

}  // namespace

std::optional<ZelPracticeQuizChoiceSelectUISetting> ZelPracticeQuizChoiceSelectUISetting::FromJsonText(std::string_view text, const std::string& file,
                                                                                                     std::string* error) {
    std::string why;
    std::optional<nlohmann::json> doc = engine::ParseJsonObject(text, file, &why);
    if (!doc) {
        Fail(error, why);
        return std::nullopt;
    }
    JsonReader root(*doc, file);
    ZelPracticeQuizChoiceSelectUISetting s;
    // The && stops at the first setting that fails, so the reported reason is that setting's. The
    // bounds 0 to 3 and 0 to 8 span the enumerators of eQuestionDifficulty and eQuestionCategory;
    // a new enumerator needs a new bound here, or its value is refused. The lower bound of -1 for
    // timeDuration lets the value for no limit through.
    const bool ok =
        ReadSetting(root, "difficulty", 0, 3, s.practiceDifficultyChoicesButtonDefines, s.practiceDifficultyChoicesButtonTexts,
                    s.practiceDifficultyChoicesButtonTemplates) &&
        ReadSetting(root, "category", 0, 8, s.practiceCategoryChoicesButtonDefines, s.practiceCategoryChoicesButtonTexts,
                    s.practiceCategoryChoicesButtonTemplates) &&
        ReadSetting(root, "numberOfQuestions", 1, 1000, s.practiceNumberChoicesButtonDefines, s.practiceNumberChoicesButtonTexts,
                    s.practiceNumberChoicesButtonTemplates) &&
        ReadSetting(root, "timeDuration", -1, 3600, s.practiceTimeDurationChoicesButtonDefines, s.practiceTimeDurationChoicesButtonTexts,
                    s.practiceTimeDurationChoicesButtonTemplates) &&
        ReadSetting(root, "showAnswer", 0, 1, s.practiceShowAnswerChoicesButtonDefines, s.practiceShowAnswerChoicesButtonTexts,
                    s.practiceShowAnswerChoicesButtonTemplates);
    if (!ok) {
        Fail(error, root.Error());
        return std::nullopt;
    }
    return s;
}

}  // namespace zel
