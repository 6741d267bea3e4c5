#pragma once
// Screens as data: UI templates are JSON files of the sample content (data/ui/*.json), each an
// object tree with components and their properties, instantiated by name through the engine's
// templates. A file holds templates, shared styles and named colours:
//
//   {"colors":    {"ink": "#3B4A6B"},
//    "clips":     {"FadeIn": {"length": 0.25, "curves": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}]}},
//    "styles":    {"title": {"Text": {"fontSize": 36, "color": "ink", "alignment": "MiddleCenter"}}},
//    "templates": {"QuitDialog": {"rect": {"anchors": "stretch"}, "CanvasGroup": {},
//                                 "children": [{"name": "Title", "style": "title", "Text": {"text": "退出"}},
//                                              {"name": "OK", "template": "PrimaryButton", "set": {"Label/Text.text": "确定"}}]}}}
//
// A node: "name", "id" (template-local, below), "active" (default true), "rect" (RectTransform
// values), "style" (a name or a list, applied before the node's own values), "template" (another
// template built here first), "set" ("path/Component.property": value, applied to the nested
// template's objects), "children", and any other key names a component with its properties.
// Values left out keep the component's defaults.
//
// Parts are named one way, by controllers and by references to other objects (a button's target
// graphic, a scroll view's content) alike: a path that Transform::Find resolves from the
// template's root ("Panel/Title"; "" is the root itself), whose steps may be ids: "#closeButton" is
// the object of this template whose node says "id": "closeButton", wherever it lies below. Each
// template instance has its ids to itself: a nested template's are reached through its root
// ("#settingsPage/#content"), and it resolves its own references from there. A template made from
// another at its root ("Pad_X": {"template": "Phone_X", ...}) extends it and shares its ids.
//
// A template with content names its slot, a path from its root ("slot": "#content"): the
// "children" of a node built from it go there instead of under the node itself, so that a scroll
// page or a card frame is written once:
//   "ScrollPage": {"slot": "#content", "ScrollRect": {"content": "#content"}, "children": [...]}
//   {"name": "HelpPage", "template": "ScrollPage", "children": [{"name": "ShowTutorialButton", ...}]}
// A colour is "#RGB", "#RRGGBB", "#RRGGBBAA" or a name from "colors". A clip's keys are
// [time, value] (straight lines between keys) or [time, value, in slope, out slope]; an Animator
// names its states' clips: "Animator": {"states": [{"name": "Show", "clip": "FadeIn"}]}.
//
// Problems never stop a build: an unknown component, property, style, template or sprite is one
// log line naming the template and the object, and the rest of the screen still builds.

#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace zel::engine {
class Component;
class GameObject;
class TemplateRegistry;
class Transform;
}  // namespace zel::engine

namespace zel::engine::ui {

using TemplateJson = nlohmann::ordered_json;

class UITemplateLibrary;
struct AnimationClip;

// What a property setter may use while one template is built.
class TemplateBuild {
public:
    // `origin` names the file the template came from in messages; `scope` is the template
    // instance's own (Transform::NewTemplateScope).
    TemplateBuild(UITemplateLibrary& library, std::string templateName, std::string origin, GameObject& root, std::uint32_t scope,
                  TemplateBuild* enclosing = nullptr);
    UITemplateLibrary& Library() { return library_; }
    const std::string& TemplateName() const { return templateName_; }
    const std::string& Origin() const { return origin_; }
    GameObject& Root() { return root_; }
    std::uint32_t Scope() const { return scope_; }
    // A path from the template's root (Transform::Find); null when there is none such.
    GameObject* Find(const std::string& path) const;
    // Runs after this template's tree is built (references to objects made later).
    void Defer(std::function<void()> action) { deferred_.push_back(std::move(action)); }
    // Runs once the outermost template of this build is built, after every nested template, value
    // and reference (creation steps that read them).
    void AfterBuild(std::function<void()> action);
    // One log line about the object being built.
    void Warn(const std::string& message) const;
    void SetCurrent(GameObject* object) { current_ = object; }
    GameObject* Current() const { return current_; }
    // "Component.property" being set, for messages.
    void SetProperty(std::string what) { property_ = std::move(what); }
    const char* Property() const { return property_.c_str(); }

