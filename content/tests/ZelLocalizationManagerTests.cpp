/*
 * Checks which text table a ZelLocalizationManager loads and what it answers from it. The fixture
 * puts a Chinese and an English table into the packaged folder, and Make creates the component
 * with its language override already filled in, so the result can be read straight after creation.
 * The system language is steered through the process's locale variables, which outlive a single
 * test and therefore have to be put back. Instance is static as well, so the loops that need a
 * fresh manager destroy the old one and call Step before making the next.
 */
#include "ContentFixture.h"

#include "content/ZelLocalizationManager.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;
using Lang = eZelSystemLanguage;

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment {
public:
    // The values are copied into strings because a later setenv or unsetenv may invalidate the
    // pointer getenv returned. A variable that is not set gets no entry.
    LocaleEnvironment() {
        for (const char* v : kVariables)
            if (const char* value = std::getenv(v)) saved_.emplace_back(v, value);
    }
    // Clearing comes first, so a variable that was unset before the test ends up unset again; only
    // the saved ones are written back.
    ~LocaleEnvironment() {
        for (const char* v : kVariables) unsetenv(v);
        for (const auto& [v, value] : saved_) setenv(v.c_str(), value.c_str(), 1);
    }
    // The system's locale name ("" for none at all).
    void Set(const char* locale) {
        // LC_ALL and LC_MESSAGES outrank LANG, so a value left over from the shell would hide the
        // locale under test.
        for (const char* v : kVariables) unsetenv(v);
        if (*locale) setenv("LANG", locale, 1);
    }

private:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

class LocalizationTest : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        CopyFixtureToPackaged("localizedText_zhCN.json", "Localization/localizedText_zhCN.json");
        CopyFixtureToPackaged("localizedText_en.json", "Localization/localizedText_en.json");
    }
    // A member rather than a local: it is built before SetUp runs and restores the variables even
    // when an ASSERT leaves the test early.
    LocaleEnvironment locale;
    ZelLocalizationManager* Make(eZelForceLanguage override = eZelForceLanguage::UseSystem) {
        return engine::Objects::Create("localization")->AddComponentWith<ZelLocalizationManager>([&](ZelLocalizationManager& m) {
            m.languageOverride = override;
        });
    }
};

}  // namespace

TEST_F(LocalizationTest, TheLanguageIsChosenOnceFromTheOverrideOrTheSystem) {
    struct Row {
        const char* what;
        eZelForceLanguage override;
        const char* system;
        // Fewer languages come out than go in: zh_TW and plain zh both end at ChineseSimplified,
        // while fr_FR and an absent locale end at English. An override beats the locale, as with
        // ForceEnglish on a zh_CN system.
        Lang chosen;
        // The expected text shows that the table really loaded matches the reported language.
        const char* share;
    } rows[] = {
        {"Traditional Chinese device", eZelForceLanguage::UseSystem, "zh_TW.UTF-8", Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"Chinese device", eZelForceLanguage::UseSystem, "zh", Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"French device", eZelForceLanguage::UseSystem, "fr_FR.UTF-8", Lang::English, "I am exploring the world on the globe!"},
        {"unknown device", eZelForceLanguage::UseSystem, "", Lang::English, "I am exploring the world on the globe!"},
        {"forced Chinese", eZelForceLanguage::ForceSimplifiedChinese, "en_US.UTF-8", Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"forced English", eZelForceLanguage::ForceEnglish, "zh_CN.UTF-8", Lang::English, "I am exploring the world on the globe!"},
    };
    for (const Row& row : rows) {
        // Has to happen before Make, because the language is picked while the component is
        // created.
        locale.Set(row.system);
        ZelLocalizationManager* m = Make(row.override);
        // Also proves that the previous row's manager has let go of Instance.
        ASSERT_EQ(ZelLocalizationManager::Instance, m) << row.what;
        EXPECT_TRUE(m->IsReady()) << row.what;
        EXPECT_EQ(m->GetAppLanguage(), row.chosen) << row.what;
        EXPECT_EQ(m->GetLocalizedValue("ui-wechatshare-message"), row.share) << row.what;
        // Chosen once: a changed system language no longer matters.
        locale.Set("ja_JP.UTF-8");
        EXPECT_EQ(m->GetAppLanguage(), row.chosen) << row.what;
        // Step completes the destruction; without it the next row's manager could meet the old one
        // still holding Instance.
        engine::Objects::Destroy(&m->GetGameObject());
        Step();
    }
}

