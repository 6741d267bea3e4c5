#pragma once
// Keyframed property animation for UI objects: a clip holds curves that drive named properties of
// the object or of its children by path ("alpha" of a canvas group, "scale", "position.y",
// "color.a"...); an Animator plays named states of a controller (a clip with a speed and loop
// flag each) and records what it was asked to play; a ClipAnimation plays clips by name with a
// time and speed per clip. Both advance in OnFrame by the engine's (scaled or real) frame time.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"

namespace zel::engine {
class GameObject;
}

namespace zel::engine::ui {

template <class C>
class UIProperties;

// Writes one animated value to an object. Properties: "alpha" (canvas group, else graphic alpha),
// "color.r" / ".g" / ".b" / ".a" (graphic), "scale" (uniform x and y), "scale.x", "scale.y",
// "position.x", "position.y" (anchored position), "size.x", "size.y" (size delta), "rotation"
// (degrees about the screen axis), "fillAmount" (image), "active" (>= 0.5 is active).
using AnimatedSetter = std::function<void(GameObject&, float)>;
// Registers another property (app components); replaces one of the same name.
void RegisterAnimatedProperty(const std::string& name, AnimatedSetter setter);
bool IsAnimatedProperty(const std::string& name);

struct AnimationBinding {
    // Child names from the animated object, "" for the object itself.
    std::string path;
    std::string property;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    // Seconds; 0 means the last key of the longest curve.
    float length = 0;
    bool loop = false;
    std::vector<AnimationBinding> bindings;

    float Length() const;
    // Writes every binding's value at a time of the clip.
    void SampleAt(GameObject& root, float time) const;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    // Played when the animator is enabled; the first state when empty.
    std::string defaultState;
    const AnimatorState* Find(const std::string& name) const;
};

class Animator : public Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<Animator>& p);
    std::shared_ptr<const AnimatorController> controller;
    // Advance by real time, ignoring the time scale.
    bool unscaledTime = false;
    float speed = 1;

    // Starts a state from a normalised time (0..1); an empty name restarts the current state; an
    // unknown name is logged and ignored.
    void Play(const std::string& state, float normalizedTime = 0);
    // Stops playback where it is (Play resumes).
    void Stop() { stopped_ = true; }
    // Back to the default state at its start, as when first enabled.
    void Rebind();
    const std::string& CurrentState() const { return current_; }
    // Time in the state divided by its clip's length (grows past 1 for looping clips).
    float NormalizedTime() const;
    bool IsPlaying() const;
    // Every state name Play was asked for, in order (for tests and diagnostics).
    const std::vector<std::string>& PlayedStates() const { return played_; }

    void OnEnabled() override;
    void OnFrame() override;

private:
    void Apply();
    std::string current_;
    float time_ = 0;
    bool started_ = false;
    bool stopped_ = false;
    std::vector<std::string> played_;
};

// Clips played by name, each with its own time and speed.
class ClipAnimation : public Component {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(UIProperties<ClipAnimation>& p);
    struct ClipState {
        std::shared_ptr<const AnimationClip> clip;
        float time = 0;
        float speed = 1;
        bool playing = false;
    };
    bool playOnEnable = false;
    bool unscaledTime = false;

    void AddClip(std::shared_ptr<const AnimationClip> clip);
    // The component's own clip (added when new), the one Play() without a name plays.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> Clip() const;
    bool Play() { return Play(main_); }
    ClipState* State(const std::string& name);
    // Every clip's state, by clip name.
    std::map<std::string, ClipState>& States() { return clips_; }
    // Stops the others and plays this one from its state's time; false for an unknown name.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    void OnEnabled() override;
    void OnFrame() override;

private:
    std::map<std::string, ClipState> clips_;
    std::string first_;
    std::string main_;
};

}  // namespace zel::engine::ui
