/*
 * Helpers for UI objects: fitting pictures into their parents, restarting fades, clearing
 * listeners while keeping the click sound, translating text anchors, blending textures and finding
 * a label on screen. They keep no state of their own and work on what the caller passes in. Both
 * SizeToParent overloads measure their picture and leave the fitting to FitInParent.
 */
#include "ui/ZelUIExtensions.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/ZelClickSoundComponents.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Sizes the rect to the picture's aspect within its parent and returns the new size. Without a
// parent or a picture of positive size the rect is left alone and its present size returned.
Vec2 FitInParent(RectTransform* rect, Vec2 picture, float padding, bool fillParent) {
    if (!rect) return {0, 0};
    RectTransform* parent = rect->ParentRect();
    if (!parent || picture.x <= 0 || picture.y <= 0) return rect->GetRect().Size();
    Vec2 area = parent->GetRect().Size();
    // Rounded half to even, as the turn may be a float a little off 90.
    const long turn = std::lrint(rect->LocalRotationZ());
    // A quarter turn swaps the parent's sides. The added 180 handles negative angles: -90 % 180 is
    // -90, which becomes 90.
    if (((turn % 180) + 180) % 180 == 90) area = {area.y, area.x};
    const float k = 1.0f - padding;
    const float aspect = picture.x / picture.y;
    float height = k * area.y;
    float width = aspect * height;
    // The height is tried first. A 200x100 picture in a 300x300 parent without padding gives
    // 600x300; fitting cuts it to 300x150, while fillParent keeps 600x300 and lets it overflow.
    if (fillParent ? width < k * area.x : width > k * area.x) {
        width = k * area.x;
        height = width / aspect;
    }
    // Adds the difference between the wanted and the present size, so the result is right even
    // when stretched anchors make sizeDelta differ from the size.
    rect->SetSizeDelta(rect->SizeDelta() + Vec2(width, height) - rect->GetRect().Size());
    return {width, height};
}

}  // namespace

Vec2 CanvasExtensions::SizeToParent(RawImage& image, float padding, bool fillParent) {
    // No texture counts as a 0x0 picture, which FitInParent answers without resizing.
    const auto& texture = image.GetTexture();
    const Vec2 picture = texture ? Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) : Vec2(0, 0);
    return FitInParent(image.GetRectTransform(), picture, padding, fillParent);
}

Vec2 CanvasExtensions::SizeToParent(Image& image, float padding, bool fillParent) {
    // The sprite's own pixels: a sprite of a sheet is a part of its texture.
    const auto& sprite = image.GetSprite();
    const Vec2 picture = sprite ? Vec2(sprite->Rect().width, sprite->Rect().height) : Vec2(0, 0);
    return FitInParent(image.GetRectTransform(), picture, padding, fillParent);
}

void GraphicExtensions::CrossFadeAlphaFixed(Graphic& graphic, float alpha, float duration, bool ignoreTimeScale) {
    graphic.SetAlpha(1.0f);
    // A fade of no length sets the starting point, so the real fade runs from 0 to alpha whatever
    // was shown before.
    graphic.CrossFadeAlpha(0.0f, 0.0f, true);
    graphic.CrossFadeAlpha(alpha, duration, ignoreTimeScale);
}

void ButtonExtensions::RemoveAllListenersExceptClickSound(Button& button) {
    auto* sound = button.GetGameObject().GetComponent<ZelButtonClickSoundComponent>();
    // The sound component does the clearing only if it is registered on this very event; otherwise
    // there is no click sound to keep and the event is emptied.
    if (sound && sound->RegisteredEvent() == &button.onClick)
        sound->RemoveAllListenersExceptClickSound();
    else
        button.onClick.RemoveAllListeners();
}

void ToggleExtensions::RemoveAllListenersExceptClickSound(Toggle& toggle) {
    auto* sound = toggle.GetGameObject().GetComponent<ZelToggleClickSoundComponent>();
    if (sound && sound->RegisteredEvent() == &toggle.onValueChanged)
        sound->RemoveAllListenersExceptClickSound();
    else
        toggle.onValueChanged.RemoveAllListeners();
}

int TextAnchorExtensions::ToRichTextAlignment(TextAnchor anchor) {
    namespace A = RichTextAlignment;
    switch (anchor) {
        case TextAnchor::UpperLeft: return A::Top | A::Left;
        // The centre column maps to Justified, and the middle row to Midline.
        case TextAnchor::UpperCenter: return A::Top | A::Justified;
        case TextAnchor::UpperRight: return A::Top | A::Right;
        case TextAnchor::MiddleLeft: return A::Midline | A::Left;
        case TextAnchor::MiddleCenter: return A::Midline | A::Justified;
        case TextAnchor::MiddleRight: return A::Midline | A::Right;
        case TextAnchor::LowerLeft: return A::Bottom | A::Left;
        case TextAnchor::LowerCenter: return A::Bottom | A::Justified;
        case TextAnchor::LowerRight: return A::Bottom | A::Right;
    }
    // Reached only by a value outside the nine anchors; note that it uses Middle, not Midline.
    return A::Middle | A::Justified;
}

// Lays top over bottom with colours not premultiplied by alpha, into a new texture. Sizes must
// match, or it throws before reading a pixel.
std::shared_ptr<Texture> Texture2DExtensions::AlphaBlend(const Texture& bottom, const Texture& top) {
    if (bottom.Width() != top.Width() || bottom.Height() != top.Height())
        throw std::invalid_argument("AlphaBlend only works with two equal sized images");
    const std::vector<Color> below = bottom.GetPixels();
    std::vector<Color> pixels = top.GetPixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color t = pixels[i];
        const Color b = below[i];
        const float a = t.a + b.a * (1.0f - t.a);
        // Both pixels are fully clear; leaving here avoids the division by zero below.
        if (a <= 0.0f) {
            pixels[i] = {0, 0, 0, 0};
            continue;
        }
        // The bottom's share is what the top lets through. Red at alpha 0.5 over opaque blue gives
        // a = 1 and wb = 0.5, so the result is (0.5, 0, 0.5, 1).
        const float wb = b.a * (1.0f - t.a);
        pixels[i] = {(t.r * t.a + b.r * wb) / a, (t.g * t.a + b.g * wb) / a, (t.b * t.a + b.b * wb) / a, a};
    }
    auto result = std::make_shared<Texture>(top.Width(), top.Height());
    result->SetPixels(pixels);
    result->Apply();
    return result;
}

// Projects two opposite corners through the main camera, so the rect matches a label that is not
// turned on screen. It is empty without a main camera or a rect.
Rect RichTextExtensions::GetScreenSpaceRect(const RichText& label) {
    const Camera* camera = Camera::Main();
    const RectTransform* rect = label.GetRectTransform();
    if (!camera || !rect) return {};
    const auto corners = rect->GetWorldCorners();
    const Vec3 lowerLeft = camera->WorldToScreenPoint(corners[0]);
    const Vec3 upperRight = camera->WorldToScreenPoint(corners[2]);
    return {lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y};
}

}  // namespace zel
