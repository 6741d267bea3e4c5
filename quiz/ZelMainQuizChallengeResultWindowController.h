#pragma once
// The challenge result "Main_QuizChallengeResult_Window": the score, the right answers and the
// weekly best (read after the end-of-game upload), stars and a comment; quitting (after a signed-in
// user's new record both boards reload on the entrance window's next visit), another challenge, or
// checking the failed question's answer in the match window.

#include "quiz/ZelQuizResultWindowBase.h"
#include "quiz/ZelQuizResults.h"

namespace zel {

class ZelMainQuizChallengeResultWindowController : public ZelQuizResultWindowBase {
public:
    static constexpr const char* kScreenId = "Main_QuizChallengeResult_Window";
    static void DescribeProperties(engine::ui::UIProperties<ZelMainQuizChallengeResultWindowController>& p) {
        ZelQuizResultWindowBase::DescribeProperties(p);
    }

    engine::ui::Button* checkAnswerButton = nullptr;
    engine::ui::Button* challengeAgainButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::TextGraphic* scoreText = nullptr;
    engine::ui::TextGraphic* rightAnswersText = nullptr;
    engine::ui::TextGraphic* bestScoreText = nullptr;
    engine::ui::TextGraphic* commentText = nullptr;
    bool bSendLBDirtyWhenQuit = false;
    // What the window shows now.
    ZelChallengeQuizResult shown;

    void AddListeners() override;
    void WhileShowing() override;

    void OnQuitClicked();
    void OnChallengeAgainClicked();
    void OnCheckAnswerClicked();

protected:
    void FindParts() override;
};

}  // namespace zel
