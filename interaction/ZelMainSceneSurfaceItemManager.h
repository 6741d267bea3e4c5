#pragma once
// The globe scene's owner of everything that stands on the globe surface: it creates the knowledge
// markers at scene start and the dinosaur markers and geography places when first needed, shows and
// hides groups of items (or each item by its own vote, where a group says so) on theme and
// map-mode changes, and every frame decides from a dirty level raised by camera and globe movement
// which items re-place themselves.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingleton.h"
#include "interaction/ZelSurfaceItemDrawConditions.h"

namespace zel::engine {
class GameObject;
class Transform;
}  // namespace zel::engine

namespace zel {

class ZelPlaceData;
class ZelDinosaurPlaceData;
class ZelGeoPlaceData;
class ZelPlaceMarker;
class ZelDinosaurPlaceMarker;

// One condition per group of items, in this order.
template <class Condition>
struct GroupSurfaceItemsDrawSettings {
    Condition placeMarkers{}, citySignages{}, geoLabels{}, gridLabels{}, grids{}, trees{}, mountains{}, geoPlaces{}, countryLabels{},
        dinosaurMarkers{}, primordialGeoLabels{};
};
using GroupSurfaceItemsThemeDrawSettings = GroupSurfaceItemsDrawSettings<eGroupSurfaceItemThemeDrawCondition>;
using GroupSurfaceItemsGeographyEarthModeDrawSettings = GroupSurfaceItemsDrawSettings<eGroupSurfaceItemGeographyEarthModeDrawCondition>;

// The roots of the primordial maps' labels.
struct PrimordialGeoLabelEpochRootReferences {
    engine::Transform* allEpochsRoot = nullptr;
    engine::Transform* LateTriassicGeoLabelsRoot = nullptr;
    engine::Transform* EarlyJurassicGeoLabelsRoot = nullptr;
    engine::Transform* MiddleJurassicGeoLabelsRoot = nullptr;
    engine::Transform* LateJurassicGeoLabelsRoot = nullptr;
    engine::Transform* EarlyCretaceousGeoLabelsRoot = nullptr;
    engine::Transform* LateCretaceousGeoLabelsRoot = nullptr;
    // Exactly the root of `map` is active.
    void SetActiveThisEpochMapOnly(ePrimordialEarthGeochronologicMapType map);
};

// What the surface items' manager needs of parts in higher folders (engine::Services): the
// primordial map shown and its dinosaurs (none for no list), and giving a new geography place item
// its record.
struct ZelMainSceneSurfaceItemManagerServices {
    static constexpr const char* kConsumer = "ZelMainSceneSurfaceItemManager";
    static const ZelMainSceneSurfaceItemManagerServices& Get() { return engine::Services::Get<ZelMainSceneSurfaceItemManagerServices>(); }
    std::function<ePrimordialEarthGeochronologicMapType()> currentPrimordialMap;
    std::function<const std::vector<ZelDinosaurPlaceData*>*()> currentMapDinosaurs;
    std::function<void(engine::GameObject& item, ZelGeoPlaceData& record)> bindGeoPlaceItem;
    template <class Check>
    void Describe(Check& check) const {
        check("currentPrimordialMap", currentPrimordialMap)("currentMapDinosaurs", currentMapDinosaurs)("bindGeoPlaceItem", bindGeoPlaceItem);
    }
};

class ZelMainSceneSurfaceItemManager : public ZelManagerBase, public ZelSingleton<ZelMainSceneSurfaceItemManager> {
public:
    // Roots; any left unset is made under the manager's object at creation.
    engine::Transform* allPlaceMarkersRoot = nullptr;
    engine::Transform* countryMarkersRoot = nullptr;
    engine::Transform* peopleMarkersRoot = nullptr;
    engine::Transform* animalMarkersRoot = nullptr;
    engine::Transform* sceneryMarkersRoot = nullptr;
    engine::Transform* transportMarkersRoot = nullptr;
    engine::Transform* cultureMarkersRoot = nullptr;
    engine::Transform* wonderMarkersRoot = nullptr;
    engine::Transform* citySurfaceItemsRoot = nullptr;
    engine::Transform* allGeoLabelsRoot = nullptr;
    engine::Transform* allGridLabelsRoot = nullptr;
    engine::Transform* geoPlaceItemsRoot = nullptr;
    engine::Transform* countryLabelsRoot = nullptr;
    engine::Transform* dinosaurMarkersRoot = nullptr;
    // The city-sign group's object (the city fading control's); none when the scene has no cities.
    engine::GameObject* citySignagesGroup = nullptr;
    PrimordialGeoLabelEpochRootReferences primordialGeoLabelsRoot;

