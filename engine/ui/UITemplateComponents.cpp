// The toolkit's components as templates name them, with the properties a template may set.

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UITemplates.h"

namespace zel::engine::ui {
namespace {

using Setter = UIComponentType::Setter;
using Props = std::map<std::string, Setter, std::less<>>;

bool Read(const TemplateJson& v, float& out, TemplateBuild& b) { return b.ReadFloat(v, out, b.Property()); }
bool Read(const TemplateJson& v, int& out, TemplateBuild& b) { return b.ReadInt(v, out, b.Property()); }
bool Read(const TemplateJson& v, bool& out, TemplateBuild& b) { return b.ReadBool(v, out, b.Property()); }
bool Read(const TemplateJson& v, std::string& out, TemplateBuild& b) { return b.ReadString(v, out, b.Property()); }
bool Read(const TemplateJson& v, Vec2& out, TemplateBuild& b) { return b.ReadVec2(v, out, b.Property()); }
bool Read(const TemplateJson& v, Vec4& out, TemplateBuild& b) { return b.ReadVec4(v, out, b.Property()); }
bool Read(const TemplateJson& v, Color& out, TemplateBuild& b) { return b.ReadColor(v, out, b.Property()); }
// Padding as [left, right, top, bottom] or one number for all four.
bool Read(const TemplateJson& v, RectOffset& out, TemplateBuild& b) {
    Vec4 p;
    if (!b.ReadVec4(v, p, b.Property())) return false;
    out = {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z), static_cast<int>(p.w)};
    return true;
}
bool Read(const TemplateJson& v, TextAnchor& out, TemplateBuild& b) {
    int i = 0;
    if (!b.ReadEnum(v, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                    i, b.Property()))
        return false;
    out = static_cast<TextAnchor>(i);
    return true;
}

template <class C>
std::function<Component*(GameObject&)> GetOrAdd() {
    // The exact type: an Outline is no Shadow here.
    return [](GameObject& o) -> Component* {
        for (const auto& c : o.Components())
            if (c && !c->IsBeingDestroyed() && typeid(*c) == typeid(C)) return c.get();
        return o.AddComponent<C>();
    };
}

// A public field.
template <class C, class V>
Setter Field(V C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        V value{};
        if (!Read(v, value, b)) return false;
        static_cast<C&>(c).*field = value;
        return true;
    };
}

// A setter taking the value.
template <class C, class V>
Setter Call(void (C::*set)(V)) {
    return [set](Component& c, const TemplateJson& v, TemplateBuild& b) {
        std::remove_cvref_t<V> value{};
        if (!Read(v, value, b)) return false;
        (static_cast<C&>(c).*set)(value);
        return true;
    };
}

// Any action over a read value.
template <class C, class V, class F>
Setter With(F f) {
    return [f](Component& c, const TemplateJson& v, TemplateBuild& b) {
        V value{};
        if (!Read(v, value, b)) return false;
        f(static_cast<C&>(c), value);
        return true;
    };
}

// An enum by name, given to a setter or a field.
template <class C, class E, class F>
Setter EnumWith(std::initializer_list<const char*> names, F f) {
    std::vector<const char*> list(names);
    return [list, f](Component& c, const TemplateJson& v, TemplateBuild& b) {
        int i = 0;
        bool found = false;
        if (v.is_string())
            for (std::size_t k = 0; k < list.size(); ++k)
                if (v.get<std::string>() == list[k]) {
                    i = static_cast<int>(k);
                    found = true;
                }
        if (!found) {
            std::string all;
            for (const char* n : list) all += (all.empty() ? "" : ", ") + std::string(n);
            b.Warn(std::string(b.Property()) + " wants one of " + all);
            return false;
        }
        f(static_cast<C&>(c), static_cast<E>(i));
        return true;
    };
}

// A reference to another object of the template (or to a component on it).
template <class C, class T>
Setter Ref(WeakRef<T> C::*field) {
    return [field](Component& c, const TemplateJson& v, TemplateBuild& b) {
        WeakRef<Component> self(&c);
        const std::string what = b.Property();
        b.ReadReference(v, b.Property(), [self, field, &b, what](GameObject* target) {
            auto* owner = static_cast<C*>(self.Get());
            if (!owner || !target) return;
            T* t = target->GetComponent<T>();
            if (!t) {
                b.Warn(what + ": '" + target->Name() + "' has no such component");
                return;
            }
            owner->*field = t;
        });
        return true;
    };
}

