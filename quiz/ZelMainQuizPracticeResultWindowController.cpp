/*
 * Fills the practice result window and handles its two buttons. FindParts looks the parts up by
 * name, and later methods test each pointer, so a null part is skipped. WhileShowing asks the
 * active practice mode for its counts, keeps the result in shown, and writes the texts, stars and
 * log line from that one record, so they agree. The buttons do not touch the window themselves;
 * they dispatch signals that ask for the closing or the new start.
 */
#include "quiz/ZelMainQuizPracticeResultWindowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "ui/frame/ZelUIFind.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelMainQuizPracticeResultWindowController::FindParts() {
    GameObject& w = GetGameObject();
    practiceAgainButton = ui_find::Get<Button>(w, "#practiceAgainButton");
    quitButton = ui_find::Get<Button>(w, "#quitButton");
    numberText = ui_find::Get<TextGraphic>(w, "#numberText");
    rightAnswersText = ui_find::Get<TextGraphic>(w, "#rightAnswersText");
    percentageText = ui_find::Get<TextGraphic>(w, "#percentageText");
    commentText = ui_find::Get<TextGraphic>(w, "#commentText");
}

void ZelMainQuizPracticeResultWindowController::AddListeners() {
    using W = ZelMainQuizPracticeResultWindowController;
    ZelQuizResultWindowBase::AddListeners();
    if (quitButton) quitButton->onClick.AddListener(this, &W::OnQuitClicked);
    if (practiceAgainButton) practiceAgainButton->onClick.AddListener(this, &W::OnPracticeAgainClicked);
}

void ZelMainQuizPracticeResultWindowController::WhileShowing() {
    ZelQuizResultWindowBase::WhileShowing();
    ShowPlayer();
    // Without a manager or an active practice the counts fall back to 1 question and 0 right, so
    // shown is still filled anew.
    ZelQuizPracticeMode* practice = ZelQuizManager::Instance ? ZelQuizManager::Instance->activePracticeMode() : nullptr;
    // The practice's real length: fewer questions may have fitted than the setting asked.
    shown = ZelQuizResults::Practice(practice ? practice->GetNumberOfQuestions() : 1, practice ? practice->GetNumberOfCorrectAnswered() : 0);
    if (numberText) numberText->SetText(shown.NumberText());
    if (rightAnswersText) rightAnswersText->SetText(shown.RightAnswersText());
    if (percentageText) percentageText->SetText(shown.PercentageText());
    if (commentText) commentText->SetText(shown.comment);
    ShowStars(shown.stars);
    Log::Info("[Quiz] practice result: " + std::to_string(shown.rightAnswers) + " of " + std::to_string(shown.numberOfQuestions) + " right, " +
              std::to_string(shown.stars) + " stars");
}

void ZelMainQuizPracticeResultWindowController::OnQuitClicked() { Signals::Get<RequestCloseCurrentWindowSignal>().Dispatch(); }

void ZelMainQuizPracticeResultWindowController::OnPracticeAgainClicked() {
    // Goes out before the practice is looked up, so the window switch is requested even when the
    // next test returns early.
    Signals::Get<SetPendingCloseCurrentThenOpenNewWindowSignal>().Dispatch();
    ZelQuizPracticeMode* practice = ZelQuizManager::Instance ? ZelQuizManager::Instance->activePracticeMode() : nullptr;
    // A practice whose quiz already runs gets no second start request. With no active practice the
    // start signal is still sent.
    if (practice && practice->HasQuizStarted()) return;
    Signals::Get<StartPracticeQuizSignal>().Dispatch();
}

}  // namespace zel
