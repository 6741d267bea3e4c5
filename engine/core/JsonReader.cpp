/*
 * Parses JSON text with a limit on nesting and reads typed fields out of it, reporting problems as
 * text instead of exceptions. Text passes through JsonNestingDepth, then ParseJson or
 * ParseJsonObject, and a JsonReader is laid over the resulting object. Object and Objects make
 * further readers for nested values, each carrying the path that its messages name. The Convert
 * overloads check a value's type and range before accepting it, and explain a refusal in `why`. A
 * reader keeps the first error recorded and goes on working, so callers can read several fields
 * and check afterwards.
 */
#include "engine/core/JsonReader.h"

#include <cmath>
#include <limits>

namespace zel::engine {

using nlohmann::json;

namespace {

// Static, so readers can keep pointing at it for the rest of the program.
const json& EmptyObject() {
    static const json empty = json::object();
    return empty;
}

}  // namespace

// Counts brackets without parsing, so it works on malformed text too. "[[1],{}]" gives 2. Past
// `stopAfter` it returns at once with stopAfter + 1, not the full depth.
std::size_t JsonNestingDepth(std::string_view text, std::size_t stopAfter) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string are text, not nesting. `escaped` skips the character after a
        // backslash, so an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > stopAfter) return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket must not wrap the unsigned depth below zero; rejecting
                // such text is left to the parser.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::optional<json> ParseJson(std::string_view text, std::string_view file, std::string* error, std::size_t maxDepth) {
    // Tested before parsing, so text that is too deep is never built into a document.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) {
        if (error) *error = std::string(file) + ": nests arrays and objects deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = std::string(file) + ": is not valid JSON";
        return std::nullopt;
    }
    return doc;
}

std::optional<json> ParseJsonObject(std::string_view text, std::string_view file, std::string* error, std::size_t maxDepth) {
    // Lets ParseJson report excessive depth in its own words; past this point a failed parse means
    // invalid syntax, and the message is replaced below.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) return ParseJson(text, file, error, maxDepth);
    auto doc = ParseJson(text, file, error, maxDepth);
    if (!doc) {
        if (error) *error = std::string(file) + ": is not a JSON object (not valid JSON)";
        return std::nullopt;
    }
    if (!doc->is_object()) {
        if (error) *error = std::string(file) + ": is not a JSON object but " + JsonTypeName(*doc);
        return std::nullopt;
    }
    return doc;
}

const char* JsonTypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "a text";
        case json::value_t::boolean: return "true or false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a number";
        case json::value_t::binary: return "binary data";
        case json::value_t::discarded: return "nothing";
    }
    return "nothing";
}

// Keeps a pointer to `object`, not a copy, so the document must outlive the reader. A value that
// is not an object is recorded as an error and swapped for the empty object, so later lookups find
// nothing but still work.
JsonReader::JsonReader(const json& object, std::string file, std::string path)
    : object_(&object), file_(std::move(file)), path_(std::move(path)) {
    if (!object.is_object()) {
        error_ = file_ + ": " + (path_.empty() ? std::string("the document") : path_) + " should be an object, not " + JsonTypeName(object);
        object_ = &EmptyObject();
    }
}

