#pragma once
// Deployment settings: a JSON settings file whose entries the environment can override
// (key "appId" <- ZEL_APP_ID). Secret values are never logged or put into error texts.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::engine {

class Settings {
public:
    Settings() = default;

    // Reads the file by type (texts, "isPad" true or false, "maxAnswerBytes" a whole number, keys of
    // its own a text, a number or true or false); on failure returns nothing and a one-line reason
    // naming the file and the field (never a value).
    static std::optional<Settings> FromFile(const std::filesystem::path& file, std::string* error);
    static Settings FromJsonText(const std::string& text, std::string* error = nullptr, const std::string& fileName = "settings");

    // Applies ZEL_<UPPER_SNAKE_KEY> environment variables for the keys known here and the given extra keys.
    void ApplyEnvironment(const std::vector<std::string>& extraKeys = {});
    // Environment variable name of a key: "appId" -> "ZEL_APP_ID".
    static std::string EnvironmentName(const std::string& key);

    std::optional<std::string> Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    // Keys whose values are secrets.
    static bool IsSecret(const std::string& key);
    std::vector<std::string> Keys() const;

    // The process-wide settings of the running app.
    static const Settings& Current();
    static void SetCurrent(Settings settings);
    // Counts the SetCurrent calls: what is made from the current settings is made again only when
    // this moved.
    static unsigned long long CurrentRevision();

private:
    std::map<std::string, std::string> values_;
};

}  // namespace zel::engine
