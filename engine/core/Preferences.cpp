#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace zel::engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    auto text = files::ReadAll(file_);
    nlohmann::json doc;
    bool ok = false;
    if (text) {
        auto parsed = ParseJsonObject(*text, file_.string(), nullptr);
        ok = parsed.has_value();
        if (ok) doc = std::move(*parsed);
    }
    if (!ok) {
        // Keep the broken file for inspection; start with empty preferences.
        std::filesystem::path aside = file_;
        aside += ".broken";
        std::filesystem::rename(file_, aside, ec);
        Log::Error("preferences file '" + file_.string() + "' is not a JSON object; moved aside to '" +
                   aside.string() + "', starting with defaults");
        return;
    }
    for (auto& [key, value] : doc.items()) {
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
    if (values_.erase(key)) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PreferenceStore::Save() {
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) {
        const std::string& key = entry.first;
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    std::string error;
    if (!files::WriteAtomic(file_, doc.dump(2), &error)) {
        Log::Error("preferences could not be saved: " + error);
        return false;
    }
    dirty_ = false;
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
void PlayerPrefs::Save() { Engine::Get().Preferences().Save(); }

}  // namespace zel::engine
