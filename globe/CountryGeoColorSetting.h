#pragma once
// The political map's colours: the palette handed out so that neighbours differ, the colours fixed
// per country, and the regions painted in the colour of another country (data/CountryGeoColorSetting.json).

#include "engine/core/Color.h"

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

struct CountryGeoColorSetting {
    struct CustomColor {
        std::string countryNameEN;
        engine::Color customColor;
    };
    // A region shown in the colour its political map gives another country.
    struct SharedColor {
        std::string countryNameEN;
        std::string colorOf;
    };

    // Not empty, all colours distinct.
    std::vector<engine::Color> colors;
    std::vector<CustomColor> customColors;
    std::vector<SharedColor> sharedColors;

    // True with the colour of the first pair of that name; otherwise false with white.
    bool FindCustomColor(std::string_view nameEN, engine::Color& color) const;
    // The country whose colour `nameEN` takes, or none.
    const std::string* FindSharedColorOf(std::string_view nameEN) const;

    // Reads the JSON form. Entries that are not well formed are skipped, each with a line in
    // `warnings`; a text that is no JSON object, or a setting without palette colours, gives none.
    static std::optional<CountryGeoColorSetting> FromJsonText(std::string_view text, std::vector<std::string>* warnings = nullptr);
};

// Hands out the political map's colours country by country and remembers them by name.
class ZelCountryColorPicker {
public:
    explicit ZelCountryColorPicker(const CountryGeoColorSetting& setting, std::uint32_t seed = 5489u)
        : setting_(setting), random_(seed) {}

    // The colour of a country given its neighbours' names: the next palette colour that no
    // neighbour holds (colours recorded for them that are palette colours), or a random light colour
    // once the neighbours hold the whole palette; a custom colour replaces either (the palette
    // position has moved all the same). The colour is recorded for the name.
    engine::Color Pick(const std::string& nameEN, const std::vector<std::string>* neighbours);
    // Records a colour without touching the palette position.
    void Record(const std::string& nameEN, engine::Color color) { recorded_[nameEN] = color; }
    // The colour recorded for a name, or none.
    const engine::Color* Recorded(const std::string& nameEN) const;
    int PalettePosition() const { return position_; }

private:
    bool IsPaletteColor(const engine::Color& c) const;

    const CountryGeoColorSetting& setting_;
    std::mt19937 random_;
    int position_ = -1;
    std::unordered_map<std::string, engine::Color> recorded_;
};

}  // namespace zel
