/*
 * Turns a JSON text of steps into per-frame tables and plays them back one frame at a time. Parse
 * checks the steps in order and files what each asks for under its frame; the first bad step
 * refuses the whole script. Gestures and keys are stored twice, as engine input in inputs_ and as
 * window events in actions_, and Apply feeds just one of the two, depending on whether it is given
 * a window. The remaining steps have tables of their own, which Apply works through after the
 * input in a fixed order: fly-tos, close-all, reports, turntables, turns, AR models.
 */
#include "app/ZelInputScript.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsContext.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelTurnTableManager.h"

namespace zel::app {

using namespace engine;
using nlohmann::json;

namespace {

// Bounds the frame a step starts on, not the last one it reaches: a drag of 10'000 frames starting
// at 10'000'000 lifts on frame 10'010'001.
constexpr long long kMaxFrame = 10'000'000;
constexpr int kMaxDragFrames = 10'000;
constexpr int kMaxWindowSide = 16'384;
// What a whole script may ask for: each frame of input and window event it makes takes memory, so
// a short text of long drags repeated could otherwise ask for gigabytes.
constexpr long long kMaxInputEvents = 100'000;
constexpr std::size_t kMaxSteps = 10'000;
constexpr std::size_t kMaxNameBytes = 256;

// Builds the message for a refused script. `where` is its prefix and has to be set before a step's
// fields are read, or the message names the wrong step. `error` belongs to the caller and may be
// null; the reason is then dropped, but the script is still refused.
struct Reader {
    std::string* error;
    std::string where;

    // Returns false so that a check can end with `return Fail(...)` and callers can chain checks
    // with ||, which stops at the first failure and keeps its message from being overwritten.
    bool Fail(const std::string& message) {
        if (error) *error = where + ": " + message;
        return false;
    }
    // Takes exactly two numbers, whole or fractional: [1] and [1, 2, 3] both fail. `out` is left
    // untouched on failure.
    bool Point(const json& value, const char* field, Vec2& out) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            return Fail(std::string("'") + field + "' needs [x, y]");
        out = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }
    // A missing field and one of the wrong type get the same message; a number in quotes counts as
    // the wrong type.
    bool Number(const json& object, const char* field, float& out) {
        auto it = object.find(field);
        if (it == object.end() || !it->is_number()) return Fail(std::string("'") + field + "' needs a number");
        out = it->get<float>();
        return true;
    }
};

// Matches exactly, case included, so "escape" gives nullopt and Parse refuses the step. A key that
// scripts should be able to press needs a row in this table.
std::optional<KeyCode> KeyByName(const std::string& name) {
    static const std::pair<const char*, KeyCode> keys[] = {
        {"Escape", KeyCode::Escape}, {"Back", KeyCode::Back}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return},
        {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow}, {"Tab", KeyCode::Tab},
    };
    for (const auto& [keyName, code] : keys)
        if (name == keyName) return code;
    return std::nullopt;
}

Touch MakeTouch(Vec2 at, Vec2 delta, TouchPhase phase) {
    Touch t;
    t.position = at;
    t.deltaPosition = delta;
    t.phase = phase;
    return t;
}

}  // namespace