// Path "levels[2]" and field "name" give "levels[2].name"; at the top of the document the field
// stands alone.
std::string JsonReader::FieldPath(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

// An explicit null counts as a missing field, for Has, Object and Objects alike.
const json* JsonReader::Find(std::string_view field) const {
    auto it = object_->find(field);
    if (it == object_->end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonReader::Has(std::string_view field) const { return Find(field) != nullptr; }

void JsonReader::Fail(std::string_view field, std::string_view why) {
    // Only the first failure is kept; later ones leave the message as it is.
    if (error_.empty()) error_ = file_ + ": " + FieldPath(field) + " " + std::string(why);
}

// A missing field gives a reader over the empty object and no error. A wrong type is recorded in
// this reader, not in the returned one, which sees only an empty object.
JsonReader JsonReader::Object(std::string_view field) {
    const json* v = Find(field);
    if (v && !v->is_object()) {
        Fail(field, std::string("should be an object, not ") + JsonTypeName(*v));
        v = nullptr;
    }
    return JsonReader(v ? *v : EmptyObject(), file_, FieldPath(field));
}

std::vector<JsonReader> JsonReader::Objects(std::string_view field) {
    std::vector<JsonReader> out;
    const json* v = Find(field);
    if (!v) return out;
    if (!v->is_array()) {
        Fail(field, std::string("should be a list, not ") + JsonTypeName(*v));
        return out;
    }
    out.reserve(v->size());
    const std::string base = FieldPath(field);
    // Entries are not checked here: one that is not an object puts the error in its own reader,
    // under a path such as "levels[2]".
    for (std::size_t i = 0; i < v->size(); ++i) out.emplace_back((*v)[i], file_, base + "[" + std::to_string(i) + "]");
    return out;
}

// In each overload `why` is worded to follow a field path, as Fail joins them.
bool JsonReader::Convert(const json& v, std::string& out, std::string& why) {
    if (!v.is_string()) return (why = std::string("should be a text, not ") + JsonTypeName(v), false);
    out = v.get<std::string>();
    return true;
}

bool JsonReader::Convert(const json& v, bool& out, std::string& why) {
    if (!v.is_boolean()) return (why = std::string("should be true or false, not ") + JsonTypeName(v), false);
    out = v.get<bool>();
    return true;
}

bool JsonReader::Convert(const json& v, std::int64_t& out, std::string& why) {
    // Accepts signed and unsigned integers but not 3.0, which the parser stores as a float.
    if (!v.is_number_integer()) return (why = std::string("should be a whole number, not ") + JsonTypeName(v), false);
    // The library keeps large positive numbers unsigned: 9223372036854775808 is one above the
    // int64 maximum and would turn negative if converted.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return (why = "is out of range", false);
    out = v.get<std::int64_t>();
    return true;
}

bool JsonReader::Convert(const json& v, int& out, std::string& why) {
    std::int64_t wide = 0;
    // Goes through 64 bits so that 3000000000 is refused, not cut down to fit.
    if (!Convert(v, wide, why)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return (why = "is out of range", false);
    out = static_cast<int>(wide);
    return true;
}

bool JsonReader::Convert(const json& v, double& out, std::string& why) {
    if (!v.is_number()) return (why = std::string("should be a number, not ") + JsonTypeName(v), false);
    out = v.get<double>();
    // `out` has already been assigned when this refuses the value, so callers must go by the
    // result.
    if (!std::isfinite(out)) return (why = "is out of range", false);
    return true;
}

bool JsonReader::Convert(const json& v, float& out, std::string& why) {
    double d = 0;
    if (!Convert(v, d, why)) return false;
    // Compared as a double, because narrowing a value outside float's range is undefined; 1e39 is
    // refused here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return (why = "is out of range", false);
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::Convert(const json& v, std::vector<std::string>& out, std::string& why) {
    if (!v.is_array()) return (why = std::string("should be a list of texts, not ") + JsonTypeName(v), false);
    // Drops what the caller had in `out`; after a failure it holds the entries before the bad one.
    out.clear();
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) return (why = "entry " + std::to_string(i) + " should be a text, not " + JsonTypeName(v[i]), false);
        out.push_back(v[i].get<std::string>());
    }
    return true;
}

bool JsonReader::Convert(const json& v, std::vector<float>& out, std::string& why) {
    if (!v.is_array()) return (why = std::string("should be a list of numbers, not ") + JsonTypeName(v), false);
    out.clear();
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        float f = 0;
        // Puts the position in front of the inner reason, as in "entry 2 should be a number, not a
        // text".
        if (!Convert(v[i], f, why)) return (why = "entry " + std::to_string(i) + " " + why, false);
        out.push_back(f);
    }
    return true;
}

// Takes any value, and copies it, so the result does not depend on the document staying alive.
bool JsonReader::Convert(const json& v, json& out, std::string&) {
    out = v;
    return true;
}

}  // namespace zel::engine