    // Template names.
    std::string knowledgePlaceStillMarkerTemplate = "KnowledgePlaceStillMarker";
    std::string knowledgePlaceAnimatedMarkerTemplate = "KnowledgePlaceAnimatedMarker";
    std::string countryMarkerTemplate = "CountryMarker";
    std::string geoPlaceItemTemplate = "GeoPlaceItem";
    std::string dinosaurPlaceMarkerTemplate = "DinosaurPlaceMarker";

    GroupSurfaceItemsThemeDrawSettings groupItemsThemeDrawSettings;
    GroupSurfaceItemsGeographyEarthModeDrawSettings groupItemsGeographyEarthModeDrawSettings;

    std::uint64_t updateCounter = 0;
    ItemsTransformUpdateRule itemDirtyLevel = ItemsTransformUpdateRule::NotDirty;

    // Every knowledge marker, in creation order; the dinosaur markers and geography places made so far.
    std::vector<ZelPlaceMarker*> allPlaceMarkers;
    std::vector<ZelDinosaurPlaceMarker*> allDinosaurMarkers;
    std::vector<engine::GameObject*> allGeoPlaceItems;

    // The group's decision for a theme and mode; UseChildrenSetting does not enter it.
    static eTriStateBoolean HasCurrentThemeModeFlag(eEarthTheme newTheme, eGeographyEarthMode newMode,
                                                    eGroupSurfaceItemThemeDrawCondition themeCondition,
                                                    eGroupSurfaceItemGeographyEarthModeDrawCondition modeCondition);

    // Shows or hides every knowledge marker of a category and forces a full re-placement.
    void SetPlaceMarkersActive(eZelPlaceCategory category, bool active);
    std::vector<ZelPlaceMarker*> GetPlaceMarkers(eZelPlaceCategory category) const;
    const std::vector<ZelPlaceMarker*>& GetAllPlaceMarkers() const { return allPlaceMarkers; }
    int GetVisbilePlaceMarkersCount() const;

    ZelPlaceMarker* AddPlaceMarker(ZelPlaceData& record, bool hidden);
    ZelDinosaurPlaceMarker* AddDinosaurMarker(ZelDinosaurPlaceData& record, bool shown);
    engine::GameObject* AddGeoPlaceItem(ZelGeoPlaceData& record, bool shown);
    // Parents the object, puts it at the sphere location, optionally turns it to face the globe's
    // centre and gives it a uniform scale (when above 0).
    void AddSurfaceItem(engine::GameObject& item, engine::Vec3 sphereLocation, engine::Transform* parent, bool faceSurfaceUp, float markerScale);

    void MoveKnowledgePlaceMarker(ZelPlaceMarker& marker, float latitude, float longitude, float scale, float offset);
    void MoveDinosaurPlaceMarker(ZelDinosaurPlaceMarker& marker, float latitude, float longitude, float scale, float offset);

    // Shows or hides the groups for a theme and mode.
    void UpdateActiveItemsWhenThemeOrGeographyEarthModeChange(eEarthTheme theme, eGeographyEarthMode mode);

    void OnCreated() override;
    void OnDestroyed() override;
    void OnStarted() override;
    void OnFrame() override;
    void AddListeners() override;

private:
    void CreateKnowledgeMarkers();
    void EnsureRoots();
    engine::Transform* CategoryRoot(eZelPlaceCategory category) const;
    float CurrentZoomLevel() const;
    void ShowGeoPlaces();
    void ShowDinosaurMarkers();
    void ShowPrimordialLabels();
    // Shows or hides each surface-item object under `root` by its own vote.
    static void ApplyOwnVotes(engine::Transform* root, eEarthTheme theme, eGeographyEarthMode mode);
    // Scales the marker to its widest-view size and turns it to face the globe's centre.
    void MoveMarker(engine::GameObject& object, float scaleAtWidest);

    void SetDirty(ItemsTransformUpdateRule level) { itemDirtyLevel = level; }
    void OnMovedWithAngle(float) { SetDirty(ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate); }
    void OnFlying(float) { SetDirty(ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate); }
    void OnFovChanged(float) { SetDirty(ItemsTransformUpdateRule::EssentialAndVisibleItemsToUpdate); }
    void OnForceDirty() { SetDirty(ItemsTransformUpdateRule::AllItemsExceptAlwaysCleanToUpdate); }
    void OnThemeChangeBegan(eEarthTheme theme);
    void OnModeChangeBegan(eGeographyEarthMode mode);
    void OnPrimordialMapLoaded(ePrimordialEarthGeochronologicMapType);
    void OnDinosaurSpriteLoaded(ZelDinosaurPlaceMarker*);

    bool markersCreated_ = false;
    engine::RoutineHandle dinosaurSpriteDirtyTimer_;
};

}  // namespace zel
