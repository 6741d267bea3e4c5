#pragma once
// Stored key-value preferences: typed int, float and text values, persisted atomically as one
// JSON object in <data folder>/preferences.json. A value of another type reads as the default.
//
// The engine flushes a changed store at the end of a frame: the main thread only copies the values
// into the writer's own copy (reusing its storage, so a steady frame allocates nothing), a writer
// thread of the store turns them into text and writes the file. A write that fails (an unwritable data
// folder, a full disk) is logged once and tried again after a pause that doubles from one second
// to a minute; the first write that succeeds again is logged too.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace zel::engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore();
    // Reads the file when present. A broken file (not a JSON object) is reported, kept aside as
    // ".broken" (".broken.1", ".2"... when an earlier copy is there) and ignored. A file that
    // exists but cannot be read (permission, I/O error) is reported and left alone: the store
    // starts empty and never writes over it.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file now, on the calling thread (temp file, then rename), after any write still
    // under way. Returns false on failure, and when the file could not be read at start.
    bool Save();
    // The end-of-frame flush (see above); `nowSeconds` is the engine's monotonic time.
    void Flush(double nowSeconds);
    // Waits until the writer thread is idle and takes its outcome into account.
    void WaitForWrites();
    bool IsDirty() const { return dirty_; }
    // Whether the file exists but could not be read at start (the store then never writes it).
    bool IsUnreadable() const { return unreadable_; }
    const std::map<std::string, Value>& Values() const { return values_; }
    const std::filesystem::path& File() const { return file_; }

private:
    class Writer;
    void Load();
    std::string Serialize() const;
    // Takes the writer's last outcome (if one came in) into account.
    void Collect(double nowSeconds);
    void Failed(const std::string& error, double nowSeconds);
    void Succeeded();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool unreadable_ = false;
    // Failure state: logged once until a write succeeds; the next attempt waits for retryAt_.
    bool failing_ = false;
    double backoff_ = 0.0;
    double retryAt_ = 0.0;
    double lastNow_ = 0.0;
    std::unique_ptr<Writer> writer_;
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
    // Starts writing the changes on the writer thread (see PreferenceStore::Flush).
    static void Save();
};

}  // namespace zel::engine
