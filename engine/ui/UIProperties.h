#pragma once
// The one property kit of the UI templates. Each component describes the properties a template
// may set beside its class, in a static member
//
//     static void DescribeProperties(engine::ui::UIProperties<MyWidget>& p) {
//         p.Field("speed", &MyWidget::speed).Ref("target", &MyWidget::target).Call("text", &MyWidget::SetText);
//     }
//
// and a library registers the class by name: library.Register<MyWidget>("MyWidget"). A base class
// describes its own properties in a member template (template <class P> static void
// DescribeProperties(P& p)), which its subclasses take over or call first from theirs.
//
// Values are read by the type of the field or of the setter's argument: numbers are finite and
// within ±kMaxTemplateNumber (whole numbers where the field is an int), vectors, colours
// ("#RRGGBB", a name of "colors" or [r, g, b, a]), texts, enums by name, sprites by name, and
// references to objects of the template, a path from its root resolved by Transform::Find once
// the template is built (a name path or an #id; the component of the field's type on that object).
// A value of the wrong shape or out of range is one warning naming the file, the template, the
// object and the field, and the property keeps its value.
//
// A component that also derives from TemplateCreation runs its creation step once the whole
// template (every nested template, value and reference) is built.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/TemplateCreation.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UITemplates.h"

namespace zel::engine {
class Sprite;
}

namespace zel::engine::ui {

struct ColorBlock;

namespace detail {

// One reader per value type; false (after one warning) for a value of the wrong shape or range.
bool ReadValue(const TemplateJson& v, float& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, int& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, bool& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, std::string& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, Vec2& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, Vec4& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, Color& out, TemplateBuild& b);
// Padding as [left, right, top, bottom] or one number for all four, in whole units.
bool ReadValue(const TemplateJson& v, RectOffset& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, TextAnchor& out, TemplateBuild& b);
// A sprite of the sprite library by name; a missing one warns and reads as none.
bool ReadValue(const TemplateJson& v, std::shared_ptr<Sprite>& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, std::vector<std::shared_ptr<Sprite>>& out, TemplateBuild& b);
bool ReadValue(const TemplateJson& v, std::vector<std::string>& out, TemplateBuild& b);
// A control's tints: {"normal", "highlighted", "pressed", "selected", "disabled": colours,
// "fadeDuration", "multiplier": numbers}, each entry optional.
bool ReadValue(const TemplateJson& v, ColorBlock& out, TemplateBuild& b);

// One of `names` (its index); false after one warning listing them.
bool ReadEnumIndex(const TemplateJson& v, const std::vector<const char*>& names, int& out, TemplateBuild& b);

// The component of exactly this type on the object (an Outline is no Shadow), else a new one; a new
// one that runs a creation step waits for the end of the build.
template <class C>
Component* GetOrAdd(GameObject& o, TemplateBuild& b, const std::function<void(C&)>& prepare = {}) {
    for (const auto& c : o.Components())
        if (c && !c->IsBeingDestroyed() && typeid(*c) == typeid(C)) return c.get();
    if constexpr (std::is_base_of_v<TemplateCreation, C>) {
        C* added = o.AddComponentWith<C>([&prepare](C& c) {
            c.deferCreation = true;
            if (prepare) prepare(c);
        });
        WeakRef<Component> self(added);
        b.AfterBuild([self] {
            if (auto* created = dynamic_cast<TemplateCreation*>(self.Get())) created->RunCreation();
        });
        return added;
    } else {
        return o.AddComponentWith<C>([&prepare](C& c) {
            if (prepare) prepare(c);
        });
    }
}

}  // namespace detail

template <class C>
class UIProperties {
public:
    explicit UIProperties(UIComponentType& type) : type_(type) {}