void AddGraphicProps(Props& p) {
    p["color"] = Call<Graphic>(&Graphic::SetColor);
    p["alpha"] = Call<Graphic>(&Graphic::SetAlpha);
    p["raycastTarget"] = Field<Graphic>(&Graphic::raycastTarget);
}

void AddSelectableProps(Props& p) {
    p["interactable"] = Call<Selectable>(&Selectable::SetInteractable);
    p["targetGraphic"] = Ref<Selectable>(&Selectable::targetGraphic);
    p["transition"] = EnumWith<Selectable, Selectable::Transition>({"None", "ColorTint"}, [](Selectable& s, Selectable::Transition t) { s.transition = t; });
    p["colors"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
        auto& s = static_cast<Selectable&>(c);
        if (!v.is_object()) {
            b.Warn(std::string(b.Property()) + " wants an object");
            return false;
        }
        struct Entry {
            const char* key;
            Color* color;
        };
        const Entry entries[] = {{"normal", &s.colors.normalColor},
                                 {"highlighted", &s.colors.highlightedColor},
                                 {"pressed", &s.colors.pressedColor},
                                 {"selected", &s.colors.selectedColor},
                                 {"disabled", &s.colors.disabledColor}};
        for (const auto& [key, value] : v.items()) {
            bool known = false;
            for (const Entry& e : entries)
                if (key == e.key) {
                    b.ReadColor(value, *e.color, b.Property());
                    known = true;
                }
            if (key == "fadeDuration") {
                b.ReadFloat(value, s.colors.fadeDuration, b.Property());
                known = true;
            } else if (key == "multiplier") {
                b.ReadFloat(value, s.colors.colorMultiplier, b.Property());
                known = true;
            }
            if (!known) b.Warn(std::string(b.Property()) + " has no entry '" + key + "'");
        }
        return true;
    };
}

void AddLayoutGroupProps(Props& p) {
    p["padding"] = Call<LayoutGroup>(&LayoutGroup::SetPadding);
    p["childAlignment"] = Call<LayoutGroup>(&LayoutGroup::SetChildAlignment);
}

template <class G>
void AddRowProps(Props& p) {
    AddLayoutGroupProps(p);
    p["spacing"] = Call<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::SetSpacing);
    p["controlWidth"] = Field<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::childControlWidth);
    p["controlHeight"] = Field<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::childControlHeight);
    p["expandWidth"] = Field<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    p["expandHeight"] = Field<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    p["reverse"] = Field<HorizontalOrVerticalLayoutGroup>(&HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

// Anchor presets: where in the parent a rectangle hangs.
bool AnchorPreset(const std::string& name, Vec2& min, Vec2& max) {
    struct Preset {
        const char* name;
        Vec2 min, max;
    };
    static const Preset presets[] = {
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},   {"stretch", {0, 0}, {1, 1}},         {"top", {0.5f, 1}, {0.5f, 1}},
        {"bottom", {0.5f, 0}, {0.5f, 0}},         {"left", {0, 0.5f}, {0, 0.5f}},     {"right", {1, 0.5f}, {1, 0.5f}},
        {"top-left", {0, 1}, {0, 1}},             {"top-right", {1, 1}, {1, 1}},       {"bottom-left", {0, 0}, {0, 0}},
        {"bottom-right", {1, 0}, {1, 0}},         {"top-stretch", {0, 1}, {1, 1}},     {"bottom-stretch", {0, 0}, {1, 0}},
        {"middle-stretch", {0, 0.5f}, {1, 0.5f}}, {"left-stretch", {0, 0}, {0, 1}},    {"right-stretch", {1, 0}, {1, 1}},
        {"center-stretch", {0.5f, 0}, {0.5f, 1}},
    };
    for (const Preset& p : presets)
        if (name == p.name) {
            min = p.min;
            max = p.max;
            return true;
        }
    return false;
}

