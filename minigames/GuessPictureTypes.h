#pragma once
// The records of guess the picture: the game kinds and match states, one line of the places
// table, the city table's rows, one round of a match and the match's timing and scoring settings.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/ZelSpriteAsset.h"
#include "sdk/core/CvnAnimationCurveAsset.h"

namespace zel {

enum class GuessPictureGameType : int { None = 0, CountryFlag = 1, Place = 2, City = 3 };

// Completes the signal catalogue's declaration.
enum class GuessPictureMatchStatus : int {
    GameNotStarted = 0,
    GameWaitingToStart = 1,
    RoundWaitingToStart = 2,
    RoundCountDown = 3,
    CorrectAnswerGiven = 4,
    CorrectAnswerGivenTransitToNext = 5,
    CorrectAnswerGivenTransitToEnd = 6,
    WrongAnswerGivenTransitToEnd = 7,
    TimeUpTransitToEnd = 8,
    GameEnded = 9,
    GameAborted = 10,
};

// A wrong answer and its difficulty.
using GuessPictureAnswer = std::pair<std::string, int>;

// One line of the places table: a place's Chinese name and its wrong answers.
class GuessPictureGamePlacesAnswers {
public:
    explicit GuessPictureGamePlacesAnswers(std::string correctAnswer) : CorrectAnswer(std::move(correctAnswer)) {}

    std::string CorrectAnswer;
    std::vector<GuessPictureAnswer> WrongAnswers;

    // Ignores the correct answer and a text already in the list (the first keeps its difficulty).
    void AddWrongAnswer(const std::string& answer, int difficulty);
    // Ascending by difficulty; equal difficulties keep their table order.
    void SortWrongAnswers();
};

// One row of the city table.
struct GuessPictureCityRow {
    std::string name;
    std::string pictureKey;
    std::string caption;
    int difficulty = 0;
    // Only the value 1 marks a city of China.
    bool isChineseCity = false;
};

// One round of a match.
class GuessPictureGameRound {
public:
    // 1 for the first round.
    int RoundNumber = 0;
    std::string CorrectAnswer;
    std::array<std::string, 2> WrongAnswers;
    // The picture of place and city rounds, by asset key.
    std::string PictureRawImageAddressableKey;
    // The caption of a city round.
    std::string PictureText;
    // The flag of a country round.
    ZelSpriteAsset PictureSprite;
    GuessPictureGameType GameType = GuessPictureGameType::None;

    // The correct answer first, then the two wrong answers in order.
    std::array<std::string, 3> AllAnswers() const { return {CorrectAnswer, WrongAnswers[0], WrongAnswers[1]}; }
};

// The match's timing and scoring (editor data).
struct GuessPictureGameConfig {
    // Seconds allowed for one round.
    float roundDuration = 10.0f;
    // Pause between a correct answer and the next round.
    float roundTransition = 1.5f;
    // Pause between the end of the last round and the end of the match.
    float gameEndTransition = 2.0f;
    // Points by zero-based round index.
    Corvana::Math::CvnAnimationCurveAsset roundNumberScoreMultiplerCurve;
    // Multiplier by the remaining share of the round time (0..1).
    Corvana::Math::CvnAnimationCurveAsset normalizedRemainingTimeCurve;
    // Share of players beaten by score, one per kind.
    Corvana::Math::CvnAnimationCurveAsset cityScoreRankingCurve, flagScoreRankingCurve, placeScoreRankingCurve;
};

}  // namespace zel
