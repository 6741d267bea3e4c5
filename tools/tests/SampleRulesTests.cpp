// Rules of the sample-content generator on small fixtures: the reviewed table, the composed texts
// (neighbours, descriptions, clocks), the primordial drift and the picture cards.
#include "tools/generator/CityPositions.h"
#include "tools/generator/CountryFigures.h"
#include "tools/generator/CountryReview.h"
#include "tools/generator/CountryTexts.h"
#include "tools/generator/PictureCards.h"
#include "tools/generator/PrimordialDrift.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace zel::tools;
using nlohmann::json;

namespace {

// A table in the shape of tools/sample-data/country-review.json, cut down to a few entries.
json SmallReview() {
    // Parsed anew on each call, so a test may damage its copy without touching another's. Entries
    // lean on one another: HK has both a name and a region entry, GS a place and a territory
    // group, and XG is both disputed and without currency. A change to one code can therefore
    // upset several tests.
    return json::parse(R"({
        "sovereignStates": {"unMembers": ["CN", "IN", "PK", "FR", "BR", "SR", "RU", "JO"], "otherStates": ["VA"]},
        "names": {"KH": "柬埔寨", "HK": "中国香港"},
        "currencies": {"JOD": "约旦第纳尔"},
        "countryCurrencies": {"XS": "SOS"},
        "noCurrency": {"codes": ["XG"]},
        "continents": {"RU": ["Europe", "Asia"]},
        "capitalZones": {"BR": "America/Sao_Paulo"},
        "capitals": {"SZ": "934985"},
        "bordersThroughParts": {"FR": {"partCN": "法属圭亚那", "neighbours": ["BR", "SR"]}},
        "places": {"GS": {"locationCN": "位于南大西洋", "locationEN": "lies in the South Atlantic Ocean"},
                   "AQ": {"surroundedByCN": "四周被太平洋、印度洋和大西洋环绕"}},
        "regions": {"HK": {"of": "CN", "leadCN": "中国香港位于中国南部", "factsCN": ["中国香港北面与深圳相邻。"]},
                    "TW": {"of": "CN", "leadCN": "中国台湾位于中国东南沿海"}},
        "disputed": {"XG": {"leadCN": "锡亚琴冰川位于喀喇昆仑山脉"}, "AQ": {"leadCN": "南极洲是地球最南端的大陆"}},
        "territories": {"groups": [{"of": "GB", "relationCN": "是英国的海外领地", "relationEN": "is a British overseas territory", "codes": ["GS"]}]},
        "capitalsOfParts": {"GF": "FR"},
        "flagOf": {"TW": "CN"},
        "pointOnly": {"codes": ["TV"]}
    })");
}

// Sets only the code, the id and the Chinese name. Other fields keep their defaults, and tests
// that leave kind alone count on the default being read as a state.
CountryFacts Facts(const std::string& code, const std::string& nameCN = "") {
    CountryFacts f;
    f.alpha2 = code;
    f.itemID = code;
    f.nameCN = nameCN;
    return f;
}

}  // namespace

