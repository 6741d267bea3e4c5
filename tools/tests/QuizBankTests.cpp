// The committed question bank against the content it is made from: it is exactly what the generator
// makes, every answer is the one its record (or the flag table) gives, and the file keeps the
// bank's rules. Also the quiz's committed country weights name sovereign catalogue countries only.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/MaroviDataAssets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Files.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizRandom.h"
#include "sdk/core/CvnCsvReader.h"
#include "tools/quizbank/QuizBankGenerator.h"

using namespace zel;
using zel::tools::BankQuestion;
using zel::tools::QuizBankGenerator;
using zel::tools::QuizBankSources;

namespace {

const std::filesystem::path kSource = ZEL_SOURCE_DIR;
// Built from kSource, which therefore has to be defined first.
const std::filesystem::path kBank = kSource / "data/Resources/Quiz/PureTextQuizzes.csv";

// The sources, the generator and the generated questions are made once for the whole suite, and
// the tests only read them. They are static because gtest creates a new fixture object for each
// test.
class QuizBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        std::optional<QuizBankSources> loaded = QuizBankSources::Load(kSource / "data", kSource / "tools/sample-data/flag-facts.json", &error);
        // A failed ASSERT returns from here with the three pointers still null, which the deletes
        // in TearDownTestSuite accept.
        ASSERT_TRUE(loaded) << error;
        sources = new QuizBankSources(std::move(*loaded));
        // Made from the object on the heap, not from the local optional, which ends with this
        // function.
        generator = new QuizBankGenerator(*sources);
        questions = new std::vector<BankQuestion>(generator->Generate());
    }
    static void TearDownTestSuite() {
        // Deleted in the reverse order of creation, so that nothing outlives what it was made
        // from.
        delete questions;
        delete generator;
        delete sources;
    }

    // The record text a place question is asked from, and its point.
    struct Place {
        // Null means that no record has the id. The base type is enough here because the callers
        // need just the coordinates, and it lets one struct serve lists of different record types.
        const ZelLatLonItemData* record = nullptr;
        std::string text;
    };
    // Searches eight lists for the id and returns the first hit in the order written below. The
    // text comes along because a continent question must find its answer in it.
    static Place FindPlace(const std::string& id) {
        // The second parameter picks the text, since the record types keep it in different fields.
        auto look = [&](const auto& list, auto text) -> Place {
            for (const auto& r : list)
                if (r->itemID == id) return {r.get(), text(*r)};
            return {};
        };
        auto desc = [](const ZelPlaceData& p) { return p.DescriptionCN; };
        // The braced list is complete before the loop starts, so all the lists are searched even
        // when the first one has the id; the order decides only which hit is returned. For a
        // historical place, the description, subtitle and location are joined, so a continent
        // named in one of them is enough.
        for (Place p : {look(sources->wonders->Wonders, desc), look(sources->animals->Animals, desc), look(sources->cultures->Cultures, desc),
                        look(sources->sceneries->Sceneries, desc), look(sources->transports->Transports, desc),
                        look(sources->people->PeopleList, desc),
                        look(sources->geoPlaces->GeoPlaces, [](const ZelGeoPlaceData& g) { return g.descriptionCN; }),
                        look(sources->historicalPlaces->HistoricalPlaces,
                             [](const ZelHistoricalPlaceData& h) { return h.mainDescCN + h.subtitleCN + h.location; })})
            if (p.record) return p;
        return {};
    }
    // Returns the event in its own type, because the year checks read its startTime.
    static const ZelHistoricalPlaceData* FindEvent(const std::string& id) {
        for (const auto& h : sources->historicalPlaces->HistoricalPlaces)
            if (h->itemID == id) return h.get();
        return nullptr;
    }

    static inline QuizBankSources* sources = nullptr;
    static inline QuizBankGenerator* generator = nullptr;
    static inline std::vector<BankQuestion>* questions = nullptr;
};

TEST_F(QuizBankTest, CommittedBankIsWhatTheGeneratorMakesFromTheRecords) {
    std::optional<std::string> committed = engine::files::ReadAll(kBank);
    ASSERT_TRUE(committed) << kBank;
    // Compares the whole text, so a changed record, a changed generator rule or a hand edit fails
    // alike until the bank is made again. This relies on the generator giving the same questions
    // in the same order on every run.
    EXPECT_EQ(*committed, QuizBankGenerator::ToCsv(*questions))
        << "data/Resources/Quiz/PureTextQuizzes.csv is out of date or edited by hand: run build/bin/zel_make_quiz_bank from the repository root";
}

