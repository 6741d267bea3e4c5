#pragma once
// The quiz modes: the abstract mode, and the question-by-question match with a count-down per
// question that both the challenge and the practice are. Every frame the match steps a status
// machine: it waits for its list, starts each question, counts down with a voice for the last ten
// seconds, freezes and resumes, times a question out, holds a transition after each answer and ends
// the game. The match window follows the machine through statusChangedEvent.

#include <cstdint>

#include "audio/ZelSoundManager.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizData.h"
#include "sdk/core/CvnBehaviour.h"

namespace zel {

struct ZelQuizBankLists;
class ZelQuizRandom;

enum class eQuizMatchStatus : int {
    GameNotStarted = 0,
    GameWaitingToStart = 1,
    RoundWaitingToStart = 2,
    RoundCountDown = 3,
    RoundFreezeCountDown = 4,
    RoundResumeCountDown = 5,
    RoundCountDownFinished = 6,
    RoundEndTransition = 7,
    GameEnded = 8,
    GameAborted = 9,
    GameEndedCheckAnswer = 10,
};

// Where a match's voice lines and music go: the sound manager unless replaced (tests listen here).
class IZelQuizSounds {
public:
    virtual ~IZelQuizSounds() = default;
    virtual void PlayCountDown(int remainingSeconds) = 0;
    virtual void PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound flags) = 0;
    // Stops and forgets the secondary music when one plays.
    virtual void StopSecondaryMusic() = 0;

    // The one that plays through ZelSoundManager::Instance (silent without one).
    static IZelQuizSounds& SoundManager();
};

class ZelQuizModeBase : public Corvana::Core::CvnBehaviour {
public:
    virtual bool HasQuizStarted() const { return false; }
    virtual bool ReadyToStartQuiz() const { return false; }
    virtual void Initialize() {}
    virtual void StartQuiz() {}
    virtual void AbortQuiz() {}
};

class ZelQuizMatchMode : public ZelQuizModeBase {
public:
    OnQuizMatchModeStatusChanged statusChangedEvent;
    OnQuizMatchModeLast10Seconds last10SecondsEvent;
    // The questions in asking order.
    ZelQuizList allQuizzes;
    int currentIndex = -1;
    eQuizMatchStatus PreviousStatus = eQuizMatchStatus::GameNotStarted;
    ZelDateTime roundStartTime = kZelMinDateTime;
    ZelDateTime roundEndTime = kZelMinDateTime;
    // The smallest date-time while not frozen.
    ZelDateTime roundFreezeStartTime = kZelMinDateTime;
    // Seconds frozen in the current question.
    double roundFreezeTime = 0;
    // Whether the question that just ended leads to another (true) or ends the game (false).
    bool bAdvancedToNextQuiz = false;
    // The whole seconds left as seen in the previous frame, for the count-down voice.
    int prevRemainingCountDownIntTime = 0;

    // The bank the mode draws from (the quiz manager's lists) and where its sounds go; none plays
    // through the sound manager.
    ZelQuizBankLists* bank = nullptr;
    IZelQuizSounds* sounds = nullptr;

    eQuizMatchStatus Status() const { return _Status; }
    // Nothing happens for the current status; otherwise the status is entered: its handler runs, then
    // statusChangedEvent tells the status held after it.
    void SetStatus(eQuizMatchStatus status);

    bool HasQuizStarted() const override;
    void StartQuiz() override;
    void AbortQuiz() override;
    void Initialize() override;

    virtual void RegisterEvents() {}
    virtual void UnRegisterEvents() {}
    virtual void PreAllocate() {}

    // The question being asked, or none.
    ZelQuizData* GetCurrentQuiz() const;
    // Seconds since the question started, less the seconds it was frozen (a freeze still going on
    // counts only once it ends).
    double GetSpentTime() const;
    double GetRemainingCountDownTime() const;
    double GetRemainingTransitionTime() const;

    void OnFrame() override;

    // The answer sound of a right answer, shared by both modes: won, fast or slow by the time left
    // (just won while frozen), and many from the 13th question on.
    eQuizMatchChoiceChosenSound RightAnswerSound() const;

protected:
    virtual void HandleGameIsWaitingToStart() {}
    virtual void HandleRoundIsWaitingToStart() {}
    virtual void HandleRoundStarted();
    virtual void HandleRoundTimedOut() {}
    virtual void HandleRoundCountDownFreezed();
    virtual void HandleRoundCountDownResumed();
    virtual void HandleRoundEndTransitionStarted();
    virtual void HandleGameEnded() {}
    virtual void HandleGameAborted() {}
    virtual void HandleGameEndedCheckAnswer() {}
    virtual bool CanFinishRoundEndTransition() const { return true; }
    // Seconds; -1 means no time limit (count-down) or no automatic end (transition).
    virtual double GetConfigTimedOutDuration() const { return 0; }
    virtual double GetConfigRoundEndTransitionTime() const { return 0; }

    IZelQuizSounds& Sounds() const { return sounds ? *sounds : IZelQuizSounds::SoundManager(); }
    // Whether an answer or a help counts now: only while the question's count-down runs or is frozen.
    bool IsAnswering() const;
    static double SecondsBetween(ZelDateTime from, ZelDateTime to);

private:
    void StepCountDown();

    eQuizMatchStatus _Status = eQuizMatchStatus::GameNotStarted;
};

}  // namespace zel
