/*
 * Implements the open value type and its ordered dictionary. A CvnValue holds one alternative in
 * v_; copying it shares lists, dictionaries and server objects by pointer, and Clone makes
 * separate lists and dictionaries. CvnDictionary keeps its entries in insertion order and adds a
 * key index once it has grown large enough. That index is either empty or covers all entries, and
 * Set, Remove and Clear have to keep it so.
 */
#include "sdk/webservice/CvnValue.h"

#include <charconv>

#include "sdk/webservice/CvnJsonConverter.h"

namespace Corvana::WebService {

namespace {
// Up to 16 entries are searched one by one; adding the 17th builds the index.
constexpr size_t kIndexThreshold = 16;
}

CvnValue::CvnValue(CvnListPtr list) {
    // A null pointer leaves v_ as in a default-made value, so the result is Null rather than a
    // list without storage. The two constructors below do the same.
    if (list) v_ = std::move(list);
}

CvnValue::CvnValue(CvnDictionaryPtr dictionary) {
    if (dictionary) v_ = std::move(dictionary);
}

CvnValue::CvnValue(CvnWSObjectPtr object) {
    if (object) v_ = std::move(object);
}

CvnValue CvnValue::List(std::initializer_list<CvnValue> items) { return CvnValue(std::make_shared<CvnList>(items)); }

CvnValue CvnValue::Dictionary(std::initializer_list<std::pair<std::string, CvnValue>> entries) {
    return CvnValue(std::make_shared<CvnDictionary>(entries));
}

// The typed getters do not convert: another type gives nullopt or a null pointer, so a text "true"
// is not a bool.
std::optional<bool> CvnValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

// A 64-bit value is not narrowed even if it would fit: 2147483647 read from JSON is 64-bit, so
// only AsInt64 returns it.
std::optional<int32_t> CvnValue::AsInt32() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    return std::nullopt;
}

std::optional<int64_t> CvnValue::AsInt64() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* l = std::get_if<int64_t>(&v_)) return *l;
    return std::nullopt;
}

std::optional<float> CvnValue::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    return std::nullopt;
}

std::optional<CvnDateTime> CvnValue::AsDateTime() const {
    if (auto* d = std::get_if<CvnDateTime>(&v_)) return *d;
    return std::nullopt;
}

// Points into this value, so it must not be used after the value is changed or destroyed.
const std::string* CvnValue::AsText() const { return std::get_if<std::string>(&v_); }

CvnListPtr CvnValue::AsList() const {
    if (auto* l = std::get_if<CvnListPtr>(&v_)) return *l;
    return nullptr;
}

CvnDictionaryPtr CvnValue::AsDictionary() const {
    if (auto* d = std::get_if<CvnDictionaryPtr>(&v_)) return *d;
    return nullptr;
}

CvnWSObjectPtr CvnValue::AsObject() const {
    if (auto* o = std::get_if<CvnWSObjectPtr>(&v_)) return *o;
    return nullptr;
}

// Text comes back without quotes and null as an empty string. A whole float stays "5", where the
// JSON writer gives "5.0". Containers go through Write and can throw at its depth limit.
std::string CvnValue::ToText() const {
    switch (GetType()) {
        case Type::Null:
            return {};
        case Type::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Int32:
            return std::to_string(std::get<int32_t>(v_));
        case Type::Int64:
            return std::to_string(std::get<int64_t>(v_));
        case Type::Float: {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(v_));
            return std::string(buf, r.ptr);
        }
        case Type::DateTime:
            return std::get<CvnDateTime>(v_).ToIso8601();
        case Type::Text:
            return std::get<std::string>(v_);
        case Type::List:
        case Type::Dictionary:
        case Type::Object:
            return CvnJsonConverter::Write(*this);
    }
    return {};
}

CvnValue CvnValue::Clone() const {
    if (auto list = AsList()) {
        auto copy = std::make_shared<CvnList>();
        copy->reserve(list->size());
        for (const auto& item : *list) copy->push_back(item.Clone());
        return CvnValue(copy);
    }
    if (auto dict = AsDictionary()) {
        auto copy = std::make_shared<CvnDictionary>();
        for (const auto& [key, value] : *dict) copy->Set(key, value.Clone());
        return CvnValue(copy);
    }
    // Scalars are copied, but a server object remains shared between the original and the clone.
    return *this;
}

// Types must match first, so a 32-bit 5 differs from a 64-bit 5. Lists and dictionaries compare by
// content, and order counts for both: {a, b} is not equal to {b, a}.
bool operator==(const CvnValue& a, const CvnValue& b) {
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
        case CvnValue::Type::List: {
            const auto& la = *a.AsList();
            const auto& lb = *b.AsList();
            return la == lb;
        }
        case CvnValue::Type::Dictionary: {
            const auto& da = *a.AsDictionary();
            const auto& db = *b.AsDictionary();
            return da.Entries() == db.Entries();
        }
        case CvnValue::Type::Float:
            // NaN equals NaN here, so decoded answers compare as the same value.
            return *a.AsFloat() == *b.AsFloat() || (*a.AsFloat() != *a.AsFloat() && *b.AsFloat() != *b.AsFloat());
        default:
            return a.v_ == b.v_;
    }
}

CvnDictionary::CvnDictionary(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated key keep its first place and take the last value.
    for (const auto& e : entries) Set(e.first, e.second);
}

// The result points into entries_; treat it as valid only until the next Set, Remove or Clear.
const CvnValue* CvnDictionary::Find(std::string_view key) const {
    if (!index_.empty()) {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

CvnValue* CvnDictionary::Find(std::string_view key) {
    return const_cast<CvnValue*>(static_cast<const CvnDictionary*>(this)->Find(key));
}

// A missing key and a stored null both come back as Null; use Find to tell them apart.
CvnValue CvnDictionary::Get(std::string_view key) const {
    const CvnValue* v = Find(key);
    return v ? *v : CvnValue();
}

void CvnDictionary::Set(std::string key, CvnValue value) {
    if (CvnValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (!index_.empty()) {
        // The index takes its key from the stored entry, because key was moved from above.
        index_.emplace(entries_.back().first, entries_.size() - 1);
    } else if (entries_.size() > kIndexThreshold) {
        RebuildIndex();
    }
}

bool CvnDictionary::Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            // Erasing shifts the later entries down, so the stored positions no longer hold. Going
            // from 17 entries to 16 leaves the index empty and returns Find to the plain search.
            index_.clear();
            if (entries_.size() > kIndexThreshold) RebuildIndex();
            return true;
        }
    }
    return false;
}

void CvnDictionary::Clear() {
    entries_.clear();
    index_.clear();
}

void CvnDictionary::RebuildIndex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

}  // namespace Corvana::WebService
