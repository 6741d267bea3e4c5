// Checks of the committed sample content against what a teacher would see first: the reviewed
// names, the regions of China, neighbour counts, capital clocks, texts free of zone ids, every UN
// member present, and the primordial records on their epoch's land.
#include "globe/ZelFrontierDataAsset.h"
#include "tools/generator/CityPositions.h"
#include "tools/generator/PrimordialDrift.h"
#include "tools/generator/Raster.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>

using namespace zel;
using namespace zel::tools;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(ZEL_SOURCE_DIR);
const fs::path kData = kSource / "data";

// The parser throws on a missing, empty or malformed file, so the test that reads it fails at once
// instead of going on with an empty value.
json Read(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// Holds the review file and the country records, loaded once and shared by the tests that join
// other data to them. The records are kept by their Abbreviation, the code the review file uses
// too.
class CommittedContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        review_ = new json(Read(kSource / "tools/sample-data/country-review.json"));
        // Kept in a local because items() only refers to the value it walks; called on a
        // temporary, it would be left pointing at a destroyed object.
        const json set = Read(kData / "MaroviCountryDataAsset.json");
        countries_ = new std::map<std::string, json>();
        for (const auto& [key, value] : set.items()) {
            // The records lie in several arrays of the asset; members that are no arrays are
            // passed over. If two records share a code, the later one replaces the earlier in the
            // map.
            if (value.is_array()) {
                for (const json& r : value) {
                    (*countries_)[r.at("Abbreviation").get<std::string>()] = r;
                }
            }
        }
    }
    static void TearDownTestSuite() {
        delete review_;
        delete countries_;
    }

    // An unknown code gives a null value instead of an exception here. Callers that expect gaps
    // ask is_null() first; for the others, at() or value() on the null throws and fails the test.
    // The null is static because it is returned by reference.
    static const json& Country(const std::string& code) {
        static const json none;
        const auto it = countries_->find(code);
        return it == countries_->end() ? none : it->second;
    }
    // The codes that count as states in these tests: UN members together with the other states the
    // review file lists. Territories, regions and disputed areas are left out unless they stand in
    // one of those two lists.
    static std::set<std::string> Sovereign() {
        std::set<std::string> out;
        for (const auto& list : {review_->at("sovereignStates").at("unMembers"), review_->at("sovereignStates").at("otherStates")}) {
            for (const json& code : list) {
                out.insert(code.get<std::string>());
            }
        }
        return out;
    }

    static json* review_;
    static std::map<std::string, json>* countries_;
};

json* CommittedContentTest::review_ = nullptr;
std::map<std::string, json>* CommittedContentTest::countries_ = nullptr;

// Every string anywhere in a JSON value, with the key it sits under.
void EachText(const json& value, const std::string& key, const std::function<void(const std::string&, const std::string&)>& fn) {
    // Numbers, booleans and null match none of the three branches and are skipped. Member names
    // are not reported as texts themselves, only handed on as the key.
    if (value.is_string()) {
        fn(key, value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [k, v] : value.items()) {
            EachText(v, k, fn);
        }
    } else if (value.is_array()) {
        for (const json& v : value) {
            // Array elements keep the key of the array, so a string in FunFacts is reported under
            // "FunFacts" however deep the lists nest.
            EachText(v, key, fn);
        }
    }
}

}  // namespace

