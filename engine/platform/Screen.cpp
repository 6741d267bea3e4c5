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
};

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

ScreenState& State() {
    static ScreenState state;
    return state;
}

template <class F>
auto Locked(F f) {
    std::lock_guard lock(Mutex());
    return f(State());
}

}  // namespace

int Screen::Width() { return Locked([](ScreenState& s) { return s.width; }); }
int Screen::Height() { return Locked([](ScreenState& s) { return s.height; }); }
float Screen::Dpi() { return Locked([](ScreenState& s) { return s.dpi; }); }
void Screen::SetSize(int width, int height, float dpi) {
    Locked([&](ScreenState& s) {
        s.width = width;
        s.height = height;
        s.dpi = dpi;
        return 0;
    });
}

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

void Screen::SetSafeArea(ScreenRect area) {
    Locked([&](ScreenState& s) {
        s.insets = {area.x, area.y, static_cast<float>(s.width) - area.x - area.width, static_cast<float>(s.height) - area.y - area.height};
        return 0;
    });
}

ScreenOrientation Screen::Orientation() { return Locked([](ScreenState& s) { return s.orientation; }); }
void Screen::SetOrientation(ScreenOrientation orientation) {
    Locked([&](ScreenState& s) { return s.orientation = orientation; });
}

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
        s = ScreenState{};
        return 0;
    });
}

}  // namespace zel::engine
