#include "ContentFixture.h"

#include "content/ZelLocalizationManager.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;
using Lang = eZelSystemLanguage;

namespace {

class LocalizationTest : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        CopyFixtureToPackaged("localizedText_zhCN.json", "Localization/localizedText_zhCN.json");
        CopyFixtureToPackaged("localizedText_en.json", "Localization/localizedText_en.json");
    }
    void TearDown() override {
        ZelLocalizationManager::systemLanguageSource = {};
        ContentTest::TearDown();
    }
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
        Lang system;
        Lang chosen;
        const char* share;
    } rows[] = {
        {"Traditional Chinese device", eZelForceLanguage::UseSystem, Lang::ChineseTraditional, Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"Chinese device", eZelForceLanguage::UseSystem, Lang::Chinese, Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"French device", eZelForceLanguage::UseSystem, Lang::French, Lang::English, "I am exploring the world on the globe!"},
        {"unknown device", eZelForceLanguage::UseSystem, Lang::Unknown, Lang::English, "I am exploring the world on the globe!"},
        {"forced Chinese", eZelForceLanguage::ForceSimplifiedChinese, Lang::English, Lang::ChineseSimplified, "我在环球地球仪上探索世界！"},
        {"forced English", eZelForceLanguage::ForceEnglish, Lang::ChineseSimplified, Lang::English, "I am exploring the world on the globe!"},
    };
    for (const Row& row : rows) {
        ZelLocalizationManager::systemLanguageSource = [&] { return row.system; };
        ZelLocalizationManager* m = Make(row.override);
        ASSERT_EQ(ZelLocalizationManager::Instance, m) << row.what;
        EXPECT_TRUE(m->IsReady()) << row.what;
        EXPECT_EQ(m->GetAppLanguage(), row.chosen) << row.what;
        EXPECT_EQ(m->GetLocalizedValue("ui-wechatshare-message"), row.share) << row.what;
        // Chosen once: a changed system language no longer matters.
        ZelLocalizationManager::systemLanguageSource = [] { return Lang::Japanese; };
        EXPECT_EQ(m->GetAppLanguage(), row.chosen) << row.what;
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
        const auto file = PackagedDir() / "Localization" / "localizedText_en.json";
        if (row.content)
            Write(file, row.content);
        else
            std::filesystem::remove(file);
        LogCapture log;
        ZelLocalizationManager* m = Make(eZelForceLanguage::ForceEnglish);
        EXPECT_FALSE(m->IsReady()) << row.what;
        EXPECT_EQ(m->GetLocalizedValue("ui-wechatshare-message"), "Localized text not found") << row.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << row.what;
        EXPECT_EQ(log.Count(LogLevel::Error, row.reason), 1) << row.what;
        engine::Objects::Destroy(&m->GetGameObject());
        Step();
    }
}

TEST_F(LocalizationTest, ALaterCopyLoadsNothing) {
    ZelLocalizationManager* first = Make(eZelForceLanguage::ForceEnglish);
    LogCapture log;
    engine::WeakRef<ZelLocalizationManager> copy(Make(eZelForceLanguage::ForceSimplifiedChinese));
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(ZelLocalizationManager::Instance, first);
    EXPECT_EQ(log.Count(LogLevel::Log, "loaded"), 0);
}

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
