#pragma once
// The jigsaw scene's home panel "JigsawPuzzle_Home_Panel": six category buttons, each with its
// completion percentage, and the way back to the globe scene.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"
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

// One category of the home panel.
class ZelJigsawPuzzleCategoryButton : public engine::Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelJigsawPuzzleCategoryButton>& p);
    engine::WeakRef<engine::ui::TextGraphic> labelText;
    engine::WeakRef<engine::ui::Image> categoryImage;
    engine::WeakRef<engine::ui::Button> button;
    eZelPlaceCategory category = eZelPlaceCategory::Animal;

    // The category's name, a blank, the percentage right-aligned in three places, and "%".
    static std::string Label(const std::string& displayName, int percentage);

    void SetUpButton(eZelPlaceCategory value, const std::shared_ptr<engine::Sprite>& sprite);
    void OnClicked();

    void OnStarted() override;

private:
    bool listening_ = false;
};

class ZelJigsawPuzzleHomePanelController : public ZelPanelController<>, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelJigsawPuzzleHomePanelController>& p);
    // The categories in the order the buttons show them.
    static constexpr std::array<eZelPlaceCategory, 6> kCategoryOrder = {eZelPlaceCategory::Animal,  eZelPlaceCategory::Transport,
                                                                        eZelPlaceCategory::Culture, eZelPlaceCategory::Wonder,
                                                                        eZelPlaceCategory::People,  eZelPlaceCategory::Scenery};

    engine::GameObject* topBarPanel = nullptr;
    engine::ui::Button* backToMainButton = nullptr;
    std::array<ZelJigsawPuzzleCategoryButton*, 6> categoryButtons{};
    std::shared_ptr<engine::Sprite> animalCategoryImage, cultureCategoryImage, peopleCategoryImage, transportCategoryImage,
        wonderCategoryImage, sceneryCategoryImage;

    void OnCreated() override { CreatedByEngine(); }
    void OnBackToMain();

protected:
    void OnCreation() override;
    void AddListeners() override;
    void WhileShowing() override;

private:
    const std::shared_ptr<engine::Sprite>& SpriteOf(eZelPlaceCategory category) const;
};

}  // namespace zel
