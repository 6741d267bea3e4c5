/*
 * Checks the catalogue that ZelPersistentDataManager builds over the content data sets: ordered
 * and filtered lists, neighbours, lookups by name, place models, historical places and jigsaw
 * orders. SetUp loads the data sets from fixture files, and Make hands them to a new manager. The
 * fixture shares ownership of the data sets, so a test can edit records before Make and inspect
 * them after the manager is gone. Such edits must come first, because some lists and tables are
 * built during creation and others on first use, and then kept.
 */
#include "ContentFixture.h"

#include "content/ZelCityData.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/GameObject.h"
#include "frame/ListExtensions.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;
using Filter = ZelPersistentDataManager::CountryListFilter;

namespace {

// Holds five data sets that each test loads afresh, so edits made by one test do not reach the
// next.
class CatalogueTest : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        for (const char* f : {"MaroviCountryDataAsset.json", "MaroviAnimalDataAsset.json", "MaroviWonderDataAsset.json",
                              "MaroviCityDataAsset.json", "MaroviHistoricalPlaceDataAsset.json"})
            CopyFixtureToPackaged(f, std::string("DataSets/") + f);
        // Mini maps of two countries only.
        WritePackaged("MiniCountryMaps/China.png", "png");
        // China and France are therefore the two countries that the NoMinimaps filter leaves out.
        WritePackaged("MiniCountryMaps/France.png", "png");
        countries = ZelContentDataSets::LoadPackaged<MaroviCountryDataAsset>("DataSets/MaroviCountryDataAsset.json");
        animals = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("DataSets/MaroviAnimalDataAsset.json");
        wonders = ZelContentDataSets::LoadPackaged<MaroviWonderDataAsset>("DataSets/MaroviWonderDataAsset.json");
        cities = ZelContentDataSets::LoadPackaged<MaroviCityDataAsset>("DataSets/MaroviCityDataAsset.json");
        history = ZelContentDataSets::LoadPackaged<MaroviHistoricalPlaceDataAsset>("DataSets/MaroviHistoricalPlaceDataAsset.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the data
        // sets without checking them for null.
        ASSERT_TRUE(countries && animals && wonders && cities && history);
    }

    ZelPersistentDataManager* Make() {
        // The data sets for cultures, transports, people and sceneries stay unset on purpose; the
        // tests rely on them reading as empty.
        return engine::Objects::Create("catalogue")->AddComponentWith<ZelPersistentDataManager>([this](ZelPersistentDataManager& m) {
            m.countryDataAsset = countries;
            m.animalDataAsset = animals;
            m.wonderDataAsset = wonders;
            m.cityDataAsset = cities;
            m.historicalDataAsset = history;
        });
    }

    static std::vector<std::string> Ids(const std::vector<ZelCountryPlaceData*>& list) {
        std::vector<std::string> ids;
        for (auto* c : list) ids.push_back(c->itemID);
        return ids;
    }
    template <class T>
    static std::vector<std::string> Ids(const std::vector<T*>& list) {
        std::vector<std::string> ids;
        for (auto* c : list) ids.push_back(c->itemID);
        return ids;
    }
    // Returns the record inside the shared data set, not a copy. Changing it before Make changes
    // what the catalogue indexes, and comparing pointers proves that a lookup found this very
    // record. Null for an unknown id.
    ZelCountryPlaceData* Country(const char* id) {
        for (auto& c : countries->Countries)
            if (c->itemID == id) return c.get();
        return nullptr;
    }

