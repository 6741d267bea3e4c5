/*
 * Checks how ZelPrimordialEarthManager ties geological units, dinosaurs and events to maps, and
 * how map changes travel through signals. The fixture builds small data sets, a fresh engine and
 * the content service; a test that needs a manager then creates one over that data. A request
 * passes a permission check and, after any delay, goes to the globe as a signal. The manager's
 * current map changes when the globe reports a finished primordial load, and the manager then
 * announces it. The overlays draw on the manager's current map or on rows sent by signal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "content/MaroviDataAssets.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelContentServices.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "frame/ZelSignals.h"
#include "history/ZelDbRecordHistoryAtlasLabel.h"
#include "history/ZelMainHistoryThemeScreenSpaceOverlaysController.h"
#include "history/ZelMainPrimordialThemeScreenSpaceOverlaysController.h"
#include "history/ZelPrimordialEarthManager.h"

using namespace zel;
using Map = ePrimordialEarthGeochronologicMapType;
using Epoch = ZelGeochronologicEnum_Epochs;

namespace {

// The data sets stay in shared pointers, so a test can compare what the manager returns with the
// very objects put in. Their order counts: tests refer to epochs by index, 1 for the Early
// Jurassic and 3 for the Late Cretaceous.
class PrimordialTest : public ::testing::Test {
protected:
    void SetUp() override {
        zel::engine::Signals::RemoveAllListeners();
        zel::engine::EngineConfig config;
        config.persistPreferences = false;
        engine_ = std::make_unique<zel::engine::Engine>(config);
        engine::Services::Clear();
        // As the app provides it: the units of the running manager.
        engine::Services::Set(&ZelContentServices::primordialUnits, []() -> ZelGeochronologicUnitsDataAsset* {
            return ZelPrimordialEarthManager::Instance ? ZelPrimordialEarthManager::Instance->geochronologicUnitsDataAsset.get() : nullptr;
        });
        units = std::make_shared<ZelGeochronologicUnitsDataAsset>();
        auto jurassic = std::make_unique<ZelGeochronologicUnit_Period>();
        jurassic->nameEn = "Jurassic";
        jurassic->startMillionYears = 201.4f;
        jurassic->endMillionYears = 143.1f;
        units->allPeriods.push_back(std::move(jurassic));
        AddEpoch(Epoch::LateTriassic, "Late Triassic", 237.0f, 201.4f);
        AddEpoch(Epoch::EarlyJurassic, "Early Jurassic", 201.4f, 174.7f);
        AddEpoch(Epoch::LateJurassic, "", 163.5f, 143.1f);  // not valid: no English name
        AddEpoch(Epoch::LateCretaceous, "Late Cretaceous", 100.5f, 66.0f);
        dinosaurs = std::make_shared<ZelDinosaurPlaceDataAsset>();
        AddDinosaur("Coelophysis", Epoch::LateTriassic);
        AddDinosaur("Tyrannosaurus", Epoch::LateCretaceous);
        AddDinosaur("Dilophosaurus", Epoch::EarlyJurassic);
        AddDinosaur("Triceratops", Epoch::LateCretaceous);
        events = std::make_shared<ZelPrimordialMapEventDataAsset>();
        AddEvent("Pangaea", {Map::LateTriassicMap, Map::EarlyJurassicMap});
        AddEvent("Chicxulub", {Map::LateCretaceousMap});
        AddEvent("Atlantic", {Map::EarlyJurassicMap});
    }
    void TearDown() override {
        engine_.reset();
        engine::Services::Clear();
        zel::engine::Signals::RemoveAllListeners();
    }
    void AddEpoch(Epoch e, const char* name, float start, float end) {
        auto epoch = std::make_unique<ZelGeochronologicUnit_Epoch>();
        epoch->epochEnum = e;
        epoch->nameEn = name;
        epoch->startMillionYears = start;
        epoch->endMillionYears = end;
        units->allEpochs.push_back(std::move(epoch));
    }
    void AddDinosaur(const char* id, Epoch e) {
        auto d = std::make_unique<ZelDinosaurPlaceData>();
        d->itemID = id;
        d->appearInEpochEnum = e;
        dinosaurs->dinosaurPlaces.push_back(std::move(d));
    }
    void AddEvent(const char* id, std::vector<Map> maps) {
        auto e = std::make_unique<ZelPrimordialMapEventData>();
        e->id = id;
        // Latitudes and longitudes run parallel to the maps, one entry for each. They are sized
        // first, because the size of maps cannot be relied on once it has been moved from.
        e->latitudes.assign(maps.size(), 0.0f);
        e->longitudes.assign(maps.size(), 0.0f);
        e->appearInMaps = std::move(maps);
        events->events.push_back(std::move(e));
    }
    // Called by the test and not by SetUp, so the data is complete by then and a test can look at
    // the state before a manager exists.
    ZelPrimordialEarthManager* Make() {
        return zel::engine::Objects::Create("primordial")->AddComponentWith<ZelPrimordialEarthManager>([this](ZelPrimordialEarthManager& m) {
            m.geochronologicUnitsDataAsset = units;
            m.dinosaurPlaceDataAsset = dinosaurs;
            m.mapEventsDataAsset = events;
        });
    }
    // A null list and an empty one both come out empty here, so a test that cares about the
    // difference checks the pointer itself.
    static std::vector<std::string> Ids(const ZelPrimordialEarthManager::DinosaurList* list) {
        std::vector<std::string> ids;
        if (list)
            for (auto* d : *list) ids.push_back(d->itemID);
        return ids;
    }

    std::unique_ptr<zel::engine::Engine> engine_;
    std::shared_ptr<ZelGeochronologicUnitsDataAsset> units;
    std::shared_ptr<ZelDinosaurPlaceDataAsset> dinosaurs;
    std::shared_ptr<ZelPrimordialMapEventDataAsset> events;
};

using V = std::vector<std::string>;

}  // namespace

// Map values start at 0 for the Late Triassic, whose epoch is therefore 2; the Late Cretaceous,
// map 5, has epoch 7. Values outside 0 to 5, such as 6 and -1, fall back to the Early Triassic.
TEST(PrimordialEarthGeochronologicMapTypeExtension, AMapsEpochIsTheMapValuePlusTwo) {
    EXPECT_EQ(PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(Map::LateTriassicMap), Epoch::LateTriassic);
    EXPECT_EQ(PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(Map::LateCretaceousMap), Epoch::LateCretaceous);
    EXPECT_EQ(PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(static_cast<Map>(6)), Epoch::EarlyTriassic);
    EXPECT_EQ(PrimordialEarthGeochronologicMapTypeExtension::GetEpochEnum(static_cast<Map>(-1)), Epoch::EarlyTriassic);
}

TEST_F(PrimordialTest, CreationLinksTheUnitsAndOffersThemToTheDinosaurs) {
    // Nothing resolves yet, as the units are reached through the manager that is created next.
    EXPECT_EQ(dinosaurs->dinosaurPlaces[0]->AppearInEpochObject(), nullptr);
    ZelPrimordialEarthManager* m = Make();
    ASSERT_EQ(ZelPrimordialEarthManager::Instance, m);
    EXPECT_EQ(units->allEpochs[1]->ParentPeriod, units->allPeriods[0].get());
    EXPECT_EQ(dinosaurs->dinosaurPlaces[1]->AppearInEpochObject(), units->allEpochs[3].get());
    // Destruction takes effect during a frame, so one is stepped before the instance is expected
    // to be gone.
    zel::engine::Objects::Destroy(&m->GetGameObject());
    engine_->StepFrames(1);
    EXPECT_EQ(ZelPrimordialEarthManager::Instance, nullptr);
}

// Lists keep the order of the data set, so Tyrannosaurus precedes Triceratops although another
// dinosaur stands between them. A map whose epoch has no dinosaurs gives null, and so does one
// whose epoch has no valid record.
TEST_F(PrimordialTest, DinosaursByMapAndByTheCurrentMap) {
    ZelPrimordialEarthManager* m = Make();
    EXPECT_EQ(Ids(m->GetMapDinosaurs(Map::LateCretaceousMap)), (V{"Tyrannosaurus", "Triceratops"}));
    EXPECT_EQ(Ids(m->GetMapDinosaurs(Map::EarlyJurassicMap)), (V{"Dilophosaurus"}));
    EXPECT_EQ(Ids(m->GetMapDinosaurs(Map::EarlyCretaceousMap)), V{});
    EXPECT_EQ(m->GetMapDinosaurs(Map::EarlyCretaceousMap), nullptr);
    // The epoch without an English name is no epoch record.
    EXPECT_EQ(m->GetEpochObjectForMapType(Map::LateJurassicMap), nullptr);
    EXPECT_EQ(m->GetMapDinosaurs(Map::LateJurassicMap), nullptr);
    // No current epoch until a map has been shown.
    EXPECT_EQ(m->GetCurrentMapDinosaurs(), nullptr);
    m->CurrentGeochronologicMapType = Map::LateTriassicMap;
    // Set by hand, since no globe reports a finished load here and the current list stays null
    // without this object.
    m->CurrentMapEpochObject = m->GetEpochObjectForMapType(Map::LateTriassicMap);
    EXPECT_EQ(Ids(m->GetCurrentMapDinosaurs()), (V{"Coelophysis"}));
    // The mapping has an entry for each of the six maps' epochs.
    EXPECT_EQ(m->DinosaursEpochMapping().size(), 6u);
}

TEST_F(PrimordialTest, EventsOfAMapInDataSetOrder) {
    ZelPrimordialEarthManager* m = Make();
    auto ids = [](const std::vector<ZelPrimordialMapEventData*>& list) {
        V out;
        for (auto* e : list) out.push_back(e->id);
        return out;
    };
    EXPECT_EQ(ids(m->GetMapEvents(Map::EarlyJurassicMap)), (V{"Pangaea", "Atlantic"}));
    // No map has been set, so the current one is the default, the Late Triassic. Unlike the
    // dinosaurs, the events need no current epoch object.
    EXPECT_EQ(ids(m->GetCurrentMapEvents()), (V{"Pangaea"}));
    auto* overlay = zel::engine::Objects::Create("overlay")->AddComponent<ZelMainPrimordialThemeScreenSpaceOverlaysController>();
    m->CurrentGeochronologicMapType = Map::LateCretaceousMap;
    EXPECT_EQ(ids(overlay->EventsToShow()), (V{"Chicxulub"}));
}

TEST_F(PrimordialTest, HistoryOverlayKeepsTheLabelRowsItIsAskedToDraw) {
    auto* overlay = zel::engine::Objects::Create("overlay")->AddComponent<ZelMainHistoryThemeScreenSpaceOverlaysController>();
    std::vector<ZelDbRecordHistoryAtlasLabel> rows(2);
    rows[0].GeacronChineseName = "罗马帝国";
    rows[1].GeacronChineseName = "汉";
    rows[1].ChineseNameAlias = "汉朝";
    // The overlay must exist before this dispatch, because the rows reach it only through the
    // signal.
    zel::engine::Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().Dispatch(rows);
    ASSERT_EQ(overlay->DisplayedLabelRows().size(), 2u);
    EXPECT_EQ(overlay->DisplayedLabelRows()[1].GetChineseName(), "汉朝");
}

// The choice depends on null, not on empty text: an alias set to an empty string still hides the
// other name, and the result is empty.
TEST(ZelDbRecordHistoryAtlasLabel, TheAliasWinsWhenItIsNotNull) {
    ZelDbRecordHistoryAtlasLabel label;
    label.GeacronChineseName = "罗马帝国";
    EXPECT_EQ(label.GetChineseName(), "罗马帝国");
    label.ChineseNameAlias = "";
    EXPECT_EQ(label.GetChineseName(), "");
    label.ChineseNameAlias = "罗马";
    EXPECT_EQ(label.GetChineseName(), "罗马");
}

namespace {

// The map requests the manager sends to the globe and the maps it announces, in order.
struct MapsHeard {
    std::vector<Map> asked, announced;
    void Asked(Map m) { asked.push_back(m); }
    void Announced(Map m) { announced.push_back(m); }
    // Both signals are bound to this object's address, so it must stay in place once it listens.
    // Signals sent before this call are missed.
    void Listen() {
        zel::engine::Signals::Get<PrimordialThemeWillChangeMapNowSignal>().AddListener(this, &MapsHeard::Asked);
        zel::engine::Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, &MapsHeard::Announced);
    }
};

}  // namespace

TEST(ZelPrimordialEarthManager, TheMapOfAnEpochIsNamedAfterIt) {
    const std::pair<Epoch, std::optional<Map>> cases[] = {
        {Epoch::EarlyTriassic, std::nullopt}, {Epoch::MiddleTriassic, std::nullopt},      {Epoch::LateTriassic, Map::LateTriassicMap},
        {Epoch::EarlyJurassic, Map::EarlyJurassicMap}, {Epoch::LateCretaceous, Map::LateCretaceousMap},
    };
    for (const auto& [epoch, expected] : cases) {
        // Count is not one of the expected maps, so a call that reports success without writing a
        // result fails the comparison.
        Map map = Map::Count;
        const bool found = ZelPrimordialEarthManager::GetMapTypeForEpochEnum(epoch, map);
        EXPECT_EQ(found, expected.has_value()) << static_cast<int>(epoch);
        if (expected) {
            EXPECT_EQ(map, *expected);
        }
    }
}

// A map without an epoch record is refused outright, while one whose remote assets are still
// pending asks for a download. A size of 4096 under a single label is enough to hold back the
// Early Jurassic; the Late Triassic passes with the same sizes.
TEST_F(PrimordialTest, AMapMayWaitForItsDownloadOrHaveNoEpoch) {
    using P = ePrimordialEarthChangeMapRequestPermission;
    ZelPrimordialEarthManager* m = Make();
    EXPECT_EQ(m->CheckMapChangePermission(Map::EarlyJurassicMap), P::CanChangeMap);  // no asset manager: nothing pending
    EXPECT_EQ(m->CheckMapChangePermission(Map::LateJurassicMap), P::OtherReasons_CannotChangeMap);
    auto* assets = zel::engine::Objects::Create("assets")->AddComponent<ZelAddressableManager>();
    assets->pendingAllRemoteAssetsSize[ZelAddressableManager::kRemoteAssetLabel_dinosaurMapMaterials] = 4096;
    EXPECT_EQ(m->CheckMapChangePermission(Map::EarlyJurassicMap), P::RequireDownloading);
    EXPECT_EQ(m->CheckMapChangePermission(Map::LateTriassicMap), P::CanChangeMap);  // its content is packaged
    EXPECT_FALSE(m->TryChangeMap(Map::EarlyJurassicMap));
    // Not measured yet (-1) or nothing left counts as downloaded.
    assets->pendingAllRemoteAssetsSize[ZelAddressableManager::kRemoteAssetLabel_dinosaurMapMaterials] = -1;
    assets->pendingAllRemoteAssetsSize[ZelAddressableManager::kRemoteAssetLabel_primordialMapEventAssets] = 0;
    EXPECT_EQ(m->CheckMapChangePermission(Map::EarlyJurassicMap), P::CanChangeMap);
}

// Entering the theme only sends a request; the current map and its epoch stay as they are until
// the globe reports a load. Both reports below carry the number 5 and differ only in the kind of
// map: the first is ignored, and the second sets the Late Cretaceous.
TEST_F(PrimordialTest, EnteringTheThemeAsksForTheLastMapAndOnlyAPrimordialLoadChangesIt) {
    MapsHeard heard;
    heard.Listen();
    ZelPrimordialEarthManager* m = Make();
    zel::engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::HistoryEarth);
    EXPECT_TRUE(heard.asked.empty());
    zel::engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::PrimordialEarth);
    EXPECT_EQ(heard.asked, (std::vector<Map>{Map::LateTriassicMap}));
    EXPECT_EQ(m->CurrentMapEpochObject, nullptr);  // only the globe's report changes the map

    zel::engine::Signals::Get<LoadEarthMapEndedSignal>().Dispatch(ZelEarthGeoManagerTypes::eEarthMapType::KnowledgeMap, 5);
    EXPECT_EQ(m->CurrentGeochronologicMapType, Map::LateTriassicMap);
    zel::engine::Signals::Get<LoadEarthMapEndedSignal>().Dispatch(ZelEarthGeoManagerTypes::eEarthMapType::PrimordialEarthMap, 5);
    EXPECT_EQ(m->CurrentGeochronologicMapType, Map::LateCretaceousMap);
    EXPECT_EQ(m->CurrentMapEpochObject, units->allEpochs[3].get());
    EXPECT_EQ(heard.announced, (std::vector<Map>{Map::LateCretaceousMap}));
    zel::engine::Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::PrimordialEarth);
    EXPECT_EQ(heard.asked.back(), Map::LateCretaceousMap);
}

TEST_F(PrimordialTest, DelayedRequestsReachTheGlobeInTheOrderTheirDelaysEnd) {
    MapsHeard heard;
    heard.Listen();
    Make();
    zel::engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().Dispatch(Map::EarlyJurassicMap, 0.5f);
    zel::engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().Dispatch(Map::LateCretaceousMap, 0.2f);
    zel::engine::Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().Dispatch(Map::LateJurassicMap, 0.0f);  // no epoch: refused
    EXPECT_TRUE(heard.asked.empty());
    engine_->StepFrames(10, 0.1f);
    EXPECT_EQ(heard.asked, (std::vector<Map>{Map::LateCretaceousMap, Map::EarlyJurassicMap}));
}
