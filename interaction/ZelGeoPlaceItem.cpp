/*
 * Ties a geography record to its billboard on the globe, copying the record's place, picture and
 * draw condition into the item.
 */
#include "interaction/ZelGeoPlaceItem.h"

#include "content/ZelGeoPlaceData.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SpriteRenderer.h"

namespace zel {

void ZelGeoPlaceItem::OnCreated() {
    ZelBillboardSurfaceItem::OnCreated();
    if (!spriteRenderer.Get()) spriteRenderer = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

engine::Renderer* ZelGeoPlaceItem::GetRenderer() const { return spriteRenderer.Get(); }

void ZelGeoPlaceItem::SetGeoPlaceData(ZelGeoPlaceData& record) {
    GeoPlaceData = &record;
    SetLatlong({record.latitude, record.longitude});
    // As an unsigned index, a negative type becomes huge and fails the bound check like any type
    // beyond the list, leaving no picture.
    const auto type = static_cast<std::size_t>(record.type);
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get())
        renderer->sprite = type < geoPlaceItemSetting.geoTypeSprites.size() ? geoPlaceItemSetting.geoTypeSprites[type] : nullptr;
    geoEarthModeDrawCondition = record.drawCondition;
    record.placeItem = this;
}

}  // namespace zel
