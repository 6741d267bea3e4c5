/*
 * Gives access to the globe's material references by map, by field name or as one flat list, and
 * fills them from JSON. The primordial lookups rest on one fixed order of alternating left and
 * right halves. Loading starts from default references and overwrites those it finds well-formed
 * data for, collecting warnings instead of stopping. The pointers handed out lead into the object
 * itself, so they last no longer than it does.
 */
#include "content/ZelEarthMapMaterialReferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace zel {

// The left half of map i sits at index 2 * i in All(): value 1 gives index 2, the left Early
// Jurassic material. The enumerator values must therefore follow the order of that list. The
// temporary vector may go, since its pointers lead to fields of this object.
AssetReferenceMaterial* ZelPrimordialEarthMapMaterialReferences::GetMapMaterial_L(ePrimordialEarthGeochronologicMapType map) {
    auto all = All();
    const int i = static_cast<int>(map);
    return i >= 0 && i < 6 ? all[static_cast<std::size_t>(i) * 2] : nullptr;
}

// The right half follows its left one, so value 1 gives index 3.
AssetReferenceMaterial* ZelPrimordialEarthMapMaterialReferences::GetMapMaterial_R(ePrimordialEarthGeochronologicMapType map) {
    auto all = All();
    const int i = static_cast<int>(map);
    return i >= 0 && i < 6 ? all[static_cast<std::size_t>(i) * 2 + 1] : nullptr;
}

// This order is relied on by both GetMapMaterial methods and by FieldByName. Moving or inserting
// an entry shifts their indexes, so change them together.
std::vector<AssetReferenceMaterial*> ZelPrimordialEarthMapMaterialReferences::All() {
    return {&LateTriassicMapMaterial_L,   &LateTriassicMapMaterial_R,   &EarlyJurassicMapMaterial_L,   &EarlyJurassicMapMaterial_R,
            &MiddleJurassicMapMaterial_L, &MiddleJurassicMapMaterial_R, &LateJurassicMapMaterial_L,    &LateJurassicMapMaterial_R,
            &EarlyCretaceousMapMaterial_L, &EarlyCretaceousMapMaterial_R, &LateCretaceousMapMaterial_L, &LateCretaceousMapMaterial_R};
}

AssetReferenceMaterial* ZelPrimordialEarthMapMaterialReferences::FieldByName(const std::string& name) {
    // Must stay in the order of All(), because the position here is doubled to find the pair:
    // "LateJurassicMapMaterial_R" matches at 3 and returns entry 7.
    static const char* const kMaps[] = {"LateTriassicMap", "EarlyJurassicMap", "MiddleJurassicMap",
                                        "LateJurassicMap", "EarlyCretaceousMap", "LateCretaceousMap"};
    auto all = All();
    for (std::size_t i = 0; i < 6; ++i) {
        if (name == std::string(kMaps[i]) + "Material_L") return all[i * 2];
        if (name == std::string(kMaps[i]) + "Material_R") return all[i * 2 + 1];
    }
    return nullptr;
}

// With twelve months on both sides this gives 10 + 24 + 2 + 12 = 48 pointers. Those to the months
// lead into the two vectors, so growing either vector afterwards can leave them dangling.
std::vector<AssetReferenceMaterial*> ZelEarthMapMaterialReferences::All() {
    std::vector<AssetReferenceMaterial*> out = {&earthKnowledgeMapMaterial_L, &earthKnowledgeMapMaterial_R,
                                                &earthSatelliteMapMaterial_L, &earthSatelliteMapMaterial_R,
                                                &nonA8EarthSatelliteMapMaterial_L, &nonA8EarthSatelliteMapMaterial_R,
                                                &earthNightMapMaterial_L, &earthNightMapMaterial_R,
                                                &earthWaterMapMaterial_L, &earthWaterMapMaterial_R};
    for (auto& r : twelveMonthsMapMaterials_L) out.push_back(&r);
    for (auto& r : twelveMonthsMapMaterials_R) out.push_back(&r);
    out.push_back(&historicalEarthMapMaterial_L);
    out.push_back(&historicalEarthMapMaterial_R);
    for (auto* r : primordialEarthMapMaterials.All()) out.push_back(r);
    return out;
}

