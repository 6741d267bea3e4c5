#pragma once
// What the content records need of parts that live in higher folders: the globe's coordinate
// conversion and country geometry, the sound manager's narration playbacks and the primordial-earth
// manager's geologic units (engine::Services; the app provides them). Unset, the records do without.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Services.h"

namespace zel {

class ZelCountryGeo;
class ZelPlaceItemAudioClipPlayback;
class ZelCountryPhraseAudioClipPlayback;
class ZelGeochronologicUnitsDataAsset;

struct ZelContentServices {
    static constexpr const char* kConsumer = "the content records";
    static const ZelContentServices& Get() { return engine::Services::Get<ZelContentServices>(); }

    // Latitude and longitude in degrees to the point on the radius-0.5 globe sphere, altitude 0.
    std::function<glm::vec3(float latitude, float longitude)> spherePointFromLatLon;

    // The country geometry of an English country name, or none (the earth geo manager's lookup).
    std::function<ZelCountryGeo*(const std::string& nameEN)> countryGeoByName;
    // Names of the collected country geometries in index order; empty while none exist yet.
    std::function<std::vector<std::string>()> collectedCountryGeoNames;

    // Whether a sound manager exists now; narration playbacks are made only while it does.
    std::function<bool()> soundManagerExists;
    // A new narration playback of a clip key on the speech channel, or of a country phrase.
    std::function<std::shared_ptr<ZelPlaceItemAudioClipPlayback>(const std::string& clipKey)> createPlaceItemPlayback;
    std::function<std::shared_ptr<ZelCountryPhraseAudioClipPlayback>(const std::string& clipKey)> createCountryPhrasePlayback;

    // The geologic units of the primordial-earth manager of the running scene, or none while no
    // such manager exists.
    std::function<ZelGeochronologicUnitsDataAsset*()> primordialUnits;

    // Whether the records said that the conversion is missing: once per providing, not per record.
    mutable bool missingConversionReported = false;

    template <class Check>
    void Describe(Check& check) const {
        check("spherePointFromLatLon", spherePointFromLatLon)("countryGeoByName", countryGeoByName)(
            "collectedCountryGeoNames", collectedCountryGeoNames)("soundManagerExists", soundManagerExists)(
            "createPlaceItemPlayback", createPlaceItemPlayback)("createCountryPhrasePlayback", createCountryPhrasePlayback)(
            "primordialUnits", primordialUnits);
    }
};

}  // namespace zel
