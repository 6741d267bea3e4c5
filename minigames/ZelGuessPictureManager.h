#pragma once
// The guess-the-picture service of the globe scene: reads the three answer tables when it starts,
// allocates the rounds of a game of one kind (every table row the correct answer of exactly one
// round, difficulty following a curve, wrong answers never repeating the correct answer or each
// other), and runs the match as a status machine stepped every frame: rounds handed out one by one,
// a countdown once the round's picture shows, a score from the round number and the time left, the
// end on the last correct answer, a wrong answer or a time-out, a stored best per kind and the share
// of players the score beats. Every change of status is broadcast.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSingletonManager.h"
#include "minigames/GuessPictureTypes.h"

namespace zel {

class ZelGuessPictureManager : public ZelSingletonManager<ZelGuessPictureManager> {
public:
    using Curve = Corvana::Math::CvnAnimationCurveAsset;

    // ---- Editor data ----
    // Resource paths of the three tables and, per kind, the difficulty curve by zero-based round
    // index, the lowest difficulty share and the sharpness of the weighting.
    std::string countryFlagsDifficultyText;
    Curve countryDifficultyIndexCurve;
    float countryDifficultyBias = 0.0f;
    float countrySteepnessFactor = 8.0f;
    std::string placesAnswersText;
    Curve placeDifficultyIndexCurve;
    float placeDifficultyBias = 0.0f;
    float placeSteepnessFactor = 8.0f;
    std::string cityDifficultyText;
    Curve cityDifficultyIndexCurve;
    float cityDifficultyBias = 0.0f;
    float citySteepnessFactor = 8.0f;
    GuessPictureGameConfig gameConfig;

    // ---- Tables as read, and the rounds of the current or last game ----
    std::vector<GuessPictureGamePlacesAnswers> placesAnswers;
    std::vector<GuessPictureAnswer> countryFlagsDifficulty;
    std::vector<GuessPictureCityRow> cityDifficulty;
    std::vector<std::shared_ptr<GuessPictureGameRound>> gameRounds;

    // ---- The match (kept after it ends, for the result window) ----
    int CurrentScore = 0;
    std::shared_ptr<GuessPictureGameRound> CurrentRound;
    ZelDateTime CurrentRoundStartTime = kZelMinDateTime;
    ZelDateTime CurrentRoundEndTime = kZelMinDateTime;
    int TotalCorrectRounds = 0;
    bool CurrentRoundAssetLoaded = false;
    GuessPictureMatchStatus PreviousStatus = GuessPictureMatchStatus::GameNotStarted;

    GuessPictureMatchStatus MatchStatus() const { return _matchStatus; }
    // Nothing when unchanged; else the entry action of the new status runs, then the change is
    // broadcast (listeners see the state after the entry action).
    void SetMatchStatus(GuessPictureMatchStatus status);
    int TotalRounds() const { return static_cast<int>(gameRounds.size()); }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void AddListeners() override;
    void RemoveListeners() override;

    // ---- Tables ----
    void ReadFromPlacesAnswersText();
    void ReadFromCountryFlagDifficultyText();
    void ReadFromCityDifficultyText();
    // The tables' line formats; lines that break them are skipped.
    static std::vector<GuessPictureGamePlacesAnswers> ParsePlacesAnswers(std::string_view text);
    static std::vector<GuessPictureAnswer> ParseCountryFlagDifficulty(std::string_view text);
    static std::vector<GuessPictureCityRow> ParseCityDifficulty(std::string_view text);

    // ---- Rounds ----
    // A new round list of that kind; empty for another kind or an empty table. One random source
    // serves every draw of the allocation.
    void AllocateGameRounds(GuessPictureGameType type);
    // Weighted draw: the first index whose running sum reaches r * S; -1 when none qualifies.
    static int SelectIndexByProbability(const std::vector<double>& weights, engine::Random& random);
    // A uniform index below count other than both excluded ones (-1 excludes nothing); -1 when none is left.
    static int RandomIndexExcluding(int excludedIndex, int count, int additionalExcludedIndex, engine::Random& random);
    // Two different wrong answers of one place near the difficulty index's target, drawn without
    // replacement; a slot stays empty when the place has too few.
    std::array<std::string, 2> SelectPlaceTypeWrongAnswers(const std::vector<GuessPictureAnswer>& wrongAnswers, float difficultyIndex,
                                                           std::array<int, 2>& difficulties, engine::Random& random) const;
    // A name of the city's candidate list other than both excluded ones; empty when none is left.
    static std::string RandomCityExcluding(bool isChineseCity, const std::string& excludedCity, const std::string& additionalExcludedCity,
                                           engine::Random& random);
    // The difficulty a round aims at, and the normalised weights of a set of difficulties for it.
    static int DifficultyTarget(float curveValue, float bias, int minDifficulty, int maxDifficulty);
    static std::vector<double> DifficultyWeights(const std::vector<int>& difficulties, int target, float steepness, int minDifficulty,
                                                 int maxDifficulty);

    // ---- The match ----
    // Allocates the rounds; with at least one, the game waits to start.
    void StartGame(GuessPictureGameType type);
    void AbortGame();
    bool HasGameStarted() const;
    GuessPictureGameType GetCurrentGameType() const;
    // Seconds from the round's start to now on the app clock.
    double GetSpentTime() const;
    double GetRemainingCountDownTime() const;
    // Share of players beaten, 0..0.999.
    float GetScoreRanking() const;
    // A value in [-max, max) that is the same for the same salt and calendar day.
    static float GetFixedRandomValue(const std::string& salt, ZelDateTime date, float max);
    // What a round scores when answered after `spent` seconds (round-half-to-even of the product).
    int RoundScore(int roundNumber, double spent) const;

    void OnRoundImageLoaded();
    void OnCorrectAnswerGivenFromUi();
    void OnWrongAnswerGivenFromUi();

    static inline const std::string kAllAnsweredToast = "已经答完全部问题";

private:
    void AllocateCountryFlagRounds(engine::Random& random);
    void AllocateCityRounds(engine::Random& random);
    void AllocatePlaceRounds(engine::Random& random);
    void EnterStatus(GuessPictureMatchStatus status);
    double SecondsSinceRoundEnd() const;

    GuessPictureMatchStatus _matchStatus = GuessPictureMatchStatus::GameNotStarted;
};

}  // namespace zel
