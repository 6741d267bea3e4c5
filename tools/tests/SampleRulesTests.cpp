// Rules of the sample-content generator on small fixtures: the reviewed table, the composed texts
// (neighbours, descriptions, clocks), the primordial drift and the picture cards.
#include "tools/generator/CountryReview.h"
#include "tools/generator/CountryTexts.h"
#include "tools/generator/PictureCards.h"
#include "tools/generator/PrimordialDrift.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

using namespace zel::tools;
using nlohmann::json;

namespace {

// A table in the shape of tools/sample-data/country-review.json, cut down to a few entries.
json SmallReview() {
    return json::parse(R"({
        "sovereignStates": {"unMembers": ["CN", "IN", "PK", "FR", "BR", "SR", "RU", "JO"], "otherStates": ["VA"]},
        "names": {"KH": "柬埔寨", "HK": "中国香港"},
        "currencies": {"JOD": "约旦第纳尔"},
        "countryCurrencies": {"XS": "SOS"},
        "noCurrency": {"codes": ["XG"]},
        "continents": {"RU": ["Europe", "Asia"]},
        "capitalZones": {"BR": "America/Sao_Paulo"},
        "capitals": {"SZ": "934985"},
        "areas": {"CN": 9600000},
        "bordersThroughParts": {"FR": {"partCN": "法属圭亚那", "neighbours": ["BR", "SR"]}},
        "populations": {"sourceYear": 2018, "figures": {"TW": {"value": 23588932, "year": 2019}, "AQ": null}},
        "regions": {"HK": {"of": "CN", "leadCN": "中国香港位于中国南部", "factsCN": ["中国香港北面与深圳相邻。"]},
                    "TW": {"of": "CN", "leadCN": "中国台湾位于中国东南沿海"}},
        "disputed": {"XG": {"leadCN": "锡亚琴冰川位于喀喇昆仑山脉"}, "AQ": {"leadCN": "南极洲是地球最南端的大陆"}},
        "territories": {"groups": [{"of": "GB", "relationCN": "是英国的海外领地", "relationEN": "is a British overseas territory", "codes": ["GS"]}]},
        "capitalsOfParts": {"GF": "FR"},
        "flagOf": {"TW": "CN"},
        "pointOnly": {"codes": ["TV"]}
    })");
}

CountryFacts Facts(const std::string& code, const std::string& nameCN = "") {
    CountryFacts f;
    f.alpha2 = code;
    f.itemID = code;
    f.nameCN = nameCN;
    return f;
}

}  // namespace

TEST(CountryReviewTest, AppliesNamesStandingsCurrenciesAndFigures) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review) << error;

    CountryFacts hk = Facts("HK", "香港");
    ASSERT_TRUE(review->Apply(hk, &error)) << error;
    EXPECT_EQ(hk.nameCN, "中国香港");
    EXPECT_EQ(hk.kind, EntityKind::Region);
    EXPECT_EQ(hk.parentCode, "CN");
    EXPECT_EQ(hk.extraFactsCN, std::vector<std::string>{"中国香港北面与深圳相邻。"});

    CountryFacts cn = Facts("CN", "中国");
    cn.area = 9572900;
    cn.population = PopulationFigure{1.39e9, 0};
    ASSERT_TRUE(review->Apply(cn, &error));
    EXPECT_EQ(cn.kind, EntityKind::Sovereign);
    EXPECT_EQ(cn.area, 9600000);  // the textbook figure wins over the source's
    EXPECT_EQ(cn.population->year, 2018);  // the source's figures carry the source's year

    CountryFacts jo = Facts("JO");
    jo.currencyCode = "JOD";
    ASSERT_TRUE(review->Apply(jo, &error)) << error;
    EXPECT_EQ(jo.currencyCN, "约旦第纳尔");
    CountryFacts gs = Facts("GS");
    ASSERT_TRUE(review->Apply(gs, &error));
    EXPECT_EQ(gs.kind, EntityKind::Territory);
    EXPECT_EQ(gs.relationCN, "是英国的海外领地");

    // A reviewed figure replaces the source's, and null removes it.
    CountryFacts tw = Facts("TW");
    ASSERT_TRUE(review->Apply(tw, &error));
    EXPECT_EQ(tw.population->year, 2019);
    CountryFacts aq = Facts("AQ");
    aq.population = PopulationFigure{1000, 2018};
    ASSERT_TRUE(review->Apply(aq, &error));
    EXPECT_FALSE(aq.population);

    CountryFacts xg = Facts("XG");
    ASSERT_TRUE(review->Apply(xg, &error));
    EXPECT_TRUE(xg.noCurrency);

    CountryFacts ru = Facts("RU");
    ru.continent = "Europe";
    ASSERT_TRUE(review->Apply(ru, &error));
    EXPECT_EQ(ru.continents, (std::vector<std::string>{"Europe", "Asia"}));

    EXPECT_EQ(review->CapitalZone("BR"), "America/Sao_Paulo");
    EXPECT_EQ(review->CapitalCityId("SZ"), "934985");
    EXPECT_FALSE(review->CapitalCityId("BR"));
    EXPECT_EQ(review->ParentOfPart("GF"), "FR");
    EXPECT_EQ(review->FlagOf("TW"), "CN");
    EXPECT_EQ(review->BorderPart("FR", "BR"), "法属圭亚那");
    EXPECT_FALSE(review->BorderPart("BR", "FR"));
    EXPECT_TRUE(review->PointOnly().count("TV"));
    EXPECT_TRUE(review->IsSovereign("VA"));
    EXPECT_FALSE(review->UnMembers().count("VA"));
}

