/*
 * Turns a JSON object into a flat map of texts that environment variables can override. FromFile
 * reads the text and passes it to FromJsonText, which converts each field by its type, so the
 * getters deal only in strings. ApplyEnvironment is a separate step to run after loading, since it
 * writes over what the map already holds. One process-wide instance lives here, with a count that
 * moves whenever SetCurrent replaces it.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"

namespace zel::engine {
namespace {
Settings& CurrentStorage() {
    static Settings settings;
    return settings;
}
// Looked up in the environment even when the settings file does not mention them.
const char* const kKnownKeys[] = {"appId", "appKey", "server", "project", "savePassword", "saveSalt", "contentHost", "isPad", "maxAnswerBytes", "caFile"};
// The settings whose values are texts (addresses, names, files, secrets).
bool IsTextKey(const std::string& key) {
    static const char* const kTextKeys[] = {"appId", "appKey", "server", "project", "savePassword", "saveSalt", "contentHost",
                                            "caFile", "fontDir", "fontFamily", "appWebIntroUrl", "appDownloadPageUrl"};
    for (const char* k : kTextKeys)
        if (key == k) return true;
    return false;
}
}  // namespace

std::optional<Settings> Settings::FromFile(const std::filesystem::path& file, std::string* error) {
    int code = 0;
    auto text = files::ReadAll(file, &code);
    if (!text) {
        if (error) *error = "cannot read settings file '" + file.string() + "': " + files::ReadFailure(code);
        return std::nullopt;
    }
    std::string parseError;
    // An empty parseError is the sign of success. FromJsonText still returns the fields that
    // converted when another one failed; here such a partial result is dropped.
    Settings s = FromJsonText(*text, &parseError, file.filename().string());
    if (!parseError.empty()) {
        // "... is not a JSON object", "... nests ...", or "...: appId should be a text, ...".
        const bool aboutTheFile = parseError.rfind("is ", 0) == 0 || parseError.rfind("nests ", 0) == 0;
        if (error) *error = "settings file '" + file.string() + (aboutTheFile ? "' " : "': ") + parseError;
        return std::nullopt;
    }
    return s;
}

Settings Settings::FromJsonText(const std::string& text, std::string* error, const std::string& fileName) {
    Settings s;
    // Nesting is refused before anything recurses over it.
    if (JsonNestingDepth(text) > kJsonMaxDepth) {
        if (error) *error = "nests arrays and objects deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        return s;
    }
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // The parser's message could quote the file's text, secrets included: keep it out.
        if (error) *error = "is not a JSON object";
        return s;
    }
    // Read by type: a known key of the wrong type is an error naming the field (never its value);
    // a key of its own may be a text, a number or true or false, kept as its text.
    JsonReader reader(doc, fileName);
    // A bad field is recorded in the reader and the loop goes on, so the fields after it are still
    // read.
    for (auto& [key, value] : doc.items()) {
        std::string why;
        if (value.is_null()) continue;  // as if it were not there
        if (IsTextKey(key)) {
            std::string v;
            if (!JsonReader::Convert(value, v, why)) reader.Fail(key, why);
            else s.values_[key] = std::move(v);
        } else if (key == "isPad") {
            bool v = false;
            // Stored in the spelling that GetBool reads back.
            if (!JsonReader::Convert(value, v, why)) reader.Fail(key, why);
            else s.values_[key] = v ? "true" : "false";
        } else if (key == "maxAnswerBytes") {
            std::int64_t v = 0;
            if (!JsonReader::Convert(value, v, why)) reader.Fail(key, why);
            else s.values_[key] = std::to_string(v);
        } else if (value.is_string()) {
            s.values_[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            s.values_[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // Keeps the number's JSON text, so 1.5 becomes "1.5".
            s.values_[key] = value.dump();
        } else {
            reader.Fail(key, std::string("should be a text, a number or true or false, not ") + JsonTypeName(value));
        }
    }
    if (!reader.Ok() && error) {
        // "<file>: field should be ..." without the file part, which the caller names.
        const std::string& e = reader.Error();
        const std::string prefix = fileName + ": ";
        *error = e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e;
    }
    return s;
}

// Puts an underscore before each capital except a leading one, so a run of capitals is split:
// "appURL" gives "ZEL_APP_U_R_L".
std::string Settings::EnvironmentName(const std::string& key) {
    std::string out = "ZEL_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // The cast matters because std::isupper is undefined for a negative char.
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

void Settings::ApplyEnvironment(const std::vector<std::string>& extraKeys) {
    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    // Keys already in the map join the list, so any setting from the file can be overridden. A key
    // listed twice only repeats the same lookup.
    for (auto& [key, value] : values_) keys.push_back(key);
    for (const auto& key : keys) {
        // A variable that is set but empty still replaces the value. The text is stored without
        // the type checks that the file goes through.
        if (const char* env = std::getenv(EnvironmentName(key).c_str())) values_[key] = env;
    }
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetOr(const std::string& key, const std::string& fallback) const {
    auto v = Get(key);
    return v ? *v : fallback;
}

// Matches these four spellings exactly; other text, such as "TRUE" or "yes", gives the fallback
// just as a missing key does.
bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto v = Get(key);
    if (!v) return fallback;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return fallback;
}

// Matches by exact name, so a new secret setting counts as one only once its name is added here.
bool Settings::IsSecret(const std::string& key) {
    return key == "appKey" || key == "savePassword" || key == "saveSalt" || key == "wechatTestAccessToken";
}

// The keys come out in sorted order, as the map holds them.
std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

namespace {
unsigned long long gCurrentRevision = 0;
}  // namespace

const Settings& Settings::Current() { return CurrentStorage(); }
void Settings::SetCurrent(Settings settings) {
    // Assigns into the same object, so a reference obtained from Current stays valid but shows the
    // new values from here on.
    CurrentStorage() = std::move(settings);
    ++gCurrentRevision;
}
unsigned long long Settings::CurrentRevision() { return gCurrentRevision; }

}  // namespace zel::engine
