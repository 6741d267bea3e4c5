/*
 * Turns a tree of records into a compact byte string and back. A field is a tag byte, a
 * length-prefixed name and a payload; records and inline structs end with an end tag, while lists
 * and maps are bounded by a count. The writer appends fields in the order Serialize lists them.
 * The reader first indexes the fields of a record or struct by name, so Locate can jump to each
 * one asked for, whatever its stored order. Lengths, counts, tags and nesting are checked while
 * reading, and a bad one throws with the byte position. Writer, reader and SkipPayload must agree
 * on each layout.
 */
#include "sdk/saveload/CvnBinaryArchive.h"

#include <cstring>
#include <limits>

namespace Corvana::SaveLoad {

using WebService::CvnDictionary;
using WebService::CvnList;
using WebService::CvnValue;

namespace {

// These numbers are stored in files, so changing one makes existing saves unreadable. A new tag
// also needs a case in SkipPayload, or scanning a record that holds it fails.
enum Tag : uint8_t {
    kEnd = 0,
    kBool = 1,
    kInt32 = 2,
    kInt64 = 3,
    kFloat = 4,
    kDouble = 5,
    kText = 6,
    kDateTime = 7,
    kOpenValue = 8,
    kList = 9,
    kMap = 10,
    kObject = 11,
    kRecord = 12,
};

// Kinds inside an open value are numbered apart from the field tags: 5 is a date-time here but a
// double there. They are stored in files as well.
enum ValueKind : uint8_t {
    kVNull = 0,
    kVBool = 1,
    kVInt32 = 2,
    kVInt64 = 3,
    kVFloat = 4,
    kVDateTime = 5,
    kVText = 6,
    kVList = 7,
    kVDictionary = 8,
};

// The smallest encodings, used to refuse counts that the remaining bytes cannot hold.
constexpr size_t kMinField = 6;     // tag, empty name, one payload byte
// A map key is a 4-byte length and its text, with no tag of its own, so an entry takes at least 4
// + 6 = 10 bytes.
constexpr size_t kMinMapEntry = 4 + kMinField;
// A null is nothing but its kind byte.
constexpr size_t kMinValue = 1;
constexpr size_t kMinValueEntry = 4 + kMinValue;

const char* TagName(uint8_t tag) {
    switch (tag) {
        case kEnd: return "end of record";
        case kBool: return "bool";
        case kInt32: return "int32";
        case kInt64: return "int64";
        case kFloat: return "float";
        case kDouble: return "double";
        case kText: return "text";
        case kDateTime: return "date-time";
        case kOpenValue: return "value";
        case kList: return "list";
        case kMap: return "map";
        case kObject: return "object";
        case kRecord: return "record";
        default: return "unknown";
    }
}

}  // namespace

std::string CvnBinaryArchive::Write(const CvnRecord& record) {
    CvnBinaryWriter writer;
    writer.Bytes() += kMagic;
    writer.Bytes() += static_cast<char>(kVersion);
    // The root is borrowed for the call; the archive only reads it.
    std::shared_ptr<CvnRecord> root(const_cast<CvnRecord*>(&record), [](CvnRecord*) {});
    // The root takes the same path as a nested record, so its type must be registered too. Its
    // name is empty, and Read asks for it under the same empty name.
    writer.Record({}, root);
    return std::move(writer.Bytes());
}

std::shared_ptr<CvnRecord> CvnBinaryArchive::Read(std::string_view bytes) {
    CvnBinaryReader reader(bytes);
    reader.ExpectMagic();
    std::shared_ptr<CvnRecord> root;
    reader.Record({}, root);
    // A null root is well-formed to Record, which reads it as an absent record, so it has to be
    // refused here.
    if (!root) throw CvnArchiveException("the file holds no record");
    if (reader.Remaining() != 0)
        throw CvnArchiveException("at byte " + std::to_string(reader.Position()) + ": " +
                                  std::to_string(reader.Remaining()) + " bytes follow the record");
    return root;
}

// ---- writer ----

void CvnBinaryWriter::U32(uint32_t v) {
    // The low byte goes first whatever the machine's byte order: 0x01020304 is stored as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void CvnBinaryWriter::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void CvnBinaryWriter::Text(std::string_view text) {
    if (text.size() > std::numeric_limits<uint32_t>::max()) throw CvnArchiveException("a text is too long to save");
    U32(static_cast<uint32_t>(text.size()));
    out_ += text;
}

// Starts a field. List and map elements have an empty name, which makes their header five bytes:
// the tag and a zero length.
void CvnBinaryWriter::Header(uint8_t tag, std::string_view name) {
    U8(tag);
    Text(name);
}

void CvnBinaryWriter::Value(std::string_view name, bool& value) {
    Header(kBool, name);
    U8(value ? 1 : 0);
}

void CvnBinaryWriter::Value(std::string_view name, int32_t& value) {
    Header(kInt32, name);
    U32(static_cast<uint32_t>(value));
}

void CvnBinaryWriter::Value(std::string_view name, int64_t& value) {
    Header(kInt64, name);
    U64(static_cast<uint64_t>(value));
}

void CvnBinaryWriter::Value(std::string_view name, float& value) {
    Header(kFloat, name);
    uint32_t bits;
    // Copying the bit pattern brings the value back exactly, with no rounding through text.
    std::memcpy(&bits, &value, 4);
    U32(bits);
}

void CvnBinaryWriter::Value(std::string_view name, double& value) {
    Header(kDouble, name);
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    U64(bits);
}

void CvnBinaryWriter::Value(std::string_view name, std::string& value) {
    Header(kText, name);
    Text(value);
}

void CvnBinaryWriter::Value(std::string_view name, CvnDateTime& value) {
    Header(kDateTime, name);
    U64(static_cast<uint64_t>(value.Ticks()));
    // Only UTC is told apart. Any other kind is stored as 0 and comes back as Unspecified.
    U8(value.GetKind() == CvnDateTime::Kind::Utc ? 1 : 0);
}

void CvnBinaryWriter::Value(std::string_view name, CvnValue& value) {
    Header(kOpenValue, name);
    OpenValue(value, 0);
}

// Depth inside an open value is counted from 0 here, independently of the Enter and Leave count
// for records and containers. The reader applies the same limit.
void CvnBinaryWriter::OpenValue(const CvnValue& value, int depth) {
    if (depth > kMaxDepth) throw CvnArchiveException("a value nests deeper than " + std::to_string(kMaxDepth) + " levels");
    switch (value.GetType()) {
        case CvnValue::Type::Null:
            U8(kVNull);
            break;
        case CvnValue::Type::Bool:
            U8(kVBool);
            U8(*value.AsBool() ? 1 : 0);
            break;
        case CvnValue::Type::Int32:
            U8(kVInt32);
            U32(static_cast<uint32_t>(*value.AsInt32()));
            break;
        case CvnValue::Type::Int64:
            U8(kVInt64);
            U64(static_cast<uint64_t>(*value.AsInt64()));
            break;
        case CvnValue::Type::Float: {
            U8(kVFloat);
            float f = *value.AsFloat();
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            U32(bits);
            break;
        }
        case CvnValue::Type::DateTime:
            U8(kVDateTime);
            U64(static_cast<uint64_t>(value.AsDateTime()->Ticks()));
            U8(value.AsDateTime()->GetKind() == CvnDateTime::Kind::Utc ? 1 : 0);
            break;
        case CvnValue::Type::Text:
            U8(kVText);
            Text(*value.AsText());
            break;
        case CvnValue::Type::List: {
            auto list = value.AsList();
            U8(kVList);
            U32(static_cast<uint32_t>(list->size()));
            for (const auto& item : *list) OpenValue(item, depth + 1);
            break;
        }
        case CvnValue::Type::Dictionary: {
            auto dict = value.AsDictionary();
            U8(kVDictionary);
            U32(static_cast<uint32_t>(dict->Size()));
            for (const auto& [key, item] : *dict) {
                Text(key);
                OpenValue(item, depth + 1);
            }
            break;
        }
        case CvnValue::Type::Object:
            // Throwing leaves the output half written, but Write then returns nothing, so no
            // partial save reaches the caller.
            throw CvnArchiveException("server objects cannot be saved; save their fields instead");
    }
}

size_t CvnBinaryWriter::BeginList(std::string_view name, size_t count) {
    Enter();
    Header(kList, name);
    if (count > std::numeric_limits<uint32_t>::max()) throw CvnArchiveException("a list is too long to save");
    // The count is what bounds the list: the reader's EndList consumes no closing byte.
    U32(static_cast<uint32_t>(count));
    return count;
}

size_t CvnBinaryWriter::BeginMap(std::string_view name, size_t count) {
    Enter();
    Header(kMap, name);
    if (count > std::numeric_limits<uint32_t>::max()) throw CvnArchiveException("a map is too long to save");
    U32(static_cast<uint32_t>(count));
    return count;
}

// A key is bare text without a tag or name; the element that follows has its own header.
void CvnBinaryWriter::MapKey(std::string& key) { Text(key); }

void CvnBinaryWriter::BeginObject(std::string_view name, std::string_view typeName) {
    Enter();
    Header(kObject, name);
    Text(typeName);
}

void CvnBinaryWriter::EndObject() {
    // The end tag lets a reader find the end of the struct without knowing how many fields it has.
    U8(kEnd);
    Leave();
}

void CvnBinaryWriter::Record(std::string_view name, std::shared_ptr<CvnRecord>& record) {
    Header(kRecord, name);
    if (!record) {
        // A null record is the marker 0 and nothing more: no type, version or end tag, and no
        // nesting level.
        U8(0);
        return;
    }
    std::string type = record->GetTypeName();
    // The reader can only make types the registry knows, so an unregistered one is refused now and
    // not when the save is loaded.
    if (!CvnRecordRegistry::IsRegistered(type))
        throw CvnArchiveException("record type '" + type + "' is not registered for saving");
    Enter();
    U8(1);
    Text(type);
    uint32_t version = record->GetVersion();
    U32(version);
    // While a nested record is written, Version() gives that record's version. If a version 3
    // record holds a version 1 record, its remaining fields must see 3 again, hence the restore
    // below.
    uint32_t outer = EnterVersion(version);
    record->Serialize(*this);
    RestoreVersion(outer);
    U8(kEnd);
    Leave();
}

// ---- reader ----

void CvnBinaryReader::Fail(const std::string& why) const {
    throw CvnArchiveException("at byte " + std::to_string(pos_) + ": " + why);
}

uint8_t CvnBinaryReader::U8() {
    if (Remaining() < 1) Fail("the data ends early");
    return static_cast<uint8_t>(in_[pos_++]);
}

uint32_t CvnBinaryReader::U32() {
    if (Remaining() < 4) Fail("the data ends early");
    uint32_t v = 0;
    // The inner cast to uint8_t matters where char is signed: a byte 0xFF would otherwise widen to
    // 0xFFFFFFFF and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
}

uint64_t CvnBinaryReader::U64() {
    if (Remaining() < 8) Fail("the data ends early");
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return v;
}

std::string CvnBinaryReader::Text() {
    uint32_t length = U32();
    // Checked before the string is made, so a corrupt length cannot ask for a huge allocation.
    if (length > Remaining()) Fail("a text of " + std::to_string(length) + " bytes is longer than the data left");
    std::string text(in_.substr(pos_, length));
    pos_ += length;
    return text;
}

size_t CvnBinaryReader::Count(size_t minBytes) {
    uint32_t count = U32();
    // Dividing avoids the overflow that count * minBytes could have. With 100 bytes left and 6 per
    // element, up to 16 elements are accepted.
    if (count > Remaining() / minBytes) Fail("a count of " + std::to_string(count) + " is more than the data can hold");
    return count;
}

// Has to run before any record is read: Record and SkipPayload use format_ to decide whether a
// version number is stored.
void CvnBinaryReader::ExpectMagic() {
    // For input shorter than the magic, substr gives what there is, so the comparison fails
    // cleanly and does not throw out_of_range.
    if (in_.substr(0, CvnBinaryArchive::kMagic.size()) != CvnBinaryArchive::kMagic) Fail("not a save file");
    pos_ = CvnBinaryArchive::kMagic.size();
    uint8_t version = U8();
    if (version < CvnBinaryArchive::kOldestVersion || version > CvnBinaryArchive::kVersion)
        Fail("unknown format version " + std::to_string(version));
    format_ = version;
}

void CvnBinaryReader::Skip(size_t bytes) {
    if (Remaining() < bytes) Fail("the data ends early");
    pos_ += bytes;
}

// Moves past one payload whose header has already been read. It has to consume exactly what the
// writer put there, or each later field in the scan is misread.
void CvnBinaryReader::SkipPayload(uint8_t tag, int depth) {
    if (depth > kMaxDepth) Fail("records nest deeper than " + std::to_string(kMaxDepth) + " levels");
    switch (tag) {
        case kBool: Skip(1); break;
        case kInt32:
        case kFloat: Skip(4); break;
        case kInt64:
        case kDouble: Skip(8); break;
        case kText: Skip(U32()); break;
        // Eight bytes of ticks and one for the kind.
        case kDateTime: Skip(9); break;
        // An open value stores no overall length, so the way past it is to decode it and drop the
        // result.
        case kOpenValue: (void)OpenValue(0); break;
        case kList: {
            size_t count = Count(kMinField);
            for (size_t i = 0; i < count; ++i) {
                uint8_t element = U8();
                // Elements carry a name as well, normally empty, and it has to be stepped over.
                Skip(U32());
                SkipPayload(element, depth + 1);
            }
            break;
        }
        case kMap: {
            size_t count = Count(kMinMapEntry);
            for (size_t i = 0; i < count; ++i) {
                Skip(U32());
                uint8_t element = U8();
                Skip(U32());
                SkipPayload(element, depth + 1);
            }
            break;
        }
        case kObject:
            Skip(U32());
            // No index is wanted for a nested body, only its end. ScanFields stops on the end tag,
            // which the Skip after it consumes.
            ScanFields(depth + 1, nullptr);
            Skip(1);
            break;
        case kRecord: {
            uint8_t present = U8();
            if (present > 1) Fail("a record marker holds " + std::to_string(present));
            if (present == 0) break;
            Skip(U32());
            // The 4-byte record version exists from format 2 on; in format 1 the fields follow the
            // type name directly.
            if (format_ >= 2) Skip(4);
            ScanFields(depth + 1, nullptr);
            Skip(1);
            break;
        }
        default:
            Fail("unknown field tag " + std::to_string(tag));
    }
}

// Walks fields up to the end tag and leaves pos_ on that tag, not after it. The offsets it stores
// point at each field's tag byte, which is where Header starts reading.
void CvnBinaryReader::ScanFields(int depth, std::unordered_map<std::string, size_t>* fields) {
    for (;;) {
        size_t at = pos_;
        uint8_t tag = U8();
        if (tag == kEnd) {
            pos_ = at;
            return;
        }
        std::string name = Text();
        if (fields) fields->emplace(std::move(name), at);  // a repeated name: the first one counts
        SkipPayload(tag, depth);
    }
}

// Indexes the body and then rewinds to its start, so pos_ must already be past the type name and
// version. A nested body is walked here as part of its parent and again when its own scope opens.
void CvnBinaryReader::OpenScope() {
    Scope scope;
    scope.named = true;
    size_t start = pos_;
    ScanFields(0, &scope.fields);
    scope.end = pos_;
    pos_ = start;
    scopes_.push_back(std::move(scope));
}

void CvnBinaryReader::CloseScope() {
    // Jumping to the recorded end passes over stored fields that Serialize did not ask for, such
    // as ones a class no longer has.
    pos_ = scopes_.back().end;
    scopes_.pop_back();
    if (U8() != kEnd) Fail("a record does not end where its fields do");
}

bool CvnBinaryReader::Locate(std::string_view name) {
    // List and map scopes are unnamed, so their elements are read in stored order from the current
    // position.
    if (scopes_.empty() || !scopes_.back().named) return true;
    const auto& fields = scopes_.back().fields;
    auto it = fields.find(std::string(name));
    if (it == fields.end()) return false;
    // The jump goes either way, so Serialize may ask for fields in a different order from the one
    // they were saved in.
    pos_ = it->second;
    return true;
}

void CvnBinaryReader::Header(uint8_t tag, std::string_view name) {
    size_t at = pos_;
    uint8_t found = U8();
    if (found != tag) {
        // Going back to the tag makes the error report where the field begins. Types are not
        // converted: a field saved as int32 and read as int64 ends here.
        pos_ = at;
        Fail(std::string("expected a ") + TagName(tag) + " for '" + std::string(name) + "', found a " + TagName(found));
    }
    std::string foundName = Text();
    if (foundName != name) {
        pos_ = at;
        Fail("expected the field '" + std::string(name) + "', found '" + foundName + "'");
    }
}

void CvnBinaryReader::Value(std::string_view name, bool& value) {
    Header(kBool, name);
    uint8_t b = U8();
    if (b > 1) Fail("a bool holds " + std::to_string(b));
    value = b == 1;
}

void CvnBinaryReader::Value(std::string_view name, int32_t& value) {
    Header(kInt32, name);
    value = static_cast<int32_t>(U32());
}

void CvnBinaryReader::Value(std::string_view name, int64_t& value) {
    Header(kInt64, name);
    value = static_cast<int64_t>(U64());
}

void CvnBinaryReader::Value(std::string_view name, float& value) {
    Header(kFloat, name);
    uint32_t bits = U32();
    std::memcpy(&value, &bits, 4);
}

void CvnBinaryReader::Value(std::string_view name, double& value) {
    Header(kDouble, name);
    uint64_t bits = U64();
    std::memcpy(&value, &bits, 8);
}

void CvnBinaryReader::Value(std::string_view name, std::string& value) {
    Header(kText, name);
    value = Text();
}

void CvnBinaryReader::Value(std::string_view name, CvnDateTime& value) {
    Header(kDateTime, name);
    auto ticks = static_cast<int64_t>(U64());
    uint8_t kind = U8();
    // Ticks are stored unsigned, so a value with the top bit set turns negative in the cast and is
    // refused, as is anything past the maximum, before a CvnDateTime is made.
    if (ticks < 0 || ticks > CvnDateTime::kMaxTicks || kind > 1) Fail("an invalid date-time");
    value = CvnDateTime(ticks, kind == 1 ? CvnDateTime::Kind::Utc : CvnDateTime::Kind::Unspecified);
}

void CvnBinaryReader::Value(std::string_view name, CvnValue& value) {
    Header(kOpenValue, name);
    value = OpenValue(0);
}

CvnValue CvnBinaryReader::OpenValue(int depth) {
    if (depth > kMaxDepth) Fail("a value nests deeper than " + std::to_string(kMaxDepth) + " levels");
    uint8_t kind = U8();
    switch (kind) {
        case kVNull:
            return CvnValue();
        case kVBool: {
            uint8_t b = U8();
            if (b > 1) Fail("a bool holds " + std::to_string(b));
            return CvnValue(b == 1);
        }
        case kVInt32:
            return CvnValue(static_cast<int>(static_cast<int32_t>(U32())));
        case kVInt64:
            return CvnValue(static_cast<long long>(static_cast<int64_t>(U64())));
        case kVFloat: {
            uint32_t bits = U32();
            float f;
            std::memcpy(&f, &bits, 4);
            return CvnValue(f);
        }
        case kVDateTime: {
            auto ticks = static_cast<int64_t>(U64());
            uint8_t k = U8();
            if (ticks < 0 || ticks > CvnDateTime::kMaxTicks || k > 1) Fail("an invalid date-time");
            return CvnValue(CvnDateTime(ticks, k == 1 ? CvnDateTime::Kind::Utc : CvnDateTime::Kind::Unspecified));
        }
        case kVText:
            return CvnValue(Text());
        case kVList: {
            size_t count = Count(kMinValue);
            auto list = std::make_shared<CvnList>();
            // Each item is at least one byte, so the count check bounds this loop by the bytes
            // left.
            for (size_t i = 0; i < count; ++i) list->push_back(OpenValue(depth + 1));
            return CvnValue(list);
        }
        case kVDictionary: {
            size_t count = Count(kMinValueEntry);
            auto dict = std::make_shared<CvnDictionary>();
            for (size_t i = 0; i < count; ++i) {
                // The key is read in its own statement because the order in which call arguments
                // are evaluated is unspecified; reading both inside the call could take the value
                // first.
                std::string key = Text();
                dict->Set(std::move(key), OpenValue(depth + 1));
            }
            return CvnValue(dict);
        }
        default:
            Fail("unknown value kind " + std::to_string(kind));
    }
}

size_t CvnBinaryReader::BeginList(std::string_view name, size_t) {
    Header(kList, name);
    size_t count = Count(kMinField);
    Enter();
    // The unnamed scope hides the enclosing record's index while the elements are read. EndList
    // removes it, and lookup by name works again for the record's next field.
    scopes_.push_back({});
    return count;
}

void CvnBinaryReader::EndList() {
    scopes_.pop_back();
    Leave();
}

size_t CvnBinaryReader::BeginMap(std::string_view name, size_t) {
    Header(kMap, name);
    size_t count = Count(kMinMapEntry);
    Enter();
    scopes_.push_back({});
    return count;
}

void CvnBinaryReader::EndMap() {
    scopes_.pop_back();
    Leave();
}

void CvnBinaryReader::MapKey(std::string& key) { key = Text(); }

void CvnBinaryReader::BeginObject(std::string_view name, std::string_view typeName) {
    Header(kObject, name);
    std::string found = Text();
    // An inline struct is not made through the registry, so its stored type name must match the
    // member's exactly.
    if (found != typeName) Fail("expected a " + std::string(typeName) + ", found a " + found);
    Enter();
    OpenScope();
}

void CvnBinaryReader::EndObject() {
    CloseScope();
    Leave();
}

void CvnBinaryReader::Record(std::string_view name, std::shared_ptr<CvnRecord>& record) {
    Header(kRecord, name);
    uint8_t present = U8();
    if (present > 1) Fail("a record marker holds " + std::to_string(present));
    if (present == 0) {
        record.reset();
        return;
    }
    std::string type = Text();
    // The object is made from the stored name, so a member of a base type gets the derived record
    // back. Field checks afterwards that it fits the member.
    auto made = CvnRecordRegistry::Create(type);
    if (!made) Fail("unknown record type '" + type + "'");
    // Format 1 stored no version, so Serialize sees 1 for such records.
    uint32_t version = format_ >= 2 ? U32() : 1;
    Enter();
    OpenScope();
    uint32_t outer = EnterVersion(version);
    made->Serialize(*this);
    RestoreVersion(outer);
    // Must come after Serialize: it moves to the end of the body, wherever the last field read
    // left the position.
    CloseScope();
    Leave();
    // Assigned last, so an exception while reading the body leaves the caller's pointer as it was.
    record = std::move(made);
}

}  // namespace Corvana::SaveLoad
