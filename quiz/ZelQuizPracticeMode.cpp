/*
 * Runs a practice match from the stored settings to its last question. Initialize takes a fresh
 * copy of the settings, and PreAllocate turns them into the question list whose length the later
 * checks use. An answer or a time-out records in bAdvancedToNextQuiz whether another question
 * follows; the next button then reads that flag to choose between a new round and the end of the
 * game.
 */
#include "quiz/ZelQuizPracticeMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizRandom.h"

using zel::engine::Signals;

namespace zel {

ZelQuizPracticeMatchSettings ZelQuizPracticeMatchSettings::FromPreferences() {
    ZelQuizPracticeMatchSettings s;
    s.difficulty = static_cast<eQuestionDifficulty>(ZelPlayerPrefUtils::GetQuizPracticeMatchDifficultySetting());
    s.category = static_cast<eQuestionCategory>(ZelPlayerPrefUtils::GetQuizPracticeMatchCategorySetting());
    s.timeOut = ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting();
    s.numberOfQuestions = ZelPlayerPrefUtils::GetQuizPracticeNumberOfQuestionsSetting();
    s.bShowAnswer = ZelPlayerPrefUtils::GetQuizPracticeMatchShowAnswerSetting() > 0;
    return s;
}

void ZelQuizPracticeMode::Initialize() {
    matchSetting = ZelQuizPracticeMatchSettings::FromPreferences();
    numOfCorrectlyAnswered = 0;
    if (generator) generator->Initialize();
    ZelQuizMatchMode::Initialize();
}

void ZelQuizPracticeMode::RegisterEvents() {
    // Removing first keeps a repeated call from adding a second listener, which would handle the
    // same choice twice.
    UnRegisterEvents();
    Signals::Get<QuizMatchModeChoiceChoseSignal>().AddListener(this, &ZelQuizPracticeMode::UpdateOnChoiceChosen);
}

void ZelQuizPracticeMode::UnRegisterEvents() {
    Signals::Get<QuizMatchModeChoiceChoseSignal>().RemoveListener(this, &ZelQuizPracticeMode::UpdateOnChoiceChosen);
}

void ZelQuizPracticeMode::RemoveListeners() { UnRegisterEvents(); }

void ZelQuizPracticeMode::PreAllocate() {
    // Shuffled before the generator runs, since its search walks a bank list in order from a start
    // index.
    if (bank)
        if (ZelPureTextQuizList* list = bank->ListOf(matchSetting.category)) ZelQuizRandom::Shared().Shuffle(*list);
    if (!generator) return;
    const int count = std::max(1, matchSetting.numberOfQuestions);
    generator->PreAllocateQuizzes(matchSetting.category, matchSetting.difficulty, count, allQuizzes, 0);
    // Only a completely empty list leads to the second pass. With 10 asked for and 4 fitting, the
    // match has 4 questions and keeps its difficulty.
    if (allQuizzes.empty() && matchSetting.difficulty != eQuestionDifficulty::Mixed) {
        // Nothing of the category fits the difficulty: practise the category at every difficulty
        // rather than wait for a question that never comes.
        engine::Log::Warning("[Quiz] no practice question of category " + std::to_string(static_cast<int>(matchSetting.category)) +
                             " fits difficulty " + std::to_string(static_cast<int>(matchSetting.difficulty)) + "; any difficulty is asked");
        generator->PreAllocateQuizzes(matchSetting.category, eQuestionDifficulty::Mixed, count, allQuizzes, 0);
    }
}

std::int32_t ZelQuizPracticeMode::GetNumberOfQuestions() const { return std::max<std::int32_t>(1, static_cast<std::int32_t>(allQuizzes.size())); }

// With 10 questions, index 9 is the last, as 9 + 1 >= 10. An empty list counts as 1, so index 0 is
// already the last.
bool ZelQuizPracticeMode::IsLastQuestion() const { return currentIndex + 1 >= GetNumberOfQuestions(); }

void ZelQuizPracticeMode::OnNextQuestionRequestedInTransition() {
    if (Status() != eQuizMatchStatus::RoundEndTransition) return;
    SetStatus(bAdvancedToNextQuiz ? eQuizMatchStatus::RoundWaitingToStart : eQuizMatchStatus::GameEnded);
}

void ZelQuizPracticeMode::UpdateOnChoiceChosen(bool correct) {
    if (!IsAnswering()) return;
    // Decided before the status changes, because the next button relies on it during the
    // transition.
    bAdvancedToNextQuiz = !IsLastQuestion();
    eQuizMatchChoiceChosenSound flag = eQuizMatchChoiceChosenSound::losePractice;
    if (correct) {
        ++numOfCorrectlyAnswered;
        flag = RightAnswerSound();
    }
    Sounds().PlayQuizChoiceChosen(flag);
    SetStatus(eQuizMatchStatus::RoundEndTransition);
}

// Unlike UpdateOnChoiceChosen, sets no status itself, and the count of right answers stays as it
// was.
void ZelQuizPracticeMode::HandleRoundTimedOut() {
    Sounds().PlayQuizChoiceChosen(eQuizMatchChoiceChosenSound::timeupPractice);
    bAdvancedToNextQuiz = !IsLastQuestion();
}

}  // namespace zel
