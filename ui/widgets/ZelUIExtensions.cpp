/*
 * Sizes pictures to their parent's rectangle and empties a control's event while sparing its click
 * sound; the remaining functions pass their arguments unchanged to the SDK. Both SizeToParent
 * overloads work out just the picture's pixel size, 0 x 0 when there is none, and leave the
 * fitting to FitInParent. The two listener functions share one rule: the click-sound component
 * clears the event if that is the event it registered with, otherwise the event is emptied
 * directly.
 */
#include "ui/widgets/ZelUIExtensions.h"

#include <cmath>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "sdk/ui/CvnUiExtensions.h"
#include "ui/widgets/ZelClickSoundComponents.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Tries the full height first and falls back to the full width. A 200 x 100 picture in a 400 x 400
// parent without padding gets 800 x 400 from the height; fitting finds 800 too wide and takes 400
// x 200, covering keeps 800 x 400.
Vec2 FitInParent(RectTransform* rect, Vec2 picture, float padding, bool fillParent) {
    if (!rect) return {0, 0};
    RectTransform* parent = rect->ParentRect();
    if (!parent || picture.x <= 0 || picture.y <= 0) return rect->GetRect().Size();
    Vec2 area = parent->GetRect().Size();
    // Rounded half to even, as the turn may be a float a little off 90.
    const long turn = std::lrint(rect->LocalRotationZ());
    // The second remainder brings negative turns into 0..179: -90 becomes 90 just as 270 does, so
    // both swap the sides.
    if (((turn % 180) + 180) % 180 == 90) area = {area.y, area.x};
    const float k = 1.0f - padding;
    const float aspect = picture.x / picture.y;
    float height = k * area.y;
    float width = aspect * height;
    if (fillParent ? width < k * area.x : width > k * area.x) {
        width = k * area.x;
        height = width / aspect;
    }
    // The size delta may be relative to stretched anchors, so the difference between the wanted
    // and the present size is added instead of setting the size outright.
    rect->SetSizeDelta(rect->SizeDelta() + Vec2(width, height) - rect->GetRect().Size());
    return {width, height};
}

}  // namespace

Vec2 CanvasExtensions::SizeToParent(RawImage& image, float padding, bool fillParent) {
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
    Corvana::UI::GraphicExtensions::CrossFadeAlphaFixed(graphic, alpha, duration, ignoreTimeScale);
}

void ButtonExtensions::RemoveAllListenersExceptClickSound(Button& button) {
    auto* sound = button.GetGameObject().GetComponent<ZelButtonClickSoundComponent>();
    // A component that registered with no event, or with another one, would leave this button's
    // listeners in place, hence the comparison.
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

int TextAnchorExtensions::ToRichTextAlignment(TextAnchor anchor) { return Corvana::UI::TextAnchorExtensions::ToRichTextAlignment(anchor); }

std::shared_ptr<Texture> Texture2DExtensions::AlphaBlend(const Texture& bottom, const Texture& top) {
    return Corvana::UI::Texture2DExtensions::AlphaBlend(bottom, top);
}

Rect RichTextExtensions::GetScreenSpaceRect(const RichText& label) { return Corvana::UI::RichTextExtensions::GetScreenSpaceRect(label); }

}  // namespace zel
