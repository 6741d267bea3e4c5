#pragma once
// The globe scene's screens as UI templates name them: the home bars, the heading window, the
// centre-screen display and the settings and download windows. Each controller finds its parts
// under its object by their names once the whole screen is built ("findParts": true).

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterGlobeScreenTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
