// The committed sample content of data/ read the way the globe scene reads it.
#include "ContentFixture.h"

#include "content/ZelCityData.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelContentText.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelLocalizationManager.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/platform/DesktopNativeSide.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;
using Filter = ZelPersistentDataManager::CountryListFilter;

namespace {

// Runs on the committed data folder instead of the empty temporary one. The base SetUp still does
// the clearing, the folders and the service doubles; only its engine is swapped for one with
// another packaged path.
class SampleContent : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The first engine has to go explicitly: assigning the new one directly would construct it
        // while the old one is still alive.
        engine_.reset();
        engine::EngineConfig config;
        config.persistPreferences = false;
        config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
        // The data folder stays in the temporary root, so what the engine stores there does not
        // land in the source tree.
        config.dataPath = DataDir();
        engine_ = std::make_unique<engine::Engine>(config);
    }
    template <class T>
    std::shared_ptr<T> Load(const char* file) {
        // A failed load is recorded but does not stop the test, because a fatal assertion cannot
        // be used in a function that returns a value. Callers that dereference the result must
        // check it themselves.
        auto set = ZelContentDataSets::LoadPackaged<T>(file);
        EXPECT_NE(set, nullptr) << file;
        return set;
    }
};

}  // namespace

TEST_F(SampleContent, EveryDataSetReadsWithoutAnErrorAndTheCatalogueResolvesItsLinks) {
    // Opened before the first load, so the counts at the end of the test also cover reading the
    // files and building the catalogue.
    LogCapture log;
    auto countries = Load<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
    auto cities = Load<MaroviCityDataAsset>("MaroviCityDataAsset.json");
    auto* catalogue = engine::Objects::Create("catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
        m.countryDataAsset = countries;
        m.animalDataAsset = Load<MaroviAnimalDataAsset>("MaroviAnimalDataAsset.json");
        m.wonderDataAsset = Load<MaroviWonderDataAsset>("MaroviWonderDataAsset.json");
        m.transportDataAsset = Load<MaroviTransportDataAsset>("MaroviTransportDataAsset.json");
        m.sceneryDataAsset = Load<MaroviSceneryDataAsset>("MaroviSceneryDataAsset.json");
        m.cultureDataAsset = Load<MaroviCultureDataAsset>("MaroviCultureDataAsset.json");
        m.peopleDataAsset = Load<MaroviPeopleDataAsset>("MaroviPeopleDataAsset.json");
        m.cityDataAsset = cities;
        m.geoDataAsset = Load<MaroviGeoPlaceDataAsset>("MaroviGeoPlaceDataAsset.json");
        m.historicalDataAsset = Load<MaroviHistoricalPlaceDataAsset>("MaroviHistoricalPlaceDataAsset.json");
    });
    auto units = Load<ZelGeochronologicUnitsDataAsset>("ZelGeochronologicUnitsDataAsset.json");
    auto dinosaurs = Load<ZelDinosaurPlaceDataAsset>("ZelDinosaurPlaceDataAsset.json");
    auto events = Load<ZelPrimordialMapEventDataAsset>("ZelPrimordialMapEventDataAsset.json");
    // The sets used through their pointers below must exist. A missing set among those loaded
    // inside the callback has already been reported by Load.
    ASSERT_TRUE(countries && cities && units && dinosaurs && events);

    EXPECT_EQ(catalogue->GetCountries(Filter::All)->size(), countries->Countries.size());
    EXPECT_GT(catalogue->GetCountries(Filter::KnowledgeCountries)->size(), 200u);
    // Every country has its packaged mini map.
    EXPECT_TRUE(catalogue->GetCountries(Filter::NoMinimaps)->empty());
    // Names, Chinese names and abbreviations are unique: the tables report no duplicate.
    for (auto* c : *catalogue->GetCountries(Filter::All)) {
        // The lookup must give back the very same record. If two countries shared a Chinese name,
        // one name could lead to only one of them and the other would fail here.
        EXPECT_EQ(catalogue->GetCountryByChineseName(c->NameCN), c) << c->itemID;
        EXPECT_EQ(catalogue->GetCountryByAbbreviation(c->Abbreviation), c) << c->itemID;
    }
    for (auto* p : catalogue->AllNonCountryPlaces()) EXPECT_EQ(catalogue->GetNonCountryPlaceByChineseName(p->NameCN), p) << p->itemID;
    // Every city with a country finds it; capitals are country capitals.
    for (auto* city : catalogue->AllMajorCities()) {
        // A city may leave its country empty; only a name that is given has to resolve to a
        // record.
        if (!city->countryEN.empty()) {
            EXPECT_NE(city->countryData, nullptr) << city->itemID << " " << city->countryEN;
        }
    }
    EXPECT_FALSE(catalogue->CountryCapitals().empty());
    // Content pictures exist for every key the records give.
    for (auto* p : catalogue->AllNonCountryPlaces())
        EXPECT_TRUE(ZelPackagedFiles::Exists("Pictures/" + p->ContentImageAddressableKey() + ".png")) << p->itemID;
    for (auto* p : catalogue->AllGeoPlaces())
        EXPECT_TRUE(ZelPackagedFiles::Exists("Pictures/" + p->ContentImageAddressableKey() + ".png")) << p->itemID;
    for (auto* p : catalogue->AllHistoricalPlaces()) {
        EXPECT_TRUE(ZelPackagedFiles::Exists("Pictures/" + p->MainContentImageAddressableKey() + ".png")) << p->itemID;
        EXPECT_TRUE(p->startTime.IsValid()) << p->itemID;
        EXPECT_FALSE(p->startTime.ToYearString().empty());
    }
    // Historical navigation reaches every place that is not a label.
    if (!catalogue->AllHistoricalPlaces().empty()) {
        // Counts the places that are not labels, to compare with the length of the walk below.
        std::size_t nonLabels = 0;
        for (auto* p : catalogue->AllHistoricalPlaces()) nonLabels += p->IsLabel() ? 0 : 1;
        const ZelHistoricalPlaceData* first = catalogue->GetNextOrderedNonLabelHistoricalPlace(nullptr);
        const ZelHistoricalPlaceData* p = first;
        std::size_t steps = 0;
        // Walks from the first place until it comes round again: with three places A, B and C the
        // steps go to B, C and A, which makes 3. The limit of 1000 ends the loop if the order
        // never returns to its start. The body runs at least once, so the data needs one place
        // that is not a label.
        do {
            p = catalogue->GetNextOrderedNonLabelHistoricalPlace(p);
            ++steps;
        } while (p != first && steps < 1000);
        EXPECT_EQ(steps, nonLabels);
    }

    units->UpdateParentUnit();
    // The callback refers to the local variable and not to a copy, so it may be called only while
    // this test body runs. TearDown clears the services afterwards.
    engine::Services::Set(&ZelContentServices::primordialUnits, [&] { return units.get(); });
    for (const auto& d : dinosaurs->dinosaurPlaces) {
        EXPECT_NE(d->AppearInEpochObject(), nullptr) << d->itemID;
        const std::string years = d->GetReadableAppearYearText();
        // The size counts bytes, and a Chinese character takes three in UTF-8, so the text has to
        // be longer than two such characters.
        EXPECT_TRUE(years.size() > 6 && years.find("未知") == std::string::npos) << d->itemID << " " << years;
        // Every place of discovery has a Chinese name.
        const std::string found = d->GetFoundInCountriesChineseText();
        // Looks for leftover Latin letters byte by byte. This works on UTF-8 because the bytes of
        // a Chinese character all lie outside the ASCII range and cannot match a letter.
        for (char c : found) EXPECT_FALSE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << d->itemID << " " << found;
        EXPECT_TRUE(ZelPackagedFiles::Exists("Pictures/" + d->MarkerImageAddressableKey() + ".png")) << d->itemID;
    }
    for (const auto& e : events->events) {
        // Latitudes and maps are parallel lists, one latitude for each map, so the lengths are
        // checked before the lookups by map.
        ASSERT_EQ(e->latitudes.size(), e->appearInMaps.size()) << e->id;
        for (auto map : e->appearInMaps) EXPECT_NE(e->GetEventLatitudeInThisMap(map), -999.0f) << e->id;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SampleContent, BothTextTablesHoldTheKeysTheAppAsksFor) {
    for (auto language : {eZelForceLanguage::ForceSimplifiedChinese, eZelForceLanguage::ForceEnglish}) {
        // A fresh capture for each language keeps the messages of one table out of the count of
        // the other.
        LogCapture log;
        auto* m = engine::Objects::Create("localization")->AddComponentWith<ZelLocalizationManager>([&](ZelLocalizationManager& l) {
            l.languageOverride = language;
        });
        ASSERT_TRUE(m->IsReady());
        for (const char* key : {"ui-wechatshare-message", "notification-local-nolaunchtitle", "notification-local-nolaunchbody",
                                "notification-local-tryquiztitle", "notification-local-tryquizbody"})
            EXPECT_NE(m->GetLocalizedValue(key), ZelLocalizationManager::kMissingTextString) << key;
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
        // The manager is destroyed and a frame is stepped before the next language creates its
        // own, so the two do not overlap.
        engine::Objects::Destroy(&m->GetGameObject());
        Step();
    }
}

// The capitals' clocks on the desktop: every sample capital's zone is one the tz database knows,
// so the country window's clock shows the capital's own time, never the UTC fallback.
TEST_F(SampleContent, EveryCapitalsTimeZoneIsKnownToTheTimeZoneDatabase) {
    auto countries = Load<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
    ASSERT_TRUE(countries);
    // One moment serves for the whole loop, so the zones are compared under the same conditions.
    const auto now = std::chrono::system_clock::now();
    int zones = 0;
    for (const auto& c : countries->Countries) {
        // Countries without a zone are passed over; the count after the loop keeps this from
        // emptying the test, since more than 190 zones must really have been looked up.
        if (c->CapitalTimeZone.empty()) continue;
        ++zones;
        EXPECT_FALSE(engine::DesktopNativeSide::LocalTimeString(c->CapitalTimeZone, now).empty()) << c->nameEN << ": " << c->CapitalTimeZone;
    }
    EXPECT_GT(zones, 190);
}