TEST_F(CommittedContentTest, RecordsCarryTheReviewedNamesAndNoneOfTheKnownWrongForms) {
    for (const auto& [code, name] : review_->at("names").items()) {
        // "about" is a note within the object, not a country code, and has no record to compare.
        if (code == "about") {
            continue;
        }
        // A record without the field compares as an empty string and so fails with its code,
        // rather than ending the test with an exception.
        EXPECT_EQ(Country(code).value("NameCN", ""), name.get<std::string>()) << code;
    }
    const std::map<std::string, std::string> currencies = {
        {"JO", "约旦第纳尔"}, {"LR", "利比里亚元"}, {"KE", "肯尼亚先令"}, {"BR", "巴西雷亚尔"},
        {"IL", "以色列新谢克尔"}, {"KR", "韩元"}, {"ID", "印尼盾"}, {"CN", "人民币"}};
    for (const auto& [code, currency] : currencies) {
        EXPECT_EQ(Country(code).value("Currency", ""), currency) << code;
    }
    EXPECT_EQ(Country("SM").value("CapitalNameCN", ""), "圣马力诺");
    EXPECT_EQ(Country("SZ").value("CapitalNameCN", ""), "姆巴巴内");
    EXPECT_EQ(Country("CY").value("Continent", ""), "Asia");
    EXPECT_EQ(Country("GS").value("CapitalNameCN", ""), "格里特维肯");

    const char* wrong[] = {"柬埔塞", "马尔他", "博兹瓦那", "瓜地马拉", "圣路西亚", "法属玻利尼西亚", "圣马力诺市", "古利德维肯"};
    for (const char* file : {"MaroviCountryDataAsset.json", "MaroviCityDataAsset.json"}) {
        // Searches the whole file, not just the name fields, since a wrong form can also sit
        // inside a description or a fact. The match is by substring, so an entry added to the list
        // must not occur within a correct name.
        EachText(Read(kData / file), "", [&](const std::string& key, const std::string& text) {
            for (const char* w : wrong) {
                EXPECT_EQ(text.find(w), std::string::npos) << file << " " << key << ": " << text;
            }
            // 吉尔吉斯坦 is the short wrong form of 吉尔吉斯斯坦.
            EXPECT_EQ(text.find("吉尔吉斯坦"), std::string::npos) << text;
        });
    }
}

TEST_F(CommittedContentTest, TaiwanHongKongAndMacaoAreRegionsOfChina) {
    const json colours = Read(kData / "CountryGeoColorSetting.json");
    // Maps the English name of a place to the country whose colour it borrows.
    std::map<std::string, std::string> colourOf;
    for (const json& entry : colours.at("sharedColors")) {
        colourOf[entry.at("countryNameEN").get<std::string>()] = entry.at("colorOf").get<std::string>();
    }
    std::string error;
    const auto frontier = ZelFrontierDataAsset::LoadFromFile(kData / "ZelFrontierDataAsset.bin", &error);
    ASSERT_TRUE(frontier) << error;
    // The English name joins a record to its outline and to its colour entry. A spelling that
    // differs between the files would break that join without any error, hence the check against
    // the outline names below.
    std::set<std::string> outlined;
    for (const auto& c : frontier->hiResCountryGeoData) {
        outlined.insert(c.name);
    }
    for (const auto& [code, name] : std::map<std::string, std::string>{{"TW", "中国台湾"}, {"HK", "中国香港"}, {"MO", "中国澳门"}}) {
        const json& r = Country(code);
        ASSERT_FALSE(r.is_null()) << code;
        EXPECT_EQ(r.at("NameCN"), name);
        const std::string description = r.at("DescriptionCN").get<std::string>();
        // rfind with position 0 can match only at the start, so this asks whether the description
        // begins with the name.
        EXPECT_EQ(description.rfind(name, 0), 0u) << description;
        EXPECT_NE(description.find("是中国的"), std::string::npos) << description;
        for (const json& text : r.at("FunFacts")) {
            EXPECT_EQ(text.get<std::string>().find("国家"), std::string::npos) << text;
            EXPECT_EQ(text.get<std::string>().find("邻国"), std::string::npos) << text;
        }
        EXPECT_EQ(description.find("首都"), std::string::npos) << description;
        EXPECT_EQ(description.find("国家"), std::string::npos) << description;
        // Uses at(), so the field has to be there and be empty; a record without it throws.
        EXPECT_EQ(r.at("CapitalNameCN"), "");
        const std::string english = r.at("nameEN").get<std::string>();
        EXPECT_TRUE(outlined.count(english)) << english << " is not a name of the frontier data";
        // A name without a colour entry gives an empty string from the lookup, which differs from
        // "China" and fails as well.
        EXPECT_EQ(colourOf[english], "China") << english;
    }
    EXPECT_EQ(Country("TW").at("StillMarkerSprite"), "Flags/China.png");
}

