/*
 * Resolves a country's run-time data: its geometry, its capital's local time and its phrase
 * playback. The geometry and the playback are kept in the object after the first request, while
 * the time is asked of the device on each call. The device's text passes through a strict parser,
 * and UTC stands in when that yields nothing.
 */
#include "content/ZelCountryPlaceData.h"

#include "content/ZelContentServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/ZelUtilityPlugin.h"

namespace zel {

// A null result is remembered too, so countryGeoByName must be set before the first call; a later
// hook is not consulted.
ZelCountryGeo* ZelCountryPlaceData::CountryGeo() {
    if (!isInitialized) {
        const auto& byName = ZelContentServices::Get().countryGeoByName;
        _countryGeo = byName ? byName(nameEN) : nullptr;
        isInitialized = true;
    }
    return _countryGeo;
}

std::optional<ZelDateTime> ZelCountryPlaceData::ParseDeviceTimeText(const std::string& text) {
    // Four-digit year, two-digit month, day, 24-hour hour, minute and second, all joined by ":".
    if (text.size() != 19) return std::nullopt;
    // Checking the characters first keeps std::stoi below from throwing, since it then sees plain
    // digits.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (separator ? text[i] != ':' : (text[i] < '0' || text[i] > '9')) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Right digits can still form no date: "2023:02:30:10:00:00" gets this far and fails
    // date.ok(). A leap second of 60 is refused as well.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return MakeZelDateTime(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute, second);
}

ZelDateTime ZelCountryPlaceData::GetCapitalTime() const {
    const ZelDateTime fallback = ToZelDateTime(zel::engine::Time::UtcNow());
    std::string text;
    try {
        text = ZelUtilityPlugin::GetLocalTimeOnAndroidDevice(CapitalTimeZone);
    } catch (const std::exception& e) {
        zel::engine::Log::Warning("[ZelCountryPlaceData] no local time of '" + CapitalTimeZone + "' from the device: " + e.what());
        return fallback;
    }
    return ParseDeviceTimeText(text).value_or(fallback);
}

ZelCountryPhraseAudioClipPlayback* ZelCountryPlaceData::playBackPhrase() {
    return GetOrCreatePlayback(_playBackPhrase, [this] { return IZelVocalAudioPlayableExtension::CreatePhrasePlayBack(PhraseClip.AssetGUID()); });
}

}  // namespace zel
