#pragma once
// Chooses the app's language (Simplified Chinese or English) once, when it is made, loads that
// language's text table from the packaged folder "Localization" and answers texts by key.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/ZelSingletonManager.h"

namespace zel {

// The device's system language, as far as the app tells languages apart.
enum class eZelSystemLanguage : int {
    Unknown = 0,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    French,
    German,
    Japanese,
    Korean,
    Spanish,
    Other,
};

enum class eZelForceLanguage : int {
    UseSystem = 0,
    ForceSimplifiedChinese = 1,
    ForceEnglish = 2,
};

class ZelLocalizationManager : public ZelSingletonManager<ZelLocalizationManager> {
public:
    static inline const std::string kMissingTextString = "Localized text not found";
    static inline const std::string kSimplifiedChineseTextFile = "localizedText_zhCN.json";
    static inline const std::string kEnglishTextFile = "localizedText_en.json";
    static inline const std::string kLocalizationFolder = "Localization";

    // The device's language is read from the environment's locale (LC_ALL, LC_MESSAGES, LANG:
    // "zh_CN.UTF-8" ...).
    static eZelSystemLanguage SystemLanguageFromLocaleName(const std::string& name);

    // Editor data.
    eZelForceLanguage languageOverride = eZelForceLanguage::UseSystem;

    void OnCreated() override;

    // Once a table is loaded, the language chosen at creation (ChineseSimplified or English);
    // before, the override or the system language mapped to one of the two.
    eZelSystemLanguage GetAppLanguage() const;
    // Makes a new table from "Localization/" + file name in the packaged folder. A missing or broken
    // file logs one error and leaves the table empty and not ready; a key written twice keeps its
    // first text.
    void LoadLocalizedText(const std::string& fileName);
    // Reads a table text ({"items": [{"key": ..., "value": ...}]}) of `path` into `out`: false with
    // the reason when it is no table; items without a text key and value are skipped and counted,
    // a key written twice keeps its first text.
    struct TableReport {
        int skipped = 0;
        int duplicates = 0;
        std::string firstProblem;
    };
    static bool ReadLocalizedTable(std::string_view text, const std::string& path, std::unordered_map<std::string, std::string>& out,
                                   TableReport& report, std::string* error);
    // The text of the key, or "Localized text not found".
    const std::string& GetLocalizedValue(const std::string& key) const;
    bool IsReady() const { return bIsReady; }
    std::size_t TextCount() const { return localizedText.size(); }

private:
    std::unordered_map<std::string, std::string> localizedText;
    bool bIsReady = false;
    eZelSystemLanguage chosenLanguage = eZelSystemLanguage::Unknown;
};

}  // namespace zel
