/*
 * Turns JSON text into stored colours, styles, clips and templates, and builds object trees from
 * them by name. LoadText checks and stores the sections; BuildInto then walks a template's node
 * with BuildNode, which recurses into nested templates and children and hands component values to
 * registered setters. A TemplateBuild goes along with each template instance: it gives paths their
 * root, names the object in log lines and holds work that must wait. References wait until the
 * instance's tree exists, and AfterBuild actions wait for the outermost template. Later values
 * overwrite earlier ones, so the order of steps in BuildNode decides which wins.
 */
#include "engine/ui/UITemplates.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextParser.h"

namespace zel::engine::ui {
namespace {

// Counts templates built inside templates, not levels of children: BuildNode raises its depth when
// it enters a nested template and passes it on unchanged to children. A template that names itself
// is cut off here with a log line instead of recursing until the stack runs out.
constexpr int kMaxNesting = 16;
// The most objects one template may build: nesting a template twice in each of a few children makes
// their number grow as a power of two with the depth, and a damaged file would build for ever.
constexpr int kMaxBuiltObjects = 5'000;
// The keys ApplyComponents does not treat as component names. A new node key must be added here
// too, or it is logged as an unknown component on each node that uses it.
const char* const kNodeKeys[] = {"name", "id", "active", "rect", "style", "template", "slot", "set", "children"};

bool IsNodeKey(const std::string& key) {
    return std::find_if(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return key == k; }) != std::end(kNodeKeys);
}

// Builds the object's place for log lines by climbing the parents and putting each name in front,
// stopping at the root. With root "QuitDialog" and a Title below Panel the result is
// "QuitDialog/Panel/Title". These are plain object names, not ids.
std::string PathOf(const GameObject* object, const GameObject* root) {
    if (!object) return "?";
    if (object == root) return root->Name();
    std::string path = object->Name();
    for (const Transform* t = object->GetTransform().Parent(); t && &t->GetGameObject() != root; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return root->Name() + "/" + path;
}

// A clip from {"length", "loop", "curves": [{"path", "property", "keys"}]}; empty `why` on success.
std::shared_ptr<AnimationClip> ParseClip(const std::string& name, const TemplateJson& j, std::string& why) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!j.is_object()) {
        why = "is not an object";
        return nullptr;
    }
    if (j.contains("length")) {
        // The type is tested before the value is read, because get<float>() throws on a value that
        // is not a number. A clip without "length" keeps the default of AnimationClip.
        if (!j["length"].is_number() || j["length"].get<float>() < 0) {
            why = "has a bad length";
            return nullptr;
        }
        clip->length = j["length"].get<float>();
    }
    // Anything but a JSON true counts as false; a wrong type here does not reject the clip.
    if (j.contains("loop")) clip->loop = j["loop"].is_boolean() && j["loop"].get<bool>();
    if (!j.contains("curves") || !j["curves"].is_array()) {
        why = "has no \"curves\" list";
        return nullptr;
    }
    for (const auto& c : j["curves"]) {
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("keys") || !c["keys"].is_array()) {
            why = "has a curve without \"property\" and \"keys\"";
            return nullptr;
        }
        AnimationBinding b;
        b.path = c.value("path", std::string());
        b.property = c["property"].get<std::string>();
        // A property the animation code does not know rejects the whole clip, and with it the
        // load, so a misspelt name shows when the file is read and not as a curve without effect.
        if (!IsAnimatedProperty(b.property)) {
            why = "animates no property '" + b.property + "'";
            return nullptr;
        }
        std::vector<Keyframe> keys;
        // Holds for the whole curve: a single four-number key turns the computed slopes off, and
        // the curve's two-number keys then keep slopes of 0.
        bool slopesGiven = false;
        for (const auto& k : c["keys"]) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
                !std::all_of(k.begin(), k.end(), [](const TemplateJson& e) { return e.is_number(); })) {
                why = "has a key that is not [time, value] or [time, value, in, out]";
                return nullptr;
            }
            Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
            if (k.size() == 4) {
                key.inTangent = k[2].get<float>();
                key.outTangent = k[3].get<float>();
                slopesGiven = true;
            }
            keys.push_back(key);
        }
        // Keys may be written in any order. The slopes below are taken between neighbours, so the
        // sort has to come first.
        std::sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        if (!slopesGiven)
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                // Gives both ends of a segment the slope of the straight line between them. Keys
                // [0, 0] and [0.25, 1] give dt 0.25 and slope 1 / 0.25 = 4, stored as the first
                // key's out slope and the second key's in slope. Two keys at the same time get 0
                // instead of a division by zero. The first key's in slope and the last key's out
                // slope stay 0.
                const float dt = keys[i + 1].time - keys[i].time;
                const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
                keys[i].outTangent = slope;
                keys[i + 1].inTangent = slope;
            }
        b.curve = AnimationCurve(std::move(keys));
        clip->bindings.push_back(std::move(b));
    }
    return clip;
}

}  // namespace

