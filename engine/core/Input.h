#pragma once
// Input injected per frame: touches, mouse buttons and position, keys.

#include <bitset>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <vector>

#include "engine/core/Math.h"

namespace zel::engine {

// A set of small values (mouse buttons, key codes) in a fixed bit field: a frame's input is
// copied and replaced every frame, and a tree set would allocate for each press.
template <class T, std::size_t N>
class SmallSet {
public:
    SmallSet() = default;
    SmallSet(std::initializer_list<T> values) {
        for (T v : values) insert(v);
    }
    // From any container of the values (the std::set a device side keeps between frames).
    template <class Range>
        requires(!std::same_as<Range, SmallSet> &&
                 requires(const Range& r) { { *std::begin(r) } -> std::convertible_to<T>; })
    SmallSet(const Range& values) {
        for (const auto& v : values) insert(static_cast<T>(v));
    }
    // Values outside 0..N-1 are not kept.
    void insert(T value) {
        if (InRange(value)) bits_.set(Index(value));
    }
    void erase(T value) {
        if (InRange(value)) bits_.reset(Index(value));
    }
    std::size_t count(T value) const { return InRange(value) && bits_.test(Index(value)) ? 1 : 0; }
    bool contains(T value) const { return count(value) != 0; }
    bool empty() const { return bits_.none(); }
    std::size_t size() const { return bits_.count(); }
    void clear() { bits_.reset(); }
    friend bool operator==(const SmallSet&, const SmallSet&) = default;

private:
    static std::size_t Index(T value) { return static_cast<std::size_t>(value); }
    static bool InRange(T value) { return static_cast<long long>(value) >= 0 && Index(value) < N; }
    std::bitset<N> bits_;
};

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
    SmallSet<int, 8> mouseDown, mouseHeld, mouseUp;
    SmallSet<KeyCode, 32> keysDown, keysHeld, keysUp;
    static_assert(static_cast<int>(KeyCode::Tab) < 32, "a new key code needs a larger key set");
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