// Apply works in place on a record that holds only what a source would supply, and one call
// gathers the entries for its code from several sections of the table. The lookups at the end ask
// the review directly and need no record.
TEST(CountryReviewTest, AppliesNamesStandingsCurrenciesAndFigures) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review) << error;

    CountryFacts hk = Facts("HK", "香港");
    ASSERT_TRUE(review->Apply(hk, &error)) << error;
    // The given name 香港 is replaced by the one in "names", while kind, parent and extra facts come
    // from the entry under "regions".
    EXPECT_EQ(hk.nameCN, "中国香港");
    EXPECT_EQ(hk.kind, EntityKind::Region);
    EXPECT_EQ(hk.parentCode, "CN");
    EXPECT_EQ(hk.extraFactsCN, std::vector<std::string>{"中国香港北面与深圳相邻。"});

    CountryFacts cn = Facts("CN", "中国");
    ASSERT_TRUE(review->Apply(cn, &error));
    EXPECT_EQ(cn.kind, EntityKind::Sovereign);

    CountryFacts jo = Facts("JO");
    // The record brings only the currency code; the Chinese name is looked up by that code, not by
    // the country's.
    jo.currencyCode = "JOD";
    ASSERT_TRUE(review->Apply(jo, &error)) << error;
    EXPECT_EQ(jo.currencyCN, "约旦第纳尔");
    CountryFacts gs = Facts("GS");
    ASSERT_TRUE(review->Apply(gs, &error));
    // Two sections meet in one record: the territory group supplies the kind and the relation,
    // "places" supplies the location in both languages.
    EXPECT_EQ(gs.kind, EntityKind::Territory);
    EXPECT_EQ(gs.relationCN, "是英国的海外领地");
    EXPECT_EQ(gs.locationCN, "位于南大西洋");
    EXPECT_EQ(gs.locationEN, "lies in the South Atlantic Ocean");

    CountryFacts xg = Facts("XG");
    ASSERT_TRUE(review->Apply(xg, &error));
    EXPECT_TRUE(xg.noCurrency);

    CountryFacts ru = Facts("RU");
    // The record knows one continent, so Asia can only have come from the reviewed list.
    ru.continent = "Europe";
    ASSERT_TRUE(review->Apply(ru, &error));
    EXPECT_EQ(ru.continents, (std::vector<std::string>{"Europe", "Asia"}));

    EXPECT_EQ(review->CapitalZone("BR"), "America/Sao_Paulo");
    EXPECT_EQ(review->CapitalCityId("SZ"), "934985");
    // BR has a reviewed zone but no reviewed capital, so the two lookups must not be mixed up.
    EXPECT_FALSE(review->CapitalCityId("BR"));
    EXPECT_EQ(review->ParentOfPart("GF"), "FR");
    EXPECT_EQ(review->FlagOf("TW"), "CN");
    // The lookup has a direction. The part belongs to FR, so asking from FR towards BR names it,
    // while asking from BR towards FR gives nothing.
    EXPECT_EQ(review->BorderPart("FR", "BR"), "法属圭亚那");
    EXPECT_FALSE(review->BorderPart("BR", "FR"));
    EXPECT_TRUE(review->PointOnly().count("TV"));
    // VA stands under "otherStates": it counts as sovereign without being in the list of UN
    // members.
    EXPECT_TRUE(review->IsSovereign("VA"));
    EXPECT_FALSE(review->UnMembers().count("VA"));
}

// ZZ stands in no section of the table. Apply must then fail and name the code, not fall back on a
// default standing.
TEST(CountryReviewTest, AnEntityOfNoReviewedStandingIsAnError) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review);
    CountryFacts unknown = Facts("ZZ", "某地");
    EXPECT_FALSE(review->Apply(unknown, &error));
    EXPECT_NE(error.find("ZZ"), std::string::npos);
}