// ---- TemplateBuild ----

TemplateBuild::TemplateBuild(UITemplateLibrary& library, std::string templateName, std::string origin, GameObject& root, std::uint32_t scope,
                             TemplateBuild* enclosing)
    : library_(library),
      templateName_(std::move(templateName)),
      origin_(std::move(origin)),
      root_(root),
      scope_(scope),
      enclosing_(enclosing),
      current_(&root) {}

// Climbs the enclosing builds and queues the action on the outermost one, since that is the build
// whose RunAfterBuild is called. A build started through BuildInto has no enclosing build, so
// actions queued below it run at the end of that BuildInto, even when a component called it during
// another build.
void TemplateBuild::AfterBuild(std::function<void()> action) {
    TemplateBuild* outermost = this;
    while (outermost->enclosing_) outermost = outermost->enclosing_;
    outermost->afterBuild_.push_back(std::move(action));
}

// Runs the actions in the order they were queued, those of nested templates among those of the
// outer one. BuildInto calls this after RunDeferred, so the actions find references already
// assigned.
void TemplateBuild::RunAfterBuild() {
    for (std::size_t i = 0; i < afterBuild_.size(); ++i) afterBuild_[i]();
    afterBuild_.clear();
}

// Resolves from this build's root and not from the current object, so the same path means the same
// thing on whichever node of the template it is written.
GameObject* TemplateBuild::Find(const std::string& path) const {
    Transform* t = root_.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

// The object named is the one last passed to SetCurrent. Code that moves on to another object must
// set it back before it warns again, as BuildNode does after its children.
void TemplateBuild::Warn(const std::string& message) const {
    Log::Warning("UI template '" + templateName_ + "' (" + origin_ + "), object '" + PathOf(current_, &root_) + "': " + message);
}

namespace {

// The limit itself is allowed: 1000000 passes and 1000001 does not. Infinity and NaN are refused.
bool InRange(double x) { return std::isfinite(x) && std::fabs(x) <= kMaxTemplateNumber; }

// A stream writes the limit in short form, "-1e+06 to 1e+06", where std::to_string would add six
// decimals.
std::string RangeText() {
    std::ostringstream out;
    out << "-" << kMaxTemplateNumber << " to " << kMaxTemplateNumber;
    return out.str();
}

// A number, or a list of numbers, one of which lies out of range (other shapes are not checked here).
bool OutOfRange(const TemplateJson& v) {
    // False means "not known to be out of range", not "valid": a text or a mixed list also gives
    // false, and the caller's own shape check reports it. An empty list gives false as well.
    if (v.is_number()) return !InRange(v.get<double>());
    if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const TemplateJson& e) { return e.is_number(); })) return false;
    return std::any_of(v.begin(), v.end(), [](const TemplateJson& e) { return !InRange(e.get<double>()); });
}

}  // namespace

