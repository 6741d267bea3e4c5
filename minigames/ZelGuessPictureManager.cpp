/*
 * Drives a picture quiz match through its statuses, stepped by the frame. StartGame fills the
 * round list and enters the first waiting status; from there OnFrame decides when to move on,
 * SetMatchStatus makes the move, and EnterStatus does the work of arriving, such as picking the
 * round, stamping times and adding score. Signals about the loaded picture and the given answers
 * arrive on their own and either set a flag or change the status, so both sides share the status,
 * CurrentRound and the two round times. The tables are read in OnStarted and must be there before
 * a game can have rounds.
 */
#include "minigames/ZelGuessPictureManager.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "engagement/ZelTelemetryManager.h"

namespace zel {

using engine::Signals;
using Status = GuessPictureMatchStatus;

void ZelGuessPictureManager::OnCreated() {
    // Assigned directly rather than through SetMatchStatus, so creation runs no entry action and
    // broadcasts nothing.
    _matchStatus = Status::GameNotStarted;
    ZelSingletonManager::OnCreated();
}

void ZelGuessPictureManager::OnStarted() {
    ReadFromPlacesAnswersText();
    ReadFromCountryFlagDifficultyText();
    ReadFromCityDifficultyText();
}

// Every listener added here needs its twin in RemoveListeners, which undoes the work in reverse:
// own listeners first, the base class last.
void ZelGuessPictureManager::AddListeners() {
    ZelSingletonManager::AddListeners();
    Signals::Get<MiniGameGuessPictureRoundImageLoadedSignal>().AddListener(this, &ZelGuessPictureManager::OnRoundImageLoaded);
    Signals::Get<MiniGameGuessPictureCorrectAnswerGivenFromUiSignal>().AddListener(this, &ZelGuessPictureManager::OnCorrectAnswerGivenFromUi);
    Signals::Get<MiniGameGuessPictureWrongAnswerGivenFromUiSignal>().AddListener(this, &ZelGuessPictureManager::OnWrongAnswerGivenFromUi);
}

void ZelGuessPictureManager::RemoveListeners() {
    Signals::Get<MiniGameGuessPictureRoundImageLoadedSignal>().RemoveListener(this, &ZelGuessPictureManager::OnRoundImageLoaded);
    Signals::Get<MiniGameGuessPictureCorrectAnswerGivenFromUiSignal>().RemoveListener(this, &ZelGuessPictureManager::OnCorrectAnswerGivenFromUi);
    Signals::Get<MiniGameGuessPictureWrongAnswerGivenFromUiSignal>().RemoveListener(this, &ZelGuessPictureManager::OnWrongAnswerGivenFromUi);
    ZelSingletonManager::RemoveListeners();
}

// ---- Status ----

void ZelGuessPictureManager::SetMatchStatus(Status status) {
    if (status == _matchStatus) return;
    // Going back to GameNotStarted wipes the history as well, so no status of a finished match is
    // left in PreviousStatus.
    PreviousStatus = status == Status::GameNotStarted ? Status::GameNotStarted : _matchStatus;
    _matchStatus = status;
    EnterStatus(status);
    Signals::Get<MiniGameGuessPictureMatchStatusChangedSignal>().Dispatch(status);
}

void ZelGuessPictureManager::EnterStatus(Status status) {
    switch (status) {
        case Status::GameWaitingToStart:
            // Score and times are reset on entering a new match, not on leaving the old one, so
            // the last result stays readable after GameEnded.
            CurrentScore = 0;
            CurrentRound.reset();
            TotalCorrectRounds = 0;
            CurrentRoundStartTime = kZelMinDateTime;
            CurrentRoundEndTime = kZelMinDateTime;
            switch (GetCurrentGameType()) {
                case GuessPictureGameType::CountryFlag: SendTelemetryClick(TelemetryClickActivity::guessFlag); break;
                case GuessPictureGameType::Place: SendTelemetryClick(TelemetryClickActivity::guessPlace); break;
                case GuessPictureGameType::City: SendTelemetryClick(TelemetryClickActivity::guessCity); break;
                case GuessPictureGameType::None: break;
            }
            break;
        case Status::RoundWaitingToStart: {
            // Cleared before the change is broadcast: a listener that answers the broadcast by
            // reporting its picture at once must not have its report wiped.
            CurrentRoundAssetLoaded = false;
            // RoundNumber is one-based, so the number of the round just played is also the index
            // of the next one: after round 1, gameRounds[1] is round 2. With no current round the
            // match begins at index 0.
            const std::size_t next = CurrentRound ? static_cast<std::size_t>(std::max(CurrentRound->RoundNumber, 0)) : 0;
            if (next < gameRounds.size()) CurrentRound = gameRounds[next];
            break;
        }
        case Status::RoundCountDown: CurrentRoundStartTime = ZelUtils::GetTimeNowUtc8(); break;
        case Status::CorrectAnswerGiven:
            ++TotalCorrectRounds;
            // This stamp also starts the wait of either transition that follows a correct answer,
            // which is why those two statuses set no time of their own.
            CurrentRoundEndTime = ZelUtils::GetTimeNowUtc8();
            if (CurrentRound) CurrentScore += RoundScore(CurrentRound->RoundNumber, GetSpentTime());
            break;
        case Status::CorrectAnswerGivenTransitToEnd: Signals::Get<ShowToastMessagePanelSignal>().Dispatch(kAllAnsweredToast); break;
        case Status::WrongAnswerGivenTransitToEnd:
        // A lost round has not passed through CorrectAnswerGiven, so the end time that OnFrame
        // waits on is set here.
        case Status::TimeUpTransitToEnd: CurrentRoundEndTime = ZelUtils::GetTimeNowUtc8(); break;
        case Status::GameEnded:
            // The kind is read from gameRounds, so the list must still be filled when the match
            // ends. An aborted match never gets here and stores no score.
            switch (GetCurrentGameType()) {
                case GuessPictureGameType::CountryFlag: ZelPlayerPrefUtils::TrySetMiniGameGuessPictureFlagMaxScore(CurrentScore); break;
                case GuessPictureGameType::Place: ZelPlayerPrefUtils::TrySetMiniGameGuessPicturePlaceMaxScore(CurrentScore); break;
                case GuessPictureGameType::City: ZelPlayerPrefUtils::TrySetMiniGameGuessPictureCityMaxScore(CurrentScore); break;
                case GuessPictureGameType::None: break;
            }
            break;
        case Status::GameNotStarted:
        case Status::CorrectAnswerGivenTransitToNext:
        case Status::GameAborted: break;
    }
}

double ZelGuessPictureManager::SecondsSinceRoundEnd() const {
    return std::chrono::duration<double>(ZelUtils::GetTimeNowUtc8() - CurrentRoundEndTime).count();
}

void ZelGuessPictureManager::OnFrame() {
    switch (_matchStatus) {
        case Status::GameWaitingToStart: SetMatchStatus(Status::RoundWaitingToStart); break;
        case Status::RoundWaitingToStart:
            // The countdown cannot start before the picture is reported, so loading time is not
            // taken from the player.
            if (!CurrentRoundAssetLoaded) break;
            SetMatchStatus(Status::RoundCountDown);
            // A round of no time is over as soon as it begins.
            if (!(gameConfig.roundDuration > 0.0f)) {
                Signals::Get<MiniGameGuessPictureRoundCountDownTimerSignal>().Dispatch(0.0f, 0.0f);
                SetMatchStatus(Status::TimeUpTransitToEnd);
            }
            break;
        case Status::RoundCountDown: {
            // The value is clamped at 0, so the broadcast just before a time-out carries exactly 0
            // and a timer display can finish empty.
            const double remaining = GetRemainingCountDownTime();
            const double share = gameConfig.roundDuration > 0.0f ? remaining / gameConfig.roundDuration : 0.0;
            Signals::Get<MiniGameGuessPictureRoundCountDownTimerSignal>().Dispatch(static_cast<float>(remaining), static_cast<float>(share));
            if (remaining <= 0) SetMatchStatus(Status::TimeUpTransitToEnd);
            break;
        }
        case Status::CorrectAnswerGiven: {
            // RoundNumber is one-based: with 10 rounds, round 9 gives 9 < 10 and play goes on,
            // while round 10 leads to the end.
            const bool more = CurrentRound && static_cast<std::size_t>(CurrentRound->RoundNumber) < gameRounds.size();
            SetMatchStatus(more ? Status::CorrectAnswerGivenTransitToNext : Status::CorrectAnswerGivenTransitToEnd);
            break;
        }
        case Status::CorrectAnswerGivenTransitToNext:
            if (SecondsSinceRoundEnd() >= gameConfig.roundTransition) SetMatchStatus(Status::RoundWaitingToStart);
            break;
        case Status::CorrectAnswerGivenTransitToEnd:
        case Status::WrongAnswerGivenTransitToEnd:
        case Status::TimeUpTransitToEnd:
            if (SecondsSinceRoundEnd() >= gameConfig.gameEndTransition) SetMatchStatus(Status::GameEnded);
            break;
        case Status::GameNotStarted:
        case Status::GameEnded:
        case Status::GameAborted: break;
    }
}

// ---- The match ----

void ZelGuessPictureManager::StartGame(GuessPictureGameType type) {
    gameRounds.clear();
    // When no round comes out, the status stays as it was and GetCurrentGameType reports None,
    // since the old list is already gone.
    AllocateGameRounds(type);
    if (!gameRounds.empty()) SetMatchStatus(Status::GameWaitingToStart);
}

void ZelGuessPictureManager::AbortGame() { SetMatchStatus(Status::GameAborted); }

bool ZelGuessPictureManager::HasGameStarted() const {
    // Waiting and transition statuses count as started, so this holds from a successful StartGame
    // until the match ends or is aborted.
    return _matchStatus != Status::GameNotStarted && _matchStatus != Status::GameEnded && _matchStatus != Status::GameAborted;
}

GuessPictureGameType ZelGuessPictureManager::GetCurrentGameType() const {
    // The first round speaks for the whole list, because one allocation makes rounds of a single
    // kind.
    return gameRounds.empty() ? GuessPictureGameType::None : gameRounds.front()->GameType;
}

double ZelGuessPictureManager::GetSpentTime() const {
    return std::chrono::duration<double>(ZelUtils::GetTimeNowUtc8() - CurrentRoundStartTime).count();
}

double ZelGuessPictureManager::GetRemainingCountDownTime() const { return std::max(0.0, gameConfig.roundDuration - GetSpentTime()); }

int ZelGuessPictureManager::RoundScore(int roundNumber, double spent) const {
    // The curve is keyed by zero-based round, so round 1 is evaluated at 0.
    const float a = gameConfig.roundNumberScoreMultiplerCurve.curve.Evaluate(static_cast<float>(roundNumber - 1));
    // Share of the time left: 5 seconds spent of 20 gives 0.75. An answer landing after the time
    // ran out but before the next frame gives a value slightly below 0.
    const double x = gameConfig.roundDuration > 0.0f ? 1.0 - spent / gameConfig.roundDuration : 0.0;
    const float b = gameConfig.normalizedRemainingTimeCurve.curve.Evaluate(static_cast<float>(x));
    const float product = a * b;
    // Converting NaN, infinity or a value beyond the int range to int is undefined, so the first
    // two score 0 and the rest is clamped to a billion either way, which int can hold.
    if (!std::isfinite(product)) return 0;
    // Halves go to the even neighbour (the default rounding mode): 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(std::clamp(product, -1e9f, 1e9f)));
}

float ZelGuessPictureManager::GetScoreRanking() const {
    float p = 0.0f;
    switch (GetCurrentGameType()) {
        case GuessPictureGameType::CountryFlag: p = gameConfig.flagScoreRankingCurve.curve.Evaluate(static_cast<float>(CurrentScore)); break;
        case GuessPictureGameType::Place: p = gameConfig.placeScoreRankingCurve.curve.Evaluate(static_cast<float>(CurrentScore)); break;
        case GuessPictureGameType::City: p = gameConfig.cityScoreRankingCurve.curve.Evaluate(static_cast<float>(CurrentScore)); break;
        case GuessPictureGameType::None: break;
    }
    // The offset depends on device and day only, so reopening the result on the same day shows the
    // same ranking for the same score.
    const float offset = GetFixedRandomValue(engine::SystemInfo::DeviceUniqueIdentifier(), ZelUtils::GetTimeNowUtc8(), 0.05f);
    const float ranking = p + offset;
    // Written as a negated comparison so that NaN from a curve also ends up as 0. At the other
    // end, 0.98 with an offset of 0.04 is cut from 1.02 to 0.999.
    if (!(ranking > 0.0f)) return 0.0f;
    return std::min(ranking, 0.999f);
}

float ZelGuessPictureManager::GetFixedRandomValue(const std::string& salt, ZelDateTime date, float max) {
    // Flooring to days drops the time of day, so the value changes at midnight of the clock the
    // caller passes in.
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(date)};
    char digits[16];
    // Zero padding keeps days apart: month 1 day 11 ends in 0111 and month 11 day 1 in 1101, where
    // unpadded both would end in 111.
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    engine::Random random = engine::Random::FromText(salt + digits);
    // Stretches a draw from 0..1 to both sides of zero: 0.75 with a max of 0.05 gives 0.075 - 0.05
    // = 0.025.
    return random.Value() * 2.0f * max - max;
}

// Only records the arrival. OnFrame starts the countdown on its next pass, and the start time is
// taken then.
void ZelGuessPictureManager::OnRoundImageLoaded() { CurrentRoundAssetLoaded = true; }

// An answer counts only while its round counts down: one arriving late would bring an ended
// match back and store its score as the best.
void ZelGuessPictureManager::OnCorrectAnswerGivenFromUi() {
    if (_matchStatus == Status::RoundCountDown) SetMatchStatus(Status::CorrectAnswerGiven);
}

void ZelGuessPictureManager::OnWrongAnswerGivenFromUi() {
    if (_matchStatus == Status::RoundCountDown) SetMatchStatus(Status::WrongAnswerGivenTransitToEnd);
}

}  // namespace zel
