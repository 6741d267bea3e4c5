#pragma once
// The geometry of a picture shown full screen in landscape (the 2D viewer and the slideshow): the
// screen in layout units of the reference resolution, and the sizes that fit the whole picture in
// the screen or fill the screen with it.

#include "engine/core/Math.h"

namespace zel {

class ZelFullScreenPictureGeometry {
public:
    // The reference resolution: 2048 x 1536 on pads, 1920 x 1080 on phones.
    static engine::Vec2 ReferenceResolution(bool isPad);

    // From the screen's pixel size in either orientation.
    static ZelFullScreenPictureGeometry FromScreen(int pixelWidth, int pixelHeight, bool isPad);

    // Landscape pixels: the larger and the smaller side.
    float screenWidth = 1.0f;
    float screenHeight = 1.0f;
    // screenWidth / screenHeight.
    float deviceAspectRatio = 1.0f;
    // The mean of the two ratios to the reference resolution; pixels / screenScale are layout units.
    float screenScale = 1.0f;
    // The screen in layout units.
    engine::Vec2 normalizedScreenSize{1.0f, 1.0f};

    // A picture's width over its height; a picture without a size counts as the screen's shape.
    float AspectOf(float textureWidth, float textureHeight) const;
    // The whole picture on the screen: as wide as the screen when it is wider than the screen's
    // shape, else as high (layout units).
    engine::Vec2 FitSize(float imageAspectRatio) const;
    // The screen covered: as high as the screen when the picture is wider, else as wide.
    engine::Vec2 FillSize(float imageAspectRatio) const;
};

}  // namespace zel
