#pragma once
// Tweens: values moved from where they are to a target over a duration, with an easing, a delay,
// loops, completion callbacks and sequences, advanced once a frame by the UI system from the
// engine's clock (scaled time, or real time for tweens set to ignore the time scale).
//
//   auto t = Tweens::To<float>([&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 0.0f, 0.25f)
//                .SetTarget(&group).OnComplete([] { ... });
//
// Timing is exact in frames: a tween made during frame k is first advanced in frame k + 1 and
// completes in the first frame where its elapsed time reaches its duration, so a 0.25 s tween
// stepped at 0.05 s a frame completes 5 frames after the one it was made in. The start value is
// read when the tween starts (after its delay). Default easing: OutQuad.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIGeometry.h"

namespace zel::engine::ui {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};
// Eased progress of t in 0..1 (ends at exactly 0 and 1).
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore;
}

// A handle to a tween or a sequence; empty once it completed or was killed. Setters return the
// handle so calls chain; they act only on a live tween.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // -1 loops for ever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance by real time, ignoring the engine's time scale.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    // The tween dies with this object (killed without completing).
    TweenHandle& SetTarget(const EngineObject* target);
    TweenHandle& OnComplete(std::function<void()> action);
    TweenHandle& OnUpdate(std::function<void()> action);

    // Sequences only: add a tween at the end, at the start of the last added one, or at a time;
    // a pause; a callback at the end.
    TweenHandle& Append(TweenHandle tween);
    TweenHandle& Join(TweenHandle tween);
    TweenHandle& Insert(float atSeconds, TweenHandle tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> action);

    // Stops the tween; with `complete` it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    // Jumps to the end and completes now.
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Alive (not completed, not killed).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;
    // Seconds advanced so far (delay excluded, loops included).
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

private:
    std::shared_ptr<detail::TweenCore> core_;
};

// The running tweens of the current engine's UI system.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    void Add(std::shared_ptr<detail::TweenCore> core);
    // One frame: `frame` is the engine's frame count (tweens made in this frame wait for the next).
    void Update(float deltaTime, float unscaledDeltaTime, long long frame);
    // Kills every tween (without completing them); answers how many.
    int KillAll();
    // Kills the tweens bound to the target.
    int KillTarget(const EngineObject* target, bool complete = false);
    std::size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool updating_ = false;
};

// Making tweens; they join the current engine's UI system.
class Tweens {
public:
    template <class T>
    static TweenHandle To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
    static TweenHandle Sequence();
    // A tween that only waits, then completes (for chains of callbacks).
    static TweenHandle Delay(float seconds, std::function<void()> action);
    static int KillAll();
    static int Kill(const EngineObject* target, bool complete = false);
    static std::size_t ActiveCount();

private:
    static TweenHandle Start(std::shared_ptr<detail::TweenCore> core);
};

namespace detail {

struct TweenCore {
    virtual ~TweenCore() = default;
    // Sets the value for local time (0..duration of one loop, already eased inside).
    virtual void ApplyAt(float time) = 0;
    // Reads start values (first start of the tween, after the delay).
    virtual void Begin() {}
    virtual float LoopDuration() const { return duration; }
    // Children of a sequence start, jump and complete with it.
    virtual void Finish() { ApplyAt(LoopDuration()); }
    // A new loop of a looping tween begins.
    virtual void OnNewLoop() {}

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool paused = false;
    bool begun = false;
    bool killed = false;
    bool completed = false;
    bool inSequence = false;
    long long madeInFrame = 0;
    double elapsed = 0;
    double delayLeft = 0;
    int currentLoop = 0;
    std::shared_ptr<LifeToken> target;
    bool hasTarget = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Advances by dt; true when it completed now.
    bool Advance(double dt);
    // Goes to a time of the whole tween (loops included) and applies it.
    void Goto(double time);
    double TotalDuration() const { return loops < 0 ? 1e300 : LoopDuration() * loops; }
    void RunComplete();
};

template <class T>
T Interpolate(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color Interpolate(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <>
inline Rect Interpolate(const Rect& a, const Rect& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t, a.height + (b.height - a.height) * t};
}

template <class T>
struct ValueTween final : TweenCore {
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};
    void Begin() override {
        if (getter) start = getter();
    }
    void ApplyAt(float time) override {
        const float t = duration > 0 ? EaseValue(ease, std::clamp(time / duration, 0.0f, 1.0f)) : 1.0f;
        if (setter) setter(Interpolate(start, end, t));
    }
};

}  // namespace detail

template <class T>
TweenHandle Tweens::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = endValue;
    core->duration = duration < 0 ? 0 : duration;
    return Start(std::move(core));
}

}  // namespace zel::engine::ui
