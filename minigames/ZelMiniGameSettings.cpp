/*
 * Builds the mini-game settings from JSON text, laying the values found over the defaults.
 * FromJsonText starts with a default ZelMiniGameSettings and walks the document section by
 * section, handing each target field to a Reader method that overwrites it only when the value has
 * the right form. A missing key is silent, while a malformed one adds a warning if the caller
 * passed a list. Unknown keys are not looked at, so a misspelt name simply leaves its default in
 * place.
 */
#include "minigames/ZelMiniGameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace zel {

namespace {

using json = nlohmann::json;

// Checked access to JSON values. Each method takes the parent object, the parent's path for
// messages, the key and the target. The path is either empty or ends with a dot, so path + name
// reads as "jigsaw.easy.rows".
class Reader {
public:
    Reader(std::vector<std::string>* warnings) : warnings_(warnings) {}

    void Warn(const std::string& path, const std::string& why) {
        if (warnings_) warnings_->push_back(path + " " + why + "; the default is kept");
    }
    // Returns null both for a missing key and for a parent that isn't an object, but warns only
    // about the second. The trailing dot is cut for that message: "jigsaw.easy." is reported as
    // "jigsaw.easy". The pointer refers into the parsed document and is valid only while that
    // lives.
    const json* Field(const json& object, const std::string& path, const char* name) {
        if (!object.is_object()) {
            Warn(path.empty() ? std::string(name) : path.substr(0, path.size() - 1), "should be an object");
            return nullptr;
        }
        auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }
    void Number(const json& o, const std::string& path, const char* name, float& out) {
        if (const json* v = Field(o, path, name)) {
            if (v->is_number()) out = v->get<float>();
            else Warn(path + name, "should be a number");
        }
    }
    // Stricter than Number, which also takes whole numbers: here 4 is accepted, but 4.0 is stored
    // by the parser as a floating-point value and only gives a warning.
    void Integer(const json& o, const std::string& path, const char* name, int& out) {
        if (const json* v = Field(o, path, name)) {
            if (v->is_number_integer()) out = v->get<int>();
            else Warn(path + name, "should be a whole number");
        }
    }
    void Flag(const json& o, const std::string& path, const char* name, bool& out) {
        if (const json* v = Field(o, path, name)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Warn(path + name, "should be true or false");
        }
    }
    void Text(const json& o, const std::string& path, const char* name, std::string& out) {
        if (const json* v = Field(o, path, name)) {
            if (v->is_string()) out = v->get<std::string>();
            else Warn(path + name, "should be a text");
        }
    }
    // Writes entries as it checks them, so a list that fails halfway has already changed part of
    // out. Callers therefore pass a temporary and copy it to the real target only on true.
    template <std::size_t N>
    bool Numbers(const json& o, const std::string& path, const char* name, std::array<float, N>& out) {
        const json* v = Field(o, path, name);
        if (!v) return false;
        if (!v->is_array() || v->size() != N) {
            Warn(path + name, "should be a list of " + std::to_string(N) + " numbers");
            return false;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (!(*v)[i].is_number()) {
                Warn(path + name, "should be a list of " + std::to_string(N) + " numbers");
                return false;
            }
            out[i] = (*v)[i].get<float>();
        }
        return true;
    }
    // All four components are required; a list of three is refused rather than given a default
    // alpha.
    void Colour(const json& o, const std::string& path, const char* name, engine::Color& out) {
        std::array<float, 4> c{};
        if (Numbers(o, path, name, c)) out = engine::Color(c[0], c[1], c[2], c[3]);
    }
    void Vector(const json& o, const std::string& path, const char* name, engine::Vec3& out) {
        std::array<float, 3> c{};
        if (Numbers(o, path, name, c)) out = engine::Vec3(c[0], c[1], c[2]);
    }
    // The target's type picks the overload and with it the required length, two numbers here and
    // three above.
    void Vector(const json& o, const std::string& path, const char* name, engine::Vec2& out) {
        std::array<float, 2> c{};
        if (Numbers(o, path, name, c)) out = engine::Vec2(c[0], c[1]);
    }
    // A curve is a list of {"time", "value"} keys, optionally with "inTangent" and "outTangent";
    // without them the keys are joined by straight lines.
    void Curve(const json& o, const std::string& path, const char* name, Corvana::Math::CvnAnimationCurveAsset& out) {
        // The new curve is built aside and assigned at the very end, so one bad key leaves the
        // whole default curve untouched.
        const json* v = Field(o, path, name);
        if (!v) return;
        if (!v->is_array() || v->empty()) {
            Warn(path + name, "should be a list of keys");
            return;
        }
        std::vector<engine::Keyframe> keys;
        std::vector<bool> tangents;
        for (const json& k : *v) {
            if (!k.is_object() || !k.contains("time") || !k.contains("value") || !k["time"].is_number() || !k["value"].is_number()) {
                Warn(path + name, "has a key without a time and a value");
                return;
            }
            engine::Keyframe key;
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            // Tangents count only as a pair. A key that gives just one of them is treated as
            // having none and gets both from the line slopes below.
            const bool own = k.contains("inTangent") && k.contains("outTangent") && k["inTangent"].is_number() && k["outTangent"].is_number();
            if (own) {
                key.inTangent = k["inTangent"].get<float>();
                key.outTangent = k["outTangent"].get<float>();
            }
            // Times must rise strictly; equal times are refused too, which keeps the divisor of
            // the slope below from being zero.
            if (!keys.empty() && !(key.time > keys.back().time)) {
                Warn(path + name, "has keys out of time order");
                return;
            }
            keys.push_back(key);
            tangents.push_back(own);
        }
        // Each segment sets the out-tangent of its left key and the in-tangent of its right key.
        // Keys (0, 0), (10, 5), (20, 5) have slopes 0.5 and 0, so the middle key enters with 0.5
        // and leaves with 0. The outer tangents of the first and last key stay as Keyframe sets
        // them, and a single key skips the loop.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            if (!tangents[i]) keys[i].outTangent = slope;
            if (!tangents[i + 1]) keys[i + 1].inTangent = slope;
        }
        out = Corvana::Math::CvnAnimationCurveAsset(engine::AnimationCurve(std::move(keys)));
    }
    // The four values are read independently, so an entry with only "rows" changes the rows and
    // keeps the other three defaults.
    void Difficulty(const json& o, const std::string& path, const char* name, JigsawPuzzleSettings& out) {
        const json* v = Field(o, path, name);
        if (!v) return;
        const std::string p = path + name + ".";
        Integer(*v, p, "rows", out.rows);
        Integer(*v, p, "cols", out.cols);
        Integer(*v, p, "hintLimits", out.hintLimits);
        Integer(*v, p, "timeLimit", out.timeLimit);
    }

private:
    // Not owned and may be null, in which case problems pass unreported; a list that is given must
    // outlive the reader.
    std::vector<std::string>* warnings_;
};

}  // namespace

