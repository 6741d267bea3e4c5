/*
 * Checks how a JSON input script is parsed and then answered frame by frame. One parsed script
 * gives touches and keys through InputFor, or window events through WindowInputFor, while model
 * and fly-to requests are asked for separately by frame. The remaining tests cover refusal: Parse
 * gives no script and fills the error text, which has to name the step or field at fault, or the
 * limit that was passed.
 */
#include <gtest/gtest.h>

#include "app/ZelInputScript.h"

namespace zel::app {
namespace {

using engine::KeyCode;
using engine::TouchPhase;

// The drag of (30, -6) over 3 frames presses on frame 10, moves by (10, -2) a frame and lifts on
// frame 14. Frame 12 is the second move, so it stands at (100, 200) + 2 * (10, -2) = (120, 196),
// and the release is at the full (130, 194).
TEST(ZelInputScriptTest, DragsTapsKeysAndFlyTosBecomeFrameInput) {
    std::string error;
    auto script = ZelInputScript::Parse(R"({"steps": [
        {"frame": 10, "drag": {"from": [100, 200], "by": [30, -6], "frames": 3}},
        {"frame": 20, "tap": [50, 60]},
        {"frame": 30, "key": "Escape"},
        {"frame": 40, "flyTo": {"lat": 39.9, "lon": 116.4}},
        {"frame": 50, "turnTable": "SampleBox"},
        {"frame": 60, "openArModel": "SampleBox"}]})",
                                        &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->InputFor(9).touches.empty());
    ASSERT_EQ(script->InputFor(10).touches.size(), 1u);
    EXPECT_EQ(script->InputFor(10).touches[0].phase, TouchPhase::Began);
    const auto moved = script->InputFor(12).touches.at(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, engine::Vec2(120, 196));
    EXPECT_EQ(moved.deltaPosition, engine::Vec2(10, -2));
    EXPECT_EQ(script->InputFor(14).touches.at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(script->InputFor(14).touches.at(0).position, engine::Vec2(130, 194));
    // A tap takes two frames, pressed on its own and released on the next; the key step below does
    // the same.
    EXPECT_EQ(script->InputFor(20).touches.at(0).phase, TouchPhase::Began);
    EXPECT_EQ(script->InputFor(21).touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(script->InputFor(30).keysDown.count(KeyCode::Escape));
    EXPECT_TRUE(script->InputFor(31).keysUp.count(KeyCode::Escape));
    ASSERT_EQ(script->FlyTosAt(40).size(), 1u);
    EXPECT_FLOAT_EQ(script->FlyTosAt(40)[0].lon, 116.4f);
    EXPECT_EQ(script->TurnTablesAt(50), std::vector<std::string>{"SampleBox"});
    // A step that opens the AR scene must not show up as a turntable request too, although both
    // carry a model name.
    EXPECT_TRUE(script->TurnTablesAt(60).empty());
    EXPECT_EQ(script->ArModelsAt(60), std::vector<std::string>{"SampleBox"});
    EXPECT_EQ(script->LastFrame(), 60);
}

TEST(ZelInputScriptTest, InAWindowTheScriptBecomesTheWindowsOwnEventsWithYDown) {
    using Kind = engine::WindowInput::Kind;
    std::string error;
    auto script = ZelInputScript::Parse(R"({"steps": [
        {"frame": 10, "drag": {"from": [100, 200], "by": [30, -6], "frames": 3}},
        {"frame": 20, "tap": [50, 60]},
        {"frame": 30, "key": "Escape"},
        {"frame": 40, "wheel": {"at": [64, 36], "steps": -2}},
        {"frame": 50, "resize": [800, 600]},
        {"frame": 60, "report": "here"},
        {"frame": 70, "close": true}]})",
                                        &error);
    ASSERT_TRUE(script) << error;
    // What one frame should produce: the kinds of its events in order, and the position of the
    // last of them.
    struct Row {
        long long frame;
        std::vector<Kind> kinds;
        engine::Vec2 lastPosition;
    };
    // The window is 300 pixels high: screen y 200 is window y 100.
    const Row rows[] = {
        {10, {Kind::MouseMove, Kind::MouseDown}, {100, 100}},
        {12, {Kind::MouseMove}, {120, 104}},
        {14, {Kind::MouseUp}, {130, 106}},
        {20, {Kind::MouseMove, Kind::MouseDown}, {50, 240}},
        {21, {Kind::MouseUp}, {50, 240}},
        {30, {Kind::KeyDown}, {0, 300}},
        {31, {Kind::KeyUp}, {0, 300}},
        {40, {Kind::Wheel}, {64, 264}},
        {50, {Kind::Resize}, {0, 300}},
        {60, {}, {0, 0}},
        {70, {Kind::Close}, {0, 300}},
    };
    // Script y runs up and window y runs down, so window y is 300 minus script y: the drag's 196
    // on frame 12 becomes 104 and the wheel's 36 becomes 264. Events without a place of their own
    // carry script position (0, 0), hence (0, 300). A press comes with a mouse move before it, so
    // that the pointer is already there when the button goes down.
    for (const Row& row : rows) {
        const auto inputs = script->WindowInputFor(row.frame, 300);
        std::vector<Kind> kinds;
        for (const auto& input : inputs) kinds.push_back(input.kind);
        EXPECT_EQ(kinds, row.kinds) << "frame " << row.frame;
        // A report is no window event, so frame 60 yields an empty list, on which back() must not
        // be called.
        if (!inputs.empty()) { EXPECT_EQ(inputs.back().position, row.lastPosition) << "frame " << row.frame; }
    }
    EXPECT_EQ(script->WindowInputFor(30, 300).at(0).key, KeyCode::Escape);
    EXPECT_FLOAT_EQ(script->WindowInputFor(40, 300).at(0).wheel, -2);
    EXPECT_EQ(script->WindowInputFor(50, 300).at(0).width, 800);
    EXPECT_EQ(script->WindowInputFor(50, 300).at(0).height, 600);
    EXPECT_EQ(script->LastFrame(), 70);
}

