#pragma once
// The jigsaw scene's item window "JigsawPuzzle_Item_Window": a category's places in their jigsaw
// order as numbered tiles showing which are finished (and at which difficulty), which one is next
// and which are locked; a finished or next tile opens the difficulty overlay.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelWindowProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Outline;
class ScrollRect;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace ui
}  // namespace zel::engine

namespace Corvana::UI::Effects {
class CvnUiGradientEffect;
}

namespace zel {

class ZelAnimatedOutline;
class ZelGridLayoutGroupCellScaler;
class ZelPlaceData;

// One tile.
class ZelJigsawPuzzleItemButton : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelJigsawPuzzleItemButton>& p);
    engine::WeakRef<engine::ui::TextGraphic> labelText;
    engine::WeakRef<engine::ui::Image> thumbnailImage;
    engine::WeakRef<Corvana::UI::Effects::CvnUiGradientEffect> thumnailImageGradient;
    engine::WeakRef<engine::ui::Button> button;
    engine::WeakRef<engine::GameObject> questionMarkGO, completedEasyGO, completedMediumGO, completedHardGO;
    engine::WeakRef<ZelAnimatedOutline> animatedOutLine;
    engine::WeakRef<engine::ui::Outline> outline;
};

class ZelJigsawPuzzleItemWindowProperties : public ZelNewWindowProperties {
public:
    ZelJigsawPuzzleItemWindowProperties() = default;
    explicit ZelJigsawPuzzleItemWindowProperties(eZelPlaceCategory category) : windowType(category) {}
    eZelPlaceCategory windowType = eZelPlaceCategory::Animal;
};

class ZelJigsawPuzzleItemWindowController : public ZelNewWindowController<ZelJigsawPuzzleItemWindowProperties>, public ZelTemplateCreation {
public:
    enum class JigsawItemState : int { Finished_Easy = 0, Finished_Medium = 1, Finished_Hard = 2, NextJigsawItem = 3, Locked = 4 };

    static constexpr const char* kHelpMessage =
        "每个拼图需按顺序完成。\n完成一个拼图后，下一个会解锁。\n已完成的拼图可重复尝试。\n任何难度完成后均可解锁下一个拼图。";

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelJigsawPuzzleItemWindowController>& p);

    engine::GameObject* buttonsParent = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::ui::Button* closeButton = nullptr;
    ZelGridLayoutGroupCellScaler* gridLayoutGroupScaler = nullptr;
    engine::ui::TextGraphic* headlineText = nullptr;
    engine::ui::Image* progressBarImage = nullptr;
    engine::ui::TextGraphic* progressText = nullptr;
    engine::ui::Button* helpButton = nullptr;
    float placeItemsAspectRatio = 1.0f;
    std::shared_ptr<engine::Sprite> unkownItemSprite;

    // Each place's state from its stored passed difficulty (1..3; 0 for not passed), in order:
    // the first place not passed is next, every later one locked.
    static std::vector<JigsawItemState> ItemStates(const std::vector<int>& passedDifficulties);

    void OnCreated() override { CreatedByEngine(); }
    void BuildMenu();
    void OnHelp();
    void OnClose();

protected:
    void OnCreation() override;
    void AddListeners() override;
    void WhileShowing() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

private:
    static void SetUpTile(ZelJigsawPuzzleItemButton& tile, int index, JigsawItemState state, ZelPlaceData& place,
                          const std::shared_ptr<engine::Sprite>& unknown);
};

}  // namespace zel
