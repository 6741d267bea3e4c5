#pragma once
// The reading the three definition lists (achievements, tasks, rewards) share: a JSON object whose
// list field holds one object per record. A record with a problem (a malformed field, a kind
// without a class, an id unfit for a path) is reported with the file and the field and skipped.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace zel {

class ZelDefinitionListReader {
public:
    // None, with the reason in `warnings`, for a text that is no JSON object.
    static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& file, std::vector<std::string>* warnings);
    // Calls `read` with each entry of the field's list, in order; an entry it refuses (false) or
    // whose reader has a problem afterwards is reported and skipped, else `keep` takes it.
    static void ForEach(engine::JsonReader& root, const char* field, std::vector<std::string>* warnings,
                        const std::function<bool(engine::JsonReader&)>& read, const std::function<void()>& keep);
    // Fails the entry's field unless the id is 1 to 64 letters, digits, "_" or "-".
    static void RequireSafeId(engine::JsonReader& entry, const char* field, const std::string& id);
    // The root's own problem, reported once the entries are read.
    static void Finish(const engine::JsonReader& root, std::vector<std::string>* warnings);
};

}  // namespace zel
