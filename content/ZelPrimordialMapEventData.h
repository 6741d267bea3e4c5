#pragma once
// An event shown on one or more primordial maps. Not placed by one latitude and longitude: its
// position differs per map and is asked per map.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelAssetReferences.h"
#include "content/ZelSpriteAsset.h"
#include "frame/ZelSharedEnums.h"

namespace zel {

class ZelPrimordialMapEventData final : public IZelVocalAudioPlayable {
public:
    std::string id;
    std::string nameEn;
    std::string nameCn;
    // The maps that show it; latitudes and longitudes are parallel to it.
    std::vector<ePrimordialEarthGeochronologicMapType> appearInMaps;
    std::vector<float> latitudes;
    std::vector<float> longitudes;
    std::string descCn;
    // Picture of its box on the map.
    ZelSpriteAsset sprite;
    // Caption of its content picture.
    std::string contentImageExplanation;

    std::string ContentImageAddressableKey() const { return "mapEvent_" + id + "_image"; }
    const std::string& ProcessedDescriptionCN() const;

    // The position on a map, in degrees. A map the event does not appear in gives
    // ZelConstants::kInvalidLatLon (and the origin as sphere point) and logs a warning once.
    float GetEventLatitudeInThisMap(ePrimordialEarthGeochronologicMapType map) const;
    float GetEventLongitudeInThisMap(ePrimordialEarthGeochronologicMapType map) const;
    glm::vec3 GetSpherePoint(ePrimordialEarthGeochronologicMapType map) const;
    bool AppearsInMap(ePrimordialEarthGeochronologicMapType map) const;

    ZelPlaceItemAudioClipPlayback* PlayBackNameCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackNameEN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescCN() override;
    ZelPlaceItemAudioClipPlayback* PlayBackDescEN() override { return nullptr; }
    std::string AudioClipPrefix() const override { return "prmdmapevt_"; }
    std::string AudioClipIdentifier() const override { return id; }
    std::string AudioClipRemotePackageName() const override;

private:
    struct MapPosition {
        float latitude;
        float longitude;
        glm::vec3 spherePoint;
    };
    const MapPosition* PositionIn(ePrimordialEarthGeochronologicMapType map) const;

    mutable std::map<ePrimordialEarthGeochronologicMapType, MapPosition> _latlonMapping;
    mutable bool _latlonMappingBuilt = false;
    mutable std::set<ePrimordialEarthGeochronologicMapType> _reportedMissingMaps;
    mutable std::string _processedDescriptionCN;
    std::shared_ptr<ZelPlaceItemAudioClipPlayback> _playBackNameCN, _playBackNameEN, _playBackDescCN;
};

}  // namespace zel
