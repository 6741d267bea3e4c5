/*
 * Turns records into JSON text and back by handing two CvnArchive implementations to the record's
 * own Serialize. The writer builds an ordered_json tree and the reader walks a parsed one; both
 * keep a stack whose top is the container that the next field belongs to. A Begin call pushes a
 * container and its End call pops it, so the calls must nest exactly. Write dumps the finished
 * tree, while Read creates the record from the given type name and fills it by field name. A
 * misfit throws CvnArchiveException and the half-filled record is dropped.
 */
#include "sdk/saveload/CvnJsonArchive.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonReader.h"
#include "sdk/webservice/CvnJsonConverter.h"

namespace Corvana::SaveLoad {

using WebService::CvnJsonConverter;
using WebService::CvnValue;
using Json = nlohmann::ordered_json;

namespace {

// The member holding a record's version; absent for version 1.
constexpr const char* kVersionKey = "$version";

// Builds the tree in place: stack_ holds pointers into root_, from the top object down to the
// container being filled. Only the innermost container may grow while others are open, since
// growing an outer one could move the inner ones and leave their pointers dangling.
class JsonWriter final : public CvnArchive {
public:
    JsonWriter() : root_(Json::object()) { stack_.push_back(&root_); }

    bool IsReading() const override { return false; }
    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int32_t& v) override { Put(name, v); }
    void Value(std::string_view name, int64_t& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override { Put(name, v); }
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Value(std::string_view name, CvnDateTime& v) override { Put(name, v.ToIso8601()); }
    void Value(std::string_view name, CvnValue& v) override {
        if (v.IsObject()) throw CvnArchiveException("server objects cannot be saved; save their fields instead");
        Put(name, Json::parse(CvnJsonConverter::Write(v)));
    }
    size_t BeginList(std::string_view name, size_t count) override {
        Open(name, Json::array());
        return count;
    }
    void EndList() override { Close(); }
    size_t BeginMap(std::string_view name, size_t count) override {
        Open(name, Json::object());
        return count;
    }
    // The key is held until the next Put, which takes it in place of the field name, so a value or
    // container must follow each key.
    void MapKey(std::string& key) override { pendingKey_ = key; }
    void EndMap() override { Close(); }
    void BeginObject(std::string_view name, std::string_view) override { Open(name, Json::object()); }
    void EndObject() override { Close(); }
    // A null pointer is stored as JSON null, which the reader turns back into an empty pointer. An
    // unregistered type is refused because the reader builds records through the same registry and
    // could not create it.
    void Record(std::string_view name, std::shared_ptr<CvnRecord>& record) override {
        if (!record) {
            Put(name, nullptr);
            return;
        }
        std::string type = record->GetTypeName();
        if (!CvnRecordRegistry::IsRegistered(type))
            throw CvnArchiveException("record type '" + type + "' is not registered for saving");
        Open(name, Json::object());
        (*stack_.back())["$type"] = type;
        // A nested record thus holds its type, its version when above 1, then its fields. The root
        // gets no "$type", as the caller of Read names its type.
        WriteBody(*record);
        Close();
    }

    // The root record's fields go straight into the top object.
    void WriteRoot(CvnRecord& record) { WriteBody(record); }
    const Json& Root() const { return root_; }

private:
    // The fields, after the record's version when it is past the first.
    void WriteBody(CvnRecord& record) {
        uint32_t version = record.GetVersion();
        if (version > 1) (*stack_.back())[kVersionKey] = version;
        uint32_t outer = EnterVersion(version);
        record.Serialize(*this);
        RestoreVersion(outer);
    }

    // Returns the address of the stored value so that Open can push it. Arrays append and ignore
    // the name; objects store under the pending map key if there is one, else under the name, and
    // a repeated key overwrites.
    Json* Put(std::string_view name, Json value) {
        Json& target = *stack_.back();
        if (target.is_array()) {
            target.push_back(std::move(value));
            return &target.back();
        }
        std::string key = pendingKey_ ? *pendingKey_ : std::string(name);
        // Cleared before anything nested is written: when map entry "a" holds an object, "a" names
        // that object, and the object's first field must use its own name.
        pendingKey_.reset();
        target[key] = std::move(value);
        return &target[key];
    }
    void Open(std::string_view name, Json container) {
        Enter();
        stack_.push_back(Put(name, std::move(container)));
    }
    void Close() {
        stack_.pop_back();
        Leave();
    }

    Json root_;
    std::vector<Json*> stack_;
    std::optional<std::string> pendingKey_;
};

// Walks a tree it does not own: the frames point into root, which must outlive the reader. A
// missing scalar leaves the caller's variable untouched, but a present null is refused as a wrong
// type, except by the CvnValue overload.
class JsonReader final : public CvnArchive {
public:
    explicit JsonReader(const Json& root) { stack_.push_back({&root}); }