UIComponentType RectType() {
    UIComponentType t;
    t.getOrAdd = GetOrAdd<RectTransform>();
    Props& p = t.properties;
    p["anchorMin"] = Call<RectTransform>(&RectTransform::SetAnchorMin);
    p["anchorMax"] = Call<RectTransform>(&RectTransform::SetAnchorMax);
    // A preset name; a stretched preset keeps the parent's size (offsets 0) unless "size" follows.
    p["anchors"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
        auto& r = static_cast<RectTransform&>(c);
        std::string name;
        if (!b.ReadString(v, name, b.Property())) return false;
        Vec2 min, max;
        if (!AnchorPreset(name, min, max)) {
            b.Warn(std::string(b.Property()) + ": no anchor preset '" + name + "'");
            return false;
        }
        r.SetAnchors(min, max);
        Vec2 size = r.SizeDelta();
        if (min.x != max.x) size.x = 0;
        if (min.y != max.y) size.y = 0;
        r.SetSizeDelta(size);
        return true;
    };
    p["pivot"] = Call<RectTransform>(&RectTransform::SetPivot);
    p["position"] = Call<RectTransform>(&RectTransform::SetAnchoredPosition);
    p["size"] = Call<RectTransform>(&RectTransform::SetSizeDelta);
    p["offsetMin"] = Call<RectTransform>(&RectTransform::SetOffsetMin);
    p["offsetMax"] = Call<RectTransform>(&RectTransform::SetOffsetMax);
    // Insets from the parent's edges (left, bottom, right, top), stretched.
    p["insets"] = With<RectTransform, Vec4>([](RectTransform& r, Vec4 v) { r.Stretch(v); });
    p["scale"] = With<RectTransform, Vec2>([](RectTransform& r, Vec2 s) { r.SetLocalScale({s.x, s.y, 1}); });
    p["rotation"] = Call<RectTransform>(&RectTransform::SetLocalRotationZ);
    return t;
}

}  // namespace

