/*
 * Turns the camera's zoom level into an alpha and walks a rendering to it. A zoom event enters
 * OnZoomLevelChanged, which evaluates the curve and then either sets the alpha at once or starts
 * FadeRoutine. The base code follows each alpha it sets with OnRenderComponentAlphaChanged, which
 * stops the drawing at 0 or below. The subclasses say where the alpha is kept, and answer -1 when
 * they have found no target to fade.
 */
#include "interaction/ZelFadableObject.h"

#include <cmath>

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text3D.h"
#include "frame/ZelSignals.h"
#include "globe/ZelTerrainParticleFadableComponent.h"
#include "interaction/ZelCameraController.h"

namespace zel {

using namespace engine;

// ---- the base ----

void ZelFadableObject::OnCreated() {
    // The controller on the main camera is preferred; the search through the scene only serves
    // when there is none.
    if (Camera* main = Camera::Main()) mainCameraController = main->GetGameObject().GetComponent<ZelCameraController>();
    if (!mainCameraController) mainCameraController = Objects::FindFirst<ZelCameraController>(true);
    myRenderer = GetRenderer();
}

void ZelFadableObject::OnEnabled() {
    // disableFadeEffect is read both here and in OnDisabled, so it must hold the same value at
    // both for the listener to be added and removed in pairs.
    if (!disableFadeEffect && mainCameraController) mainCameraController->onZoomLevelChanged.AddListener(this, &ZelFadableObject::OnZoomLevelChanged);
}

void ZelFadableObject::OnDisabled() {
    if (!disableFadeEffect && mainCameraController)
        mainCameraController->onZoomLevelChanged.RemoveListener(this, &ZelFadableObject::OnZoomLevelChanged);
    // A fade under way would show its renderer again; the object catches up at the next change.
    StopRoutine(fadeRoutine_);
}

Renderer* ZelFadableObject::GetRenderer() { return GetGameObject().GetComponent<Renderer>(); }

void ZelFadableObject::OnRenderComponentAlphaChanged(float) {
    if (!myRenderer) return;
    // The alpha is read back instead of taken from the argument, so an object without a target,
    // which answers -1, is not drawn.
    const bool drawn = GetRenderComponentAlpha() > 0;
    if (myRenderer->IsEnabled() != drawn) myRenderer->SetEnabled(drawn);
}

void ZelFadableObject::ForceUpdateAlphaWithZoomLevel(float zoomLevel) {
    if (!zoomLevelToAlphaCurve) return;
    const float alpha = zoomLevelToAlphaCurve->curve.Evaluate(zoomLevel);
    SetRenderComponentAlpha(alpha);
    OnRenderComponentAlphaChanged(alpha);
}

void ZelFadableObject::OnZoomLevelChanged(float newLevel, float oldLevel) {
    if (!zoomLevelToAlphaCurve) return;
    const float current = GetRenderComponentAlpha();
    const float target = zoomLevelToAlphaCurve->curve.Evaluate(newLevel);
    // An old level of -1 means there is no earlier zoom to fade from, so the alpha jumps to its
    // target.
    if (oldLevel == -1.0f) {
        SetRenderComponentAlpha(target);
        OnRenderComponentAlphaChanged(target);
        return;
    }
    // Equal alphas start nothing and leave a running fade going.
    if (current == target) return;
    // The old fade must end before targetAlpha changes: it reads that member at every step, and
    // two fades would both add their steps to the same alpha.
    StopRoutine(fadeRoutine_);
    targetAlpha = target;
    // The duration covers the whole way however short it is: a fade-in from 0.9 to 1 takes as long
    // as one from 0 to 1.
    fadeRoutine_ = StartRoutine(FadeRoutine(current > target ? fadeOutDuration : fadeInDuration));
}

Routine ZelFadableObject::FadeRoutine(float duration) {
    const float from = GetRenderComponentAlpha();
    const float difference = targetAlpha - from;
    // The sign lets one test serve both directions. Fading from 1 to 0 it is -1: at 0.25 the test
    // gives (0 - 0.25) * -1 = 0.25 and the fade goes on, at -0.01 it gives -0.01 and the fade
    // ends.
    const float sign = difference >= 0 ? 1.0f : -1.0f;
    // Nothing to fade (no time, no distance): the target is set at once.
    if (!(duration > 0) || difference == 0) {
        SetRenderComponentAlpha(targetAlpha);
        OnRenderComponentAlphaChanged(targetAlpha);
        co_return;
    }
    // From 1 to 0 in 0.8 s this is about -0.0625, so the fade takes some sixteen steps.
    const float step = difference / duration * kFadeStepSeconds;
    co_await WaitSeconds{kFadeStepSeconds};
    for (;;) {
        const float before = GetRenderComponentAlpha();
        // Each step builds on the alpha read back, so a value set elsewhere in the meantime is
        // carried on from, not overwritten by a precomputed one.
        const float alpha = before + step;
        SetRenderComponentAlpha(alpha);
        OnRenderComponentAlphaChanged(alpha);
        const float readBack = GetRenderComponentAlpha();
        // Reached or overshot, or nothing takes the alpha (it reads back unchanged): end on the
        // target. Ending on an exact arrival keeps a fade-out from hiding the city layer one step
        // before the fade ends.
        if ((targetAlpha - readBack) * sign <= 0 || readBack == before) {
            // The last step may have gone past the target, for example slightly below 0, so the
            // exact value is written over it.
            SetRenderComponentAlpha(targetAlpha);
            OnRenderComponentAlphaChanged(targetAlpha);
            co_return;
        }
        co_await WaitSeconds{kFadeStepSeconds};
    }
}

// ---- the city layer ----

Material* ZelCitySurfaceItemsFadingControl::DotMaterial() {
    // While no material is known each call looks again, so markers added under the root later are
    // still found. Once found, the material is kept.
    if (!dotSharedMaterial && markersRoot && markersRoot->GetTransform().ChildCount() > 0) {
        GameObject& first = markersRoot->GetTransform().GetChild(0)->GetGameObject();
        auto renderers = first.GetComponentsInChildren<SpriteRenderer>(true);
        if (!renderers.empty()) dotSharedMaterial = renderers.front()->SharedMaterial();
    }
    return dotSharedMaterial.get();
}

float ZelCitySurfaceItemsFadingControl::GetRenderComponentAlpha() {
    Material* m = DotMaterial();
    return m ? m->GetColor(Material::kColor).a : -1.0f;
}

void ZelCitySurfaceItemsFadingControl::SetRenderComponentAlpha(float alpha) {
    currentAlpha = alpha;
    if (Material* m = DotMaterial()) {
        Color c = m->GetColor(Material::kColor);
        c.a = alpha;
        m->SetColor(Material::kColor, c);
    }
    // The signs get the alpha even while no dot material has been found.
    if (setVisibleSignsAlpha) setVisibleSignsAlpha(alpha);
}

void ZelCitySurfaceItemsFadingControl::OnRenderComponentAlphaChanged(float alpha) {
    if (!markersRoot) return;
    // The whole root is switched, not a single renderer, so everything below it goes with the
    // dots.
    if (alpha <= 0) {
        markersRoot->SetActive(false);
    } else {
        markersRoot->SetActive(true);
        // Sent for each positive alpha, thus at every step of a fade and not only when the root
        // comes back.
        Signals::Get<SurfaceItemsForceDirtySignal>().Dispatch();
    }
}

// ---- coloured surfaces ----

float ZelColoredSurfacesFadingControl::GetRenderComponentAlpha() {
    // The first material speaks for all, since SetRenderComponentAlpha gives them the same alpha.
    // If it is null the answer is -1 even when later ones exist.
    if (sharedColorSurfaceMaterials.empty() || !sharedColorSurfaceMaterials.front()) return -1.0f;
    return sharedColorSurfaceMaterials.front()->GetColor(Material::kColor).a;
}

void ZelColoredSurfacesFadingControl::SetRenderComponentAlpha(float alpha) {
    currentAlpha = alpha;
    for (const auto& m : sharedColorSurfaceMaterials) {
        if (!m) continue;
        Color c = m->GetColor(Material::kColor);
        c.a = alpha;
        m->SetColor(Material::kColor, c);
    }
}

// ---- labels ----

void ZelGeoLabelFadableComponent::OnCreated() {
    text = GetGameObject().GetComponent<Text3D>();
    ZelFadableObject::OnCreated();
}

// Without a text the -1 makes the base reaction switch the renderer off.
float ZelGeoLabelFadableComponent::GetRenderComponentAlpha() { return text ? text->TextColor().a : -1.0f; }

void ZelGeoLabelFadableComponent::SetRenderComponentAlpha(float alpha) {
    if (!text) return;
    Color c = text->TextColor();
    c.a = alpha;
    text->SetColor(c);
}

// ---- grid lines ----

void ZelGridLineFadableComponent::OnCreated() {
    mr = GetGameObject().GetComponent<MeshRenderer>();
    if (mr) itemMaterial = mr->GetMaterial();
    ZelFadableObject::OnCreated();
}

float ZelGridLineFadableComponent::GetRenderComponentAlpha() {
    // Reading and writing must use the same property name; otherwise the alpha reads back
    // unchanged and FadeRoutine ends after one step.
    return itemMaterial ? itemMaterial->GetColor(lineMaterialColorPropertyName).a : -1.0f;
}

void ZelGridLineFadableComponent::SetRenderComponentAlpha(float alpha) {
    if (!itemMaterial) return;
    Color c = itemMaterial->GetColor(lineMaterialColorPropertyName);
    c.a = alpha;
    itemMaterial->SetColor(lineMaterialColorPropertyName, c);
}

void ZelGridLineFadableComponent::OnRenderComponentAlphaChanged(float alpha) {
    // Here the passed alpha decides, not the one read back as in the base, so a line without a
    // material is still drawn for a positive alpha.
    if (mr && mr->IsEnabled() != (alpha > 0)) mr->SetEnabled(alpha > 0);
}

// ---- terrain particles ----

void ZelTerrainParticleFading::OnCreated() {
    // The cloud must be found before the base method runs, because that calls GetRenderer, which
    // without a cloud falls back to the object's own renderer.
    cloud = GetGameObject().GetComponent<ZelTerrainParticleFadableComponent>();
    ZelFadableObject::OnCreated();
}

float ZelTerrainParticleFading::GetRenderComponentAlpha() { return cloud ? cloud->GetRenderComponentAlpha() : -1.0f; }

void ZelTerrainParticleFading::SetRenderComponentAlpha(float alpha) {
    if (cloud) cloud->SetRenderComponentAlpha(alpha);
}

Renderer* ZelTerrainParticleFading::GetRenderer() { return cloud ? cloud->GetRenderer() : ZelFadableObject::GetRenderer(); }

}  // namespace zel
