#pragma once
// Operations many screens share: fitting a picture into its parent, a cross-fade that starts from
// invisible, clearing a control's listeners but its click sound, a text anchor as a rich-text
// alignment, blending two pictures, and the screen rectangle of a label in the world.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine {
class Texture;
}
namespace zel::engine::ui {
class Button;
class Graphic;
class Image;
class RawImage;
class RichText;
class Toggle;
}  // namespace zel::engine::ui

namespace zel {

class CanvasExtensions {
public:
    // Sizes the picture in its parent's rectangle keeping its aspect: fitted inside
    // (`fillParent` false) or covering it, both less `padding` (a share, 0.1 leaves 90%). A
    // picture turned by 90 or 270 degrees uses the parent's height as its width. Without a parent
    // rectangle or a picture the size stays. Answers the size.
    static engine::Vec2 SizeToParent(engine::ui::RawImage& image, float padding = 0.0f, bool fillParent = false);
    static engine::Vec2 SizeToParent(engine::ui::Image& image, float padding = 0.0f, bool fillParent = false);
};

class GraphicExtensions {
public:
    // Colour alpha to 1, the cross-fade to 0 at once, then a cross-fade to `alpha`.
    static void CrossFadeAlphaFixed(engine::ui::Graphic& graphic, float alpha, float duration, bool ignoreTimeScale);
};

class ButtonExtensions {
public:
    // Every click listener goes; the click sound of the button's click-sound component stays.
    static void RemoveAllListenersExceptClickSound(engine::ui::Button& button);
};

class ToggleExtensions {
public:
    // Every value-changed listener goes; the click sound of the toggle's component stays.
    static void RemoveAllListenersExceptClickSound(engine::ui::Toggle& toggle);
};

class TextAnchorExtensions {
public:
    // RichTextAlignment flags; the centre column maps to justified, any other value to
    // middle-justified.
    static int ToRichTextAlignment(engine::TextAnchor anchor);
};

class Texture2DExtensions {
public:
    // A new picture of the top's size with the top composed over the bottom; throws
    // std::invalid_argument when the sizes differ. Where both alphas are 0 the pixel is
    // transparent black.
    static std::shared_ptr<engine::Texture> AlphaBlend(const engine::Texture& bottom, const engine::Texture& top);
};

class RichTextExtensions {
public:
    // The label's rectangle as the main camera sees it, from its lower-left corner's screen
    // point to its upper-right one; empty without a main camera.
    static engine::ui::Rect GetScreenSpaceRect(const engine::ui::RichText& label);
};

// A marker component of the screens (no behaviour).
class ZelUiUtils : public engine::Component {};

}  // namespace zel
