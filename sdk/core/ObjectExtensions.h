#pragma once
// Reading a record's public member by a name built at run time (such as a map name followed by
// "Material_L"). Records that offer this implement ICvnFieldSource, usually with a CvnMemberTable.

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvana {

class ICvnFieldSource {
public:
    virtual ~ICvnFieldSource() = default;
    // The member's value, or an empty std::any when there is no member of that name. A member that
    // is itself a field source is given as `const ICvnFieldSource*`, so dotted names can go on.
    virtual std::any GetMember(std::string_view name) const = 0;
};

// A table from member name to member, for implementing ICvnFieldSource.
template <class T>
class CvnMemberTable {
public:
    template <class M>
    CvnMemberTable& Add(std::string name, M T::*member) {
        members_[std::move(name)] = [member](const T& object) -> std::any {
            if constexpr (std::is_base_of_v<ICvnFieldSource, M>) {
                return static_cast<const ICvnFieldSource*>(&(object.*member));
            } else {
                return object.*member;
            }
        };
        return *this;
    }

    std::any Get(const T& object, std::string_view name) const {
        auto it = members_.find(name);
        return it == members_.end() ? std::any() : it->second(object);
    }

private:
    std::map<std::string, std::function<std::any(const T&)>, std::less<>> members_;
};

class ObjectExtensions {
public:
    // Splits the name at every "." and reads the parts one after the other; empty when an object
    // on the way is absent, is not a field source, or has no member of that name. A name without
    // parts gives the object itself.
    static std::any GetFieldValue(const ICvnFieldSource* object, std::string_view name);
    // Records here have no distinction between fields and properties.
    static std::any GetPropValue(const ICvnFieldSource* object, std::string_view name) {
        return GetFieldValue(object, name);
    }

    // The value as a T; empty when absent. Throws std::bad_any_cast for a value of another type.
    template <class T>
    static std::optional<T> GetFieldValue(const ICvnFieldSource* object, std::string_view name) {
        std::any value = GetFieldValue(object, name);
        if (!value.has_value()) return std::nullopt;
        return std::any_cast<T>(value);
    }
    template <class T>
    static std::optional<T> GetPropValue(const ICvnFieldSource* object, std::string_view name) {
        return GetFieldValue<T>(object, name);
    }
};

}  // namespace Corvana