// Fills a local script that is returned only after every step has passed, so a caller never gets
// half of one. A step may hold several actions, and they all start from its one frame.
std::optional<ZelInputScript> ZelInputScript::Parse(const std::string& text, std::string* error) {
    // Nesting is capped before anything recurses over it; a refused text reads as no object.
    const json root = zel::engine::ParseJson(text, "input script", nullptr).value_or(json());
    Reader read{error, "input script"};
    if (root.is_discarded() || !root.is_object()) {
        read.Fail("not a JSON object");
        return std::nullopt;
    }
    // An empty list is accepted and gives a script that does nothing, with LastFrame() at 0.
    auto steps = root.find("steps");
    if (steps == root.end() || !steps->is_array()) {
        read.Fail("'steps' needs a list");
        return std::nullopt;
    }
    if (steps->size() > kMaxSteps) {
        read.Fail("has more than " + std::to_string(kMaxSteps) + " steps");
        return std::nullopt;
    }
    ZelInputScript script;
    long long events = 0;
    // Creates the frame's entry on first use and returns the same one afterwards, so steps that
    // share a frame merge: their touches line up in one list, while mousePosition keeps the last
    // value written.
    auto at = [&script](long long frame) -> FrameInput& {
        script.lastFrame_ = std::max(script.lastFrame_, frame);
        return script.inputs_[frame];
    };
    // Every window event counts, and stands for the frame of input made with it.
    auto act = [&script, &events](long long frame, WindowInput::Kind kind, Vec2 position) -> WindowInput& {
        ++events;
        script.lastFrame_ = std::max(script.lastFrame_, frame);
        // A multimap keeps equal keys in insertion order, so a frame's events are replayed in the
        // order act was called. Its nodes do not move, so the returned reference stays valid while
        // the caller fills in the key, wheel or size.
        Action& a = script.actions_.emplace(frame, Action{})->second;
        a.input.kind = kind;
        a.at = position;
        return a.input;
    };
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const json& step = (*steps)[i];
        read.where = "input script step " + std::to_string(i + 1);
        if (!step.is_object()) {
            read.Fail("not an object");
            return std::nullopt;
        }
        auto frameIt = step.find("frame");
        if (frameIt == step.end() || !frameIt->is_number_integer() || frameIt->get<long long>() < 0 ||
            frameIt->get<long long>() > kMaxFrame) {
            read.Fail("'frame' needs a whole number from 0 to " + std::to_string(kMaxFrame));
            return std::nullopt;
        }
        const long long frame = frameIt->get<long long>();
        int actions = 0;
        if (auto drag = step.find("drag"); drag != step.end()) {
            ++actions;
            Vec2 from, by;
            // The object check has to come first, because value() throws on other types. A missing
            // 'from' or 'by' turns into null, which Point refuses.
            if (!drag->is_object() || !read.Point(drag->value("from", json()), "from", from) ||
                !read.Point(drag->value("by", json()), "by", by))
                return std::nullopt;
            // Without 'frames' the whole move takes one frame: down on the step's frame, moved by
            // all of 'by' on the next, lifted on the one after.
            const json frames = drag->value("frames", json(1));
            if (!frames.is_number_integer() || frames.get<int>() < 1 || frames.get<int>() > kMaxDragFrames) {
                read.Fail("'frames' needs a whole number from 1 to " + std::to_string(kMaxDragFrames));
                return std::nullopt;
            }
            // A drag makes n + 3 window events: a move and a press, n moves and a release. One of
            // 10'000 frames makes 10'003 and counts one more as an action, so nine bring the total
            // to 90'036 and a tenth is refused.
            const int n = frames.get<int>();
            // Checked before anything is made: the drag's frames and window events.
            if (events + n + 3 > kMaxInputEvents) {
                read.Fail("the script asks for more than " + std::to_string(kMaxInputEvents) + " window events and other steps in all");
                return std::nullopt;
            }
            // With from [640, 360], by [300, 0] and 10 frames at frame 120, stepBy is [30, 0]: the
            // finger goes down at x 640 on frame 120, is at 670 on 121 and at 940 on 130, and
            // lifts there on 131. n is at least 1 here, so the division is defined.
            const Vec2 stepBy = by / static_cast<float>(n);
            Vec2 p = from;
            at(frame).touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Began));
            at(frame).mousePosition = p;
            for (int k = 1; k <= n; ++k) {
                p += stepBy;
                at(frame + k).touches.push_back(MakeTouch(p, stepBy, TouchPhase::Moved));
                at(frame + k).mousePosition = p;
            }
            at(frame + n + 1).touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Ended));
            at(frame + n + 1).mousePosition = p;
            // The same gesture again as mouse events. The move to `from` precedes the press so
            // that the pointer has arrived before the button goes down.
            act(frame, WindowInput::Kind::MouseMove, from);
            act(frame, WindowInput::Kind::MouseDown, from);
            for (int k = 1; k <= n; ++k) act(frame + k, WindowInput::Kind::MouseMove, from + stepBy * static_cast<float>(k));
            act(frame + n + 1, WindowInput::Kind::MouseUp, p);
        }
        if (auto tap = step.find("tap"); tap != step.end()) {
            ++actions;
            Vec2 p;
            if (!read.Point(*tap, "tap", p)) return std::nullopt;
            at(frame).touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Began));
            at(frame).mousePosition = p;
            // The lift waits for the next frame, so the touch is seen as begun on one frame and
            // ended on another.
            at(frame + 1).touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Ended));
            at(frame + 1).mousePosition = p;
            act(frame, WindowInput::Kind::MouseMove, p);
            act(frame, WindowInput::Kind::MouseDown, p);
            act(frame + 1, WindowInput::Kind::MouseUp, p);
        }
        if (auto key = step.find("key"); key != step.end()) {
            ++actions;
            const auto code = key->is_string() ? KeyByName(key->get<std::string>()) : std::nullopt;
            if (!code) {
                read.Fail("'key' needs a key name such as \"Escape\"");
                return std::nullopt;
            }
            // The key counts as held for the frame of the press only: pressed at frame 240, it is
            // in keysDown and keysHeld on 240 and in keysUp on 241.
            at(frame).keysDown.insert(*code);
            at(frame).keysHeld.insert(*code);
            at(frame + 1).keysUp.insert(*code);
            act(frame, WindowInput::Kind::KeyDown, Vec2(0)).key = *code;
            act(frame + 1, WindowInput::Kind::KeyUp, Vec2(0)).key = *code;
        }
        if (auto wheel = step.find("wheel"); wheel != step.end()) {
            ++actions;
            Vec2 p;
            float steps = 0;
            if (!wheel->is_object() || !read.Point(wheel->value("at", json()), "at", p) || !read.Number(*wheel, "steps", steps))
                return std::nullopt;
            // Fractions pass, so 0.5 is a valid amount. A wheel step makes a window event and
            // nothing in inputs_, which is why Apply can only warn about it when there is no
            // window.
            if (steps == 0 || std::abs(steps) > 100) {
                read.Fail("'steps' needs a number of wheel steps from -100 to 100, not 0");
                return std::nullopt;
            }
            act(frame, WindowInput::Kind::Wheel, p).wheel = steps;
        }
        if (auto resize = step.find("resize"); resize != step.end()) {
            ++actions;
            Vec2 size;
            if (!read.Point(*resize, "resize", size)) return std::nullopt;
            if (size.x < 1 || size.y < 1 || size.x > kMaxWindowSide || size.y > kMaxWindowSide) {
                read.Fail("'resize' needs a width and height from 1 to " + std::to_string(kMaxWindowSide));
                return std::nullopt;
            }
            WindowInput& input = act(frame, WindowInput::Kind::Resize, Vec2(0));
            // The cast drops the fraction, so 800.9 becomes 800. As the check above requires at
            // least 1, the result cannot become 0.
            input.width = static_cast<int>(size.x);
            input.height = static_cast<int>(size.y);
        }
        if (auto close = step.find("close"); close != step.end()) {
            ++actions;
            if (!close->is_boolean() || !close->get<bool>()) {
                read.Fail("'close' needs true");
                return std::nullopt;
            }
            act(frame, WindowInput::Kind::Close, Vec2(0));
        }
        if (auto close = step.find("closeWindows"); close != step.end()) {
            ++actions;
            if (!close->is_boolean() || !close->get<bool>()) {
                read.Fail("'closeWindows' needs true");
                return std::nullopt;
            }
            // This is a set, so two such steps on one frame send a single request. Neither at nor
            // act runs here, so lastFrame_ has to be raised by hand, as in the steps below;
            // otherwise LastFrame() could fall before the script's final action.
            script.closeWindows_.insert(frame);
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        if (auto report = step.find("report"); report != step.end()) {
            ++actions;
            if (!report->is_string() || report->get_ref<const std::string&>().size() > kMaxNameBytes) {
                read.Fail("'report' needs a label of at most " + std::to_string(kMaxNameBytes) + " bytes");
                return std::nullopt;
            }
            script.reports_.emplace(frame, report->get<std::string>());
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        if (auto fly = step.find("flyTo"); fly != step.end()) {
            ++actions;
            ScriptFlyTo target;
            if (!fly->is_object() || !read.Number(*fly, "lat", target.lat) || !read.Number(*fly, "lon", target.lon))
                return std::nullopt;
            if (target.lat < -90 || target.lat > 90 || target.lon < -180 || target.lon > 180) {
                read.Fail("'flyTo' needs a latitude in -90..90 and a longitude in -180..180");
                return std::nullopt;
            }
            script.flyTos_.emplace(frame, target);
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        // Both fields take a model name under the same rules and differ only in the table they
        // fill.
        for (auto [field, into] : {std::pair{"turnTable", &script.turnTables_}, std::pair{"openArModel", &script.arModels_}}) {
            auto name = step.find(field);
            if (name == step.end()) continue;
            ++actions;
            if (!name->is_string() || name->get<std::string>().empty() || name->get_ref<const std::string&>().size() > kMaxNameBytes) {
                read.Fail("'" + std::string(field) + "' needs a model name of at most " + std::to_string(kMaxNameBytes) + " bytes");
                return std::nullopt;
            }
            into->emplace(frame, name->get<std::string>());
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        if (auto turn = step.find("turn"); turn != step.end()) {
            ++actions;
            if (!turn->is_string() || (*turn != "landscape" && *turn != "portrait")) {
                read.Fail("'turn' needs \"landscape\" or \"portrait\"");
                return std::nullopt;
            }
            script.turns_.emplace(frame, *turn == "landscape");
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        // The steps without window events (reports, fly-tos...) count once each.
        events += actions;
        // Covers the steps that are counted only after they are made, which costs little as each
        // adds a few entries: a tap adds 3 window events and 1 action. A total of exactly 100'000
        // still passes.
        if (events > kMaxInputEvents) {
            read.Fail("the script asks for more than " + std::to_string(kMaxInputEvents) + " window events and other steps in all");
            return std::nullopt;
        }
        // Catches a step with only a frame or with a misspelt action such as "Tap". An unknown
        // field beside a known action is ignored.
        if (actions == 0) {
            read.Fail("needs one of 'drag', 'tap', 'key', 'flyTo', 'wheel', 'resize', 'close', 'closeWindows', 'report', "
                      "'turnTable', 'openArModel' or 'turn'");
            return std::nullopt;
        }
    }
    return script;
}

std::optional<ZelInputScript> ZelInputScript::Load(const std::filesystem::path& file, std::string* error) {
    auto text = files::ReadAll(file);
    if (!text) {
        if (error) *error = "cannot read the input script '" + file.string() + "'";
        return std::nullopt;
    }
    return Parse(*text, error);
}

// Looks up with find because operator[] would add an empty entry and cannot be used on a const
// map.
FrameInput ZelInputScript::InputFor(long long frame) const {
    auto it = inputs_.find(frame);
    return it == inputs_.end() ? FrameInput{} : it->second;
}

// Gives the entries in script order, since equal keys keep their insertion order, and an empty
// list for a frame without entries. The two methods below work the same way.
std::vector<ScriptFlyTo> ZelInputScript::FlyTosAt(long long frame) const {
    std::vector<ScriptFlyTo> out;
    auto [first, last] = flyTos_.equal_range(frame);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> ZelInputScript::TurnTablesAt(long long frame) const {
    std::vector<std::string> out;
    auto [first, last] = turnTables_.equal_range(frame);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> ZelInputScript::ArModelsAt(long long frame) const {
    std::vector<std::string> out;
    auto [first, last] = arModels_.equal_range(frame);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<WindowInput> ZelInputScript::WindowInputFor(long long frame, int height) const {
    std::vector<WindowInput> out;
    auto [first, last] = actions_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        WindowInput input = it->second.input;
        // Flips y from a bottom-left to a top-left origin: 100 in a window 720 high becomes 620.
        // The height is taken at playback rather than in Parse, because the window may have been
        // resized since, even by the script itself.
        input.position = {it->second.at.x, static_cast<float>(height) - it->second.at.y};
        out.push_back(input);
    }
    return out;
}

// Keeps no record of what has been played. Calling it twice for a frame repeats that frame's
// actions, and skipping a frame loses them, which could leave a drag without its lift.
void ZelInputScript::Apply(long long frame, RenderHost* window) const {
    if (window) {
        for (const WindowInput& input : WindowInputFor(frame, window->Context().Height()))
            if (!window->PushWindowInput(input)) Log::Warning("[Script] frame " + std::to_string(frame) + ": the window refused an event");
    } else {
        // Touches and keys come from inputs_ on this path, so the loop below passes over the mouse
        // and key entries of actions_; handling those as well would play each gesture twice.
        if (auto it = inputs_.find(frame); it != inputs_.end()) Input::Inject(it->second);
        auto [first, last] = actions_.equal_range(frame);
        for (auto it = first; it != last; ++it) {
            const WindowInput& input = it->second.input;
            if (input.kind == WindowInput::Kind::Resize) {
                Screen::SetSize(input.width, input.height, Screen::Dpi());
            } else if (input.kind == WindowInput::Kind::Close) {
                Log::Info("[Script] frame " + std::to_string(frame) + ": closing");
                Application::Quit();
            } else if (input.kind == WindowInput::Kind::Wheel) {
                Log::Warning("[Script] frame " + std::to_string(frame) + ": the wheel needs a window");
            }
        }
    }
    for (const ScriptFlyTo& fly : FlyTosAt(frame)) {
        if (!ZelEarthInteraction::Instance) {
            Log::Warning("[Script] frame " + std::to_string(frame) + ": there is no globe to fly");
            continue;
        }
        Log::Info("[Script] frame " + std::to_string(frame) + ": flying to " + std::to_string(fly.lat) + ", " +
                  std::to_string(fly.lon));
        // Latitude goes in x and longitude in y, the same order in which the report below prints
        // the centre.
        ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(fly.lat, fly.lon)), 0.02f);
    }
    if (closeWindows_.count(frame)) {
        Log::Info("[Script] frame " + std::to_string(frame) + ": closing every window");
        engine::Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
    }
    auto [first, last] = reports_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
        // Without a globe or a camera controller a line reads "[Script] report 'after the drag':
        // no globe, screen 1280x720". The label is added to the string directly, and only numbers
        // go through the fixed buffers, where snprintf cuts off whatever does not fit.
        std::string line = "[Script] report '" + it->second + "': ";
        if (ZelEarthInteraction::Instance) {
            const Vec2 centre = ZelEarthInteraction::Instance->CenterScreenLatLon();
            char text[96];
            std::snprintf(text, sizeof text, "centre %.2f %.2f, ", centre.x, centre.y);
            line += text;
        } else {
            line += "no globe, ";
        }
        if (ZelEarthInteraction::MainCameraController) {
            char text[48];
            std::snprintf(text, sizeof text, "zoom %.4f, ", ZelEarthInteraction::MainCameraController->GetZoomLevel());
            line += text;
        }
        line += "screen " + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height());
        Log::Info(line);
    }
    const std::string at = "[Script] frame " + std::to_string(frame) + ": ";
    for (const std::string& model : TurnTablesAt(frame)) {
        ZelTurnTableManager* viewer = ZelTurnTableManager::Instance;
        if (!viewer) {
            Log::Warning(at + "there is no model viewer");
            continue;
        }
        Log::Info(at + "showing the model '" + model + "'");
        // The callback holds its own copy of the name, as `model` refers to an element of a
        // temporary list that is gone once this loop ends.
        viewer->StartFullScreenTurnTable(model, true, [model] { Log::Info("[Script] the model '" + model + "' is shown"); });
    }
    auto [turnsFirst, turnsLast] = turns_.equal_range(frame);
    for (auto it = turnsFirst; it != turnsLast; ++it) {
        // Tested for each turn, so every one that cannot be done leaves its own warning and the AR
        // models below still get their chance.
        if (!ZelDeviceManager::Instance) {
            Log::Warning(at + "there is no device manager to turn the screen");
            continue;
        }
        Log::Info(at + (it->second ? "turning to landscape" : "turning upright"));
        if (it->second)
            ZelDeviceManager::Instance->PhoneOrientationToLandscapeLeft();
        else
            ZelDeviceManager::Instance->PhoneOrientationToPortrait();
    }
    // Comes last, so the frame's other actions have been issued before a request for another scene
    // goes out.
    for (const std::string& model : ArModelsAt(frame)) {
        Log::Info(at + "opening the AR scene with the model '" + model + "'");
        Signals::Get<RequestOpenArModelScene>().Dispatch(model);
    }
}

}  // namespace zel::app
