/*
 * Builds one tween for each supported UI property by handing Tweens::To a getter lambda, a setter
 * lambda, an end value and a duration. The start value is not passed in: it comes through the
 * getter, read from the live component. The lambdas hold a plain pointer and own nothing, so the
 * SetTarget call that ends each function is what ties the tween's life to the component.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace zel::engine::ui::UITweens {

TweenHandle Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration).SetTarget(g);
}

TweenHandle Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<float>([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration).SetTarget(g);
}

TweenHandle ColorTo(Graphic& graphic, Color color, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<Color>([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, color, duration).SetTarget(g);
}

TweenHandle EffectAlphaTo(Shadow& effect, float alpha, float duration) {
    Shadow* e = &effect;
    return Tweens::To<float>([e] { return e->EffectColor().a; },
                             [e](float a) {
                                 // Reads the colour afresh at each write and replaces just the
                                 // alpha, so a change made to red, green or blue while the tween
                                 // runs is kept.
                                 Color c = e->EffectColor();
                                 c.a = a;
                                 e->SetEffectColor(c);
                             },
                             alpha, duration)
        .SetTarget(e);
}

TweenHandle FillTo(Image& image, float amount, float duration) {
    Image* i = &image;
    return Tweens::To<float>([i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, amount, duration).SetTarget(i);
}

TweenHandle ScaleTo(RectTransform& rect, float scale, float duration) {
    RectTransform* r = &rect;
    // The start comes from x alone and both axes get the same number, so a rectangle at (2, 1) has
    // its y pulled to x's value at the first write. z is read back and kept.
    return Tweens::To<float>([r] { return r->LocalScale().x; }, [r](float s) { r->SetLocalScale({s, s, r->LocalScale().z}); }, scale, duration)
        .SetTarget(r);
}

TweenHandle AnchoredPositionTo(RectTransform& rect, Vec2 position, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<Vec2>([r] { return r->AnchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, position, duration).SetTarget(r);
}

TweenHandle SizeDeltaTo(RectTransform& rect, Vec2 size, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<Vec2>([r] { return r->SizeDelta(); }, [r](Vec2 s) { r->SetSizeDelta(s); }, size, duration).SetTarget(r);
}

TweenHandle HorizontalOffsetsTo(RectTransform& rect, float left, float right, float duration) {
    RectTransform* r = &rect;
    // The Vec2 is a pair of edges here, not a point: x carries the left offset and y the right
    // one.
    return Tweens::To<Vec2>([r] { return Vec2(r->OffsetMin().x, r->OffsetMax().x); },
                            [r](Vec2 v) {
                                // Each edge keeps its own vertical offset. For left 10 and right
                                // -20 the tween ends on (10, -20), which gives offsetMin.x = 10
                                // and offsetMax.x = -20.
                                r->SetOffsetMin({v.x, r->OffsetMin().y});
                                r->SetOffsetMax({v.y, r->OffsetMax().y});
                            },
                            Vec2(left, right), duration)
        .SetTarget(r);
}

}  // namespace zel::engine::ui::UITweens