TEST_F(CommittedContentTest, NeighbourFactsCountSovereignStatesOnly) {
    const std::string china = Country("CN").at("FunFacts").at(0).get<std::string>();
    EXPECT_EQ(china.rfind("中国与14个国家接壤：", 0), 0u) << china;

    // The facts list neighbours by Chinese name, so the check needs the way back from name to
    // code. It works only while no two records share a NameCN.
    std::map<std::string, std::string> codeOfName;
    for (const auto& [code, r] : *countries_) {
        codeOfName[r.at("NameCN").get<std::string>()] = code;
    }
    const std::set<std::string> sovereign = Sovereign();
    const std::string counted = "个国家接壤：";
    int checked = 0;
    for (const auto& [code, r] : *countries_) {
        for (const json& fact : r.at("FunFacts")) {
            const std::string text = fact.get<std::string>();
            // Facts without this phrase are about something else or have no such count, and are
            // passed over.
            const size_t at = text.find(counted);
            if (at == std::string::npos) {
                continue;
            }
            // Steps back over the digits in front of the phrase. In "中国与14个国家接壤：" the last byte
            // that is no digit belongs to 与; one further is the 1, so the count reads "14".
            // Positions are bytes, which is fine because no byte of a Chinese character is an
            // ASCII digit.
            const size_t digits = text.find_last_not_of("0123456789", at - 1) + 1;
            const std::string count = text.substr(digits, at - digits);
            const size_t from = at + counted.size();
            // The list ends at the first ； or 。, whichever comes sooner. npos is the largest
            // value, so min ignores a mark that is absent; with neither, substr stops at the end
            // of the text.
            const std::string list = text.substr(from, std::min(text.find("；", from), text.find("。", from)) - from);
            ++checked;
            std::vector<std::string> names;
            // Splits at 、, which is three bytes long in UTF-8, hence the step by the separator's
            // size. The <= is deliberate in effect: an empty list or a trailing separator yields
            // an empty name, which no record has, so the lookup below fails.
            for (size_t start = 0; start <= list.size();) {
                const size_t end = std::min(list.find("、", start), list.size());
                names.push_back(list.substr(start, end - start));
                start = end + std::string("、").size();
            }
            // Compared as text: the fact must state exactly the number of names it lists.
            EXPECT_EQ(std::to_string(names.size()), count) << text;
            for (const std::string& name : names) {
                const auto neighbour = codeOfName.find(name);
                ASSERT_NE(neighbour, codeOfName.end()) << code << ": " << name;
                EXPECT_TRUE(sovereign.count(neighbour->second)) << code << " counts " << name << " as a country";
            }
        }
    }
    // If the wording of the facts changed, the phrase would no longer be found and the loop would
    // check nothing; this bound makes that fail.
    EXPECT_GT(checked, 140);
}

TEST_F(CommittedContentTest, CapitalsKeepTheirOwnZonesAndTextsReadNoZoneIds) {
    for (const auto& [code, zone] : review_->at("capitalZones").items()) {
        // The review file may give zones for places without a record; those are skipped.
        if (code != "about" && !Country(code).is_null()) {
            EXPECT_EQ(Country(code).at("CapitalTimeZone"), zone) << code;
        }
    }
    EXPECT_EQ(Country("BR").at("CapitalTimeZone"), "America/Sao_Paulo");
    // Harare is in the second zone east and Beijing in the eighth, so the difference is 8 - 2 = 6
    // hours. dump() leaves Chinese characters unescaped by default, so the sentence can be
    // searched for in the dumped list.
    EXPECT_NE(Country("ZW").at("FunFacts").dump().find("哈拉雷使用东二区的区时，比北京时间慢6小时。"), std::string::npos);
    EXPECT_NE(Country("CN").at("FunFacts").dump().find("东八区"), std::string::npos);
    // Clocks read in textbook words: no UTC offsets for children.
    for (const auto& [code, r] : *countries_) {
        // The check covers each string of the record, descriptions and English texts included, not
        // just the facts.
        EachText(r, "", [&](const std::string& key, const std::string& text) {
            EXPECT_EQ(text.find("UTC"), std::string::npos) << code << " " << key << ": " << text;
        });
    }

    // A zone id is data for the app's clock, never text for a reader.
    const std::regex zoneId("\\b(Africa|America|Antarctica|Arctic|Asia|Atlantic|Australia|Europe|Indian|Pacific|Etc)/[A-Za-z_]+");
    int texts = 0;
    // An explicit iterator instead of a range-based loop, because disable_recursion_pending has to
    // be called on the iterator that does the walking.
    for (auto it = fs::recursive_directory_iterator(kData); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        if (entry.is_directory() && entry.path().filename() == "Generated") {
            it.disable_recursion_pending();  // built output, not committed content
            continue;
        }
        if (entry.path().extension() != ".json" || entry.path().filename() == "settings.sample.json") {
            continue;
        }
        EachText(Read(entry.path()), "", [&](const std::string& key, const std::string& text) {
            // The one field where an id belongs. It is skipped by key, so the same id under
            // another key still fails.
            if (key == "CapitalTimeZone") {
                return;
            }
            ++texts;
            EXPECT_FALSE(std::regex_search(text, zoneId)) << entry.path().filename() << " " << key << ": " << text;
        });
    }
    EXPECT_GT(texts, 1000);
}

