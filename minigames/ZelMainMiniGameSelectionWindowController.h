#pragma once
// The mini-game selection window "Main_MiniGameSelection_Window": starts one of the three guess-
// the-picture kinds, or loads the jigsaw or the picture-reveal scene by name.

#include <string>

#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
}  // namespace zel::engine::ui

namespace zel {

class ZelMainMiniGameSelectionWindowController : public ZelWindowController<>, public ZelTemplateCreation {
public:
    engine::ui::Button* guessPictureCountryFlagButton = nullptr;
    engine::ui::Button* guessPicturePlaceItemButton = nullptr;
    engine::ui::Button* jigsawPuzzleButton = nullptr;
    engine::ui::Button* guessCityButton = nullptr;
    engine::ui::Button* pictureRevealButton = nullptr;
    engine::ui::Button* closeButton = nullptr;

    void OnCreated() override { CreatedByEngine(); }

    void OnClose();
    void OnGuessFlag();
    void OnGuessPlace();
    void OnGuessCity();
    void OnJigsaw();
    void OnPictureReveal();

protected:
    void OnCreation() override;
    void AddListeners() override;

private:
    // Nothing when that scene runs already; otherwise the loading indicator, the announcement,
    // then the scene replaces the globe scene.
    template <class AboutToLoad>
    static void LoadMiniGameScene(const std::string& scene);
};

}  // namespace zel
