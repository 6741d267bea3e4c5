/*
 * Turns the text of a definition list into records: Parse makes the JSON document, ForEach walks
 * its entries, and Finish reports what went wrong with the root. A null `warnings` drops the
 * messages but changes nothing about which entries are kept.
 */
#include "engagement/ZelDefinitionListReader.h"

#include "sdk/webservice/CvnASUser.h"

namespace zel {

using zel::engine::JsonReader;

std::optional<nlohmann::json> ZelDefinitionListReader::Parse(const std::string& text, const std::string& file,
                                                             std::vector<std::string>* warnings) {
    std::string why;
    auto doc = engine::ParseJsonObject(text, file, &why);
    if (!doc && warnings) warnings->push_back(why);
    return doc;
}

void ZelDefinitionListReader::ForEach(JsonReader& root, const char* field, std::vector<std::string>* warnings,
                                      const std::function<bool(JsonReader&)>& read, const std::function<void()>& keep) {
    for (JsonReader& entry : root.Objects(field)) {
        const bool taken = read(entry);
        // Both tests are needed: `read` may return true although one of its field reads failed on
        // the entry.
        if (!taken || !entry.Ok()) {
            if (warnings) warnings->push_back(entry.Error() + "; the entry is skipped");
            continue;
        }
        // `keep` gets no argument, so `read` must leave its record where `keep` can reach it.
        keep();
    }
}

void ZelDefinitionListReader::RequireSafeId(JsonReader& entry, const char* field, const std::string& id) {
    // An entry that already failed keeps its first problem.
    if (entry.Ok() && !Corvana::WebService::AccountService::CvnASUser::IsSafeId(id))
        entry.Fail(field, "should be 1 to 64 letters, digits, '_' or '-'");
}

void ZelDefinitionListReader::Finish(const JsonReader& root, std::vector<std::string>* warnings) {
    if (!root.Ok() && warnings) warnings->push_back(root.Error());
}

}  // namespace zel