TEST_F(CommittedContentTest, EveryUnMemberHasARecordAndTheDescriptionsDateTheirPopulations) {
    for (const json& code : review_->at("sovereignStates").at("unMembers")) {
        EXPECT_FALSE(Country(code.get<std::string>()).is_null()) << code;
    }
    // Pins the length of the list itself: a member dropped from both the review file and the
    // records would otherwise go unnoticed by the loop above.
    EXPECT_EQ(review_->at("sovereignStates").at("unMembers").size(), 193u);
    EXPECT_EQ(Country("TV").at("NameCN"), "图瓦卢");
    // Multi-byte characters go in alternatives: a bracket expression of std::regex matches bytes.
    const std::regex dated("人口约[0-9.]+(万|亿|人)（[0-9]{4}年）");
    for (const auto& [code, r] : *countries_) {
        const std::string text = r.at("DescriptionCN").get<std::string>();
        // A description that gives no population needs no date; one that mentions it must carry
        // number, unit and year, as in "人口约14.1亿（2020年）".
        if (text.find("人口") != std::string::npos) {
            EXPECT_TRUE(std::regex_search(text, dated)) << code << ": " << text;
        }
    }
    EXPECT_NE(Country("RU").at("DescriptionCN").get<std::string>().find("地跨欧洲和亚洲"), std::string::npos);
    EXPECT_NE(Country("EG").at("DescriptionCN").get<std::string>().find("地跨非洲和亚洲"), std::string::npos);
}

TEST_F(CommittedContentTest, FiguresArePresentRecentAndInRange) {
    // Built by a lambda called on the spot so that the set can be const.
    const std::set<std::string> members = [] {
        std::set<std::string> out;
        for (const json& code : review_->at("sovereignStates").at("unMembers")) {
            out.insert(code.get<std::string>());
        }
        return out;
    }();
    const std::regex yearOf("（([0-9]{4})年）");
    for (const auto& [code, r] : *countries_) {
        const double area = r.at("Area").get<double>();
        const double people = r.at("Population").get<double>();
        const std::string text = r.at("DescriptionCN").get<std::string>();
        // The limits are wide enough for real places: the Vatican's 0.44 square kilometres lie
        // above the lower one, and Russia's roughly 17 million below the upper one.
        EXPECT_GT(area, 0.1) << code << " has no area";
        EXPECT_LT(area, 1.8e7) << code;
        // Only UN members must have people. Elsewhere a population of 0 is allowed and skips the
        // density and year checks below, which also keeps them to places whose text should state a
        // figure.
        if (members.count(code)) {
            EXPECT_GT(people, 1000) << "the UN member " << code << " has no population";
        }
        if (people > 0) {
            // Catches an area or population in the wrong unit. China's 1.41 billion people on 9.6
            // million square kilometres give about 147; with the area in units of ten thousand,
            // 960, it would be near 1.5 million.
            EXPECT_LT(people / area, 30000) << code << ": more people a square kilometre than any place has";
            std::smatch year;
            // The match refers into the text it searched, so the description is held in a local.
            // The search finds the first year in full-width brackets, and that is the one judged.
            ASSERT_TRUE(std::regex_search(text, year, yearOf)) << code << ": " << text;
            EXPECT_GE(std::stoi(year[1]), 2020) << code << ": an old figure";
        }
        // A small area keeps its decimals, a small population is a number of people.
        EXPECT_EQ(text.find("约0平方千米"), std::string::npos) << code << ": " << text;
        if (area < 1) {
            EXPECT_NE(text.find("约0."), std::string::npos) << code << ": " << text;
        }
        // Below ten thousand the unit has to be 人, standing directly before the bracketed year. A
        // form such as 约0.8万（2020年） fails.
        if (people > 0 && people < 1e4) {
            EXPECT_NE(text.find("人（"), std::string::npos) << code << ": " << text;
        }
    }
    // The 2020 census for China; India's area as the Chinese foreign ministry gives it.
    EXPECT_NE(Country("CN").at("DescriptionCN").get<std::string>().find("人口约14.1亿（2020年）"), std::string::npos);
    EXPECT_NE(Country("IN").at("DescriptionCN").get<std::string>().find("面积约298万平方千米"), std::string::npos);
    EXPECT_NE(Country("VA").at("DescriptionCN").get<std::string>().find("面积约0.44平方千米"), std::string::npos);
    // The English side agrees.
    EXPECT_EQ(Country("SZ").at("CapitalNameEN"), "Mbabane");
    EXPECT_EQ(Country("KZ").at("CapitalNameEN"), "Astana");
    // A sentence that ends with "Washington, D.C." must not get a second full stop.
    EXPECT_EQ(Country("US").at("DescriptionEN").get<std::string>().find("D.C.."), std::string::npos);
    for (const char* code : {"GS", "TF", "HM"}) {
        EXPECT_EQ(Country(code).at("DescriptionCN").get<std::string>().find("位于南极洲"), std::string::npos) << code;
    }
}

