/*
 * Turns two text columns of the atlas rows into values: a comma list into place ids, and a colour
 * text into a colour. The colour parser forgives extra "#" signs and trailing characters, while
 * the border file test accepts one exact shape.
 */
#include "history/ZelDbRecordHistoryAtlas.h"

namespace zel {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::string> ZelDbRecordHistoryAtlasYear::GetParsedHistoricalPlaceIds() const {
    std::vector<std::string> ids;
    size_t start = 0;
    while (true) {
        const size_t comma = HistoricalPlaceIds.find(',', start);
        ids.push_back(HistoricalPlaceIds.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        // A comma at the very end leaves start at the text's length, where substr still gives an
        // empty piece: "a,,b," becomes "a", "", "b", "".
        start = comma + 1;
    }
    return ids;
}

std::optional<engine::Color> ZelDbRecordHistoryAtlasRegionBorder::GetCountryColor() const { return ParseCountryColor(GeacronCountryColor); }

std::optional<engine::Color> ZelDbRecordHistoryAtlasRegionBorder::ParseCountryColor(std::string_view text) {
    if (text.empty()) return engine::Color(1, 0, 1, 1);
    int digits[6];
    int n = 0;
    for (char c : text) {
        if (c == '#') continue;
        if (n == 6) break;
        digits[n] = HexDigit(c);
        if (digits[n] < 0) return std::nullopt;
        ++n;
    }
    if (n < 6) return std::nullopt;
    // For "#FF8000", channel(2) joins the digits 8 and 0: 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.50 green.
    auto channel = [&](int k) { return static_cast<float>(digits[k] * 16 + digits[k + 1]) / 255.0f; };
    return engine::Color(channel(0), channel(2), channel(4), 1.0f);
}

bool ZelDbRecordHistoryAtlasRegionBorder::IsBorderFileColorText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (HexDigit(text[i]) < 0) return false;
    return true;
}

}  // namespace zel
