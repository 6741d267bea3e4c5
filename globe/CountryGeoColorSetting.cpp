/*
 * Reads the political map's colour setting from JSON and hands out a colour per country. The
 * parser builds the palette first and gives up without one, then adds the fixed and shared
 * colours. The picker walks that palette in a circle, passing over colours recorded for the
 * neighbours, and records each answer so that later picks see it. Results therefore depend on the
 * order of calls. The picker holds the setting by reference, so the setting must outlive it.
 */
#include "globe/CountryGeoColorSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

#include <algorithm>

namespace zel {

namespace {

using nlohmann::json;

// Takes three or four numbers; alpha stays 1 when left out, so [0.2, 0.4, 0.6] becomes (0.2, 0.4,
// 0.6, 1). Components are not limited to a range.
std::optional<engine::Color> ColorFromJson(const json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        c[i] = value[i].get<float>();
    }
    return engine::Color(c[0], c[1], c[2], c[3]);
}

void Warn(std::vector<std::string>* warnings, std::string text) {
    if (warnings) warnings->push_back(std::move(text));
}

}  // namespace

bool CountryGeoColorSetting::FindCustomColor(std::string_view nameEN, engine::Color& color) const {
    for (const CustomColor& c : customColors) {
        if (c.countryNameEN == nameEN) {
            color = c.customColor;
            return true;
        }
    }
    color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return false;
}

const std::string* CountryGeoColorSetting::FindSharedColorOf(std::string_view nameEN) const {
    for (const SharedColor& s : sharedColors)
        if (s.countryNameEN == nameEN) return &s.colorOf;
    return nullptr;
}

std::optional<CountryGeoColorSetting> CountryGeoColorSetting::FromJsonText(std::string_view text, std::vector<std::string>* warnings) {
    // Nesting is capped before anything recurses over it; a refused text reads as no object.
    const json root = zel::engine::ParseJson(text, "the country colours", nullptr).value_or(json());
    if (root.is_discarded() || !root.is_object()) {
        Warn(warnings, "not a JSON object");
        return std::nullopt;
    }
    CountryGeoColorSetting setting;
    const json colors = root.value("colors", json::array());
    // A "colors" value that is not an array counts as empty, so it ends at the palette check
    // below.
    for (size_t i = 0; i < (colors.is_array() ? colors.size() : 0); ++i) {
        const auto c = ColorFromJson(colors[i]);
        if (!c) {
            Warn(warnings, "colors[" + std::to_string(i) + "] is not a colour");
            continue;
        }
        // The colouring tells palette colours apart by value; a repeated one would count twice.
        if (std::find(setting.colors.begin(), setting.colors.end(), *c) != setting.colors.end()) {
            Warn(warnings, "colors[" + std::to_string(i) + "] repeats an earlier colour");
            continue;
        }
        setting.colors.push_back(*c);
    }
    if (setting.colors.empty()) {
        Warn(warnings, "no palette colours");
        return std::nullopt;
    }
    const json custom = root.value("customColors", json::array());
    for (size_t i = 0; i < (custom.is_array() ? custom.size() : 0); ++i) {
        const json& entry = custom[i];
        const auto c = entry.is_object() ? ColorFromJson(entry.value("customColor", json())) : std::nullopt;
        if (!c || !entry["countryNameEN"].is_string()) {
            Warn(warnings, "customColors[" + std::to_string(i) + "] needs countryNameEN and customColor");
            continue;
        }
        setting.customColors.push_back({entry["countryNameEN"].get<std::string>(), *c});
    }
    const json shared = root.value("sharedColors", json::array());
    for (size_t i = 0; i < (shared.is_array() ? shared.size() : 0); ++i) {
        const json& entry = shared[i];
        // The null default makes a missing key fail the string test, so both keys exist when they
        // are read below.
        if (!entry.is_object() || !entry.value("countryNameEN", json()).is_string() || !entry.value("colorOf", json()).is_string()) {
            Warn(warnings, "sharedColors[" + std::to_string(i) + "] needs countryNameEN and colorOf");
            continue;
        }
        setting.sharedColors.push_back({entry["countryNameEN"].get<std::string>(), entry["colorOf"].get<std::string>()});
    }
    return setting;
}

bool ZelCountryColorPicker::IsPaletteColor(const engine::Color& c) const {
    return std::find(setting_.colors.begin(), setting_.colors.end(), c) != setting_.colors.end();
}

// The pointer leads into the map: it survives later insertions, but a new colour for the same name
// changes what it points to.
const engine::Color* ZelCountryColorPicker::Recorded(const std::string& nameEN) const {
    const auto found = recorded_.find(nameEN);
    return found == recorded_.end() ? nullptr : &found->second;
}

engine::Color ZelCountryColorPicker::Pick(const std::string& nameEN, const std::vector<std::string>* neighbours) {
    // Holds each palette colour at most once, so its size can be compared with the palette's.
    // Three neighbours sharing one colour of a palette of three still leave two free.
    std::vector<engine::Color> taken;
    if (neighbours) {
        for (const std::string& n : *neighbours) {
            const engine::Color* c = Recorded(n);
            if (c && IsPaletteColor(*c) && std::find(taken.begin(), taken.end(), *c) == taken.end()) taken.push_back(*c);
        }
    }
    engine::Color color;
    const int size = static_cast<int>(setting_.colors.size());
    // With fewer taken colours than palette colours at least one is free, which is what ends the
    // loop. An empty palette goes to the random branch.
    if (size > 0 && static_cast<int>(taken.size()) < size) {
        do {
            // The position starts at -1, so the first pick tries index 0. With three colours,
            // position 2 and colour 0 taken, it wraps to 0, rejects it and gives colour 1.
            position_ = position_ + 1 >= size ? 0 : position_ + 1;
            color = setting_.colors[static_cast<size_t>(position_)];
        } while (std::find(taken.begin(), taken.end(), color) != taken.end());
    } else {
        std::uniform_real_distribution<float> light(0.3f, 1.0f);
        const float r = light(random_), g = light(random_), b = light(random_);
        color = engine::Color(r, g, b, 1.0f);
    }
    // A separate variable is needed because a failed lookup writes white into its argument, which
    // would wipe out the colour just chosen.
    engine::Color custom;
    if (setting_.FindCustomColor(nameEN, custom)) color = custom;
    recorded_[nameEN] = color;
    return color;
}

}  // namespace zel
