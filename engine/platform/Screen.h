#pragma once
// The display the app draws on: pixel size and density, the orientation and which orientations
// the device may turn to by itself, and the graphics API's name. Headless here: the values are
// what the runner or a test sets (a 750 x 1334 portrait phone at 326 dpi until then).

#include <functional>
#include <string>

namespace zel::engine {

// A rectangle of the screen in pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How far notches, rounded corners and system bars reach into each edge, in pixels.
struct SafeAreaInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // Sets the pixel size (and density) the display reports.
    static void SetSize(int width, int height, float dpi = 326.0f);

    // The part of the screen that nothing covers: the whole screen less the insets, so it follows
    // the screen's size (a window resized keeps its insets). Never smaller than empty.
    static ScreenRect SafeArea();
    static SafeAreaInsets SafeAreaInsetsNow();
    static void SetSafeAreaInsets(SafeAreaInsets insets);
    // Sets the insets that give this rectangle at the current size.
    static void SetSafeArea(ScreenRect area);

    static ScreenOrientation Orientation();
    // Turns the screen as a device turns: a portrait orientation makes it taller than wide, a
    // landscape one wider than tall (width and height swap when its shape does not fit), and the
    // insets turn with it. With a display installed the display is asked for the new size and
    // sets it (at once off-screen, once the window system has resized a window); without one the
    // size changes here. AutoRotation changes no size.
    static void SetOrientation(ScreenOrientation orientation);
    // What draws the screen: asked for the size a turn needs. One at a time, named by its owner;
    // removing it takes the owner, so an older display going leaves a newer one in place.
    using DisplayResize = std::function<void(int width, int height)>;
    static void SetDisplayResize(const void* owner, DisplayResize resize);
    static void RemoveDisplayResize(const void* owner);

    // Which orientations automatic rotation may turn to.
    static bool AutorotateToPortrait();
    static bool AutorotateToPortraitUpsideDown();
    static bool AutorotateToLandscapeLeft();
    static bool AutorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool allowed);
    static void SetAutorotateToPortraitUpsideDown(bool allowed);
    static void SetAutorotateToLandscapeLeft(bool allowed);
    static void SetAutorotateToLandscapeRight(bool allowed);

    // The name of the graphics API the engine renders with.
    static std::string GraphicsApiName();

    // Back to the defaults (used between tests); the display stays installed.
    static void Reset();
};

}  // namespace zel::engine