// Leaves `out` untouched on failure, so the property keeps its earlier or default value; the other
// readers do the same. The range is tested on the double, before the value is narrowed to a float.
bool TemplateBuild::ReadFloat(const TemplateJson& v, float& out, const char* what) const {
    if (!v.is_number()) {
        Warn(std::string(what) + " wants a number");
        return false;
    }
    if (!InRange(v.get<double>())) {
        Warn(std::string(what) + ": " + v.dump() + " is out of range (" + RangeText() + ")");
        return false;
    }
    out = v.get<float>();
    return true;
}
bool TemplateBuild::ReadInt(const TemplateJson& v, int& out, const char* what) const {
    // Judges how the number is written: 3 is accepted, 3.0 is refused.
    if (!v.is_number_integer()) {
        Warn(std::string(what) + " wants a whole number");
        return false;
    }
    // This bound also makes the conversion fit an int: 5000000000 is refused here instead of being
    // cut down to some other number.
    if (!InRange(v.get<double>())) {
        Warn(std::string(what) + ": " + v.dump() + " is out of range (" + RangeText() + ")");
        return false;
    }
    out = v.get<int>();
    return true;
}
bool TemplateBuild::ReadBool(const TemplateJson& v, bool& out, const char* what) const {
    if (!v.is_boolean()) {
        Warn(std::string(what) + " wants true or false");
        return false;
    }
    out = v.get<bool>();
    return true;
}
bool TemplateBuild::ReadString(const TemplateJson& v, std::string& out, const char* what) const {
    if (!v.is_string()) {
        Warn(std::string(what) + " wants a text");
        return false;
    }
    out = v.get<std::string>();
    return true;
}
bool TemplateBuild::ReadVec2(const TemplateJson& v, Vec2& out, const char* what) const {
    // Comes before the shape check, so a list of three numbers with one too large is reported for
    // its range and not for its length.
    if (OutOfRange(v)) {
        Warn(std::string(what) + ": " + v.dump() + " is out of range (" + RangeText() + ")");
        return false;
    }
    // A lone number goes to the one-value constructor of Vec2, a short form beside [x, y].
    // ReadVec4 offers the same.
    if (v.is_number()) {
        out = Vec2(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Warn(std::string(what) + " wants [x, y]");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
bool TemplateBuild::ReadVec4(const TemplateJson& v, Vec4& out, const char* what) const {
    if (OutOfRange(v)) {
        Warn(std::string(what) + ": " + v.dump() + " is out of range (" + RangeText() + ")");
        return false;
    }
    if (v.is_number()) {
        out = Vec4(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), [](const TemplateJson& e) { return e.is_number(); })) {
        Warn(std::string(what) + " wants four numbers");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    return true;
}
bool TemplateBuild::ReadColor(const TemplateJson& v, Color& out, const char* what) const {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Names come before literal colours, so a text that could be read both ways takes the
        // library's colour. The lookup happens while building, so a name may come from a file
        // loaded after the one that uses it, as long as both are loaded before the build.
        if (auto named = library_.NamedColor(s)) {
            out = *named;
            return true;
        }
        if (auto parsed = ParseColor(s)) {
            out = *parsed;
            return true;
        }
        Warn(std::string(what) + ": '" + s + "' is no colour");
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4) && std::all_of(v.begin(), v.end(), [](const TemplateJson& e) { return e.is_number(); })) {
        // Three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    Warn(std::string(what) + " wants a colour");
    return false;
}
// Answers the position in `names`, so the caller's list must stand in the order of the values it
// converts the index to. With {"Left", "Center", "Right"}, "Center" gives 1; reordering the list
// silently changes the meaning of templates. A value that is not a text ends in the same warning
// as an unknown name.
bool TemplateBuild::ReadEnum(const TemplateJson& v, std::initializer_list<const char*> names, int& out, const char* what) const {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        int i = 0;
        for (const char* n : names) {
            if (s == n) {
                out = i;
                return true;
            }
            ++i;
        }
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    Warn(std::string(what) + " wants one of " + list);
    return false;
}
// Puts off the lookup because the target may be a node that is built later. A value that is not a
// text is logged at once and `assign` is not called at all; a path that finds nothing calls it
// with null, which clears the reference.
void TemplateBuild::ReadReference(const TemplateJson& v, const char* what, std::function<void(GameObject*)> assign) {
    std::string path;
    if (!ReadString(v, path, what)) return;
    // Both are copied now for a later message: by the time the action runs, the current object has
    // moved on, and `what` may point into the property name that the next SetProperty replaces.
    GameObject* at = current_;
    const std::string name = what;
    // Captures `this`, so RunDeferred must run while the build object still exists. The three
    // functions that create a TemplateBuild call it before theirs goes out of scope.
    Defer([this, path, at, name, assign = std::move(assign)] {
        GameObject* target = Find(path);
        if (!target) {
            GameObject* saved = current_;
            // Borrowed for the one message, so that it names the object holding the reference and
            // not the last one built.
            current_ = at;
            Warn(name + ": no object at '" + path + "'");
            current_ = saved;
        }
        assign(target);
    });
}

// Call this once the instance's tree is complete; before that, paths to later nodes would not
// resolve.
void TemplateBuild::RunDeferred() {
    for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
}

// ---- Library ----

UITemplateLibrary& UITemplateLibrary::Get() {
    static UITemplateLibrary library;
    return library;
}

UITemplateLibrary::UITemplateLibrary() { RegisterToolkitComponents(*this); }

// A name already present is replaced, so a program can put its own type in place of a toolkit one.
void UITemplateLibrary::RegisterComponent(const std::string& name, UIComponentType type) { components_[name] = std::move(type); }

std::vector<std::string> UITemplateLibrary::TemplateNames() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : templates_) out.push_back(name);
    return out;
}

