#pragma once
// The service of the primordial theme: its three data sets (geologic units, dinosaurs, map
// events), the map shown now with its epoch, the dinosaurs of each epoch, the events of a map and
// whether a change to a map may proceed now. It never switches the globe's skin itself: it asks the
// globe with PrimordialThemeWillChangeMapNowSignal and announces the map once the globe reports it
// loaded (LoadPrimordialEarthGeochronologicMapEndedSignal).

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "content/ZelContentEnums.h"
#include "engine/core/Routine.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelGeochronologicUnitsDataAsset;
class ZelGeochronologicUnit_Epoch;
class ZelDinosaurPlaceDataAsset;
class ZelDinosaurPlaceData;
class ZelPrimordialMapEventDataAsset;
class ZelPrimordialMapEventData;

// Whether a primordial map can be shown now.
enum class ePrimordialEarthChangeMapRequestPermission : int {
    CanChangeMap = 0,
    RequireDownloading = 2,
    OtherReasons_CannotChangeMap = 3,
};

class PrimordialEarthGeochronologicMapTypeExtension {
public:
    // A map's epoch: the map value + 2; any other value gives EarlyTriassic.
    static ZelGeochronologicEnum_Epochs GetEpochEnum(ePrimordialEarthGeochronologicMapType map);
};

class ZelPrimordialEarthManager : public ZelSingletonManager<ZelPrimordialEarthManager> {
public:
    using DinosaurList = std::vector<ZelDinosaurPlaceData*>;

    ZelPrimordialEarthManager();
    ~ZelPrimordialEarthManager() override;

    // Editor data.
    std::shared_ptr<ZelGeochronologicUnitsDataAsset> geochronologicUnitsDataAsset;
    std::shared_ptr<ZelDinosaurPlaceDataAsset> dinosaurPlaceDataAsset;
    std::shared_ptr<ZelPrimordialMapEventDataAsset> mapEventsDataAsset;

    // The map the globe shows or last showed.
    ePrimordialEarthGeochronologicMapType CurrentGeochronologicMapType = ePrimordialEarthGeochronologicMapType::LateTriassicMap;
    // Its epoch record; none until a primordial map has been shown.
    ZelGeochronologicUnit_Epoch* CurrentMapEpochObject = nullptr;

    // Claims the singleton, joins the registry, links the geologic units to their parents and
    // offers them to the dinosaur records.
    void OnCreated() override;
    void OnDestroyed() override;

    // The first epoch of the units with the map's epoch, or none when missing or not valid.
    ZelGeochronologicUnit_Epoch* GetEpochObjectForMapType(ePrimordialEarthGeochronologicMapType map) const;
    // Epoch of each of the six maps → the dinosaurs of that epoch in data set order; built on first read.
    const std::map<ZelGeochronologicEnum_Epochs, DinosaurList>& DinosaursEpochMapping();
    // None when the map has no epoch record.
    const DinosaurList* GetMapDinosaurs(ePrimordialEarthGeochronologicMapType map);
    // None while no map's epoch is current, or the epoch has no entry.
    const DinosaurList* GetCurrentMapDinosaurs();
    // A new list of the events shown on the map, in data set order.
    std::vector<ZelPrimordialMapEventData*> GetMapEvents(ePrimordialEarthGeochronologicMapType map) const;
    std::vector<ZelPrimordialMapEventData*> GetCurrentMapEvents() const { return GetMapEvents(CurrentGeochronologicMapType); }

    // The map of an epoch; false for the two epochs without a map (Early and Middle Triassic).
    static bool GetMapTypeForEpochEnum(ZelGeochronologicEnum_Epochs epoch, ePrimordialEarthGeochronologicMapType& map);
    // No valid epoch record: cannot; the Late Triassic: can (its content is packaged); any other map:
    // must wait while a primordial remote pack still has bytes to download.
    ePrimordialEarthChangeMapRequestPermission CheckMapChangePermission(ePrimordialEarthGeochronologicMapType map) const;
    // Changes the map when the permission allows it.
    bool TryChangeMap(ePrimordialEarthGeochronologicMapType map);
    // Asks the globe to show the map now.
    void ChangeMap(ePrimordialEarthGeochronologicMapType map);

    void AddListeners() override;
    void RemoveListeners() override;
    void UpdateOnThemeChangeBegan(eEarthTheme theme);
    void UpdateOnLoadEarthMapEnded(ZelEarthGeoManagerTypes::eEarthMapType kind, int index);
    void UpdateOnPrimordialThemeIsAboutToChangeMap(ePrimordialEarthGeochronologicMapType map, float delaySeconds);

private:
    engine::Routine ChangeMapAfter(ePrimordialEarthGeochronologicMapType map, float delaySeconds);

    std::optional<std::map<ZelGeochronologicEnum_Epochs, DinosaurList>> dinosaursEpochMapping_;
};

}  // namespace zel