TEST(CountryReviewTest, AnEntityOfNoReviewedStandingIsAnError) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review);
    CountryFacts unknown = Facts("ZZ", "某地");
    EXPECT_FALSE(review->Apply(unknown, &error));
    EXPECT_NE(error.find("ZZ"), std::string::npos);
}

TEST(CountryReviewTest, MalformedTablesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"no list of states", [](json& t) { t.erase("sovereignStates"); }, "sovereignStates"},
        {"a state listed as a region", [](json& t) { t["regions"]["CN"] = {{"of", "IN"}}; }, "CN is a state"},
        {"a region of no state", [](json& t) { t["regions"]["HK"].erase("of"); }, "names no state"},
        {"a code listed twice", [](json& t) { t["territories"]["groups"][0]["codes"].push_back("HK"); }, "listed twice"},
        {"empty continents", [](json& t) { t["continents"]["RU"] = json::array(); }, "empty"},
        {"a figure without its year", [](json& t) { t["populations"]["figures"]["TW"].erase("year"); }, "year"},
    };
    for (const Case& c : cases) {
        json table = SmallReview();
        c.spoil(table);
        std::string error;
        EXPECT_FALSE(CountryReview::FromJson(table, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(CountryReviewTest, ACapitalsZoneIsTheOnlyOneOrTheReviewedOne) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review);
    const std::vector<std::string> brazil = {"America/Noronha", "America/Cuiaba", "America/Sao_Paulo", "America/Manaus"};
    EXPECT_EQ(review->ChooseCapitalZone("BR", brazil, &error), "America/Sao_Paulo");
    EXPECT_EQ(review->ChooseCapitalZone("ZW", {"Africa/Maputo"}, &error), "Africa/Maputo");

    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> zones;
    };
    const Case refused[] = {
        {"several zones, none reviewed", "RU", {"Europe/Moscow", "Asia/Vladivostok"}},
        {"the reviewed zone is not the country's", "BR", {"America/Cuiaba", "America/Manaus"}},
        {"no zone at all", "JO", {}},
    };
    for (const Case& c : refused) {
        error.clear();
        EXPECT_FALSE(review->ChooseCapitalZone(c.code, c.zones, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(CountryTextsTest, NeighbourFactCountsStatesOnly) {
    CountryFacts china = Facts("CN", "中国");
    const std::vector<NeighbourMention> aroundChina = {
        {"IN", "印度", EntityKind::Sovereign, "", false},
        {"HK", "中国香港", EntityKind::Region, "CN", false},      // its own region: left out
        {"XG", "锡亚琴冰川", EntityKind::Disputed, "", true},     // the political map's extra area: left out
        {"PK", "巴基斯坦", EntityKind::Sovereign, "", false},
    };
    EXPECT_EQ(NeighbourFactCN(china, aroundChina), "中国与2个国家接壤：印度、巴基斯坦。");

    // A neighbour through an overseas part is an area beside the states, not a state.
    CountryFacts brazil = Facts("BR", "巴西");
    EXPECT_EQ(NeighbourFactCN(brazil, {{"SR", "苏里南", EntityKind::Sovereign, "", false},
                                       {"", "法属圭亚那", EntityKind::Territory, "FR", false}}),
              "巴西与1个国家接壤：苏里南；还与法属圭亚那相邻。");

    CountryFacts morocco = Facts("MA", "摩洛哥");
    EXPECT_EQ(NeighbourFactCN(morocco, {{"EH", "西撒哈拉", EntityKind::Disputed, "", false}}), "摩洛哥与西撒哈拉相邻。");

    CountryFacts japan = Facts("JP", "日本");
    EXPECT_EQ(NeighbourFactCN(japan, {}), "日本没有陆上邻国。");

    // A region speaks of no neighbouring countries: not of its own state, nor of having none.
    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.parentCode = "CN";
    EXPECT_FALSE(NeighbourFactCN(hk, {{"CN", "中国", EntityKind::Sovereign, "", false}}));
    CountryFacts tw = Facts("TW", "中国台湾");
    tw.kind = EntityKind::Region;
    tw.parentCode = "CN";
    EXPECT_FALSE(NeighbourFactCN(tw, {}));
}

TEST(CountryTextsTest, DescriptionsNameCapitalsOnlyOfStatesAndDateTheirFigures) {
    CountryFacts russia = Facts("RU", "俄罗斯");
    russia.continents = {"Europe", "Asia"};
    russia.continent = "Europe";
    russia.hasCapital = true;
    russia.capitalCN = "莫斯科";
    russia.capitalEN = "Moscow";
    russia.area = 17098242;
    russia.population = PopulationFigure{144478050, 2018};
    EXPECT_EQ(DescriptionCN(russia), "俄罗斯地跨欧洲和亚洲，首都是莫斯科，面积约1710万平方千米，人口约1.44亿（2018年）。");
    EXPECT_EQ(DescriptionEN("Russia", russia),
              "Russia lies in Europe and Asia. Its capital is Moscow. It covers about 17.1 million square kilometres and "
              "had about 144.5 million inhabitants in 2018.");

    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.continent = "Asia";
    hk.hasCapital = true;  // the city data marks a seat, which a region's text never names
    hk.capitalCN = "维多利亚城";
    hk.leadCN = "中国香港位于中国南部、珠江口东侧，是中国的特别行政区";
    const std::string hkText = DescriptionCN(hk);
    EXPECT_EQ(hkText.rfind("中国香港位于中国南部", 0), 0u);
    EXPECT_EQ(hkText.find("首都"), std::string::npos);
    EXPECT_EQ(hkText.find("国家"), std::string::npos);
    EXPECT_FALSE(hk.ShowsCapital());

    CountryFacts gs = Facts("GS", "南乔治亚岛和南桑威奇群岛");
    gs.kind = EntityKind::Territory;
    gs.relationCN = "是英国的海外领地";
    gs.continent = "Antarctica";
    gs.hasCapital = true;
    gs.capitalCN = "格里特维肯";
    EXPECT_EQ(DescriptionCN(gs), "南乔治亚岛和南桑威奇群岛位于南极洲，是英国的海外领地，首府是格里特维肯。");
}

TEST(CountryTextsTest, NumbersReadAsRoundedChineseFigures) {
    const std::pair<double, const char*> rows[] = {
        {1392730000, "约13.9亿"}, {144478050, "约1.44亿"}, {9600000, "约960万"}, {745000, "约75万"},
        {36000, "约3.6万"},       {30000, "约3万"},        {826, "约826"},     {30, "约30"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(ChineseApprox(value), text) << value;
    }
}

TEST(CountryTextsTest, ClocksReadAsUtcOffsetsAgainstBeijingTime) {
    EXPECT_EQ(UtcOffsetText(120), "UTC+2");
    EXPECT_EQ(UtcOffsetText(-180), "UTC-3");
    EXPECT_EQ(UtcOffsetText(330), "UTC+5:30");
    EXPECT_EQ(UtcOffsetText(-570), "UTC-9:30");
    EXPECT_EQ(UtcOffsetText(0), "UTC+0");

    struct Row {
        const char* zone;
        const char* code;
        const char* capital;
        const char* text;
    };
    const Row rows[] = {
        {"Africa/Harare", "ZW", "哈拉雷", "哈拉雷的时间是UTC+2，比北京时间慢6小时。"},
        {"America/Sao_Paulo", "BR", "巴西利亚", "巴西利亚的时间是UTC-3，比北京时间慢11小时。"},
        {"Asia/Kolkata", "IN", "新德里", "新德里的时间是UTC+5:30，比北京时间慢2小时30分钟。"},
        {"Asia/Tokyo", "JP", "东京", "东京的时间是UTC+9，比北京时间快1小时。"},
        {"Europe/Paris", "FR", "巴黎", "巴黎的标准时间是UTC+1，比北京时间慢7小时；夏季实行夏令时，改用UTC+2。"},
        // Summer in the south: standard time is still the smaller offset.
        {"Australia/Sydney", "AU", "堪培拉", "堪培拉的标准时间是UTC+10，比北京时间快2小时；夏季实行夏令时，改用UTC+11。"},
        {"Asia/Shanghai", "CN", "北京", "中国全国统一使用北京时间（UTC+8）。"},
    };
    for (const Row& row : rows) {
        const auto offsets = OffsetsOfZone(row.zone, 2026);
        ASSERT_TRUE(offsets) << row.zone;
        CountryFacts f = Facts(row.code, row.code == std::string("CN") ? "中国" : "");
        f.hasCapital = true;
        f.capitalCN = row.capital;
        const std::string text = ZoneFactCN(f, *offsets);
        EXPECT_EQ(text, row.text) << row.zone;
        EXPECT_EQ(text.find('/'), std::string::npos) << "a zone id is no text for a reader";
    }
    EXPECT_FALSE(OffsetsOfZone("Mars/Olympus_Mons", 2026));

    // A region reads its own name, not a capital's.
    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.hasCapital = true;
    hk.capitalCN = "维多利亚城";
    EXPECT_EQ(ZoneFactCN(hk, *OffsetsOfZone("Asia/Hong_Kong", 2026)), "中国香港的时间是UTC+8，与北京时间相同。");
}

TEST(PrimordialDriftTest, RecordsMoveWithTheirContinentAsTheSkinsDo) {
    EXPECT_DOUBLE_EQ(PrimordialDrift::Amount(0), 1.0);
    EXPECT_DOUBLE_EQ(PrimordialDrift::Amount(5), 1.0 / 6.0);
    EXPECT_EQ(PrimordialDrift::MapOfEpoch(2), 0);  // Late Triassic
    EXPECT_EQ(PrimordialDrift::MapOfEpoch(7), 5);  // Late Cretaceous

    // The full move on the oldest map, a sixth of it on the youngest.
    const glm::dvec2 montana{47.6, -106.5};
    const glm::dvec2 triassic = PrimordialDrift::Move("North America", 0, montana);
    EXPECT_NEAR(triassic.x, 37.6, 1e-9);
    EXPECT_NEAR(triassic.y, -66.5, 1e-9);
    const glm::dvec2 cretaceous = PrimordialDrift::Move("North America", 5, montana);
    EXPECT_NEAR(cretaceous.y, -106.5 + 40.0 / 6.0, 1e-9);

    // Clamped to the map's edges like the outlines; an unknown plate stays where it is.
    const glm::dvec2 pole = PrimordialDrift::Move("Antarctica", 0, {-84.3, 166.7});
    EXPECT_NEAR(pole.x, -69.3, 1e-9);
    EXPECT_DOUBLE_EQ(PrimordialDrift::Move("Europe", 0, {85.0, 0.0}).x, 70.0);
    EXPECT_DOUBLE_EQ(PrimordialDrift::Move("Oceania", 0, {-20.0, -175.0}).y, -180.0);
    EXPECT_EQ(PrimordialDrift::Move("Atlantis", 0, {1.0, 2.0}), glm::dvec2(1.0, 2.0));
}

TEST(PictureCardsTest, CardsShowTheGlyphInColourAndTheNameBelow) {
    const PictureFonts fonts;
    if (!std::filesystem::exists(fonts.emoji) || !std::filesystem::exists(fonts.cjk)) {
        GTEST_SKIP() << "fonts-noto-color-emoji or fonts-noto-cjk is not installed";
    }
    std::string error;
    const auto cards = PictureCards::Open(fonts, &error);
    ASSERT_TRUE(cards) << error;
    EXPECT_TRUE(cards->HasGlyph("🐼"));
    EXPECT_TRUE(cards->HasGlyph("🏔️"));  // with the presentation selector
    EXPECT_FALSE(cards->HasGlyph("🐼🐼"));
    EXPECT_FALSE(cards->HasGlyph("A"));

    const Rgba tint{90, 160, 90, 255};
    const auto card = cards->Card("🐼", "大熊猫", tint);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 512);
    EXPECT_EQ(card->height, 384);
    // The panda is black and white over the tinted disc: both show in the glyph's square.
    int dark = 0, white = 0;
    for (int y = 70; y < 230; ++y) {
        for (int x = 176; x < 336; ++x) {
            const Rgba p = card->At(x, y);
            dark += p.r < 60 && p.g < 60 && p.b < 60;
            white += p.r > 235 && p.g > 235 && p.b > 235;
        }
    }
    EXPECT_GT(dark, 500);
    EXPECT_GT(white, 500);
    // The name is dark ink on the white band at the bottom.
    int ink = 0;
    for (int y = 300; y < 364; ++y) {
        for (int x = 40; x < 472; ++x) {
            ink += card->At(x, y).g < 120;
        }
    }
    EXPECT_GT(ink, 300);

    const auto marker = cards->Marker("🚄", tint);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->At(0, 0).a, 0);  // round: the corners stay clear
    EXPECT_EQ(marker->At(64, 64).a, 255);

    EXPECT_FALSE(cards->Card("A", "字母", tint));
    EXPECT_FALSE(cards->Marker("", tint));
}
