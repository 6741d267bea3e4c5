#pragma once
// The binary record serialisation of the save files.
//
// Layout (all integers little-endian; a "text" is a u32 byte count followed by UTF-8 bytes):
//
//   file    := "CVNS" u8 format(=2) field(root record, empty name)      -- nothing may follow
//   field   := u8 tag, text name, payload by tag:
//     1 bool      u8 0 or 1
//     2 int32     4 bytes
//     3 int64     8 bytes
//     4 float     4 bytes IEEE 754
//     5 double    8 bytes IEEE 754
//     6 text      text
//     7 date-time i64 ticks (100 ns since 0001-01-01), u8 kind (0 unspecified, 1 UTC)
//     8 value     an open value: u8 kind, then
//                   0 null | 1 bool u8 | 2 int32 | 3 int64 | 4 float | 5 date-time i64 u8 | 6 text
//                   | 7 list u32 count, values | 8 dictionary u32 count, (text key, value) pairs
//     9 list      u32 count, then count fields with empty names
//    10 map       u32 count, then per entry: text key, field with an empty name
//    11 object    text type name, the struct's fields, u8 0 (end)
//    12 record    u8 present (0 or 1); when present: text type name, u32 record version, the
//                 record's fields, u8 0 (end)
//
// Format 1 (the first revision) is the same without the record version (read as version 1).
//
// Every field carries its tag and name, so the reader finds a record's fields by name in any
// order: a field the record expects and the file lacks keeps its value, a field the record does not
// know is skipped, and a field of another type than expected is refused. A cut file or garbage is
// refused with the place it went wrong. Counts and lengths are checked against the bytes left
// before anything is allocated.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/saveload/CvnArchive.h"

namespace Corvana::SaveLoad {

class CvnBinaryArchive {
public:
    static constexpr std::string_view kMagic = "CVNS";
    static constexpr uint8_t kVersion = 2;
    // The oldest format still read.
    static constexpr uint8_t kOldestVersion = 1;

    // The bytes of a record. Throws CvnArchiveException for an unregistered record type.
    static std::string Write(const CvnRecord& record);
    // The record held by the bytes; it must be registered. Throws CvnArchiveException for anything
    // that is not exactly one valid record.
    static std::shared_ptr<CvnRecord> Read(std::string_view bytes);
};

class CvnBinaryWriter final : public CvnArchive {
public:
    bool IsReading() const override { return false; }
    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, int32_t& value) override;
    void Value(std::string_view name, int64_t& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, double& value) override;
    void Value(std::string_view name, std::string& value) override;
    void Value(std::string_view name, CvnDateTime& value) override;
    void Value(std::string_view name, WebService::CvnValue& value) override;
    size_t BeginList(std::string_view name, size_t count) override;
    void EndList() override { Leave(); }
    size_t BeginMap(std::string_view name, size_t count) override;
    void MapKey(std::string& key) override;
    void EndMap() override { Leave(); }
    void BeginObject(std::string_view name, std::string_view typeName) override;
    void EndObject() override;
    void Record(std::string_view name, std::shared_ptr<CvnRecord>& record) override;

    std::string& Bytes() { return out_; }

private:
    void Header(uint8_t tag, std::string_view name);
    void U8(uint8_t v) { out_ += static_cast<char>(v); }
    void U32(uint32_t v);
    void U64(uint64_t v);
    void Text(std::string_view text);
    void OpenValue(const WebService::CvnValue& value, int depth);

    std::string out_;
};

class CvnBinaryReader final : public CvnArchive {
public:
    explicit CvnBinaryReader(std::string_view bytes) : in_(bytes) {}

    bool IsReading() const override { return true; }
    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, int32_t& value) override;
    void Value(std::string_view name, int64_t& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, double& value) override;
    void Value(std::string_view name, std::string& value) override;
    void Value(std::string_view name, CvnDateTime& value) override;
    void Value(std::string_view name, WebService::CvnValue& value) override;
    size_t BeginList(std::string_view name, size_t count) override;
    void EndList() override;
    size_t BeginMap(std::string_view name, size_t count) override;
    void MapKey(std::string& key) override;
    void EndMap() override;
    void BeginObject(std::string_view name, std::string_view typeName) override;
    void EndObject() override;
    void Record(std::string_view name, std::shared_ptr<CvnRecord>& record) override;
    bool Locate(std::string_view name) override;

    size_t Remaining() const { return in_.size() - pos_; }
    size_t Position() const { return pos_; }
    void ExpectMagic();

private:
    [[noreturn]] void Fail(const std::string& why) const;
    void Header(uint8_t tag, std::string_view name);
    uint8_t U8();
    uint32_t U32();
    uint64_t U64();
    std::string Text();
    // A count whose elements need at least `minBytes` each, checked against what is left.
    size_t Count(size_t minBytes);
    WebService::CvnValue OpenValue(int depth);
    void Skip(size_t bytes);
    // Moves past the payload of a field with the tag (the header already read).
    void SkipPayload(uint8_t tag, int depth);
    // Moves past fields up to and including the end marker; the first position of each name is
    // noted when `fields` is given.
    void ScanFields(int depth, std::unordered_map<std::string, size_t>* fields);
    // The body of an object or record starts here: notes its fields and where it ends.
    void OpenScope();
    // Moves past the end of the body being read.
    void CloseScope();

    // A body being read by name, or a list or map being read in order.
    struct Scope {
        bool named = false;
        std::unordered_map<std::string, size_t> fields;
        size_t end = 0;  // the position of the body's end marker
    };

    std::string_view in_;
    size_t pos_ = 0;
    uint8_t format_ = CvnBinaryArchive::kVersion;
    std::vector<Scope> scopes_;
};

}  // namespace Corvana::SaveLoad
