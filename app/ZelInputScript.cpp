#include "app/ZelInputScript.h"

#include "app/ZelScriptTargets.h"

#include <nlohmann/json.hpp>

#include "engagement/ZelAchievement.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "frame/ZelWechatPlugin.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsContext.h"
#include "globe/ZelConversion.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelTurnTableManager.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzleController.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteRenderer.h"
#include "content/ZelPrimordialPlaceData.h"
#include "globe/ZelEarthThemeManager.h"
#include "history/ZelPrimordialEarthManager.h"

namespace zel::app {

using namespace engine;
using nlohmann::json;

namespace {

constexpr long long kMaxFrame = 10'000'000;
constexpr int kMaxDragFrames = 10'000;
constexpr int kMaxWindowSide = 16'384;
// What a whole script may ask for: each frame of input and window event it makes takes memory, so
// a short text of long drags repeated could otherwise ask for gigabytes.
constexpr long long kMaxInputEvents = 100'000;
constexpr std::size_t kMaxSteps = 10'000;
constexpr std::size_t kMaxNameBytes = 256;

struct Reader {
    std::string* error;
    std::string where;

    bool Fail(const std::string& message) {
        if (error) *error = where + ": " + message;
        return false;
    }
    bool Point(const json& value, const char* field, Vec2& out) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            return Fail(std::string("'") + field + "' needs [x, y]");
        out = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }
    bool Number(const json& object, const char* field, float& out) {
        auto it = object.find(field);
        if (it == object.end() || !it->is_number()) return Fail(std::string("'") + field + "' needs a number");
        out = it->get<float>();
        return true;
    }
};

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

std::optional<ZelInputScript> ZelInputScript::Parse(const std::string& text, std::string* error) {
    // Nesting is capped before anything recurses over it; a refused text reads as no object.
    const json root = zel::engine::ParseJson(text, "input script", nullptr).value_or(json());
    Reader read{error, "input script"};
    if (root.is_discarded() || !root.is_object()) {
        read.Fail("not a JSON object");
        return std::nullopt;
    }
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
    auto at = [&script](long long frame) -> FrameInput& {
        script.lastFrame_ = std::max(script.lastFrame_, frame);
        return script.inputs_[frame];
    };
    // Every window event counts, and stands for the frame of input made with it.
    auto act = [&script, &events](long long frame, WindowInput::Kind kind, Vec2 position) -> WindowInput& {
        ++events;
        script.lastFrame_ = std::max(script.lastFrame_, frame);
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
            if (!drag->is_object() || !read.Point(drag->value("from", json()), "from", from) ||
                !read.Point(drag->value("by", json()), "by", by))
                return std::nullopt;
            const json frames = drag->value("frames", json(1));
            if (!frames.is_number_integer() || frames.get<int>() < 1 || frames.get<int>() > kMaxDragFrames) {
                read.Fail("'frames' needs a whole number from 1 to " + std::to_string(kMaxDragFrames));
                return std::nullopt;
            }
            const int n = frames.get<int>();
            // Checked before anything is made: the drag's frames and window events.
            if (events + n + 3 > kMaxInputEvents) {
                read.Fail("the script asks for more than " + std::to_string(kMaxInputEvents) + " window events and other steps in all");
                return std::nullopt;
            }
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
        for (auto [field, into] : {std::pair{"tapUi", &script.uiTaps_}, std::pair{"viewAll", &script.viewAlls_}}) {
            auto name = step.find(field);
            if (name == step.end()) continue;
            ++actions;
            if (!name->is_string() || name->get<std::string>().empty() || name->get_ref<const std::string&>().size() > kMaxNameBytes) {
                read.Fail("'" + std::string(field) + "' needs a name of at most " + std::to_string(kMaxNameBytes) + " bytes");
                return std::nullopt;
            }
            into->emplace(frame, name->get<std::string>());
            script.lastFrame_ = std::max(script.lastFrame_, frame + 1);
        }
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
        if (auto theme = step.find("theme"); theme != step.end()) {
            ++actions;
            const char* names[] = {"knowledge", "geography", "history", "primordial"};
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (theme->is_string() && *theme == names[i]) index = i;
            if (index < 0) {
                read.Fail("'theme' needs \"knowledge\", \"geography\", \"history\" or \"primordial\"");
                return std::nullopt;
            }
            script.themes_.emplace(frame, index);
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        if (auto card = step.find("dinosaurCard"); card != step.end()) {
            ++actions;
            if (!card->is_string() || card->get<std::string>().empty() || card->get_ref<const std::string&>().size() > kMaxNameBytes) {
                read.Fail("'dinosaurCard' needs a dinosaur's item id of at most " + std::to_string(kMaxNameBytes) + " bytes");
                return std::nullopt;
            }
            script.dinosaurCards_.emplace(frame, card->get<std::string>());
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
        if (auto piece = step.find("jigsawPiece"); piece != step.end()) {
            ++actions;
            if (!piece->is_boolean() || !piece->get<bool>()) {
                read.Fail("'jigsawPiece' needs true");
                return std::nullopt;
            }
            script.jigsawPieces_.insert(frame);
            script.lastFrame_ = std::max(script.lastFrame_, frame + kJigsawDragFrames);
        }
        if (auto tapOn = step.find("tapOn"); tapOn != step.end()) {
            ++actions;
            if (!tapOn->is_string() || tapOn->get_ref<const std::string&>().empty() || tapOn->get_ref<const std::string&>().size() > kMaxNameBytes) {
                read.Fail("'tapOn' needs a part's path of at most " + std::to_string(kMaxNameBytes) + " bytes");
                return std::nullopt;
            }
            script.tapOns_.emplace(frame, tapOn->get<std::string>());
            script.lastFrame_ = std::max(script.lastFrame_, frame + 1);
        }
        if (auto signIn = step.find("signIn"); signIn != step.end()) {
            ++actions;
            if (!signIn->is_boolean() || !signIn->get<bool>()) {
                read.Fail("'signIn' needs true");
                return std::nullopt;
            }
            script.signIns_.insert(frame);
            script.lastFrame_ = std::max(script.lastFrame_, frame);
        }
        if (auto answer = step.find("quizAnswer"); answer != step.end()) {
            ++actions;
            if (!answer->is_string() || (*answer != "right" && *answer != "wrong")) {
                read.Fail("'quizAnswer' needs \"right\" or \"wrong\"");
                return std::nullopt;
            }
            script.quizAnswers_.emplace(frame, *answer == "right");
            script.lastFrame_ = std::max(script.lastFrame_, frame + 21);
        }
        // The steps without window events (reports, fly-tos...) count once each.
        events += actions;
        if (events > kMaxInputEvents) {
            read.Fail("the script asks for more than " + std::to_string(kMaxInputEvents) + " window events and other steps in all");
            return std::nullopt;
        }
        if (actions == 0) {
            read.Fail("needs one of 'drag', 'tap', 'key', 'flyTo', 'wheel', 'resize', 'close', 'closeWindows', 'report', "
                      "'turnTable', 'openArModel', 'turn', 'jigsawPiece', 'theme', 'dinosaurCard', 'tapUi', 'viewAll', 'tapOn', 'quizAnswer' or 'signIn'");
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

FrameInput ZelInputScript::InputFor(long long frame) const {
    auto it = inputs_.find(frame);
    return it == inputs_.end() ? FrameInput{} : it->second;
}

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
        input.position = {it->second.at.x, static_cast<float>(height) - it->second.at.y};
        out.push_back(input);
    }
    return out;
}

void ZelInputScript::PlaceTap(long long frame, Vec2 at) const { placedTaps_[frame].push_back(at); }

void ZelInputScript::Apply(long long frame, RenderHost* window) const {
    const std::string where = "[Script] frame " + std::to_string(frame) + ": ";
    if (signIns_.count(frame)) {
        Log::Info(where + "signing in with WeChat");
        Signals::Get<OnUiLogInStartedSignal>().Dispatch();
        ZelWechatPlugin::SendAuthRequest();
    }
    constexpr long long kWaitFrames = 600;
    auto [tapOnsFirst, tapOnsLast] = tapOns_.equal_range(frame);
    for (auto it = tapOnsFirst; it != tapOnsLast; ++it) waitingTapOns_.emplace_back(frame + kWaitFrames, it->second);
    auto [answersFirst, answersLast] = quizAnswers_.equal_range(frame);
    for (auto it = answersFirst; it != answersLast; ++it) waitingAnswers_.emplace_back(frame + kWaitFrames, it->second);
    std::erase_if(waitingTapOns_, [&](const std::pair<long long, std::string>& step) {
        if (std::optional<Vec2> at = ScriptTargets::PartOfTopWindow(step.second)) {
            Log::Info(where + "tapping '" + step.second + "'");
            PlaceTap(frame, *at);
            return true;
        }
        if (frame < step.first) return false;
        Log::Warning(where + "no shown part '" + step.second + "' that takes taps in the window on top");
        return true;
    });
    std::erase_if(waitingAnswers_, [&](const std::pair<long long, bool>& step) {
        // One answer a question: the next waits until this one's confirm has landed.
        const std::optional<ScriptTargets::QuizAnswer> answer =
            frame >= nextAnswerFrame_ ? ScriptTargets::QuizChoice(step.second) : std::nullopt;
        if (answer) {
            nextAnswerFrame_ = frame + 22;
            Log::Info(where + "answering the quiz question " + (step.second ? "right" : "wrong"));
            PlaceTap(frame, answer->choice);
            PlaceTap(frame + 20, answer->confirm);
            return true;
        }
        if (frame < step.first) return false;
        Log::Warning(where + "there is no quiz question to answer");
        return true;
    });
    const std::vector<Vec2> taps = placedTaps_.count(frame) ? placedTaps_[frame] : std::vector<Vec2>{};
    const std::vector<Vec2> lifts = placedTaps_.count(frame - 1) ? placedTaps_[frame - 1] : std::vector<Vec2>{};
    if (window) {
        for (const WindowInput& input : WindowInputFor(frame, window->Context().Height()))
            if (!window->PushWindowInput(input)) Log::Warning("[Script] frame " + std::to_string(frame) + ": the window refused an event");
        const float height = static_cast<float>(window->Context().Height());
        auto push = [&](WindowInput::Kind kind, Vec2 p) {
            WindowInput input;
            input.kind = kind;
            input.position = Vec2(p.x, height - p.y);
            window->PushWindowInput(input);
        };
        for (Vec2 p : lifts) push(WindowInput::Kind::MouseUp, p);
        for (Vec2 p : taps) {
            push(WindowInput::Kind::MouseMove, p);
            push(WindowInput::Kind::MouseDown, p);
        }
    } else {
        FrameInput input;
        if (auto it = inputs_.find(frame); it != inputs_.end()) input = it->second;
        for (Vec2 p : lifts) {
            input.touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Ended));
            input.mousePosition = p;
        }
        for (Vec2 p : taps) {
            input.touches.push_back(MakeTouch(p, Vec2(0), TouchPhase::Began));
            input.mousePosition = p;
        }
        if (inputs_.count(frame) || !taps.empty() || !lifts.empty()) Input::Inject(input);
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
        ZelEarthInteraction::Instance->FlyToLocation(ZelConversion::GetSpherePointFromLatLon(Vec2(fly.lat, fly.lon)), 0.02f);
    }
    if (closeWindows_.count(frame)) {
        Log::Info("[Script] frame " + std::to_string(frame) + ": closing every window");
        engine::Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(false);
    }
    auto [first, last] = reports_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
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
        viewer->StartFullScreenTurnTable(model, true, [model] { Log::Info("[Script] the model '" + model + "' is shown"); });
    }
    auto [turnsFirst, turnsLast] = turns_.equal_range(frame);
    for (auto it = turnsFirst; it != turnsLast; ++it) {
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
    auto [themesFirst, themesLast] = themes_.equal_range(frame);
    for (auto it = themesFirst; it != themesLast; ++it) {
        if (!ZelEarthThemeManager::Instance) {
            Log::Warning(at + "there is no theme manager");
            continue;
        }
        Log::Info(at + "switching to theme " + std::to_string(it->second));
        ZelEarthThemeManager::Instance->SetCurrentTheme(static_cast<eEarthTheme>(it->second));
    }
    auto [cardsFirst, cardsLast] = dinosaurCards_.equal_range(frame);
    for (auto it = cardsFirst; it != cardsLast; ++it) {
        ZelDinosaurPlaceData* found = nullptr;
        if (ZelPrimordialEarthManager* primordial = ZelPrimordialEarthManager::Instance)
            for (const auto& [epoch, dinosaurs] : primordial->DinosaursEpochMapping())
                for (ZelDinosaurPlaceData* d : dinosaurs)
                    if (d && d->itemID == it->second) found = d;
        if (!found) {
            Log::Warning(at + "no dinosaur '" + it->second + "' on the primordial maps");
            continue;
        }
        // As the dinosaur details window's information button asks for it.
        Log::Info(at + "asking for the card of the dinosaur '" + it->second + "'");
        Signals::Get<RequestToShowOverlayDinosaurCardWindowSignal>().Dispatch(*found);
    }
    for (const std::string& model : ArModelsAt(frame)) {
        Log::Info(at + "opening the AR scene with the model '" + model + "'");
        Signals::Get<RequestOpenArModelScene>().Dispatch(model);
    }
    if (jigsawPieces_.count(frame)) {
        if (window)
            Log::Warning(at + "a jigsaw piece is carried home only in a headless run");
        else
            jigsawDrag_ = {frame, Vec3(0), Vec3(0), false};
    }
    if (!window) StepJigsawDrag(frame);
    ApplyUiSteps(frame);
}

namespace {
Tessellor::PuzzleController* RunningPuzzle() {
    ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance;
    Tessellor::GameController* game = manager ? manager->PuzzleGameController.Get() : nullptr;
    return game ? game->puzzle.Get() : nullptr;
}
}  // namespace

// Down on the piece, five moves towards its home, up: the moves go where the piece the finger
// took belongs, which the puzzle knows once it has picked one.
void ZelInputScript::StepJigsawDrag(long long frame) const {
    if (jigsawDrag_.start < 0) return;
    const long long stage = frame - jigsawDrag_.start;
    const std::string at = "[Script] frame " + std::to_string(frame) + ": ";
    Tessellor::PuzzleController* puzzle = RunningPuzzle();
    Camera* camera = Camera::Main();
    if (!puzzle || !camera) {
        Log::Warning(at + "there is no jigsaw puzzle to carry a piece of");
        jigsawDrag_.start = -1;
        return;
    }
    auto pointer = [&](Vec3 world, bool down, bool held, bool up) {
        FrameInput input;
        const Vec3 p = camera->WorldToScreenPoint(world);
        input.mousePosition = Vec2(p.x, p.y);
        if (down) input.mouseDown.insert(0);
        if (held) input.mouseHeld.insert(0);
        if (up) input.mouseUp.insert(0);
        Input::Inject(input);
    };
    if (stage == 0) {
        if (puzzle->movedPieces.empty()) {
            Log::Warning(at + "every jigsaw piece is home already");
            jigsawDrag_.start = -1;
            return;
        }
        const auto& piece = puzzle->pieces[static_cast<std::size_t>(puzzle->movedPieces.back())];
        jigsawDrag_.from = piece.renderer->WorldBounds().center;
        pointer(jigsawDrag_.from, true, true, false);
        return;
    }
    if (stage == 1) {
        const int held = puzzle->currentPiece;
        jigsawDrag_.held = held >= 0;
        if (jigsawDrag_.held) {
            const auto& piece = puzzle->pieces[static_cast<std::size_t>(held)];
            const Vec3 home = puzzle->thisTransform->TransformPoint(piece.startPosition);
            jigsawDrag_.to = jigsawDrag_.from + (home - piece.transform->Position());
            Log::Info(at + "carrying jigsaw piece " + std::to_string(held + 1) + " of " + std::to_string(puzzle->pieces.size()) + " home");
        } else {
            Log::Warning(at + "the finger took no jigsaw piece");
            jigsawDrag_.to = jigsawDrag_.from;
        }
    }
    if (stage < kJigsawDragFrames - 1) {
        pointer(jigsawDrag_.from + (jigsawDrag_.to - jigsawDrag_.from) * (static_cast<float>(stage) / (kJigsawDragFrames - 2)), false, true, false);
        return;
    }
    pointer(jigsawDrag_.to, false, false, true);
    jigsawDrag_.start = -1;
}

namespace {

// The shown part at "ScreenObject/path/under/it": the first screen object of that name shown now.
ui::RectTransform* ShownPart(const std::string& path) {
    const auto slash = path.find('/');
    const std::string screen = path.substr(0, slash);
    for (ui::RectTransform* rect : Engine::Get().FindAll<ui::RectTransform>()) {
        GameObject& o = rect->GetGameObject();
        if (o.Name() != screen || !o.IsActiveInHierarchy()) continue;
        if (slash == std::string::npos) return rect;
        if (Transform* part = o.GetTransform().Find(path.substr(slash + 1)))
            if (part->GetGameObject().IsActiveInHierarchy())
                if (auto* r = part->GetGameObject().GetComponent<ui::RectTransform>()) return r;
    }
    return nullptr;
}

// Whether a tap on the part would land now: its canvas takes no input while a window's
// transition runs.
bool TakesInput(const ui::RectTransform& part) {
    for (const Transform* t = &part.GetGameObject().GetTransform(); t; t = t->Parent())
        if (const auto* caster = t->GetGameObject().GetComponent<ui::GraphicRaycaster>()) return !caster->held;
    return true;
}

}  // namespace

void ZelInputScript::ApplyUiSteps(long long frame) const {
    const std::string at = "[Script] frame " + std::to_string(frame) + ": ";
    if (auto up = uiTapUps_.find(frame); up != uiTapUps_.end()) {
        FrameInput in;
        in.touches.push_back({0, up->second, {0, 0}, TouchPhase::Ended, 1});
        Input::Inject(in);
        uiTapUps_.erase(up);
    }
    auto [tapsFirst, tapsLast] = uiTaps_.equal_range(frame);
    for (auto it = tapsFirst; it != tapsLast; ++it) uiTapsWaiting_.push_back({it->second, frame + kUiTapPatienceFrames});
    // A part not shown yet (a window still on its way) is waited for a while before the step fails.
    for (auto it = uiTapsWaiting_.begin(); it != uiTapsWaiting_.end();) {
        ui::RectTransform* part = uiTapUps_.count(frame + 1) ? nullptr : ShownPart(it->path);
        if (part && !TakesInput(*part)) part = nullptr;
        if (!part) {
            if (frame >= it->lastFrame) {
                Log::Warning(at + "no shown part '" + it->path + "' to tap");
                it = uiTapsWaiting_.erase(it);
            } else {
                ++it;
            }
            continue;
        }
        const Vec2 centre = part->GetScreenRect().Center();
        Log::Info(at + "tapping '" + it->path + "'");
        FrameInput in;
        in.touches.push_back({0, centre, {0, 0}, TouchPhase::Began, 1});
        Input::Inject(in);
        uiTapUps_[frame + 1] = centre;
        it = uiTapsWaiting_.erase(it);
    }
    auto [viewsFirst, viewsLast] = viewAlls_.equal_range(frame);
    for (auto it = viewsFirst; it != viewsLast; ++it) {
        const auto id = ZelUserActivityManagerTypes::AchievementIdFromName(it->second);
        const auto items = id ? ZelAchievementContent::ItemIdsNeeded(*id) : std::nullopt;
        if (!items) {
            Log::Warning(at + "the achievement '" + it->second + "' names no items to view");
            continue;
        }
        Log::Info(at + "viewing the " + std::to_string(items->size()) + " items of '" + it->second + "'");
        for (const std::string& item : *items) Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch(it->second, item);
    }
}

}  // namespace zel::app
