#pragma once
// Seams through which the content records reach parts that live in higher folders: the globe's
// coordinate conversion and country geometry, the sound manager's narration playbacks and the
// primordial-earth manager's geologic units. Those parts fill them in when they are made (the app
// wires the ones whose owners do not know about content); unset, the records do without.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace zel {

class ZelCountryGeo;
class ZelPlaceItemAudioClipPlayback;
class ZelCountryPhraseAudioClipPlayback;
class ZelGeochronologicUnitsDataAsset;

struct ZelContentServices {
    // Latitude and longitude in degrees to the point on the radius-0.5 globe sphere, altitude 0.
    static inline std::function<glm::vec3(float latitude, float longitude)> spherePointFromLatLon;

    // The country geometry of an English country name, or none (the earth geo manager's lookup).
    static inline std::function<ZelCountryGeo*(const std::string& nameEN)> countryGeoByName;
    // Names of the collected country geometries in index order; empty while none exist yet.
    static inline std::function<std::vector<std::string>()> collectedCountryGeoNames;

    // Whether a sound manager exists now; narration playbacks are made only while it does.
    static inline std::function<bool()> soundManagerExists;
    // A new narration playback of a clip key on the speech channel, or of a country phrase.
    static inline std::function<std::shared_ptr<ZelPlaceItemAudioClipPlayback>(const std::string& clipKey)> createPlaceItemPlayback;
    static inline std::function<std::shared_ptr<ZelCountryPhraseAudioClipPlayback>(const std::string& clipKey)>
        createCountryPhrasePlayback;

    // The geologic units of the primordial-earth manager of the running scene, or none while no
    // such manager exists.
    static inline std::function<ZelGeochronologicUnitsDataAsset*()> primordialUnits;

    // Whether the missing conversion was reported: once per wiring, not per record.
    static inline bool missingConversionReported = false;

    // Clears every seam (tests, shutdown).
    static void Reset() {
        spherePointFromLatLon = {};
        countryGeoByName = {};
        collectedCountryGeoNames = {};
        soundManagerExists = {};
        createPlaceItemPlayback = {};
        createCountryPhrasePlayback = {};
        primordialUnits = {};
        missingConversionReported = false;
    }
};

}  // namespace zel
