#pragma once
// The mini-games' screens as the UI templates name them.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterMiniGameScreenTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
