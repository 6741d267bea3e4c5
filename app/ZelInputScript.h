#pragma once
// Scripted input for headless runs: what a user's fingers and keys do at given frames, and
// development actions such as flying the globe to a place, read from a JSON file:
//
//   {"steps": [
//     {"frame": 120, "drag": {"from": [640, 360], "by": [300, 0], "frames": 10}},
//     {"frame": 200, "tap": [640, 360]},
//     {"frame": 240, "key": "Escape"},
//     {"frame": 300, "flyTo": {"lat": 39.9, "lon": 116.4}},
//     {"frame": 320, "wheel": {"at": [640, 360], "steps": 2}},
//     {"frame": 360, "resize": [800, 600]},
//     {"frame": 400, "report": "after the drag"},
//     {"frame": 410, "closeWindows": true},
//     {"frame": 420, "turnTable": "SampleBox"},
//     {"frame": 600, "openArModel": "SampleBox"},
//     {"frame": 650, "turn": "landscape"},
//     {"frame": 700, "close": true}
//   ]}
//
// "turnTable" shows a model in the globe scene's full-screen viewer with its entrance zoom;
// "openArModel" opens the AR model scene with the model; "turn" ("landscape" or "portrait")
// turns a phone as its full-screen pictures, videos and the jigsaw scene do (the device
// manager's turn, which leaves a pad as it is).
//
// Positions are screen pixels with the origin at the bottom-left corner. A drag is one finger
// down at `from`, moved by `by` in equal steps over `frames` frames, and lifted on the next frame.
// In a window the script becomes the window's own events (a drag is the left mouse button, a
// wheel step pinches as the wheel does, a resize asks the window system, close is the window's
// close); without one a drag or tap is touches, a resize sets the screen size, close quits and
// the wheel is not available. A report logs where the globe faces, its zoom and the screen size;
// closeWindows closes every open window as the app's own close-all request does.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/RenderHost.h"

namespace zel::app {

struct ScriptFlyTo {
    float lat = 0;
    float lon = 0;
};

class ZelInputScript {
public:
    // A clear one-line error naming the step and field when the script is not valid.
    static std::optional<ZelInputScript> Parse(const std::string& text, std::string* error);
    static std::optional<ZelInputScript> Load(const std::filesystem::path& file, std::string* error);

    // The input of a frame (nothing pressed when the script says nothing about it).
    engine::FrameInput InputFor(long long frame) const;
    // Fly-tos that start at the frame.
    std::vector<ScriptFlyTo> FlyTosAt(long long frame) const;
    // Models shown in the viewer, and AR scenes opened, at the frame.
    std::vector<std::string> TurnTablesAt(long long frame) const;
    std::vector<std::string> ArModelsAt(long long frame) const;
    // The last frame the script acts on.
    long long LastFrame() const { return lastFrame_; }

    // The window events of a frame, positions in window pixels (y down) for a window `height` high.
    std::vector<engine::WindowInput> WindowInputFor(long long frame, int height) const;

    // Feeds the frame's input to the engine, or to the window when `window` is given, and starts
    // its actions on the globe.
    void Apply(long long frame, engine::RenderHost* window = nullptr) const;

private:
    struct Action {
        engine::WindowInput input;
        // Screen pixels, origin bottom-left (the window's y is flipped when it is applied).
        engine::Vec2 at{0};
    };
    std::multimap<long long, Action> actions_;
    std::multimap<long long, std::string> reports_;
    std::set<long long> closeWindows_;
    std::map<long long, engine::FrameInput> inputs_;
    std::multimap<long long, ScriptFlyTo> flyTos_;
    std::multimap<long long, std::string> turnTables_;
    std::multimap<long long, std::string> arModels_;
    // true: to landscape.
    std::multimap<long long, bool> turns_;
    long long lastFrame_ = 0;
};

}  // namespace zel::app
