/*
 * Answers where an event lies on a given map and supplies its display text and narration. The
 * latitude, longitude and sphere point getters all go through PositionIn, which turns the parallel
 * arrays into a per-map table on the first request and only looks up afterwards. The arrays and
 * the sphere point service must therefore be in place before the first position is asked.
 */
#include "content/ZelPrimordialMapEventData.h"

#include "content/ZelContentServices.h"
#include "content/ZelContentText.h"
#include "engine/core/Log.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"

namespace zel {

const std::string& ZelPrimordialMapEventData::ProcessedDescriptionCN() const {
    if (!descCn.empty() && _processedDescriptionCN.empty()) _processedDescriptionCN = ZelUtils::ProcessStringToShowInTextField(descCn);
    return _processedDescriptionCN;
}

bool ZelPrimordialMapEventData::AppearsInMap(ePrimordialEarthGeochronologicMapType map) const {
    // Reads the list alone, so it can be true for a map whose coordinates are missing and for
    // which PositionIn returns null.
    for (auto m : appearInMaps)
        if (m == map) return true;
    return false;
}

const ZelPrimordialMapEventData::MapPosition* ZelPrimordialMapEventData::PositionIn(ePrimordialEarthGeochronologicMapType map) const {
    if (!_latlonMappingBuilt) {
        // A flag, not an empty table, marks the build as done, so an event without usable
        // coordinates is not scanned again on each call.
        _latlonMappingBuilt = true;
        for (std::size_t i = 0; i < appearInMaps.size(); ++i) {
            // A map listed twice keeps its first coordinates; a map without coordinates (arrays of
            // unequal length) gets no entry.
            if (_latlonMapping.count(appearInMaps[i]) || i >= latitudes.size() || i >= longitudes.size()) continue;
            // With three maps, three longitudes but two latitudes, only indexes 0 and 1 get here.
            const float lat = latitudes[i];
            const float lon = longitudes[i];
            // Without the service the origin is stored for good, though latitude and longitude are
            // still right.
            const glm::vec3 point =
                ZelContentServices::Get().spherePointFromLatLon ? ZelContentServices::Get().spherePointFromLatLon(lat, lon) : glm::vec3(0.0f);
            _latlonMapping.emplace(appearInMaps[i], MapPosition{lat, lon, point});
        }
    }
    auto found = _latlonMapping.find(map);
    if (found != _latlonMapping.end()) return &found->second;
    // The insert succeeds only the first time, so repeated requests for one missing map log once
    // per event.
    if (_reportedMissingMaps.insert(map).second)
        zel::engine::Log::Warning("[ZelPrimordialMapEventData] event '" + id + "' has no position on map " +
                                  std::to_string(static_cast<int>(map)));
    return nullptr;
}

float ZelPrimordialMapEventData::GetEventLatitudeInThisMap(ePrimordialEarthGeochronologicMapType map) const {
    const MapPosition* p = PositionIn(map);
    return p ? p->latitude : ZelConstants::kInvalidLatLon;
}

float ZelPrimordialMapEventData::GetEventLongitudeInThisMap(ePrimordialEarthGeochronologicMapType map) const {
    const MapPosition* p = PositionIn(map);
    return p ? p->longitude : ZelConstants::kInvalidLatLon;
}

glm::vec3 ZelPrimordialMapEventData::GetSpherePoint(ePrimordialEarthGeochronologicMapType map) const {
    const MapPosition* p = PositionIn(map);
    // The origin is also what a missing service leaves, so it does not prove that the map is
    // absent.
    return p ? p->spherePoint : glm::vec3(0.0f);
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialMapEventData::PlayBackNameCN() {
    return GetOrCreatePlayback(_playBackNameCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialMapEventData::PlayBackNameEN() {
    return GetOrCreatePlayback(_playBackNameEN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameEN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialMapEventData::PlayBackDescCN() {
    return GetOrCreatePlayback(_playBackDescCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackDescCN(*this); });
}

std::string ZelPrimordialMapEventData::AudioClipRemotePackageName() const { return ZelConstants::kPackageName_Dinosaur; }

}  // namespace zel
