#pragma once
// Both directions of record serialisation behind one interface: a record's Serialize lists its
// fields with archive.Field("name", member), and the same code writes or reads them.
//
// Supported members: bool, 32- and 64-bit integers, enums (as 32-bit integers), float, double,
// std::string, CvnDateTime, open values (CvnValue, without server objects), std::vector and
// std::map<std::string, T> of any supported member, inline structs with a Serialize member and a
// kTypeName, and std::shared_ptr<T> of registered CvnRecord types (polymorphic, may be null).
// Records form a tree: a record reached twice is written twice, and read back as two copies.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/core/CvnDateTime.h"
#include "sdk/saveload/CvnRecord.h"
#include "sdk/webservice/CvnValue.h"

namespace Corvana::SaveLoad {

// A record that cannot be written, or bytes or text that are not a valid saved record.
class CvnArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CvnArchive;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
concept InlineStruct = requires(T t, CvnArchive& a) {
    t.Serialize(a);
    { T::kTypeName } -> std::convertible_to<const char*>;
};
}  // namespace detail

class CvnArchive {
public:
    // Records, lists, maps and inline structs may nest this deep.
    static constexpr int kMaxDepth = 64;

    virtual ~CvnArchive() = default;
    virtual bool IsReading() const = 0;
    // The version of the innermost record being written (its GetVersion) or read (the version it
    // was saved with; 1 for files that stored none).
    uint32_t Version() const { return version_; }

    template <class T>
    void Field(std::string_view name, T& value);

    // The primitives the field templates are made of. In a list or a map the name is empty.
    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, int32_t& value) = 0;
    virtual void Value(std::string_view name, int64_t& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, double& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    virtual void Value(std::string_view name, CvnDateTime& value) = 0;
    virtual void Value(std::string_view name, WebService::CvnValue& value) = 0;

    // Writing passes the element count and returns it; reading returns the stored count.
    virtual size_t BeginList(std::string_view name, size_t count) = 0;
    virtual void EndList() = 0;
    // Each entry is MapKey, then the element with an empty name.
    virtual size_t BeginMap(std::string_view name, size_t count) = 0;
    virtual void MapKey(std::string& key) = 0;
    virtual void EndMap() = 0;
    virtual void BeginObject(std::string_view name, std::string_view typeName) = 0;
    virtual void EndObject() = 0;
    // Reading makes the stored type through the registry (null when none was stored).
    virtual void Record(std::string_view name, std::shared_ptr<CvnRecord>& record) = 0;
    // Reading: finds the named field of the record or struct being read; false when it holds none
    // (the member then keeps its value). Writing, and inside lists and maps: true.
    virtual bool Locate(std::string_view name) {
        (void)name;
        return true;
    }

protected:
    // Sets the version of the record being entered; returns the enclosing one to restore.
    uint32_t EnterVersion(uint32_t version) { return std::exchange(version_, version); }
    void RestoreVersion(uint32_t version) { version_ = version; }
    // Depth bookkeeping for the containers; throws past kMaxDepth.
    void Enter();
    void Leave() { --depth_; }

private:
    int depth_ = 0;
    uint32_t version_ = 1;
};

template <class T>
void CvnArchive::Field(std::string_view name, T& value) {
    // A field the stored record lacks (added since it was saved) keeps its value.
    if (!name.empty() && !Locate(name)) return;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, CvnDateTime> || std::is_same_v<T, WebService::CvnValue>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int32_t raw = static_cast<int32_t>(value);
        Value(name, raw);
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename T::value_type;
        size_t count = BeginList(name, value.size());
        if (IsReading()) {
            value.clear();
            for (size_t i = 0; i < count; ++i) {
                E element{};
                Field({}, element);
                value.push_back(std::move(element));
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                if constexpr (std::is_same_v<E, bool>) {
                    bool element = value[i];
                    Field({}, element);
                } else {
                    Field({}, value[i]);
                }
            }
        }
        EndList();
    } else if constexpr (detail::IsStringMap<T>::value) {
        size_t count = BeginMap(name, value.size());
        if (IsReading()) {
            value.clear();
            for (size_t i = 0; i < count; ++i) {
                std::string key;
                MapKey(key);
                typename T::mapped_type element{};
                Field({}, element);
                value.insert_or_assign(std::move(key), std::move(element));
            }
        } else {
            for (auto& [key, element] : value) {
                std::string k = key;
                MapKey(k);
                Field({}, element);
            }
        }
        EndMap();
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using R = typename T::element_type;
        static_assert(std::is_base_of_v<CvnRecord, R>, "shared_ptr members must point to CvnRecord types");
        std::shared_ptr<CvnRecord> base = value;
        Record(name, base);
        if (IsReading()) {
            if (base && !std::dynamic_pointer_cast<R>(base))
                throw CvnArchiveException("field '" + std::string(name) + "' holds a " + base->GetTypeName() +
                                          ", which is not the field's type");
            value = std::dynamic_pointer_cast<R>(base);
        }
    } else if constexpr (detail::InlineStruct<T>) {
        BeginObject(name, T::kTypeName);
        value.Serialize(*this);
        EndObject();
    } else {
        static_assert(sizeof(T) == 0, "this member type cannot be saved");
    }
}

}  // namespace Corvana::SaveLoad
