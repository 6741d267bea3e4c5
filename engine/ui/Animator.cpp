/*
 * Turns keyframe curves into property writes on UI objects. A shared table maps property names to
 * setters; a clip looks each of its bindings up there, finds the target object by path and passes
 * the setter the curve's value. The two components on top of it only keep time: each frame they
 * add the scaled frame time, decide whether the clip wraps, holds or ends, and sample it. Template
 * loading fills them with clips from the library, and for an animator it also rebinds, which poses
 * the object at once.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIProperties.h"

namespace zel::engine::ui {
namespace {

// The table is a function-local static, built on first use, so registering a property works from
// any point in the program, even before a clip has been sampled.
std::map<std::string, AnimatedSetter>& Properties() {
    static std::map<std::string, AnimatedSetter> properties = [] {
        std::map<std::string, AnimatedSetter> p;
        auto graphicChannel = [](int channel) {
            return [channel](GameObject& o, float v) {
                if (auto* g = o.GetComponent<Graphic>()) {
                    // The whole colour is read, changed in one channel and written back, so curves
                    // on different channels of one graphic add up instead of overwriting each
                    // other.
                    Color c = g->GetColor();
                    (&c.r)[channel] = v;
                    g->SetColor(c);
                }
            };
        };
        // An object with both a group and a graphic is faded through the group alone; its
        // graphic's own alpha is left as it was.
        p["alpha"] = [](GameObject& o, float v) {
            if (auto* g = o.GetComponent<CanvasGroup>())
                g->alpha = v;
            else if (auto* gr = o.GetComponent<Graphic>())
                gr->SetAlpha(v);
        };
        p["color.r"] = graphicChannel(0);
        p["color.g"] = graphicChannel(1);
        p["color.b"] = graphicChannel(2);
        p["color.a"] = graphicChannel(3);
        // Wraps a write to a RectTransform so that objects without one are passed over silently.
        auto rect = [](auto f) {
            return [f](GameObject& o, float v) {
                if (auto* r = o.GetComponent<RectTransform>()) f(*r, v);
            };
        };
        // Setters take whole vectors, so the component that is not animated is read back and
        // passed through; here z survives a uniform scale.
        p["scale"] = rect([](RectTransform& r, float v) { r.SetLocalScale({v, v, r.LocalScale().z}); });
        p["scale.x"] = rect([](RectTransform& r, float v) {
            Vec3 s = r.LocalScale();
            s.x = v;
            r.SetLocalScale(s);
        });
        p["scale.y"] = rect([](RectTransform& r, float v) {
            Vec3 s = r.LocalScale();
            s.y = v;
            r.SetLocalScale(s);
        });
        p["position.x"] = rect([](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.AnchoredPosition().y}); });
        p["position.y"] = rect([](RectTransform& r, float v) { r.SetAnchoredPosition({r.AnchoredPosition().x, v}); });
        p["size.x"] = rect([](RectTransform& r, float v) { r.SetSizeDelta({v, r.SizeDelta().y}); });
        p["size.y"] = rect([](RectTransform& r, float v) { r.SetSizeDelta({r.SizeDelta().x, v}); });
        p["rotation"] = rect([](RectTransform& r, float v) { r.SetLocalRotationZ(v); });
        p["fillAmount"] = [](GameObject& o, float v) {
            if (auto* i = o.GetComponent<Image>()) i->SetFillAmount(v);
        };
        p["active"] = [](GameObject& o, float v) {
            // SetActive is called only when the state really changes, not on each sampled frame:
            // with values 0.2, 0.5, 0.9 on an inactive object, it runs once, at 0.5.
            if (o.IsActiveSelf() != (v >= 0.5f)) o.SetActive(v >= 0.5f);
        };
        return p;
    }();
    return properties;
}


float FrameTime(bool unscaled) {
    Engine& e = Engine::Get();
    return unscaled ? e.UnscaledDeltaTime() : e.DeltaTime();
}

}  // namespace

// Clips look setters up by name each time they are sampled, so a property registered or replaced
// late takes effect from the next sample.
void RegisterAnimatedProperty(const std::string& name, AnimatedSetter setter) { Properties()[name] = std::move(setter); }
bool IsAnimatedProperty(const std::string& name) { return Properties().count(name) != 0; }

// An explicit length wins even if the keys end earlier or later. Otherwise curves whose last keys
// lie at 0.5 and 1.2 give 1.2, and a clip without keys gives 0. Only the last key of each curve is
// looked at, so keys must be in order of time.
float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& b : bindings)
        if (!b.curve.Keys().empty()) end = std::max(end, b.curve.Keys().back().time);
    return end;
}

// A binding whose property is unknown or whose path finds no object is skipped without a message,
// and the others are still written.
void AnimationClip::SampleAt(GameObject& root, float time) const {
    auto& props = Properties();
    for (const auto& b : bindings) {
        auto it = props.find(b.property);
        if (it == props.end()) continue;
        if (Transform* target = root.GetTransform().Find(b.path)) it->second(target->GetGameObject(), b.curve.Evaluate(time));
    }
}

// With duplicate names the first state wins. The pointer leads into the states vector, so it holds
// only while the controller lives and its states are unchanged.
const AnimatorState* AnimatorController::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- Animator ----

void Animator::Play(const std::string& state, float normalizedTime) {
    // Recorded before the lookup, so the list also holds unknown names and the empty string of a
    // restart.
    played_.push_back(state);
    const std::string& name = state.empty() ? current_ : state;
    const AnimatorState* s = controller ? controller->Find(name) : nullptr;
    if (!s) {
        Log::Warning("animator on '" + GetGameObject().Name() + "': no state '" + state + "'");
        return;
    }
    current_ = name;
    const float length = s->clip ? s->clip->Length() : 0;
    // Negative starts are raised to 0, but there is no upper limit. In a clip of 2 seconds, 0.25
    // starts at 0.5 s; 1.5 gives 3 s, which Apply wraps to 1 s for a looping clip and holds at 2 s
    // for any other.
    time_ = std::max(0.0f, normalizedTime) * length;
    // Marks the animator as started, so a Play made before the first enabling is not replaced by
    // the default state in OnEnabled.
    started_ = true;
    stopped_ = false;
    // Sampling right away shows the new state's pose without waiting for the next OnFrame.
    Apply();
}

// State is cleared first, so without a controller, or with a default that names no state, the
// animator stays unstarted and the next OnEnabled tries again.
void Animator::Rebind() {
    started_ = false;
    current_.clear();
    time_ = 0;
    if (!controller || controller->states.empty()) return;
    const std::string& d = controller->defaultState.empty() ? controller->states.front().name : controller->defaultState;
    if (const AnimatorState* s = controller->Find(d)) {
        current_ = s->name;
        started_ = true;
        Apply();
    }
}

float Animator::NormalizedTime() const {
    // The state is looked up by name on each use instead of being kept as a pointer, so the public
    // controller can be swapped without leaving a stale one behind.
    const AnimatorState* s = controller ? controller->Find(current_) : nullptr;
    const float length = s && s->clip ? s->clip->Length() : 0;
    // A state without a clip or with no length counts as finished, which also avoids dividing by
    // zero.
    return length > 0 ? time_ / length : 1.0f;
}

bool Animator::IsPlaying() const {
    const AnimatorState* s = controller ? controller->Find(current_) : nullptr;
    if (!s || !s->clip || !IsActiveAndEnabled() || stopped_) return false;
    return s->clip->loop || time_ < s->clip->Length();
}

// Only an animator that has not started yet is bound here; after being disabled and enabled again
// it goes on from the time it had reached.
void Animator::OnEnabled() {
    if (!started_) Rebind();
}

void Animator::OnFrame() {
    const AnimatorState* s = controller ? controller->Find(current_) : nullptr;
    if (!s || !s->clip || stopped_) return;
    const float length = s->clip->Length();
    // Once past its end, a clip that does not loop is no longer written, so other code may change
    // the properties. The frame that crosses the end still samples it: at length 1, 0.98 plus 0.03
    // gives 1.01, which Apply holds to 1.
    if (!s->clip->loop && time_ >= length) return;
    // The speeds of animator and state multiply: a frame of 0.02 s at 2 and 0.5 advances 0.02 s.
    time_ += FrameTime(unscaledTime) * speed * s->speed;
    Apply();
}

void Animator::Apply() {
    const AnimatorState* s = controller ? controller->Find(current_) : nullptr;
    if (!s || !s->clip) return;
    const float length = s->clip->Length();
    // Wrapping is done on a copy, so time_ keeps the total that NormalizedTime reports: 2.5 s in a
    // looping clip of 1 s samples at 0.5 and reports 2.5.
    float t = time_;
    if (s->clip->loop && length > 0)
        t = std::fmod(t, length);
    else
        t = std::min(t, length);
    s->clip->SampleAt(GetGameObject(), t);
}

// ---- ClipAnimation ----

void ClipAnimation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // The first clip added is remembered as the fallback for Clip and OnEnabled while no main clip
    // is set.
    if (first_.empty()) first_ = clip->name;
    // The name is copied before the pointer is moved into the map.
    const std::string name = clip->name;
    // Only the clip is assigned, so adding another clip of the same name keeps the entry's time,
    // speed and playing flag.
    clips_[name].clip = std::move(clip);
}

void ClipAnimation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    main_ = clip->name;
    // Going through AddClip for a new name also lets this clip become the first one when there was
    // none.
    if (!State(main_)) AddClip(clip);
    clips_[main_].clip = std::move(clip);
}

std::shared_ptr<const AnimationClip> ClipAnimation::Clip() const {
    auto it = clips_.find(main_.empty() ? first_ : main_);
    return it == clips_.end() ? nullptr : it->second.clip;
}

ClipAnimation::ClipState* ClipAnimation::State(const std::string& name) {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

bool ClipAnimation::Play(const std::string& name) {
    ClipState* s = State(name);
    if (!s) {
        Log::Warning("clip animation on '" + GetGameObject().Name() + "': no clip '" + name + "'");
        return false;
    }
    // The other clips lose their playing flag but keep their time, so playing one of them later
    // resumes it; Stop is what rewinds.
    for (auto& [_, other] : clips_) other.playing = false;
    s->playing = true;
    // The pose is written at once, at a time held within the clip, while the state's own time is
    // left as it was.
    s->clip->SampleAt(GetGameObject(), std::clamp(s->time, 0.0f, s->clip->Length()));
    return true;
}

// Rewinds each clip without sampling, so the object keeps the pose it last had.
void ClipAnimation::Stop() {
    for (auto& [_, s] : clips_) {
        s.playing = false;
        s.time = 0;
    }
}

bool ClipAnimation::IsPlaying() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const auto& e) { return e.second.playing; });
}

bool ClipAnimation::IsPlaying(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second.playing;
}

void ClipAnimation::OnEnabled() {
    if (playOnEnable && !first_.empty()) Play(main_.empty() ? first_ : main_);
}

void ClipAnimation::OnFrame() {
    const float dt = FrameTime(unscaledTime);
    for (auto& [name, s] : clips_) {
        if (!s.playing || !s.clip) continue;
        s.time += dt * s.speed;
        const float length = s.clip->Length();
        const bool reversed = s.speed < 0;
        // A clip ends at the edge it is moving towards: 0 when its speed is negative, else its
        // length. At length 1, a time of 0.95 plus 0.1 gives 1.05, so the clip is sampled at
        // exactly 1 and its last pose is not missed.
        if (!s.clip->loop && (reversed ? s.time <= 0 : s.time >= length)) {
            s.clip->SampleAt(GetGameObject(), reversed ? 0.0f : length);
            s.playing = false;
            s.time = 0;
            continue;
        }
        float t = s.time;
        // fmod keeps the sign of its first argument, so adding the length and taking it again
        // brings a reversed loop into range: at length 1, -0.25 becomes 0.75 and 1.25 becomes
        // 0.25. The length check keeps a zero out of fmod, which would give NaN.
        if (s.clip->loop && length > 0) t = std::fmod(std::fmod(t, length) + length, length);
        s.clip->SampleAt(GetGameObject(), t);
    }
}

// ---- Template properties ----

void Animator::DescribeProperties(UIProperties<Animator>& p) {
    p.Field("unscaledTime", &Animator::unscaledTime).Field("speed", &Animator::speed);
    // [{"name", "clip", "speed"}]; the first state (or "default") plays when enabled.
    p.Custom("states", [](Animator& animator, const TemplateJson& v, TemplateBuild& b) {
        if (!v.is_array()) {
            b.Warn(std::string(b.Property()) + " wants a list of states");
            return false;
        }
        // The controller is held as const and may be shared, so a copy is extended and put in its
        // place. States already there are kept and the new ones follow them.
        auto controller = std::make_shared<AnimatorController>(animator.controller ? *animator.controller : AnimatorController{});
        for (const auto& s : v) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") || !s["clip"].is_string()) {
                b.Warn(std::string(b.Property()) + ": a state wants \"name\" and \"clip\"");
                // A bad entry costs only itself; the rest of the list is still added.
                continue;
            }
            auto clip = b.Library().Clip(s["clip"].get<std::string>());
            if (!clip) {
                b.Warn("no clip '" + s["clip"].get<std::string>() + "'");
                continue;
            }
            float speed = 1;
            if (s.contains("speed")) b.ReadFloat(s["speed"], speed, b.Property());
            controller->states.push_back({s["name"].get<std::string>(), std::move(clip), speed});
        }
        animator.controller = std::move(controller);
        animator.Rebind();
        return true;
    });
    // Works in either order with "states": set first, the name waits in a controller without
    // states, where Rebind stops early, and is found once the states arrive.
    p.With<std::string>("default", [](Animator& animator, std::string name) {
        auto controller = std::make_shared<AnimatorController>(animator.controller ? *animator.controller : AnimatorController{});
        controller->defaultState = std::move(name);
        animator.controller = std::move(controller);
        animator.Rebind();
    });
}

void ClipAnimation::DescribeProperties(UIProperties<ClipAnimation>& p) {
    p.Field("playOnEnable", &ClipAnimation::playOnEnable).Field("unscaledTime", &ClipAnimation::unscaledTime);
    p.Custom("clips", [](ClipAnimation& a, const TemplateJson& v, TemplateBuild& b) {
        if (!v.is_array()) {
            b.Warn(std::string(b.Property()) + " wants a list of clip names");
            return false;
        }
        for (const auto& n : v) {
            auto clip = n.is_string() ? b.Library().Clip(n.get<std::string>()) : nullptr;
            if (!clip)
                b.Warn("no clip '" + (n.is_string() ? n.get<std::string>() : n.dump()) + "'");
            else
                a.AddClip(std::move(clip));
        }
        return true;
    });
    p.Custom("clip", [](ClipAnimation& a, const TemplateJson& v, TemplateBuild& b) {
        std::string name;
        if (!b.ReadString(v, name, b.Property())) return false;
        auto clip = b.Library().Clip(name);
        if (!clip) {
            b.Warn("no clip '" + name + "'");
            return false;
        }
        a.SetClip(std::move(clip));
        return true;
    });
}

}  // namespace zel::engine::ui
