#pragma once
// The guess-the-picture match window "Main_GuessPictureMatch_Window": one round at a time (the
// kind's banner, score and round number, the picture, three answer buttons, the countdown bar),
// following every status change of the guess-the-picture manager and telling it the answer chosen.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "minigames/GuessPictureTypes.h"
#include "quiz/ZelQuizData.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class RawImage;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

class ZelMainGuessPictureMatchWindowController : public ZelNewWindowController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_GuessPictureMatch_Window";
    static constexpr const char* kAbortMessage = "将中断本次挑战。您确定要退出吗？";
    // The kind's name beside its banner.
    static const char* KindTitle(GuessPictureGameType type);

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainGuessPictureMatchWindowController>& p);

    engine::ui::Button* returnButton = nullptr;
    engine::GameObject* quizContentRoot = nullptr;
    engine::ui::Image* bannerImage = nullptr;
    engine::ui::TextGraphic* bannerText = nullptr;
    engine::ui::TextGraphic* scoreText = nullptr;
    engine::ui::TextGraphic* roundText = nullptr;
    engine::ui::Image* questionImage = nullptr;
    engine::ui::RawImage* questionRawImage = nullptr;
    engine::ui::Image* progressBarImage = nullptr;
    engine::ui::TextGraphic* imageText = nullptr;
    std::array<engine::ui::Button*, 3> choiceButtons{};
    std::array<engine::ui::TextGraphic*, 3> choiceTexts{};
    std::array<engine::GameObject*, 3> choiceCorrectSigns{};
    std::array<engine::GameObject*, 3> choiceWrongSigns{};

    engine::Color unselectedChoiceBGColor{1, 1, 1, 1};
    engine::Color correctChoiceOutlinerColor{0.36f, 0.76f, 0.48f, 1};
    engine::Color wrongChoiceOutlinerColor{1, 0.48f, 0.42f, 1};
    std::shared_ptr<engine::Sprite> flagTypeBanner, placeItemTypeBanner, cityTypeBanner;

    eQuizAnswer currentRoundSelectedAnswer = eQuizAnswer::None;

    void OnCreated() override { CreatedByEngine(); }

    void UpdateOnMatchStatusChanged(GuessPictureMatchStatus status);
    void BuildMenu();
    void OnChoiceButtonClicked(int index);
    void OnReturnButtonClicked();
    void OnCountDown(float remaining, float share);
    // The first button whose shown text is the round's correct answer; -1 when none shows it.
    int CorrectButtonIndex() const;

protected:
    void OnCreation() override;
    void AddListeners() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

private:
    void SetChoicesClickable(bool on);
    void MarkButton(int index, bool correct);
    void MarkCorrectButton();
    void UpdateImageText();
    void ShowPicture(const std::shared_ptr<engine::Sprite>& sprite, bool flag);
    // Counts built rounds, so a picture that arrives after a newer round is dropped.
    int build_ = 0;
};

}  // namespace zel
