#pragma once
// Small pulsing effects: an outline whose distance swings and whose alpha cycles, and an image
// whose opacity cycles.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Tween.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine::ui {
class Image;
class Outline;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelAnimatedOutline>& p);
    // Radians of the swing per second of game time; 0 leaves the distance alone.
    float speed = 0.5f;
    float minEffectDistance = 1.0f;
    float maxEffectDistance = 4.0f;
    // Seconds of one fade; 0 means no alpha cycle.
    float alphaChangeDuration = 0.0f;
    float maxAlpha = 1.0f;
    float minAlpha = 0.0f;
    // The outline on the same object, found at creation.
    engine::WeakRef<engine::ui::Outline> TargetOutline;
    float currentEffectDistance = 0.0f;

    void OnCreated() override { CreatedByEngine(); }
    void OnEnabled() override;
    void OnStarted() override { RunCreation(); }
    void OnDisabled() override;
    void OnFrame() override;

protected:
    void OnCreation() override;

private:
    void StartAlphaCycle();
    engine::Routine AlphaCycle();
    engine::ui::TweenHandle alphaTween_;
    engine::RoutineHandle alphaRoutine_;
};

class ZelAnimatedImageTransparency : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelAnimatedImageTransparency>& p);
    float alphaChangeDuration = 0.0f;
    float maxAlpha = 1.0f;
    float minAlpha = 0.0f;
    // The image on the same object, found at creation.
    engine::WeakRef<engine::ui::Image> TargetImage;

    void OnCreated() override { CreatedByEngine(); }
    void OnEnabled() override;
    void OnStarted() override { RunCreation(); }
    void OnDisabled() override;

protected:
    void OnCreation() override;

private:
    void StartAlphaCycle();
    engine::Routine AlphaCycle();
    engine::ui::TweenHandle alphaTween_;
    engine::RoutineHandle alphaRoutine_;
};

}  // namespace zel
