#pragma once
// The jigsaw scene's puzzle panel "JigsawPuzzle_Puzzle_Panel": quit and hint with the hints left
// during play, and after a win a row with "next" and "return" that fades in.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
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

class ZelPlaceData;

class ZelJigsawPuzzlePuzzlePanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    static constexpr const char* kQuitMessage = "将中断本次拼图。您确定要退出吗？";
    static constexpr float kWinRowFadeSeconds = 0.8f;
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelJigsawPuzzlePuzzlePanelController>& p);

    engine::ui::Button* quitButton = nullptr;
    engine::ui::Button* hintButton = nullptr;
    engine::ui::Image* hintCountImage = nullptr;
    // The number beside the counter's picture.
    engine::ui::TextGraphic* hintCountText = nullptr;
    engine::GameObject* winButtonsRow = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* returnButton = nullptr;
    // By hints left; index 0 is none left.
    std::vector<std::shared_ptr<engine::Sprite>> hintCountImageSprites;

    void OnCreated() override { CreatedByEngine(); }
    void OnQuit();
    void OnHint();
    void OnNext();
    void OnReturn();
    void OnHintCountChanged(int hints);
    void OnWin(ZelPlaceData& place);

protected:
    void OnCreation() override;
    void AddListeners() override;
    void OnPropertiesSet() override;
};

}  // namespace zel
