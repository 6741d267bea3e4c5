#pragma once
// A city on the globe: a dot (capital or normal) and, while the surface item manager counts it
// among the visible cities, a name sign taken from the manager's pool. A sign lifts its name panel
// on a stick (the handle) whose height the manager's overlap step changes.

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "globe/Rect.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel::engine {
class GameObject;
class SpriteRenderer;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class CanvasGroup;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace zel::engine::ui
namespace Corvana::Core {
class CvnObjectPool;
}

namespace zel {

class ZelCityData;
class ZelCitySurfaceItemSignage;

// One style of sign (normal or capital), set on the sign's template.
struct CitySignageSetting {
    // The whole sign of this style, the stick that lifts the name panel, and the panel.
    engine::WeakRef<engine::GameObject> root;
    engine::WeakRef<engine::GameObject> handle;
    engine::WeakRef<engine::GameObject> panel;
    engine::WeakRef<engine::ui::Text> textMesh;
    // Marker objects at the sign's corners.
    engine::WeakRef<engine::GameObject> topRightPoint;
    engine::WeakRef<engine::GameObject> bottomLeftPoint;
    engine::WeakRef<engine::ui::Button> signageButton;
    engine::Vec3 signageLocalPosition{0};
    engine::Vec3 signageLocalEulerRotation{0};
    engine::Vec3 signageLocalScale{1};
    // The handle's height is its layout element's preferred height.
    float defaultHandleHeight = 0;
    float minHandleHeight = 0;
    float maxHandleHeight = 0;
    float singleCharWidth = 22;
    float padding = 10;
};

class ZelCitySurfaceItem : public ZelLatLongSurfaceItem {
public:
    std::shared_ptr<engine::Sprite> normalCityDotSprite;
    std::shared_ptr<engine::Sprite> capitalCityDotSprite;
    engine::WeakRef<engine::SpriteRenderer> dotSpriteRenderer;
    // The record, owned by the content; set by the manager when it makes the item.
    const ZelCityData* CityData = nullptr;
    engine::WeakRef<ZelCitySurfaceItemSignage> attachedSignage;
    // The first sprite renderer on the item or below it, found at creation.
    engine::WeakRef<engine::SpriteRenderer> sr;

    // The city manager's pool of signs (none outside the globe scene).
    static Corvana::Core::CvnObjectPool* SignagesPool();

    void OnCreated() override;
    engine::Renderer* GetRenderer() const override;

    // Takes a free sign from the pool (never an extra one); nothing when it has one or none is free.
    void AttachSignage();
    // Gives the sign back to the pool.
    void RemoveSignage();
    void UpdateCityDotSprite();
    // Screen pixels; the zero rectangle without a sign.
    Rect GetSignageScreenSpaceRect() const;
    void SetSignageAlpha(float alpha);
    void ApplyOffsetToCurrentHeight(float offset);
    float GetCurrentHeight() const;
    float GetDefaultHeight() const;
    bool IsCapital() const;
};

// The pooled name sign of a city.
class ZelCitySurfaceItemSignage : public engine::Component {
public:
    CitySignageSetting normalCitySignageSettings;
    CitySignageSetting capitalCitySignageSettings;
    engine::WeakRef<ZelCitySurfaceItem> parentItem;
    engine::WeakRef<engine::ui::CanvasGroup> canvasGroup;

    // The parent city's record, or none.
    const ZelCityData* CityData() const;

    // Finds the canvas group (alpha 0 until attached) and listens to both styles' buttons.
    void OnCreated() override;

    // Parents the sign under its city, picks the style, names it and sets the default height and
    // the city layer's alpha.
    void UpdateWhenAttached();
    // Screen pixels from the corner points; the zero rectangle without parent.
    Rect GetScreenSpaceRect() const;
    void SetCanvasAlpha(float alpha);
    // The new handle height, clamped to the style's limits; -1 without parent or layout element.
    float ApplyOffsetToCurrentHeight(float offset);
    // 0 without parent or layout element.
    float GetCurrentHeight() const;
    float GetDefaultHeight() const;
    // Padding on both sides and one character width per character of the name.
    float CalculateWidth() const;
    void SetToDefaultHeight();
    // The setting of the parent's style, none without parent.
    const CitySignageSetting* GetCurrentSetting() const;
    void OnSignageClicked() {}

private:
    engine::ui::LayoutElement* HandleLayout() const;
};

}  // namespace zel
