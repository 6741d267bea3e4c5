// The committed sample content of the mini-games: the three answer tables against the content
// catalogue and the limits the game expects, the city cards, the knob template and the editor data.

#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/MaroviDataAssets.h"
#include "content/ZelCityData.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/ImageCodec.h"
#include "engine/core/Files.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelConstants.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelMiniGameSettings.h"

namespace {

using namespace zel;
namespace fs = std::filesystem;

// The tests read the data folder of the source tree, so they check the files as committed and need
// no packaging step.
const fs::path kData = fs::path(ZEL_SOURCE_DIR) / "data";

// A file that cannot be read marks the test as failed but still returns an empty text, so the
// caller goes on. ASSERT_TRUE is no choice here, as it returns without a value and so fits void
// functions only.
std::string Read(const fs::path& relative) {
    auto text = engine::files::ReadAll(kData / relative);
    EXPECT_TRUE(text) << relative;
    return text.value_or("");
}

// Parses one catalogue file into a data set of type T. A failure is reported with the parser's
// message and the result is then null, so the test fails already during SetUp.
template <class T>
std::shared_ptr<T> DataSet(const char* file) {
    std::string error;
    auto set = ZelContentDataSets::FromJsonText<T>(Read(file), file, &error);
    EXPECT_TRUE(set) << error;
    return set;
}

// Gives each test a catalogue filled from the committed data sets, a picture game manager and the
// codes of the sovereign states. Both components are made on objects of the test engine and are
// held here as plain pointers.
class SampleMiniGameContentTest : public engine::testing::EngineTest {
protected:
    // The base SetUp comes first because Create needs its engine. The data sets are assigned in
    // the setup callback, ahead of the Step at the end that lets both components start.
    void SetUp() override {
        EngineTest::SetUp();
        catalogue = Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([](ZelPersistentDataManager& m) {
            m.countryDataAsset = DataSet<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
            m.animalDataAsset = DataSet<MaroviAnimalDataAsset>("MaroviAnimalDataAsset.json");
            m.wonderDataAsset = DataSet<MaroviWonderDataAsset>("MaroviWonderDataAsset.json");
            m.cultureDataAsset = DataSet<MaroviCultureDataAsset>("MaroviCultureDataAsset.json");
            m.sceneryDataAsset = DataSet<MaroviSceneryDataAsset>("MaroviSceneryDataAsset.json");
            m.transportDataAsset = DataSet<MaroviTransportDataAsset>("MaroviTransportDataAsset.json");
            m.peopleDataAsset = DataSet<MaroviPeopleDataAsset>("MaroviPeopleDataAsset.json");
            m.cityDataAsset = DataSet<MaroviCityDataAsset>("MaroviCityDataAsset.json");
        });
        const auto review = nlohmann::json::parse(engine::files::ReadAll(fs::path(ZEL_SOURCE_DIR) / "tools/sample-data/country-review.json").value_or("{}"));
        // The two lists are merged into one set of codes, which the flag test compares with the
        // Abbreviation of each country.
        for (const char* list : {"unMembers", "otherStates"})
            for (const auto& code : review["sovereignStates"][list]) states.insert(code.get<std::string>());
        guess = Create("GuessPictureManager")->AddComponent<ZelGuessPictureManager>();
        Step();
    }
    ZelPersistentDataManager* catalogue = nullptr;
    ZelGuessPictureManager* guess = nullptr;
    std::set<std::string> states;
};

// Checks the table in both directions: each row must lead to a sovereign state, and at the end
// each state must have been reached by a row.
TEST_F(SampleMiniGameContentTest, TheFlagTableHoldsEverySovereignStateAndNothingElse) {
    const auto flags = ZelGuessPictureManager::ParseCountryFlagDifficulty(Read("Resources/GuessPicture/guessPictureFlags.txt"));
    ASSERT_GE(flags.size(), 3u);
    std::set<int> difficulties;
    std::set<std::string> codes;
    for (const auto& [name, difficulty] : flags) {
        ZelCountryPlaceData* country = catalogue->GetCountryByChineseName(name);
        // Fatal, unlike the checks after it, because those read through the pointer.
        ASSERT_NE(country, nullptr) << name << " is no country of the catalogue";
        EXPECT_TRUE(states.count(country->Abbreviation)) << name << " is no sovereign state";
        // Uniqueness is tested on the code, not the name, so two names that lead to the same
        // country are caught as well.
        EXPECT_TRUE(codes.insert(country->Abbreviation).second) << name << " twice";
        EXPECT_TRUE(fs::exists(kData / country->StillMarkerSprite.key)) << name;
        difficulties.insert(difficulty);
    }
    // The loop shows that the rows lead to states without repeats; this equality adds that no
    // state is missing.
    EXPECT_EQ(codes, states);
    EXPECT_GE(difficulties.size(), 2u);
    // Whole names are compared, so the forms with and without the prefix have to be listed
    // separately.
    for (const char* region : {"中国台湾", "中国香港", "中国澳门", "台湾", "香港", "澳门"})
        EXPECT_EQ(std::count_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == region; }), 0) << region;
}

