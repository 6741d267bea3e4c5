/*
 * Keeps the screen's size, density, insets, orientation and autorotation flags in one
 * mutex-guarded record, which the accessors reach through Locked. The safe area is not stored but
 * computed from size and insets at each read. SetOrientation turns the insets, then either swaps
 * the size itself or asks the installed display, which reports back through SetSize. The mutex is
 * not recursive, so a function passed to Locked must not call back into Screen.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <mutex>

namespace zel::engine {
namespace {

struct ScreenState {
    int width = 750;
    int height = 1334;
    float dpi = 326.0f;
    SafeAreaInsets insets;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool portrait = true;
    bool portraitUpsideDown = true;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    Screen::DisplayResize displayResize;
    // Only compared as an identity, never dereferenced.
    const void* displayOwner = nullptr;
};

// Quarter turns counter-clockwise from portrait.
int QuarterTurns(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::LandscapeLeft: return 1;
        case ScreenOrientation::PortraitUpsideDown: return 2;
        case ScreenOrientation::LandscapeRight: return 3;
        // AutoRotation also lands here, but it has no angle; SetOrientation leaves it out before
        // counting turns.
        default: return 0;
    }
}

bool IsLandscape(ScreenOrientation o) { return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight; }

// A counter-clockwise quarter turn brings the top edge to the left.
SafeAreaInsets TurnedCounterClockwise(SafeAreaInsets i) { return {i.top, i.left, i.bottom, i.right}; }

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

ScreenState& State() {
    static ScreenState state;
    return state;
}

// The plain auto return type yields a copy, so no reference into the state outlives the lock.
template <class F>
auto Locked(F f) {
    std::lock_guard lock(Mutex());
    return f(State());
}

}  // namespace

int Screen::Width() { return Locked([](ScreenState& s) { return s.width; }); }
int Screen::Height() { return Locked([](ScreenState& s) { return s.height; }); }
float Screen::Dpi() { return Locked([](ScreenState& s) { return s.dpi; }); }
// Width and height must not be negative: SafeArea uses them as upper bounds for std::clamp, whose
// lower bound is 0.
void Screen::SetSize(int width, int height, float dpi) {
    Locked([&](ScreenState& s) {
        s.width = width;
        s.height = height;
        s.dpi = dpi;
        return 0;
    });
}

// At 750 x 1334 with a bottom inset of 102 and a top inset of 132, y is 102 and the height 1334 -
// 102 - 132 = 1100. Negative insets count as 0, and a left inset of 800 gives x 750 and width 0.
ScreenRect Screen::SafeArea() {
    return Locked([](ScreenState& s) {
        const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        ScreenRect r;
        r.x = std::clamp(s.insets.left, 0.0f, w);
        r.y = std::clamp(s.insets.bottom, 0.0f, h);
        r.width = std::max(0.0f, w - r.x - std::max(0.0f, s.insets.right));
        r.height = std::max(0.0f, h - r.y - std::max(0.0f, s.insets.top));
        return r;
    });
}

SafeAreaInsets Screen::SafeAreaInsetsNow() { return Locked([](ScreenState& s) { return s.insets; }); }

void Screen::SetSafeAreaInsets(SafeAreaInsets insets) {
    Locked([&](ScreenState& s) { return s.insets = insets; });
}

// Stores margins, not the rectangle: {0, 102, 750, 1100} at 750 x 1334 becomes bottom 102, top 132
// and 0 at the sides. A later SetSize therefore changes the safe area, so set the size first.
void Screen::SetSafeArea(ScreenRect area) {
    Locked([&](ScreenState& s) {
        s.insets = {area.x, area.y, static_cast<float>(s.width) - area.x - area.width, static_cast<float>(s.height) - area.y - area.height};
        return 0;
    });
}

ScreenOrientation Screen::Orientation() { return Locked([](ScreenState& s) { return s.orientation; }); }
void Screen::SetOrientation(ScreenOrientation orientation) {
    DisplayResize resize;
    int width = 0, height = 0;
    Locked([&](ScreenState& s) {
        // Turning to or from AutoRotation leaves the insets alone, as there is no angle to count
        // from.
        if (orientation != ScreenOrientation::AutoRotation && s.orientation != ScreenOrientation::AutoRotation) {
            // Adding 4 keeps the remainder from going negative: LandscapeRight to Portrait is (0 -
            // 3 + 4) % 4 = 1 turn. From Portrait to LandscapeLeft, also one turn, a top inset of
            // 132 becomes the left one.
            for (int k = (QuarterTurns(orientation) - QuarterTurns(s.orientation) + 4) % 4; k > 0; --k)
                s.insets = TurnedCounterClockwise(s.insets);
        }
        s.orientation = orientation;
        if (orientation == ScreenOrientation::AutoRotation) return 0;
        // A square screen is neither wide nor tall, so it fits every orientation and is not
        // resized.
        const bool wide = s.width > s.height, tall = s.height > s.width;
        if ((IsLandscape(orientation) && tall) || (!IsLandscape(orientation) && wide)) {
            width = s.height;
            height = s.width;
            resize = s.displayResize;
            // With a display installed the old size stays until the display calls SetSize,
            // although orientation and insets have already changed.
            if (!resize) std::swap(s.width, s.height);
        }
        return 0;
    });
    // Outside the lock: the display sets the size it takes through SetSize.
    if (resize) resize(width, height);
}

void Screen::SetDisplayResize(const void* owner, DisplayResize resize) {
    Locked([&](ScreenState& s) {
        s.displayResize = std::move(resize);
        s.displayOwner = owner;
        return 0;
    });
}

void Screen::RemoveDisplayResize(const void* owner) {
    Locked([&](ScreenState& s) {
        // If display A installs, then B, A's later removal finds B as owner and changes nothing.
        if (s.displayOwner != owner) return 0;
        s.displayResize = {};
        s.displayOwner = nullptr;
        return 0;
    });
}

// SetOrientation does not consult this flag or the three below.
bool Screen::AutorotateToPortrait() { return Locked([](ScreenState& s) { return s.portrait; }); }
bool Screen::AutorotateToPortraitUpsideDown() { return Locked([](ScreenState& s) { return s.portraitUpsideDown; }); }
bool Screen::AutorotateToLandscapeLeft() { return Locked([](ScreenState& s) { return s.landscapeLeft; }); }
bool Screen::AutorotateToLandscapeRight() { return Locked([](ScreenState& s) { return s.landscapeRight; }); }
void Screen::SetAutorotateToPortrait(bool allowed) { Locked([&](ScreenState& s) { return s.portrait = allowed; }); }
void Screen::SetAutorotateToPortraitUpsideDown(bool allowed) {
    Locked([&](ScreenState& s) { return s.portraitUpsideDown = allowed; });
}
void Screen::SetAutorotateToLandscapeLeft(bool allowed) { Locked([&](ScreenState& s) { return s.landscapeLeft = allowed; }); }
void Screen::SetAutorotateToLandscapeRight(bool allowed) {
    Locked([&](ScreenState& s) { return s.landscapeRight = allowed; });
}

std::string Screen::GraphicsApiName() { return "Headless"; }

void Screen::Reset() {
    Locked([](ScreenState& s) {
        // The display stays: it is no setting of the screen but what draws it.
        Screen::DisplayResize display = std::move(s.displayResize);
        // Saved along with the callback, because the assignment below overwrites both and
        // RemoveDisplayResize needs the matching owner.
        const void* owner = s.displayOwner;
        s = ScreenState{};
        s.displayResize = std::move(display);
        s.displayOwner = owner;
        return 0;
    });
}

}  // namespace zel::engine