TEST_F(CommittedContentTest, CitiesStandAtTheirReviewedPlacesOnePointPerCity) {
    std::ifstream in(kSource / "tools/sample-data/city-positions.tsv");
    std::string error;
    const auto positions = CityPositions::Parse(in, &error);
    ASSERT_TRUE(positions) << error;
    // Cities name their country in English while the reviewed table goes by code; this map joins
    // the two. A country name no record has turns into an empty code, under which a capital has to
    // be found as well.
    std::map<std::string, std::string> codeOfEnglish;
    for (const auto& [code, r] : *countries_) {
        codeOfEnglish[r.at("nameEN").get<std::string>()] = code;
    }
    const std::set<std::string> chinese = {"CN", "TW", "HK", "MO"};
    const json cities = Read(kData / "MaroviCityDataAsset.json").at("MajorCities");
    std::set<std::string> names;
    int checked = 0;
    for (const json& city : cities) {
        const std::string code = codeOfEnglish[city.at("countryEN").get<std::string>()];
        const std::string nameCN = city.at("nameCN").get<std::string>();
        const double lat = city.at("latitude").get<double>(), lon = city.at("longitude").get<double>();
        const ReviewedCity* row = nullptr;
        // Type 4 marks a country's capital and is looked up by code alone, with its name compared
        // afterwards. Beijing takes this branch too; the other Chinese cities need code and name
        // to match.
        if (city.at("cityType") == 4) {
            row = positions->Capital(code);
        } else if (chinese.count(code)) {
            for (const ReviewedCity* c : positions->ChineseCities()) {
                row = c->code == code && c->nameCN == nameCN ? c : row;
            }
        }
        // Cities that are neither a capital nor Chinese have no position checked here, but they
        // still go through the distance check below.
        if (city.at("cityType") == 4 || chinese.count(code)) {
            ASSERT_NE(row, nullptr) << nameCN << " (" << code << ") is not in the reviewed table";
            EXPECT_EQ(row->nameCN, nameCN) << code;
            // Misplaced gives a value only when the city is off its place. The dereference in the
            // message is evaluated only when the expectation fails, so it never touches an empty
            // result.
            EXPECT_FALSE(CityPositions::Misplaced(*row, lat, lon)) << *CityPositions::Misplaced(*row, lat, lon);
            ++checked;
        }
        if (chinese.count(code)) {
            names.insert(nameCN);
        }
        // One point per city: no quarter or second entry beside it.
        for (const json& other : cities) {
            // Compares by address, so a city is not measured against itself, while a second entry
            // with identical fields still is. Only cities of one country are compared: two cities
            // on either side of a border may lie close together.
            if (&other != &city && other.at("countryEN") == city.at("countryEN")) {
                EXPECT_GT(CityPositions::DistanceKm(lat, lon, other.at("latitude"), other.at("longitude")), 4.0)
                    << nameCN << " and " << other.at("nameCN").get<std::string>();
            }
        }
        // Chinese cities need a Chinese name; elsewhere an empty one is accepted.
        EXPECT_FALSE(nameCN.empty() && chinese.count(code)) << city.at("nameEN");
    }
    EXPECT_GT(checked, 250);
    // A capital's English name is the one of its country record.
    std::map<std::string, std::string> capitalOf;
    for (const auto& [code, r] : *countries_) {
        capitalOf[r.at("nameEN").get<std::string>()] = r.at("CapitalNameEN").get<std::string>();
    }
    for (const json& city : cities) {
        if (city.at("cityType") == 4) {
            EXPECT_EQ(city.at("nameEN").get<std::string>(), capitalOf[city.at("countryEN").get<std::string>()]);
        }
    }
    // Every provincial-level capital of the mainland with 台北, 香港 and 澳门, and the large cities a
    // teacher expects; none of the districts, beaches or duplicates the source gives in their place.
    for (const ReviewedCity* row : positions->ChineseCities()) {
        // The opposite direction of the loop above: there each Chinese city in the data has to be
        // in the table, here each row of the table has to be in the data.
        EXPECT_TRUE(names.count(row->nameCN)) << row->nameCN;
    }
    for (const char* city : {"北京", "拉萨", "乌鲁木齐", "台北", "香港", "澳门", "温州", "泉州", "烟台", "珠海", "徐州", "三亚"}) {
        EXPECT_TRUE(names.count(city)) << city;
    }
    for (const char* wrong : {"铜山", "大东海", "灌口", "九龙", "新摩苏尔", "旧巴士拉", "布鲁克林", "曼哈顿", "皇后区", "布朗克斯", "凤凰城"}) {
        for (const json& city : cities) {
            EXPECT_NE(city.at("nameCN").get<std::string>(), wrong);
        }
    }
    EXPECT_GE(positions->ChineseCities().size(), 60u);
}