ZelEarthMapMaterialReferences ZelEarthMapMaterialReferences::FromJsonText(const std::string& text, std::vector<std::string>* warnings) {
    using nlohmann::json;
    // Lets the caller pass null for warnings; the messages are then dropped.
    auto warn = [&](const std::string& w) {
        if (warnings) warnings->push_back(w);
    };
    ZelEarthMapMaterialReferences refs;
    std::string error;
    auto parsed = zel::engine::ParseJsonObject(text, "the skin material data", &error);
    // Text that does not parse as an object yields default references and a single warning, not an
    // exception.
    if (!parsed) {
        warn(error);
        return refs;
    }
    const json& doc = *parsed;
    // Ties each JSON key to its member, so one loop can assign them. A new single field needs a
    // row here, or its key is reported as unknown.
    const std::pair<const char*, AssetReferenceMaterial ZelEarthMapMaterialReferences::*> singles[] = {
        {"earthKnowledgeMapMaterial_L", &ZelEarthMapMaterialReferences::earthKnowledgeMapMaterial_L},
        {"earthKnowledgeMapMaterial_R", &ZelEarthMapMaterialReferences::earthKnowledgeMapMaterial_R},
        {"earthSatelliteMapMaterial_L", &ZelEarthMapMaterialReferences::earthSatelliteMapMaterial_L},
        {"earthSatelliteMapMaterial_R", &ZelEarthMapMaterialReferences::earthSatelliteMapMaterial_R},
        {"nonA8EarthSatelliteMapMaterial_L", &ZelEarthMapMaterialReferences::nonA8EarthSatelliteMapMaterial_L},
        {"nonA8EarthSatelliteMapMaterial_R", &ZelEarthMapMaterialReferences::nonA8EarthSatelliteMapMaterial_R},
        {"earthNightMapMaterial_L", &ZelEarthMapMaterialReferences::earthNightMapMaterial_L},
        {"earthNightMapMaterial_R", &ZelEarthMapMaterialReferences::earthNightMapMaterial_R},
        {"earthWaterMapMaterial_L", &ZelEarthMapMaterialReferences::earthWaterMapMaterial_L},
        {"earthWaterMapMaterial_R", &ZelEarthMapMaterialReferences::earthWaterMapMaterial_R},
        {"historicalEarthMapMaterial_L", &ZelEarthMapMaterialReferences::historicalEarthMapMaterial_L},
        {"historicalEarthMapMaterial_R", &ZelEarthMapMaterialReferences::historicalEarthMapMaterial_R},
    };
    for (auto& [key, value] : doc.items()) {
        if (key == "comment") continue;
        bool known = false;
        for (auto& [name, member] : singles) {
            if (key != name) continue;
            // Set before the type check, so a known key with a wrong value gets one warning and is
            // not reported as unknown too.
            known = true;
            if (value.is_string())
                refs.*member = AssetReferenceMaterial(value.get<std::string>());
            else
                warn("skin field '" + key + "' is not a text");
        }
        if (known) continue;
        if (key == "twelveMonthsMapMaterials_L" || key == "twelveMonthsMapMaterials_R") {
            auto& list = key.back() == 'L' ? refs.twelveMonthsMapMaterials_L : refs.twelveMonthsMapMaterials_R;
            if (!value.is_array()) {
                warn("skin field '" + key + "' is not a list");
                continue;
            }
            // An entry that is not a text still takes a slot, which keeps later months at their
            // index: in ["a", 5, "b"], "b" stays at index 2.
            for (const json& v : value) list.emplace_back(v.is_string() ? v.get<std::string>() : std::string());
            continue;
        }
        // A value of another type under this key falls through to the unknown-field warning below.
        if (key == "primordialEarthMapMaterials" && value.is_object()) {
            for (auto& [field, id] : value.items()) {
                AssetReferenceMaterial* ref = refs.primordialEarthMapMaterials.FieldByName(field);
                if (ref && id.is_string())
                    *ref = AssetReferenceMaterial(id.get<std::string>());
                else
                    warn("primordial skin field '" + field + "' is unknown or not a text");
            }
            continue;
        }
        warn("unknown skin field '" + key + "'");
    }
    return refs;
}

}  // namespace zel
