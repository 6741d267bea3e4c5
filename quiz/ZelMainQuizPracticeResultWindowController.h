#pragma once
// The practice result "Main_QuizPracticeResult_Window": the number of questions, the right answers,
// the percentage, stars and a comment; quitting or practising again.

#include "quiz/ZelQuizResultWindowBase.h"
#include "quiz/ZelQuizResults.h"

namespace zel {

class ZelMainQuizPracticeResultWindowController : public ZelQuizResultWindowBase {
public:
    static constexpr const char* kScreenId = "Main_QuizPracticeResult_Window";
    static void DescribeProperties(engine::ui::UIProperties<ZelMainQuizPracticeResultWindowController>& p) {
        ZelQuizResultWindowBase::DescribeProperties(p);
    }

    engine::ui::Button* practiceAgainButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::TextGraphic* numberText = nullptr;
    engine::ui::TextGraphic* rightAnswersText = nullptr;
    engine::ui::TextGraphic* percentageText = nullptr;
    engine::ui::TextGraphic* commentText = nullptr;
    ZelPracticeQuizResult shown;

    void AddListeners() override;
    void WhileShowing() override;

    void OnQuitClicked();
    void OnPracticeAgainClicked();

protected:
    void FindParts() override;
};

}  // namespace zel
