#pragma once
// Writes the camera's zoom level into the globe's two skin materials ("_ZoomLevel") for the maps
// whose shaders use it, from the first end of a switch to such a map until a map that does not.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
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

// The main camera controller's zoom: its level and its change event (new level, old level). The
// camera controller lives above the globe and fills this in when it is made.
struct ZelZoomSource {
    static inline std::function<float()> zoomLevel;
    static inline std::function<engine::Event<float, float>*()> zoomLevelChanged;
    static void Reset() {
        zoomLevel = {};
        zoomLevelChanged = {};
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