ZelMiniGameSettings ZelMiniGameSettings::FromJsonText(const std::string& text, std::vector<std::string>* warnings) {
    ZelMiniGameSettings s;
    Reader r(warnings);
    // A failed parse becomes a null JSON value, so broken text and a valid document of another
    // type, such as a list, both end in the check below and return plain defaults.
    const json doc = engine::ParseJson(text, "the mini-game settings", nullptr).value_or(json());
    if (!doc.is_object()) {
        r.Warn("the mini-game settings", "are not a JSON object");
        return s;
    }
    if (const json* g = r.Field(doc, "", "guessPicture")) {
        ZelGuessPictureSettings& gp = s.guessPicture;
        r.Text(*g, "guessPicture.", "countryFlagsDifficultyText", gp.countryFlagsDifficultyText);
        r.Text(*g, "guessPicture.", "placesAnswersText", gp.placesAnswersText);
        r.Text(*g, "guessPicture.", "cityDifficultyText", gp.cityDifficultyText);
        // Pointers into the settings being built, so the copies made by the loop still write to
        // the result. The name serves as both JSON key and warning path, as in
        // "guessPicture.country.".
        const std::pair<const char*, ZelGuessPictureKindSettings*> kinds[] = {{"country", &gp.country}, {"place", &gp.place}, {"city", &gp.city}};
        for (auto [name, kind] : kinds)
            if (const json* k = r.Field(*g, "guessPicture.", name)) {
                const std::string p = std::string("guessPicture.") + name + ".";
                r.Curve(*k, p, "difficultyIndexCurve", kind->difficultyIndexCurve);
                r.Number(*k, p, "difficultyBias", kind->difficultyBias);
                r.Number(*k, p, "steepnessFactor", kind->steepnessFactor);
            }
        // The game config has no JSON object of its own: its keys sit directly under
        // "guessPicture", beside the texts and the three kinds.
        GuessPictureGameConfig& c = gp.config;
        r.Number(*g, "guessPicture.", "roundDuration", c.roundDuration);
        r.Number(*g, "guessPicture.", "roundTransition", c.roundTransition);
        r.Number(*g, "guessPicture.", "gameEndTransition", c.gameEndTransition);
        r.Curve(*g, "guessPicture.", "roundNumberScoreMultiplerCurve", c.roundNumberScoreMultiplerCurve);
        r.Curve(*g, "guessPicture.", "normalizedRemainingTimeCurve", c.normalizedRemainingTimeCurve);
        r.Curve(*g, "guessPicture.", "flagScoreRankingCurve", c.flagScoreRankingCurve);
        r.Curve(*g, "guessPicture.", "placeScoreRankingCurve", c.placeScoreRankingCurve);
        r.Curve(*g, "guessPicture.", "cityScoreRankingCurve", c.cityScoreRankingCurve);
    }
    if (const json* j = r.Field(doc, "", "jigsaw")) {
        ZelJigsawSettings& js = s.jigsaw;
        r.Difficulty(*j, "jigsaw.", "easy", js.easy);
        r.Difficulty(*j, "jigsaw.", "medium", js.medium);
        r.Difficulty(*j, "jigsaw.", "hard", js.hard);
        // "generator", "board" and "camera" group keys in the JSON only; their values land in the
        // same flat ZelJigsawSettings. Leaving out a group keeps its defaults.
        if (const json* g = r.Field(*j, "jigsaw.", "generator")) {
            const std::string p = "jigsaw.generator.";
            r.Text(*g, p, "knobTemplate", js.knobTemplate);
            r.Integer(*g, p, "elementBaseSize", js.elementBaseSize);
            r.Integer(*g, p, "pixelsPerUnit", js.pixelsPerUnit);
            r.Integer(*g, p, "anchoring", js.anchoring);
            r.Number(*g, p, "imageScale", js.imageScale);
            r.Flag(*g, p, "useShadows", js.useShadows);
            r.Vector(*g, p, "shadowOffset", js.shadowOffset);
            r.Colour(*g, p, "shadowColor", js.shadowColor);
            r.Number(*g, p, "allowedDistance", js.allowedDistance);
            r.Number(*g, p, "allowedRotation", js.allowedRotation);
            r.Flag(*g, p, "randomizeRotation", js.randomizeRotation);
            r.Colour(*g, p, "pieceColor", js.pieceColor);
            r.Colour(*g, p, "assembledPieceColor", js.assembledPieceColor);
        }
        // Short keys map to longer members here and in the camera group: "areaColor" fills
        // boardAreaColor, and "background" fills cameraBackground.
        if (const json* b = r.Field(*j, "jigsaw.", "board")) {
            r.Colour(*b, "jigsaw.board.", "areaColor", js.boardAreaColor);
            r.Colour(*b, "jigsaw.board.", "frameColor", js.boardFrameColor);
            r.Number(*b, "jigsaw.board.", "borderPixels", js.borderPixels);
            r.Number(*b, "jigsaw.board.", "backgroundTransparency", js.backgroundTransparency);
        }
        if (const json* c = r.Field(*j, "jigsaw.", "camera")) {
            r.Colour(*c, "jigsaw.camera.", "background", js.cameraBackground);
            r.Number(*c, "jigsaw.camera.", "zoomSpeed", js.zoomSpeed);
            r.Vector(*c, "jigsaw.camera.", "zoomLimits", js.zoomLimits);
            r.Vector(*c, "jigsaw.camera.", "panLimits", js.panLimits);
            r.Number(*c, "jigsaw.camera.", "doubleClickMaxDelay", js.doubleClickMaxDelay);
        }
    }
    return s;
}

}  // namespace zel
