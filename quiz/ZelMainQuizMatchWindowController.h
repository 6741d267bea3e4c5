#pragma once
// The match window "Main_QuizMatch_Window": the running challenge or practice. It follows the
// active mode's status (listening only while shown), builds each question (text, flag or outline
// picture, two to four choices as texts or flags), counts down, sends the confirmed answer to the
// mode, shows the right answer and its explanation where asked, runs the challenge's help (a
// screenshot shared to WeChat Moments) and hands over to the result windows at the end.
// Also the QR row panel "Main_OverlayQuizMatchQrRow_Panel" laid over it for the help screenshot.

#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIProperties.h"
#include "quiz/ZelQuizData.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class Image;
class Outline;
class RawImage;
class RectTransform;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline;
class ZelQuizMatchMode;
enum class eQuizMatchStatus : int;
enum class eScreenShotRequestType : int;

class ZelMainOverlayQuizMatchQrRowPanelController : public ZelPanelController<> {
public:
    static void DescribeProperties(engine::ui::UIProperties<ZelMainOverlayQuizMatchQrRowPanelController>& p) {
        ZelPanelController<>::DescribeProperties(p);
    }
};

class ZelMainQuizMatchWindowController : public ZelNewWindowController<ZelMainQuizMatchWindowProperties>, public ZelTemplateCreation {
public:
    using Base = ZelNewWindowController<ZelMainQuizMatchWindowProperties>;
    static constexpr const char* kScreenId = "Main_QuizMatch_Window";
    static constexpr const char* kInfiniteTimeText = "无限";
    static void DescribeProperties(engine::ui::UIProperties<ZelMainQuizMatchWindowController>& p);

    enum class eConfirmButtonFunction : int { confirmChoiceSelection = 0, advanceToNextOrFinish = 1, quitShowAnswer = 2 };

    struct Choice {
        engine::ui::Button* button = nullptr;
        // The button's first child picture.
        engine::ui::Image* background = nullptr;
        engine::ui::Outline* outline = nullptr;
        engine::ui::TextGraphic* text = nullptr;
        engine::ui::Image* picture = nullptr;
        engine::GameObject* rightSign = nullptr;
        engine::GameObject* wrongSign = nullptr;
        engine::ui::Button* explanationButton = nullptr;
    };

    engine::ui::Button* returnButton = nullptr;
    engine::GameObject* contentRoot = nullptr;
    engine::ui::TextGraphic* scoreText = nullptr;
    engine::ui::TextGraphic* questionText = nullptr;
    engine::ui::Image* bannerImage = nullptr;
    engine::ui::Image* questionPicture = nullptr;
    engine::ui::RawImage* questionTextureView = nullptr;
    std::array<Choice, 4> choices;
    engine::ui::Button* confirmButton = nullptr;
    engine::ui::TextGraphic* confirmText = nullptr;
    engine::ui::Button* helpButton = nullptr;
    engine::ui::TextGraphic* helpText = nullptr;
    engine::ui::TextGraphic* countDownText = nullptr;
    engine::ui::TextGraphic* tipText = nullptr;
    engine::ui::RectTransform* questionRow = nullptr;
    engine::GameObject* bottomRow = nullptr;
    engine::ui::Outline* countDownRing = nullptr;
    ZelAnimatedOutline* countDownRingPulse = nullptr;

    engine::Color choiceUnselectedColor = engine::Color(1, 1, 1, 1);
    engine::Color choiceSelectedColor = engine::Color(1, 0.85f, 0.4f, 1);
    engine::Color rightColor = engine::Color(0.36f, 0.76f, 0.48f, 1);
    engine::Color wrongColor = engine::Color(1, 0.48f, 0.42f, 1);
    engine::Color confirmColor = engine::Color(0.31f, 0.64f, 0.88f, 1);
    engine::Color nextColor = engine::Color(0.36f, 0.76f, 0.48f, 1);
    engine::Color quitColor = engine::Color(1, 0.48f, 0.42f, 1);
    std::shared_ptr<engine::Sprite> challengeBanner;
    std::shared_ptr<engine::Sprite> practiceBanner;

    bool bIsPracticeMode = false;
    eQuizAnswer selectedAnswer = eQuizAnswer::None;
    eConfirmButtonFunction choiceButtonFunction = eConfirmButtonFunction::confirmChoiceSelection;
    engine::RoutineHandle countDownRoutine;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void OnPropertiesSet() override;
    void WhileHiding() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    void BuildQuizMatchModeMenu();
    void OnQuizMatchModeChoiceButtonClicked(eQuizAnswer choice);
    void OnConfirmClicked();
    void OnQuizMatchModeReturnButtonClicked();
    void OnQuizChallengeHelpButtonClicked();
    void UpdateChallengeModeHelpButton();
    void ShowCorrectAnswer();

    void UpdateOnChallengeModeMatchStatusChanged(eQuizMatchStatus status);
    void UpdateOnChallengeModeMatchLast10SecondsTriggered();
    void UpdateOnPracticeModeMatchStatusChanged(eQuizMatchStatus status);
    void UpdateOnPracticeModeMatchLast10SecondsTriggered() {}

    // The ceiling of the remaining seconds, as the count-down shows it.
    static std::string CountDownText(double remainingSeconds);

protected:
    void OnCreation() override;

private:
    void StopListeningToModes();
    // A question's count-down began: build it, count down, take answers.
    void AskNextQuestion();
    void StopCountDown();
    void StartCountDown();
    engine::Routine CountDown();
    void SetRing(bool on);
    void SetConfirm(const char* text, engine::Color color, eConfirmButtonFunction function, bool enabled);
    void SetAllButtonsInteractable(bool on);
    void MarkChoice(eQuizAnswer answer, bool right);
    void SetRightInset(float pad, float phone);
    void ShowOutlineMap(ZelQuizData& quiz);
    void OnShareResponse(bool success);
    void OnScreenShotRendered(eScreenShotRequestType type);
    void OnScreenShotReady(eScreenShotRequestType type);
    bool Visible() const;
    ZelQuizMatchMode* Mode() const;
    // Counts the questions built, so a picture that arrives late for an earlier one is dropped.
    unsigned questionSerial_ = 0;
};

}  // namespace zel
