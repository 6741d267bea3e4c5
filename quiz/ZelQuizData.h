#pragma once
// The records of the quiz: one question each, either a text question of the question bank or a
// question about a country made by the question generator, and the enumerations that describe them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelSpriteAsset.h"

namespace zel::engine {
class Texture;
}

namespace zel {

class ZelCountryPlaceData;

enum class eQuizType : int {
    PureText = 0,
    GivenFlagAskCountryName = 1,
    GivenCountryNameAskFlag = 2,
    GivenMiniMapAskCountryName = 3,
    GivenCapitalAskCountryName = 4,
    GivenCountryNameAskCapital = 5,
    GivenCountryAskEnglishName = 6,
    GivenEnglishAskCountryName = 7,
    GivenCapitalAskEnglishName = 8,
    GivenEnglishAskCapitalName = 9,
};

// Also the guess-the-picture match window's answers.
enum class eQuizAnswer : int { A = 0, B = 1, C = 2, D = 3, None = 4 };

enum class ePureTextQuizCategory : int { History = 0, Geography = 1, GeneralKnowledge = 2 };

// 0-2 ask bank questions of one category, 3-7 generated country questions, 8 mixes both.
enum class eQuestionCategory : int {
    History = 0,
    Geography = 1,
    GeneralKnowledge = 2,
    Flag = 3,
    Minimap = 4,
    Capital = 5,
    CountryEnglish = 6,
    CapitalEnglish = 7,
    Mixed = 8,
};

enum class eQuestionDifficulty : int { Simple = 0, Normal = 1, Hard = 2, Mixed = 3 };

// One question.
class ZelQuizData {
public:
    virtual ~ZelQuizData() = default;

    // The bank row's difficulty number; -1 for generated questions.
    int Difficulty = -1;
    // Index of the right choice in Choices.
    eQuizAnswer Answer = eQuizAnswer::A;
    std::string Question;
    // In display order: two to four for bank questions, four for generated ones.
    std::vector<std::string> Choices;
    // Shown after the answer; none for an empty bank cell and for generated questions.
    std::optional<std::string> Explanation;

    eQuizType QuizType() const { return _QuizType; }

protected:
    explicit ZelQuizData(eQuizType type) : _QuizType(type) {}

private:
    eQuizType _QuizType;
};

// A question of the question bank.
class ZelPureTextQuiz final : public ZelQuizData {
public:
    ZelPureTextQuiz() : ZelQuizData(eQuizType::PureText) {}
    ePureTextQuizCategory category = ePureTextQuizCategory::History;
};

// A question about a country.
class ZelGeneratedQuiz final : public ZelQuizData {
public:
    explicit ZelGeneratedQuiz(eQuizType type) : ZelQuizData(type) {}

    // Pictures of the question; the generator leaves both empty (the match window finds the flag or
    // outline map from QuestionCountry).
    ZelSpriteAsset QuestionSprite;
    std::shared_ptr<engine::Texture> QuestionTexture2D;
    ZelCountryPlaceData* QuestionCountry = nullptr;
    // One flag per choice, in choice order; filled for GivenCountryNameAskFlag only.
    std::vector<ZelSpriteAsset> ChoicesSprites;
};

using ZelQuizList = std::vector<std::shared_ptr<ZelQuizData>>;
using ZelPureTextQuizList = std::vector<std::shared_ptr<ZelPureTextQuiz>>;

}  // namespace zel