std::optional<Color> UITemplateLibrary::NamedColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<const AnimationClip> UITemplateLibrary::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// Clear() leaves the component table alone, so it is emptied here, before the toolkit's types are
// registered again.
void UITemplateLibrary::Reset() {
    Clear();
    components_.clear();
    RegisterToolkitComponents(*this);
}

// Must not run during a build, because BuildInto and BuildNode hold iterators into these maps.
// Names already given to an engine's registry stay registered; using one afterwards logs that the
// template does not exist, until it is loaded again.
void UITemplateLibrary::Clear() {
    clips_.clear();
    templates_.clear();
    styles_.clear();
    colors_.clear();
}

bool UITemplateLibrary::LoadText(const std::string& text, const std::string& origin, std::string* error) {
    // Returns false so that a check can report and leave in one statement; `error` may be null.
    auto fail = [&](const std::string& why) {
        if (error) *error = "UI templates '" + origin + "': " + why;
        return false;
    };
    // Nesting is refused before the templates' readers recurse into it.
    if (JsonNestingDepth(text) > kJsonMaxDepth) return fail("nests arrays and objects deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next line tests.
    TemplateJson doc = TemplateJson::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("the top level is not an object");
    // A missing section is fine. One that is present must be an object, because the loops below
    // take its entries as names with values.
    for (const char* section : {"colors", "styles", "templates", "clips"})
        if (doc.contains(section) && !doc[section].is_object()) return fail(std::string("\"") + section + "\" is not an object");
    std::map<std::string, Color, std::less<>> colors;
    if (doc.contains("colors"))
        for (const auto& [name, value] : doc["colors"].items()) {
            // A colour must be written out here; it cannot refer to another named colour. A value
            // that is not a text ends in the same error as a text that does not parse.
            std::optional<Color> c = value.is_string() ? ParseColor(value.get<std::string>()) : std::nullopt;
            if (!c) return fail("colour '" + name + "' is not \"#RRGGBB\" or \"#RRGGBBAA\"");
            colors[name] = *c;
        }
    if (doc.contains("templates"))
        for (const auto& [name, value] : doc["templates"].items())
            if (!value.is_object()) return fail("template '" + name + "' is not an object");
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    if (doc.contains("clips"))
        for (const auto& [name, value] : doc["clips"].items()) {
            std::string why;
            auto clip = ParseClip(name, value, why);
            if (!clip) return fail("clip '" + name + "' " + why);
            clips[name] = std::move(clip);
        }
    for (auto& [name, clip] : clips) clips_[name] = clip;
    if (doc.contains("styles"))
        for (const auto& [name, value] : doc["styles"].items())
            if (!value.is_object()) return fail("style '" + name + "' is not an object");
    // A name loaded before is overwritten, so among several files the last one loaded decides.
    for (auto& [name, c] : colors) colors_[name] = c;
    if (doc.contains("styles"))
        for (const auto& [name, value] : doc["styles"].items()) styles_[name] = value;
    if (doc.contains("templates"))
        for (const auto& [name, value] : doc["templates"].items()) {
            // Only the outer shape of a template has been checked by now. Its nodes, components
            // and values are examined while building, where problems become log lines.
            templates_[name] = {value, origin};
            // With an engine running, the template can be instantiated by name at once; without
            // one, RegisterWith does this later for the templates loaded so far.
            if (Engine::HasCurrent()) {
                // A lambda cannot capture a structured binding before C++20, hence the copy. The
                // action holds the name and not the node, so reloading a template changes what is
                // built from then on. It also holds `this`, so the library must outlive its
                // registration.
                const std::string n = name;
                Engine::Get().Templates().Register(n, [this, n](GameObject& o) { BuildInto(n, o); });
            }
        }
    return true;
}

bool UITemplateLibrary::LoadFile(const std::filesystem::path& file, std::string* error) {
    int code = 0;
    auto text = files::ReadAll(file, &code);
    if (!text) {
        if (error) *error = "UI templates '" + file.string() + "' cannot be read: " + files::ReadFailure(code);
        return false;
    }
    // Messages about the content carry the bare file name: "data/ui/dialogs.json" becomes
    // "dialogs.json".
    return LoadText(*text, file.filename().string(), error);
}

int UITemplateLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Every ".json" entry is a template file: one that is a folder or another kind of file is
    // reported by LoadFile below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // If listing fails nothing is loaded, not even files found before the error.
    if (ec) {
        Log::Warning("UI templates: cannot list '" + folder.string() + "': " + ec.message());
        return 0;
    }
    // The order of a directory listing is unspecified. Sorting fixes which file wins when two
    // define the same name: with a.json and b.json both holding a style "title", the one from
    // b.json stands.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& f : files) {
        std::string error;
        if (LoadFile(f, &error))
            ++loaded;
        else
            Log::Warning(error);
    }
    return loaded;
}

