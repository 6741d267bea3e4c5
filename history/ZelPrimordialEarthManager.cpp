#include "history/ZelPrimordialEarthManager.h"

#include "content/MaroviDataAssets.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Log.h"

namespace zel {

namespace {

constexpr ePrimordialEarthGeochronologicMapType kMaps[] = {
    ePrimordialEarthGeochronologicMapType::LateTriassicMap,  ePrimordialEarthGeochronologicMapType::EarlyJurassicMap,
    ePrimordialEarthGeochronologicMapType::MiddleJurassicMap, ePrimordialEarthGeochronologicMapType::LateJurassicMap,
    ePrimordialEarthGeochronologicMapType::EarlyCretaceousMap, ePrimordialEarthGeochronologicMapType::LateCretaceousMap,
};

}  // namespace

ZelGeochronologicEnum_Epochs PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(ePrimordialEarthGeochronologicMapType map) {
    const int value = static_cast<int>(map);
    if (value < 0 || value > 5) return ZelGeochronologicEnum_Epochs::EarlyTriassic;
    return static_cast<ZelGeochronologicEnum_Epochs>(value + 2);
}

ZelPrimordialEarthManager::ZelPrimordialEarthManager() = default;
ZelPrimordialEarthManager::~ZelPrimordialEarthManager() = default;

void ZelPrimordialEarthManager::OnCreated() {
    ZelSingletonManager<ZelPrimordialEarthManager>::OnCreated();
    if (Instance != this) return;
    if (geochronologicUnitsDataAsset) geochronologicUnitsDataAsset->UpdateParentUnit();
    zel::engine::Log::Info(
        "[ZelPrimordialEarthManager] content: " +
        std::to_string(geochronologicUnitsDataAsset ? geochronologicUnitsDataAsset->allEpochs.size() : 0) + " epochs, " +
        std::to_string(dinosaurPlaceDataAsset ? dinosaurPlaceDataAsset->dinosaurPlaces.size() : 0) + " dinosaurs, " +
        std::to_string(mapEventsDataAsset ? mapEventsDataAsset->events.size() : 0) + " map events");
}

void ZelPrimordialEarthManager::OnDestroyed() { ZelSingletonManager<ZelPrimordialEarthManager>::OnDestroyed(); }

ZelGeochronologicUnit_Epoch* ZelPrimordialEarthManager::GetEpochObjectForMapType(ePrimordialEarthGeochronologicMapType map) const {
    if (!geochronologicUnitsDataAsset) return nullptr;
    const ZelGeochronologicEnum_Epochs epoch = PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(map);
    for (const auto& unit : geochronologicUnitsDataAsset->allEpochs)
        if (unit->epochEnum == epoch) return unit->IsValid() ? unit.get() : nullptr;
    return nullptr;
}

const std::map<ZelGeochronologicEnum_Epochs, ZelPrimordialEarthManager::DinosaurList>& ZelPrimordialEarthManager::DinosaursEpochMapping() {
    if (!dinosaursEpochMapping_) {
        auto& mapping = dinosaursEpochMapping_.emplace();
        for (ePrimordialEarthGeochronologicMapType map : kMaps) {
            const ZelGeochronologicEnum_Epochs epoch = PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(map);
            DinosaurList& list = mapping[epoch];
            if (!dinosaurPlaceDataAsset) continue;
            for (const auto& dinosaur : dinosaurPlaceDataAsset->dinosaurPlaces) {
                ZelGeochronologicUnit_Epoch* lived = dinosaur->AppearInEpochObject();
                if (lived && lived->epochEnum == epoch) list.push_back(dinosaur.get());
            }
        }
    }
    return *dinosaursEpochMapping_;
}

const ZelPrimordialEarthManager::DinosaurList* ZelPrimordialEarthManager::GetMapDinosaurs(ePrimordialEarthGeochronologicMapType map) {
    ZelGeochronologicUnit_Epoch* epoch = GetEpochObjectForMapType(map);
    if (!epoch) return nullptr;
    const auto& mapping = DinosaursEpochMapping();
    auto found = mapping.find(epoch->epochEnum);
    return found == mapping.end() ? nullptr : &found->second;
}

const ZelPrimordialEarthManager::DinosaurList* ZelPrimordialEarthManager::GetCurrentMapDinosaurs() {
    if (!CurrentMapEpochObject) return nullptr;
    const auto& mapping = DinosaursEpochMapping();
    auto found = mapping.find(CurrentMapEpochObject->epochEnum);
    return found == mapping.end() ? nullptr : &found->second;
}

std::vector<ZelPrimordialMapEventData*> ZelPrimordialEarthManager::GetMapEvents(ePrimordialEarthGeochronologicMapType map) const {
    std::vector<ZelPrimordialMapEventData*> events;
    if (!mapEventsDataAsset) return events;
    for (const auto& e : mapEventsDataAsset->events)
        if (e->AppearsInMap(map)) events.push_back(e.get());
    return events;
}

}  // namespace zel
