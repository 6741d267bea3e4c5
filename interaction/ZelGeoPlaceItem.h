#pragma once
// A place of the geography theme on the globe: a billboard showing its type's picture, drawn in
// the map modes its record names, and selectable by a tap.

#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Object.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel::engine {
class SpriteRenderer;
}

namespace zel {

class ZelGeoPlaceData;

// One picture per geography place type, in the order of the type's values.
struct GeoPlaceItemSettings {
    std::vector<std::shared_ptr<engine::Sprite>> geoTypeSprites;
};

class ZelGeoPlaceItem : public ZelBillboardSurfaceItem {
public:
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    GeoPlaceItemSettings geoPlaceItemSetting;
    // The record, owned by the content; bound once when the manager makes the item.
    ZelGeoPlaceData* GeoPlaceData = nullptr;
    bool isSelected = false;

    void OnCreated() override;
    engine::Renderer* GetRenderer() const override;
    // Binds the record: its place, its type's picture and the map modes it is drawn in.
    void SetGeoPlaceData(ZelGeoPlaceData& record);

    bool IsSelected() const { return isSelected; }
    engine::GameObject* GetSceneObject() const { return &GetGameObject(); }
    void OnSelected() { isSelected = true; }
    void OnDeselected() { isSelected = false; }
};

}  // namespace zel