void UITemplateLibrary::RegisterWith(TemplateRegistry& registry) const {
    // Registering leaves the library unchanged, but the stored action calls BuildInto, which
    // counts objects and so is not const. The library itself must therefore not be a const object,
    // and it must outlive the registry's use of the action.
    auto* self = const_cast<UITemplateLibrary*>(this);
    for (const auto& [name, _] : templates_) {
        const std::string n = name;
        registry.Register(n, [self, n](GameObject& o) { self->BuildInto(n, o); });
    }
}

// Answers whether the template was found. Problems inside it are logged and still give true.
bool UITemplateLibrary::BuildInto(const std::string& templateName, GameObject& object) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        Log::Warning("UI templates: no template '" + templateName + "'");
        return false;
    }
    // A template built while another one builds (a component that makes its own) shares its count.
    const bool outermost = buildDepth_++ == 0;
    // The count covers the whole outermost build. Resetting it in an inner one would let templates
    // that build each other escape the object limit.
    if (outermost) builtObjects_ = 0;
    // A fresh scope for each instance lets two copies of a template in one screen use the same ids
    // without meeting.
    const std::uint32_t scope = Transform::NewTemplateScope();
    object.GetTransform().SetOpensTemplateScope(scope);
    TemplateBuild build(*this, templateName, it->second.origin, object, scope);
    BuildNode(it->second.node, object, build, 0);
    // The order matters: references are assigned first, then the after-build actions run, which
    // may read them.
    build.RunDeferred();
    build.RunAfterBuild();
    --buildDepth_;
    return true;
}

GameObject* UITemplateLibrary::Instantiate(const std::string& templateName, Transform* parent) {
    // Checked before the object is made, so an unknown name leaves no empty object in the scene.
    if (!HasTemplate(templateName)) {
        Log::Warning("UI templates: no template '" + templateName + "'");
        return nullptr;
    }
    GameObject* object = Objects::Create(templateName, parent);
    BuildInto(templateName, *object);
    return object;
}