    std::shared_ptr<MaroviCountryDataAsset> countries;
    std::shared_ptr<MaroviAnimalDataAsset> animals;
    std::shared_ptr<MaroviWonderDataAsset> wonders;
    std::shared_ptr<MaroviCityDataAsset> cities;
    std::shared_ptr<MaroviHistoricalPlaceDataAsset> history;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(CatalogueTest, CountryListsFollowOrderAndContinentsFollowEnglishNames) {
    ZelPersistentDataManager* m = Make();
    // Order ascending and stable: Nigeria and Brazil share Order 7 and keep their data set order;
    // France has the default Order 99999.
    EXPECT_EQ(Ids(*m->GetCountries(Filter::All)),
              (V{"China", "India", "Nigeria", "Brazil", "Canada", "Afghanistan", "NewZealand", "Kosovo", "Antarctica", "France"}));
    // Sorted by English name here, so Afghanistan comes before China although China leads the list
    // by Order.
    EXPECT_EQ(Ids(*m->GetCountries(Filter::AsiaKnowledgeCountries)), (V{"Afghanistan", "China", "India"}));
    // Kosovo is only for the political map, Antarctica is on no continent list.
    EXPECT_EQ(Ids(*m->GetCountries(Filter::EuropeKnowledgeCountries)), (V{"France"}));
    // The continent lists joined one after another, which is why France follows Nigeria: names are
    // sorted within a continent, not across the whole list. Kosovo and Antarctica are absent,
    // leaving eight of the ten countries.
    EXPECT_EQ(Ids(*m->GetCountries(Filter::KnowledgeCountries)),
              (V{"Afghanistan", "China", "India", "Nigeria", "France", "Canada", "Brazil", "NewZealand"}));
    // The full list in its Order sequence without China and France: ten minus two leaves eight.
    EXPECT_EQ(Ids(*m->GetCountries(Filter::NoMinimaps)),
              (V{"India", "Nigeria", "Brazil", "Canada", "Afghanistan", "NewZealand", "Kosovo", "Antarctica"}));
    // A filter value outside the enumeration gives null, not an empty list, so callers can tell
    // the two apart.
    EXPECT_EQ(m->GetCountries(static_cast<Filter>(9)), nullptr);
    // Every call hands out the same list.
    EXPECT_EQ(m->GetCountries(Filter::All), m->GetCountries(Filter::All));
}

TEST_F(CatalogueTest, WrapAroundNavigationOverTheKnowledgeCountries) {
    ZelPersistentDataManager* m = Make();
    // New Zealand is last and Afghanistan first on the knowledge list, so these two calls cross
    // its ends.
    EXPECT_EQ(m->GetNextCountry(Country("NewZealand"))->itemID, "Afghanistan");
    EXPECT_EQ(m->GetPreviousCountry(Country("Afghanistan"))->itemID, "NewZealand");
    EXPECT_EQ(m->GetNextCountry(Country("China"))->itemID, "India");
    // A country off the list: next is the first, previous the one before the last.
    EXPECT_EQ(m->GetNextCountry(Country("Kosovo"))->itemID, "Afghanistan");
    // A country off the list counts as index -1. With eight entries, -1 - 1 + 8 = 6, and index 6
    // is Brazil.
    EXPECT_EQ(m->GetPreviousCountry(Country("Kosovo"))->itemID, "Brazil");
    // Walking the whole list never reaches the political-map-only country.
    const ZelCountryPlaceData* c = Country("Afghanistan");
    // Eight steps over eight countries must end where they began.
    for (int i = 0; i < 8; ++i) {
        c = m->GetNextCountry(c);
        EXPECT_NE(c->itemID, "Kosovo");
    }
    EXPECT_EQ(c->itemID, "Afghanistan");
}

// Index -1 means "not on the list". Next turns it into 0. Previous matches (index - 1 + count) %
// count, so -1 of 5 gives 3 and 0 of 5 gives 4. With one entry both stay at 0, and an empty list
// gives -1 in both directions, so that result must not be used as an index.
TEST_F(CatalogueTest, WrapAroundIndexRule) {
    struct Row {
        int index, count, next, previous;
    } rows[] = {
        {0, 5, 1, 4}, {4, 5, 0, 3}, {-1, 5, 0, 3}, {0, 1, 0, 0}, {-1, 1, 0, 0}, {-1, 2, 0, 0}, {-1, 0, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ZelPersistentDataManager::NextIndex(r.index, r.count), r.next) << r.index << "/" << r.count;
        EXPECT_EQ(ZelPersistentDataManager::PreviousIndex(r.index, r.count), r.previous) << r.index << "/" << r.count;
    }
}

TEST_F(CatalogueTest, PlacesOfACategoryInOrderAndTheirNeighbours) {
    ZelPersistentDataManager* m = Make();
    EXPECT_EQ(Ids(m->GetAnimals()), (V{"GiantPanda", "Kangaroo", "Koala", "Okapi"}));
    ZelPlaceData* panda = m->GetAnimal("GiantPanda");
    ZelPlaceData* okapi = m->GetAnimal("Okapi");
    EXPECT_EQ(m->GetNextOrderedPlace(okapi), panda);
    EXPECT_EQ(m->GetPreviousOrderedPlace(panda), okapi);
    // This animal is in no data set, so it is handled as index -1 of four: next is index 0,
    // previous is index 2, Koala.
    ZelAnimalPlaceData stray;
    EXPECT_EQ(m->GetNextOrderedPlace(&stray), panda);
    EXPECT_EQ(m->GetPreviousOrderedPlace(&stray)->itemID, "Koala");
    // A country's neighbours come from the country data set in Order order.
    EXPECT_EQ(m->GetNextOrderedPlace(Country("China"))->itemID, "India");
    // As with the country filters, an unknown category gives null, whereas a known one whose data
    // set is unset gives an empty list.
    EXPECT_EQ(m->GetOrderedPlacesByCategory(static_cast<eZelPlaceCategory>(7)), nullptr);
    // A data set left unset reads as empty.
    EXPECT_TRUE(m->GetCultures().empty());
    EXPECT_EQ(m->GetWonder("TajMahal")->NameCN, "泰姬陵");
    EXPECT_EQ(m->GetWonder("Nothing"), nullptr);
}

// Nothing is asked of the manager before these checks, apart from Make itself, so they describe
// what a newly created catalogue offers. The capture is opened first to catch the summary line
// written during creation.
TEST_F(CatalogueTest, CreationBuildsThePlaceCityModelAndHistoryLists) {
    LogCapture log;
    ZelPersistentDataManager* m = Make();
    ASSERT_EQ(ZelPersistentDataManager::Instance, m);
    // Wonders, cultures, animals, transports, people, sceneries.
    EXPECT_EQ(Ids(m->AllNonCountryPlaces()), (V{"GreatWall", "TajMahal", "GiantPanda", "Kangaroo", "Koala", "Okapi"}));
    // Eight knowledge countries followed by the six other places. The country first in line is
    // Afghanistan, so the knowledge list's sequence is used here, not Order.
    EXPECT_EQ(m->AllPlaces().size(), 8u + 6u);
    EXPECT_EQ(m->AllPlaces().front()->itemID, "Afghanistan");
    // Cities find their countries by name or alias.
    ASSERT_EQ(m->AllMajorCities().size(), 4u);
    EXPECT_EQ(m->AllMajorCities()[1]->countryData, Country("China"));
    // A city whose country cannot be found stays in the list with a null country, so code that
    // walks the cities has to check for it.
    EXPECT_EQ(m->AllMajorCities()[2]->countryData, nullptr);
    EXPECT_EQ(Ids(m->CountryCapitals()), (V{"city_1816670", "city_2988507"}));
    // Models of the knowledge places, in AllPlaces order.
    ASSERT_EQ(m->AllPlaceModels().size(), 3u);
    EXPECT_EQ(m->AllPlaceModels()[0]->PlaceData->itemID, "France");
    EXPECT_EQ(m->GetPlaceByModelName("PandaModel")->itemID, "GiantPanda");
    // An empty model name finds nothing, even though there are places that have no model.
    EXPECT_EQ(m->GetPlaceByModelName(""), nullptr);
    // The link runs both ways: the model record points to its place, and the place points back to
    // the same record.
    EXPECT_EQ(Country("France")->ModelData, m->AllPlaceModels()[0]);
    EXPECT_EQ(m->AllHistoricalPlaces().size(), 5u);
    // The whole sentence is compared, so it doubles as a check of the totals: ten countries less
    // two with mini maps give eight without one, and two wonders plus four animals give six
    // knowledge places.
    EXPECT_EQ(log.Count(LogLevel::Log, "content: 10 countries (8 on the knowledge lists, 8 without a mini map), 6 knowledge places, "
                                        "4 cities (2 capitals), 0 geography places, 5 historical places, 3 place models"),
              1);
    // A second catalogue gives way to the first.
    engine::WeakRef<ZelPersistentDataManager> copy(Make());
    // The surplus catalogue is only gone after a Step, so the weak reference is checked
    // afterwards.
    Step();
    EXPECT_EQ(ZelPersistentDataManager::Instance, m);
    EXPECT_FALSE(copy);
}

TEST_F(CatalogueTest, LookupsByNameAliasAndAbbreviation) {
    ZelPersistentDataManager* m = Make();
    EXPECT_EQ(m->GetCountryByEnglishName("New Zealand"), Country("NewZealand"));
    EXPECT_EQ(m->GetCountryByEnglishName("Aotearoa"), Country("NewZealand"));
    // Names are compared exactly; a difference in case alone is enough to miss.
    EXPECT_EQ(m->GetCountryByEnglishName("new zealand"), nullptr);
    EXPECT_EQ(m->GetCountryByChineseName("加拿大"), Country("Canada"));
    EXPECT_EQ(m->GetCountryByAbbreviation("BR"), Country("Brazil"));
    EXPECT_EQ(m->GetCountryByAbbreviation("ZZ"), nullptr);
    EXPECT_EQ(m->GetNonCountryPlaceByChineseName("长城")->itemID, "GreatWall");
    // China is in the country data set, but this lookup covers only the other places.
    EXPECT_EQ(m->GetNonCountryPlaceByChineseName("中国"), nullptr);
}

TEST_F(CatalogueTest, AnAliasEqualToAnotherCountrysNameWins) {
    // Set before Make because the cities resolve their countries during creation, which already
    // builds the table of English names. The alias then beats Brazil's own name. Two equal main
    // names are settled differently: there the first record stays.
    Country("Canada")->NameEnAliases = {"Brazil"};
    ZelPersistentDataManager* m = Make();
    EXPECT_EQ(m->GetCountryByEnglishName("Brazil"), Country("Canada"));
}

// Keys are unique in correct data; a duplicate no longer turns the whole table off.
TEST_F(CatalogueTest, ADuplicateKeyKeepsTheFirstRecordAndIsReportedOnce) {
    // Prepares one clash in each of three tables: countries by Chinese name, countries by English
    // name, and other places by Chinese name.
    Country("India")->NameCN = "中国";
    Country("Canada")->nameEN = "Brazil";
    animals->Animals[2]->NameCN = "袋鼠";
    LogCapture log;
    ZelPersistentDataManager* m = Make();
    // Remembered separately from the final count to show that the English table was already built
    // inside Make, before a lookup was made here.
    const int atCreation = log.Count(LogLevel::Error, "share the English name 'Brazil'");
    // Made while the cities resolved their countries.
    EXPECT_EQ(atCreation, 1);
    // Three rounds, because one would not show that repeated lookups leave the number of error
    // lines unchanged.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->GetCountryByChineseName("中国"), Country("China"));
        // India was renamed, so its former Chinese name is unknown, yet the record can still be
        // reached by its English name. A clash in one table does not affect the others.
        EXPECT_EQ(m->GetCountryByChineseName("印度"), nullptr);
        EXPECT_EQ(m->GetCountryByEnglishName("Brazil"), Country("Brazil"));
        EXPECT_EQ(m->GetCountryByEnglishName("India"), Country("India"));
        EXPECT_EQ(m->GetNonCountryPlaceByChineseName("袋鼠")->itemID, "Kangaroo");
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "'China' and 'India' share the Chinese name '中国'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "share the English name 'Brazil'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Kangaroo' and 'Koala' share the Chinese name '袋鼠'"), 1);
}

TEST_F(CatalogueTest, CountryByGeometryIndexIsBuiltOnceTheGeometryExists) {
    ZelPersistentDataManager* m = Make();
    // With no geometry service registered the answer is null, and that answer must not be kept, or
    // the later lookups would fail too.
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(0), nullptr);
    std::vector<std::string> names;
    // The callback captures the vector by reference, so assigning to names below changes what the
    // service reports. While it is empty the table still counts as not ready.
    engine::Services::Set(&ZelContentServices::collectedCountryGeoNames, [&] { return names; });
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(0), nullptr);
    // The position in this list is the geometry index. Sealand matches no country but keeps its
    // place, so index 2 still finds China, here through one of its longer names. Index 3 lies past
    // the end and gives null.
    names = {"Brazil", "Sealand", "People's Republic of China"};
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(0), Country("Brazil"));
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(1), nullptr);
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(2), Country("China"));
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(3), nullptr);
    // The table is kept once it has been built from a filled list, so a changed list has no effect
    // any more.
    names = {"India"};
    EXPECT_EQ(m->GetCountryByCountryGeoIndex(0), Country("Brazil"));
}

