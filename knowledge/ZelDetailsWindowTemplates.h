#pragma once
// Registers the details windows' controllers with the UI templates by name.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterDetailsWindowTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
