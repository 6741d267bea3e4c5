/*
 * Reads the dinosaur card's settings from JSON text and hands out the representatives' values as a
 * plain list. A text that does not parse gives empty settings and one warning, while a bad row
 * costs only that row. `warnings` is written without a check, so callers must pass a vector.
 */
#include "knowledge/ZelDinosaurCardSettings.h"

#include <cmath>
#include <optional>

#include "engine/core/JsonReader.h"

namespace zel {

namespace {

const char* const kFile = "DinosaurCard.json";

void ReadRows(engine::JsonReader& root, const char* field, std::vector<ZelDinosaurCardSettings::Representative>& into,
              std::vector<std::string>* warnings) {
    for (engine::JsonReader& row : root.Objects(field)) {
        ZelDinosaurCardSettings::Representative r;
        r.name = row.Get<std::string>("name", "");
        r.icon.key = row.Get<std::string>("icon", "");
        r.value = row.Get<float>("value", 0.0f);
        if (!row.Ok()) {
            warnings->push_back(row.Error());
            continue;
        }
        // A missing value was read as 0 and is turned away here. Writing the test as !(value > 0)
        // also catches NaN, and isfinite catches infinity, so neither reaches the multiples built
        // from these values.
        if (r.icon.key.empty() || !(r.value > 0.0f) || !std::isfinite(r.value)) {
            warnings->push_back(std::string(kFile) + ": " + row.Path() + ": needs an icon and a value above 0");
            continue;
        }
        into.push_back(std::move(r));
    }
}

}  // namespace

ZelDinosaurCardSettings ZelDinosaurCardSettings::FromJsonText(std::string_view text, std::vector<std::string>* warnings) {
    ZelDinosaurCardSettings settings;
    std::string why;
    const std::optional<nlohmann::json> doc = engine::ParseJsonObject(text, kFile, &why);
    if (!doc) {
        warnings->push_back(why);
        return settings;
    }
    engine::JsonReader root(*doc, kFile);
    ReadRows(root, "lengthRepresentatives", settings.lengthRepresentatives, warnings);
    ReadRows(root, "weightRepresentatives", settings.weightRepresentatives, warnings);
    settings.backgroundSprites = root.Get<std::vector<std::string>>("backgroundSprites", {});
    // Checked after the reads on the root, so the rows and sprites that could be read are still
    // returned beside the warning.
    if (!root.Ok()) warnings->push_back(root.Error());
    return settings;
}

// Keeps order and length, so an index found by searching these values also picks the right name
// and icon in `representatives`.
std::vector<float> ZelDinosaurCardSettings::ValuesOf(const std::vector<Representative>& representatives) {
    std::vector<float> values;
    values.reserve(representatives.size());
    for (const Representative& r : representatives) values.push_back(r.value);
    return values;
}

}  // namespace zel
