#pragma once
// Stored key-value preferences: typed int, float and text values, persisted atomically as one
// JSON object in <data folder>/preferences.json. A value of another type reads as the default.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace zel::engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore() = default;
    // Reads the file when present; a broken file is reported, kept aside as ".broken" and ignored.
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when something changed (temp file, then rename). Returns false on failure.
    bool Save();
    bool IsDirty() const { return dirty_; }
    const std::map<std::string, Value>& Values() const { return values_; }
    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

// The current engine's preference store.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace zel::engine