TEST(ZelInputScriptTest, AnInvalidScriptIsRefusedNamingTheStepAndField) {
    struct Case {
        const char* text;
        // A part of the error text, so that the rest of the wording may change freely.
        const char* expected;
    };
    // Steps are counted from 1 in the messages: in the fifth case the first step is valid and the
    // second is named. Zero frames, zero wheel steps and a zero width are refused like values of
    // the wrong type, and text that breaks off gets the same answer as a document that is not an
    // object.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"steps\": 5}", "'steps' needs a list"},
        {"{\"steps\": [{\"tap\": [1, 2]}]}", "step 1: 'frame'"},
        {"{\"steps\": [{\"frame\": -1, \"tap\": [1, 2]}]}", "step 1: 'frame'"},
        {"{\"steps\": [{\"frame\": 1, \"tap\": [1, 2]}, {\"frame\": 2, \"tap\": [1]}]}", "step 2: 'tap' needs [x, y]"},
        {"{\"steps\": [{\"frame\": 1, \"drag\": {\"from\": [0, 0], \"by\": [1, 1], \"frames\": 0}}]}", "'frames'"},
        {"{\"steps\": [{\"frame\": 1, \"key\": \"Hyper\"}]}", "'key'"},
        {"{\"steps\": [{\"frame\": 1, \"flyTo\": {\"lat\": 95, \"lon\": 0}}]}", "latitude"},
        {"{\"steps\": [{\"frame\": 1, \"flyTo\": {\"lat\": \"north\", \"lon\": 0}}]}", "'lat' needs a number"},
        {"{\"steps\": [{\"frame\": 1}]}", "needs one of"},
        {"{\"steps\": [{\"frame\": 1, \"wheel\": {\"at\": [1, 2], \"steps\": 0}}]}", "'steps'"},
        {"{\"steps\": [{\"frame\": 1, \"wheel\": {\"steps\": 1}}]}", "'at' needs [x, y]"},
        {"{\"steps\": [{\"frame\": 1, \"resize\": [0, 600]}]}", "'resize' needs a width and height"},
        {"{\"steps\": [{\"frame\": 1, \"resize\": [800]}]}", "'resize' needs [x, y]"},
        {"{\"steps\": [{\"frame\": 1, \"close\": false}]}", "'close' needs true"},
        {"{\"steps\": [{\"frame\": 1, \"report\": 3}]}", "'report' needs a label"},
        {"{\"steps\": [{\"frame\": 1, \"closeWindows\": 1}]}", "'closeWindows' needs true"},
        {"{\"steps\": [{\"frame\": 1, \"turnTable\": \"\"}]}", "'turnTable' needs a model name"},
        {"{\"steps\": [{\"frame\": 1, \"openArModel\": 3}]}", "'openArModel' needs a model name"},
        {"{\"steps\": [{\"frame\": 1, \"turn\": \"sideways\"}]}", "'turn' needs \"landscape\" or \"portrait\""},
        {"{\"steps\": [", "not a JSON object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ZelInputScript::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // A file that cannot be read has its own message, distinct from those for bad content.
    EXPECT_FALSE(ZelInputScript::Load("/nonexistent/script.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A short script cannot ask for unbounded input: drags repeated past the whole script's budget of
// input frames and window events, too many steps, or names too long are refused before they are made.
TEST(ZelInputScriptTest, WhatAScriptMayAskForIsBounded) {
    // Builds a script of `count` copies of one step, with a comma before every copy but the first.
    auto steps = [](int count, const std::string& step) {
        std::string text = "{\"steps\": [";
        for (int i = 0; i < count; ++i) text += (i ? "," : "") + step;
        return text + "]}";
    };
    // Each of these drags asks for 10000 frames of movement in under a hundred bytes of text.
    const std::string longDrag = R"({"frame": 1, "drag": {"from": [0, 0], "by": [100, 0], "frames": 10000}})";
    struct Case {
        const char* name;
        std::string text;
        const char* expected;  // empty: accepted
    };
    // Nine long drags come to about 90000 events and stay under the limit of 100000, while a
    // thousand would need some ten million. The step count is tested at one over its limit of
    // 10000, and the names at 300 bytes against 256.
    const Case cases[] = {
        {"a few long drags", steps(9, longDrag), ""},
        {"long drags repeated (a 76 KB text)", steps(1000, longDrag), "more than 100000 window events and other steps"},
        {"too many steps", steps(10001, R"({"frame": 1, "report": "a"})"), "more than 10000 steps"},
        {"a long label", steps(1, R"({"frame": 1, "report": ")" + std::string(300, 'x') + "\"}"), "'report' needs a label of at most 256 bytes"},
        {"a long model name", steps(1, R"({"frame": 1, "turnTable": ")" + std::string(300, 'm') + "\"}"), "at most 256 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto script = ZelInputScript::Parse(c.text, &error);
        // The error text is printed on failure, since a refusal here is the unexpected outcome.
        if (*c.expected == '\0') {
            EXPECT_TRUE(script.has_value()) << "[" << error << "]";
            continue;
        }
        EXPECT_FALSE(script);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zel::app
