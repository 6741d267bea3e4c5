#pragma once
// The jigsaw scene's difficulty overlay "JigsawPuzzle_OverlayDifficultySelect_Window": easy,
// medium or hard asks the jigsaw manager for a puzzle of the place; the background closes it.

#include "frame/ZelWindowProperties.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
}  // namespace zel::engine::ui

namespace zel {

class ZelPlaceData;

class ZelJigsawPuzzleOverlayDifficultySelectWindowProperties : public WindowProperties {
public:
    ZelJigsawPuzzleOverlayDifficultySelectWindowProperties() = default;
    explicit ZelJigsawPuzzleOverlayDifficultySelectWindowProperties(ZelPlaceData* place) : PlaceData(place) {}
    ZelPlaceData* PlaceData = nullptr;
};

class ZelJigsawPuzzleOverlayDifficultySelectWindowController
    : public ZelWindowController<ZelJigsawPuzzleOverlayDifficultySelectWindowProperties>,
      public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "JigsawPuzzle_OverlayDifficultySelect_Window";
    engine::ui::Button* backgroundButton = nullptr;
    engine::ui::Button* easyButton = nullptr;
    engine::ui::Button* mediumButton = nullptr;
    engine::ui::Button* hardButton = nullptr;

    void OnCreated() override { CreatedByEngine(); }
    void OnBackground();
    void OnChoose(ZelJigsawPuzzleManager::Difficulty difficulty);

protected:
    void OnCreation() override;
    void AddListeners() override;
};

}  // namespace zel
