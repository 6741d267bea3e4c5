/*
 * Builds the sound manager's settings from a JSON text, starting from the class defaults and
 * overwriting what the text supplies. Music fields are reached by name through two tables joined
 * by position, one of names and one of member addresses, and the parser places its keys through
 * that same lookup. Effects and voice lines are kept as plain name and key lists instead. An entry
 * that does not fit is passed over and reading goes on with the rest, so a caller gets a usable
 * object even from a text that is refused outright.
 */
#include "audio/ZelSoundManagerSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace zel {
namespace {

using json = nlohmann::json;

}  // namespace

// The order here must match the address table in GetFieldValue entry for entry, since position is
// the one link between them. The list is built on the first call and the reference stays good for
// the rest of the run.
const std::vector<std::string>& ZelBgmAssetReferences::FieldNames() {
    static const std::vector<std::string> names = {
        "appDefaultPrimaryBgm",          "quizPrimaryBgm",
        "guessPicturePrimaryBgm",        "jigsawPuzzlePrimaryBgm",
        "KnowledgeEarthPrimaryBgm",      "GeographyEarthPrimaryBgm",
        "HistoryEarthPrimaryBgm",        "LateTriassicPrimordialMapBgm",
        "EarlyJurassicPrimordialMapBgm", "MiddleJurassicPrimordialMapBgm",
        "LateJurassicPrimordialMapBgm",  "EarlyCretaceousPrimordialMapBgm",
        "LateCretaceousPrimordialMapBgm", "secondaryOceanBgm"};
    return names;
}

// The match is exact and case-sensitive. "quizPrimaryBgm" is found at index 1 and yields the
// address at index 1. The pointer leads into this object, so it must not outlive it.
AssetReferenceAudioClip* ZelBgmAssetReferences::GetFieldValue(const std::string& name) {
    AssetReferenceAudioClip* fields[] = {&appDefaultPrimaryBgm,          &quizPrimaryBgm,
                                         &guessPicturePrimaryBgm,        &jigsawPuzzlePrimaryBgm,
                                         &KnowledgeEarthPrimaryBgm,      &GeographyEarthPrimaryBgm,
                                         &HistoryEarthPrimaryBgm,        &LateTriassicPrimordialMapBgm,
                                         &EarlyJurassicPrimordialMapBgm, &MiddleJurassicPrimordialMapBgm,
                                         &LateJurassicPrimordialMapBgm,  &EarlyCretaceousPrimordialMapBgm,
                                         &LateCretaceousPrimordialMapBgm, &secondaryOceanBgm};
    const auto& names = FieldNames();
    // The loop is bounded by the names, so each name added to FieldNames needs its address added
    // above as well.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return fields[i];
    return nullptr;
}

// Casting const away is sound here because the other overload just takes addresses and changes
// nothing, and the result is const again on return.
const AssetReferenceAudioClip* ZelBgmAssetReferences::GetFieldValue(const std::string& name) const {
    return const_cast<ZelBgmAssetReferences*>(this)->GetFieldValue(name);
}

ZelSoundManagerSettings ZelSoundManagerSettings::FromJsonText(const std::string& text, std::vector<std::string>* warnings) {
    ZelSoundManagerSettings s;
    auto warn = [warnings](const std::string& w) {
        if (warnings) warnings->push_back(w);
    };
    // Nesting is capped before anything recurses over it; a refused text reads as no object.
    const json doc = zel::engine::ParseJson(text, "the sound settings", nullptr).value_or(json());
    // A refused text became a null value above, which is no object, so it ends here just as an
    // array or a bare number does.
    if (!doc.is_object()) {
        warn("the sound settings are not a JSON object; the defaults apply");
        return s;
    }
    if (auto it = doc.find("bgms"); it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            AssetReferenceAudioClip* field = s.bgms.GetFieldValue(name);
            if (!field || !value.is_string()) {
                warn("bgms." + name + " is no music field with a key; skipped");
                continue;
            }
            *field = AssetReferenceAudioClip(value.get<std::string>());
        }
    }
    if (auto it = doc.find("effects"); it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            // The name is not checked against a list of known effects; whatever name has a string
            // value is passed on.
            if (!value.is_string()) {
                warn("effects." + name + " has no key; skipped");
                continue;
            }
            s.effects.emplace_back(name, value.get<std::string>());
        }
    }
    if (auto it = doc.find("voiceLines"); it != doc.end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            std::vector<std::string> keys;
            if (value.is_array())
                for (const json& k : value)
                    if (k.is_string()) keys.push_back(k.get<std::string>());
            // For ["a", 3, "b"] two keys are kept out of three values, so it warns and still
            // stores both. The array test is needed as well: a null value has size 0, equal to the
            // empty key list.
            if (!value.is_array() || keys.size() != value.size()) warn("voiceLines." + name + " holds more than keys; only its keys are used");
            s.voiceLines.emplace_back(name, std::move(keys));
        }
    }
    // A missing value keeps the default silently, while -1 or "2" keeps it with a warning; 0 is
    // accepted. The type is tested first because get<double> throws on a value that is not
    // numeric.
    auto number = [&](const char* name, float& into) {
        auto it = doc.find(name);
        if (it == doc.end()) return;
        if (it->is_number() && it->get<double>() >= 0) into = it->get<float>();
        else warn(std::string(name) + " is not a number of seconds; the default applies");
    };
    number("dinosaurRoarFadeOutStartTime", s.dinosaurRoarFadeOutStartTime);
    number("dinosaurRoarFadeOutDuration", s.dinosaurRoarFadeOutDuration);
    if (auto it = doc.find("bgmLoop"); it != doc.end() && it->is_boolean()) s.bgmLoop = it->get<bool>();
    if (auto it = doc.find("secondaryBgmLoop"); it != doc.end() && it->is_boolean()) s.secondaryBgmLoop = it->get<bool>();
    return s;
}

}  // namespace zel
