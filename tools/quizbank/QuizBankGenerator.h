#pragma once
// Makes the quiz's question bank (data/Resources/Quiz/PureTextQuizzes.csv) from the content records:
// capitals and continents of countries, the countries and continents of the knowledge places,
// geography places and historical places, the years and order of historical events, where famous
// people were born, and (from a small reviewed table) flags. Every right answer is read from a
// record or that table; wrong choices are answers of the same kind from other records; the
// difficulty follows how well known the answer's country is (its weight in the quiz's country
// lists) and the kind of question.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "globe/ZelFrontierDataAsset.h"

namespace zel {
class MaroviCountryDataAsset;
class MaroviWonderDataAsset;
class MaroviAnimalDataAsset;
class MaroviCultureDataAsset;
class MaroviSceneryDataAsset;
class MaroviTransportDataAsset;
class MaroviPeopleDataAsset;
class MaroviGeoPlaceDataAsset;
class MaroviHistoricalPlaceDataAsset;
class ZelCountryPlaceData;
class ZelCountryGeo;
}  // namespace zel

namespace zel::tools {

// One bank question and where its answer comes from.
struct BankQuestion {
    std::string question;
    // Four choices; the right one at `answer`.
    std::vector<std::string> choices;
    size_t answer = 0;
    int difficulty = 0;
    // "历史", "地理" or "综合".
    std::string category;
    std::string explanation;

    // What the answer is read from: "capital" (a country's CapitalNameCN), "continent" (a country's
    // continent), "country" (the country whose outline holds the record's point), "placeContinent"
    // (the continent of that country), "birthplace" (as "country"), "year" (a historical place's start
    // year), "earliest"/"latest" (the choice whose record is earliest or latest), "flag" (the flag
    // table's country).
    std::string kind;
    // The record of the question (its itemID; the country's English name for "capital",
    // "continent" and "flag").
    std::string recordId;
    // "earliest"/"latest": the records of the four choices, in choice order.
    std::vector<std::string> choiceRecordIds;
};

struct FlagFact {
    std::string country;
    std::string question;
    std::string explanation;
    std::vector<std::string> notAsChoices;
    int offset = 1;
};

// Everything the bank is made from.
struct QuizBankSources {
    std::shared_ptr<MaroviCountryDataAsset> countries;
    std::shared_ptr<MaroviWonderDataAsset> wonders;
    std::shared_ptr<MaroviAnimalDataAsset> animals;
    std::shared_ptr<MaroviCultureDataAsset> cultures;
    std::shared_ptr<MaroviSceneryDataAsset> sceneries;
    std::shared_ptr<MaroviTransportDataAsset> transports;
    std::shared_ptr<MaroviPeopleDataAsset> people;
    std::shared_ptr<MaroviGeoPlaceDataAsset> geoPlaces;
    std::shared_ptr<MaroviHistoricalPlaceDataAsset> historicalPlaces;
    std::shared_ptr<ZelFrontierDataAsset> frontier;
    // The quiz's flag question weights by English name: the sovereign states, and how well known each is.
    std::map<std::string, float> weights;
    std::vector<FlagFact> flagFacts;

    // Reads the sample content folder and the flag table; none with the reason.
    static std::optional<QuizBankSources> Load(const std::filesystem::path& dataFolder, const std::filesystem::path& flagFacts,
                                               std::string* error);
};

class QuizBankGenerator {
public:
    static constexpr const char* kHeader = "question,a,b,c,d,answer,difficulty,category,explanation";

    explicit QuizBankGenerator(const QuizBankSources& sources);
    ~QuizBankGenerator();

    std::vector<BankQuestion> Generate() const;
    // The bank's CSV text: the header, then one line per question in the nine columns.
    static std::string ToCsv(const std::vector<BankQuestion>& questions);

    // The catalogue country (any record, sovereign or not) whose outline holds the point, or none.
    const ZelCountryPlaceData* CountryAt(float latitude, float longitude) const;
    const ZelCountryPlaceData* CountryByName(const std::string& englishName) const;
    bool IsSovereign(const ZelCountryPlaceData& country) const;
    // 0 (known to every child) to 6 from the country's weight.
    int Familiarity(const ZelCountryPlaceData& country) const;
    // "亚洲", "非洲", "欧洲", "北美洲", "南美洲", "大洋洲", "南极洲" for the record's continent; empty otherwise.
    static std::string ContinentCN(const std::string& continent);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zel::tools
