#pragma once
// The open "any value" of web-service answers: dictionaries from text to value (in the order of
// the text), lists, 32- and 64-bit integers, 32-bit floats, date-times, texts, booleans and null.
//
// Dictionaries and lists are shared by reference, as the answers' callers expect: a copy of a
// value that holds a list refers to the same list, so a change through one is seen through the
// other. CvnValue::Clone and the copying helpers make new containers where a caller needs them.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/core/CvnDateTime.h"

namespace Corvana::WebService {

class CvnValue;
class CvnDictionary;
class CvnWSObject;

using CvnList = std::vector<CvnValue>;
using CvnListPtr = std::shared_ptr<CvnList>;
using CvnDictionaryPtr = std::shared_ptr<CvnDictionary>;
using CvnWSObjectPtr = std::shared_ptr<CvnWSObject>;

class CvnValue {
public:
    enum class Type { Null, Bool, Int32, Int64, Float, DateTime, Text, List, Dictionary, Object };

    CvnValue() = default;
    CvnValue(std::nullptr_t) {}
    CvnValue(bool value) : v_(value) {}
    CvnValue(int value) : v_(static_cast<int32_t>(value)) {}
    CvnValue(long value) : v_(static_cast<int64_t>(value)) {}
    CvnValue(long long value) : v_(static_cast<int64_t>(value)) {}
    CvnValue(float value) : v_(value) {}
    // Numbers with a fraction are 32-bit floats in this model; a double is narrowed.
    CvnValue(double value) : v_(static_cast<float>(value)) {}
    CvnValue(CvnDateTime value) : v_(value) {}
    CvnValue(std::string value) : v_(std::move(value)) {}
    CvnValue(std::string_view value) : v_(std::string(value)) {}
    CvnValue(const char* value) : v_(std::string(value)) {}
    // A null container pointer makes a null value.
    CvnValue(CvnListPtr list);
    CvnValue(CvnDictionaryPtr dictionary);
    CvnValue(CvnWSObjectPtr object);
    template <class T>
        requires std::is_base_of_v<CvnWSObject, T>
    CvnValue(std::shared_ptr<T> object) : CvnValue(std::static_pointer_cast<CvnWSObject>(std::move(object))) {}

    static CvnValue List(std::initializer_list<CvnValue> items = {});
    static CvnValue Dictionary(std::initializer_list<std::pair<std::string, CvnValue>> entries = {});

    Type GetType() const { return static_cast<Type>(v_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsInt32() const { return GetType() == Type::Int32; }
    bool IsInt64() const { return GetType() == Type::Int64; }
    bool IsInteger() const { return IsInt32() || IsInt64(); }
    bool IsFloat() const { return GetType() == Type::Float; }
    bool IsDateTime() const { return GetType() == Type::DateTime; }
    bool IsText() const { return GetType() == Type::Text; }
    bool IsList() const { return GetType() == Type::List; }
    bool IsDictionary() const { return GetType() == Type::Dictionary; }
    bool IsObject() const { return GetType() == Type::Object; }

    // Typed reads; empty (or null) when the value is of another type.
    std::optional<bool> AsBool() const;
    std::optional<int32_t> AsInt32() const;
    // Either integer width.
    std::optional<int64_t> AsInt64() const;
    std::optional<float> AsFloat() const;
    std::optional<CvnDateTime> AsDateTime() const;
    const std::string* AsText() const;
    CvnListPtr AsList() const;
    CvnDictionaryPtr AsDictionary() const;
    CvnWSObjectPtr AsObject() const;

    // The value's text form, as used in query strings and header values: a text as it is, numbers
    // in their shortest decimal form, true/false, a date-time in ISO 8601, null as the empty text,
    // containers and server objects as their compact JSON text.
    std::string ToText() const;

    // A copy whose containers are new at every level (server objects stay shared).
    CvnValue Clone() const;

    // Structural equality; containers compare by content, server objects by identity.
    friend bool operator==(const CvnValue& a, const CvnValue& b);

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, CvnDateTime, std::string, CvnListPtr,
                 CvnDictionaryPtr, CvnWSObjectPtr>
        v_;
};

// A dictionary from text to value that keeps the order in which keys were first added.
// Setting an existing key replaces its value in place.
class CvnDictionary {
public:
    using Entry = std::pair<std::string, CvnValue>;

    CvnDictionary() = default;
    CvnDictionary(std::initializer_list<Entry> entries);

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Exact (case-sensitive) lookup; nullptr when missing.
    const CvnValue* Find(std::string_view key) const;
    CvnValue* Find(std::string_view key);
    // The value under the key, or null when missing.
    CvnValue Get(std::string_view key) const;
    void Set(std::string key, CvnValue value);
    bool Remove(std::string_view key);
    void Clear();

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void RebuildIndex();
    std::vector<Entry> entries_;
    // Built once the dictionary grows past a handful of keys, so big answers stay linear to read.
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Corvana::WebService
