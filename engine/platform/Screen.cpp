#include "engine/platform/Screen.h"

#include <mutex>

namespace zel::engine {
namespace {

struct ScreenState {
    int width = 750;
    int height = 1334;
    float dpi = 326.0f;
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
