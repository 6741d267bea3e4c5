#include "ui/widgets/ZelWidgetTemplates.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UITemplates.h"
#include "sdk/ui/CvnUiGradientEffect.h"
#include "sdk/ui/CvnUiSafeArea.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelClickSoundComponents.h"
#include "ui/widgets/ZelGridLayoutGroupCellScaler.h"
#include "ui/widgets/ZelHorizontalSelector.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/widgets/ZelSmallWidgets.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelTabWidget.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

using Setter = UIComponentType::Setter;

// The component of exactly this type on the object, or a new one that runs its creation step
// once the template is built.
template <class C>
std::function<Component*(GameObject&)> GetOrAdd() {
    return [](GameObject& o) -> Component* {
        for (const auto& c : o.Components())
            if (c && !c->IsBeingDestroyed() && typeid(*c) == typeid(C)) return c.get();
        if constexpr (std::is_base_of_v<ZelTemplateCreation, C>)
            return o.AddComponentWith<C>([](C& c) { c.deferCreation = true; });
        else
            return o.AddComponent<C>();
    };
}

// Runs the component's creation step after every reference of the template is resolved: the
// references a build resolves are queued while the tree is built, this step after all of them.
Setter Creating(Setter inner) {
    return [inner = std::move(inner)](Component& c, const TemplateJson& v, TemplateBuild& b) {
        const bool ok = inner(c, v, b);
        WeakRef<Component> self(&c);
        b.Defer([self, &b] {
            b.Defer([self] {
                if (auto* t = dynamic_cast<ZelTemplateCreation*>(self.Get())) t->RunCreation();
            });
        });
        return ok;
    };
}

template <class C>
Setter Flag(bool C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        bool value = false;
        if (!b.ReadBool(v, value, b.Property())) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

template <class C>
Setter Number(int C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        int value = 0;
        if (!b.ReadInt(v, value, b.Property())) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

template <class C>
Setter Number(float C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        float value = 0;
        if (!b.ReadFloat(v, value, b.Property())) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

template <class C>
Setter Words(std::string C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        std::string value;
        if (!b.ReadString(v, value, b.Property())) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

template <class C>
Setter Colour(Color C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        Color value;
        if (!b.ReadColor(v, value, b.Property())) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

// A path to an object, handed over once the template is built (null when wrong: logged).
Setter Path(std::function<void(Component&, GameObject*)> assign) {
    return [assign = std::move(assign)](Component& c, const TemplateJson& v, TemplateBuild& b) {
        WeakRef<Component> self(&c);
        b.ReadReference(v, b.Property(), [self, assign](GameObject* target) {
            if (Component* owner = self.Get(); owner && target) assign(*owner, target);
        });
        return true;
    };
}

// A list of paths; each target comes with its position in the list.
Setter Paths(std::function<void(Component&, std::size_t, GameObject*)> assign, std::function<void(Component&, std::size_t)> size) {
    return [assign = std::move(assign), size = std::move(size)](Component& c, const TemplateJson& v, TemplateBuild& b) {
        if (!v.is_array()) {
            b.Warn(std::string(b.Property()) + " wants a list of paths");
            return false;
        }
        size(c, v.size());
        WeakRef<Component> self(&c);
        for (std::size_t k = 0; k < v.size(); ++k)
            b.ReadReference(v[k], b.Property(), [self, assign, k](GameObject* target) {
                if (Component* owner = self.Get(); owner && target) assign(*owner, k, target);
            });
        return true;
    };
}

// The component of type T on the target, stored in a weak field; a missing one is logged.
template <class C, class T>
Setter Ref(WeakRef<T> C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        const std::string what = b.Property();
        return Path([field, what, &b](Component& owner, GameObject* target) {
            if (T* t = target->GetComponent<T>())
                static_cast<C&>(owner).*field = t;
            else
                b.Warn(what + ": '" + target->Name() + "' has no such component");
        })(c, v, b);
    };
}

template <class C, class T>
Setter Refs(std::vector<WeakRef<T>> C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        const std::string what = b.Property();
        return Paths([field, what, &b](Component& owner, std::size_t k, GameObject* target) {
            if (T* t = target->GetComponent<T>())
                (static_cast<C&>(owner).*field)[k] = t;
            else
                b.Warn(what + ": '" + target->Name() + "' has no such component");
        },
                     [field](Component& owner, std::size_t n) { (static_cast<C&>(owner).*field).resize(n); })(c, v, b);
    };
}

template <class C>
Setter SpriteList(std::vector<std::shared_ptr<Sprite>> C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        if (!v.is_array()) {
            b.Warn(std::string(b.Property()) + " wants a list of sprite names");
            return false;
        }
        auto& list = static_cast<C&>(c).*field;
        list.clear();
        for (const auto& item : v) {
            std::string name;
            if (!b.ReadString(item, name, b.Property())) return false;
            auto sprite = UISpriteLibrary::Get().Find(name);
            if (!sprite) b.Warn("no sprite '" + name + "'");
            list.push_back(std::move(sprite));
        }
        return true;
    };
}

template <class C>
Setter OneSprite(std::shared_ptr<Sprite> C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        std::string name;
        if (!b.ReadString(v, name, b.Property())) return false;
        auto sprite = UISpriteLibrary::Get().Find(name);
        if (!sprite) b.Warn("no sprite '" + name + "'");
        static_cast<C&>(c).*field = std::move(sprite);
        return true;
    };
}

template <class C>
void AddTogglerProps(UIComponentType& t) {
    t.properties["inactiveSprite"] = OneSprite<C>(&C::inactiveSprite);
    t.properties["activeSprite"] = OneSprite<C>(&C::activeSprite);
    t.properties["targetImage"] = Ref<C, Image>(&C::targetImage);
}

// The click of the button at the path runs `action` on the component.
template <class C>
Setter Click(void (C::*action)()) {
    return Path([action](Component& owner, GameObject* target) {
        Button* button = target->GetComponent<Button>();
        if (!button) return;
        WeakRef<Component> self(&owner);
        button->onClick.AddListener([self, action] {
            if (auto* c = static_cast<C*>(self.Get())) (c->*action)();
        });
    });
}

void AddSelectorProps(UIComponentType& t) {
    t.properties["parentWidget"] = Creating(Ref(&ZelTabWidgetSelector::parentWidget));
    t.properties["selectorIcons"] = Creating(Refs(&ZelTabWidgetSelector::selectorIcons));
    t.properties["selectedSprite"] = Creating(SpriteList(&ZelTabWidgetSelector::selectedSprite));
    t.properties["unselectedSprite"] = Creating(SpriteList(&ZelTabWidgetSelector::unselectedSprite));
    t.properties["tabButtons"] = Paths(
        [](Component& owner, std::size_t k, GameObject* target) {
            Button* button = target->GetComponent<Button>();
            if (!button) return;
            WeakRef<ZelTabWidgetSelector> self(static_cast<ZelTabWidgetSelector*>(&owner));
            button->onClick.AddListener([self, k] {
                if (self && self->parentWidget) self->parentWidget->SwitchToTabPage(static_cast<int>(k), true);
            });
        },
        [](Component&, std::size_t) {});
}

}  // namespace

