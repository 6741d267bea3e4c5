#pragma once
// JSON to and from the open value model. Reading follows the service's rules for open values:
// object order kept, integers as 32-bit unless they do not fit (2147483647 itself stays 64-bit),
// numbers with a fraction or exponent as 32-bit floats, ISO 8601 date-time texts as date-times.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnValue.h"

namespace Corvana::WebService {

class CvnJsonConverter {
public:
    // Objects and arrays deeper than this are refused, so a hostile answer cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // Parses one JSON text. Empty (or blank) text gives an absent value; anything that is not one
    // complete JSON value, nests too deep or holds an integer beyond 64 bits throws
    // CvnJsonReaderException.
    static std::optional<CvnValue> Read(std::string_view text);
    // Like Read, but the text must hold a JSON object.
    static CvnDictionaryPtr ReadObject(std::string_view text);

    // Compact JSON: dictionaries as objects in their order, lists as arrays, floats in their
    // shortest form, date-times as ISO 8601 texts, server objects as their property objects.
    static std::string Write(const CvnValue& value);
};

class CvnDecoder {
public:
    // A normalised copy: every dictionary and list becomes a new one (keys in their text form),
    // anything else is returned unchanged.
    static CvnValue Decode(const CvnValue& value);
};

// The shapes an answer can be asked for. Each From turns the decoded answer (absent for an empty
// body) into the shape or throws CvnJsonReaderException when the answer has another shape.
template <class T>
struct CvnAnswerShape;

template <>
struct CvnAnswerShape<CvnValue> {
    static CvnValue From(std::optional<CvnValue> answer) { return answer.value_or(CvnValue()); }
};

template <>
struct CvnAnswerShape<CvnDictionaryPtr> {
    static CvnDictionaryPtr From(std::optional<CvnValue> answer);
};

template <>
struct CvnAnswerShape<CvnListPtr> {
    static CvnListPtr From(std::optional<CvnValue> answer);
};

// A dictionary from text to a list of dictionaries (the service's catalogues). A null list reads
// as an empty one; a null element stays a null dictionary pointer.
using CvnDictionaryLists = std::vector<std::pair<std::string, std::vector<CvnDictionaryPtr>>>;
using CvnDictionaryListsPtr = std::shared_ptr<CvnDictionaryLists>;

template <>
struct CvnAnswerShape<CvnDictionaryListsPtr> {
    static CvnDictionaryListsPtr From(std::optional<CvnValue> answer);
};

}  // namespace Corvana::WebService