TEST(CommittedTextsTest, OneAppNameInEveryText) {
    // The app is 寰宇奇旅, as its quit dialog says; no text calls it by another name, the UI's
    // screens (the title, the rating prompt, the tutorial) included. Its AR mode is spelled
    // "AR 模式", as the AR screen's title has it.
    const char* otherNames[] = {"地球仪学习应用", "本地球仪", "奇妙地球仪", "地球仪应用", "这个地球仪", "玩转地球仪", "把地球仪", "AR模式"};
    int texts = 0, uiFiles = 0;
    // Counts the texts as it checks them, so the totals at the end show that the walk really
    // reached the content.
    auto check = [&](const std::string& where, const std::string& text) {
        ++texts;
        for (const char* name : otherNames) {
            EXPECT_EQ(text.find(name), std::string::npos) << where << ": " << text;
        }
    };
    for (auto it = fs::recursive_directory_iterator(kData); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        // Built output is not committed content.
        if (entry.is_directory() && entry.path().filename() == "Generated") {
            it.disable_recursion_pending();
            continue;
        }
        // Counts files directly inside a folder named ui; it is there only for the lower bound at
        // the end.
        if (entry.path().parent_path().filename() == "ui" && entry.path().extension() == ".json") ++uiFiles;
        if (entry.path().extension() == ".json" && entry.path().filename() != "settings.sample.json") {
            EachText(Read(entry.path()), "", [&](const std::string& key, const std::string& text) { check(entry.path().filename().string() + " " + key, text); });
        }
    }
    // These are plain text, which the walk over the JSON files doesn't reach, so they are read
    // whole and passed to the same check.
    for (const char* document : {"privacy.txt", "agreement.txt"}) {
        std::ifstream in(kData / "Resources/Documents" / document);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        check(document, text);
        EXPECT_NE(text.find("寰宇奇旅"), std::string::npos) << document;
        // The documents go by the names the settings give them, and point only to pages that exist.
        EXPECT_NE(text.find(std::string(document) == "privacy.txt" ? "《用户隐私协议》" : "《用户服务协议》"), std::string::npos) << document;
        EXPECT_EQ(text.find("关于我们"), std::string::npos) << document << " points to a page the settings do not have";
    }
    EXPECT_GT(texts, 1000);
    EXPECT_GT(uiFiles, 10) << "the UI's templates are read too";
}

