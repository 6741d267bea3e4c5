#pragma once
// The speech-recognition window of the globe scene ("Main_OverlaySpeechRecognition_Window"): a
// shaded background, the microphone button, two rows of hints, the recognised text and the command
// it was read as, with the colours an error and a command are shown in. The main UI controller
// opens it; it behaves as a plain window and adds nothing of its own.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class GameObject;
namespace ui {
class Button;
class Text;
class UITemplateLibrary;
}  // namespace ui
}  // namespace zel::engine

namespace zel {

class ZelMainOverlaySpeechRecognitionWindowController : public ZelWindowController<> {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainOverlaySpeechRecognitionWindowController>& p);
    engine::WeakRef<engine::ui::Button> backgroundButton;
    engine::WeakRef<engine::ui::Button> micButton;
    engine::WeakRef<engine::GameObject> hintRow1;
    engine::WeakRef<engine::GameObject> hintRow2;
    engine::WeakRef<engine::ui::Text> recognizedText;
    engine::WeakRef<engine::ui::Text> commandText;
    engine::Color errorTextColor{1, 0, 0, 1};
    engine::Color commandTextColor{1, 1, 1, 1};
};

// The window's component as its UI template names it.
void RegisterSpeechRecognitionWindowComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
