/*
 * Converts between JSON text and CvnValue, and checks that an answer has the shape its caller
 * asked for. Reading feeds the parser's events to ValueBuilder, which attaches each value to the
 * innermost open container; writing walks the value recursively and appends to one string. Both
 * directions, and the decoder's copy, stop at kMaxDepth. Reading and shape errors surface as
 * CvnJsonReaderException, while a value too deep to write or decode throws std::invalid_argument.
 */
#include "sdk/webservice/CvnJsonConverter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "sdk/webservice/CvnWSObject.h"

namespace Corvana::WebService {

namespace {

using Json = nlohmann::ordered_json;

// Builds the value model straight from the parser's events, with an explicit stack, so that the
// depth limit holds and the raw text of each number is seen.
class ValueBuilder {
public:
    bool null() { return Add(CvnValue()); }
    bool boolean(bool v) { return Add(CvnValue(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Integer(v)); }
    // The parser sends non-negative integers here and negative ones to number_integer.
    // 9223372036854775807 is the largest accepted; 9223372036854775808 still fits the unsigned
    // type but fails the check.
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Fail("integer " + std::to_string(v) + " does not fit 64 bits");
        return Add(Integer(static_cast<int64_t>(v)));
    }
    bool number_float(Json::number_float_t v, const std::string& raw) {
        // The parser hands integers beyond 64 bits over as floats; they are not floats here.
        if (raw.find_first_of(".eE") == std::string::npos) return Fail("integer " + raw + " does not fit 64 bits");
        // Narrowing to 32 bits can lose digits: 16777217.0 becomes 16777216. A text such as 1e2
        // has an exponent and so arrives here as the float 100, not as an integer.
        return Add(CvnValue(static_cast<float>(v)));
    }
    bool string(std::string& v) {
        if (auto dt = CvnDateTime::ParseIso8601(v)) return Add(CvnValue(*dt));
        return Add(CvnValue(std::move(v)));
    }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(CvnValue(std::make_shared<CvnDictionary>())); }
    // Kept in the frame until the member's value arrives, which may be after a whole nested
    // container was opened; Add then uses it.
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(CvnValue(std::make_shared<CvnList>())); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // The first message wins. A handler that returns false also ends the parse, so Read
        // reports the cause that Fail recorded.
        if (error_.empty()) error_ = ex.what();
        return false;
    }

    const std::string& Error() const { return error_; }
    CvnValue TakeRoot() { return std::move(root_); }

private:
    struct Frame {
        CvnValue container;
        std::string key;
    };

