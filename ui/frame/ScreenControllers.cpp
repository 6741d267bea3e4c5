/*
 * Gives screens their show and hide animations: an alpha fade, a clip animation, and a fade
 * combined with scaling of the dialog body. Each transition takes a callback in Animate, holds it
 * while the animation runs, and calls it at the end so that the screen can go on. Starting again
 * first runs the callback still held, while Stop drops it unrun.
 */
#include "ui/frame/ScreenControllers.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Time.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

std::string ScreenTypeName(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc and is ours to free. On failure it is null, the raw
    // name is used, and free does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// ---- SimpleFadeTransition ----

void SimpleFadeTransition::Animate(Transform& target, std::function<void()> whenFinished) {
    // An earlier fade is still running: it jumps to its end alpha and reports finished before the
    // new one is set up.
    if (currentAction_) {
        if (CanvasGroup* group = canvasGroup_.Get()) group->alpha = endValue_;
        // Moved out and cleared before the call, so a callback that comes back into Animate or
        // Stop does not meet itself again.
        auto pending = std::move(currentAction_);
        currentAction_ = nullptr;
        pending();
    }
    CanvasGroup* group = target.GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = target.GetGameObject().AddComponent<CanvasGroup>();
    canvasGroup_ = group;
    startValue_ = fadeOut ? 1.0f : 0.0f;
    endValue_ = fadeOut ? 0.0f : 1.0f;
    currentAction_ = std::move(whenFinished);
    timer_ = fadeDuration;
    group->alpha = startValue_;
    shouldAnimate_ = true;
}

// Leaves the alpha where the fade had got to.
void SimpleFadeTransition::Stop() {
    shouldAnimate_ = false;
    currentAction_ = nullptr;
}

void SimpleFadeTransition::OnFrame() {
    if (!shouldAnimate_) return;
    CanvasGroup* group = canvasGroup_.Get();
    if (timer_ > 0) {
        timer_ -= Time::DeltaTime();
        // The factor falls from 1 to 0 as the timer runs down. In a fade-out of 0.5 seconds with
        // 0.2 left it is 0.4, and so is the alpha. The frame that uses up the timer still draws
        // the end value; the callback comes on the next one.
        const float t = fadeDuration > 0 ? std::clamp(timer_ / fadeDuration, 0.0f, 1.0f) : 0.0f;
        if (group) group->alpha = endValue_ + (startValue_ - endValue_) * t;
        return;
    }
    // The end alpha is 1 after a fade-out too: the finished step deactivates the screen.
    if (group) group->alpha = 1.0f;
    // Switched off before the callback runs, so a new Animate started from inside it is not
    // undone.
    shouldAnimate_ = false;
    auto action = std::move(currentAction_);
    currentAction_ = nullptr;
    if (action) action();
}

// ---- LegacyAnimationScreenTransition ----

void LegacyAnimationScreenTransition::FinishPrevious() {
    StopAllRoutines();
    if (previousCallbackWhenFinished_) {
        auto action = std::move(previousCallbackWhenFinished_);
        previousCallbackWhenFinished_ = nullptr;
        action();
    }
}

void LegacyAnimationScreenTransition::Stop() {
    StopAllRoutines();
    previousCallbackWhenFinished_ = nullptr;
}

void LegacyAnimationScreenTransition::Animate(Transform& target, std::function<void()> whenFinished) {
    FinishPrevious();
    auto* animation = target.GetGameObject().GetComponent<ClipAnimation>();
    if (!animation) {
        Log::Error("[LegacyAnimationScreenTransition] No Animation component in " + target.GetGameObject().Name());
        // With nothing to play the callback still runs, at once, so the caller is not left
        // waiting.
        if (whenFinished) whenFinished();
        return;
    }
    if (clip) animation->SetClip(clip);
    // Kept in the field, where an interrupting Animate can find it and run it through
    // FinishPrevious.
    previousCallbackWhenFinished_ = std::move(whenFinished);
    (void)StartRoutineWhenActive(Play(WeakRef<GameObject>(&target.GetGameObject()), nullptr));
}

Routine LegacyAnimationScreenTransition::Play(WeakRef<GameObject> target, std::function<void()>) {
    float length = 0;
    if (GameObject* o = target.Get()) {
        if (auto* animation = o->GetComponent<ClipAnimation>()) {
            for (auto& [name, state] : animation->States()) {
                const float clipLength = state.clip ? state.clip->Length() : 0.0f;
                // Reversed play starts at the clip's end and runs backwards: a 2 second clip goes
                // from 2 to 0.
                state.time = playReverse ? clipLength : 0.0f;
                state.speed = playReverse ? -1.0f : 1.0f;
            }
            animation->Play();
            if (auto c = animation->Clip()) length = c->Length();
        }
    }
    // Waits as long as the current clip lasts at normal speed. If the target or its animation is
    // gone the length is 0, and the callback still follows.
    co_await WaitSeconds{length};
    FinishPrevious();
}

// ---- ZelWindowFadeTransition ----

void ZelWindowFadeTransition::RunPending() {
    if (!currentAction_) return;
    auto action = std::move(currentAction_);
    currentAction_ = nullptr;
    action();
}

void ZelWindowFadeTransition::KillTweens() {
    if (CanvasGroup* group = canvasGroup.Get()) Tweens::Kill(group);
    if (RectTransform* body = rootDialogRT.Get()) Tweens::Kill(body);
}

void ZelWindowFadeTransition::Stop() {
    KillTweens();
    // With the callback gone, a completion that still arrives has no effect.
    currentAction_ = nullptr;
}

void ZelWindowFadeTransition::Animate(Transform& target, std::function<void()> whenFinished) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        group = target.GetGameObject().GetComponent<CanvasGroup>();
        if (!group) group = target.GetGameObject().AddComponent<CanvasGroup>();
        canvasGroup = group;
    }
    // A pending callback of an earlier start runs now (it stays pending: the first completing
    // tween of either start clears it).
    if (currentAction_) {
        // endAlphaValue_ still belongs to the earlier start here; it is replaced further down.
        group->alpha = endAlphaValue_;
        currentAction_();
    }
    currentAction_ = std::move(whenFinished);
    RectTransform* body = rootDialogRT.Get();
    if (!body) body = target.GetGameObject().GetComponent<RectTransform>();
    // The tween callbacks capture this, so they test the weak reference before touching any
    // member.
    WeakRef<Component> self(this);
    if (fadeOut) {
        startAlphaValue_ = 1;
        endAlphaValue_ = 0;
        if (body) body->SetLocalScale({1, 1, 1});
        UITweens::Fade(*group, 0.0f, 0.15f);
        if (body) {
            // The scaling, not the fade, reports the end; both take 0.15 seconds. Without a body a
            // plain delay of the same length stands in.
            UITweens::ScaleTo(*body, 0.75f, 0.15f).OnComplete([this, self] {
                if (self) RunPending();
            });
        } else {
            Tweens::Delay(0.15f, [this, self] {
                if (self) RunPending();
            });
        }
        return;
    }
    startAlphaValue_ = 0;
    endAlphaValue_ = 1;
    group->alpha = 0;
    if (body) body->SetLocalScale({0.75f, 0.75f, 1});
    UITweens::Fade(*group, 1.0f, 0.1f);
    if (!body) {
        // 0.25 seconds equals the two scaling steps below, 0.1 and 0.15, so the callback comes
        // equally late without a body.
        Tweens::Delay(0.25f, [this, self] {
            if (self) RunPending();
        });
        return;
    }
    WeakRef<RectTransform> bodyRef(body);
    // The body grows from 0.75 to 0.95 while the group fades in, then settles to 1. If it is
    // destroyed between the steps, the callback runs right away.
    UITweens::ScaleTo(*body, 0.95f, 0.1f).OnComplete([this, self, bodyRef] {
        if (!self) return;
        if (RectTransform* b = bodyRef.Get()) {
            UITweens::ScaleTo(*b, 1.0f, 0.15f).OnComplete([this, self] {
                if (self) RunPending();
            });
        } else {
            RunPending();
        }
    });
}

// ---- Template properties ----

void SimpleFadeTransition::DescribeProperties(engine::ui::UIProperties<SimpleFadeTransition>& p) {
    p.Field("fadeOut", &SimpleFadeTransition::fadeOut).Field("fadeDuration", &SimpleFadeTransition::fadeDuration);
}

void ZelWindowFadeTransition::DescribeProperties(engine::ui::UIProperties<ZelWindowFadeTransition>& p) {
    p.Field("fadeOut", &ZelWindowFadeTransition::fadeOut).Ref("canvasGroup", &ZelWindowFadeTransition::canvasGroup);
    p.Ref("rootDialogRT", &ZelWindowFadeTransition::rootDialogRT);
}

}  // namespace zel
