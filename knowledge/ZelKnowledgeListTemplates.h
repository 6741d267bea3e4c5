#pragma once
// The theme window's, the category window's and the list windows' components, and the accordion
// widgets, as their UI templates name them.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterKnowledgeListTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