TEST(CountryReviewTest, MalformedTablesAreRefusedWithAReason) {
    // One way to break the table: spoil damages a good copy in a single place, and says is a
    // fragment the reason must contain, so the rest of the message may be reworded freely.
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* says;
    };
    // Some cases clash with entries already present. CN is a UN member, so it cannot also be a
    // region of IN; HK is a region already, so adding it to the GB group lists it twice.
    const Case cases[] = {
        {"no list of states", [](json& t) { t.erase("sovereignStates"); }, "sovereignStates"},
        {"a state listed as a region", [](json& t) { t["regions"]["CN"] = {{"of", "IN"}}; }, "CN is a state"},
        {"a region of no state", [](json& t) { t["regions"]["HK"].erase("of"); }, "names no state"},
        {"a code listed twice", [](json& t) { t["territories"]["groups"][0]["codes"].push_back("HK"); }, "listed twice"},
        {"empty continents", [](json& t) { t["continents"]["RU"] = json::array(); }, "empty"},
        {"a place in one language only", [](json& t) { t["places"]["GS"].erase("locationEN"); }, "both languages"},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so that one damage does not hide behind the damage of the
        // case before.
        json table = SmallReview();
        c.spoil(table);
        std::string error;
        EXPECT_FALSE(CountryReview::FromJson(table, &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(CountryFiguresTest, EveryRecordTakesItsReviewedAreaAndDatedPopulation) {
    // Columns are split by tabs, and the line starting with # is not read as a record. AQ leaves
    // both population and year blank, which is allowed; the refused rows below show that a
    // population without its year is not.
    std::istringstream table("# code area population year\nCN\t9600000\t1411778724\t2020\nVA\t0.44\t496\t2023\nAQ\t14000000\t\t\n");
    std::string error;
    const auto figures = CountryFigures::Parse(table, &error);
    ASSERT_TRUE(figures) << error;
    CountryFacts cn = Facts("CN", "中国");
    cn.area = 9572900;  // whatever a source said before
    ASSERT_TRUE(figures->Apply(cn, &error));
    EXPECT_EQ(cn.area, 9600000);
    ASSERT_TRUE(cn.population);
    EXPECT_EQ(cn.population->year, 2020);
    CountryFacts va = Facts("VA");
    ASSERT_TRUE(figures->Apply(va, &error));
    EXPECT_DOUBLE_EQ(va.area, 0.44);
    CountryFacts aq = Facts("AQ");
    // Starts with a figure on purpose: Apply has to clear it when the table gives none, not merely
    // leave the field alone.
    aq.population = PopulationFigure{1000, 2018};
    ASSERT_TRUE(figures->Apply(aq, &error));
    EXPECT_FALSE(aq.population) << "no permanent population: no figure";
    CountryFacts zz = Facts("ZZ");
    // A code without a row is an error, so a record cannot quietly keep the area its source gave.
    EXPECT_FALSE(figures->Apply(zz, &error));
    EXPECT_NE(error.find("ZZ"), std::string::npos);

    // Each text has one fault, paired with a word the reason must contain. An area of 0 is refused
    // just like a blank one, and a repeated code is refused even though its two rows agree.
    const std::pair<const char*, const char*> refused[] = {
        {"CN\t\t1411778724\t2020\n", "area"},
        {"CN\t0\t1\t2020\n", "area"},
        {"CN\t9600000\tmany\t2020\n", "population"},
        {"CN\t9600000\t1411778724\t\n", "year"},
        {"CN\t9600000\t1\t2020\nCN\t9600000\t1\t2020\n", "twice"},
    };
    for (const auto& [text, says] : refused) {
        std::istringstream in(text);
        // Emptied before each parse, or the reason left by the previous case could satisfy the
        // searches below.
        error.clear();
        EXPECT_FALSE(CountryFigures::Parse(in, &error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << text << ": " << error;
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
}

TEST(CityPositionsTest, ACityMoreThanFifteenKilometresFromItsReviewedPlaceIsRefused) {
    // The id column takes a blank or a dash when there is no id: the capital's row has the first,
    // Xuzhou's the second, and the dash is read back as an empty string.
    std::istringstream table(
        "# code kind key name lat lon id population\n"
        "CN\tcapital\tcn\t北京\t39.904\t116.407\t\t\n"
        "CN\tcity\txuzhou\t徐州\t34.205\t117.284\t-\t9083790\n"
        "CN\tcity\tsanya\t三亚\t18.253\t109.512\t1796556\t1031396\n");
    std::string error;
    const auto positions = CityPositions::Parse(table, &error);
    ASSERT_TRUE(positions) << error;
    const ReviewedCity* beijing = positions->Capital("CN");
    ASSERT_NE(beijing, nullptr);
    EXPECT_EQ(positions->Capital("JP"), nullptr);
    // Only rows of kind "city" are counted, in the order of the table, so Beijing is not among
    // them and Xuzhou comes first.
    ASSERT_EQ(positions->ChineseCities().size(), 2u);
    EXPECT_EQ(positions->ChineseCities()[0]->geonamesId, "") << "the city data lacks Xuzhou itself";
    EXPECT_EQ(positions->ById("1796556")->nameCN, "三亚");
    // Xuzhou's own id is empty, so an empty key must be turned away instead of matching that row.
    EXPECT_EQ(positions->ById(""), nullptr);

    // The source's Beijing is 1 km off; its 铜山 district stands 12 km from Xuzhou, the beach 大东海
    // 3 km from Sanya; 濮阳 placed in Zhejiang is a thousand kilometres off.
    EXPECT_NEAR(CityPositions::DistanceKm(39.904, 116.407, 39.9075, 116.39723), 0.9, 0.1);
    EXPECT_FALSE(CityPositions::Misplaced(*beijing, 39.9075, 116.39723));
    // The result is empty for an acceptable position and otherwise a text for the reader, which
    // has to name the city and give the distance.
    const auto far = CityPositions::Misplaced(*beijing, 29.46, 119.89);
    ASSERT_TRUE(far);
    EXPECT_NE(far->find("北京"), std::string::npos);
    EXPECT_NE(far->find("km"), std::string::npos);
    // A step of 0.136 degrees of latitude is about 15.1 km, just past the limit.
    EXPECT_TRUE(CityPositions::Misplaced(*beijing, 40.04, 116.407)) << "15 km is the limit";

    // The second case is a well-formed number that no latitude can reach. The last gives one
    // country two capital rows under different keys, so the clash is found by country code and not
    // by key.
    const std::pair<const char*, const char*> refused[] = {
        {"CN\tcapital\tcn\t北京\tnorth\t116.4\t\t\n", "number"},
        {"CN\tcapital\tcn\t北京\t139.9\t116.4\t\t\n", "off the globe"},
        {"CN\ttown\tcn\t北京\t39.9\t116.4\t\t\n", "kind"},
        {"CN\tcapital\tcn\t\t39.9\t116.4\t\t\n", "Chinese name"},
        {"CN\tcapital\tcn\t北京\t39.9\t116.4\t\t\nCN\tcapital\tcn2\t南京\t32.0\t118.8\t\t\n", "two capitals"},
    };
    for (const auto& [text, says] : refused) {
        std::istringstream in(text);
        error.clear();
        EXPECT_FALSE(CityPositions::Parse(in, &error)) << text;
        EXPECT_NE(error.find(says), std::string::npos) << text << ": " << error;
    }
}

TEST(CountryReviewTest, ACapitalsZoneIsTheOnlyOneOrTheReviewedOne) {
    std::string error;
    const auto review = CountryReview::FromJson(SmallReview(), &error);
    ASSERT_TRUE(review);
    // The reviewed zone stands third, so taking simply the first of the list would fail the check.
    const std::vector<std::string> brazil = {"America/Noronha", "America/Cuiaba", "America/Sao_Paulo", "America/Manaus"};
    EXPECT_EQ(review->ChooseCapitalZone("BR", brazil, &error), "America/Sao_Paulo");
    // ZW has no reviewed zone in the fixture; a single candidate is accepted without one.
    EXPECT_EQ(review->ChooseCapitalZone("ZW", {"Africa/Maputo"}, &error), "Africa/Maputo");

    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> zones;
    };
    // A review entry does not override the country's own list: BR is reviewed as
    // America/Sao_Paulo, but with that zone absent from the candidates the choice is refused
    // rather than forced.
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
    // Each mention gives code, Chinese name, kind, parent code and the flag for an extra area of
    // the political map. Four go in and two are dropped, so the sentence must say 2 and name just
    // the two that remain: count and names have to come from the same filtered list.
    const std::vector<NeighbourMention> aroundChina = {
        {"IN", "印度", EntityKind::Sovereign, "", false},
        {"HK", "中国香港", EntityKind::Region, "CN", false},      // its own region: left out
        {"XG", "锡亚琴冰川", EntityKind::Disputed, "", true},     // the political map's extra area: left out
        {"PK", "巴基斯坦", EntityKind::Sovereign, "", false},
    };
    EXPECT_EQ(NeighbourFactCN(china, aroundChina), "中国与2个国家接壤：印度、巴基斯坦。");

    // A neighbour through an overseas part is an area beside the states, not a state.
    CountryFacts brazil = Facts("BR", "巴西");
    // The part has no code of its own and names FR as its parent. It is kept out of the count,
    // which stays at 1, and gets its own clause after the semicolon.
    EXPECT_EQ(NeighbourFactCN(brazil, {{"SR", "苏里南", EntityKind::Sovereign, "", false},
                                       {"", "法属圭亚那", EntityKind::Territory, "FR", false}}),
              "巴西与1个国家接壤：苏里南；还与法属圭亚那相邻。");

    CountryFacts morocco = Facts("MA", "摩洛哥");
    // With no state in the list the counting clause is dropped altogether, instead of speaking of
    // 0 countries.
    EXPECT_EQ(NeighbourFactCN(morocco, {{"EH", "西撒哈拉", EntityKind::Disputed, "", false}}), "摩洛哥与西撒哈拉相邻。");

    CountryFacts japan = Facts("JP", "日本");
    // An empty list gives three different sentences in the checks from here on: a state has no
    // land neighbours, a territory is surrounded by sea, and a reviewed surroundedByCN text is
    // used as it stands after the name.
    EXPECT_EQ(NeighbourFactCN(japan, {}), "日本没有陆上邻国。");
    // Only a state has neighbouring countries or none: an island territory lies in the sea, a
    // continent says what is around it.
    CountryFacts helena = Facts("SH", "圣赫勒拿");
    helena.kind = EntityKind::Territory;
    EXPECT_EQ(NeighbourFactCN(helena, {}), "圣赫勒拿四面环海。");
    CountryFacts antarctica = Facts("AQ", "南极洲");
    antarctica.kind = EntityKind::Disputed;
    antarctica.surroundedByCN = "四周被太平洋、印度洋和大西洋环绕";
    EXPECT_EQ(NeighbourFactCN(antarctica, {}), "南极洲四周被太平洋、印度洋和大西洋环绕。");

    // A region speaks of no neighbouring countries: not of its own state, nor of having none.
    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.parentCode = "CN";
    // The only neighbour is the region's own parent state. No value comes back, rather than an
    // empty sentence, and the same holds for the empty list below.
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
    russia.population = PopulationFigure{145440000, 2023};
    // The two languages round on their own scales. 17098242 becomes 1710万 in Chinese and 17.1
    // million in English; 145440000 becomes 1.45亿 and 145.4 million.
    EXPECT_EQ(DescriptionCN(russia), "俄罗斯地跨欧洲和亚洲，首都是莫斯科，面积约1710万平方千米，人口约1.45亿（2023年）。");
    EXPECT_EQ(DescriptionEN("Russia", russia),
              "Russia lies in Europe and Asia. Its capital is Moscow. It covers about 17.1 million square kilometres and "
              "had about 145.4 million inhabitants in 2023.");

    // One full stop after "D.C.", decimals for a small area, 人 after a small population.
    CountryFacts usa = Facts("US", "美国");
    usa.continent = "North America";
    usa.hasCapital = true;
    usa.capitalEN = "Washington D.C.";
    usa.area = 9372610;
    // No population is set, so the area sentence ends after the square kilometres instead of going
    // on with "and had".
    EXPECT_EQ(DescriptionEN("United States of America", usa),
              "United States of America lies in North America. Its capital is Washington D.C. It covers about 9.4 million square kilometres.");
    CountryFacts vatican = Facts("VA", "梵蒂冈");
    vatican.continent = "Europe";
    vatican.area = 0.44;
    vatican.population = PopulationFigure{496, 2023};
    // hasCapital is left alone here, so even a state gets no capital clause: the flag decides
    // together with the kind.
    EXPECT_EQ(DescriptionCN(vatican), "梵蒂冈位于欧洲，面积约0.44平方千米，人口约496人（2023年）。");
    EXPECT_EQ(DescriptionEN("Vatican City", vatican),
              "Vatican City lies in Europe. It covers about 0.44 square kilometres and had about 496 inhabitants in 2023.");

    // A reviewed capital sentence stands in place of the composed one.
    CountryFacts palestine = Facts("PS", "巴勒斯坦");
    palestine.continent = "Asia";
    palestine.hasCapital = true;
    palestine.capitalCN = "东耶路撒冷";
    palestine.capitalNoteCN = "以东耶路撒冷为首都";
    // Area and population are not set, and their clauses are missing from the text rather than
    // printed as zero.
    EXPECT_EQ(DescriptionCN(palestine), "巴勒斯坦位于亚洲，以东耶路撒冷为首都。");

    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.continent = "Asia";
    hk.hasCapital = true;  // the city data marks a seat, which a region's text never names
    hk.capitalCN = "维多利亚城";
    hk.leadCN = "中国香港位于中国南部、珠江口东侧，是中国的特别行政区";
    const std::string hkText = DescriptionCN(hk);
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // text starts with the reviewed lead.
    EXPECT_EQ(hkText.rfind("中国香港位于中国南部", 0), 0u);
    EXPECT_EQ(hkText.find("首都"), std::string::npos);
    EXPECT_EQ(hkText.find("国家"), std::string::npos);
    // The flag hasCapital is true on this record, so code that writes texts has to ask
    // ShowsCapital and not read the flag.
    EXPECT_FALSE(hk.ShowsCapital());

    CountryFacts gs = Facts("GS", "南乔治亚岛和南桑威奇群岛");
    gs.kind = EntityKind::Territory;
    gs.relationCN = "是英国的海外领地";
    gs.continent = "Antarctica";
    gs.locationCN = "位于南大西洋";
    gs.hasCapital = true;
    gs.capitalCN = "格里特维肯";
    // The reviewed location takes the place of the continent, which would have read Antarctica,
    // and a territory's seat is called 首府 where a state's is 首都.
    EXPECT_EQ(DescriptionCN(gs), "南乔治亚岛和南桑威奇群岛位于南大西洋，是英国的海外领地，首府是格里特维肯。");
}

TEST(CountryTextsTest, NumbersReadAsRoundedChineseFigures) {
    // The unit depends on size: 亿 from a hundred million, 万 from ten thousand, plain digits below.
    // Large values keep about three figures, as in 13.9亿 and 1.44亿. The half in 74.5万 goes up to
    // 75万, and 2.02 loses its decimals while values under one keep theirs.
    const std::pair<double, const char*> rows[] = {
        {1392730000, "约13.9亿"}, {144478050, "约1.44亿"}, {9600000, "约960万"}, {745000, "约75万"},
        {36000, "约3.6万"},       {30000, "约3万"},        {826, "约826"},     {30, "约30"},
        {2.02, "约2"},            {0.44, "约0.44"},        {0.4, "约0.4"},     {0.051, "约0.051"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(ChineseApprox(value), text) << value;
    }
    // The word 人 follows plain digits only; once 万 appears it is left out, so 38600 reads 3.9万
    // with nothing after it.
    EXPECT_EQ(ChinesePeople(9800), "约9800人");
    EXPECT_EQ(ChinesePeople(38600), "约3.9万");
}

TEST(CountryTextsTest, ClocksReadInTheWordsOfTextbooks) {
    // Offsets are counted in minutes: 330 is 5 times 60 plus 30.
    EXPECT_EQ(UtcOffsetText(330), "UTC+5:30");
    // A name exists only for whole hours up to twelve either way: 480 / 60 gives zone 8 east. 330
    // is no whole hour and 780 is thirteen hours, so both give an empty name.
    const std::pair<int, const char*> zones[] = {{480, "东八区"}, {-300, "西五区"}, {0, "中时区"}, {720, "东十二区"},
                                                 {-720, "西十二区"}, {330, ""}, {780, ""}};
    for (const auto& [minutes, name] : zones) {
        EXPECT_EQ(ZoneNameCN(minutes), name) << minutes;
    }

    struct Row {
        const char* zone;
        const char* code;
        const char* capital;
        const char* text;
    };
    // Differences are taken from Beijing's 480 minutes. Harare at 120 is 360 behind, which is 6
    // hours; São Paulo at -180 is 660 behind, or 11 hours. New Delhi at 330 is 150 behind, and as
    // that offset has no zone name the sentence gives the difference alone. Paris goes from 60 to
    // 120 in summer, so 7 hours shrink to 6.
    const Row rows[] = {
        {"Africa/Harare", "ZW", "哈拉雷", "哈拉雷使用东二区的区时，比北京时间慢6小时。"},
        {"America/Sao_Paulo", "BR", "巴西利亚", "巴西利亚使用西三区的区时，比北京时间慢11小时。"},
        {"Asia/Kolkata", "IN", "新德里", "新德里的时间比北京时间慢2小时30分钟。"},
        {"Asia/Tokyo", "JP", "东京", "东京使用东九区的区时，比北京时间快1小时。"},
        {"Europe/Paris", "FR", "巴黎", "巴黎使用东一区的区时，比北京时间慢7小时；夏季实行夏令时，时间拨快1小时，比北京时间慢6小时。"},
        // Summer in the south: standard time is still the smaller offset.
        {"Australia/Sydney", "AU", "堪培拉", "堪培拉使用东十区的区时，比北京时间快2小时；夏季实行夏令时，时间拨快1小时，比北京时间快3小时。"},
        {"Asia/Shanghai", "CN", "北京", "中国全国统一使用北京时间，也就是东八区的区时。"},
    };
    for (const Row& row : rows) {
        // The year is fixed, so the expected daylight saving does not depend on the day the test
        // runs.
        const auto offsets = OffsetsOfZone(row.zone, 2026);
        ASSERT_TRUE(offsets) << row.zone;
        // Only China gets a country name, because its sentence starts with the country; the others
        // must start with the capital. Wrapping "CN" in std::string makes this a comparison of
        // text, not of pointers.
        CountryFacts f = Facts(row.code, row.code == std::string("CN") ? "中国" : "");
        f.hasCapital = true;
        f.capitalCN = row.capital;
        const std::string text = ZoneFactCN(f, *offsets);
        EXPECT_EQ(text, row.text) << row.zone;
        EXPECT_EQ(text.find('/'), std::string::npos) << "a zone id is no text for a reader";
        EXPECT_EQ(text.find("UTC"), std::string::npos) << "no UTC offsets for children";
    }
    // A zone that does not exist yields no value, so callers must check the result before using
    // it.
    EXPECT_FALSE(OffsetsOfZone("Mars/Olympus_Mons", 2026));

    // A region reads its own name, not a capital's.
    CountryFacts hk = Facts("HK", "中国香港");
    hk.kind = EntityKind::Region;
    hk.hasCapital = true;
    hk.capitalCN = "维多利亚城";
    EXPECT_EQ(ZoneFactCN(hk, *OffsetsOfZone("Asia/Hong_Kong", 2026)), "中国香港使用东八区的区时，与北京时间相同。");
}

// Positions are latitude and longitude in degrees, and a map index is not an epoch index: the
// checks put epoch 2 on map 0 and epoch 7 on map 5, two apart.
TEST(PrimordialDriftTest, RecordsMoveWithTheirContinentAsTheSkinsDo) {
    EXPECT_DOUBLE_EQ(PrimordialDrift::Amount(0), 1.0);
    EXPECT_DOUBLE_EQ(PrimordialDrift::Amount(5), 1.0 / 6.0);
    EXPECT_EQ(PrimordialDrift::MapOfEpoch(2), 0);  // Late Triassic
    EXPECT_EQ(PrimordialDrift::MapOfEpoch(7), 5);  // Late Cretaceous

    // The full move on the oldest map, a sixth of it on the youngest.
    const glm::dvec2 montana{47.6, -106.5};
    // On map 0 the whole shift applies: 10 degrees south and 40 east, taking 47.6, -106.5 to 37.6,
    // -66.5.
    const glm::dvec2 triassic = PrimordialDrift::Move("North America", 0, montana);
    EXPECT_NEAR(triassic.x, 37.6, 1e-9);
    EXPECT_NEAR(triassic.y, -66.5, 1e-9);
    const glm::dvec2 cretaceous = PrimordialDrift::Move("North America", 5, montana);
    // A sixth of the 40 degrees is about 6.67, which puts the longitude near -99.83.
    EXPECT_NEAR(cretaceous.y, -106.5 + 40.0 / 6.0, 1e-9);

    // Clamped to the map's edges like the outlines; an unknown plate stays where it is.
    const glm::dvec2 pole = PrimordialDrift::Move("Antarctica", 0, {-84.3, 166.7});
    EXPECT_NEAR(pole.x, -69.3, 1e-9);
    EXPECT_DOUBLE_EQ(PrimordialDrift::Move("Europe", 0, {85.0, 0.0}).x, 70.0);
    // The longitude stops at the edge of the map and does not wrap round to the positive side.
    EXPECT_DOUBLE_EQ(PrimordialDrift::Move("Oceania", 0, {-20.0, -175.0}).y, -180.0);
    // Compared exactly, because an unknown plate must hand back the very same numbers.
    EXPECT_EQ(PrimordialDrift::Move("Atlantis", 0, {1.0, 2.0}), glm::dvec2(1.0, 2.0));
}

TEST(PictureCardsTest, CardsShowTheGlyphInColourAndTheNameBelow) {
    // The default font paths are those of the system's packages. Without both fonts nothing can be
    // drawn, so the test is skipped, not failed.
    const PictureFonts fonts;
    if (!std::filesystem::exists(fonts.emoji) || !std::filesystem::exists(fonts.cjk)) {
        GTEST_SKIP() << "fonts-noto-color-emoji or fonts-noto-cjk is not installed";
    }
    std::string error;
    const auto cards = PictureCards::Open(fonts, &error);
    ASSERT_TRUE(cards) << error;
    EXPECT_TRUE(cards->HasGlyph("🐼"));
    EXPECT_TRUE(cards->HasGlyph("🏔️"));  // with the presentation selector
    // The whole string has to be one emoji. The selector after the mountain does not count as a
    // second one, but a second panda does, and a plain letter is refused too.
    EXPECT_FALSE(cards->HasGlyph("🐼🐼"));
    EXPECT_FALSE(cards->HasGlyph("A"));

    // Neither limit below is met by this colour, as its green of 160 is above 60 and under 235, so
    // the plain tint adds nothing to the dark or the white count.
    const Rgba tint{90, 160, 90, 255};
    const auto card = cards->Card("🐼", "大熊猫", tint);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width, 512);
    EXPECT_EQ(card->height, 384);
    // The panda is black and white over the tinted disc: both show in the glyph's square.
    int dark = 0, white = 0;
    // The square is 160 by 160 pixels, centred across the card at x = 256. Of its 25600 pixels
    // more than 500 must be dark and more than 500 white, about two in a hundred, which leaves
    // room for differences in how the glyph is drawn.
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
            // Green under 120 is darker than both the white band and the tint, so only ink is
            // counted.
            ink += card->At(x, y).g < 120;
        }
    }
    EXPECT_GT(ink, 300);

    const auto marker = cards->Marker("🚄", tint);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->At(0, 0).a, 0);  // round: the corners stay clear
    EXPECT_EQ(marker->At(64, 64).a, 255);

    // Card and Marker keep to the rule of HasGlyph: a letter or an empty string gives no picture,
    // even when the name and the tint are good.
    EXPECT_FALSE(cards->Card("A", "字母", tint));
    EXPECT_FALSE(cards->Marker("", tint));

    // A thing no glyph shows: a grey card with its name, the first character large in the disc.
    const Canvas plain = cards->NeutralCard("三角龙");
    ASSERT_EQ(plain.width, 512);
    int grey = 0, darkInk = 0, coloured = 0;
    for (const Rgba& p : plain.pixels) {
        // One pixel with unequal channels is enough to fail the check below, so the name and the
        // large character have to be drawn in greys as well.
        coloured += !(p.r == p.g && p.g == p.b);
        grey += p.r == p.g && p.g == p.b;
    }
    // The window is centred on the same point as the panda's square above, x = 256 and y = 150,
    // and ends well above the name.
    for (int y = 90; y < 210; ++y) {
        for (int x = 180; x < 332; ++x) {
            darkInk += plain.At(x, y).r < 120;
        }
    }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(darkInk, 1000) << "三 in the disc";
    const Canvas dot = cards->NeutralMarker("剑龙");
    EXPECT_EQ(dot.At(0, 0).a, 0);
    EXPECT_EQ(dot.At(64, 20).a, 255);
}
