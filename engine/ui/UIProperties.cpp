/*
 * Turns the JSON values of a UI template into C++ values, one overload per target type, so the
 * property kit picks a reader by the type of the field or setter argument. Plain values go to
 * TemplateBuild under the current property's name; enums, sprites, lists and tints are built on
 * top of those readers. The bool answer steers the caller: on false it drops the value it was
 * reading into, so a reader may leave `out` half filled when it fails.
 */
#include "engine/ui/UIProperties.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/UISpriteLibrary.h"

namespace zel::engine::ui::detail {

bool ReadValue(const TemplateJson& v, float& out, TemplateBuild& b) { return b.ReadFloat(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, int& out, TemplateBuild& b) { return b.ReadInt(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, bool& out, TemplateBuild& b) { return b.ReadBool(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, std::string& out, TemplateBuild& b) { return b.ReadString(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, Vec2& out, TemplateBuild& b) { return b.ReadVec2(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, Vec4& out, TemplateBuild& b) { return b.ReadVec4(v, out, b.Property()); }
bool ReadValue(const TemplateJson& v, Color& out, TemplateBuild& b) { return b.ReadColor(v, out, b.Property()); }

bool ReadValue(const TemplateJson& v, RectOffset& out, TemplateBuild& b) {
    Vec4 p;
    // Within range, so that the whole units and their sums stay ints.
    if (!b.ReadVec4(v, p, b.Property())) return false;
    // The casts cut toward zero: 3.7 becomes 3 and -3.7 becomes -3.
    out = {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z), static_cast<int>(p.w)};
    return true;
}

bool ReadValue(const TemplateJson& v, TextAnchor& out, TemplateBuild& b) {
    int i = 0;
    // The position in this list is cast straight to TextAnchor, so the order must follow the
    // enum's values: "MiddleCenter" is index 4.
    if (!ReadEnumIndex(v, {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                       i, b))
        return false;
    out = static_cast<TextAnchor>(i);
    return true;
}

bool ReadValue(const TemplateJson& v, std::shared_ptr<Sprite>& out, TemplateBuild& b) {
    std::string name;
    if (!b.ReadString(v, name, b.Property())) return false;
    auto sprite = UISpriteLibrary::Get().Find(name);
    if (!sprite) {
        b.Warn("no sprite '" + name + "'");
        return false;
    }
    // Assigned only once the sprite is found, so a bad or unknown name leaves `out` as it was.
    out = std::move(sprite);
    return true;
}

bool ReadValue(const TemplateJson& v, std::vector<std::shared_ptr<Sprite>>& out, TemplateBuild& b) {
    if (!v.is_array()) {
        b.Warn(std::string(b.Property()) + " wants a list of sprite names");
        return false;
    }
    // UIProperties::Field passes in a copy of the current list; without the clear the new sprites
    // would be appended to the old ones.
    out.clear();
    for (const auto& item : v) {
        std::shared_ptr<Sprite> sprite;
        // One bad name fails the whole list: of "a", a missing "b" and "c", reading stops at "b"
        // and the property keeps its old list.
        if (!ReadValue(item, sprite, b)) return false;
        out.push_back(std::move(sprite));
    }
    return true;
}

bool ReadValue(const TemplateJson& v, std::vector<std::string>& out, TemplateBuild& b) {
    if (!v.is_array()) {
        b.Warn(std::string(b.Property()) + " wants a list of texts");
        return false;
    }
    // An empty array is a valid value and empties the list.
    out.clear();
    for (const auto& item : v) {
        std::string text;
        if (!b.ReadString(item, text, b.Property())) return false;
        out.push_back(std::move(text));
    }
    return true;
}

bool ReadValue(const TemplateJson& v, ColorBlock& out, TemplateBuild& b) {
    if (!v.is_object()) {
        b.Warn(std::string(b.Property()) + " wants an object");
        return false;
    }
    struct Entry {
        const char* key;
        Color* color;
    };
    // Pointers into `out`, so that entries absent from the object keep the colours `out` came in
    // with.
    const Entry entries[] = {{"normal", &out.normalColor},
                             {"highlighted", &out.highlightedColor},
                             {"pressed", &out.pressedColor},
                             {"selected", &out.selectedColor},
                             {"disabled", &out.disabledColor}};
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const Entry& e : entries)
            if (key == e.key) {
                // The reader's answer is not passed on: a refused entry does not stop the others
                // from being applied.
                b.ReadColor(value, *e.color, b.Property());
                known = true;
            }
        if (key == "fadeDuration") {
            b.ReadFloat(value, out.fadeDuration, b.Property());
            known = true;
        } else if (key == "multiplier") {
            b.ReadFloat(value, out.colorMultiplier, b.Property());
            known = true;
        }
        if (!known) b.Warn(std::string(b.Property()) + " has no entry '" + key + "'");
    }
    return true;
}

// Matches the exact spelling, case included; a number is refused like an unknown name, even if it
// would be a valid index.
bool ReadEnumIndex(const TemplateJson& v, const std::vector<const char*>& names, int& out, TemplateBuild& b) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (std::size_t k = 0; k < names.size(); ++k)
            if (s == names[k]) {
                out = static_cast<int>(k);
                return true;
            }
    }
    std::string all;
    for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    b.Warn(std::string(b.Property()) + " wants one of " + all);
    return false;
}

}  // namespace zel::engine::ui::detail
