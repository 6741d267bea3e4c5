#pragma once
// Makes an object on the globe pulse: its scale swings sinusoidally around its base size, in one of
// three modes (breathing alone, breathing with an outward lift while swollen, or a short rise first).
// An owner that wants it to stop sets bUpdateUntilOriginalSize: it breathes on until the swing is
// back at the base size, then disables itself, so it never stops in mid-swell.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zel {

class ZelLatLongSurfaceItemScalingComponent;

class ZelAnimatedObject : public engine::Component {
public:
    enum class eMode : int { breathing = 0, breathingAndWave = 1, raiseAndBreathing = 2 };

    eMode mode = eMode::breathing;
    float upperScale = 1.05f;
    float lowerScale = 0.95f;
    // Angular speed of the swing, radians per second.
    float breathingSpeed = 5.0f;
    // breathingAndWave: relative outward lift at upperScale.
    float m2_heightOffsetWhenMaxScale = 0.05f;
    // raiseAndBreathing: relative height to rise to, and the seconds the rise takes.
    float m3_raisedHeightOffset = 0.01f;
    float m3_raiseDuration = 0.4f;
    // -1 stands for unit scale; the scaling component keeps it at the zoom's size.
    float baseScaleOverride = -1.0f;
    bool bUpdateUntilOriginalSize = false;
    float timeOffset = 0.0f;
    float prevScale = 1.0f;
    // The scaling component on the same object, found at creation; may be absent.
    ZelLatLongSurfaceItemScalingComponent* optionalScalingComponent = nullptr;

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

    // The rest position: the scaling component's position at the current zoom level, else the
    // object's present local position.
    engine::Vec3 GetLocalPosition() const;
    void UpdateBreathing();

private:
    // The swing factor mapped from [-1, 1] onto [lowerScale, upperScale].
    float SwingFactor(float sine) const;
};

}  // namespace zel
