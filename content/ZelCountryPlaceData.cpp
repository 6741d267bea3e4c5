#include "content/ZelCountryPlaceData.h"

#include "content/ZelContentServices.h"

namespace zel {

ZelCountryGeo* ZelCountryPlaceData::CountryGeo() {
    if (!isInitialized) {
        _countryGeo = ZelContentServices::countryGeoByName ? ZelContentServices::countryGeoByName(nameEN) : nullptr;
        isInitialized = true;
    }
    return _countryGeo;
}

ZelCountryPhraseAudioClipPlayback* ZelCountryPlaceData::playBackPhrase() {
    return GetOrCreatePlayback(_playBackPhrase, [this] { return IZelVocalAudioPlayableExtension::CreatePhrasePlayBack(PhraseClip.AssetGUID()); });
}

}  // namespace zel
