#pragma once
// Zoom-driven fading: a group of renderings (the city layer, the coloured country surfaces, a
// geographic label, a grid line, a terrain particle cloud) takes an alpha from a curve of the zoom
// level and moves to a new alpha in steps of 0.05 s whenever the zoom changes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/core/CvnAnimationCurveAsset.h"

namespace zel::engine {
class Material;
class MeshRenderer;
class Renderer;
class Text3D;
}  // namespace zel::engine

namespace zel {

class ZelCameraController;
class ZelTerrainParticleFadableComponent;

class ZelFadableObject : public engine::Component {
public:
    static constexpr float kFadeStepSeconds = 0.05f;

    // None: the object keeps whatever alpha it has.
    std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset> zoomLevelToAlphaCurve;
    float fadeInDuration = 0.8f;
    float fadeOutDuration = 0.8f;
    bool disableFadeEffect = false;
    ZelCameraController* mainCameraController = nullptr;
    engine::Renderer* myRenderer = nullptr;
    float targetAlpha = 0;

    virtual float GetRenderComponentAlpha() = 0;
    virtual void SetRenderComponentAlpha(float alpha) = 0;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    virtual engine::Renderer* GetRenderer();
    // Base reaction: the renderer is drawn exactly while the alpha read back is above 0.
    virtual void OnRenderComponentAlphaChanged(float alpha);
    // Sets the alpha for a zoom level at once.
    virtual void ForceUpdateAlphaWithZoomLevel(float zoomLevel);

    // Listener of the camera controller's zoom event; (0, -1) is the start-of-scene notice.
    void OnZoomLevelChanged(float newLevel, float oldLevel);
    bool IsFading() const { return fadeRoutine_.IsRunning(); }

protected:
    engine::Routine FadeRoutine(float duration);

private:
    engine::RoutineHandle fadeRoutine_;
};

// The city layer: the shared dot material's alpha and the signed cities' signs; hidden at 0.
class ZelCitySurfaceItemsFadingControl : public ZelFadableObject {
public:
    engine::GameObject* markersRoot = nullptr;
    // Found on first need: the shared material of the first sprite renderer under the root's first child.
    std::shared_ptr<engine::Material> dotSharedMaterial;
    float currentAlpha = 1;
    // Gives the signs of the cities that carry one the alpha (the city items fill it).
    std::function<void(float alpha)> setVisibleSignsAlpha;

    float GetRenderComponentAlpha() override;
    void SetRenderComponentAlpha(float alpha) override;
    void OnRenderComponentAlphaChanged(float alpha) override;

private:
    engine::Material* DotMaterial();
};

// The country layer's coloured surfaces, one shared material per colour.
class ZelColoredSurfacesFadingControl : public ZelFadableObject {
public:
    std::vector<std::shared_ptr<engine::Material>> sharedColorSurfaceMaterials;
    float currentAlpha = 1;

    void UpdateSharedColorSurfaceMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
        sharedColorSurfaceMaterials = std::move(materials);
    }
    float GetRenderComponentAlpha() override;
    void SetRenderComponentAlpha(float alpha) override;
};

// A geographic label's text.
class ZelGeoLabelFadableComponent : public ZelFadableObject {
public:
    engine::Text3D* text = nullptr;
    void OnCreated() override;
    float GetRenderComponentAlpha() override;
    void SetRenderComponentAlpha(float alpha) override;
};

// A grid line: its own material's colour, the mesh drawn only while the alpha is above 0.
class ZelGridLineFadableComponent : public ZelFadableObject {
public:
    std::string lineMaterialColorPropertyName = "_Color";
    std::shared_ptr<engine::Material> itemMaterial;
    engine::MeshRenderer* mr = nullptr;

    void OnCreated() override;
    float GetRenderComponentAlpha() override;
    void SetRenderComponentAlpha(float alpha) override;
    void OnRenderComponentAlphaChanged(float alpha) override;
};

// A terrain particle cloud (the globe's decoration), faded through its material's alpha property.
class ZelTerrainParticleFading : public ZelFadableObject {
public:
    ZelTerrainParticleFadableComponent* cloud = nullptr;
    void OnCreated() override;
    float GetRenderComponentAlpha() override;
    void SetRenderComponentAlpha(float alpha) override;
    engine::Renderer* GetRenderer() override;
};

}  // namespace zel
