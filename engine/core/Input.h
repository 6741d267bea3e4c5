#pragma once
// Input injected per frame: touches, mouse buttons and position, keys.

#include <functional>
#include <set>
#include <vector>

#include "engine/core/Math.h"

namespace zel::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Key codes the app reads; the Android back key arrives as Escape.
enum class KeyCode { None, Escape, Back = Escape, Space, Return, LeftArrow, RightArrow, UpArrow, DownArrow, F1, F2, F3, Tab };

// Everything the devices report for one frame.
struct FrameInput {
    std::vector<Touch> touches;
    Vec2 mousePosition{0};
    // Buttons 0 (left), 1 (right), 2 (middle).
    std::set<int> mouseDown, mouseHeld, mouseUp;
    std::set<KeyCode> keysDown, keysHeld, keysUp;
    Vec2 mouseScroll{0};
};

// Read side for components; the runner or a test queues FrameInput for the next frame.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static Vec2 MousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vec2 MouseScrollDelta();
    // Queues input for the next frame (frames without queued input see no touches or presses,
    // but the mouse keeps its position).
    static void Inject(FrameInput input);

    // Whether the pointer is over an element of the UI that takes it; the UI toolkit answers
    // through the query it installs (none installed: nothing is over the UI).
    static bool IsPointerOverUi();
    static void SetPointerOverUiQuery(std::function<bool()> query);
};

}  // namespace zel::engine
