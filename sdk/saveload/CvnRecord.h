#pragma once
// Records that the save files hold: a small registry of serialisable record types by type name.
// Subsystems register their saved records (user activity, cached profiles, quiz scores) once at
// start-up; a file names the type of its records, and a reader builds only registered types.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvana::SaveLoad {

class CvnArchive;

// A saved record. Each concrete type has `static constexpr const char* kTypeName` (the name stored
// in files; never change it once files exist) and a Serialize that lists its fields for writing and
// reading alike.
//
// Files are read by field name, so records may change between app versions: a field added since
// the file was written keeps the value the record was made with, a field the record no longer has
// is skipped. A field whose type changed is an error; give the new type a new name instead. A
// record that must convert older data raises its version (`static constexpr uint32_t kVersion`,
// 1 when absent) and asks `archive.Version()` in Serialize which version it is reading.
class CvnRecord {
public:
    virtual ~CvnRecord() = default;
    virtual std::string GetTypeName() const = 0;
    virtual uint32_t GetVersion() const { return 1; }
    virtual void Serialize(CvnArchive& archive) = 0;
};

// Convenience base that supplies GetTypeName and GetVersion from the derived type's kTypeName and
// kVersion.
template <class Derived>
class CvnRecordOf : public CvnRecord {
public:
    std::string GetTypeName() const override { return Derived::kTypeName; }
    uint32_t GetVersion() const override {
        if constexpr (requires { Derived::kVersion; })
            return Derived::kVersion;
        else
            return 1;
    }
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
