#pragma once
// Rows of the history atlas database read into records (the label row lives with the content
// records, content/ZelDbRecordHistoryAtlasLabel.h): a display year, a border region of a year and a
// historical country, with the small parsers on them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ZelDbRecordHistoryAtlasLabel.h"
#include "engine/core/Color.h"

namespace zel {

class ZelRegionGeo;

class ZelDbRecordHistoryAtlasYear {
public:
    int TargetYear = 0;
    std::string DisplayYear;
    int RealYear = 0;
    std::string HistoricalPlaceIds;
    std::string Title;

    // The place ids split at every ","; pieces are not trimmed, empty ones count (an empty text is
    // one empty id).
    std::vector<std::string> GetParsedHistoricalPlaceIds() const;
};

class ZelDbRecordHistoryAtlasRegionBorder {
public:
    std::string GeacronCountryColor;
    int Year = 0;
    int RegionId = 0;
    // Built by the atlas manager when it draws the row.
    std::shared_ptr<ZelRegionGeo> regionGeo;

    // Magenta for an empty colour text; otherwise the first six characters after every "#" is
    // removed, as red, green and blue pairs of hexadecimal digits (alpha 1). None when fewer than six
    // hexadecimal digits remain: no colour can be made of that text.
    std::optional<engine::Color> GetCountryColor() const;
    static std::optional<engine::Color> ParseCountryColor(std::string_view text);
    // Whether a colour text is exactly "#" and six hexadecimal digits: only such a text names a
    // border file, so a row's text can never reach outside the border files.
    static bool IsBorderFileColorText(std::string_view text);
    // The key of the border file of a colour text: the text without its "#", then "_borders".
    static std::string BorderFileKey(std::string_view colorText) { return std::string(colorText.substr(1)) + "_borders"; }
};

class ZelDbRecordHistoryAtlasCountry {
public:
    int GeacronId = 0;
    std::string GeacronEnglishName;
    std::string GeacronChineseName;
    std::optional<std::string> EnglishNameAlias;
    std::optional<std::string> ChineseNameAlias;
    std::string GeacronCountryColor;
};

}  // namespace zel