    // Typed readers: false (after a log line) when the value has the wrong shape or lies out of
    // range (numbers: finite and within ±kMaxTemplateNumber; whole numbers for ints).
    bool ReadFloat(const TemplateJson& v, float& out, const char* what) const;
    bool ReadInt(const TemplateJson& v, int& out, const char* what) const;
    bool ReadBool(const TemplateJson& v, bool& out, const char* what) const;
    bool ReadString(const TemplateJson& v, std::string& out, const char* what) const;
    bool ReadVec2(const TemplateJson& v, Vec2& out, const char* what) const;
    bool ReadVec4(const TemplateJson& v, Vec4& out, const char* what) const;
    bool ReadColor(const TemplateJson& v, Color& out, const char* what) const;
    // One of the names (its index), case as written.
    bool ReadEnum(const TemplateJson& v, std::initializer_list<const char*> names, int& out, const char* what) const;
    // An object at a path, resolved after the build; `assign` gets null when the path is bad.
    void ReadReference(const TemplateJson& v, const char* what, std::function<void(GameObject*)> assign);

    void RunDeferred();
    void RunAfterBuild();

private:
    UITemplateLibrary& library_;
    std::string templateName_;
    std::string origin_;
    GameObject& root_;
    std::uint32_t scope_;
    TemplateBuild* enclosing_;
    GameObject* current_ = nullptr;
    std::string property_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> afterBuild_;
};

// No UI value is this large: layout units, font sizes, counts.
inline constexpr double kMaxTemplateNumber = 1e6;

// How templates add a component and set its properties.
struct UIComponentType {
    using Setter = std::function<bool(Component&, const TemplateJson&, TemplateBuild&)>;
    // Adds the component (or answers the one already there, for styles and nested templates).
    std::function<Component*(GameObject&, TemplateBuild&)> getOrAdd;
    std::map<std::string, Setter, std::less<>> properties;
};

class UITemplateLibrary {
public:
    // The process-wide library with the toolkit's components registered.
    static UITemplateLibrary& Get();
    UITemplateLibrary();

    void RegisterComponent(const std::string& name, UIComponentType type);
    bool HasComponent(const std::string& name) const { return components_.count(name) != 0; }

    // Adds the templates, styles and colours of one file; on failure nothing is added.
    bool LoadFile(const std::filesystem::path& file, std::string* error);
    // Adds every "*.json" of a folder in name order; answers how many files loaded (problems logged).
    int LoadFolder(const std::filesystem::path& folder);
    // Adds templates from text (tests, generated content); `origin` names it in messages.
    bool LoadText(const std::string& text, const std::string& origin, std::string* error);

    bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
    std::vector<std::string> TemplateNames() const;
    std::optional<Color> NamedColor(const std::string& name) const;
    // A clip of the "clips" sections, or null.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name) const;

    // Builds a template into an existing object (its name is kept).
    bool BuildInto(const std::string& templateName, GameObject& object);
    // Makes the object under `parent` and builds it; null (and a log line) for an unknown name.
    GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
    // Makes every template known to the engine's registry by name.
    void RegisterWith(TemplateRegistry& registry) const;

    void Clear();
    // Clear(), and forgets every component registered beyond the toolkit's own: a test starts from
    // the library a fresh process has.
    void Reset();

private:
    void BuildNode(const TemplateJson& node, GameObject& object, TemplateBuild& build, int depth);
    // Objects built by the outermost template build under way, and how deep builds are nested.
    int builtObjects_ = 0;
    int buildDepth_ = 0;
    void ApplyComponents(const TemplateJson& values, GameObject& object, TemplateBuild& build, bool fromStyle);
    void ApplyComponent(const std::string& name, const TemplateJson& props, GameObject& object, TemplateBuild& build);
    void ApplySet(const TemplateJson& set, GameObject& object, TemplateBuild& build);

    struct StoredTemplate {
        TemplateJson node;
        std::string origin;
    };
    std::map<std::string, UIComponentType, std::less<>> components_;
    std::map<std::string, StoredTemplate, std::less<>> templates_;
    std::map<std::string, TemplateJson, std::less<>> styles_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

// Registers the toolkit's own components (done by the library's constructor).
void RegisterToolkitComponents(UITemplateLibrary& library);

}  // namespace zel::engine::ui