    bool IsReading() const override { return true; }
    void Value(std::string_view name, bool& v) override {
        if (auto* j = Next(name)) v = Expect(*j, j->is_boolean(), "a boolean", name).get<bool>();
    }
    void Value(std::string_view name, int32_t& v) override {
        if (auto* j = Next(name)) v = static_cast<int32_t>(Integer(*j, name, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max()));
    }
    void Value(std::string_view name, int64_t& v) override {
        if (auto* j = Next(name))
            v = Integer(*j, name, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    }
    void Value(std::string_view name, float& v) override {
        if (auto* j = Next(name)) v = static_cast<float>(Expect(*j, j->is_number(), "a number", name).get<double>());
    }
    void Value(std::string_view name, double& v) override {
        if (auto* j = Next(name)) v = Expect(*j, j->is_number(), "a number", name).get<double>();
    }
    void Value(std::string_view name, std::string& v) override {
        if (auto* j = Next(name)) v = Expect(*j, j->is_string(), "a text", name).get<std::string>();
    }
    void Value(std::string_view name, CvnDateTime& v) override {
        if (auto* j = Next(name)) {
            auto parsed = CvnDateTime::ParseIso8601(Expect(*j, j->is_string(), "a date-time", name).get<std::string>());
            if (!parsed) Fail("the field '" + std::string(name) + "' is not an ISO 8601 date-time");
            v = *parsed;
        }
    }
    void Value(std::string_view name, CvnValue& v) override {
        if (auto* j = Next(name)) {
            try {
                v = CvnJsonConverter::Read(j->dump()).value_or(CvnValue());
            } catch (const std::exception& e) {
                Fail("the field '" + std::string(name) + "': " + e.what());
            }
        }
    }
    // Next runs before the push, so the list is taken from the enclosing frame. The count comes
    // from the tree, not from the argument. Missing or null gives zero elements but still pushes a
    // frame, because EndList pops one either way.
    size_t BeginList(std::string_view name, size_t) override {
        const Json* j = Next(name);
        Enter();
        if (!j || j->is_null()) {
            stack_.push_back({&kEmptyArray});
            return 0;
        }
        Expect(*j, j->is_array(), "an array", name);
        stack_.push_back({j});
        return j->size();
    }
    void EndList() override { Close(); }
    size_t BeginMap(std::string_view name, size_t) override {
        const Json* j = Next(name);
        Enter();
        Frame frame(&kEmptyObject);
        if (j && !j->is_null()) {
            Expect(*j, j->is_object(), "an object", name);
            frame.node = j;
        }
        frame.isMap = true;
        for (auto it = frame.node->begin(); it != frame.node->end(); ++it) frame.keys.push_back(it.key());
        stack_.push_back(std::move(frame));
        return stack_.back().keys.size();
    }
    void MapKey(std::string& key) override {
        Frame& f = stack_.back();
        if (f.next >= f.keys.size()) Fail("a map has fewer entries than read");
        key = f.keys[f.next++];
        // Remembered so that the next read finds this entry's value: in a map, Next looks up this
        // key and ignores the field name.
        f.key = key;
    }
    void EndMap() override { Close(); }
    void BeginObject(std::string_view name, std::string_view) override {
        const Json* j = Next(name);
        Enter();
        if (!j || j->is_null()) {
            stack_.push_back({&kEmptyObject});
            return;
        }
        Expect(*j, j->is_object(), "an object", name);
        stack_.push_back({j});
    }
    void EndObject() override { Close(); }
    void Record(std::string_view name, std::shared_ptr<CvnRecord>& record) override {
        const Json* j = Next(name);
        if (!j || j->is_null()) {
            record.reset();
            return;
        }
        Expect(*j, j->is_object(), "an object", name);
        auto type = j->find("$type");
        if (type == j->end() || !type->is_string()) Fail("the record '" + std::string(name) + "' names no type");
        auto made = CvnRecordRegistry::Create(type->get<std::string>());
        if (!made) Fail("unknown record type '" + type->get<std::string>() + "'");
        Enter();
        stack_.push_back({j});
        ReadBody(*made);
        Close();
        // Assigned only once the whole body is read, so a throw on the way leaves the caller's
        // pointer as it was.
        record = std::move(made);
    }
    // Looks the name up only inside an object; in an array or a map, the position or the current
    // key decides what is read.
    bool Locate(std::string_view name) override {
        const Frame& f = stack_.back();
        if (f.isMap || !f.node->is_object()) return true;
        return f.node->contains(name);
    }

    // The fields of the record in the top frame, under the version it was saved with.
    void ReadBody(CvnRecord& record) {
        // Without "$version" the record counts as version 1, matching the writer, which leaves the
        // member out for that version. A stored 0 fails the range check.
        uint32_t version = 1;
        const Json& node = *stack_.back().node;
        if (auto it = node.find(kVersionKey); it != node.end())
            version = static_cast<uint32_t>(Integer(*it, kVersionKey, 1, std::numeric_limits<uint32_t>::max()));
        uint32_t outer = EnterVersion(version);
        record.Serialize(*this);
        RestoreVersion(outer);
    }

private:
    struct Frame {
        Frame(const Json* n) : node(n) {}
        const Json* node;
        size_t next = 0;
        bool isMap = false;
        std::string key;
        std::vector<std::string> keys;
    };

    [[noreturn]] static void Fail(const std::string& why) { throw CvnArchiveException(why); }

    const Json& Expect(const Json& j, bool ok, const char* what, std::string_view name) {
        if (!ok) Fail("the field '" + std::string(name) + "' is not " + what);
        return j;
    }

    // A parsed non-negative number is held as unsigned and a negative one as signed, so both kinds
    // are checked. For int32_t, 3000000000 arrives unsigned, exceeds 2147483647 and is refused; -5
    // takes the signed branch and passes. A fraction such as 3.0 matches neither.
    int64_t Integer(const Json& j, std::string_view name, int64_t low, int64_t high) {
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            auto v = j.get<int64_t>();
            if (v >= low && v <= high) return v;
        } else if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            // A negative low is not cast, since as uint64_t it would become a huge number and
            // refuse valid values.
            if (v <= static_cast<uint64_t>(high) && (low <= 0 || v >= static_cast<uint64_t>(low)))
                return static_cast<int64_t>(v);
        }
        Fail("the field '" + std::string(name) + "' is not an integer of its range");
    }

