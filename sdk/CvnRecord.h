#pragma once
// Records that the save files hold: a small registry of serialisable record types by type name.
// Subsystems register their saved records (user activity, cached profiles, quiz scores) once at
// start-up; a file names the type of its records, and a reader builds only registered types.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvana::SaveLoad {

class CvnArchive;

// A saved record. Each concrete type has `static constexpr const char* kTypeName` (the name stored
// in files; never change it once files exist) and a Serialize that lists its fields, in order, for
// writing and reading alike.
class CvnRecord {
public:
    virtual ~CvnRecord() = default;
    virtual std::string GetTypeName() const = 0;
    virtual void Serialize(CvnArchive& archive) = 0;
};

// Convenience base that supplies GetTypeName from the derived type's kTypeName.
template <class Derived>
class CvnRecordOf : public CvnRecord {
public:
    std::string GetTypeName() const override { return Derived::kTypeName; }
};

class CvnRecordRegistry {
public:
    using Factory = std::function<std::shared_ptr<CvnRecord>()>;

    template <class T>
    static void Register() {
        static_assert(std::is_base_of_v<CvnRecord, T>, "saved records derive from CvnRecord");
        Register(T::kTypeName, [] { return std::make_shared<T>(); });
    }
    // Registering a name again replaces its factory.
    static void Register(const std::string& typeName, Factory factory);
    static bool IsRegistered(std::string_view typeName);
    // A new record of the type; nullptr for an unregistered name.
    static std::shared_ptr<CvnRecord> Create(std::string_view typeName);

private:
    static std::map<std::string, Factory, std::less<>>& Types();
};

}  // namespace Corvana::SaveLoad