// Wrong answers are looked up in the same catalogue as the right one, so a misspelt name fails as
// a missing record before the categories are compared.
TEST_F(SampleMiniGameContentTest, EveryKnowledgePlaceHasWrongAnswersOfItsOwnCategory) {
    const auto places = ZelGuessPictureManager::ParsePlacesAnswers(Read("Resources/GuessPicture/guessPicturePlaces.txt"));
    std::set<std::string> seen;
    for (const GuessPictureGamePlacesAnswers& place : places) {
        ZelPlaceData* record = catalogue->GetNonCountryPlaceByChineseName(place.CorrectAnswer);
        ASSERT_NE(record, nullptr) << place.CorrectAnswer;
        EXPECT_TRUE(seen.insert(record->itemID).second) << place.CorrectAnswer << " twice";
        ASSERT_GE(place.WrongAnswers.size(), 2u) << place.CorrectAnswer;
        // Declared inside the loop, so each place needs two different difficulties among its own
        // wrong answers; variety elsewhere in the table does not help it.
        std::set<int> difficulties;
        for (const auto& [answer, difficulty] : place.WrongAnswers) {
            ZelPlaceData* wrong = catalogue->GetNonCountryPlaceByChineseName(answer);
            ASSERT_NE(wrong, nullptr) << answer;
            EXPECT_EQ(wrong->GetPlaceCategory(), record->GetPlaceCategory()) << place.CorrectAnswer << " / " << answer;
            difficulties.insert(difficulty);
        }
        EXPECT_GE(difficulties.size(), 2u) << place.CorrectAnswer;
    }
    // Each id in the set came from the catalogue and is held once, so equal counts mean that no
    // place lacks a row.
    EXPECT_EQ(seen.size(), catalogue->AllNonCountryPlaces().size());
}

TEST_F(SampleMiniGameContentTest, CitiesHaveTheirCardsAndEnoughCandidates) {
    const auto cities = ZelGuessPictureManager::ParseCityDifficulty(Read("Resources/GuessPicture/guessPictureCities.txt"));
    ASSERT_FALSE(cities.empty());
    const std::string catalog = Read("AssetCatalog.json");
    // Indexes the major cities by Chinese name, so that the table's flag for Chinese cities can be
    // checked against the catalogue's country.
    std::map<std::string, const ZelCityData*> known;
    for (const ZelCityData* c : catalogue->AllMajorCities()) known[c->nameCN] = c;
    const auto& china = ZelConstants::kGuessPictureChineseCandidateCities;
    const auto& world = ZelConstants::kGuessPictureNonChineseCandidateCountries;
    std::set<int> difficulties;
    std::set<std::string> names;
    bool chinese = false, foreign = false;
    for (const GuessPictureCityRow& city : cities) {
        EXPECT_TRUE(names.insert(city.name).second) << city.name;
        // A picture key chengdu gives guessCity_chengdu_image, which must exist as a PNG under
        // Pictures and as an entry of the asset catalogue.
        const std::string key = "guessCity_" + city.pictureKey + "_image";
        EXPECT_TRUE(fs::exists(kData / "Pictures" / (key + ".png"))) << key;
        // The catalogue is searched as plain text; the quotes around the key keep it from matching
        // inside a longer one.
        EXPECT_NE(catalog.find("\"" + key + "\""), std::string::npos) << key << " is not in the packaged catalogue";
        // Searching backwards from position 0 can match at the very start only, so this tests that
        // the caption begins with the name and a full-width colon.
        EXPECT_EQ(city.caption.rfind(city.name + "：", 0), 0u) << city.caption;
        const auto& own = city.isChineseCity ? china : world;
        const auto& other = city.isChineseCity ? world : china;
        EXPECT_EQ(std::count(other.begin(), other.end(), city.name), 0) << city.name << " is in the other kind's list";
        // The city cannot be its own wrong answer, so it is taken off before counting: a list of
        // three that contains it leaves two, which is just enough. The count cannot exceed the
        // size, so the unsigned subtraction does not wrap.
        EXPECT_GE(own.size() - static_cast<std::size_t>(std::count(own.begin(), own.end(), city.name)), 2u);
        // A city that is not among the catalogue's major cities is allowed; the country is
        // compared just for those that are.
        if (auto it = known.find(city.name); it != known.end()) {
            EXPECT_EQ(it->second->countryEN == "China", city.isChineseCity) << city.name;
        }
        chinese |= city.isChineseCity;
        foreign |= !city.isChineseCity;
        difficulties.insert(city.difficulty);
    }
    // Both kinds must occur, or one of the two candidate lists would go unchecked above.
    EXPECT_TRUE(chinese && foreign);
    EXPECT_GE(difficulties.size(), 2u);
}

