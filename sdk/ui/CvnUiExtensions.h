#pragma once
// The SDK's operations on UI pieces: a cross-fade from invisible, a scrolling list back to its
// top, a text anchor as a rich-text alignment, a raw image fitted into its parent, two pictures
// blended, and a label's rectangle in screen, world and local space.

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine {
class Texture;
}
namespace zel::engine::ui {
class Graphic;
class RawImage;
class RichText;
class ScrollRect;
}  // namespace zel::engine::ui

namespace Corvana::UI {

class GraphicExtensions {
public:
    // Colour alpha to 1 (tint kept), the displayed alpha to 0 at once, then a fade to `alpha`.
    static void CrossFadeAlphaFixed(zel::engine::ui::Graphic& graphic, float alpha, float duration, bool ignoreTimeScale);
};

class ScrollRectExtensions {
public:
    // Shows the top of the content.
    static void ResetVerticalPosition(zel::engine::ui::ScrollRect& scrollRect);
};

class TextAnchorExtensions {
public:
    // A vertical and a horizontal RichTextAlignment flag; the centre column maps to justified
    // (not centred); a value outside the nine anchors gives middle-justified (520).
    static int ToRichTextAlignment(zel::engine::TextAnchor anchor);
};

class CanvasExtensions {
public:
    // Fits the raw image inside its parent's rectangle less `padding` (a share), keeping its
    // texture's aspect; a raw image turned by 90 or 270 degrees fits its height to the parent's
    // width. Without a parent rectangle or texture the size stays. Answers the size.
    static zel::engine::Vec2 SizeToParent(zel::engine::ui::RawImage& image, float padding = 0.0f);
};

class Texture2DExtensions {
public:
    // A new texture of the top's size with the top composed over the bottom (applied); throws
    // std::invalid_argument "AlphaBlend only works with two equal sized images" when the sizes
    // differ. A pixel where both are fully transparent is transparent black.
    static std::shared_ptr<zel::engine::Texture> AlphaBlend(const zel::engine::Texture& bottom, const zel::engine::Texture& top);
};

class RichTextExtensions {
public:
    // The label rectangle's lower-left and upper-right world corners through the main camera:
    // position the lower-left screen point, size upper-right minus lower-left. Empty without a
    // main camera.
    static zel::engine::ui::Rect GetScreenSpaceRect(const zel::engine::ui::RichText& label);
    // The four corners (lower-left, upper-left, upper-right, lower-right) in world space and in
    // the label's own space; also written to `corners`.
    static std::array<zel::engine::Vec3, 4> GetWorldSpaceSize(const zel::engine::ui::RichText& label, std::array<zel::engine::Vec3, 4>& corners);
    static std::array<zel::engine::Vec3, 4> GetLocalSpaceSize(const zel::engine::ui::RichText& label, std::array<zel::engine::Vec3, 4>& corners);
};

}  // namespace Corvana::UI
