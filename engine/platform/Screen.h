#pragma once
// The display the app draws on: pixel size and density, the orientation and which orientations
// the device may turn to by itself, and the graphics API's name. Headless here: the values are
// what the runner or a test sets (a 750 x 1334 portrait phone at 326 dpi until then).

#include <string>

namespace zel::engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // Sets the pixel size (and density) the display reports.
    static void SetSize(int width, int height, float dpi = 326.0f);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);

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

    // Back to the defaults (used between tests).
    static void Reset();
};

}  // namespace zel::engine