TEST_F(CatalogueTest, HistoricalPlacesByYearSkippingLabels) {
    ZelPersistentDataManager* m = Make();
    EXPECT_EQ(Ids(m->OrderedHistoricalPlaces()), (V{"Pyramid", "Qin", "RomeLabel", "Magellan", "Moon"}));
    auto byId = [&](const char* id) {
        for (auto* p : m->AllHistoricalPlaces())
            if (p->itemID == id) return p;
        // The cast gives both return statements the same pointer type, which the deduced return
        // type of the lambda requires.
        return static_cast<ZelHistoricalPlaceData*>(nullptr);
    };
    EXPECT_EQ(m->GetNextOrderedNonLabelHistoricalPlace(byId("Qin"))->itemID, "Magellan");
    EXPECT_EQ(m->GetPreviousOrderedNonLabelHistoricalPlace(byId("Magellan"))->itemID, "Qin");
    // Moon is the last entry and Pyramid the first, so navigation wraps here as well.
    EXPECT_EQ(m->GetNextOrderedNonLabelHistoricalPlace(byId("Moon"))->itemID, "Pyramid");
    EXPECT_EQ(m->GetPreviousOrderedNonLabelHistoricalPlace(byId("Pyramid"))->itemID, "Moon");
    // From the label itself too.
    EXPECT_EQ(m->GetNextOrderedNonLabelHistoricalPlace(byId("RomeLabel"))->itemID, "Magellan");
}

