/*
 * Works out how large a picture must be to fit or fill a landscape screen. FromScreen comes first,
 * as it sets the screen size, shape and scale that the other calculations read. AspectOf then
 * gives a usable picture shape for FitSize or FillSize.
 */
#include "knowledge/ZelFullScreenPictureGeometry.h"

#include <algorithm>
#include <cmath>

namespace zel {

engine::Vec2 ZelFullScreenPictureGeometry::ReferenceResolution(bool isPad) { return isPad ? engine::Vec2(2048, 1536) : engine::Vec2(1920, 1080); }

ZelFullScreenPictureGeometry ZelFullScreenPictureGeometry::FromScreen(int pixelWidth, int pixelHeight, bool isPad) {
    ZelFullScreenPictureGeometry g;
    // Sides below 1 count as 1, which keeps the divisions below defined. A phone of 1080 x 2400
    // becomes 2400 x 1080 with scale (1.25 + 1) / 2 = 1.125, so about 2133 x 960 layout units.
    g.screenWidth = static_cast<float>(std::max({pixelWidth, pixelHeight, 1}));
    g.screenHeight = static_cast<float>(std::max(std::min(pixelWidth, pixelHeight), 1));
    g.deviceAspectRatio = g.screenWidth / g.screenHeight;
    const engine::Vec2 reference = ReferenceResolution(isPad);
    g.screenScale = (g.screenWidth / reference.x + g.screenHeight / reference.y) * 0.5f;
    g.normalizedScreenSize = {g.screenWidth / g.screenScale, g.screenHeight / g.screenScale};
    return g;
}

float ZelFullScreenPictureGeometry::AspectOf(float textureWidth, float textureHeight) const {
    const float aspect = textureWidth / textureHeight;
    // A zero height gives infinity or NaN and a zero width gives 0; all of them fall back to the
    // screen's shape.
    return std::isfinite(aspect) && aspect > 0.0f ? aspect : deviceAspectRatio;
}

engine::Vec2 ZelFullScreenPictureGeometry::FitSize(float imageAspectRatio) const {
    // On that phone a picture of aspect 4 fits as 2400 x 600 pixels, about 2133 x 533 units;
    // FillSize makes it 4320 x 1080 pixels, or 3840 x 960 units.
    if (imageAspectRatio > deviceAspectRatio) return engine::Vec2(screenWidth, screenWidth / imageAspectRatio) / screenScale;
    return engine::Vec2(imageAspectRatio * screenHeight, screenHeight) / screenScale;
}

engine::Vec2 ZelFullScreenPictureGeometry::FillSize(float imageAspectRatio) const {
    if (imageAspectRatio > deviceAspectRatio) return engine::Vec2(imageAspectRatio * screenHeight, screenHeight) / screenScale;
    return engine::Vec2(screenWidth, screenWidth / imageAspectRatio) / screenScale;
}

}  // namespace zel
