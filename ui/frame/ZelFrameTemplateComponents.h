#pragma once
// The screen frame's components as UI templates name them: the frame and its layers, the
// transitions and the message dialogs. Screens of other parts register their controllers the same
// way with the helpers below:
//
//   auto type = ScreenTemplates::WindowType<MyWindow>();
//   type.properties["titleText"] = ScreenTemplates::Ref(&MyWindow::titleText);
//   library.RegisterComponent("MyWindow", std::move(type));
//
// A window's template sets its record's flags ("hideOnForegroundLost", "windowQueuePriority"
// "ForceForeground"/"Enqueue", "isPopup", "isOverlay"), a panel's its "priority"
// ("None"/"Prioritary"/"Tutorial"/"Blocker"); "animIn" and "animOut" name the objects whose
// transition shows and hides the screen. References are paths from the template's root.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UITemplates.h"
#include "ui/frame/ScreenControllers.h"

namespace zel {

void RegisterFrameTemplateComponents(engine::ui::UITemplateLibrary& library);

namespace ScreenTemplates {

using Setter = engine::ui::UIComponentType::Setter;

// Adds the component when it is not on the object yet.
template <class C>
std::function<engine::Component*(engine::GameObject&)> GetOrAdd() {
    return [](engine::GameObject& o) -> engine::Component* {
        if (C* existing = o.GetComponent<C>()) return existing;
        return o.AddComponent<C>();
    };
}

// A reference field: the component T on the object at the path.
template <class C, class T>
Setter Ref(engine::WeakRef<T> C::*field) {
    return [field](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        engine::WeakRef<engine::Component> self(&c);
        const std::string what = b.Property();
        b.ReadReference(v, b.Property(), [self, field, &b, what](engine::GameObject* target) {
            auto* owner = dynamic_cast<C*>(self.Get());
            if (!owner || !target) return;
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                owner->*field = target;
            } else {
                T* t = target->GetComponent<T>();
                if (!t) {
                    b.Warn(what + ": '" + target->Name() + "' has no such component");
                    return;
                }
                owner->*field = t;
            }
        });
        return true;
    };
}

// A reference reached through a member path (the dialogs' button rows).
template <class C, class Part, class T>
Setter PartRef(Part C::*part, engine::WeakRef<T> Part::*field) {
    return [part, field](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        engine::WeakRef<engine::Component> self(&c);
        const std::string what = b.Property();
        b.ReadReference(v, b.Property(), [self, part, field, &b, what](engine::GameObject* target) {
            auto* owner = dynamic_cast<C*>(self.Get());
            if (!owner || !target) return;
            if constexpr (std::is_same_v<T, engine::GameObject>) {
                (owner->*part).*field = target;
            } else {
                T* t = target->GetComponent<T>();
                if (!t) {
                    b.Warn(what + ": '" + target->Name() + "' has no such component");
                    return;
                }
                (owner->*part).*field = t;
            }
        });
        return true;
    };
}

template <class C>
Setter FloatField(float C::*field) {
    return [field](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        float value = 0;
        if (!b.ReadFloat(v, value, b.Property())) return false;
        dynamic_cast<C&>(c).*field = value;
        return true;
    };
}

template <class C>
Setter BoolField(bool C::*field) {
    return [field](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        bool value = false;
        if (!b.ReadBool(v, value, b.Property())) return false;
        dynamic_cast<C&>(c).*field = value;
        return true;
    };
}

// The transitions, the screen id's transforms: every screen controller's template properties.
template <class C>
void AddScreenProperties(engine::ui::UIComponentType& type) {
    type.properties["animIn"] = Ref(&C::animIn);
    type.properties["animOut"] = Ref(&C::animOut);
}

// Sets one of the window record's template flags (the record the window was made with).
template <class C, class F>
Setter WindowFlag(F apply) {
    return [apply](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        auto& window = dynamic_cast<C&>(c);
        auto record = window.Properties();
        if (!record) {
            b.Warn("the window has no record to hold its flags");
            return false;
        }
        return apply(*record, v, b);
    };
}

template <class C>
engine::ui::UIComponentType WindowType() {
    engine::ui::UIComponentType type;
    type.getOrAdd = GetOrAdd<C>();
    AddScreenProperties<C>(type);
    auto flag = [](auto member) {
        return WindowFlag<C>([member](IWindowProperties& p, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
            bool value = false;
            if (!b.ReadBool(v, value, b.Property())) return false;
            (p.*member)(value);
            return true;
        });
    };
    type.properties["hideOnForegroundLost"] = flag(&IWindowProperties::SetHideOnForegroundLost);
    type.properties["isPopup"] = flag(&IWindowProperties::SetIsPopup);
    type.properties["isOverlay"] = flag(&IWindowProperties::SetIsOverlay);
    type.properties["windowQueuePriority"] =
        WindowFlag<C>([](IWindowProperties& p, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
            int value = 0;
            if (!b.ReadEnum(v, {"ForceForeground", "Enqueue"}, value, b.Property())) return false;
            p.SetWindowQueuePriority(static_cast<WindowPriority>(value));
            return true;
        });
    return type;
}

template <class C>
engine::ui::UIComponentType PanelType() {
    engine::ui::UIComponentType type;
    type.getOrAdd = GetOrAdd<C>();
    AddScreenProperties<C>(type);
    type.properties["priority"] = [](engine::Component& c, const engine::ui::TemplateJson& v, engine::ui::TemplateBuild& b) {
        auto& panel = dynamic_cast<C&>(c);
        auto record = panel.Properties();
        int value = 0;
        if (!record || !b.ReadEnum(v, {"None", "Prioritary", "Tutorial", "Blocker"}, value, b.Property())) return false;
        record->SetPriority(static_cast<PanelPriority>(value));
        return true;
    };
    return type;
}

}  // namespace ScreenTemplates

}  // namespace zel