TEST_F(QuizBankTest, EveryAnswerIsTheOneItsRecordGives) {
    // Without this, an empty bank would pass, as the loop would check nothing.
    ASSERT_FALSE(questions->empty());
    for (const BankQuestion& q : *questions) {
        SCOPED_TRACE(q.question);
        // Has to stop the test on failure, since the next line uses the answer as an index.
        ASSERT_LT(q.answer, q.choices.size());
        const std::string& answer = q.choices[q.answer];
        if (q.kind == "capital" || q.kind == "continent" || q.kind == "flag") {
            // For these three kinds recordId holds a country's name; for the kinds further down it
            // is the itemID of a place or event.
            const ZelCountryPlaceData* c = generator->CountryByName(q.recordId);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(generator->IsSovereign(*c)) << "only states are asked about";
            if (q.kind == "capital") {
                EXPECT_EQ(answer, c->CapitalNameCN);
            }
            if (q.kind == "continent") {
                EXPECT_EQ(answer, QuizBankGenerator::ContinentCN(c->Continent));
            }
            if (q.kind == "flag") {
                EXPECT_EQ(answer, c->NameCN);
                // The fact is looked up by its question text, so the expected country comes from
                // the flag table and not from the generated question.
                auto fact = std::find_if(sources->flagFacts.begin(), sources->flagFacts.end(),
                                         [&](const tools::FlagFact& f) { return f.question == q.question; });
                ASSERT_NE(fact, sources->flagFacts.end());
                EXPECT_EQ(fact->country, c->nameEN) << "the answer is the table's country";
                for (const std::string& other : fact->notAsChoices) {
                    // A name without a catalogue record is passed over, as there is no Chinese
                    // name to look for among the choices.
                    if (const ZelCountryPlaceData* o = generator->CountryByName(other)) {
                        EXPECT_EQ(std::count(q.choices.begin(), q.choices.end(), o->NameCN), 0) << "a flag too close to tell apart";
                    }
                }
            }
        } else if (q.kind == "country" || q.kind == "birthplace" || q.kind == "placeContinent") {
            const Place place = FindPlace(q.recordId);
            ASSERT_NE(place.record, nullptr) << q.recordId;
            // The country is worked out again from the record's coordinates, so moving a point
            // across a border changes the expected answer.
            const ZelCountryPlaceData* at = generator->CountryAt(place.record->latitude, place.record->longitude);
            ASSERT_NE(at, nullptr) << "the record's point lies in (or on the coast of) a country";
            // A continent question does not need a sovereign state at the point, unlike the other
            // two kinds, but its answer must also appear in the record's text.
            if (q.kind == "placeContinent") {
                EXPECT_EQ(answer, QuizBankGenerator::ContinentCN(at->Continent));
                EXPECT_NE(place.text.find(answer), std::string::npos) << "the record names its continent";
            } else {
                EXPECT_EQ(answer, at->NameCN);
                EXPECT_TRUE(generator->IsSovereign(*at)) << "a region never stands as a country";
            }
        } else if (q.kind == "year") {
            const ZelHistoricalPlaceData* event = FindEvent(q.recordId);
            ASSERT_NE(event, nullptr);
            std::string year = event->startTime.ToYearString();
            // An approximate year starts with 约, which the answer leaves out. The character takes
            // several bytes, so its length is taken from a string and not written as 1.
            if (year.starts_with("约")) year.erase(0, std::string("约").size());
            EXPECT_EQ(answer, year);
        } else if (q.kind == "earliest" || q.kind == "latest") {
            // The two lists run in parallel: the id at index i belongs to the choice at index i,
            // so a position in years can be compared with the answer.
            ASSERT_EQ(q.choiceRecordIds.size(), q.choices.size());
            std::vector<int> years;
            for (const std::string& id : q.choiceRecordIds) {
                const ZelHistoricalPlaceData* e = FindEvent(id);
                ASSERT_NE(e, nullptr);
                years.push_back(e->startTime.year);
            }
            const auto pick = q.kind == "earliest" ? std::min_element(years.begin(), years.end()) : std::max_element(years.begin(), years.end());
            EXPECT_EQ(static_cast<size_t>(pick - years.begin()), q.answer);
            // min_element and max_element return the first of equal values, so a tie would go
            // unnoticed above. With years 1492, 1405, 1969 and 1405 the earliest is at index 1,
            // but the count is 2 and the check fails.
            EXPECT_EQ(std::count(years.begin(), years.end(), *pick), 1) << "one answer only";
        } else {
            // A new kind of question fails here until it gets a check of its own.
            ADD_FAILURE() << "unknown kind " << q.kind;
        }
    }
}

