/*
 * Drives one question-by-question match from frame to frame. OnFrame picks the next status from
 * the current one and the clock, and each change goes through SetStatus, which runs the handler of
 * the status entered and then tells the listeners. The handlers stamp the round's start, freeze
 * and end times, and the time getters work out the rest from those stamps and the UTC+8 clock, so
 * no running timer is kept. StartQuiz has an effect only when no game runs, and AbortQuiz only
 * when one does.
 */
#include "quiz/ZelQuizMatchMode.h"

#include <algorithm>
#include <cmath>

#include "frame/ZelUtils.h"

namespace zel {

namespace {

class SoundManagerSounds final : public IZelQuizSounds {
public:
    void PlayCountDown(int remainingSeconds) override {
        if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->PlayCountDown(remainingSeconds);
    }
    void PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound flags) override {
        if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->PlayQuizChoiceChosen(flags);
    }
    void StopSecondaryMusic() override {
        ZelSoundManager* sound = ZelSoundManager::Instance;
        if (sound && sound->CurrentSecondaryBgmPlayback) sound->StopAndRemoveSecondaryBgm();
    }
};

// The thresholds of a fast and a slow answer, single-precision constants as the scoring has them.
constexpr double kFastShare = static_cast<double>(0.82f);
constexpr double kSlowShare = static_cast<double>(0.14f);

}  // namespace

IZelQuizSounds& IZelQuizSounds::SoundManager() {
    static SoundManagerSounds sounds;
    return sounds;
}

double ZelQuizMatchMode::SecondsBetween(ZelDateTime from, ZelDateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

// The new status is in place before its handler runs, so a handler may itself ask for a further
// status. In that case the inner call tells the listeners first, and the outer one then repeats
// the final status.
void ZelQuizMatchMode::SetStatus(eQuizMatchStatus status) {
    if (status == _Status) return;
    PreviousStatus = _Status;
    _Status = status;
    switch (status) {
        case eQuizMatchStatus::GameNotStarted: break;
        case eQuizMatchStatus::GameWaitingToStart: HandleGameIsWaitingToStart(); break;
        case eQuizMatchStatus::RoundWaitingToStart: HandleRoundIsWaitingToStart(); break;
        case eQuizMatchStatus::RoundCountDown: HandleRoundStarted(); break;
        case eQuizMatchStatus::RoundFreezeCountDown: HandleRoundCountDownFreezed(); break;
        case eQuizMatchStatus::RoundResumeCountDown: HandleRoundCountDownResumed(); break;
        case eQuizMatchStatus::RoundCountDownFinished: HandleRoundTimedOut(); break;
        case eQuizMatchStatus::RoundEndTransition: HandleRoundEndTransitionStarted(); break;
        case eQuizMatchStatus::GameEnded: HandleGameEnded(); break;
        case eQuizMatchStatus::GameAborted: HandleGameAborted(); break;
        case eQuizMatchStatus::GameEndedCheckAnswer: HandleGameEndedCheckAnswer(); break;
    }
    statusChangedEvent.Invoke(_Status);
}

// GameEndedCheckAnswer counts as started too, so a match in that status can be aborted but not
// started directly.
bool ZelQuizMatchMode::HasQuizStarted() const {
    return _Status != eQuizMatchStatus::GameNotStarted && _Status != eQuizMatchStatus::GameEnded && _Status != eQuizMatchStatus::GameAborted;
}

void ZelQuizMatchMode::StartQuiz() {
    if (!HasQuizStarted()) SetStatus(eQuizMatchStatus::GameWaitingToStart);
}

void ZelQuizMatchMode::AbortQuiz() {
    if (HasQuizStarted()) SetStatus(eQuizMatchStatus::GameAborted);
}

void ZelQuizMatchMode::Initialize() {
    allQuizzes.clear();
    currentIndex = -1;
    // The list and the index are reset first, so listeners told of GameNotStarted find no current
    // question.
    SetStatus(eQuizMatchStatus::GameNotStarted);
}

// The result is null before the first round, when the index is -1, and past the end of the list.
// The list keeps ownership.
ZelQuizData* ZelQuizMatchMode::GetCurrentQuiz() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(allQuizzes.size())) return nullptr;
    return allQuizzes[static_cast<size_t>(currentIndex)].get();
}

double ZelQuizMatchMode::GetSpentTime() const { return SecondsBetween(roundStartTime, ZelUtils::GetTimeNowUtc8()) - roundFreezeTime; }

double ZelQuizMatchMode::GetRemainingCountDownTime() const { return std::max(0.0, GetConfigTimedOutDuration() - GetSpentTime()); }

double ZelQuizMatchMode::GetRemainingTransitionTime() const {
    return std::max(0.0, GetConfigRoundEndTransitionTime() - SecondsBetween(roundEndTime, ZelUtils::GetTimeNowUtc8()));
}

