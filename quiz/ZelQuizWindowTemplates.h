#pragma once
// The quiz windows' controllers as the UI templates name them (data/ui/QuizWindows.json).

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterQuizWindowTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