TEST_F(CatalogueTest, HistoricalNavigationStopsAfterOneRoundWhenEveryEntryIsALabel) {
    // With labels only, a search that just skips labels and wraps would never end. It has to give
    // up after one round and return null, also when it starts from no place at all.
    for (auto& p : history->HistoricalPlaces) p->type = eHistoricalPlaceType::Label;
    ZelPersistentDataManager* m = Make();
    EXPECT_EQ(m->GetNextOrderedNonLabelHistoricalPlace(m->AllHistoricalPlaces()[0]), nullptr);
    EXPECT_EQ(m->GetPreviousOrderedNonLabelHistoricalPlace(nullptr), nullptr);
}

// The country record is kept alive by the fixture's data set and outlasts the manager. Its
// ModelData must go back to null, or it would go on naming a record of a catalogue that no longer
// exists.
TEST_F(CatalogueTest, DestroyingTheCatalogueUnlinksItsModelRecords) {
    ZelPersistentDataManager* m = Make();
    EXPECT_NE(Country("France")->ModelData, nullptr);
    engine::Objects::Destroy(&m->GetGameObject());
    Step();
    EXPECT_EQ(ZelPersistentDataManager::Instance, nullptr);
    EXPECT_EQ(Country("France")->ModelData, nullptr);
}

