#pragma once
// A country: a knowledge place with its facts, capital, phrase and country geometry.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelPlaceData.h"
#include "frame/ZelDateTime.h"

namespace zel {

class ZelCountryGeo;

class ZelCountryPlaceData final : public ZelPlaceData {
public:
    // Other English names under which the country is found.
    std::vector<std::string> NameEnAliases;
    // Country code used for lookups.
    std::string Abbreviation;
    float Population = 0.0f;
    float Area = 0.0f;
    // "Asia", "Africa", "Europe", "North America", "South America" or "Oceania"; any other text
    // puts the country on no continent list.
    std::string Continent;
    std::string CapitalNameCN;
    std::string CapitalNameEN;
    float CapitalLatitude = 0.0f;
    float CapitalLongitude = 0.0f;
    // Time-zone identifier handed to the device for the capital's local time.
    std::string CapitalTimeZone;
    std::string Currency;
    std::vector<std::string> FunFacts;
    std::string PhrasePronunciation;
    std::string PhraseExplanation;
    AssetReferenceAudioClip PhraseClip;
    // The country exists for the political map of the geography theme only.
    bool OnlyForGeoPoliticalMap = false;

    eZelPlaceCategory GetPlaceCategory() const override { return eZelPlaceCategory::Country; }
    std::string GetAudioClipPrefix() const override { return "flags_"; }
    // A country's pictures and narration are always packaged.
    bool IsRemoteContent() const override { return false; }

    // The country's geometry, looked up once by English name (also when none was found).
    ZelCountryGeo* CountryGeo();
    bool IsCountryGeoInitialized() const { return isInitialized; }
    // The spoken phrase, keyed by the phrase clip's asset identifier; created on first use.
    ZelCountryPhraseAudioClipPlayback* playBackPhrase();
    // The capital's current local date and time as the device tells it (no zone attached); the
    // current UTC time when the device gives none (off Android) or nothing readable.
    ZelDateTime GetCapitalTime() const;
    // The local time text of the device, "yyyy:MM:dd:HH:mm:ss" exactly, or none.
    static std::optional<ZelDateTime> ParseDeviceTimeText(const std::string& text);
    std::string MiniMapFileName() const { return itemID + ".png"; }
    // A path inside the packaged files.
    std::string MiniMapRelativePath() const { return "MiniCountryMaps/" + MiniMapFileName(); }

private:
    std::shared_ptr<ZelCountryPhraseAudioClipPlayback> _playBackPhrase;
    ZelCountryGeo* _countryGeo = nullptr;
    bool isInitialized = false;
};

}  // namespace zel