// Applies a node to an object that already exists, from general to particular: the nested
// template, then styles, the node's own components, children, "set", and last "active". Each step
// may overwrite what an earlier one set, so moving a step changes which value wins. It calls
// itself both for the nested template, on the same object, and for the children.
void UITemplateLibrary::BuildNode(const TemplateJson& node, GameObject& object, TemplateBuild& build, int depth) {
    build.SetCurrent(&object);
    // Counts nodes, not distinct objects: a node made from a template counts once for itself and
    // once more for that template's root node, though both describe one object.
    if (++builtObjects_ > kMaxBuiltObjects) {
        // Logs for the 5,001st node alone; later ones return quietly instead of filling the log.
        if (builtObjects_ == kMaxBuiltObjects + 1)
            build.Warn("builds more than " + std::to_string(kMaxBuiltObjects) + " objects; the rest is left out");
        return;
    }
    if (!node.is_object()) {
        build.Warn("a node is not an object");
        return;
    }
    if (node.contains("name") && node["name"].is_string()) object.SetName(node["name"].get<std::string>());
    // Every UI object has a rectangle, made before anything that asks for it.
    if (!object.GetComponent<RectTransform>()) object.AddComponent<RectTransform>();
    // The template instance's root belongs to the template that made it (or to none).
    const bool ownRoot = &object == &build.Root();
    // An object built from a nested template has two roles: it belongs to the outer template's
    // scope, set here, and opens the inner one, set below. When the nested root node arrives with
    // this same object, ownRoot is true and the outer scope is not overwritten.
    if (!ownRoot) object.GetTransform().SetTemplateScope(build.Scope());
    if (node.contains("id")) {
        std::string id;
        if (build.ReadString(node["id"], id, "id")) {
            if (ownRoot)
                build.Warn("an id on a template's own root names nothing (the root is \"\")");
            else if (id.empty() || id.find_first_of("/#") != std::string::npos)
                build.Warn("id '" + id + "' is empty or holds '/' or '#'");
            else
                object.GetTransform().SetTemplateId(id, build.Scope());
        }
    }

    // Where this node's children go: under the node, or in the slot of the template it is made from.
    GameObject* childParent = &object;
    if (node.contains("template")) {
        std::string nested;
        if (build.ReadString(node["template"], nested, "template")) {
            auto it = templates_.find(nested);
            if (it == templates_.end()) {
                build.Warn("no template '" + nested + "'");
            } else if (depth >= kMaxNesting) {
                build.Warn("templates nest deeper than " + std::to_string(kMaxNesting) + " (a template inside itself?)");
            } else {
                // The nested template resolves its own paths and ids from this object. A template
                // made from another at its root extends it: the two share their ids.
                const std::string keepName = object.Name();
                const std::uint32_t scope = ownRoot ? build.Scope() : Transform::NewTemplateScope();
                object.GetTransform().SetOpensTemplateScope(scope);
                TemplateBuild inner(*this, nested, it->second.origin, object, scope, &build);
                // Puts the nested template's root node on this same object, so no extra level
                // appears in the tree, and this node's styles and values then go on top.
                BuildNode(it->second.node, object, inner, depth + 1);
                // The nested references are resolved here, before this node's own values are
                // applied. A reference this node gives for the same property is deferred in
                // `build`, runs later and so replaces the nested one.
                inner.RunDeferred();
                const TemplateJson& nestedNode = it->second.node;
                if (nestedNode.is_object() && nestedNode.contains("slot")) {
                    std::string slot;
                    if (inner.ReadString(nestedNode["slot"], slot, "slot")) {
                        if (GameObject* at = inner.Find(slot))
                            childParent = at;
                        else
                            inner.Warn("slot: no object at '" + slot + "'");
                    }
                }
                // The nested root node may have renamed the object. A name given by this node is
                // put back; without one, the nested name stands.
                if (node.contains("name")) object.SetName(keepName);
                build.SetCurrent(&object);
            }
        }
    }
    if (node.contains("style")) {
        const TemplateJson& style = node["style"];
        std::vector<std::string> names;
        if (style.is_string())
            names.push_back(style.get<std::string>());
        else if (style.is_array())
            for (const auto& s : style)
                if (s.is_string()) names.push_back(s.get<std::string>());
        // Styles apply in list order: with ["title", "warning"], a value in both comes from
        // "warning". List entries that are not texts are skipped without a message.
        for (const std::string& s : names) {
            auto it = styles_.find(s);
            if (it == styles_.end())
                build.Warn("no style '" + s + "'");
            else
                ApplyComponents(it->second, object, build, true);
        }
    }
    ApplyComponents(node, object, build, false);
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            build.Warn("\"children\" is not a list");
        } else {
            for (const auto& child : node["children"]) {
                // In a slot the child hangs inside the nested template's tree but is built with
                // `build`, so its id and references belong to the template that wrote it.
                // "GameObject" is its name until the node gives another.
                GameObject* c = Objects::Create("GameObject", &childParent->GetTransform());
                BuildNode(child, *c, build, depth);
            }
            // The children moved the current object; without this, messages from "set" and
            // "active" would name the last of them.
            build.SetCurrent(&object);
        }
    }
    if (node.contains("set")) ApplySet(node["set"], object, build);
    // Without the key the state is left alone, so a nested template's "active": false holds unless
    // this node says true.
    if (node.contains("active")) {
        bool active = true;
        if (build.ReadBool(node["active"], active, "active")) object.SetActive(active);
    }
}

