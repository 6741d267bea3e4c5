#pragma once
// The one way JSON files are read: a parse that refuses deep nesting before anything recurses over
// it, and typed reads of an object's fields. A missing field takes its fallback (or, when required,
// is an error); a field of the wrong type is an error naming the file and the field
// ("catalog.json: packs[0].name should be a text, not an array"). Readers never throw: each file's
// reader decides what an error means (skip the entry, discard a cached copy, report a packaged file).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zel::engine {

// Deepest nesting of arrays and objects a reader accepts; none of the app's files comes near it.
inline constexpr std::size_t kJsonMaxDepth = 128;

// Depth of the deepest array or object of a JSON text, counted by a scan without recursion
// (brackets inside strings do not count); stops counting once past `stopAfter`.
std::size_t JsonNestingDepth(std::string_view text, std::size_t stopAfter = kJsonMaxDepth);

// Parses the text of `file` (named in the error). Broken JSON and nesting deeper than `maxDepth`
// give none and a one-line reason that never quotes the text (a settings file holds secrets).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view file, std::string* error,
                                        std::size_t maxDepth = kJsonMaxDepth);
// The same, and the document must be an object.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view file, std::string* error,
                                              std::size_t maxDepth = kJsonMaxDepth);

// "a text", "a list", "an object", ... for error texts.
const char* JsonTypeName(const nlohmann::json& value);

// Typed reads of one JSON object's fields, remembering the first problem. A reader over a value
// that is not an object has that problem from the start and reads every field as missing.
class JsonReader {
public:
    // `path` is where the object lies in its file ("packs[2]"), empty for the document itself.
    JsonReader(const nlohmann::json& object, std::string file, std::string path = {});

    bool Ok() const { return error_.empty(); }
    // The first problem, naming the file and the field.
    const std::string& Error() const { return error_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    // The path of a field of this object ("packs[2].name").
    std::string FieldPath(std::string_view field) const;

    // True when the field is there and not null.
    bool Has(std::string_view field) const;
    // The field's value, or null when missing.
    const nlohmann::json* Find(std::string_view field) const;

    // Supported: std::string, bool, int, std::int64_t, float, double, std::vector<std::string>,
    // std::vector<float>, nlohmann::json (any value).
    template <class T>
    T Get(std::string_view field, T fallback) {
        const nlohmann::json* v = Find(field);
        if (!v) return fallback;
        T out{};
        std::string why;
        if (!Convert(*v, out, why)) {
            Fail(field, why);
            return fallback;
        }
        return out;
    }
    template <class T>
    std::optional<T> Require(std::string_view field) {
        const nlohmann::json* v = Find(field);
        if (!v) {
            Fail(field, "is missing");
            return std::nullopt;
        }
        T out{};
        std::string why;
        if (!Convert(*v, out, why)) {
            Fail(field, why);
            return std::nullopt;
        }
        return out;
    }

    // A field holding an object: its reader (over an empty object when missing; a wrong type is a
    // problem of this reader).
    JsonReader Object(std::string_view field);
    // A field holding a list of objects: one reader per entry ("field[i]"; an entry that is not an
    // object has its own problem). Missing gives none; a value that is not a list is a problem.
    std::vector<JsonReader> Objects(std::string_view field);
    // The members of this object in order (for maps keyed by name).
    const nlohmann::json& Value() const { return *object_; }

    // Records a problem of a field ("should be ..."), unless one is already recorded.
    void Fail(std::string_view field, std::string_view why);

    static bool Convert(const nlohmann::json& v, std::string& out, std::string& why);
    static bool Convert(const nlohmann::json& v, bool& out, std::string& why);
    static bool Convert(const nlohmann::json& v, int& out, std::string& why);
    static bool Convert(const nlohmann::json& v, std::int64_t& out, std::string& why);
    static bool Convert(const nlohmann::json& v, float& out, std::string& why);
    static bool Convert(const nlohmann::json& v, double& out, std::string& why);
    static bool Convert(const nlohmann::json& v, std::vector<std::string>& out, std::string& why);
    static bool Convert(const nlohmann::json& v, std::vector<float>& out, std::string& why);
    static bool Convert(const nlohmann::json& v, nlohmann::json& out, std::string& why);

private:
    const nlohmann::json* object_;
    std::string file_;
    std::string path_;
    std::string error_;
};

}  // namespace zel::engine
