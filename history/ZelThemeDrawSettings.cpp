/*
 * Reads the drawing settings from JSON text and answers lookups on them: colours by enum value,
 * timeline pictures by unit name and cosines of hiding angles. FromJsonText fills freshly
 * constructed settings section by section and gathers problems as warnings. One table of member
 * pointers serves both the reader and GetMember, so a picture must be entered there to be read or
 * found. Lookups answer an unknown unit with an all-zero colour or an empty optional.
 */
#include "history/ZelThemeDrawSettings.h"

#include "content/ZelGeochronologicUnit.h"
#include "engine/core/JsonReader.h"

#include <map>

namespace zel {

namespace {

// The settings hold degrees, while std::cos takes radians.
constexpr float kDegreesToRadians = 0.017453292f;

// NaN marks a cosine that is not worked out yet, so the cache must start as NaN. The angle counts
// only until the first result is stored; changing it afterwards has no effect while the cache
// holds a number. An angle of 60 gives about 0.5, and 90 about 0.
float DotOf(float& cached, float angleDegrees) {
    if (std::isnan(cached)) cached = std::cos(angleDegrees * kDegreesToRadians);
    return cached;
}

// The enum's number is the index, so the list must follow the enum's order. The list may be short:
// with 3 colours, value 3 gets the all-zero colour, as does a negative one.
template <class E>
engine::Color ColorAt(const std::vector<engine::Color>& colors, E value) {
    const int i = static_cast<int>(value);
    if (i < 0 || i >= static_cast<int>(colors.size())) return engine::Color(0, 0, 0, 0);
    return colors[static_cast<size_t>(i)];
}

// The timeline's pictures by field name, for reading and for the settings file.
using RowSprite = ZelSpriteAsset ZelPrimordialTimelineRowSpritesSettings::*;
// Names must be spelled as Sprite builds them, a unit's enum name followed by FirstDescSprite or
// SecondDescSprite.
const std::map<std::string, RowSprite, std::less<>>& RowSpriteFields() {
    using S = ZelPrimordialTimelineRowSpritesSettings;
    // Built on the first call and shared from then on; std::less<> lets GetMember search with a
    // string_view without making a string.
    static const std::map<std::string, RowSprite, std::less<>> fields = {
        {"PermianFirstDescSprite", &S::PermianFirstDescSprite},
        {"PermianSecondDescSprite", &S::PermianSecondDescSprite},
        {"EarlyTriassicFirstDescSprite", &S::EarlyTriassicFirstDescSprite},
        {"EarlyTriassicSecondDescSprite", &S::EarlyTriassicSecondDescSprite},
        {"MiddleTriassicFirstDescSprite", &S::MiddleTriassicFirstDescSprite},
        {"MiddleTriassicSecondDescSprite", &S::MiddleTriassicSecondDescSprite},
        {"LateTriassicFirstDescSprite", &S::LateTriassicFirstDescSprite},
        {"LateTriassicSecondDescSprite", &S::LateTriassicSecondDescSprite},
        {"EarlyJurassicFirstDescSprite", &S::EarlyJurassicFirstDescSprite},
        {"EarlyJurassicSecondDescSprite", &S::EarlyJurassicSecondDescSprite},
        {"MiddleJurassicFirstDescSprite", &S::MiddleJurassicFirstDescSprite},
        {"MiddleJurassicSecondDescSprite", &S::MiddleJurassicSecondDescSprite},
        {"LateJurassicFirstDescSprite", &S::LateJurassicFirstDescSprite},
        {"LateJurassicSecondDescSprite", &S::LateJurassicSecondDescSprite},
        {"EarlyCretaceousFirstDescSprite", &S::EarlyCretaceousFirstDescSprite},
        {"EarlyCretaceousSecondDescSprite", &S::EarlyCretaceousSecondDescSprite},
        {"LateCretaceousFirstDescSprite", &S::LateCretaceousFirstDescSprite},
        {"LateCretaceousSecondDescSprite", &S::LateCretaceousSecondDescSprite},
        {"PaleogeneFirstDescSprite", &S::PaleogeneFirstDescSprite},
        {"PaleogeneSecondDescSprite", &S::PaleogeneSecondDescSprite},
    };
    return fields;
}

// ---- Reading the settings file ----

bool ReadColor(const nlohmann::json& v, engine::Color& out) {
    // The alpha has no default, so three numbers are refused. `out` is written only after all four
    // have passed.
    if (!v.is_array() || v.size() != 4) return false;
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    out = engine::Color(c[0], c[1], c[2], c[3]);
    return true;
}

// The colours gather in a local list that replaces `out` only when every entry is good, so one bad
// colour keeps the former list whole. A missing field keeps it too, while an empty list is
// accepted and clears it.
void ReadColors(engine::JsonReader& r, const char* field, std::vector<engine::Color>& out) {
    const nlohmann::json* v = r.Find(field);
    if (!v) return;
    std::vector<engine::Color> colors;
    if (!v->is_array()) return r.Fail(field, "should be a list of colours");
    for (const auto& c : *v) {
        engine::Color color;
        if (!ReadColor(c, color)) return r.Fail(field, "should hold colours of four numbers");
        colors.push_back(color);
    }
    out = std::move(colors);
}

// The present key is its own fallback, so a missing field changes nothing.
void ReadSprite(engine::JsonReader& r, const char* field, ZelSpriteAsset& out) { out.key = r.Get<std::string>(field, out.key); }

// Unlike the colour lists, an empty list is an error here, so a curve that was read has at least
// one key. A missing field or a failure leaves `out` as it was. Slopes are taken between
// neighbours in the file, so the keys have to be listed in order of time.
void ReadCurve(engine::JsonReader& r, const char* field, std::shared_ptr<Corvana::Math::CvnAnimationCurveAsset>& out) {
    const nlohmann::json* v = r.Find(field);
    if (!v) return;
    if (!v->is_array() || v->empty()) return r.Fail(field, "should be a list of keys");
    std::vector<engine::Keyframe> keys;
    for (const auto& k : *v) {
        if (!k.is_object() || !k.contains("time") || !k.contains("value") || !k["time"].is_number() || !k["value"].is_number())
            return r.Fail(field, "should hold keys with a time and a value");
        engine::Keyframe key;
        key.time = k["time"].get<float>();
        key.value = k["value"].get<float>();
        keys.push_back(key);
    }
    // Straight between the keys, as the curves of the sample content are drawn.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // Both ends of a segment get its slope: keys at times 0 and 2 with values 1 and 5 give 4 /
        // 2 = 2. An inner key can thus have a different slope on each side, which makes a corner.
        const float dt = keys[i + 1].time - keys[i].time;
        // Two keys at the same time would divide by zero, so their slope is 0.
        const float slope = dt != 0.0f ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
    out = std::make_shared<Corvana::Math::CvnAnimationCurveAsset>(engine::AnimationCurve(std::move(keys)));
}

// Each value is passed as its own fallback, so a field left out keeps what `s` held. `warnings`
// must not be null here; FromJsonText sees to that.
void ReadBox(engine::JsonReader r, ZelScreenSpaceItemBoxDrawSetting& s, std::vector<std::string>* warnings) {
    s.dbScanClusterEpsilon = r.Get<float>("dbScanClusterEpsilon", s.dbScanClusterEpsilon);
    s.dbScanClusterMinimumPoints = r.Get<int>("dbScanClusterMinimumPoints", s.dbScanClusterMinimumPoints);
    s.similarLocationDbScanEpisilon = r.Get<float>("similarLocationDbScanEpisilon", s.similarLocationDbScanEpisilon);
    s.extraOffsetDistanceToClusterCenter = r.Get<float>("extraOffsetDistanceToClusterCenter", s.extraOffsetDistanceToClusterCenter);
    s.similarPointsSpread = r.Get<float>("similarPointsSpread", s.similarPointsSpread);
    s.eventBoxDisappearAngleDegreeFromEarthMiddlePoint =
        r.Get<float>("eventBoxDisappearAngleDegreeFromEarthMiddlePoint", s.eventBoxDisappearAngleDegreeFromEarthMiddlePoint);
    ReadCurve(r, "eventBoxZoomLevelElevationCurve", s.eventBoxZoomLevelElevationCurve);
    ReadCurve(r, "eventBoxZoomLevelLatitudeOffsetCurve", s.eventBoxZoomLevelLatitudeOffsetCurve);
    ReadCurve(r, "eventBoxZoomLevelScalingCurve", s.eventBoxZoomLevelScalingCurve);
    ReadCurve(r, "eventBoxCameraZDepthScalingCurve", s.eventBoxCameraZDepthScalingCurve);
    // Looked at once, after all the reads, so a bad field does not keep the later ones from being
    // tried.
    if (!r.Ok()) warnings->push_back(r.Error());
}

}  // namespace

// Not const, because the first call fills the cache. UpdateAppearance passes the result to the
// globe's visibility check.
float ZelScreenSpaceItemBoxDrawSetting::EventBoxDisappearDot() {
    return DotOf(eventBoxDisappearDot_, eventBoxDisappearAngleDegreeFromEarthMiddlePoint);
}

float ZelHistoricalPlaceLabelDrawSetting::LabelDisappearDot() {
    return DotOf(labelDisappearDot_, labelDisappearAngleDegreeFromEarthMiddlePoint);
}

// The epoch and period lists are indexed separately, each by its own enum.
engine::Color ZelPrimordialThemeDrawSetting::GetEpochColor(ZelGeochronologicEnum_Epochs epoch) const { return ColorAt(epochSchemeColors, epoch); }

engine::Color ZelPrimordialThemeDrawSetting::GetPeriodColor(ZelGeochronologicEnum_Periods period) const { return ColorAt(periodSchemeColors, period); }

// The unit's concrete type picks the colour list. A null unit fails both casts and gets the
// all-zero colour, as does a unit of another kind.
engine::Color ZelPrimordialThemeDrawSetting::GetAnyGeochronologicUnitColor(const ZelGeochronologicUnit* unit) const {
    if (const auto* period = dynamic_cast<const ZelGeochronologicUnit_Period*>(unit)) return GetPeriodColor(period->periodEnum);
    if (const auto* epoch = dynamic_cast<const ZelGeochronologicUnit_Epoch*>(unit)) return GetEpochColor(epoch->epochEnum);
    return engine::Color(0, 0, 0, 0);
}

// The std::any holds a copy of the asset, so it must be taken out as exactly ZelSpriteAsset, and
// later changes to the settings do not reach it. An unknown name gives an empty one.
std::any ZelPrimordialTimelineRowSpritesSettings::GetMember(std::string_view name) const {
    const auto& fields = RowSpriteFields();
    const auto found = fields.find(name);
    return found == fields.end() ? std::any() : std::any(this->*(found->second));
}

// Joins the two parts into a field name: Permian and FirstDescSprite make PermianFirstDescSprite.
// An empty unit name is turned away first, since the suffix alone names no field.
std::optional<ZelSpriteAsset> ZelPrimordialTimelineRowSpritesSettings::Sprite(std::string_view unitName, const char* which) const {
    if (unitName.empty()) return std::nullopt;
    return Corvana::ObjectExtensions::GetFieldValue<ZelSpriteAsset>(this, std::string(unitName) + which);
}

// The enum's name goes into the field name as it stands, so renaming a unit means renaming its
// entries in the table and in the settings file too.
std::optional<ZelSpriteAsset> ZelPrimordialTimelineRowSpritesSettings::GetFirstDescSprite(ZelGeochronologicEnum_Periods period) const {
    return Sprite(ZelGeochronologicEnumName(period), "FirstDescSprite");
}
std::optional<ZelSpriteAsset> ZelPrimordialTimelineRowSpritesSettings::GetFirstDescSprite(ZelGeochronologicEnum_Epochs epoch) const {
    return Sprite(ZelGeochronologicEnumName(epoch), "FirstDescSprite");
}
std::optional<ZelSpriteAsset> ZelPrimordialTimelineRowSpritesSettings::GetSecondDescSprite(ZelGeochronologicEnum_Periods period) const {
    return Sprite(ZelGeochronologicEnumName(period), "SecondDescSprite");
}
std::optional<ZelSpriteAsset> ZelPrimordialTimelineRowSpritesSettings::GetSecondDescSprite(ZelGeochronologicEnum_Epochs epoch) const {
    return Sprite(ZelGeochronologicEnumName(epoch), "SecondDescSprite");
}

// Both results are cleared first, so a null unit, or one that is neither a period nor an epoch,
// leaves them empty instead of holding an earlier answer.
void ZelPrimordialTimelineRowSpritesSettings::GetAnyGeochronologicUnitSprite(const ZelGeochronologicUnit* unit, std::optional<ZelSpriteAsset>& first,
                                                                             std::optional<ZelSpriteAsset>& second) const {
    first.reset();
    second.reset();
    if (const auto* period = dynamic_cast<const ZelGeochronologicUnit_Period*>(unit)) {
        first = GetFirstDescSprite(period->periodEnum);
        second = GetSecondDescSprite(period->periodEnum);
    } else if (const auto* epoch = dynamic_cast<const ZelGeochronologicUnit_Epoch*>(unit)) {
        first = GetFirstDescSprite(epoch->epochEnum);
        second = GetSecondDescSprite(epoch->epochEnum);
    }
}

// Only a text that does not parse into a JSON object gives nullopt. A fault inside a section costs
// a warning, and the settings are still returned with whatever could be read.
std::optional<ZelThemeDrawSettings> ZelThemeDrawSettings::FromJsonText(std::string_view text, const std::string& file,
                                                                        std::vector<std::string>* warnings) {
    std::string why;
    auto doc = engine::ParseJsonObject(text, file, &why);
    if (!doc) {
        if (warnings) warnings->push_back(why);
        return std::nullopt;
    }
    // Catches the messages when the caller wants none, so that the code below and ReadBox can push
    // without testing for null.
    std::vector<std::string> ignored;
    if (!warnings) warnings = &ignored;
    ZelThemeDrawSettings s;
    engine::JsonReader root(*doc, file);
    ReadBox(root.Object("historicalPlaceItemBoxDrawSetting"), s.historicalPlaceItemBoxDrawSetting, warnings);
    ReadBox(root.Object("primordialEventItemBoxDrawSetting"), s.primordialEventItemBoxDrawSetting, warnings);
    {
        // Each section has a reader of its own, so its errors are tested and reported apart from
        // the others.
        engine::JsonReader r = root.Object("historicalPlaceLabelDrawSetting");
        auto& l = s.historicalPlaceLabelDrawSetting;
        l.labelDisappearAngleDegreeFromEarthMiddlePoint =
            r.Get<float>("labelDisappearAngleDegreeFromEarthMiddlePoint", l.labelDisappearAngleDegreeFromEarthMiddlePoint);
        if (!r.Ok()) warnings->push_back(r.Error());
    }
    {
        engine::JsonReader r = root.Object("historicalPlaceDrawSettings");
        auto& p = s.historicalPlaceDrawSettings;
        ReadColors(r, "placeColors", p.placeColors);
        ReadColors(r, "placeTextColors", p.placeTextColors);
        // A missing list reads as empty and adds no icons.
        for (const std::string& key : r.Get<std::vector<std::string>>("placeIconSprites", {})) p.placeIconSprites.emplace_back(key);
        if (!r.Ok()) warnings->push_back(r.Error());
    }
    {
        engine::JsonReader r = root.Object("primordialThemeDrawSettings");
        auto& p = s.primordialThemeDrawSettings;
        ReadColors(r, "periodSchemeColors", p.periodSchemeColors);
        ReadColors(r, "epochSchemeColors", p.epochSchemeColors);
        ReadSprite(r, "carnivoreSprite", p.carnivoreSprite);
        ReadSprite(r, "herbivoreSprite", p.herbivoreSprite);
        ReadSprite(r, "piscivoreSprite", p.piscivoreSprite);
        if (!r.Ok()) warnings->push_back(r.Error());
    }
    {
        engine::JsonReader r = root.Object("primordialTimelineRowSprites");
        // Walks the names in the file rather than those in the table, so a misspelt picture gets a
        // warning instead of being passed over in silence.
        for (const auto& [name, value] : r.Value().items()) {
            const auto found = RowSpriteFields().find(name);
            if (found == RowSpriteFields().end()) {
                // Pushed straight to the warnings and not through r.Fail, so an unknown name does
                // not count as an error of the section.
                warnings->push_back(file + ": primordialTimelineRowSprites." + name + " is no picture of the timeline; ignored");
                continue;
            }
            ReadSprite(r, name.c_str(), s.primordialTimelineRowSprites.*(found->second));
        }
        if (!r.Ok()) warnings->push_back(r.Error());
    }
    // Errors noted on the root reader itself are looked at last, once all the sections have been
    // asked for.
    if (!root.Ok()) warnings->push_back(root.Error());
    return s;
}

}  // namespace zel