bool ZelQuizMatchMode::IsAnswering() const {
    return _Status == eQuizMatchStatus::RoundCountDown || _Status == eQuizMatchStatus::RoundFreezeCountDown ||
           _Status == eQuizMatchStatus::RoundResumeCountDown;
}

eQuizMatchChoiceChosenSound ZelQuizMatchMode::RightAnswerSound() const {
    using F = eQuizMatchChoiceChosenSound;
    F flag = F::won;
    const double t = GetConfigTimedOutDuration();
    // Without a limit (the frame before it freezes included) an answer is neither fast nor slow.
    if (_Status != eQuizMatchStatus::RoundFreezeCountDown && t != -1) {
        // With a limit of 30 seconds, about 24.6 or more left is fast and 4.2 or less is slow; 10
        // left is a plain win.
        const double r = GetRemainingCountDownTime();
        if (r >= t * kFastShare) flag = F::won | F::wonfast;
        else if (r <= t * kSlowShare) flag = F::won | F::wonslow;
    }
    if (currentIndex >= 12) flag = flag | F::wonmany;
    return flag;
}

void ZelQuizMatchMode::HandleRoundStarted() {
    ++currentIndex;
    roundStartTime = ZelUtils::GetTimeNowUtc8();
    roundFreezeTime = 0;
    roundFreezeStartTime = kZelMinDateTime;
}

void ZelQuizMatchMode::HandleRoundCountDownFreezed() { roundFreezeStartTime = ZelUtils::GetTimeNowUtc8(); }

void ZelQuizMatchMode::HandleRoundCountDownResumed() {
    // A resume with no freeze before it must add nothing, or the span since the smallest date-time
    // would wipe out the spent time.
    if (roundFreezeStartTime == kZelMinDateTime) return;
    roundFreezeTime += SecondsBetween(roundFreezeStartTime, ZelUtils::GetTimeNowUtc8());
    roundFreezeStartTime = kZelMinDateTime;
}

void ZelQuizMatchMode::HandleRoundEndTransitionStarted() {
    roundEndTime = ZelUtils::GetTimeNowUtc8();
    Sounds().StopSecondaryMusic();
}

// Rounding up makes 9.2 seconds left count as 10, so a number sounds as its second begins.
// Comparing with the previous frame's number keeps it from being spoken again on every frame.
void ZelQuizMatchMode::StepCountDown() {
    const double remaining = GetRemainingCountDownTime();
    const int n = static_cast<int>(std::ceil(remaining));
    if (n >= 1 && n <= 10 && n != prevRemainingCountDownIntTime) {
        if (n == 10) last10SecondsEvent.Invoke();
        Sounds().PlayCountDown(n);
    }
    prevRemainingCountDownIntTime = n;
    // The exact comparison works because the remaining time is clamped to 0.0 once the limit has
    // passed.
    if (remaining == 0) SetStatus(eQuizMatchStatus::RoundCountDownFinished);
}

// A call makes at most one status change itself, so going from one question to the next takes
// several frames. Statuses without a case here, such as RoundFreezeCountDown, wait for a change
// from elsewhere.
void ZelQuizMatchMode::OnFrame() {
    switch (_Status) {
        case eQuizMatchStatus::GameWaitingToStart:
            if (ReadyToStartQuiz()) SetStatus(eQuizMatchStatus::RoundWaitingToStart);
            break;
        case eQuizMatchStatus::RoundWaitingToStart:
            // Still measured from the previous question's start: the new clock starts on entering.
            prevRemainingCountDownIntTime = static_cast<int>(std::ceil(GetRemainingCountDownTime()));
            SetStatus(eQuizMatchStatus::RoundCountDown);
            break;
        case eQuizMatchStatus::RoundCountDown:
            // A round without a limit freezes on the frame after it starts, before StepCountDown
            // could time it out.
            if (GetConfigTimedOutDuration() == -1) {
                SetStatus(eQuizMatchStatus::RoundFreezeCountDown);
                break;
            }
            StepCountDown();
            break;
        case eQuizMatchStatus::RoundResumeCountDown: StepCountDown(); break;
        case eQuizMatchStatus::RoundCountDownFinished: SetStatus(eQuizMatchStatus::RoundEndTransition); break;
        case eQuizMatchStatus::RoundEndTransition: {
            const double transition = GetConfigRoundEndTransitionTime();
            // With -1 the transition lasts until something else changes the status.
            if (transition == -1) break;
            if (SecondsBetween(roundEndTime, ZelUtils::GetTimeNowUtc8()) >= transition && CanFinishRoundEndTransition())
                SetStatus(bAdvancedToNextQuiz ? eQuizMatchStatus::RoundWaitingToStart : eQuizMatchStatus::GameEnded);
            break;
        }
        default: break;
    }
}

}  // namespace zel
