#pragma once
// Writes the camera's zoom level into the globe's two skin materials ("_ZoomLevel") for the maps
// whose shaders use it, from the first end of a switch to such a map until a map that does not.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/assets/Material.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"

#include <functional>
#include <memory>

namespace zel {

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// What the zoom-driven looks need of the main camera controller, which lives above the globe
// (engine::Services): its zoom level and its change event (new level, old level).
struct ZelEarthVisualControlServices {
    static constexpr const char* kConsumer = "ZelEarthVisualControl";
    static const ZelEarthVisualControlServices& Get() { return engine::Services::Get<ZelEarthVisualControlServices>(); }
    std::function<float()> zoomLevel;
    std::function<engine::Event<float, float>*()> zoomLevelChanged;
    template <class Check>
    void Describe(Check& check) const {
        check("zoomLevel", zoomLevel)("zoomLevelChanged", zoomLevelChanged);
    }
};

class ZelEarthVisualControl : public ZelManagerBase {
public:
    using eEarthMapType = ZelEarthGeoManagerTypes::eEarthMapType;
    static constexpr const char* kZoomLevelProperty = "_ZoomLevel";

    // Editor: the maps whose skins take the zoom level.
    eEarthMapType mapsUseZoomLevel = eEarthMapType::None;

    // The camera's zoom level, or -1 while no camera controller is known.
    static float CurrentZoomLevel();
    bool IsReady() const { return ready_; }

    void AddListeners() override;
    void OnZoomLevelChanged(float newLevel, float oldLevel);

private:
    void UpdateOnLoadEarthMapEnded(eEarthMapType map, int index);
    void UpdateOnGameSceneIsLeaving();
    void Unsubscribe();

    engine::Event<float, float>* zoomEvent_ = nullptr;
    std::shared_ptr<engine::Material> left_;
    std::shared_ptr<engine::Material> right_;
    bool ready_ = false;
};

// Writes the camera's zoom level into the star field's own material ("_ZoomLevel") while the scene runs.
class ZelParticleStarVisualControl : public ZelManagerBase {
public:
    // Editor: the star field; without one the control stays idle.
    engine::WeakRef<engine::ParticleSystem> starParticleSystem;

    static float CurrentZoomLevel() { return ZelEarthVisualControl::CurrentZoomLevel(); }
    const std::shared_ptr<engine::Material>& StarMaterial() const { return material_; }

    void AddListeners() override;
    void OnZoomLevelChanged(float newLevel, float oldLevel);

private:
    void UpdateOnGameSceneIsPreparingForStart();
    void UpdateOnGameSceneIsLeaving();
    void Unsubscribe();

    engine::Event<float, float>* zoomEvent_ = nullptr;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace zel