TEST_F(CatalogueTest, JigsawOrderIsTheFixedSeededShuffleOfTheOrderedPlaces) {
    ZelPersistentDataManager* m = Make();
    const auto& order = *m->GetJigsawOrderedPlacesByCategory(eZelPlaceCategory::Animal);
    EXPECT_EQ(&order, &m->JigsawOrderedAnimals()) << "the same list on every call";
    // The expected order is made independently: a copy of the ordered places, shuffled with seed
    // 43. Another seed or shuffle rule in the manager would change the order users get and fail
    // here.
    std::vector<ZelPlaceData*> expected = animals->OrderedPlaces();
    ListExtensions::DeterminstricShuffle(expected, 43);
    EXPECT_EQ(order, expected);
    // The data set's ordered list is not changed.
    EXPECT_EQ(Ids(animals->OrderedPlaces()), (V{"GiantPanda", "Kangaroo", "Koala", "Okapi"}));
    // Countries have no jigsaw order, so the answer is null, just as for an unknown category.
    // Cultures have one, which is empty because their data set is unset.
    EXPECT_EQ(m->GetJigsawOrderedPlacesByCategory(eZelPlaceCategory::Country), nullptr);
    EXPECT_EQ(m->GetJigsawOrderedPlacesByCategory(static_cast<eZelPlaceCategory>(9)), nullptr);
    EXPECT_TRUE(m->JigsawOrderedCultures().empty());

    // Another run (a new catalogue over freshly read data) gives the same order of identifiers.
    std::vector<std::string> first = Ids(order);
    engine::Objects::Destroy(&m->GetGameObject());
    Step();
    animals = ZelContentDataSets::LoadPackaged<MaroviAnimalDataAsset>("DataSets/MaroviAnimalDataAsset.json");
    EXPECT_EQ(Ids(Make()->JigsawOrderedAnimals()), first);
}
