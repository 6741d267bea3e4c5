/*
 * Forwards zoom changes from the camera's event to material properties, for the globe skins and
 * for the star field. Both controls follow the same path: a scene or map signal fetches the event
 * through the services, subscribes the control and picks up the materials, and the zoom handler
 * then writes into them. When the scene leaves, both drop their subscription.
 */
#include "globe/ZelEarthVisualControl.h"

#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthEnumExtensions.h"
#include "globe/ZelEarthGeoManager.h"

namespace zel {

using namespace engine;

float ZelEarthVisualControl::CurrentZoomLevel() {
    const auto& zoomLevel = ZelEarthVisualControlServices::Get().zoomLevel;
    // Calling an empty std::function would throw, hence the test.
    return zoomLevel ? zoomLevel() : -1.0f;
}

void ZelEarthVisualControl::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelEarthVisualControl::UpdateOnGameSceneIsLeaving);
    Signals::Get<LoadEarthMapEndedSignal>().AddListener(this, &ZelEarthVisualControl::UpdateOnLoadEarthMapEnded);
}

void ZelEarthVisualControl::Unsubscribe() {
    if (zoomEvent_) zoomEvent_->RemoveListener(this, &ZelEarthVisualControl::OnZoomLevelChanged);
}

void ZelEarthVisualControl::UpdateOnLoadEarthMapEnded(eEarthMapType map, int) {
    // The event pointer is fetched once and then kept; while the service is not filled in, the
    // next map load tries again.
    if (const auto& changed = ZelEarthVisualControlServices::Get().zoomLevelChanged; !zoomEvent_ && changed) zoomEvent_ = changed();
    MeshRenderer* renderer = ZelEarthGeoManager::Instance ? ZelEarthGeoManager::Instance->EarthMeshRenderer() : nullptr;
    // Removing the listener before the decision below keeps a second zoom map from subscribing
    // twice, and ends the updates when the new map does not use the zoom level.
    Unsubscribe();
    if (ZelDeviceManager::HasA8 && EarthMapTypeFlagExtension::HasMapType(mapsUseZoomLevel, map) && renderer) {
        ready_ = true;
        const auto& materials = renderer->SharedMaterials();
        // Slot 0 is the western half and slot 1 the eastern. A missing slot gives null, which the
        // zoom handler tests for.
        left_ = materials.size() > 0 ? materials[0] : nullptr;
        right_ = materials.size() > 1 ? materials[1] : nullptr;
        if (zoomEvent_) zoomEvent_->AddListener(this, &ZelEarthVisualControl::OnZoomLevelChanged);
    } else {
        left_ = nullptr;
        right_ = nullptr;
    }
}

void ZelEarthVisualControl::OnZoomLevelChanged(float newLevel, float) {
    // The halves are written together or not at all, so they cannot show different zoom levels.
    if (!left_ || !right_) return;
    left_->SetFloat(kZoomLevelProperty, newLevel);
    right_->SetFloat(kZoomLevelProperty, newLevel);
}

void ZelEarthVisualControl::UpdateOnGameSceneIsLeaving() { Unsubscribe(); }

void ZelParticleStarVisualControl::AddListeners() {
    ZelManagerBase::AddListeners();
    Signals::Get<GameSceneIsLeaving>().AddListener(this, &ZelParticleStarVisualControl::UpdateOnGameSceneIsLeaving);
    Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &ZelParticleStarVisualControl::UpdateOnGameSceneIsPreparingForStart);
}

void ZelParticleStarVisualControl::Unsubscribe() {
    if (zoomEvent_) zoomEvent_->RemoveListener(this, &ZelParticleStarVisualControl::OnZoomLevelChanged);
}

void ZelParticleStarVisualControl::UpdateOnGameSceneIsPreparingForStart() {
    if (const auto& changed = ZelEarthVisualControlServices::Get().zoomLevelChanged; !zoomEvent_ && changed) zoomEvent_ = changed();
    ParticleSystem* stars = starParticleSystem.Get();
    if (!stars) return;
    // As for the skins, this keeps a repeated scene start from adding the listener twice.
    Unsubscribe();
    if (zoomEvent_) zoomEvent_->AddListener(this, &ZelParticleStarVisualControl::OnZoomLevelChanged);
    if (auto* renderer = stars->Renderer()) material_ = renderer->GetMaterial();
}

void ZelParticleStarVisualControl::OnZoomLevelChanged(float newLevel, float) {
    // The star field is held weakly and may be gone by the time the event fires, so it is tested
    // again along with the material.
    if (starParticleSystem && material_) material_->SetFloat(ZelEarthVisualControl::kZoomLevelProperty, newLevel);
}

void ZelParticleStarVisualControl::UpdateOnGameSceneIsLeaving() { Unsubscribe(); }

}  // namespace zel
