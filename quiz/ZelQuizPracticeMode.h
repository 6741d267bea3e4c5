#pragma once
// The practice: a match of a chosen length over a chosen category and difficulty, with a chosen
// time limit per question (or none) and whether the right answer shows after a wrong one. It counts
// right answers; a wrong answer or a time-out only ends that question. The five choices are stored
// preferences, read each time a game starts.

#include <cstdint>

#include "engine/core/Component.h"
#include "quiz/ZelQuizMatchMode.h"

namespace zel {

class ZelQuizMatchModeQuizGenerator;

class ZelQuizPracticeMatchSettings {
public:
    eQuestionDifficulty difficulty = eQuestionDifficulty::Simple;
    eQuestionCategory category = eQuestionCategory::History;
    // Seconds per question; -1 for none.
    std::int32_t timeOut = -1;
    std::int32_t numberOfQuestions = 10;
    bool bShowAnswer = true;

    // The stored choices (their defaults while a key is missing).
    static ZelQuizPracticeMatchSettings FromPreferences();
};

class ZelQuizPracticeModeConfig : public engine::Component {
public:
    // Seconds after an answer or a time-out before the next question comes by itself.
    float RoundEndTransitionTime = 3;
};

class ZelQuizPracticeMode : public ZelQuizMatchMode {
public:
    ZelQuizMatchModeQuizGenerator* generator = nullptr;
    ZelQuizPracticeModeConfig* config = nullptr;
    // Debug fields that play no part.
    bool isDebugModeOn = false;
    int debugStartingIndex = 0;
    int debugEndingIndex = 0;
    ZelQuizPracticeMatchSettings matchSetting;
    std::int32_t numOfCorrectlyAnswered = 0;

    bool ReadyToStartQuiz() const override { return !allQuizzes.empty(); }
    void Initialize() override;
    void RegisterEvents() override;
    void UnRegisterEvents() override;
    void RemoveListeners() override;
    void PreAllocate() override;

    // The question being asked is the last of the list.
    bool IsLastQuestion() const;
    // The practice's length: its list's (at least 1), which may be shorter than the setting when
    // not enough questions fit.
    std::int32_t GetNumberOfQuestions() const;
    std::int32_t GetNumberOfQuestionsSetting() const { return matchSetting.numberOfQuestions; }
    bool GetShowCorrectAnswerSetting() const { return matchSetting.bShowAnswer; }
    std::int32_t GetNumberOfCorrectAnswered() const { return numOfCorrectlyAnswered; }

    // The match window's next button during the transition.
    void OnNextQuestionRequestedInTransition();
    // The answer the match window confirmed; counts only while the question is being answered.
    void UpdateOnChoiceChosen(bool correct);

protected:
    void HandleRoundTimedOut() override;
    double GetConfigTimedOutDuration() const override { return matchSetting.timeOut; }
    double GetConfigRoundEndTransitionTime() const override { return config ? config->RoundEndTransitionTime : 3.0; }
};

}  // namespace zel
