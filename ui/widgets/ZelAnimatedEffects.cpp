/*
 * Runs two pulsing effects: an outline whose distance follows a sine of game time, and an alpha
 * that a routine fades back and forth on an outline or an image. Creation and enabling both try to
 * start the fade routine, so it begins at whichever point finds creation done and the component
 * active. Routine and component share the tween handle, which lets OnDisabled end the fade in
 * progress along with the routine.
 */
#include "ui/widgets/ZelAnimatedEffects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Fades to `low`, then to `high`, each over `duration`, for as long as the routine runs.
template <class MakeFade>
Routine FadeForEver(TweenHandle& tween, float low, float high, MakeFade makeFade) {
    // The tween handle belongs to the component and is held by reference, so it must outlive the
    // routine. The fade maker is held by value and lives as long as the routine.
    for (;;) {
        for (float target : {low, high}) {
            tween = makeFade(target);
            // The faded effect is gone.
            if (!tween) co_return;
            // The wait follows a copy of the handle, so it watches this very fade whatever the
            // shared handle is set to later.
            const TweenHandle running = tween;
            WaitUntil finished([running] { return !running.IsActive(); });
            co_await finished;
        }
    }
}

}  // namespace

void ZelAnimatedOutline::OnCreation() {
    TargetOutline = GetGameObject().GetComponent<Outline>();
    // Made by a template: enabled before its values were set.
    if (IsActiveAndEnabled()) StartAlphaCycle();
}

void ZelAnimatedOutline::OnEnabled() {
    if (HasRunCreation()) StartAlphaCycle();
}

void ZelAnimatedOutline::StartAlphaCycle() {
    // The routine check keeps creation and enabling from running two cycles that would overwrite
    // each other's tween.
    if (alphaChangeDuration != 0.0f && TargetOutline && !alphaRoutine_) alphaRoutine_ = StartRoutine(AlphaCycle());
}

void ZelAnimatedOutline::OnDisabled() {
    // Both must end: the routine takes a fade that is no longer active as finished and would begin
    // the next one.
    alphaTween_.Kill();
    StopRoutine(alphaRoutine_);
}

void ZelAnimatedOutline::OnFrame() {
    Outline* outline = TargetOutline.Get();
    if (speed == 0.0f || !outline) return;
    // At a speed of 0.5 a full swing takes 2 pi / 0.5, about 12.6 seconds of game time.
    const float v = std::sin(Time::GameTime() * speed);
    // Maps the sine from -1..1 to 0..1 and then to the distance range: with 1 and 4, a sine of -1
    // gives 1, 0 gives 2.5 and 1 gives 4.
    currentEffectDistance = minEffectDistance + (v + 1.0f) * 0.5f * (maxEffectDistance - minEffectDistance);
    outline->SetEffectDistance({currentEffectDistance, currentEffectDistance});
}

// Duration and alpha limits are copied when the cycle starts, so later changes to the fields wait
// for the next start. The weak reference lets the routine end by itself once the outline is gone.
Routine ZelAnimatedOutline::AlphaCycle() {
    WeakRef<Outline> outline = TargetOutline;
    const float duration = alphaChangeDuration;
    return FadeForEver(alphaTween_, minAlpha, maxAlpha, [outline, duration](float alpha) {
        return outline ? UITweens::EffectAlphaTo(*outline, alpha, duration) : TweenHandle{};
    });
}

void ZelAnimatedImageTransparency::OnCreation() {
    TargetImage = GetGameObject().GetComponent<Image>();
    // Made by a template: enabled before its values were set.
    if (IsActiveAndEnabled()) StartAlphaCycle();
}

void ZelAnimatedImageTransparency::OnEnabled() {
    if (HasRunCreation()) StartAlphaCycle();
}

void ZelAnimatedImageTransparency::StartAlphaCycle() {
    // The duration is 0 unless something sets it, so the image stays as it is by default.
    if (alphaChangeDuration != 0.0f && TargetImage && !alphaRoutine_) alphaRoutine_ = StartRoutine(AlphaCycle());
}

void ZelAnimatedImageTransparency::OnDisabled() {
    alphaTween_.Kill();
    StopRoutine(alphaRoutine_);
}

// Not a coroutine itself: it returns the routine of FadeForEver, so the lambda captures copies
// instead of locals that end with this call.
Routine ZelAnimatedImageTransparency::AlphaCycle() {
    WeakRef<Image> image = TargetImage;
    const float duration = alphaChangeDuration;
    return FadeForEver(alphaTween_, minAlpha, maxAlpha, [image, duration](float alpha) {
        return image ? UITweens::Fade(*image, alpha, duration) : TweenHandle{};
    });
}

// ---- Template properties ----

void ZelAnimatedOutline::DescribeProperties(engine::ui::UIProperties<ZelAnimatedOutline>& p) {
    using S = ZelAnimatedOutline;
    p.Field("speed", &S::speed).Field("minEffectDistance", &S::minEffectDistance).Field("maxEffectDistance", &S::maxEffectDistance);
    p.Field("alphaChangeDuration", &S::alphaChangeDuration).Field("maxAlpha", &S::maxAlpha).Field("minAlpha", &S::minAlpha);
}

void ZelAnimatedImageTransparency::DescribeProperties(engine::ui::UIProperties<ZelAnimatedImageTransparency>& p) {
    using S = ZelAnimatedImageTransparency;
    p.Field("alphaChangeDuration", &S::alphaChangeDuration).Field("maxAlpha", &S::maxAlpha).Field("minAlpha", &S::minAlpha);
}

}  // namespace zel
