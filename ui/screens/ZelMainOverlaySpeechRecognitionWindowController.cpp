/*
 * Binds the speech window's widget references and colours to the names a UI template uses, and
 * registers the component under its class name.
 */
#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"

namespace zel {

void ZelMainOverlaySpeechRecognitionWindowController::DescribeProperties(
    engine::ui::UIProperties<ZelMainOverlaySpeechRecognitionWindowController>& p) {
    using C = ZelMainOverlaySpeechRecognitionWindowController;
    // The base class's properties are described too, so a template can set them on this window.
    ZelWindowController<>::DescribeProperties(p);
    // These strings are the template's keys; renaming one here means renaming it in the templates.
    p.Ref("backgroundButton", &C::backgroundButton).Ref("micButton", &C::micButton).Ref("hintRow1", &C::hintRow1).Ref("hintRow2", &C::hintRow2);
    p.Ref("recognizedText", &C::recognizedText).Ref("commandText", &C::commandText);
    p.Field("errorTextColor", &C::errorTextColor).Field("commandTextColor", &C::commandTextColor);
}

void RegisterSpeechRecognitionWindowComponents(engine::ui::UITemplateLibrary& library) {
    engine::ui::RegisterUIComponent<ZelMainOverlaySpeechRecognitionWindowController>(library, "ZelMainOverlaySpeechRecognitionWindowController");
}

}  // namespace zel
