/*
 * Turns JSON object text into server objects and writes their public properties back as JSON.
 * ParseObject drives the reading: Decode sorts the keys into a record, Create picks the class
 * through the registry, and Merge takes the record into the object. An object holds its fields
 * twice: data_ keeps the merged record, while estimatedData_ is what Item and the circle check
 * read. Merge is where both are brought up to date.
 */
#include "sdk/webservice/CvnWSObject.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnJsonConverter.h"

namespace Corvana::WebService {

namespace {

// Texts of different length compare unequal, since both ends are given. The casts are needed
// because tolower is undefined for negative char values, such as bytes of UTF-8 text.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Empty for a value that is neither a date-time nor text that parses, which makes Decode keep such
// a field as a custom property. The ticks stay as they are and only the kind is set: 08:00 without
// a zone becomes 08:00 UTC, with no shift.
std::optional<CvnDateTime> DateOf(const CvnValue& value) {
    std::optional<CvnDateTime> parsed;
    if (auto dt = value.AsDateTime()) {
        parsed = dt;
    } else if (auto* text = value.AsText()) {
        parsed = CvnDateTime::Parse(*text);
    }
    if (!parsed) return std::nullopt;
    // A time given without a zone is taken as UTC.
    return CvnDateTime(parsed->Ticks(), CvnDateTime::Kind::Utc);
}

CvnValue DateValue(const CvnDateTime& dt) { return CvnValue(dt); }

// Walks the value; `path` holds the server objects and containers between the root and here.
bool HasCircle(const CvnValue& value, std::set<const void*>& path, int depth) {
    const void* identity = nullptr;
    if (auto o = value.AsObject()) identity = o.get();
    else if (auto l = value.AsList()) identity = l.get();
    else if (auto d = value.AsDictionary()) identity = d.get();
    // Scalars, texts and null hold no children, so they end the walk.
    if (!identity) return false;
    // Deeper than any answer can nest: treat as a circle rather than exhaust the stack.
    if (depth > 4 * CvnJsonConverter::kMaxDepth) return true;
    if (!path.insert(identity).second) return true;
    bool found = false;
    if (auto o = value.AsObject()) {
        for (const auto& [key, child] : o->EstimatedData())
            if ((found = HasCircle(child, path, depth + 1))) break;
    } else if (auto l = value.AsList()) {
        for (const auto& child : *l)
            if ((found = HasCircle(child, path, depth + 1))) break;
    } else if (auto d = value.AsDictionary()) {
        for (const auto& [key, child] : *d)
            if ((found = HasCircle(child, path, depth + 1))) break;
    }
    // Leaves the path on the way back up, so sharing is no circle. With one list L under both "a"
    // and "b", L is inserted, erased and inserted again; only an L met inside itself fails the
    // insert.
    path.erase(identity);
    return found;
}

}  // namespace

std::shared_ptr<CvnWSObjectData> CvnWSObjectData::Decode(const CvnDictionaryPtr& dictionary) {
    if (!dictionary) return nullptr;
    auto record = std::make_shared<CvnWSObjectData>();
    for (const auto& [key, value] : *dictionary) {
        if (EqualsIgnoreCase(key, "className")) {
            // ToText would turn null into an empty name, so null is stopped here. A dictionary
            // with no className key still gives a record with an empty name.
            if (value.IsNull()) throw CvnArgumentNullException("className");
            record->ClassName = value.ToText();
        } else if (EqualsIgnoreCase(key, "objectId")) {
            // A null id is no id.
            if (!value.IsNull()) record->ObjectId = value.ToText();
        } else if (EqualsIgnoreCase(key, "createdAt") && DateOf(value)) {
            record->CreatedAt = *DateOf(value);
        } else if (EqualsIgnoreCase(key, "updatedAt") && DateOf(value)) {
            record->UpdatedAt = *DateOf(value);
        } else {
            record->CustomPropertyDict.Set(key, CvnDecoder::Decode(value));
        }
    }
    return record;
}

CvnWSObject::CvnWSObject(std::string className) {
    if (className.empty()) throw CvnArgumentNullException("className");
    data_.ClassName = std::move(className);
}

CvnValue CvnWSObject::Item(std::string_view key) const { return estimatedData_.Get(key); }

void CvnWSObject::Merge(const CvnWSObjectData* record) {
    if (!record) throw CvnArgumentNullException("data");
    if (record->ObjectId) data_.ObjectId = record->ObjectId;
    if (!record->CreatedAt.IsZero()) data_.CreatedAt = record->CreatedAt;
    if (!record->UpdatedAt.IsZero()) data_.UpdatedAt = record->UpdatedAt;
    // Starts from the object's current fields, including changes made since the last merge. Keys
    // the record lacks survive and shared keys take the record's value: {a:1, b:2} merged with
    // {b:3, c:4} gives {a:1, b:3, c:4}.
    CvnDictionary merged = std::move(estimatedData_);
    for (const auto& [key, value] : record->CustomPropertyDict) merged.Set(key, value);
    data_.CustomPropertyDict = std::move(merged);
    // One level is copied, so callers may add to what they read without touching the record;
    // deeper values stay shared.
    estimatedData_ = CvnDictionary();
    for (const auto& [key, value] : data_.CustomPropertyDict) {
        if (auto list = value.AsList()) {
            estimatedData_.Set(key, CvnValue(std::make_shared<CvnList>(*list)));
        } else if (auto dict = value.AsDictionary()) {
            estimatedData_.Set(key, CvnValue(std::make_shared<CvnDictionary>(*dict)));
        } else {
            estimatedData_.Set(key, value);
        }
    }
}

// ToString writes just this dictionary, so custom fields do not appear unless a subclass adds
// them. A missing id is still listed, as null.
CvnDictionary CvnWSObject::GetPublicProperties() const {
    CvnDictionary p;
    p.Set("ClassName", CvnValue(data_.ClassName));
    p.Set("ObjectId", data_.ObjectId ? CvnValue(*data_.ObjectId) : CvnValue());
    p.Set("CreatedAt", DateValue(data_.CreatedAt));
    p.Set("UpdatedAt", DateValue(data_.UpdatedAt));
    return p;
}

std::string CvnWSObject::ToString() const {
    // The path begins with this object, so a field leading back to it is caught on the first
    // return: for a list holding the object, the list is entered at depth 1 and the object fails
    // the insert at depth 2.
    std::set<const void*> path{this};
    for (const auto& [key, child] : estimatedData_)
        if (HasCircle(child, path, 1)) throw CvnArgumentException("Found a circle dependency when save.");
    return CvnJsonConverter::Write(CvnValue(std::make_shared<CvnDictionary>(GetPublicProperties())));
}

bool CvnWSObject::HasCircleReference(const CvnValue& value) {
    std::set<const void*> path;
    return HasCircle(value, path, 0);
}

std::map<std::string, CvnWSSubclassInfo>& CvnWSObject::Registry() {
    static std::map<std::string, CvnWSSubclassInfo> registry;
    return registry;
}

// The pointer refers into the map: registering other classes leaves it valid, ClearSubclasses does
// not.
const CvnWSSubclassInfo* CvnWSObject::GetSubclassInfo(const std::string& className) {
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : &it->second;
}

void CvnWSObject::ClearSubclasses() { Registry().clear(); }

// A registered constructor gets no name, so the object carries the one its own class sets, and
// Merge does not change it.
CvnWSObjectPtr CvnWSObject::Create(const std::string& className) {
    if (const auto* info = GetSubclassInfo(className)) return info->Constructor();
    return std::make_shared<CvnWSObject>(className);
}

CvnWSObjectPtr CvnWSObject::ParseObject(std::string_view text) {
    auto record = CvnWSObjectData::Decode(CvnJsonConverter::ReadObject(text));
    auto object = Create(record->ClassName);
    object->Merge(record.get());
    return object;
}

}  // namespace Corvana::WebService
