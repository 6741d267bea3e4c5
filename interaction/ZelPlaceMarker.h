#pragma once
// Knowledge place and dinosaur markers: camera-facing sprites standing on the globe at their
// record's latitude and longitude that grow and shrink with the zoom, can be tapped, and fill the
// heading window of the selected item, whose root button opens the item's details window (first
// offering the content-pack download while the item's content is still to be downloaded).

#include <functional>

#include "content/ZelContentEnums.h"
#include "content/ZelSpriteAsset.h"
#include "engine/core/Services.h"
#include "engine/core/Routine.h"
#include "engine/core/Tasks.h"
#include "frame/ZelSharedEnums.h"
#include "interaction/ZelHeadingPanelDataBinding.h"
#include "interaction/ZelLatLongSurfaceItemScalingComponent.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelSurfaceItem.h"

namespace zel::engine {
class SpriteRenderer;
}

namespace zel {

class ZelAnimatedObject;
class ZelPlaceData;
class ZelDinosaurPlaceData;

// Shared by both marker kinds: selection state, the sprite, the breathing, the blink.
class ZelMarkerBase : public ZelBillboardSurfaceItem, public IZelSelectable, public IZelMainHeadingPanelDataBinding {
public:
    ZelLatLongSurfaceItemScalingComponent* ScalingComponent = nullptr;
    ZelAnimatedObject* ao = nullptr;
    engine::SpriteRenderer* sr = nullptr;
    bool isSelected = false;

    bool IsSelected() const override { return isSelected; }
    engine::GameObject* GetSceneObject() override;
    std::function<void()> HeadingPanelRootButtonClickAction() override;
    void OnCreated() override;
    engine::Renderer* GetRenderer() const override;

    // Toggles the sprite every `speed` seconds for `duration` seconds, then leaves it shown.
    void BlinkMarker(float duration, float speed);
    virtual void OnHeadingWindowRootButtonClicked() = 0;

    // Once the pending size is known: nothing (or an unknown amount, -1) runs `open`; anything
    // else shows a one-button dialog with `message` whose button opens the content-pack download.
    // A failed query opens nothing and is logged.
    static void GateOnDownloadSize(engine::Future<std::int64_t> pendingBytes, const char* message, std::function<void()> open);

protected:
    // Breathing starts on selection; on deselection it runs on until back at the resting size.
    void StartBreathing();
    void StopBreathingAtRestingSize();

private:
    engine::Routine BlinkRoutine(float duration, float speed);
    engine::RoutineHandle blinkRoutine_;
};

class ZelPlaceMarker : public ZelMarkerBase {
public:
    eZelPlaceCategory MarkerType = eZelPlaceCategory::Country;
    ZelPlaceData* PlaceData = nullptr;

    void OnSelected() override;
    void OnDeselected() override;
    HeadingPanelUiParameters ShowInHeadingPanelUiParameters() override;
    void OnHeadingWindowRootButtonClicked() override;
    // True when the record has at least one animated marker sprite.
    bool HasAnimation() const;

    // Selects the record's marker and opens its details window.
    static void OpenPlaceItemDetailsWindow(ZelPlaceData& place);
    // Asks how much of the record's content is still to be downloaded: nothing (or an unknown
    // amount) opens the details window, anything else offers the content-pack download instead.
    static void OpenDetailsAfterDownloadCheck(ZelPlaceData& place);
};

// The primordial theme's diet badges (they belong to the primordial overlays).
struct ZelDinosaurPlaceMarker_DietSprites {
    ZelSpriteAsset carnivoreSprite, herbivoreSprite, piscivoreSprite;
};

// What the dinosaur markers need of the primordial overlays, which live above (engine::Services).
struct ZelDinosaurPlaceMarkerServices {
    static constexpr const char* kConsumer = "ZelDinosaurPlaceMarker";
    static const ZelDinosaurPlaceMarkerServices& Get() { return engine::Services::Get<ZelDinosaurPlaceMarkerServices>(); }
    // The diet badges, or none.
    std::function<const ZelDinosaurPlaceMarker_DietSprites*()> dietSprites;
    template <class Check>
    void Describe(Check& check) const {
        check("dietSprites", dietSprites);
    }
};

class ZelDinosaurPlaceMarker : public ZelMarkerBase {
public:
    using DietSprites = ZelDinosaurPlaceMarker_DietSprites;

    ZelDinosaurPlaceData* PlaceData = nullptr;

    void OnSelected() override;
    void OnDeselected() override;
    HeadingPanelUiParameters ShowInHeadingPanelUiParameters() override;
    void OnHeadingWindowRootButtonClicked() override;
    // Loads the record's marker picture onto the sprite; announces it once shown.
    void StartLoadingMarkerSprite();
    void BindData(ZelDinosaurPlaceData& data);

    // The two badges for a diet (omnivores: herbivore first, carnivore second).
    static std::pair<ZelSpriteAsset, ZelSpriteAsset> DietBadges(eDinosaurDiet diet, const DietSprites* sprites);
    static void OpenDinosaurPlaceItemDetailsWindow(ZelDinosaurPlaceData& place);
    static void OpenDetailsAfterDownloadCheck(ZelDinosaurPlaceData& place);
};

// Marker sizes add the record's scale and offset; a selected still-sprite marker is sized by its
// breathing instead.
class ZelPlaceMarkerScalingComponent : public ZelLatLongSurfaceItemScalingComponent {
public:
    ZelPlaceMarker* placeMarker = nullptr;
    void OnCreated() override;
    float GetItemAdditionalScaling() const override;
    float GetItemAdditionalOffset() const override;
    bool DoSetScaleAndPosition() const override;
};

class ZelDinosaurPlaceMarkerScalingComponent : public ZelLatLongSurfaceItemScalingComponent {
public:
    ZelDinosaurPlaceMarker* placeMarker = nullptr;
    void OnCreated() override;
    float GetItemAdditionalScaling() const override;
    float GetItemAdditionalOffset() const override;
    bool DoSetScaleAndPosition() const override;
};

}  // namespace zel
