#pragma once
// The guess-the-picture result window "Main_GuessPictureResult_Window": score, correct answers,
// best score, one to three stars and a comment with the share of players beaten; try again starts
// a game of the same kind, quit leaves.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "minigames/GuessPictureTypes.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Sprite;
namespace ui {
class Button;
class Image;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

class ZelMainGuessPictureResultWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainGuessPictureResultWindowController>& p);

    engine::ui::Button* tryAgainButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::Image* bannerImage = nullptr;
    engine::ui::TextGraphic* bannerText = nullptr;
    engine::ui::TextGraphic* currentScoreText = nullptr;
    engine::ui::TextGraphic* numOfQuizzesAnsweredText = nullptr;
    engine::ui::TextGraphic* bestScoreText = nullptr;
    engine::ui::TextGraphic* commentText = nullptr;
    std::array<engine::ui::Image*, 3> markerImages{};
    std::shared_ptr<engine::Sprite> checkedSprite, uncheckedSprite;
    std::shared_ptr<engine::Sprite> flagTypeBanner, placeItemTypeBanner, cityTypeBanner;

    // Stars for a score s against the stored best b (taken as 0 when below) with that many correct answers.
    static int StarCount(int score, int storedBest, int correctRounds);
    // The comment under the stars; `ranking` is the share of players beaten (0..1).
    static std::string Comment(int score, int storedBest, int stars, float ranking);
    // The stored best of a kind.
    static int StoredBest(GuessPictureGameType type);

    void OnCreated() override { CreatedByEngine(); }
    void BuildMenu();
    void OnTryAgain();
    void OnQuit();

protected:
    void OnCreation() override;
    void AddListeners() override;
    void WhileShowing() override;
};

}  // namespace zel