TEST_F(LocalizationTest, AMissingKeyAnswersTheMissingText) {
    ZelLocalizationManager* m = Make(eZelForceLanguage::ForceEnglish);
    EXPECT_EQ(m->GetLocalizedValue("notification-local-tryquizbody"), "Localized text not found");
    EXPECT_EQ(m->GetLocalizedValue(""), "Localized text not found");
}

TEST_F(LocalizationTest, AKeyWrittenTwiceKeepsItsFirstTextAndBadItemsAreSkipped) {
    // The capture must exist before Make, since the warnings are written while the table loads.
    LogCapture log;
    ZelLocalizationManager* m = Make(eZelForceLanguage::ForceSimplifiedChinese);
    EXPECT_EQ(m->GetLocalizedValue("notification-local-nolaunchtitle"), "好久不见");
    EXPECT_EQ(m->TextCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "1 keys written twice"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "1 items without a text key and value skipped"), 1);
}

TEST_F(LocalizationTest, ABrokenOrMissingTableIsReportedAndLeavesNoTexts) {
    struct Row {
        const char* what;
        const char* content;  // none: the file is removed
        const char* reason;
    } rows[] = {
        {"cut file", R"({"items": [{"key": "a", "val)", "not a JSON object"},
        {"no items", R"({"entries": []})", "no \"items\" list"},
        {"missing file", nullptr, "no such packaged file"},
    };
    for (const Row& row : rows) {
        // The English table is the one damaged, so the manager below is forced to English;
        // otherwise the result would depend on the machine's locale.
        const auto file = PackagedDir() / "Localization" / "localizedText_en.json";
        if (row.content)
            Write(file, row.content);
        else
            std::filesystem::remove(file);
        // A new capture for each row, so the counts below start at zero.
        LogCapture log;
        ZelLocalizationManager* m = Make(eZelForceLanguage::ForceEnglish);
        EXPECT_FALSE(m->IsReady()) << row.what;
        EXPECT_EQ(m->GetLocalizedValue("ui-wechatshare-message"), "Localized text not found") << row.what;
        // The two counts belong together: exactly one error is logged, and it is the one that
        // carries this row's reason.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << row.what;
        EXPECT_EQ(log.Count(LogLevel::Error, row.reason), 1) << row.what;
        engine::Objects::Destroy(&m->GetGameObject());
        Step();
    }
}

TEST_F(LocalizationTest, ALaterCopyLoadsNothing) {
    ZelLocalizationManager* first = Make(eZelForceLanguage::ForceEnglish);
    // Opened after the first manager has loaded, so its "loaded" line is not counted and the zero
    // below speaks for the copy alone.
    LogCapture log;
    // The weak reference turns empty once the copy is destroyed, which is checked after a Step. A
    // raw pointer could not be tested then.
    engine::WeakRef<ZelLocalizationManager> copy(Make(eZelForceLanguage::ForceSimplifiedChinese));
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(ZelLocalizationManager::Instance, first);
    EXPECT_EQ(log.Count(LogLevel::Log, "loaded"), 0);
}

// The name parser is static and finer than the manager's choice: it still tells Traditional,
// Simplified and plain Chinese apart. A locale that names a language without its own value, such
// as pt_BR, gives Other, while "C" names none and gives Unknown.
TEST(ZelLocalizationManager, SystemLanguageFromLocaleNames) {
    struct Row {
        const char* name;
        Lang language;
    } rows[] = {
        {"zh_CN.UTF-8", Lang::ChineseSimplified}, {"zh-Hans", Lang::ChineseSimplified}, {"zh_TW.UTF-8", Lang::ChineseTraditional},
        {"zh-Hant-HK", Lang::ChineseTraditional}, {"zh", Lang::Chinese},                 {"en_US.UTF-8", Lang::English},
        {"fr_FR", Lang::French},                  {"C.UTF-8", Lang::Unknown},            {"pt_BR", Lang::Other},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelLocalizationManager::SystemLanguageFromLocaleName(row.name), row.language) << row.name;
}
