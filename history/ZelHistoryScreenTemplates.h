#pragma once
// The history and primordial screens as UI templates name them: the two theme overlays with their
// place and event boxes, the two timeline windows with their entries and rows, and the epoch
// chronology bar of the top bar.

namespace zel::engine::ui {
class UITemplateLibrary;
}

namespace zel {

void RegisterHistoryScreenTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
