#pragma once
// A keyframed curve: cubic Hermite segments between keys, clamped to the first and last key's
// values outside them; evaluated in single precision.

#include <vector>

namespace zel::engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes entering and leaving the key; an infinite slope holds the value until the next key.
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 without keys; the only key's value with one.
    float Evaluate(float time) const;

    // Keys are kept sorted by time.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace zel::engine
