#pragma once
// The globe scene's screens as UI templates name them: the home bars, the heading window, the
// centre-screen display and the settings and download windows. Each controller finds its parts
// under its object once the whole screen is built.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterGlobeScreenTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
