/*
 * Plays timed animations, alone or grouped into sequences. Tweens::Start registers a core with the
 * UI system's manager and returns a handle that shares it; the manager's Update then calls
 * Advance, which handles delay, start, loops and completion. A sequence is itself a core: it turns
 * its own time into a local time for its children, which the manager no longer steps. Killed and
 * completed flags on the core are the shared state that handles, sequences and the manager all
 * check. Handle changes to a core that is no longer alive do nothing.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace zel::engine::ui {
namespace {

// Tolerance in seconds for time comparisons, so that summed frame times falling short by a
// rounding error still count as having arrived.
constexpr double kTimeEpsilon = 1e-6;

// A sequence: children placed at start times, callbacks at times, played as one tween.
struct SequenceCore final : detail::TweenCore {
    // The start already includes the child's own delay. The shared pointer keeps the child alive
    // after the manager has dropped it from its list.
    struct Child {
        double start = 0;
        std::shared_ptr<detail::TweenCore> tween;
    };
    struct Callback {
        double time = 0;
        std::function<void()> action;
        bool fired = false;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    // Where the next Append goes. It can lie beyond the last child, because AppendInterval moves
    // it without adding one.
    double end = 0;
    // Where the next Join goes: the requested time of the latest placement, without that tween's
    // delay.
    double lastStart = 0;

    float LoopDuration() const override { return static_cast<float>(end); }
    void Grow() {
        double e = 0;
        for (const auto& c : children) e = std::max(e, c.start + c.tween->TotalDuration());
        for (const auto& c : callbacks) e = std::max(e, c.time);
        // Never shrinks, so trailing intervals survive: a one-second child and a 0.5 interval give
        // 1.5, and joining a shorter tween keeps 1.5.
        end = std::max(end, e);
        duration = static_cast<float>(end);
    }
    // Lets children and callbacks play again in the next loop. Begun stays set, so Begin is not
    // repeated for a child.
    void OnNewLoop() override {
        for (auto& c : callbacks) c.fired = false;
        for (auto& c : children) {
            c.tween->completed = false;
            c.tween->elapsed = 0;
        }
    }
    // Brings each child to the given sequence time. A child starting at 0.5 and lasting 1 gets
    // local time 0.25 at time 0.75; at time 2 its local time is capped at 1 and it finishes.
    // Children not yet reached are left untouched.
    void ApplyAt(float timeF) override {
        const double time = timeF;
        for (auto& c : children) {
            auto& t = *c.tween;
            if (t.killed) continue;
            if (time + kTimeEpsilon < c.start) continue;
            // Begin waits until the sequence reaches the child, not until the sequence itself
            // starts.
            if (!t.begun) {
                t.begun = true;
                t.Begin();
            }
            const double total = t.TotalDuration();
            const double local = std::min(time - c.start, total);
            if (local + kTimeEpsilon >= total) {
                // Later steps still pass through here, so the flag makes a child finish and report
                // completion once per loop. It is set before RunComplete, so the callback already
                // sees a completed tween.
                if (!t.completed) {
                    t.Finish();
                    t.completed = true;
                    t.RunComplete();
                }
            } else {
                t.Goto(std::max(0.0, local));
                if (t.onUpdate) t.onUpdate();
            }
        }
        // Callbacks run after the children, so one placed at a child's end finds that child
        // finished. Marking it fired before the call prevents a second run.
        for (auto& c : callbacks) {
            if (!c.fired && time + kTimeEpsilon >= c.time) {
                c.fired = true;
                if (c.action) c.action();
            }
        }
    }
    // Going to the end also starts and finishes children that were never reached and runs the
    // outstanding callbacks.
    void Finish() override { ApplyAt(LoopDuration()); }
};

// Gives null for an empty handle or a plain tween, which turns the sequence-building calls on such
// handles into no-ops.
SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) { return dynamic_cast<SequenceCore*>(core.get()); }

// A tween whose target was destroyed counts as killed at once.
bool Alive(const std::shared_ptr<detail::TweenCore>& core) {
    return core && !core->killed && !core->completed && !(core->hasTarget && (!core->target || !core->target->alive));
}

}  // namespace

// Input is clamped to 0 to 1, but the Back curves leave that range on output: at 0.5 InBack gives
// about -0.088 and OutBack about 1.088.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Two parabolas meeting at 0.5: an input of 0.75 gives -1 + 2.5 * 0.75 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        // The cosine of a float half pi is not exactly zero, so the end value is returned
        // directly.
        case Ease::InSine: return t >= 1 ? 1.0f : 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: {
            const float s = 1.70158f;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = 1.70158f;
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        // Four parabola pieces with the same steepness, each shifted to its own low point. At 1.5
        // / 2.75 the second piece is at its lowest, 0.75; at 1 the last gives 0.015625 + 0.984375
        // = 1.
        case Ease::OutBounce: {
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) {
                const float u = t - 1.5f / 2.75f;
                return 7.5625f * u * u + 0.75f;
            }
            if (t < 2.5f / 2.75f) {
                const float u = t - 2.25f / 2.75f;
                return 7.5625f * u * u + 0.9375f;
            }
            const float u = t - 2.625f / 2.75f;
            return 7.5625f * u * u + 0.984375f;
        }
    }
    return t;
}

namespace detail {

void TweenCore::RunComplete() {
    if (onComplete) {
        // The callback may make tweens or kill this one; keep it alive while it runs.
        auto action = onComplete;
        action();
    }
}

// Splits total time into a loop number and a time in that loop. With loops of 2 seconds, time 5 is
// loop 2 at 1 second. Under Yoyo odd loops run backwards, so time 2.5 is loop 1 at 2 - 0.5 = 1.5.
void TweenCore::Goto(double time) {
    const double ld = LoopDuration();
    // A loop without length cannot be divided into, so its single state is applied.
    if (ld <= 0) {
        ApplyAt(static_cast<float>(ld));
        return;
    }
    const double loopIndex = std::floor(time / ld);
    double local = time - loopIndex * ld;
    if (static_cast<int>(loopIndex) != currentLoop) {
        currentLoop = static_cast<int>(loopIndex);
        // Must run before ApplyAt, or a sequence would still hold its children as completed from
        // the previous loop.
        OnNewLoop();
    }
    if (loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) local = ld - local;
    ApplyAt(static_cast<float>(local));
}

// Returns true only on the step that completes the tween. A destroyed target kills it without a
// completion callback.
bool TweenCore::Advance(double dt) {
    if (killed || completed) return false;
    if (hasTarget && (!target || !target->alive)) {
        killed = true;
        return false;
    }
    // Checked before the delay, so pausing stops the delay from running down too.
    if (paused) return false;
    if (delayLeft > 0) {
        delayLeft -= dt;
        if (delayLeft > kTimeEpsilon) return false;
        // Time left over from the delay goes into the animation: a delay of 0.1 and a step of 0.25
        // start it with 0.15.
        dt = -delayLeft;
        delayLeft = 0;
    }
    if (!begun) {
        begun = true;
        Begin();
    }
    elapsed += dt;
    const double total = TotalDuration();
    if (elapsed + kTimeEpsilon >= total) {
        elapsed = total;
        // An even number of Yoyo loops ends where it began, so the final state is time 0 and not
        // the end value.
        if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0)
            ApplyAt(0);
        else
            Finish();
        // Set before the callbacks, so a Kill from inside them finds the tween no longer alive and
        // does nothing. The last step still reports an update before completion.
        completed = true;
        if (onUpdate) onUpdate();
        RunComplete();
        return true;
    }
    Goto(elapsed);
    if (onUpdate) onUpdate();
    return false;
}

}  // namespace detail

// ---- Handle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Alive(core_)) core_->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Alive(core_)) {
        core_->delay = std::max(0.0f, seconds);
        // Once the tween has begun, a new delay is only stored; before that it restarts the
        // countdown.
        if (!core_->begun) core_->delayLeft = core_->delay;
    }
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Alive(core_)) {
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (Alive(core_)) core_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const EngineObject* target) {
    if (Alive(core_)) {
        // Remembered apart from the token, so a tween without a target is not taken for one whose
        // target is gone. Passing null removes the link.
        core_->hasTarget = target != nullptr;
        core_->target = target ? target->Token() : nullptr;
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    if (Alive(core_)) core_->onComplete = std::move(action);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
    if (Alive(core_)) core_->onUpdate = std::move(action);
    return *this;
}

TweenHandle& TweenHandle::Insert(float atSeconds, TweenHandle tween) {
    auto* seq = AsSequence(core_);
    // Refuses plain or finished receivers, dead tweens and a sequence placed into itself.
    if (!seq || !Alive(core_) || !Alive(tween.core_) || tween.core_ == core_) return *this;
    // From now on the manager skips this tween and drops it from its list; only the sequence moves
    // it.
    tween.core_->inSequence = true;
    // The delay is read now, so it must be set before inserting. Inserting at 1 a tween with delay
    // 0.5 starts it at 1.5, while lastStart stays 1.
    seq->children.push_back({std::max(0.0f, atSeconds) + tween.core_->delay, tween.core_});
    seq->lastStart = std::max(0.0f, atSeconds);
    seq->Grow();
    return *this;
}
TweenHandle& TweenHandle::Append(TweenHandle tween) {
    auto* seq = AsSequence(core_);
    if (!seq) return *this;
    // Read first, because Insert moves the end. Appending A of 1 second and B of 2, then joining
    // C, starts A at 0 and both B and C at 1.
    const double at = seq->end;
    Insert(static_cast<float>(at), std::move(tween));
    seq->lastStart = at;
    return *this;
}
TweenHandle& TweenHandle::Join(TweenHandle tween) {
    auto* seq = AsSequence(core_);
    if (!seq) return *this;
    const double at = seq->lastStart;
    Insert(static_cast<float>(at), std::move(tween));
    seq->lastStart = at;
    return *this;
}
TweenHandle& TweenHandle::AppendInterval(float seconds) {
    if (auto* seq = AsSequence(core_); seq && Alive(core_)) {
        seq->end += std::max(0.0f, seconds);
        seq->duration = static_cast<float>(seq->end);
    }
    return *this;
}
TweenHandle& TweenHandle::AppendCallback(std::function<void()> action) {
    // Takes the current end as its time and does not move it, so a tween appended next starts at
    // that same moment.
    if (auto* seq = AsSequence(core_); seq && Alive(core_)) seq->callbacks.push_back({seq->end, std::move(action), false});
    return *this;
}

// Completing jumps to the end and runs the completion callback, but not onUpdate. A tween still
// waiting is begun first, so Finish never runs on one that was not started. Without completing, it
// is only marked, and the manager removes it at the end of its next update.
void TweenHandle::Kill(bool complete) {
    if (!Alive(core_)) return;
    if (complete) {
        if (!core_->begun) {
            core_->begun = true;
            core_->Begin();
        }
        core_->elapsed = core_->TotalDuration();
        core_->Finish();
        core_->completed = true;
        core_->RunComplete();
    } else {
        core_->killed = true;
    }
}
void TweenHandle::Pause() {
    if (Alive(core_)) core_->paused = true;
}
void TweenHandle::Play() {
    if (Alive(core_)) core_->paused = false;
}
bool TweenHandle::IsActive() const { return Alive(core_); }
bool TweenHandle::IsPlaying() const { return Alive(core_) && !core_->paused; }
bool TweenHandle::IsComplete() const { return core_ && core_->completed; }
float TweenHandle::Duration() const { return core_ ? core_->LoopDuration() : 0.0f; }
float TweenHandle::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }

// ---- Manager ----

TweenManager::TweenManager() { tweens_.reserve(64); }
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) { tweens_.push_back(std::move(core)); }

// Steps by index up to the count at the start, because callbacks may add tweens and make the list
// reallocate; the added ones wait. A tween made in this frame is also skipped, so its first step
// comes in a later frame.
void TweenManager::Update(float deltaTime, float unscaledDeltaTime, long long frame) {
    if (tweens_.empty()) return;
    updating_ = true;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        detail::TweenCore* t = tweens_[i].get();
        if (t->inSequence || t->killed || t->completed || t->madeInFrame >= frame) continue;
        // Held by the list for the whole step (removals wait until the loop ends).
        t->Advance(t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
    // Children go as well, since their sequence holds them.
    std::erase_if(tweens_, [](const auto& t) { return t->inSequence || t->killed || t->completed; });
}

int TweenManager::KillAll() {
    int n = 0;
    for (auto& t : tweens_)
        if (Alive(t) && !t->inSequence) {
            t->killed = true;
            ++n;
        }
    // When called from a callback during Update, erasing would shift the list under the running
    // loop, so tweens are only marked and Update removes them.
    if (!updating_) std::erase_if(tweens_, [](const auto& t) { return t->killed; });
    return n;
}

int TweenManager::KillTarget(const EngineObject* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    const auto token = target->Token();
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // Copies the pointer, because a completion callback may add tweens and reallocate the
        // list.
        auto t = tweens_[i];
        if (!Alive(t) || t->inSequence || t->target != token) continue;
        TweenHandle(t).Kill(complete);
        ++n;
    }
    return n;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    // Paused and delayed tweens count; a sequence counts as one, whatever it contains.
    for (const auto& t : tweens_) n += (Alive(t) && !t->inSequence) ? 1 : 0;
    return n;
}

// ---- Making tweens ----

TweenHandle Tweens::Start(std::shared_ptr<detail::TweenCore> core) {
    // The frame stamp holds back the first step, which gives the caller time to chain delay, loops
    // and callbacks onto the returned handle.
    core->madeInFrame = Engine::HasCurrent() ? Engine::Get().FrameCount() : 0;
    core->delayLeft = core->delay;
    UISystem::Get().Tweens().Add(core);
    return TweenHandle(std::move(core));
}

TweenHandle Tweens::Sequence() { return Start(std::make_shared<SequenceCore>()); }

// An empty sequence whose length is just the interval; the action is its completion callback, so
// killing the handle without completing cancels it.
TweenHandle Tweens::Delay(float seconds, std::function<void()> action) {
    auto seq = Sequence();
    seq.AppendInterval(seconds);
    seq.OnComplete(std::move(action));
    return seq;
}

int Tweens::KillAll() {
    // Without a UI system there is nothing to stop or count, so these calls return 0.
    UISystem* system = UISystem::Find();
    return system ? system->Tweens().KillAll() : 0;
}
int Tweens::Kill(const EngineObject* target, bool complete) {
    UISystem* system = UISystem::Find();
    return system ? system->Tweens().KillTarget(target, complete) : 0;
}
std::size_t Tweens::ActiveCount() {
    UISystem* system = UISystem::Find();
    return system ? system->Tweens().ActiveCount() : 0;
}

}  // namespace zel::engine::ui
