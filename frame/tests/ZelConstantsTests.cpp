/*
 * Pins the application's shared constants and tables, then the functions whose results depend on a
 * platform, the running engine or the current settings. The solar terms and their explanations are
 * parallel lists: the same index must refer to the same term in both, and several tests walk them
 * together. The path test builds its own engine, and the address test swaps the current settings
 * and puts them back.
 */
#include "frame/ZelConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"

namespace zel {
namespace {

TEST(ZelConstantsTest, SceneNamesAndPrefixes) {
    EXPECT_EQ(ZelConstants::kMainSceneName, "MAIN");
    EXPECT_EQ(ZelConstants::kTurnTableSceneName, "TurnTable");
    EXPECT_EQ(ZelConstants::kARModelsSceneName, "ARModels");
    EXPECT_EQ(ZelConstants::kJigsawPuzzleSceneName, "JigsawPuzzle");
    EXPECT_EQ(ZelConstants::kPictureRevealSceneName, "PictureReveal");
    EXPECT_EQ(ZelConstants::kPhoneScreenIdPrefix + std::string("Main_Setting_Window"), "Phone_Main_Setting_Window");
    EXPECT_EQ(ZelConstants::kPadScreenIdPrefix, "Pad_");
    EXPECT_EQ(ZelConstants::kEarthLayerName, "EarthLayer");
    EXPECT_EQ(ZelConstants::kLogoutMessage, "退出登录");
    EXPECT_EQ(ZelConstants::kPackageName_Dinosaur, "恐龙包");
    // The value lies outside every real latitude and longitude, so it cannot be mistaken for a
    // position. A float holds -999 exactly, so plain equality works.
    EXPECT_EQ(ZelConstants::kInvalidLatLon, -999.0f);
}

TEST(ZelConstantsTest, ColoursAndIdentityRotation) {
    EXPECT_EQ(ZelConstants::kUI_WhiteColor, (engine::Color{1, 1, 1, 1}));
    // Transparent is white with alpha 0, so a fade to or from kUI_WhiteColor changes the alpha
    // alone.
    EXPECT_EQ(ZelConstants::kUI_TransparentColor, (engine::Color{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(ZelConstants::kDefaultButtonTextColor.b, 0.9882353f);
    const engine::Vec3 v(0.3f, -0.2f, 0.9f);
    // Despite its name the constant must act as the identity rotation. Three different components,
    // one of them negative, reveal a swapped or flipped axis.
    const engine::Vec3 turned = engine::math::Rotate(ZelConstants::QuaternionZero, v);
    EXPECT_FLOAT_EQ(turned.x, v.x);
    EXPECT_FLOAT_EQ(turned.y, v.y);
    EXPECT_FLOAT_EQ(turned.z, v.z);
}

TEST(ZelConstantsTest, NumberedBulletsInOrder) {
    // Bullet n sits at index n-1, so index 4 holds the five. The assertion stops the test before a
    // shorter list is indexed out of range.
    ASSERT_EQ(ZelConstants::kNumberedBullets.size(), 10u);
    EXPECT_EQ(ZelConstants::kNumberedBullets.front(), "➊");
    EXPECT_EQ(ZelConstants::kNumberedBullets[4], "➎");
    EXPECT_EQ(ZelConstants::kNumberedBullets.back(), "➓");
}

TEST(ZelConstantsTest, SolarTermsTwoPerMonthFromJanuary) {
    const auto& terms = ZelConstants::solarTermsList;
    ASSERT_EQ(terms.size(), 24u);
    ASSERT_EQ(ZelConstants::solarTermsExplanationList.size(), 24u);
    EXPECT_EQ(terms.front(), "小寒");
    EXPECT_EQ(terms.back(), "冬至");
    // The bottom bar shows entries 2m-2 and 2m-1 for month m.
    const std::map<int, std::pair<std::string, std::string>> byMonth = {
        {1, {"小寒", "大寒"}}, {3, {"惊蛰", "春分"}}, {6, {"芒种", "夏至"}}, {12, {"大雪", "冬至"}}};
    // Month 3, for example, reads entries 4 and 5, which are 惊蛰 and 春分.
    for (const auto& [month, pair] : byMonth) {
        EXPECT_EQ(terms[2 * month - 2], pair.first) << "month " << month;
        EXPECT_EQ(terms[2 * month - 1], pair.second) << "month " << month;
    }
}

TEST(ZelConstantsTest, EachExplanationOpensWithItsSeasonColourAndItsName) {
    // Winter runs from 立冬 over the new year to 大寒.
    auto seasonColour = [](std::size_t i) -> std::string {
        // Spring starts at index 2 because the list begins in January with two winter terms; each
        // season covers six terms.
        if (i >= 2 && i <= 7) return "#00ffcc";
        if (i >= 8 && i <= 13) return "#ff5050";
        if (i >= 14 && i <= 19) return "#ffcc00";
        // What remains, 0 to 1 and 20 to 23, is winter, which wraps round the end of the list.
        return "#00ace6";
    };
    for (std::size_t i = 0; i < 24; ++i) {
        const std::string& term = ZelConstants::solarTermsList[i];
        const std::string& text = ZelConstants::solarTermsExplanationList[i];
        const std::string colour = seasonColour(i);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text.rfind("<color=" + colour + ">" + term + "：", 0), 0u) << term;
        EXPECT_NE(text.find("</color>\n\n"), std::string::npos) << term;
        EXPECT_NE(text.find("迎<color=" + colour + ">“" + term + "”</color>。"), std::string::npos) << term;
    }
    EXPECT_EQ(ZelConstants::solarTermsExplanationList[3],
              "<color=#00ffcc>雨水：“春雨贵如油”。</color>\n\n中国在每年2月18日或19日迎<color=#00ffcc>“雨水”</color>。"
              "雨水节气意味着降水开始增多，雪渐少，雨渐多。这时气温回升，冰雪融化，万物开始萌动。");
}

TEST(ZelConstantsTest, EveryExplanationGoesOnWithOneToThreeSentencesAfterTheTerm) {
    for (std::size_t i = 0; i < 24; ++i) {
        const std::string& term = ZelConstants::solarTermsList[i];
        const std::string& text = ZelConstants::solarTermsExplanationList[i];
        // The closing tag and full stop right after the quoted name mark the end of the date
        // sentence; the coloured heading has the name without these quotes.
        const std::string opening = "“" + term + "”</color>。";
        const std::size_t at = text.find(opening);
        ASSERT_NE(at, std::string::npos) << term;
        const std::string about = text.substr(at + opening.size());
        std::size_t sentences = 0;
        // Counts full stops. The character takes three bytes in UTF-8, and going on at p + 1
        // cannot find the same one again, since all three bytes must match. The text for 雨水 has
        // two sentences after its opening.
        for (std::size_t p = about.find("。"); p != std::string::npos; p = about.find("。", p + 1)) {
            ++sentences;
        }
        EXPECT_GE(sentences, 1u) << term << " stops right after its name";
        EXPECT_LE(sentences, 3u) << term;
        // The size check comes first because size() - 3 would wrap round to a huge number for a
        // shorter text.
        EXPECT_TRUE(about.size() >= 3 && about.compare(about.size() - 3, 3, "。") == 0) << term << " ends mid-sentence";
        EXPECT_EQ(about.find("<color"), std::string::npos) << term;
    }
}

TEST(ZelConstantsTest, ExplanationOfTheFirstTermInFull) {
    EXPECT_EQ(ZelConstants::solarTermsExplanationList[0],
              "<color=#00ace6>小寒：“小寒已近手难舒，终日掩门深闭庐。”</color>\n\n"
              "中国在每年1月6日前后迎<color=#00ace6>“小寒”</color>。"
              "这一节气也标志着中国气候开始进入一年中最寒冷的时段。小寒节气中有一项重要的民俗就是吃腊八粥。");
}

TEST(ZelConstantsTest, CandidateCityListsHoldEachCityOnce) {
    const auto& china = ZelConstants::kGuessPictureChineseCandidateCities;
    ASSERT_EQ(china.size(), 100u);
    // A set drops duplicates, so an unchanged size proves that each name occurs once.
    EXPECT_EQ(std::set<std::string>(china.begin(), china.end()).size(), 100u);
    EXPECT_EQ(china.front(), "上海");
    EXPECT_EQ(china[17], "广州");
    EXPECT_EQ(china.back(), "银川");

    const auto& world = ZelConstants::kGuessPictureNonChineseCandidateCountries;
    // The exact size makes an accidental addition or removal fail here, even when the names
    // checked below are untouched.
    ASSERT_EQ(world.size(), 419u);
    EXPECT_EQ(std::set<std::string>(world.begin(), world.end()).size(), world.size());
    EXPECT_EQ(world.front(), "东京");
    EXPECT_EQ(world[1], "伦敦");
    EXPECT_EQ(world.back(), "喀土穆");
    // Names as school atlases print them; San Diego and Santiago are two cities.
    for (const char* name : {"圣多明各", "波鸿", "吉大港", "夏延", "符拉迪沃斯托克", "阿雷格里港", "索非亚", "巴伦西亚", "金斯敦", "汉密尔顿",
                             "圣迭戈", "圣地亚哥", "休斯敦"})
        EXPECT_EQ(std::count(world.begin(), world.end(), name), 1) << name;
    // Misspellings, a district that is no city, and a city of China (Taiwan) are gone.
    for (const char* name : {"圣多明吥", "博鸿", "奇塔冈", "谢延娜", "弗拉迪沃斯托克", "波尔图阿莱格里", "索菲亚", "瓦伦西亚", "金斯顿", "哈密尔顿",
                             "巴斯和东北萨默塞特", "高雄"})
        EXPECT_EQ(std::count(world.begin(), world.end(), name), 0) << name;
    // No city of the first list is a candidate for a foreign answer.
    for (const std::string& city : china) EXPECT_EQ(std::count(world.begin(), world.end(), city), 0) << city;
}

TEST(ZelConstantsTest, PlatformNamesForAssetBundles) {
    // Desktop and editor must give no value at all rather than an empty name, so a caller can tell
    // that there is no bundle platform.
    const std::vector<std::pair<engine::RuntimePlatform, std::optional<std::string>>> cases = {
        {engine::RuntimePlatform::Android, "Android"},
        {engine::RuntimePlatform::IPhone, "iOS"},
        {engine::RuntimePlatform::Desktop, std::nullopt},
        {engine::RuntimePlatform::Editor, std::nullopt},
    };
    for (const auto& [platform, expected] : cases)
        EXPECT_EQ(ZelConstants::GetPlatformForAssetBundles(platform), expected) << static_cast<int>(platform);
}

TEST(ZelConstantsTest, PathsFollowTheRunningApp) {
    // The path functions take no arguments and follow the running engine, so it must be built
    // before they are called. The two different folders show that the screen capture belongs under
    // the data path and the icon under the packaged one.
    engine::EngineConfig config;
    config.dataPath = "/zel-test/data";
    config.packagedPath = "/zel-test/packaged";
    config.platform = engine::RuntimePlatform::Android;
    config.persistPreferences = false;
    engine::Engine engine(config);
    EXPECT_EQ(ZelConstants::GetScreenCaptureImageFullPath(), "/zel-test/data/QuorvelScreenCapture.png");
    EXPECT_EQ(ZelConstants::GetScreenCaptureImageRelativePath(), "QuorvelScreenCapture.png");
    EXPECT_EQ(ZelConstants::GetGlobeIconPNGFullPath(), "/zel-test/packaged/globeIcon.png");
    EXPECT_EQ(ZelConstants::GetPlatformName(), "Android");
    EXPECT_EQ(ZelConstants::GetAppRatingURL(), "");
}

TEST(ZelConstantsTest, IntroductionPageAddressIsADeploymentSetting) {
    // The current settings are shared by the whole process, so a copy is kept and restored at the
    // end. The checks use EXPECT, which goes on after a failure, so the restore is still reached.
    const engine::Settings saved = engine::Settings::Current();
    engine::Settings settings;
    engine::Settings::SetCurrent(settings);
    // A missing entry gives an empty address. The value is looked up on each call, which is why
    // the later SetCurrent takes effect.
    EXPECT_EQ(ZelConstants::kAppWebIntroURL(), "");
    settings.Set("appWebIntroUrl", "https://intro.example/app");
    engine::Settings::SetCurrent(settings);
    EXPECT_EQ(ZelConstants::kAppWebIntroURL(), "https://intro.example/app");
    engine::Settings::SetCurrent(saved);
}

}  // namespace
}  // namespace zel