    // A field of C (or of a base of C) read as its type.
    template <class B, class V>
        requires std::is_base_of_v<B, C>
    UIProperties& Field(const char* name, V B::*field) {
        return Custom(name, [field](C& c, const TemplateJson& v, TemplateBuild& b) {
            // From the current value: a reader may set only the entries it is given.
            std::remove_cv_t<V> value = c.*field;
            if (!detail::ReadValue(v, value, b)) return false;
            c.*field = std::move(value);
            return true;
        });
    }
    // A setter taking the value.
    template <class B, class R, class V>
        requires std::is_base_of_v<B, C>
    UIProperties& Call(const char* name, R (B::*set)(V)) {
        return Custom(name, [set](C& c, const TemplateJson& v, TemplateBuild& b) {
            std::remove_cvref_t<V> value{};
            if (!detail::ReadValue(v, value, b)) return false;
            (c.*set)(std::move(value));
            return true;
        });
    }
    // Any action over a value read as V: action(C&, V).
    template <class V, class F>
    UIProperties& With(const char* name, F action) {
        return Custom(name, [action](C& c, const TemplateJson& v, TemplateBuild& b) {
            V value{};
            if (!detail::ReadValue(v, value, b)) return false;
            action(c, std::move(value));
            return true;
        });
    }
    // An enum by name, the names in the order of its values: action(C&, E).
    template <class E, class F>
    UIProperties& Enum(const char* name, std::initializer_list<const char*> names, F action) {
        std::vector<const char*> list(names);
        return Custom(name, [list, action](C& c, const TemplateJson& v, TemplateBuild& b) {
            int i = 0;
            if (!detail::ReadEnumIndex(v, list, i, b)) return false;
            action(c, static_cast<E>(i));
            return true;
        });
    }
    template <class B, class E>
        requires std::is_base_of_v<B, C>
    UIProperties& EnumField(const char* name, std::initializer_list<const char*> names, E B::*field) {
        return Enum<E>(name, names, [field](C& c, E e) { c.*field = e; });
    }
    // A reference: the component T on the object at the path (or the object, T = GameObject).
    template <class B, class T>
        requires std::is_base_of_v<B, C>
    UIProperties& Ref(const char* name, WeakRef<T> B::*field) {
        return RefWith(name, [field, what = std::string(name)](C& c, GameObject& target, TemplateBuild& b) {
            if (T* t = Resolve<T>(target)) c.*field = t;
            else b.Warn(what + ": '" + target.Name() + "' has no " + Readable<T>());
        });
    }
    // A list of references, in the list's order.
    template <class B, class T>
        requires std::is_base_of_v<B, C>
    UIProperties& Refs(const char* name, std::vector<WeakRef<T>> B::*field) {
        return RefsWith(
            name,
            [field, what = std::string(name)](C& c, std::size_t k, GameObject& target, TemplateBuild& b) {
                if (T* t = Resolve<T>(target)) (c.*field)[k] = t;
                else b.Warn(what + ": '" + target.Name() + "' has no " + Readable<T>());
            },
            [field](C& c, std::size_t n) { (c.*field).resize(n); });
    }
    // The object at the path, handed over once the template is built: action(C&, GameObject&, build).
    template <class F>
    UIProperties& RefWith(const char* name, F action) {
        return Custom(name, [action](C& c, const TemplateJson& v, TemplateBuild& b) {
            WeakRef<Component> self(&c);
            b.ReadReference(v, b.Property(), [self, action, &b](GameObject* target) {
                if (auto* owner = dynamic_cast<C*>(self.Get()); owner && target) action(*owner, *target, b);
            });
            return true;
        });
    }
    // A list of paths: size(C&, n) first, then action(C&, k, GameObject&, build) for each found one.
    template <class F, class S>
    UIProperties& RefsWith(const char* name, F action, S size) {
        return Custom(name, [action, size](C& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array()) {
                b.Warn(std::string(b.Property()) + " wants a list of paths");
                return false;
            }
            size(c, v.size());
            WeakRef<Component> self(&c);
            for (std::size_t k = 0; k < v.size(); ++k)
                b.ReadReference(v[k], b.Property(), [self, action, k, &b](GameObject* target) {
                    if (auto* owner = dynamic_cast<C*>(self.Get()); owner && target) action(*owner, k, *target, b);
                });
            return true;
        });
    }
    // A reference into a member record of C: (c.*part).*field.
    template <class B, class Part, class T>
        requires std::is_base_of_v<B, C>
    UIProperties& Ref(const char* name, Part B::*part, WeakRef<T> Part::*field) {
        return RefWith(name, [part, field, what = std::string(name)](C& c, GameObject& target, TemplateBuild& b) {
            if (T* t = Resolve<T>(target)) (c.*part).*field = t;
            else b.Warn(what + ": '" + target.Name() + "' has no " + Readable<T>());
        });
    }
    // Prepares a component the template adds, before it is attached (its OnCreated sees it).
    UIProperties& WhenAdded(std::function<void(C&)> prepare) {
        type_.getOrAdd = [prepare = std::move(prepare)](GameObject& o, TemplateBuild& b) { return detail::GetOrAdd<C>(o, b, prepare); };
        return *this;
    }
    // Anything else: a setter of its own over the raw value.
    UIProperties& Custom(const char* name, std::function<bool(C&, const TemplateJson&, TemplateBuild&)> setter) {
        type_.properties[name] = [setter = std::move(setter)](Component& c, const TemplateJson& v, TemplateBuild& b) {
            auto* self = dynamic_cast<C*>(&c);
            return self && setter(*self, v, b);
        };
        return *this;
    }

private:
    template <class T>
    static T* Resolve(GameObject& target) {
        if constexpr (std::is_same_v<T, GameObject>) return &target;
        else return target.GetComponent<T>();
    }
    template <class T>
    static std::string Readable() {
        if constexpr (std::is_same_v<T, GameObject>) return "object";
        else return "such component";
    }

    UIComponentType& type_;
};

// Registers C under its template name with the properties it describes, or with a describer of
// its own for a class that cannot name the kit (the scene's Camera lies below the toolkit).
template <class C>
void RegisterUIComponent(UITemplateLibrary& library, const std::string& name, void (*describe)(UIProperties<C>&)) {
    UIComponentType type;
    type.getOrAdd = [](GameObject& o, TemplateBuild& b) { return detail::GetOrAdd<C>(o, b); };
    UIProperties<C> properties(type);
    describe(properties);
    library.RegisterComponent(name, std::move(type));
}
template <class C>
void RegisterUIComponent(UITemplateLibrary& library, const std::string& name) {
    RegisterUIComponent<C>(library, name, [](UIProperties<C>& p) { C::DescribeProperties(p); });
}

}  // namespace zel::engine::ui