void RegisterZelWidgetTemplates(UITemplateLibrary& library) {
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelButtonClickSoundComponent>();
        t.properties["disableButtonSound"] = Creating(Flag(&ZelButtonClickSoundComponent::disableButtonSound));
        library.RegisterComponent("ZelButtonClickSoundComponent", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelToggleClickSoundComponent>();
        t.properties["disableToggleSound"] = Creating(Flag(&ZelToggleClickSoundComponent::disableToggleSound));
        library.RegisterComponent("ZelToggleClickSoundComponent", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelTabPage>();
        library.RegisterComponent("ZelTabPage", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelTabWidget>();
        t.properties["tabSwitchAnimationDuration"] = Creating(Number(&ZelTabWidget::tabSwitchAnimationDuration));
        library.RegisterComponent("ZelTabWidget", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelTabWidgetSelector>();
        AddSelectorProps(t);
        library.RegisterComponent("ZelTabWidgetSelector", std::move(t));
    }
    {
        using S = ZelMainSettingsTabWidgetSelector;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        AddSelectorProps(t);
        t.properties["selectedBgColor"] = Colour(&S::selectedBgColor);
        t.properties["unSelectedBgColor"] = Colour(&S::unSelectedBgColor);
        t.properties["selectedTextColor"] = Colour(&S::selectedTextColor);
        t.properties["unselectedTextColor"] = Colour(&S::unselectedTextColor);
        t.properties["selectedTextSize"] = Number(&S::selectedTextSize);
        t.properties["unselectedTextSize"] = Number(&S::unselectedTextSize);
        t.properties["tabTexts"] = Refs(&S::tabTexts);
        t.properties["tabLEs"] = Refs(&S::tabLEs);
        library.RegisterComponent("ZelMainSettingsTabWidgetSelector", std::move(t));
    }
    {
        using S = ZelHorizontalSelector;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["label"] = Creating(Ref(&S::label));
        t.properties["labelHelper"] = Creating(Ref(&S::labelHelper));
        t.properties["indicatorParent"] = Creating(Path([](Component& c, GameObject* target) { static_cast<S&>(c).indicatorParent = target; }));
        t.properties["indicatorObject"] = Creating(Words(&S::indicatorObject));
        t.properties["enableIndicators"] = Creating(Flag(&S::enableIndicators));
        t.properties["invokeAtStart"] = Creating(Flag(&S::invokeAtStart));
        t.properties["invertAnimation"] = Creating(Flag(&S::invertAnimation));
        t.properties["loopSelection"] = Creating(Flag(&S::loopSelection));
        t.properties["saveValue"] = Creating(Flag(&S::saveValue));
        t.properties["defaultIndex"] = Creating(Number(&S::defaultIndex));
        t.properties["selectorTag"] = Creating(Words(&S::selectorTag));
        t.properties["items"] = Creating([](Component& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array()) {
                b.Warn(std::string(b.Property()) + " wants a list of titles");
                return false;
            }
            auto& list = static_cast<S&>(c).itemList;
            list.clear();
            for (const auto& item : v) {
                HorizontalSelectorItem entry;
                if (!b.ReadString(item, entry.itemTitle, b.Property())) return false;
                list.push_back(std::move(entry));
            }
            return true;
        });
        t.properties["previousButton"] = Click(&S::PreviousClick);
        t.properties["forwardButton"] = Click(&S::ForwardClick);
        library.RegisterComponent("ZelHorizontalSelector", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ZelSpriteToggler>();
        AddTogglerProps<ZelSpriteToggler>(t);
        library.RegisterComponent("ZelSpriteToggler", std::move(t));
    }
    {
        using S = ZelReadDescriptionSpriteToggler;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        AddTogglerProps<S>(t);
        t.properties["text"] = Ref(&S::text);
        library.RegisterComponent("ZelReadDescriptionSpriteToggler", std::move(t));
    }
    {
        using S = ZelAnimatableOutlinedSpriteToggler;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        AddTogglerProps<S>(t);
        t.properties["outline"] = Ref(&S::outline);
        t.properties["animatedOutline"] = Ref(&S::animatedOutline);
        library.RegisterComponent("ZelAnimatableOutlinedSpriteToggler", std::move(t));
    }
    {
        using S = ZelToggleSprites;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["Inactive"] = Creating(OneSprite(&S::Inactive));
        t.properties["TargetBackground"] = Creating(Ref(&S::TargetBackground));
        library.RegisterComponent("ZelToggleSprites", std::move(t));
    }
    {
        using S = ZelAnimatedOutline;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["speed"] = Creating(Number(&S::speed));
        t.properties["minEffectDistance"] = Creating(Number(&S::minEffectDistance));
        t.properties["maxEffectDistance"] = Creating(Number(&S::maxEffectDistance));
        t.properties["alphaChangeDuration"] = Creating(Number(&S::alphaChangeDuration));
        t.properties["maxAlpha"] = Creating(Number(&S::maxAlpha));
        t.properties["minAlpha"] = Creating(Number(&S::minAlpha));
        library.RegisterComponent("ZelAnimatedOutline", std::move(t));
    }
    {
        using S = ZelAnimatedImageTransparency;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["alphaChangeDuration"] = Creating(Number(&S::alphaChangeDuration));
        t.properties["maxAlpha"] = Creating(Number(&S::maxAlpha));
        t.properties["minAlpha"] = Creating(Number(&S::minAlpha));
        library.RegisterComponent("ZelAnimatedImageTransparency", std::move(t));
    }
    {
        using S = ZelGridLayoutGroupCellScaler;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["gridLayoutGroup"] = Creating(Ref(&S::gridLayoutGroup));
        t.properties["childGLGToSelfWidthRatio"] = Creating(Number(&S::childGLGToSelfWidthRatio));
        t.properties["cellAspectRatio"] = Creating(Number(&S::cellAspectRatio));
        t.properties["cellWidthSpaceRatio"] = Creating(Number(&S::cellWidthSpaceRatio));
        t.properties["useHeightInsteadOfWidth"] = Creating(Flag(&S::useHeightInsteadOfWidth));
        t.properties["fitScreen"] = Creating(Flag(&S::fitScreen));
        library.RegisterComponent("ZelGridLayoutGroupCellScaler", std::move(t));
    }
    {
        using S = ZelLoadingIconSpinner;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["rotateSpeed"] = Number(&S::rotateSpeed);
        t.properties["counterClock"] = Flag(&S::counterClock);
        library.RegisterComponent("ZelLoadingIconSpinner", std::move(t));
    }
    {
        using S = ZelProgressBarWithBoat;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["minProgressDisplay"] = Creating(Number(&S::minProgressDisplay));
        t.properties["filledImage"] = Creating(Ref(&S::filledImage));
        t.properties["boatImage"] = Creating(Ref(&S::boatImage));
        t.properties["rootRT"] = Creating(Ref(&S::rootRT));
        library.RegisterComponent("ZelProgressBarWithBoat", std::move(t));
    }
    {
        using S = ZelTitleNavigationWidget;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["leftButton"] = Creating(Ref(&S::leftButton));
        t.properties["rightButton"] = Creating(Ref(&S::rightButton));
        library.RegisterComponent("ZelTitleNavigationWidget", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<MultiImageTargetGraphics>();
        t.properties["targetGraphics"] = Refs(&MultiImageTargetGraphics::targetGraphics);
        library.RegisterComponent("MultiImageTargetGraphics", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Corvana::UI::CvnUiSafeArea>();
        library.RegisterComponent("CvnUiSafeArea", std::move(t));
    }
    {
        using S = Corvana::UI::Effects::CvnUiGradientEffect;
        UIComponentType t;
        t.getOrAdd = GetOrAdd<S>();
        t.properties["Color1"] = Colour(&S::Color1);
        t.properties["Color2"] = Colour(&S::Color2);
        t.properties["Angle"] = Number(&S::Angle);
        library.RegisterComponent("CvnUiGradientEffect", std::move(t));
    }
}

}  // namespace zel