void UITemplateLibrary::ApplyComponents(const TemplateJson& values, GameObject& object, TemplateBuild& build, bool fromStyle) {
    // "rect" is a node key, which the loop below skips, so it is applied here as the RectTransform
    // component, ahead of the others. The rest follow in the order written, which ordered_json
    // preserves.
    if (values.contains("rect")) ApplyComponent("RectTransform", values["rect"], object, build);
    for (const auto& [key, props] : values.items()) {
        if (IsNodeKey(key)) continue;
        if (fromStyle && key == "style") continue;
        ApplyComponent(key, props, object, build);
    }
}

void UITemplateLibrary::ApplyComponent(const std::string& name, const TemplateJson& props, GameObject& object, TemplateBuild& build) {
    auto type = components_.find(name);
    if (type == components_.end()) {
        build.Warn("no component '" + name + "'");
        return;
    }
    if (!props.is_object()) {
        build.Warn("the values of '" + name + "' are not an object");
        return;
    }
    // Comes before the properties, so an empty object such as "CanvasGroup": {} still adds the
    // component. When a style and the node name the same component, both write to one instance.
    Component* c = type->second.getOrAdd(object, build);
    if (!c) return;
    for (const auto& [prop, value] : props.items()) {
        auto setter = type->second.properties.find(prop);
        if (setter == type->second.properties.end()) {
            build.Warn("'" + name + "' has no property '" + prop + "'");
            continue;
        }
        // Kept for the setter's messages, for example "Text.fontSize". A value that cannot be read
        // affects that property alone; the loop goes on with the next.
        build.SetProperty(name + "." + prop);
        setter->second(*c, value, build);
    }
}

void UITemplateLibrary::ApplySet(const TemplateJson& set, GameObject& object, TemplateBuild& build) {
    if (!set.is_object()) {
        build.Warn("\"set\" is not an object");
        return;
    }
    // Rooted at this object, so keys and references inside the values resolve from the nested
    // template's root and not from the outer one. Linking it to `build` carries after-build
    // actions on to the outermost build.
    TemplateBuild local(*this, build.TemplateName(), build.Origin(), object, build.Scope(), &build);
    for (const auto& [key, value] : set.items()) {
        // "path/Component.property": the last '/' ends the path, the '.' after it splits the rest.
        const std::size_t slash = key.rfind('/');
        // "Label/Text.text" gives path "Label", then component "Text" and property "text".
        // "Image.color" has no slash, so its path is "", the object itself.
        const std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
        const std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            build.Warn("\"set\" key '" + key + "' is not \"path/Component.property\"");
            continue;
        }
        GameObject* target = local.Find(path);
        if (!target) {
            build.Warn("\"set\": no object at '" + path + "'");
            continue;
        }
        local.SetCurrent(target);
        // Wraps the single value as {"text": value}, so that it takes the same way, with the same
        // checks, as a component written in a node.
        TemplateJson props = TemplateJson::object();
        props[rest.substr(dot + 1)] = value;
        ApplyComponent(rest.substr(0, dot), props, *target, local);
    }
    // The deferred actions point to `local`, so they must run before it is destroyed here.
    local.RunDeferred();
}

}  // namespace zel::engine::ui
