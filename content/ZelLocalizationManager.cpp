/*
 * Picks one of two text tables when the manager is created and then answers texts by key from
 * memory. OnCreated asks GetAppLanguage, which weighs the override first and the process
 * environment second, and passes the matching file name to LoadLocalizedText; that reads the
 * packaged file and has ReadLocalizedTable fill the map. The flag bIsReady ties the steps
 * together: it turns true only after a successful load, and until then GetAppLanguage works the
 * language out anew.
 */
#include "content/ZelLocalizationManager.h"

#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "content/ZelPackagedFiles.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace zel {

using zel::engine::Log;

namespace {

// The first variable with a value decides alone, even if its value names no language: with
// LC_ALL=C and LANG=zh_CN.UTF-8 the result is Unknown, and GetAppLanguage turns that into English.
eZelSystemLanguage LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so the search goes on to the next one.
        if (value && *value) return ZelLocalizationManager::SystemLanguageFromLocaleName(value);
    }
    return eZelSystemLanguage::Unknown;
}

}  // namespace

eZelSystemLanguage ZelLocalizationManager::SystemLanguageFromLocaleName(const std::string& name) {
    // "language[_territory][.codeset][@modifier]", or a tag like "zh-Hans".
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "zh_CN.UTF-8" is lowered to "zh_cn.utf-8" and cut to "zh"; without a separator the whole
    // name is the language.
    const std::string language = lower.substr(0, lower.find_first_of("_-.@"));
    if (language == "zh") {
        if (lower.find("hant") != std::string::npos || lower.find("_tw") != std::string::npos || lower.find("_hk") != std::string::npos ||
            lower.find("_mo") != std::string::npos || lower.find("-tw") != std::string::npos || lower.find("-hk") != std::string::npos)
            return eZelSystemLanguage::ChineseTraditional;
        if (lower.find("hans") != std::string::npos || lower.find("_cn") != std::string::npos || lower.find("_sg") != std::string::npos ||
            lower.find("-cn") != std::string::npos)
            return eZelSystemLanguage::ChineseSimplified;
        // A bare "zh", or one with a territory not tested above, stays the general Chinese value;
        // GetAppLanguage maps it to Simplified Chinese as well.
        return eZelSystemLanguage::Chinese;
    }
    if (language == "en") return eZelSystemLanguage::English;
    if (language == "fr") return eZelSystemLanguage::French;
    if (language == "de") return eZelSystemLanguage::German;
    if (language == "ja") return eZelSystemLanguage::Japanese;
    if (language == "ko") return eZelSystemLanguage::Korean;
    if (language == "es") return eZelSystemLanguage::Spanish;
    // "C.UTF-8" also ends here, because its codeset was cut off at the dot.
    if (language.empty() || language == "c" || language == "posix") return eZelSystemLanguage::Unknown;
    return eZelSystemLanguage::Other;
}

void ZelLocalizationManager::OnCreated() {
    ZelSingletonManager<ZelLocalizationManager>::OnCreated();
    // An object that is not the registered Instance after the base step loads no table.
    if (Instance != this) return;
    if (GetAppLanguage() == eZelSystemLanguage::ChineseSimplified) {
        LoadLocalizedText(kSimplifiedChineseTextFile);
        // Set even when the load failed; this does no harm, because GetAppLanguage reads
        // chosenLanguage only while bIsReady is true.
        chosenLanguage = eZelSystemLanguage::ChineseSimplified;
    } else {
        LoadLocalizedText(kEnglishTextFile);
        chosenLanguage = eZelSystemLanguage::English;
    }
}

eZelSystemLanguage ZelLocalizationManager::GetAppLanguage() const {
    if (bIsReady) return chosenLanguage;
    switch (languageOverride) {
        case eZelForceLanguage::ForceSimplifiedChinese: return eZelSystemLanguage::ChineseSimplified;
        case eZelForceLanguage::ForceEnglish: return eZelSystemLanguage::English;
        case eZelForceLanguage::UseSystem: break;
    }
    const eZelSystemLanguage system = LanguageFromEnvironment();
    // Only two tables exist, so the three Chinese values share the Simplified one and the rest,
    // Unknown included, falls back to English.
    switch (system) {
        case eZelSystemLanguage::ChineseSimplified:
        case eZelSystemLanguage::ChineseTraditional:
        case eZelSystemLanguage::Chinese:
            return eZelSystemLanguage::ChineseSimplified;
        default:
            return eZelSystemLanguage::English;
    }
}

// Adds to `out` and `report` without clearing them, so a key already in `out` counts as a
// duplicate. A false result comes before the first entry is added.
bool ZelLocalizationManager::ReadLocalizedTable(std::string_view text, const std::string& path,
                                                std::unordered_map<std::string, std::string>& out, TableReport& report,
                                                std::string* error) {
    auto doc = engine::ParseJsonObject(text, path, error);
    if (!doc) return false;
    engine::JsonReader reader(*doc, path);
    if (!reader.Has("items")) {
        if (error) *error = "no \"items\" list";
        return false;
    }
    auto items = reader.Objects("items");
    if (!reader.Ok()) {
        if (error) *error = reader.Error();
        return false;
    }
    for (auto& item : items) {
        auto key = item.Require<std::string>("key");
        auto value = item.Require<std::string>("value");
        // Both fields are read before this one check, and key and value may be dereferenced only
        // once it has passed.
        if (!item.Ok()) {
            if (report.firstProblem.empty()) report.firstProblem = item.Error();
            ++report.skipped;
            continue;
        }
        // emplace leaves an existing entry alone: a key given with "x" and then "y" keeps "x" and
        // raises duplicates by one.
        if (!out.emplace(std::move(*key), std::move(*value)).second) ++report.duplicates;
    }
    return true;
}

void ZelLocalizationManager::LoadLocalizedText(const std::string& fileName) {
    // The old table goes first, so a failed load cannot leave texts of the previous language
    // behind.
    localizedText.clear();
    bIsReady = false;
    const std::string path = kLocalizationFolder + "/" + fileName;
    const auto fail = [&](const std::string& why) { Log::Error("[ZelLocalizationManager] could not read '" + path + "': " + why); };
    auto text = ZelPackagedFiles::ReadAll(path);
    if (!text) return fail("no such packaged file");
    std::string error;
    TableReport report;
    if (!ReadLocalizedTable(*text, path, localizedText, report, &error)) {
        localizedText.clear();
        return fail(error);
    }
    if (report.skipped > 0)
        Log::Warning("[ZelLocalizationManager] '" + path + "': " + std::to_string(report.skipped) +
                     " items without a text key and value skipped (first: " + report.firstProblem + ")");
    if (report.duplicates > 0)
        Log::Warning("[ZelLocalizationManager] '" + path + "': " + std::to_string(report.duplicates) +
                     " keys written twice keep their first text");
    // Reached also when the list has no usable items; the table is then ready with zero texts.
    bIsReady = true;
    Log::Info("[ZelLocalizationManager] loaded '" + path + "': " + std::to_string(localizedText.size()) + " texts");
}

// The reference points into the table or at the static fallback, so one taken from the table must
// not be kept across another LoadLocalizedText.
const std::string& ZelLocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto found = localizedText.find(key);
    return found == localizedText.end() ? kMissingTextString : found->second;
}

}  // namespace zel
