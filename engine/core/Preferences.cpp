/*
 * Keeps typed preferences in a sorted map and persists them as JSON, either through a background
 * writer or directly on the calling thread. Setters only change the map and mark it dirty; Flush
 * first takes in the result of the previous write, then hands a copy to the Writer if it is idle.
 * A failed write marks the store dirty again and sets a pause before the next Flush attempt. The
 * store's own members have no lock, so they belong to one thread; only the Writer's pending copy,
 * flags and outcome cross threads, under its mutex.
 */
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace zel::engine {

namespace {
constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLongestRetrySeconds = 60.0;
}  // namespace

namespace {

std::string SerializeValues(const std::map<std::string, PreferenceStore::Value>& values) {
    // Starting from an explicit object makes an empty map come out as {} rather than null, which
    // Load would not accept as an object.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    return doc.dump(2);
}

// Makes `to` equal to `from`, reusing its entries (and their text's storage): once the keys are
// known, keeping a copy up to date allocates nothing.
void CopyInPlace(std::map<std::string, PreferenceStore::Value>& to, const std::map<std::string, PreferenceStore::Value>& from) {
    // Both maps are sorted by key, so one pass in step is enough. With {a, c} as the target and
    // {b, c} as the source, a is erased, b is inserted before c, and c is assigned in place.
    auto t = to.begin();
    for (const auto& [key, value] : from) {
        while (t != to.end() && t->first < key) t = to.erase(t);
        if (t != to.end() && t->first == key) {
            t->second = value;
            ++t;
        } else {
            // t still points at the first entry after the new one, so the walk goes on from there
            // without moving it.
            to.emplace_hint(t, key, value);
        }
    }
    to.erase(t, to.end());
}

}  // namespace

// Writes the preferences file on a thread of its own: one write at a time, the newest values win.
// The main thread only copies the values into the writer's own copy; the writer turns them into
// text and writes it.
class PreferenceStore::Writer {
public:
    struct Outcome {
        bool ok = true;
        std::string error;
    };

    explicit Writer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}
    // Run leaves its loop only when nothing is pending, so joining waits for values already
    // submitted to be tried once more on disk.
    ~Writer() {
        {
            // The flag is set under the lock so that the thread cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Submit(const std::map<std::string, Value>& values) {
        {
            std::lock_guard lock(mutex_);
            CopyInPlace(pending_, values);
            hasPending_ = true;
        }
        wake_.notify_all();
    }
    // Covers both a copy waiting to be picked up and one on its way to disk.
    bool Busy() {
        std::lock_guard lock(mutex_);
        return hasPending_ || writing_;
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
    }
    // The outcome of the last write, once.
    std::optional<Outcome> TakeOutcome() {
        std::lock_guard lock(mutex_);
        // Emptying the slot makes sure one failure is not counted twice by later calls.
        return std::exchange(outcome_, std::nullopt);
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || hasPending_; });
            if (!hasPending_) return;  // stopping, nothing left to write
            // Made while the main thread cannot touch the values (it submits only when idle).
            std::string bytes = SerializeValues(pending_);
            // Both flags change under the same lock, so Busy and WaitIdle never see a gap between
            // pending and writing.
            hasPending_ = false;
            writing_ = true;
            // The disk work runs without the lock; otherwise Busy or TakeOutcome would hold up the
            // main thread for as long as the write takes.
            lock.unlock();
            Outcome outcome;
            outcome.ok = files::WriteAtomic(file_, bytes, &outcome.error);
            lock.lock();
            writing_ = false;
            // Stored before the lock is released, so whoever returns from WaitIdle finds the
            // outcome ready to take.
            outcome_ = std::move(outcome);
            idle_.notify_all();
        }
    }

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, Value> pending_;
    bool hasPending_ = false;
    bool writing_ = false;
    bool stop_ = false;
    std::optional<Outcome> outcome_;
    // Declared last because the thread starts in the constructor and uses the mutex, conditions
    // and flags above, which must already exist.
    std::thread thread_;
};

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }
// Without a file the store lives in memory only: Flush does nothing and Save reports success.
PreferenceStore::PreferenceStore() = default;
// The destructor and moves are defaulted here, where Writer is a complete type, as the unique_ptr
// to it requires.
PreferenceStore::~PreferenceStore() = default;
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;

