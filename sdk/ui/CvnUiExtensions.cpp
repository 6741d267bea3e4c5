/*
 * Stateless helpers over engine UI objects, with nothing kept between calls. Fading, scrolling and
 * fitting change the object passed in; blending builds a new texture and leaves both inputs alone;
 * the label helpers read corners without changing the label. A missing parent, texture or camera
 * leads to an early return with the current size or an empty rectangle, while mismatched texture
 * sizes throw.
 */
#include "sdk/ui/CvnUiExtensions.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/Texture.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace Corvana::UI {

void GraphicExtensions::CrossFadeAlphaFixed(Graphic& graphic, float alpha, float duration, bool ignoreTimeScale) {
    graphic.SetAlpha(1.0f);
    // This zero-length fade must come before the timed one: it sets the starting point, so the
    // last call runs from 0 to `alpha` whatever was displayed before.
    graphic.CrossFadeAlpha(0.0f, 0.0f, true);
    graphic.CrossFadeAlpha(alpha, duration, ignoreTimeScale);
}

void ScrollRectExtensions::ResetVerticalPosition(ScrollRect& scrollRect) { scrollRect.SetVerticalNormalizedPosition(1.0f); }

int TextAnchorExtensions::ToRichTextAlignment(TextAnchor anchor) {
    namespace A = RichTextAlignment;
    switch (anchor) {
        case TextAnchor::UpperLeft: return A::Top | A::Left;
        case TextAnchor::UpperCenter: return A::Top | A::Justified;
        case TextAnchor::UpperRight: return A::Top | A::Right;
        case TextAnchor::MiddleLeft: return A::Midline | A::Left;
        case TextAnchor::MiddleCenter: return A::Midline | A::Justified;
        case TextAnchor::MiddleRight: return A::Midline | A::Right;
        case TextAnchor::LowerLeft: return A::Bottom | A::Left;
        case TextAnchor::LowerCenter: return A::Bottom | A::Justified;
        case TextAnchor::LowerRight: return A::Bottom | A::Right;
    }
    // Reached only by a value cast from outside the enum. It uses Middle where the middle row
    // above uses Midline, so it differs from the MiddleCenter result.
    return A::Middle | A::Justified;
}

Vec2 CanvasExtensions::SizeToParent(RawImage& image, float padding) {
    RectTransform* rect = image.GetRectTransform();
    if (!rect) return {0, 0};
    RectTransform* parent = rect->ParentRect();
    const auto& texture = image.GetTexture();
    if (!parent || !texture || texture->Width() <= 0 || texture->Height() <= 0) return rect->GetRect().Size();
    Vec2 area = parent->GetRect().Size();
    // Rounded half to even.
    const long turn = std::lrint(rect->LocalRotationZ());
    // The double modulo folds negative turns into 0 .. 179: -90 % 180 is -90, plus 180 is 90, so
    // -90, 90 and 270 all swap the axes.
    if (((turn % 180) + 180) % 180 == 90) area = {area.y, area.x};
    const float k = 1.0f - padding;
    const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    // The height is tried first and the width decides only when it overflows: a 400 x 100 texture
    // in a 300 x 100 parent gives 400 x 100, too wide, so it becomes 300 x 75.
    float height = k * area.y;
    float width = aspect * height;
    if (width > k * area.x) {
        width = k * area.x;
        height = width / aspect;
    }
    // The size delta is relative to the anchors, so the wanted size cannot be written directly.
    // Adding wanted minus current size works for stretched and fixed anchors alike.
    rect->SetSizeDelta(rect->SizeDelta() + Vec2(width, height) - rect->GetRect().Size());
    return rect->GetRect().Size();
}

std::shared_ptr<Texture> Texture2DExtensions::AlphaBlend(const Texture& bottom, const Texture& top) {
    if (bottom.Width() != top.Width() || bottom.Height() != top.Height())
        throw std::invalid_argument("AlphaBlend only works with two equal sized images");
    const std::vector<Color> below = bottom.GetPixels();
    std::vector<Color> pixels = top.GetPixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color t = pixels[i];
        const Color b = below[i];
        const float a = t.a + b.a * (1.0f - t.a);
        if (a <= 0.0f) {
            // Nothing shows: the formula would divide by zero.
            pixels[i] = {0, 0, 0, 0};
            continue;
        }
        // The sums weight each colour by its share of the coverage, and dividing by `a` takes that
        // weight out again. With both alphas at 0.5, `a` is 0.75 and the weights are 0.5 and 0.25,
        // so the top gives two thirds of the colour.
        const float wb = b.a * (1.0f - t.a);
        pixels[i] = {(t.r * t.a + b.r * wb) / a, (t.g * t.a + b.g * wb) / a, (t.b * t.a + b.b * wb) / a, a};
    }
    auto result = std::make_shared<Texture>(top.Width(), top.Height());
    result->SetPixels(pixels);
    result->Apply();
    return result;
}

Rect RichTextExtensions::GetScreenSpaceRect(const RichText& label) {
    const Camera* camera = Camera::Main();
    const RectTransform* rect = label.GetRectTransform();
    if (!camera || !rect) return {};
    const auto corners = rect->GetWorldCorners();
    const Vec3 p0 = camera->WorldToScreenPoint(corners[0]);
    const Vec3 p2 = camera->WorldToScreenPoint(corners[2]);
    // Width and height are signed: they turn negative when the upper-right corner lands left of or
    // below the lower-left one on screen.
    return {p0.x, p0.y, p2.x - p0.x, p2.y - p0.y};
}

std::array<Vec3, 4> RichTextExtensions::GetWorldSpaceSize(const RichText& label, std::array<Vec3, 4>& corners) {
    const RectTransform* rect = label.GetRectTransform();
    corners = rect ? rect->GetWorldCorners() : std::array<Vec3, 4>{};
    return corners;
}

std::array<Vec3, 4> RichTextExtensions::GetLocalSpaceSize(const RichText& label, std::array<Vec3, 4>& corners) {
    const RectTransform* rect = label.GetRectTransform();
    corners = rect ? rect->GetLocalCorners() : std::array<Vec3, 4>{};
    return corners;
}

}  // namespace Corvana::UI
