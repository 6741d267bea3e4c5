#include "ui/screens/ZelMainOverlaySpeechRecognitionWindowController.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/frame/ZelFrameTemplateComponents.h"

namespace zel {

namespace {

template <class C>
ScreenTemplates::Setter ColorField(engine::Color C::*field) {
    return [field](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        engine::Color value;
        if (!b.ReadColor(v, value, b.Property())) return false;
        dynamic_cast<C&>(c).*field = value;
        return true;
    };
}

}  // namespace

void RegisterSpeechRecognitionWindowComponents(engine::ui::UITemplateLibrary& library) {
    using C = ZelMainOverlaySpeechRecognitionWindowController;
    using namespace ScreenTemplates;
    engine::ui::UIComponentType t = WindowType<C>();
    t.properties["backgroundButton"] = Ref(&C::backgroundButton);
    t.properties["micButton"] = Ref(&C::micButton);
    t.properties["hintRow1"] = Ref(&C::hintRow1);
    t.properties["hintRow2"] = Ref(&C::hintRow2);
    t.properties["recognizedText"] = Ref(&C::recognizedText);
    t.properties["commandText"] = Ref(&C::commandText);
    t.properties["errorTextColor"] = ColorField(&C::errorTextColor);
    t.properties["commandTextColor"] = ColorField(&C::commandTextColor);
    library.RegisterComponent("ZelMainOverlaySpeechRecognitionWindowController", std::move(t));
}

}  // namespace zel