void RegisterToolkitComponents(UITemplateLibrary& library) {
    library.RegisterComponent("RectTransform", RectType());

    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Canvas>();
        t.properties["sortingOrder"] = Call<Canvas>(&Canvas::SetSortingOrder);
        t.properties["renderMode"] = EnumWith<Canvas, RenderMode>({"Overlay", "Camera", "World"}, [](Canvas& c, RenderMode m) { c.renderMode = m; });
        t.properties["planeDistance"] = Field<Canvas>(&Canvas::planeDistance);
        // The camera that draws a camera canvas: an object of the template with a Camera.
        t.properties["camera"] = Ref<Canvas>(&Canvas::worldCamera);
        library.RegisterComponent("Canvas", std::move(t));
    }
    {
        // A camera of a screen template (the UI camera a camera canvas names).
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Camera>();
        t.properties["fieldOfView"] = Field<Camera>(&Camera::fieldOfView);
        t.properties["nearClip"] = Field<Camera>(&Camera::nearClipPlane);
        t.properties["farClip"] = Field<Camera>(&Camera::farClipPlane);
        t.properties["orthographic"] = Field<Camera>(&Camera::orthographic);
        t.properties["orthographicSize"] = Field<Camera>(&Camera::orthographicSize);
        t.properties["depth"] = Field<Camera>(&Camera::depth);
        t.properties["isOverlay"] = Field<Camera>(&Camera::isOverlay);
        t.properties["backgroundColor"] = Field<Camera>(&Camera::backgroundColor);
        library.RegisterComponent("Camera", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<CanvasScaler>();
        t.properties["scaleMode"] = EnumWith<CanvasScaler, CanvasScaler::ScaleMode>(
            {"ConstantPixelSize", "ScaleWithScreenSize"}, [](CanvasScaler& s, CanvasScaler::ScaleMode m) { s.uiScaleMode = m; });
        t.properties["scaleFactor"] = Field<CanvasScaler>(&CanvasScaler::scaleFactor);
        t.properties["referenceResolution"] = Field<CanvasScaler>(&CanvasScaler::referenceResolution);
        t.properties["matchMode"] = EnumWith<CanvasScaler, CanvasScaler::MatchMode>(
            {"MatchWidthOrHeight", "Expand", "Shrink"}, [](CanvasScaler& s, CanvasScaler::MatchMode m) { s.screenMatchMode = m; });
        t.properties["match"] = Field<CanvasScaler>(&CanvasScaler::matchWidthOrHeight);
        library.RegisterComponent("CanvasScaler", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<GraphicRaycaster>();
        t.properties["alphaThreshold"] = Field<GraphicRaycaster>(&GraphicRaycaster::alphaThreshold);
        library.RegisterComponent("GraphicRaycaster", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<CanvasGroup>();
        t.properties["alpha"] = Field<CanvasGroup>(&CanvasGroup::alpha);
        t.properties["interactable"] = Field<CanvasGroup>(&CanvasGroup::interactable);
        t.properties["blocksRaycasts"] = Field<CanvasGroup>(&CanvasGroup::blocksRaycasts);
        t.properties["ignoreParentGroups"] = Field<CanvasGroup>(&CanvasGroup::ignoreParentGroups);
        library.RegisterComponent("CanvasGroup", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Image>();
        AddGraphicProps(t.properties);
        t.properties["sprite"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            std::string name;
            if (!b.ReadString(v, name, b.Property())) return false;
            auto sprite = UISpriteLibrary::Get().Find(name);
            if (!sprite) {
                b.Warn("no sprite '" + name + "'");
                return false;
            }
            static_cast<Image&>(c).SetSprite(std::move(sprite));
            return true;
        };
        t.properties["type"] = EnumWith<Image, Image::Type>({"Simple", "Sliced", "Filled"}, [](Image& i, Image::Type v) { i.SetType(v); });
        t.properties["fillMethod"] = EnumWith<Image, Image::FillMethod>({"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
                                                                         [](Image& i, Image::FillMethod v) { i.SetFillMethod(v); });
        t.properties["fillOrigin"] = Call<Image>(&Image::SetFillOrigin);
        t.properties["fillAmount"] = Call<Image>(&Image::SetFillAmount);
        t.properties["fillClockwise"] = Call<Image>(&Image::SetFillClockwise);
        t.properties["fillCenter"] = Call<Image>(&Image::SetFillCenter);
        t.properties["preserveAspect"] = Call<Image>(&Image::SetPreserveAspect);
        t.properties["pixelsPerUnitMultiplier"] = Call<Image>(&Image::SetPixelsPerUnitMultiplier);
        library.RegisterComponent("Image", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<RawImage>();
        AddGraphicProps(t.properties);
        t.properties["uvRect"] = With<RawImage, Vec4>([](RawImage& i, Vec4 v) { i.SetUvRect({v.x, v.y, v.z, v.w}); });
        library.RegisterComponent("RawImage", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Text>();
        AddGraphicProps(t.properties);
        t.properties["text"] = With<Text, std::string>([](Text& x, std::string s) { x.SetText(std::move(s)); });
        t.properties["fontSize"] = Call<Text>(&Text::SetFontSize);
        t.properties["alignment"] = Call<Text>(&Text::SetAlignment);
        t.properties["bold"] = With<Text, bool>([](Text& x, bool b) { x.SetFontStyle(b ? Text::FontStyle::Bold : Text::FontStyle::Normal); });
        t.properties["richText"] = With<Text, bool>([](Text& x, bool b) { x.SetSupportRichText(b); });
        t.properties["wrap"] = With<Text, bool>(
            [](Text& x, bool b) { x.SetHorizontalOverflow(b ? Text::HorizontalOverflow::Wrap : Text::HorizontalOverflow::Overflow); });
        t.properties["truncate"] = With<Text, bool>(
            [](Text& x, bool b) { x.SetVerticalOverflow(b ? Text::VerticalOverflow::Truncate : Text::VerticalOverflow::Overflow); });
        t.properties["bestFit"] = Call<Text>(&Text::SetResizeTextForBestFit);
        t.properties["bestFitRange"] = With<Text, Vec2>([](Text& x, Vec2 r) { x.SetResizeTextRange(static_cast<int>(r.x), static_cast<int>(r.y)); });
        t.properties["lineSpacing"] = Call<Text>(&Text::SetLineSpacing);
        library.RegisterComponent("Text", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<RichText>();
        AddGraphicProps(t.properties);
        t.properties["text"] = With<RichText, std::string>([](RichText& x, std::string s) { x.SetText(std::move(s)); });
        t.properties["fontSize"] = Call<RichText>(&RichText::SetFontSize);
        t.properties["alignment"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            // "<Vertical><Horizontal>": Top, Middle, Bottom, Baseline, Midline, Capline with Left, Center, Right, Justified.
            std::string s;
            if (!b.ReadString(v, s, b.Property())) return false;
            const std::pair<const char*, int> vertical[] = {{"Top", RichTextAlignment::Top},         {"Middle", RichTextAlignment::Middle},
                                                            {"Bottom", RichTextAlignment::Bottom},   {"Baseline", RichTextAlignment::Baseline},
                                                            {"Midline", RichTextAlignment::Midline}, {"Capline", RichTextAlignment::Capline}};
            const std::pair<const char*, int> horizontal[] = {{"Left", RichTextAlignment::Left},
                                                              {"Center", RichTextAlignment::Center},
                                                              {"Right", RichTextAlignment::Right},
                                                              {"Justified", RichTextAlignment::Justified}};
            for (const auto& [vn, vf] : vertical)
                for (const auto& [hn, hf] : horizontal)
                    if (s == std::string(vn) + hn) {
                        static_cast<RichText&>(c).SetAlignment(vf | hf);
                        return true;
                    }
            b.Warn(std::string(b.Property()) + ": '" + s + "' is not an alignment such as \"MiddleCenter\"");
            return false;
        };
        t.properties["autoSize"] = Call<RichText>(&RichText::SetEnableAutoSizing);
        t.properties["fontSizeMin"] = Call<RichText>(&RichText::SetFontSizeMin);
        t.properties["fontSizeMax"] = Call<RichText>(&RichText::SetFontSizeMax);
        t.properties["wrap"] = Call<RichText>(&RichText::SetEnableWordWrapping);
        t.properties["bold"] = Call<RichText>(&RichText::SetBold);
        t.properties["lineSpacing"] = Call<RichText>(&RichText::SetLineSpacing);
        t.properties["overflow"] = EnumWith<RichText, RichText::OverflowMode>({"Overflow", "Ellipsis", "Truncate"},
                                                                              [](RichText& x, RichText::OverflowMode m) { x.SetOverflowMode(m); });
        // Corner colours [top-left, top-right, bottom-left, bottom-right].
        t.properties["gradient"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array() || v.size() != 4) {
                b.Warn(std::string(b.Property()) + " wants four colours");
                return false;
            }
            RichText::VertexGradient g;
            Color* corners[4] = {&g.topLeft, &g.topRight, &g.bottomLeft, &g.bottomRight};
            for (int i = 0; i < 4; ++i)
                if (!b.ReadColor(v[static_cast<std::size_t>(i)], *corners[i], b.Property())) return false;
            auto& x = static_cast<RichText&>(c);
            x.SetColorGradient(g);
            x.SetEnableVertexGradient(true);
            return true;
        };
        library.RegisterComponent("RichText", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Button>();
        AddSelectableProps(t.properties);
        library.RegisterComponent("Button", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Toggle>();
        AddSelectableProps(t.properties);
        t.properties["isOn"] = Call<Toggle>(&Toggle::SetIsOnWithoutNotify);
        t.properties["graphic"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            WeakRef<Component> self(&c);
            b.ReadReference(v, b.Property(), [self](GameObject* target) {
                auto* toggle = static_cast<Toggle*>(self.Get());
                if (toggle && target)
                    if (auto* g = target->GetComponent<Graphic>()) toggle->SetGraphic(g);
            });
            return true;
        };
        t.properties["group"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            WeakRef<Component> self(&c);
            b.ReadReference(v, b.Property(), [self](GameObject* target) {
                auto* toggle = static_cast<Toggle*>(self.Get());
                if (toggle && target)
                    if (auto* g = target->GetComponent<ToggleGroup>()) toggle->SetGroup(g);
            });
            return true;
        };
        t.properties["transition"] = EnumWith<Toggle, Toggle::ToggleTransition>({"None", "Fade"}, [](Toggle& x, Toggle::ToggleTransition m) {
            x.toggleTransition = m;
        });
        library.RegisterComponent("Toggle", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ToggleGroup>();
        t.properties["allowSwitchOff"] = Field<ToggleGroup>(&ToggleGroup::allowSwitchOff);
        library.RegisterComponent("ToggleGroup", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Slider>();
        AddSelectableProps(t.properties);
        t.properties["range"] = With<Slider, Vec2>([](Slider& s, Vec2 r) { s.SetRange(r.x, r.y); });
        t.properties["value"] = Call<Slider>(&Slider::SetValueWithoutNotify);
        t.properties["wholeNumbers"] = Call<Slider>(&Slider::SetWholeNumbers);
        t.properties["direction"] = EnumWith<Slider, Slider::Direction>({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"},
                                                                         [](Slider& s, Slider::Direction d) { s.SetDirection(d); });
        t.properties["fillRect"] = Ref<Slider>(&Slider::fillRect);
        t.properties["handleRect"] = Ref<Slider>(&Slider::handleRect);
        library.RegisterComponent("Slider", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ScrollRect>();
        t.properties["content"] = Ref<ScrollRect>(&ScrollRect::content);
        t.properties["viewport"] = Ref<ScrollRect>(&ScrollRect::viewport);
        t.properties["horizontal"] = Field<ScrollRect>(&ScrollRect::horizontal);
        t.properties["vertical"] = Field<ScrollRect>(&ScrollRect::vertical);
        t.properties["movementType"] = EnumWith<ScrollRect, ScrollRect::MovementType>(
            {"Unrestricted", "Elastic", "Clamped"}, [](ScrollRect& s, ScrollRect::MovementType m) { s.movementType = m; });
        t.properties["elasticity"] = Field<ScrollRect>(&ScrollRect::elasticity);
        t.properties["inertia"] = Field<ScrollRect>(&ScrollRect::inertia);
        t.properties["decelerationRate"] = Field<ScrollRect>(&ScrollRect::decelerationRate);
        t.properties["scrollSensitivity"] = Field<ScrollRect>(&ScrollRect::scrollSensitivity);
        library.RegisterComponent("ScrollRect", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Mask>();
        t.properties["showMaskGraphic"] = Field<Mask>(&Mask::showMaskGraphic);
        library.RegisterComponent("Mask", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<RectMask2D>();
        t.properties["padding"] = Field<RectMask2D>(&RectMask2D::padding);
        library.RegisterComponent("RectMask2D", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<VerticalLayoutGroup>();
        AddRowProps<VerticalLayoutGroup>(t.properties);
        library.RegisterComponent("VerticalLayoutGroup", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<HorizontalLayoutGroup>();
        AddRowProps<HorizontalLayoutGroup>(t.properties);
        library.RegisterComponent("HorizontalLayoutGroup", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<GridLayoutGroup>();
        AddLayoutGroupProps(t.properties);
        t.properties["cellSize"] = Call<GridLayoutGroup>(&GridLayoutGroup::SetCellSize);
        t.properties["spacing"] = Call<GridLayoutGroup>(&GridLayoutGroup::SetSpacing);
        t.properties["startCorner"] = EnumWith<GridLayoutGroup, GridLayoutGroup::Corner>(
            {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, [](GridLayoutGroup& g, GridLayoutGroup::Corner c) { g.SetStartCorner(c); });
        t.properties["startAxis"] = EnumWith<GridLayoutGroup, GridLayoutGroup::StartAxis>(
            {"Horizontal", "Vertical"}, [](GridLayoutGroup& g, GridLayoutGroup::StartAxis a) { g.SetStartAxis(a); });
        t.properties["constraint"] = EnumWith<GridLayoutGroup, GridLayoutGroup::Constraint>(
            {"Flexible", "FixedColumnCount", "FixedRowCount"}, [](GridLayoutGroup& g, GridLayoutGroup::Constraint c) { g.SetConstraint(c); });
        t.properties["constraintCount"] = Call<GridLayoutGroup>(&GridLayoutGroup::SetConstraintCount);
        library.RegisterComponent("GridLayoutGroup", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<LayoutElement>();
        Props& p = t.properties;
        p["ignoreLayout"] = Call<LayoutElement>(&LayoutElement::SetIgnoreLayout);
        p["minWidth"] = Call<LayoutElement>(&LayoutElement::SetMinWidth);
        p["minHeight"] = Call<LayoutElement>(&LayoutElement::SetMinHeight);
        p["preferredWidth"] = Call<LayoutElement>(&LayoutElement::SetPreferredWidth);
        p["preferredHeight"] = Call<LayoutElement>(&LayoutElement::SetPreferredHeight);
        p["flexibleWidth"] = Call<LayoutElement>(&LayoutElement::SetFlexibleWidth);
        p["flexibleHeight"] = Call<LayoutElement>(&LayoutElement::SetFlexibleHeight);
        p["layoutPriority"] = Call<LayoutElement>(&LayoutElement::SetLayoutPriority);
        library.RegisterComponent("LayoutElement", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ContentSizeFitter>();
        const std::initializer_list<const char*> modes = {"Unconstrained", "MinSize", "PreferredSize"};
        t.properties["horizontal"] = EnumWith<ContentSizeFitter, ContentSizeFitter::FitMode>(
            modes, [](ContentSizeFitter& f, ContentSizeFitter::FitMode m) { f.SetHorizontalFit(m); });
        t.properties["vertical"] = EnumWith<ContentSizeFitter, ContentSizeFitter::FitMode>(
            modes, [](ContentSizeFitter& f, ContentSizeFitter::FitMode m) { f.SetVerticalFit(m); });
        library.RegisterComponent("ContentSizeFitter", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Animator>();
        t.properties["unscaledTime"] = Field<Animator>(&Animator::unscaledTime);
        t.properties["speed"] = Field<Animator>(&Animator::speed);
        // [{"name", "clip", "speed"}]; the first state (or "default") plays when enabled.
        t.properties["states"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array()) {
                b.Warn(std::string(b.Property()) + " wants a list of states");
                return false;
            }
            auto& animator = static_cast<Animator&>(c);
            auto controller = std::make_shared<AnimatorController>(animator.controller ? *animator.controller : AnimatorController{});
            for (const auto& s : v) {
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") || !s["clip"].is_string()) {
                    b.Warn(std::string(b.Property()) + ": a state wants \"name\" and \"clip\"");
                    continue;
                }
                auto clip = b.Library().Clip(s["clip"].get<std::string>());
                if (!clip) {
                    b.Warn("no clip '" + s["clip"].get<std::string>() + "'");
                    continue;
                }
                float speed = 1;
                if (s.contains("speed")) b.ReadFloat(s["speed"], speed, b.Property());
                controller->states.push_back({s["name"].get<std::string>(), std::move(clip), speed});
            }
            animator.controller = std::move(controller);
            animator.Rebind();
            return true;
        };
        t.properties["default"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            std::string name;
            if (!b.ReadString(v, name, b.Property())) return false;
            auto& animator = static_cast<Animator&>(c);
            auto controller = std::make_shared<AnimatorController>(animator.controller ? *animator.controller : AnimatorController{});
            controller->defaultState = name;
            animator.controller = std::move(controller);
            animator.Rebind();
            return true;
        };
        library.RegisterComponent("Animator", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<ClipAnimation>();
        t.properties["playOnEnable"] = Field<ClipAnimation>(&ClipAnimation::playOnEnable);
        t.properties["unscaledTime"] = Field<ClipAnimation>(&ClipAnimation::unscaledTime);
        t.properties["clips"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            if (!v.is_array()) {
                b.Warn(std::string(b.Property()) + " wants a list of clip names");
                return false;
            }
            for (const auto& n : v) {
                auto clip = n.is_string() ? b.Library().Clip(n.get<std::string>()) : nullptr;
                if (!clip)
                    b.Warn("no clip '" + (n.is_string() ? n.get<std::string>() : n.dump()) + "'");
                else
                    static_cast<ClipAnimation&>(c).AddClip(std::move(clip));
            }
            return true;
        };
        t.properties["clip"] = [](Component& c, const TemplateJson& v, TemplateBuild& b) {
            std::string name;
            if (!b.ReadString(v, name, b.Property())) return false;
            auto clip = b.Library().Clip(name);
            if (!clip) {
                b.Warn("no clip '" + name + "'");
                return false;
            }
            static_cast<ClipAnimation&>(c).SetClip(std::move(clip));
            return true;
        };
        library.RegisterComponent("ClipAnimation", std::move(t));
    }
    auto shadowProps = [](Props& p) {
        p["color"] = Call<Shadow>(&Shadow::SetEffectColor);
        p["distance"] = Call<Shadow>(&Shadow::SetEffectDistance);
        p["useGraphicAlpha"] = Field<Shadow>(&Shadow::useGraphicAlpha);
    };
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Shadow>();
        shadowProps(t.properties);
        library.RegisterComponent("Shadow", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<Outline>();
        shadowProps(t.properties);
        library.RegisterComponent("Outline", std::move(t));
    }
    {
        UIComponentType t;
        t.getOrAdd = GetOrAdd<VerticalGradient>();
        t.properties["top"] = Field<VerticalGradient>(&VerticalGradient::top);
        t.properties["bottom"] = Field<VerticalGradient>(&VerticalGradient::bottom);
        library.RegisterComponent("VerticalGradient", std::move(t));
    }
}

}  // namespace zel::engine::ui