TEST(CommittedPrimordialTest, EveryDinosaurAndMapEventStandsOnItsEpochsLand) {
    // The order matters: MapOfEpoch and appearInMaps give positions in this array, and the skins
    // below are loaded in the same order.
    const char* maps[PrimordialDrift::kMapCount] = {"LateTriassicMap", "EarlyJurassicMap", "MiddleJurassicMap",
                                                    "LateJurassicMap", "EarlyCretaceousMap", "LateCretaceousMap"};
    // The skins are split into a western and an eastern half of an equirectangular map.
    std::vector<std::pair<Canvas, Canvas>> skins;
    for (const char* map : maps) {
        std::string error;
        Canvas left, right;
        ASSERT_TRUE(ReadJpeg(kData / "Skins" / (std::string(map) + "Material_L.jpg"), left, &error)) << error;
        ASSERT_TRUE(ReadJpeg(kData / "Skins" / (std::string(map) + "Material_R.jpg"), right, &error)) << error;
        skins.emplace_back(std::move(left), std::move(right));
    }
    // The sea is deep blue; land is olive to brown, redder than it is blue.
    auto onLand = [&](int map, double lat, double lon) {
        // Both halves are treated as one picture with longitude -180 at its left edge and latitude
        // 90 at its top. With halves 1000 pixels wide, longitude 90 gives column 1500, which is
        // column 500 of the right half. Longitude 180 would land one column past the end, hence
        // the clamp.
        const auto& [left, right] = skins.at(static_cast<size_t>(map));
        const int width = left.width + right.width;
        const int x = std::clamp(static_cast<int>((lon + 180.0) / 360.0 * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>((90.0 - lat) / 180.0 * left.height), 0, left.height - 1);
        const Rgba p = x < left.width ? left.At(x, y) : right.At(x - left.width, y);
        return p.r > p.b;
    };
    int records = 0;
    // Held in locals: a range over a part of a temporary would outlive it.
    const json dinosaurs = Read(kData / "ZelDinosaurPlaceDataAsset.json");
    const json events = Read(kData / "ZelPrimordialMapEventDataAsset.json");
    for (const json& r : dinosaurs.at("dinosaurPlaces")) {
        const int map = PrimordialDrift::MapOfEpoch(r.at("appearInEpochEnum").get<int>());
        // Asserted before use, because the number serves as a plain index into maps in the message
        // below.
        ASSERT_GE(map, 0);
        ASSERT_LT(map, PrimordialDrift::kMapCount);
        EXPECT_TRUE(onLand(map, r.at("latitude"), r.at("longitude"))) << r.at("itemID") << " is in the sea of " << maps[map];
        ++records;
    }
    for (const json& e : events.at("events")) {
        // The three lists run in parallel: entry i of the maps belongs to entry i of the latitudes
        // and longitudes. A coordinate list that is too short makes at() throw.
        for (size_t i = 0; i < e.at("appearInMaps").size(); ++i) {
            const int map = e.at("appearInMaps").at(i);
            EXPECT_TRUE(onLand(map, e.at("latitudes").at(i), e.at("longitudes").at(i))) << e.at("id") << " is in the sea of " << maps[map];
            ++records;
        }
    }
    EXPECT_GE(records, 18);
}

TEST_F(CommittedContentTest, PicturesAreDrawnCardsAndFlagsAreRealOrMarkedMissing) {
    // A picture card holds a many-coloured glyph and antialiased text; the old placeholder discs had
    // three flat colours. A thing no glyph shows gets a grey card with its name, never another thing's
    // glyph: no long-necked dinosaur for a horned, plated or beaked one, no vase or camel for a pyramid.
    std::map<std::string, std::string> glyphs;
    {
        std::ifstream in(kSource / "tools/sample-data/picture-glyphs.tsv");
        for (std::string line; std::getline(in, line);) {
            const size_t tab = line.find('\t');
            if (!line.empty() && line[0] != '#' && tab != std::string::npos) {
                // Takes the second column. When no further tab follows, find returns npos and the
                // length runs to the end of the line. The value "-" stands for a thing without a
                // glyph.
                glyphs[line.substr(0, tab)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
            }
        }
    }
    for (const char* thing : {"Triceratops", "Stegosaurus", "Psittacosaurus", "Iguanodon", "GreatPyramid", "PyramidsOfGiza"}) {
        // A name missing from the table reads as an empty string and fails too, so these entries
        // can't simply be dropped.
        EXPECT_EQ(glyphs[thing], "-") << thing;
    }
    int cards = 0;
    int neutral = 0;
    for (const char* folder : {"Pictures", "Markers"}) {
        for (const auto& entry : fs::directory_iterator(kData / folder)) {
            Canvas canvas;
            std::string error;
            ASSERT_TRUE(ReadPng(entry.path(), canvas, &error)) << error;
            std::set<uint32_t> colours;
            for (const Rgba& p : canvas.pixels) {
                // Packs the four channels into one number so that a set can count the distinct
                // colours.
                colours.insert(static_cast<uint32_t>(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
            }
            const std::string name = entry.path().stem().string();
            // Files are named <kind>_<record>_image, <kind>_<record>_marker or <set>_<record>.
            const bool nameless = std::any_of(glyphs.begin(), glyphs.end(), [&](const auto& g) {
                // The underscore in front ties the match to a whole part of the file name: a
                // record Pyramid would not match a file ending in "_GreatPyramid". The record may
                // stand before a further underscore or at the very end.
                const std::string part = "_" + g.first;
                const bool named = name.find(part + "_") != std::string::npos ||
                                   (name.size() >= part.size() && name.compare(name.size() - part.size(), part.size(), part) == 0);
                return g.second == "-" && named;
            });
            if (nameless) {
                ++neutral;
                // A grey pixel has equal red, green and blue, so one glyph in colour on such a
                // card is enough to fail.
                for (const Rgba& p : canvas.pixels) {
                    EXPECT_TRUE(p.r == p.g && p.g == p.b) << name << ": a card without a glyph is grey";
                    if (p.r != p.g) break;
                }
            } else {
                // Blended edges of text and glyph produce many shades, which lifts a real card far
                // above the few flat colours of a placeholder.
                EXPECT_GT(colours.size(), 200u) << entry.path().filename() << " looks like a placeholder";
            }
            ++cards;
        }
    }
    // Both bounds keep the loop honest: if names stopped matching the table, the grey cards would
    // no longer be recognised as such.
    EXPECT_GE(neutral, 9);
    EXPECT_GT(cards, 100);

    auto pixel = [](const char* file, int x, int y) {
        Canvas canvas;
        std::string error;
        EXPECT_TRUE(ReadPng(kData / "Flags" / file, canvas, &error)) << error;
        return canvas.width > x && canvas.height > y ? canvas.At(x, y) : Rgba{};
    };
    // A flag the set lacks is a grey picture that says so, not a coloured banner; a disputed area gets
    // it too, never the flag of a state or territory.
    for (const auto& [code, r] : *countries_) {
        // The disputed areas are the keys of an object in the review file. Records outside it, XI
        // apart, are not looked at here.
        const bool disputed = review_->at("disputed").contains(code);
        if (!disputed && code != "XI") {
            continue;
        }
        // The record holds a path such as "Flags/China.png"; the folder is cut off because the
        // pixel helper adds it again.
        const std::string file = r.at("StillMarkerSprite").get<std::string>().substr(std::string("Flags/").size());
        // Three places far apart are sampled rather than the whole picture, so a banner with one
        // grey stripe is unlikely to get through.
        for (const auto& [x, y] : {std::pair{20, 120}, {160, 30}, {300, 220}}) {
            const Rgba p = pixel(file.c_str(), x, y);
            EXPECT_EQ(p.r, p.g) << file;
            EXPECT_EQ(p.g, p.b) << file;
        }
    }
    for (const char* gone : {"Kosovo.png", "Somaliland.png", "NorthernCyprus.png", "SiachenGlacier.png"}) {
        // Tests the file itself, so a picture put back into the folder fails even when no record
        // refers to it.
        EXPECT_FALSE(fs::exists(kData / "Flags" / gone)) << gone << ": the standard map has no such unit";
    }
    EXPECT_FALSE(fs::exists(kData / "Flags/Taiwan.png")) << "Taiwan is shown with China's flag";
}

TEST_F(CommittedContentTest, OnlyStatesHaveCountryCapitalsInTheCityList) {
    const json set = Read(kData / "MaroviCityDataAsset.json");
    std::map<std::string, std::string> codeOfEnglish;
    for (const auto& [code, r] : *countries_) {
        codeOfEnglish[r.at("nameEN").get<std::string>()] = code;
    }
    const std::set<std::string> sovereign = Sovereign();
    int capitals = 0;
    for (const json& city : set.at("MajorCities")) {
        if (city.at("cityType") == 4) {
            ++capitals;
            const std::string country = city.at("countryEN").get<std::string>();
            // A capital whose country name matches no record gets an empty code, which is in no
            // list of states, and so fails here.
            EXPECT_TRUE(sovereign.count(codeOfEnglish[country])) << city.at("nameEN") << " is no state's capital";
        }
    }
    // The loop shows that the capitals belong to states; the equal count then fails when a state
    // is left without one. Adding a state to the review file therefore also needs its capital in
    // the city list.
    EXPECT_EQ(capitals, static_cast<int>(sovereign.size()));
}
