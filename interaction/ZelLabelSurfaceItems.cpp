/*
 * Tells which renderer stands for each kind of label: the grid label keeps the one it has at
 * creation, the others look theirs up on their own object at each call.
 */
#include "interaction/ZelLabelSurfaceItems.h"

#include "engine/core/GameObject.h"
#include "engine/scene/MeshRenderer.h"

namespace zel {

engine::Renderer* ZelGeoLabelSurfaceItem::GetRenderer() const { return GetGameObject().GetComponent<engine::MeshRenderer>(); }

void ZelGridLabelSurfaceItem::OnCreated() {
    ZelLatLongSurfaceItem::OnCreated();
    // A renderer that is already set is kept.
    if (!textMeshRenderer.Get()) textMeshRenderer = GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
}

engine::Renderer* ZelGridLabelSurfaceItem::GetRenderer() const { return textMeshRenderer.Get(); }

engine::Renderer* ZelPrimordialGeoLabelSurfaceItem::GetRenderer() const {
    return GetGameObject().GetComponent<engine::MeshRenderer>();
}

engine::Renderer* ZelRegionLabelSurfaceItem::GetRenderer() const { return GetGameObject().GetComponent<engine::Renderer>(); }

}  // namespace zel
