/*
 * Answers which epoch, dinosaurs and events belong to a primordial map, and carries requests to
 * change the map. A request, whether from entering the theme or from a signal with a delay, passes
 * CheckMapChangePermission and ends in ChangeMap, which merely dispatches a signal. The current
 * map and epoch are updated later, when the load-ended signal arrives, and a further signal then
 * announces the map. Map and epoch values are converted by a fixed offset of 2.
 */
#include "history/ZelPrimordialEarthManager.h"

#include "content/MaroviDataAssets.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"

namespace zel {

namespace {

// The maps for which DinosaursEpochMapping builds a list; a map left out here would get none.
constexpr ePrimordialEarthGeochronologicMapType kMaps[] = {
    ePrimordialEarthGeochronologicMapType::LateTriassicMap,  ePrimordialEarthGeochronologicMapType::EarlyJurassicMap,
    ePrimordialEarthGeochronologicMapType::MiddleJurassicMap, ePrimordialEarthGeochronologicMapType::LateJurassicMap,
    ePrimordialEarthGeochronologicMapType::EarlyCretaceousMap, ePrimordialEarthGeochronologicMapType::LateCretaceousMap,
};

}  // namespace

ZelGeochronologicEnum_Epochs PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(ePrimordialEarthGeochronologicMapType map) {
    const int value = static_cast<int>(map);
    // Tested before the cast, so that a value outside the six maps cannot become an unrelated
    // epoch. Within the range, map 3 gives epoch 5.
    if (value < 0 || value > 5) return ZelGeochronologicEnum_Epochs::EarlyTriassic;
    return static_cast<ZelGeochronologicEnum_Epochs>(value + 2);
}

ZelPrimordialEarthManager::ZelPrimordialEarthManager() = default;
ZelPrimordialEarthManager::~ZelPrimordialEarthManager() = default;

void ZelPrimordialEarthManager::OnCreated() {
    ZelSingletonManager<ZelPrimordialEarthManager>::OnCreated();
    // An object that did not become the singleton stops here and leaves the unit data alone.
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
    // The first unit with the epoch decides: if it is not valid the answer is none, and later
    // units with the same epoch are not tried. The pointer stays owned by the data asset.
    for (const auto& unit : geochronologicUnitsDataAsset->allEpochs)
        if (unit->epochEnum == epoch) return unit->IsValid() ? unit.get() : nullptr;
    return nullptr;
}

const std::map<ZelGeochronologicEnum_Epochs, ZelPrimordialEarthManager::DinosaurList>& ZelPrimordialEarthManager::DinosaursEpochMapping() {
    // Built once and then kept, so the dinosaur data must be in place before the first read; data
    // assigned afterwards would not show up. The lists hold plain pointers into the data asset,
    // which must outlive their use.
    if (!dinosaursEpochMapping_) {
        auto& mapping = dinosaursEpochMapping_.emplace();
        for (ePrimordialEarthGeochronologicMapType map : kMaps) {
            const ZelGeochronologicEnum_Epochs epoch = PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(map);
            // Creates the entry even when no dinosaur matches or the data set is absent, so each
            // mapped epoch is found later, if only with an empty list.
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
    // Asking for the epoch record first means that a map whose record is missing or not valid
    // gives null, even though the mapping has a list for it. The returned pointer refers into the
    // cached mapping.
    ZelGeochronologicUnit_Epoch* epoch = GetEpochObjectForMapType(map);
    if (!epoch) return nullptr;
    const auto& mapping = DinosaursEpochMapping();
    auto found = mapping.find(epoch->epochEnum);
    return found == mapping.end() ? nullptr : &found->second;
}

const ZelPrimordialEarthManager::DinosaurList* ZelPrimordialEarthManager::GetCurrentMapDinosaurs() {
    // The epoch is set only by UpdateOnLoadEarthMapEnded, so a map that has been requested but not
    // yet loaded does not count here.
    if (!CurrentMapEpochObject) return nullptr;
    const auto& mapping = DinosaursEpochMapping();
    auto found = mapping.find(CurrentMapEpochObject->epochEnum);
    return found == mapping.end() ? nullptr : &found->second;
}

// The list belongs to the caller, but the events in it remain owned by the data asset. Without a
// data set it is empty.
std::vector<ZelPrimordialMapEventData*> ZelPrimordialEarthManager::GetMapEvents(ePrimordialEarthGeochronologicMapType map) const {
    std::vector<ZelPrimordialMapEventData*> events;
    if (!mapEventsDataAsset) return events;
    for (const auto& e : mapEventsDataAsset->events)
        if (e->AppearsInMap(map)) events.push_back(e.get());
    return events;
}

bool ZelPrimordialEarthManager::GetMapTypeForEpochEnum(ZelGeochronologicEnum_Epochs epoch, ePrimordialEarthGeochronologicMapType& map) {
    // The map named after the epoch ("LateTriassic" + "Map"): the epoch less the two without one.
    const int value = static_cast<int>(epoch) - 2;
    // The reverse of GetEpochEnum: epoch 5 gives map 3, while epoch 1 gives -1 and is refused. On
    // refusal the caller's `map` is left untouched.
    if (value < 0 || value > 5) return false;
    map = static_cast<ePrimordialEarthGeochronologicMapType>(value);
    return true;
}

ePrimordialEarthChangeMapRequestPermission ZelPrimordialEarthManager::CheckMapChangePermission(ePrimordialEarthGeochronologicMapType map) const {
    // Comes before the Late Triassic exception, so that map too is refused without a valid epoch
    // record.
    if (!GetEpochObjectForMapType(map)) return ePrimordialEarthChangeMapRequestPermission::OtherReasons_CannotChangeMap;
    if (map == ePrimordialEarthGeochronologicMapType::LateTriassicMap) return ePrimordialEarthChangeMapRequestPermission::CanChangeMap;
    if (ZelAddressableManager::Instance) {
        const auto& pending = ZelAddressableManager::Instance->PendingRemoteAssetsSize();
        // The three labels are shared by the maps: bytes pending under one of them hold back every
        // map except the Late Triassic, whichever map is asked for.
        for (const char* label : {ZelAddressableManager::kRemoteAssetLabel_dinosaurMapMaterials, ZelAddressableManager::kRemoteAssetLabel_dinosaurPlaceItemAssets,
                                  ZelAddressableManager::kRemoteAssetLabel_primordialMapEventAssets}) {
            // A label not measured yet (or missing) counts as downloaded.
            const auto found = pending.find(label);
            if (found != pending.end() && found->second > 0) return ePrimordialEarthChangeMapRequestPermission::RequireDownloading;
        }
    }
    return ePrimordialEarthChangeMapRequestPermission::CanChangeMap;
}

// True means that the request was sent, not that the map is showing; the current map changes only
// once the load has ended.
bool ZelPrimordialEarthManager::TryChangeMap(ePrimordialEarthGeochronologicMapType map) {
    if (CheckMapChangePermission(map) != ePrimordialEarthChangeMapRequestPermission::CanChangeMap) return false;
    ChangeMap(map);
    return true;
}

// Does not check the permission itself, so callers must have done so. The current map and epoch
// are not touched here.
void ZelPrimordialEarthManager::ChangeMap(ePrimordialEarthGeochronologicMapType map) {
    zel::engine::Signals::Get<PrimordialThemeWillChangeMapNowSignal>().Dispatch(map);
}

void ZelPrimordialEarthManager::AddListeners() {
    ZelManagerBase::AddListeners();
    using M = ZelPrimordialEarthManager;
    zel::engine::Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &M::UpdateOnThemeChangeBegan);
    zel::engine::Signals::Get<LoadEarthMapEndedSignal>().AddListener(this, &M::UpdateOnLoadEarthMapEnded);
    zel::engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().AddListener(this, &M::UpdateOnPrimordialThemeIsAboutToChangeMap);
}

// Mirrors AddListeners with the same object and method pairs; a listener added there needs its
// removal here, or the signal would keep calling this object.
void ZelPrimordialEarthManager::RemoveListeners() {
    using M = ZelPrimordialEarthManager;
    zel::engine::Signals::Get<ThemeChangeBeganSignal>().RemoveListener(this, &M::UpdateOnThemeChangeBegan);
    zel::engine::Signals::Get<LoadEarthMapEndedSignal>().RemoveListener(this, &M::UpdateOnLoadEarthMapEnded);
    zel::engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().RemoveListener(this, &M::UpdateOnPrimordialThemeIsAboutToChangeMap);
    ZelManagerBase::RemoveListeners();
}

// The begin and finish calls form a pair around the work. Finish is also reached for other themes
// and when the map change is refused, so this manager's part in the theme change is closed either
// way.
void ZelPrimordialEarthManager::UpdateOnThemeChangeBegan(eEarthTheme theme) {
    auto* themes = ZelEarthThemeManager::Instance;
    if (themes) themes->ObjectBeginThemeChange(this);
    // Entering the theme shows the map last shown (the Late Triassic the first time).
    if (theme == eEarthTheme::PrimordialEarth) TryChangeMap(CurrentGeochronologicMapType);
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelPrimordialEarthManager::UpdateOnLoadEarthMapEnded(ZelEarthGeoManagerTypes::eEarthMapType kind, int index) {
    // The signal also reports maps of other kinds, whose index means something else; the range is
    // checked before the index is cast to a map.
    if (kind != ZelEarthGeoManagerTypes::eEarthMapType::PrimordialEarthMap || index < 0 || index > 5) return;
    const auto map = static_cast<ePrimordialEarthGeochronologicMapType>(index);
    // Both fields are set before the dispatch, so that listeners asking for the current dinosaurs
    // or events already get those of the new map.
    CurrentGeochronologicMapType = map;
    CurrentMapEpochObject = GetEpochObjectForMapType(map);
    zel::engine::Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().Dispatch(map);
}

// The permission is decided when the request arrives; after the delay the routine goes straight to
// ChangeMap without asking again.
void ZelPrimordialEarthManager::UpdateOnPrimordialThemeIsAboutToChangeMap(ePrimordialEarthGeochronologicMapType map, float delaySeconds) {
    // A refused request changes nothing: the requester has told the user already.
    if (CheckMapChangePermission(map) != ePrimordialEarthChangeMapRequestPermission::CanChangeMap) return;
    // Each request waits its own delay, so two in quick succession both reach the globe in order.
    (void)StartRoutine(ChangeMapAfter(map, delaySeconds));
}

// The arguments are taken by value because the routine goes on after its caller has returned, and
// references could dangle during the wait.
zel::engine::Routine ZelPrimordialEarthManager::ChangeMapAfter(ePrimordialEarthGeochronologicMapType map, float delaySeconds) {
    co_await zel::engine::WaitSeconds{delaySeconds};
    ChangeMap(map);
}

}  // namespace zel