    // The next value to read: the next element of an array, the value of the current map key, or
    // the named member of an object (nullptr when missing).
    const Json* Next(std::string_view name) {
        Frame& f = stack_.back();
        if (f.node->is_array()) {
            if (f.next >= f.node->size()) Fail("an array has fewer elements than read");
            return &(*f.node)[f.next++];
        }
        std::string key = f.isMap ? f.key : std::string(name);
        auto it = f.node->find(key);
        return it == f.node->end() ? nullptr : &*it;
    }

    void Close() {
        stack_.pop_back();
        Leave();
    }

    static inline const Json kEmptyArray = Json::array();
    static inline const Json kEmptyObject = Json::object();
    std::vector<Frame> stack_;
};

}  // namespace

std::string CvnJsonArchive::Write(const CvnRecord& record) {
    JsonWriter writer;
    writer.WriteRoot(const_cast<CvnRecord&>(record));
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return writer.Root().dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<CvnRecord> CvnJsonArchive::Read(std::string_view text, std::string_view typeName) {
    auto record = CvnRecordRegistry::Create(typeName);
    if (!record) throw CvnArchiveException("record type '" + std::string(typeName) + "' is not registered");
    // Nesting is refused before the record readers recurse into it.
    if (zel::engine::JsonNestingDepth(text) > zel::engine::kJsonMaxDepth)
        throw CvnArchiveException("the JSON text nests deeper than " + std::to_string(zel::engine::kJsonMaxDepth) + " levels");
    Json root;
    try {
        // The text must be exactly one JSON value: trailing characters make the parse throw as
        // well.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw CvnArchiveException(std::string("not a JSON text: ") + e.what());
    }
    if (!root.is_object()) throw CvnArchiveException("the JSON text is not an object");
    JsonReader reader(root);
    reader.ReadBody(*record);
    return record;
}

}  // namespace Corvana::SaveLoad