    // Only the upper bound is exclusive: -2147483648 and 2147483646 become 32-bit values,
    // 2147483647 and -2147483649 become 64-bit ones.
    static CvnValue Integer(int64_t v) {
        // 2147483647 itself stays 64-bit, as the service's readers have always given it.
        if (v >= std::numeric_limits<int32_t>::min() && v < std::numeric_limits<int32_t>::max())
            return CvnValue(static_cast<int32_t>(v));
        return CvnValue(static_cast<long long>(v));
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Places a value as the root, as the next list item or under the pending key. A repeated key
    // replaces the earlier value but keeps its position: {"a":1,"b":2,"a":3} gives a=3, then b=2.
    bool Add(CvnValue v) {
        if (stack_.empty()) {
            root_ = std::move(v);
        } else if (auto list = stack_.back().container.AsList()) {
            list->push_back(std::move(v));
        } else {
            stack_.back().container.AsDictionary()->Set(std::move(stack_.back().key), std::move(v));
        }
        return true;
    }

    bool Open(CvnValue container) {
        // With 256 containers open the next one is refused, so 256 nested arrays pass and 257
        // fail.
        if (static_cast<int>(stack_.size()) >= CvnJsonConverter::kMaxDepth)
            return Fail("JSON nests deeper than " + std::to_string(CvnJsonConverter::kMaxDepth) + " levels");
        // The container joins its parent while still empty. The parent's value and the frame share
        // one list or dictionary through a shared pointer, so later items show up in both, and
        // Close has nothing left to attach.
        Add(container);
        stack_.push_back({std::move(container), {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    std::vector<Frame> stack_;
    CvnValue root_;
    std::string error_;
};

// Non-ASCII characters stay as they are, and invalid UTF-8 is replaced instead of making dump
// throw.
std::string Quote(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void WriteFloat(float f, std::string& out) {
    // JSON numbers cannot express NaN or the infinities, so they go out as quoted texts.
    if (std::isnan(f)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(f)) {
        out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buf[32];
    // Gives the shortest digits that read back as the same float: 0.1f is written as 0.1, and 5
    // comes out as "5" and gets ".0" below. Such a text fits well within 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    out += text;
    // Keep a whole float recognisable as a float for readers on the other side.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// The outermost value has depth 0. A scalar inside 256 nested lists sits at depth 256 and still
// passes, so the limit does not bar what Read accepts.
void WriteValue(const CvnValue& value, std::string& out, int depth) {
    if (depth > CvnJsonConverter::kMaxDepth)
        throw std::invalid_argument("value nests deeper than 256 levels or refers to itself");
    switch (value.GetType()) {
        case CvnValue::Type::Null:
            out += "null";
            break;
        case CvnValue::Type::Bool:
            out += *value.AsBool() ? "true" : "false";
            break;
        case CvnValue::Type::Int32:
        case CvnValue::Type::Int64:
            // AsInt64 also widens the 32-bit case, so one branch serves both integer types.
            out += std::to_string(*value.AsInt64());
            break;
        case CvnValue::Type::Float:
            WriteFloat(*value.AsFloat(), out);
            break;
        case CvnValue::Type::DateTime:
            out += '"';
            out += value.AsDateTime()->ToIso8601();
            out += '"';
            break;
        case CvnValue::Type::Text:
            out += Quote(*value.AsText());
            break;
        case CvnValue::Type::List: {
            out += '[';
            bool first = true;
            // The pointer from AsList is a temporary, but value holds its own reference and keeps
            // the list alive through the loop.
            for (const auto& item : *value.AsList()) {
                if (!first) out += ',';
                first = false;
                WriteValue(item, out, depth + 1);
            }
            out += ']';
            break;
        }
        case CvnValue::Type::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : *value.AsDictionary()) {
                if (!first) out += ',';
                first = false;
                out += Quote(key);
                out += ':';
                WriteValue(item, out, depth + 1);
            }
            out += '}';
            break;
        }
        case CvnValue::Type::Object:
            // The object's properties are wrapped in a dictionary one level deeper, so objects
            // that refer to each other in a circle also run into the depth limit.
            WriteValue(CvnValue(std::make_shared<CvnDictionary>(value.AsObject()->GetPublicProperties())), out,
                       depth + 1);
            break;
    }
}

// Dictionaries and lists are rebuilt at each level, so changing the copy's containers leaves the
// source alone. A server object is returned as it is and stays shared with the source.
CvnValue DecodeAt(const CvnValue& value, int depth) {
    if (depth > CvnJsonConverter::kMaxDepth)
        throw std::invalid_argument("value nests deeper than 256 levels or refers to itself");
    if (auto dict = value.AsDictionary()) {
        auto copy = std::make_shared<CvnDictionary>();
        for (const auto& [key, item] : *dict) copy->Set(key, DecodeAt(item, depth + 1));
        return CvnValue(copy);
    }
    if (auto list = value.AsList()) {
        auto copy = std::make_shared<CvnList>();
        copy->reserve(list->size());
        for (const auto& item : *list) copy->push_back(DecodeAt(item, depth + 1));
        return CvnValue(copy);
    }
    return value;
}

// Carries its article, to complete messages such as "expected a JSON object, found an array".
const char* TypeName(const CvnValue& v) {
    switch (v.GetType()) {
        case CvnValue::Type::Null: return "null";
        case CvnValue::Type::Bool: return "a boolean";
        case CvnValue::Type::Int32:
        case CvnValue::Type::Int64: return "an integer";
        case CvnValue::Type::Float: return "a float";
        case CvnValue::Type::DateTime: return "a date-time";
        case CvnValue::Type::Text: return "a text";
        case CvnValue::Type::List: return "an array";
        case CvnValue::Type::Dictionary: return "an object";
        case CvnValue::Type::Object: return "a server object";
    }
    return "a value";
}

}  // namespace

std::optional<CvnValue> CvnJsonConverter::Read(std::string_view text) {
    // Blank text is absent, whereas the text null yields a present value of type Null; the shapes
    // below treat the two alike, but ReadObject gives them different errors.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    ValueBuilder builder;
    // The parser demands the end of the text after one value, so "1 2" fails.
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) throw CvnJsonReaderException(builder.Error().empty() ? "not a JSON text" : builder.Error());
    return builder.TakeRoot();
}

CvnDictionaryPtr CvnJsonConverter::ReadObject(std::string_view text) {
    auto value = Read(text);
    if (!value) throw CvnJsonReaderException("expected a JSON object, found an empty text");
    auto dict = value->AsDictionary();
    if (!dict) throw CvnJsonReaderException(std::string("expected a JSON object, found ") + TypeName(*value));
    return dict;
}

std::string CvnJsonConverter::Write(const CvnValue& value) {
    std::string out;
    WriteValue(value, out, 0);
    return out;
}

CvnValue CvnDecoder::Decode(const CvnValue& value) { return DecodeAt(value, 0); }

CvnDictionaryPtr CvnAnswerShape<CvnDictionaryPtr>::From(std::optional<CvnValue> answer) {
    // Unlike ReadObject, an absent or null answer is no error here but a null pointer.
    if (!answer || answer->IsNull()) return nullptr;
    if (auto dict = answer->AsDictionary()) return dict;
    throw CvnJsonReaderException(std::string("expected a JSON object, found ") + TypeName(*answer));
}

CvnListPtr CvnAnswerShape<CvnListPtr>::From(std::optional<CvnValue> answer) {
    if (!answer || answer->IsNull()) return nullptr;
    if (auto list = answer->AsList()) return list;
    throw CvnJsonReaderException(std::string("expected a JSON array, found ") + TypeName(*answer));
}

// {"a":[{},null],"b":null} gives a with two elements, the second a null pointer, and b with an
// empty list. The dictionaries are shared with the answer, not copied, and the keys keep their
// order.
CvnDictionaryListsPtr CvnAnswerShape<CvnDictionaryListsPtr>::From(std::optional<CvnValue> answer) {
    auto dict = CvnAnswerShape<CvnDictionaryPtr>::From(std::move(answer));
    if (!dict) return nullptr;
    auto result = std::make_shared<CvnDictionaryLists>();
    for (const auto& [key, value] : *dict) {
        std::vector<CvnDictionaryPtr> items;
        if (!value.IsNull()) {
            auto list = value.AsList();
            if (!list)
                throw CvnJsonReaderException("expected an array under \"" + key + "\", found " + TypeName(value));
            for (const auto& item : *list) {
                if (item.IsNull()) {
                    items.push_back(nullptr);
                } else if (auto d = item.AsDictionary()) {
                    items.push_back(d);
                } else {
                    // One element of another type rejects the whole answer; no partial result is
                    // returned.
                    throw CvnJsonReaderException("expected objects in the array under \"" + key + "\", found " +
                                                 TypeName(item));
                }
            }
        }
        result->emplace_back(key, std::move(items));
    }
    return result;
}

}  // namespace Corvana::WebService