void PreferenceStore::Load() {
    if (file_.empty()) return;
    int code = 0;
    auto text = files::ReadAll(file_, &code);
    if (!text) {
        // A first run lands here; unreadable_ stays false, so a later write may create the file.
        if (code == ENOENT || code == ENOTDIR) return;  // no file (or no folder) yet
        // Not a broken file: it may be fine once readable again, so it is neither moved nor replaced.
        unreadable_ = true;
        Log::Error("preferences file '" + file_.string() + "' cannot be read (" + files::ReadFailure(code) +
                   "); running with defaults and leaving the file as it is");
        return;
    }
    auto parsed = ParseJsonObject(*text, file_.string(), nullptr);
    if (!parsed) {
        // Keep the broken file for inspection; start with empty preferences.
        std::string error;
        auto aside = files::MoveAside(file_, "broken", &error);
        Log::Error("preferences file '" + file_.string() + "' is not a JSON object; " +
                   (aside ? "moved aside to '" + aside->string() + "'" : error) + ", starting with defaults");
        return;
    }
    // Values go straight into the map without setting dirty_, so loading alone causes no write.
    for (auto& [key, value] : parsed->items()) {
        // Whole numbers and floats stay apart across a save: a float 2 is written as 2.0 and comes
        // back as a float.
        if (value.is_number_integer())
            values_[key] = static_cast<int>(value.get<long long>());
        else if (value.is_number_float())
            values_[key] = value.get<float>();
        else if (value.is_string())
            values_[key] = value.get<std::string>();
        else
            Log::Warning("preferences: key '" + key + "' has an unsupported value type and is ignored");
    }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    // Assignment replaces the stored type as well as the value, so a key last set as an int no
    // longer reads as text.
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // Erasing an absent key returns 0 and leaves the store as it was, so no write follows.
    if (values_.erase(key)) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    // Must be tested before the clear, which would make the map look empty every time.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

std::string PreferenceStore::Serialize() const { return SerializeValues(values_); }

void PreferenceStore::Failed(const std::string& error, double nowSeconds) {
    dirty_ = true;  // what failed to reach the disk is still to be written
    if (!failing_)
        Log::Error("preferences could not be saved: " + error + "; trying again later");
    failing_ = true;
    // Successive failures pause for 1, 2, 4, 8, 16, 32 and then 60 seconds; a success sets the
    // pause back to zero.
    backoff_ = backoff_ <= 0 ? kFirstRetrySeconds : std::min(backoff_ * 2, kLongestRetrySeconds);
    retryAt_ = nowSeconds + backoff_;
}

void PreferenceStore::Succeeded() {
    if (failing_) Log::Info("preferences saved again to '" + file_.string() + "'");
    failing_ = false;
    backoff_ = 0.0;
    retryAt_ = 0.0;
}

void PreferenceStore::Collect(double nowSeconds) {
    if (!writer_) return;
    auto outcome = writer_->TakeOutcome();
    if (!outcome) return;
    if (outcome->ok)
        Succeeded();
    else
        Failed(outcome->error, nowSeconds);
}

void PreferenceStore::WaitForWrites() {
    if (!writer_) return;
    writer_->WaitIdle();
    // No time is passed in here, so a failure found now counts its pause from the last Flush.
    Collect(lastNow_);
}

void PreferenceStore::Flush(double nowSeconds) {
    lastNow_ = nowSeconds;
    // Runs before the tests below because a failure sets dirty_ and retryAt_ again, and this same
    // call must respect both.
    if (writer_) Collect(nowSeconds);
    if (!dirty_ || file_.empty() || unreadable_ || nowSeconds < retryAt_) return;
    // Created on the first write, so a store that is never changed starts no thread.
    if (!writer_) writer_ = std::make_unique<Writer>(file_);
    // dirty_ stays set, which is what brings the changes back on a later call.
    if (writer_->Busy()) return;  // the next frame hands over the newest values
    writer_->Submit(values_);
    // Cleared at hand-over, not on success: changes made during the write set it again, and a
    // failed write does so through Failed.
    dirty_ = false;
}

bool PreferenceStore::Save() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    if (unreadable_) return false;
    // Without this wait an older copy still being written could land after the newer one. The
    // retry pause is not consulted, so an explicit save always makes an attempt.
    WaitForWrites();
    std::string error;
    if (!files::WriteAtomic(file_, Serialize(), &error)) {
        Failed(error, lastNow_);
        return false;
    }
    dirty_ = false;
    Succeeded();
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int d) { return Engine::Get().Preferences().GetInt(key, d); }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Engine::Get().Preferences().GetFloat(key, d); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    return Engine::Get().Preferences().GetString(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, int v) { Engine::Get().Preferences().SetInt(key, v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Engine::Get().Preferences().SetFloat(key, v); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Engine::Get().Preferences().SetString(key, v); }
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Get().Preferences().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Get().Preferences().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Get().Preferences().DeleteAll(); }
void PlayerPrefs::Save() {
    // Handed to the writer thread now rather than at the end of the frame; never written here.
    Engine& engine = Engine::Get();
    // Returns before the result is known; with the writer busy or a retry pause running, the
    // changes simply stay dirty.
    engine.Preferences().Flush(engine.GetClock().MonotonicSeconds());
}

}  // namespace zel::engine
