#pragma once
// Tweens of the UI's usual values, each bound to its component (killed when it is destroyed).

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace zel::engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Shadow;

namespace UITweens {
TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
// The graphic's colour alpha (not its cross-fade).
TweenHandle Fade(Graphic& graphic, float alpha, float duration);
TweenHandle ColorTo(Graphic& graphic, Color color, float duration);
TweenHandle EffectAlphaTo(Shadow& effect, float alpha, float duration);
TweenHandle FillTo(Image& image, float amount, float duration);
// Uniform x and y scale.
TweenHandle ScaleTo(RectTransform& rect, float scale, float duration);
TweenHandle AnchoredPositionTo(RectTransform& rect, Vec2 position, float duration);
TweenHandle SizeDeltaTo(RectTransform& rect, Vec2 size, float duration);
// The horizontal offsets (left edge offsetMin.x, right edge offsetMax.x) together.
TweenHandle HorizontalOffsetsTo(RectTransform& rect, float left, float right, float duration);
}  // namespace UITweens

}  // namespace zel::engine::ui