TEST_F(QuizBankTest, CommittedFileKeepsTheBankRulesAndReadsWhole) {
    std::optional<std::string> text = engine::files::ReadAll(kBank);
    ASSERT_TRUE(text);
    int rows = 0;
    Corvana::IO::CvnCsvReader::LoadFromString(*text, [&](int32_t line, std::vector<std::string>& cells) {
        SCOPED_TRACE("row " + std::to_string(line));
        // Inside the lambda a failed ASSERT leaves just this call, not the test. The header row
        // must have nine cells too, although its contents are not checked.
        ASSERT_EQ(cells.size(), 9u);
        if (line == 0) return;
        ++rows;
        EXPECT_FALSE(cells[0].empty());
        std::set<std::string> choices;
        // Cells 1 to 4 are the choices. The set drops repeats, so two equal choices leave it with
        // fewer than four.
        for (int c = 1; c <= 4; ++c) {
            EXPECT_FALSE(cells[c].empty()) << "four choices";
            choices.insert(cells[c]);
        }
        EXPECT_EQ(choices.size(), 4u) << "distinct choices";
        // Checked before the letter is read, because an empty cell has no first character.
        ASSERT_EQ(cells[5].size(), 1u);
        EXPECT_TRUE(cells[5][0] >= 'a' && cells[5][0] <= 'd');
        const int difficulty = std::stoi(cells[6]);
        EXPECT_TRUE(difficulty >= 0 && difficulty <= 6) << cells[6];
        // stoi also accepts forms such as "03" or "3x"; writing the number back gives "3", which
        // differs from the cell and shows them up.
        EXPECT_EQ(std::to_string(difficulty), cells[6]);
        EXPECT_TRUE(cells[7] == "历史" || cells[7] == "地理" || cells[7] == "综合") << cells[7];
        EXPECT_FALSE(cells[8].empty()) << "every question explains its answer";
    });

    ZelQuizBankLists lists;
    ZelQuizRandom random(5);
    EXPECT_EQ(ZelQuizBankReader::Read(*text, "PureTextQuizzes", random, lists), 0) << "the app skips no row";
    // Compares the reader's total with the rows counted above, so a row that is dropped or added
    // twice shows.
    EXPECT_EQ(static_cast<int>(lists.all.size()), rows);
    const std::pair<const char*, ZelPureTextQuizList*> categories[] = {
        {"历史", &lists.history}, {"地理", &lists.geography}, {"综合", &lists.generalKnowledge}};
    for (const auto& [name, list] : categories) {
        SCOPED_TRACE(name);
        EXPECT_GE(list->size(), 10u);
        // Uses the app's own range test instead of repeating its limits here. Three categories
        // with three bands make nine combinations, and none may be empty.
        for (eQuestionDifficulty band : {eQuestionDifficulty::Simple, eQuestionDifficulty::Normal, eQuestionDifficulty::Hard})
            EXPECT_TRUE(std::any_of(list->begin(), list->end(),
                                    [&](const auto& q) { return ZelQuizMatchModeQuizGenerator::IsPureTextWithinDifficulty(q->Difficulty, band); }))
                << "no question of band " << static_cast<int>(band);
    }
}

TEST_F(QuizBankTest, CountryWeightsNameSovereignCatalogueCountriesOnly) {
    std::optional<std::string> text = engine::files::ReadAll(kSource / "data/ZelQuizMatchModeQuizGenerator.json");
    std::optional<std::string> review = engine::files::ReadAll(kSource / "tools/sample-data/country-review.json");
    ASSERT_TRUE(text && review);
    const nlohmann::json weights = nlohmann::json::parse(*text);
    const nlohmann::json states = nlohmann::json::parse(*review).at("sovereignStates");
    std::set<std::string> codes;
    // A code from either list counts as sovereign.
    for (const char* list : {"unMembers", "otherStates"})
        for (const auto& code : states.at(list)) codes.insert(code.get<std::string>());
    std::map<std::string, const ZelCountryPlaceData*> byName;
    for (const auto& c : sources->countries->Countries) {
        byName[c->nameEN] = c.get();
        // emplace keeps an entry that is already there, while the assignment above replaces it. So
        // a country's own name wins over another's alias in whatever order they come, and of two
        // equal aliases the first stays.
        for (const std::string& alias : c->NameEnAliases) byName.emplace(alias, c.get());
    }
    int lists = 0;
    for (const auto& [field, value] : weights.items()) {
        // The lists are recognised by this part of their key, spelled as in the JSON file; other
        // fields are passed over.
        if (!value.is_array() || field.find("Probablities") == std::string::npos) continue;
        ++lists;
        SCOPED_TRACE(field);
        EXPECT_FALSE(value.empty());
        for (const auto& pair : value) {
            const std::string name = pair.at("Name").get<std::string>();
            auto it = byName.find(name);
            // Stops the test on failure, because the iterator is used in the lines that follow.
            ASSERT_NE(it, byName.end()) << name << " names no catalogue country";
            EXPECT_TRUE(codes.count(it->second->Abbreviation)) << name << " is not a sovereign state";
            EXPECT_FALSE(it->second->OnlyForGeoPoliticalMap) << name;
        }
    }
    // Catches a list that was removed or whose key no longer matches the search above, which the
    // loop would skip without a word.
    EXPECT_EQ(lists, 10);
}

}  // namespace