// Follows the editor settings to the tables they name, then lets the manager build rounds from
// them, so a wrong resource name or a dropped row shows up here.
TEST_F(SampleMiniGameContentTest, TheEditorDataReadsCleanlyAndEveryTableGivesAFullGame) {
    std::vector<std::string> warnings;
    const auto settings = ZelMiniGameSettings::FromJsonText(Read("Editor/MiniGames.json"), &warnings);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // The settings hold resource names without folder and extension, so both are added here. The
    // manager has already started in SetUp, so its tables are filled by hand.
    guess->countryFlagsDifficulty = ZelGuessPictureManager::ParseCountryFlagDifficulty(Read("Resources/" + settings.guessPicture.countryFlagsDifficultyText + ".txt"));
    guess->placesAnswers = ZelGuessPictureManager::ParsePlacesAnswers(Read("Resources/" + settings.guessPicture.placesAnswersText + ".txt"));
    guess->cityDifficulty = ZelGuessPictureManager::ParseCityDifficulty(Read("Resources/" + settings.guessPicture.cityDifficultyText + ".txt"));
    // The row counts are copied at this point, so the three tables must be loaded before it.
    const std::pair<GuessPictureGameType, std::size_t> kinds[] = {{GuessPictureGameType::CountryFlag, guess->countryFlagsDifficulty.size()},
                                                                  {GuessPictureGameType::Place, guess->placesAnswers.size()},
                                                                  {GuessPictureGameType::City, guess->cityDifficulty.size()}};
    for (auto [kind, rows] : kinds) {
        // Each call replaces the rounds of the kind before. One round per row is expected, so a
        // row that the manager cannot turn into a round makes the counts differ.
        guess->AllocateGameRounds(kind);
        EXPECT_EQ(static_cast<std::size_t>(guess->TotalRounds()), rows) << static_cast<int>(kind);
        for (const auto& round : guess->gameRounds) {
            // Flag rounds carry a sprite and place rounds an addressable key; for city rounds the
            // count alone is checked.
            if (kind == GuessPictureGameType::CountryFlag) {
                EXPECT_TRUE(round->PictureSprite.IsSet()) << round->CorrectAnswer;
            }
            if (kind == GuessPictureGameType::Place) {
                EXPECT_FALSE(round->PictureRawImageAddressableKey.empty()) << round->CorrectAnswer;
            }
        }
    }

    // The difficulties grow and stay within the engine's limits.
    const auto& j = settings.jigsaw;
    EXPECT_LT(j.easy.rows * j.easy.cols, j.medium.rows * j.medium.cols);
    EXPECT_LT(j.medium.rows * j.medium.cols, j.hard.rows * j.hard.cols);
    for (const JigsawPuzzleSettings* d : {&j.easy, &j.medium, &j.hard}) {
        // Taking the smaller side here and the larger one below holds both rows and columns within
        // 2 to 35.
        EXPECT_GE(std::min(d->rows, d->cols), 2);
        EXPECT_LE(std::max(d->rows, d->cols), 35);
    }
    std::string error;
    auto knob = engine::image::Decode(Read(j.knobTemplate), true, &error);
    ASSERT_NE(knob, nullptr) << error;
    // Ties the piece size to the template: a knob 50 pixels wide would allow a base size from 100
    // to 200.
    EXPECT_GE(j.elementBaseSize, 2 * knob->Width());
    EXPECT_LE(j.elementBaseSize, 4 * knob->Width());
    // The knob's base (row 0) is opaque in the middle and clear at the ends.
    EXPECT_GT(knob->GetPixel(knob->Width() / 2, 0).a, 0.99f);
    EXPECT_LT(knob->GetPixel(0, 0).a, 0.01f);
}

}  // namespace
