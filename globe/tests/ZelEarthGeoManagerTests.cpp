// The country layer and the skin switch of the earth geo manager on the sample frontier data.
#include "globe/ZelEarthGeoManager.h"

#include "content/ZelCountryPlaceData.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Text3D.h"
#include "frame/ZelSignals.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "globe/tests/GlobeTestSupport.h"

#include <filesystem>
#include <set>

using namespace zel;
using namespace zel::engine;
using eEarthMapType = ZelEarthGeoManager::eEarthMapType;

namespace {

// The asset is read from disk at the first call and the same pointer is handed out afterwards, so
// the managers of all tests share one object. A test that needs other countries builds its own
// asset instead of changing this one. A failed load is kept as null, which SetUp turns into a
// failure.
std::shared_ptr<ZelFrontierDataAsset> SampleFrontier() {
    static std::shared_ptr<ZelFrontierDataAsset> asset = [] {
        auto a = ZelFrontierDataAsset::LoadFromFile(std::filesystem::path(ZEL_SOURCE_DIR) / "data/ZelFrontierDataAsset.bin");
        return a ? std::make_shared<ZelFrontierDataAsset>(std::move(*a)) : nullptr;
    }();
    return asset;
}

// Reads the file anew at each call and returns a value, so a test may change sharedColors in its
// copy without touching the others. A missing or unreadable file gives a default setting instead
// of stopping the test.
CountryGeoColorSetting SampleColors() {
    auto text = files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data/CountryGeoColorSetting.json");
    auto setting = text ? CountryGeoColorSetting::FromJsonText(*text) : std::nullopt;
    return setting ? *setting : CountryGeoColorSetting{};
}

// The name is the identity the tests go by: MaterialOf and Halves read it back to tell which
// material ended up on a surface or on the globe.
std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->name = name;
    return m;
}

// A skin loader the test answers by hand: the requests it got and their actions.
struct FakeSkins {
    // A request stays in the list after it was answered, so a test can call its actions late,
    // singly or after a failure. Its position in the list is the number Deliver takes and the one
    // that shows in the material names.
    struct Request {
        eEarthMapType map;
        int index;
        ZelEarthGeoManager::HalfAction onHalf;
        ZelEarthGeoManager::FailAction onFailed;
    };
    std::vector<Request> requests;
    // Hands both halves of the request over at once (as for a pair loaded before).
    bool immediate = false;

    // Answers with true for the L half first, then false for the R half. The names carry the
    // request number, so "L2", "R2" on the globe proves that the pair came from the third request
    // and not from an earlier one for the same map. The request must exist, as at() throws
    // otherwise.
    void Deliver(size_t request) {
        requests.at(request).onHalf(true, Named(("L" + std::to_string(request)).c_str()));
        requests.at(request).onHalf(false, Named(("R" + std::to_string(request)).c_str()));
    }
};

// Writes starts and ends into one list, so that a test can compare their order as well as their
// number. An entry is kind, map value and index: the water map without an index starts as
// "start:16:-1".
struct MapJournal {
    MapJournal() {
        Signals::Get<LoadEarthMapStartedSignal>().AddListener(this, &MapJournal::Started);
        Signals::Get<LoadEarthMapEndedSignal>().AddListener(this, &MapJournal::Ended);
        Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().AddListener(this, &MapJournal::ExtraLines);
    }
    std::vector<std::string> entries;
    Color india, pakistan;

private:
    void Started(eEarthMapType m, int i) { entries.push_back("start:" + std::to_string(static_cast<int>(m)) + ":" + std::to_string(i)); }
    void Ended(eEarthMapType m, int i) { entries.push_back("end:" + std::to_string(static_cast<int>(m)) + ":" + std::to_string(i)); }
    void ExtraLines(const Color& a, const Color& b) {
        india = a;
        pakistan = b;
    }
};

class ZelEarthGeoManagerTest : public zel::testing::GlobeEngineTest {
protected:
    // Without the sample data the assertion fails here and the test body is not run, so the tests
    // need not check for it. The journal listens before a manager exists and therefore also hears
    // the switch that creating one starts.
    void SetUp() override {
        GlobeEngineTest::SetUp();
        ASSERT_TRUE(SampleFrontier());
        journal = std::make_unique<MapJournal>();
    }
    // Services set by the tests hold lambdas that refer to locals of the test body. They are
    // dropped here so that none is left for the next test to call.
    void TearDown() override {
        engine::Services::Clear();
        GlobeEngineTest::TearDown();
    }

    // The manager under a globe object, with its surfaces root and the globe mesh.
    ZelEarthGeoManager* MakeManager(CountryGeoColorSetting colors = SampleColors(), bool withMesh = true,
                                    std::shared_ptr<ZelFrontierDataAsset> frontier = SampleFrontier()) {
        GameObject* globe = Objects::Create("EarthGeoManager");
        GameObject* root = Objects::Create("Surfaces", &globe->GetTransform());
        root->SetLayer(9);
        if (withMesh) MakeMesh(globe);
        return globe->AddComponentWith<ZelEarthGeoManager>([&](ZelEarthGeoManager& m) {
            m.frontierDataAsset = frontier;
            m.countryColoringSetting = std::move(colors);
            m.hudMatCountry = Named("HUD");
            m.countryColoredAlphaMat = Named("ColoredAlpha");
            m.outlineMat = Named("Outline");
            m.surfacesRoot = root;
            // The set is looked up when the manager asks, not copied at creation, so a test can
            // still take a country's record away after MakeManager, as long as it does so before
            // the colouring.
            m.hooks.hasCountryRecord = [this](int index) { return !noRecord.count(index); };
            m.hooks.loadEarthMapMaterial = [this](eEarthMapType map, int index, ZelEarthGeoManager::HalfAction onHalf,
                                                  ZelEarthGeoManager::FailAction onFailed) {
                // The request is stored before it is answered because Deliver finds the actions by
                // their position in the list. With immediate set before MakeManager, even the
                // first request is answered while the manager is being created.
                skins.requests.push_back({map, index, std::move(onHalf), std::move(onFailed)});
                if (skins.immediate) skins.Deliver(skins.requests.size() - 1);
            };
        });
    }
    // The child must carry kEarthMeshName and hang under the globe object, which is how a mesh
    // added after the manager is still taken up by it.
    static MeshRenderer* MakeMesh(GameObject* globe) {
        GameObject* mesh = Objects::Create(ZelEarthGeoManager::kEarthMeshName, &globe->GetTransform());
        mesh->AddComponent<MeshFilter>();
        return mesh->AddComponent<MeshRenderer>();
    }
    // A missing object, renderer or material all read as "none", so a wrong surface shows up as a
    // text mismatch instead of a crash. ColorOf has no such fallback: call it on a surface already
    // known to exist and to have a material.
    static std::string MaterialOf(const GameObject* o) {
        const auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
        return r && r->SharedMaterial() ? r->SharedMaterial()->name : "none";
    }
    static Color ColorOf(const GameObject* o) { return o->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(Material::kColor); }
    // Gives the material names in slot order, the L half in slot 0 and the R half in slot 1. The
    // globe mesh must have been found by the manager before this is called.
    static std::vector<std::string> Halves(ZelEarthGeoManager* m) {
        std::vector<std::string> names;
        for (const auto& mat : m->EarthMeshRenderer()->SharedMaterials()) names.push_back(mat ? mat->name : "none");
        return names;
    }

    FakeSkins skins;
    std::set<int> noRecord;
    std::unique_ptr<MapJournal> journal;
};

}  // namespace

TEST_F(ZelEarthGeoManagerTest, PoliticalColouringGivesEveryRecordedCountryASurfaceAndNeighboursDistinctColours) {
    engine::LogCapture log;
    ZelEarthGeoManager* m = MakeManager();
    const int france = m->GetCountryGeoIndex("France");
    ASSERT_GE(france, 0);
    // France loses its record before the first colouring, so the loop below can check that a
    // country without one is passed over while its neighbours in the list are still coloured.
    noRecord.insert(france);
    EXPECT_FALSE(m->CanSwitchToGeographyEarthFast());
    m->ColorAllCountries();
    EXPECT_TRUE(m->CanSwitchToGeographyEarthFast());
    // The lower bound guards against a nearly empty build without tying the test to the exact
    // country count. The next line ties the reported number to the cache, which holds nothing else
    // yet.
    EXPECT_GT(m->LastSurfaceBuild().surfaces, 150);
    EXPECT_EQ(m->LastSurfaceBuild().surfaces, m->CachedSurfaceCount());

    const auto& countries = m->CollectedCountryGeoData();
    for (int i = 0; i < static_cast<int>(countries.size()); ++i) {
        // Surfaces are cached under country index * 1000 + region index: region 2 of country 37
        // has the key 37002. The keys stay distinct as long as a country has fewer than 1000
        // regions. The other tests use the same rule, with index * 1000 for the first region.
        const GameObject* surface = m->CachedSurface(i * 1000);
        if (i == france) {
            EXPECT_EQ(surface, nullptr) << "a country without record is not coloured";
            continue;
        }
        // Fewer than three points enclose no area, so no surface is demanded for such a country.
        if (countries[static_cast<size_t>(i)]->regions().front()->latlon().size() < 3) continue;
        ASSERT_NE(surface, nullptr) << countries[static_cast<size_t>(i)]->name();
        EXPECT_TRUE(surface->IsActiveSelf());
        EXPECT_EQ(surface->Name(), "Surf_" + countries[static_cast<size_t>(i)]->name() + "_" +
                                       std::to_string(countries[static_cast<size_t>(i)]->regions().front()->regionIndex));
        // The layer set on the surfaces root in MakeManager, which shows that surfaces take it
        // over from there.
        EXPECT_EQ(surface->Layer(), 9);
        EXPECT_EQ(MaterialOf(surface), "ColoredAlpha");
        EXPECT_EQ(ColorOf(surface), *m->RecordedColor(countries[static_cast<size_t>(i)]->name()));
        // Further regions hang under the first, so that hiding it hides the country.
        for (size_t r = 1; r < countries[static_cast<size_t>(i)]->regions().size(); ++r) {
            // A further region may lack a surface, so the parent is checked just where there is
            // one.
            const GameObject* more = m->CachedSurface(i * 1000 + static_cast<int>(r));
            if (more) { EXPECT_EQ(more->GetTransform().Parent(), &surface->GetTransform()); }
        }
    }
    const int chinaIndex = m->GetCountryGeoIndex("China");
    const GameObject* china = m->CachedSurface(chinaIndex * 1000 + m->GetCountryGeo(chinaIndex)->mainRegionIndex());
    ASSERT_NE(china, nullptr);
    // China is compared with a literal because its colour is the custom one from the settings. The
    // other countries are compared with the recorded colour, since theirs is picked during the
    // colouring.
    EXPECT_EQ(ColorOf(china), Color(0.97f, 0.56f, 0.47f, 1.0f));
    const Mesh* mesh = china->GetComponent<MeshRenderer>()->DrawnMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->IndexCount(), 300);
    EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size());

    // Neighbours never share a palette colour (the custom colour may match anything), except a
    // region drawn in its country's colour, whose neighbours differ from that country's colour too.
    const CountryGeoColorSetting setting = SampleColors();
    // Maps a name to the country whose colour it is drawn in: with Taiwan listed under China it
    // gives "China", and an unlisted name gives itself. Comparing owners instead of names keeps
    // two regions that share a colour on purpose out of the neighbour check.
    auto colourOwner = [&setting](const std::string& name) {
        const std::string* of = setting.FindSharedColorOf(name);
        return of ? *of : name;
    };
    int pairs = 0;
    for (const auto& entry : SampleFrontier()->countryNeighboursData) {
        const Color* a = m->RecordedColor(entry.countryName);
        if (!a || colourOwner(entry.countryName) == "China") continue;
        for (const auto& n : entry.neighbours) {
            const Color* b = m->RecordedColor(n);
            if (!b || colourOwner(n) == "China" || colourOwner(n) == colourOwner(entry.countryName)) continue;
            ++pairs;
            EXPECT_FALSE(*a == *b) << entry.countryName << " and " << n;
        }
    }
    // The skips above could leave nothing to compare. This bound makes sure that the neighbour
    // rule was really tested on a fair number of pairs.
    EXPECT_GT(pairs, 100);
    // The colouring sends these two colours with the extra lines signal, and the journal kept
    // them. They must be those recorded in the same colouring, or the lines would not match the
    // surfaces beside them.
    EXPECT_EQ(journal->india, *m->RecordedColor("India"));
    EXPECT_EQ(journal->pakistan, *m->RecordedColor("Pakistan"));

    // The build is logged once; colouring again reuses every surface.
    EXPECT_EQ(log.Count(LogLevel::Log, "political map: made " + std::to_string(m->LastSurfaceBuild().surfaces) + " country surfaces ("), 1);
    const int cached = m->CachedSurfaceCount();
    // The second call must find every key in the cache. The unchanged count and the single log
    // line over both calls together show that nothing was built again.
    m->ColorAllCountries();
    EXPECT_EQ(m->CachedSurfaceCount(), cached);
    EXPECT_EQ(log.Count(LogLevel::Log, "country surfaces ("), 1);
}

TEST_F(ZelEarthGeoManagerTest, RegionsListedAsSharingAColourTakeTheirCountrysColour) {
    CountryGeoColorSetting colors = SampleColors();
    // Atlantis is part of the list but of none of the checks below: its entry just must not
    // disturb the other three.
    colors.sharedColors = {{"Taiwan", "China"}, {"Hong Kong", "China"}, {"Macao", "China"}, {"Atlantis", "China"}};
    ZelEarthGeoManager* m = MakeManager(colors);
    m->ColorAllCountries();
    const Color china = *m->RecordedColor("China");
    for (const char* name : {"Taiwan", "Hong Kong", "Macao"}) {
        SCOPED_TRACE(name);
        const int index = m->GetCountryGeoIndex(name);
        ASSERT_GE(index, 0);
        ASSERT_NE(m->CachedSurface(index * 1000), nullptr);
        // Both places are checked, the material drawn and the recorded colour. The record matters
        // as well because ending a highlight restores the colour from it.
        EXPECT_EQ(ColorOf(m->CachedSurface(index * 1000)), china);
        EXPECT_EQ(*m->RecordedColor(name), china);
    }
}

TEST_F(ZelEarthGeoManagerTest, HighlightingAStateLightsItsRegionsAndEndingItGivesThemBackTheirColour) {
    auto* themes = Make<ZelEarthThemeManager>("Themes");
    Make<ZelGeographyEarthModeManager>("Modes");
    // Answering at once lets the knowledge pair finish during creation and the political pair
    // during the theme change, so a single Step is enough to reach the coloured political map.
    skins.immediate = true;
    CountryGeoColorSetting colors = SampleColors();
    colors.sharedColors = {{"Taiwan", "China"}, {"Hong Kong", "China"}, {"Macao", "China"}};
    ZelEarthGeoManager* m = MakeManager(colors);
    themes->SetTheme(eEarthTheme::GeographyEarth);
    Step();
    const int china = m->GetCountryGeoIndex("China");
    ASSERT_NE(m->HighlightCountryAllRegions(china, false), nullptr);
    // The part list holds the countries lit along with the highlighted one, not that country
    // itself: three entries for Taiwan, Hong Kong and Macao, and none for China.
    EXPECT_EQ(m->HighlightedPartIndices().size(), 3u);
    const Color chinaColour = *m->RecordedColor("China");
    for (const char* name : {"Taiwan", "Hong Kong", "Macao"}) {
        const int index = m->GetCountryGeoIndex(name);
        ASSERT_NE(m->CachedSurface(index * 1000), nullptr) << name;
        EXPECT_EQ(MaterialOf(m->CachedSurface(index * 1000)), "HUD") << name << " lights up with China";
    }
    // Japan is the counter-check: a highlight that lit all surfaces would pass the loop above and
    // fail here.
    EXPECT_NE(MaterialOf(m->CachedSurface(m->GetCountryGeoIndex("Japan") * 1000)), "HUD");
    m->TurnOffCountryHighlight();
    EXPECT_TRUE(m->HighlightedPartIndices().empty());
    for (const char* name : {"Taiwan", "Hong Kong", "Macao"}) {
        GameObject* surface = m->CachedSurface(m->GetCountryGeoIndex(name) * 1000);
        EXPECT_EQ(MaterialOf(surface), "ColoredAlpha") << name;
        EXPECT_EQ(ColorOf(surface), chinaColour) << name;
    }
    // Outside the political map the lit regions go away with the state.
    themes->SetTheme(eEarthTheme::KnowledgeEarth);
    Step();
    // The surfaces from the first colouring are still cached, so the highlight can show them again
    // although the political map is gone. Ending it must then hide the parts too, or they would
    // stay on a globe that shows no countries.
    ASSERT_NE(m->HighlightCountryAllRegions(china, false), nullptr);
    m->TurnOffCountryHighlight();
    EXPECT_FALSE(m->CachedSurface(m->GetCountryGeoIndex("Taiwan") * 1000)->IsActiveSelf());
}

TEST_F(ZelEarthGeoManagerTest, AHighlightCarriesTheHudMaterialAndAClosedOutlineAndEndsBackInItsColour) {
    auto* themes = Make<ZelEarthThemeManager>("Themes");
    auto* modes = Make<ZelGeographyEarthModeManager>("Modes");
    skins.immediate = true;
    ZelEarthGeoManager* m = MakeManager();
    themes->SetTheme(eEarthTheme::GeographyEarth);
    Step();
    ASSERT_EQ(modes->CurrentMode(), eGeographyEarthMode::PoliticalMapMode);
    ASSERT_EQ(m->CurrentMap(), eEarthMapType::PoliticalMap);
    std::vector<int> exits;
    // On writes through the pointer, so out has to be set before the listener is added and a
    // highlight can end. The collected indices show both that the exit was sent and how often.
    struct Exit : Component {
        std::vector<int>* out = nullptr;
        void On(int i) { out->push_back(i); }
    };
    auto* exitListener = Make<Exit>("exit");
    exitListener->out = &exits;
    m->OnCountryExit.AddListener(exitListener, &Exit::On);

    const int lesotho = m->GetCountryGeoIndex("Lesotho");
    const ZelRegionGeo& region = *m->GetCountryGeo(lesotho)->regions().front();
    GameObject* surface = m->HighlightCountryAllRegions(lesotho, true);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface, m->CachedSurface(lesotho * 1000)) << "the coloured surface is reused";
    EXPECT_EQ(MaterialOf(surface), "HUD");
    EXPECT_EQ(m->HighlightedCountryGeoIndex(), lesotho);
    // The outline is a child of the highlighted surface, so it turns and disappears together with
    // it.
    Transform* outline = surface->GetTransform().Find(ZelEarthGeoManager::kOutlineName);
    ASSERT_NE(outline, nullptr);
    const auto* outlineRenderer = outline->GetGameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(MaterialOf(&outline->GetGameObject()), "Outline");
    EXPECT_EQ(outlineRenderer->shadowCastingMode, ShadowCastingMode::Off);
    const Mesh* line = outlineRenderer->DrawnMesh();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetTopology(), MeshTopology::LineStrip);
    const auto indices = line->GetIndices();
    // A line strip does not close by itself, so the first index is repeated at the end. A ring of
    // n points needs n + 1 indices: four points give 0, 1, 2, 3, 0. The three checks below pin the
    // first index, the last one and the one before it.
    ASSERT_EQ(indices.size(), region.spherePoints().size() + 1);
    EXPECT_EQ(indices.front(), 0u);
    EXPECT_EQ(indices.back(), 0u);
    EXPECT_EQ(indices[indices.size() - 2], region.spherePoints().size() - 1);
    // The same highlight again is the same object; the point search now starts from it.
    EXPECT_EQ(m->HighlightCountryAllRegions(lesotho, true), surface);
    int country = -1, regionIndex = -1;
    // The vector is latitude first, then longitude. Lesotho is enclosed by South Africa, so a
    // point inside it is a good test that the inner country is found and not the one around it.
    const glm::vec3 maseru = ZelConversion::GetSpherePointFromLatLon(glm::vec2(-29.6f, 28.0f));
    EXPECT_TRUE(m->GetCountryUnderSpherePosition(maseru, country, regionIndex));
    EXPECT_EQ(country, lesotho);

    // Colouring again records new colours; the surfaces keep their first ones, and ending the
    // highlight shows the newly recorded colour.
    const int southAfrica = m->GetCountryGeoIndex("South Africa");
    const Color southAfricaFirst = ColorOf(m->CachedSurface(southAfrica * 1000));
    // Runs while Lesotho is highlighted. South Africa stands for the surfaces that are not: its
    // record may change, its drawn colour may not. The colour expected for Lesotho is read after
    // this call, because ending the highlight looks at the record of that moment and not at the
    // colour before the highlight.
    m->ColorAllCountries();
    EXPECT_EQ(ColorOf(m->CachedSurface(southAfrica * 1000)), southAfricaFirst);
    const Color second = *m->RecordedColor("Lesotho");
    m->TurnOffCountryHighlight();
    EXPECT_EQ(MaterialOf(surface), "ColoredAlpha");
    EXPECT_EQ(ColorOf(surface), second);
    EXPECT_TRUE(surface->IsActiveSelf());
    EXPECT_EQ(m->HighlightedCountryGeoIndex(), -1);
    // One exit, although the highlight was asked for twice and the colouring ran in between:
    // repeating a highlight does not end and begin it again.
    EXPECT_EQ(exits, std::vector<int>{lesotho});

    // Outside the political map the highlight goes away; outside the list nothing is made.
    EXPECT_EQ(m->HighlightCountryAllRegions(-1, false), nullptr);
    EXPECT_EQ(m->HighlightCountryAllRegions(static_cast<int>(m->CollectedCountryGeoData().size()), false), nullptr);
    themes->SetTheme(eEarthTheme::KnowledgeEarth);
    Step();
    GameObject* again = m->HighlightCountryAllRegions(lesotho, false);
    ASSERT_EQ(again, surface);
    EXPECT_TRUE(surface->IsActiveSelf());
    // The outline made for the first highlight is kept and switched off, not destroyed, which is
    // why the pointer found earlier can still be asked here. A highlight without outline therefore
    // has to hide it actively.
    EXPECT_FALSE(outline->GetGameObject().IsActiveSelf()) << "a highlight without outline hides the kept one";
    m->TurnOffCountryHighlight();
    EXPECT_FALSE(surface->IsActiveSelf());
}

TEST_F(ZelEarthGeoManagerTest, AKnowledgeMarkerHighlightsItsCountryExceptIsrael) {
    ZelCountryPlaceData japan, israel;
    japan.nameEN = "Japan";
    israel.nameEN = "Israel";
    ZelPlaceData* selected = nullptr;
    engine::Services::Set(&ZelEarthGeoManagerServices::placeOfMarker, [&selected](ZelPlaceMarker*) { return selected; });
    ZelEarthGeoManager* m = MakeManager();
    auto* marker = reinterpret_cast<ZelPlaceMarker*>(&japan);
    // The selection data is declared only (its owner lives above the globe) and never read here.
    alignas(16) unsigned char dataStorage[64] = {};
    auto* data = reinterpret_cast<ZelSelectionEventData*>(dataStorage);
    // The place is set before the signal goes out because the manager asks the placeOfMarker
    // service for it while the signal is handled. The service ignores which marker it is given, so
    // selected alone decides the country.
    auto select = [&](ZelPlaceData* place, ZelPlaceMarker* which) {
        selected = place;
        Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(which, false, *data);
    };
    select(&japan, marker);
    EXPECT_EQ(m->HighlightedCountryGeoIndex(), m->GetCountryGeoIndex("Japan"));
    EXPECT_EQ(MaterialOf(m->HighlightedSurface()), "HUD");
    // A highlight that comes from a marker has no outline child, unlike one asked for with true as
    // the second argument.
    EXPECT_EQ(m->HighlightedSurface()->GetTransform().Find(ZelEarthGeoManager::kOutlineName), nullptr);
    // Selecting Israel does not just skip the new highlight, it also ends the one of Japan. Japan
    // is then selected again so that the deselection with a null marker has something to end.
    select(&israel, marker);
    EXPECT_EQ(m->HighlightedCountryGeoIndex(), -1);
    select(&japan, marker);
    select(nullptr, nullptr);
    EXPECT_EQ(m->HighlightedCountryGeoIndex(), -1);
}

TEST_F(ZelEarthGeoManagerTest, TheCountryUnderAWorldPointFollowsTheGlobesTurn) {
    ZelEarthGeoManager* m = MakeManager();
    // With the globe turned, local and world points differ, so the lookup succeeds only if the
    // manager takes the world point back into the globe's own space first.
    m->GetGameObject().GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    const glm::vec3 moscowLocal = ZelConversion::GetSpherePointFromLatLon(glm::vec2(55.75f, 37.62f));
    const glm::vec3 world = m->GetGameObject().GetTransform().TransformPoint(moscowLocal);
    int country = -1, region = -1;
    ASSERT_TRUE(m->GetCountryUnderWorldPosition(world, country, region));
    EXPECT_EQ(m->CollectedCountryGeoData()[static_cast<size_t>(country)]->name(), "Russia");
    // Unturned, the same point lies in the Gulf of Alaska.
    EXPECT_FALSE(m->GetCountryUnderWorldPosition(moscowLocal, country, region));
    const glm::vec3 atlantic = m->GetGameObject().GetTransform().TransformPoint(ZelConversion::GetSpherePointFromLatLon(glm::vec2(30.0f, -40.0f)));
    EXPECT_FALSE(m->GetCountryUnderWorldPosition(atlantic, country, region));
    // A miss writes -1 into the output instead of leaving an earlier country in it, so callers may
    // reuse the variable.
    EXPECT_EQ(country, -1);
}

TEST_F(ZelEarthGeoManagerTest, SkinSwitchesLoadOnlyWhatIsNotShownAndEndWhenBothHalvesAreOn) {
    ZelEarthGeoManager* m = MakeManager();
    // Creation asks for the knowledge pair; the scene waits for it.
    ASSERT_EQ(skins.requests.size(), 1u);
    EXPECT_EQ(skins.requests[0].map, eEarthMapType::KnowledgeMap);
    EXPECT_FALSE(m->HasInitialized());
    skins.Deliver(0);
    Step();
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::KnowledgeMap);
    EXPECT_TRUE(m->HasInitialized());
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L0", "R0"}));

    // The rows build on each other: each starts with the map the previous loading row left on the
    // globe, so their order matters. An index of -1 means none is given, which the month and epoch
    // maps refuse and the other maps accept.
    struct Row {
        const char* name;
        eEarthMapType map;
        int index;
        bool loads;
    };
    const Row rows[] = {
        {"the map shown", eEarthMapType::KnowledgeMap, -1, false},
        {"month 5", eEarthMapType::TweleveMonthsMap, 5, true},
        {"month 3 while month 5 is shown", eEarthMapType::TweleveMonthsMap, 3, true},
        {"the month map without a month", eEarthMapType::TweleveMonthsMap, -1, false},
        {"an epoch map without an epoch", eEarthMapType::PrimordialEarthMap, -1, false},
        {"the night map", eEarthMapType::NightViewMap, -1, true},
        {"the night map again", eEarthMapType::NightViewMap, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        journal->entries.clear();
        // The list size before the call is also the position of the request this row may add,
        // which is what Deliver(before) relies on.
        const size_t before = skins.requests.size();
        EXPECT_EQ(m->SetMap(row.map, row.index), row.loads);
        ASSERT_EQ(skins.requests.size(), before + (row.loads ? 1 : 0));
        if (!row.loads) {
            EXPECT_TRUE(journal->entries.empty());
            continue;
        }
        EXPECT_EQ(skins.requests.back().index, row.index);
        // Frames alone must not end a switch. After three of them without an answer, the journal
        // still holds just the start entry.
        Step(3);
        EXPECT_TRUE(m->IsSwitchingMap());
        EXPECT_EQ(journal->entries.size(), 1u) << "no end before the halves";
        skins.Deliver(before);
        Step();
        EXPECT_FALSE(m->IsSwitchingMap());
        EXPECT_EQ(m->CurrentMap(), row.map);
        const std::string tag = std::to_string(static_cast<int>(row.map)) + ":" + std::to_string(row.index);
        // The end must carry the same map and index as the start. For month 3 this tells it apart
        // from month 5, since both have the same map value.
        EXPECT_EQ(journal->entries, (std::vector<std::string>{"start:" + tag, "end:" + tag}));
    }
}

TEST_F(ZelEarthGeoManagerTest, HalvesOfASupersededSwitchAreDroppedAndAFailedLoadStillEndsTheSwitch) {
    engine::LogCapture log;
    ZelEarthGeoManager* m = MakeManager();
    skins.Deliver(0);
    Step();
    journal->entries.clear();
    m->SetMap(eEarthMapType::WaterMap, -1);     // request 1
    m->SetMap(eEarthMapType::HistoryMap, -1);   // request 2 replaces it
    // The two halves of the replaced request arrive on either side of the full pair of the new
    // one, covering both orders. If either were accepted, the globe would show a water half beside
    // a history half.
    skins.requests[1].onHalf(true, Named("waterL"));
    skins.Deliver(2);
    skins.requests[1].onHalf(false, Named("waterR"));
    Step();
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L2", "R2"})) << "two maps never mix on the globe";
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::HistoryMap);
    // Both switches end, each with its own signal.
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"start:16:-1", "start:64:-1", "end:16:-1", "end:64:-1"}));

    // A failed load keeps the halves and the current map, logs, and ends the switch.
    journal->entries.clear();
    m->SetMap(eEarthMapType::SatelliteMap, -1);
    skins.requests.back().onFailed("missing reference");
    Step();
    EXPECT_FALSE(m->IsSwitchingMap());
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L2", "R2"}));
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::HistoryMap);
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"start:4:-1", "end:4:-1"}));
    // One warning in the whole test: the replaced water switch does not count as a failed load,
    // the satellite one does.
    EXPECT_EQ(log.Count(LogLevel::Warning, "did not load"), 1);
}

// The two halves on the globe always belong to one map: a switch whose second half fails takes
// its first half back off, also when the half of a replaced switch came in between.
TEST_F(ZelEarthGeoManagerTest, AFailedSecondHalfTakesTheFirstHalfBackOff) {
    ZelEarthGeoManager* m = MakeManager();
    skins.Deliver(0);
    Step();
    ASSERT_EQ(Halves(m), (std::vector<std::string>{"L0", "R0"}));

    m->SetMap(eEarthMapType::NightViewMap, -1);
    // The Step after this half gives it the chance to go onto the globe before the failure
    // arrives. Without it the test could pass with nothing to take back.
    skins.requests.back().onHalf(true, Named("nightL"));
    Step();
    skins.requests.back().onFailed("missing reference");
    Step(2);
    EXPECT_FALSE(m->IsSwitchingMap());
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::KnowledgeMap);
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L0", "R0"}));

    // A half of a replaced switch, then the failure of the one that replaced it.
    m->SetMap(eEarthMapType::WaterMap, -1);
    // The pair to return to is the last complete one, L0 and R0. A manager that remembered what
    // was on the globe when the history switch began could bring back waterR here.
    skins.requests.back().onHalf(false, Named("waterR"));
    Step();
    m->SetMap(eEarthMapType::HistoryMap, -1);
    skins.requests.back().onFailed("offline");
    // A half handed over after the failure stays off too.
    skins.requests.back().onHalf(true, Named("historyL"));
    Step(2);
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::KnowledgeMap);
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L0", "R0"}));
}

// Choosing the map shown while another skin is still loading switches back: the last choice wins,
// with the political map's country colours.
TEST_F(ZelEarthGeoManagerTest, TheMapShownChosenWhileAnotherLoadsWins) {
    ZelEarthGeoManager* m = MakeManager();
    skins.Deliver(0);
    Step();
    ASSERT_TRUE(m->SetMap(eEarthMapType::PoliticalMap, -1));
    skins.Deliver(1);
    Step();
    ASSERT_EQ(m->CurrentMap(), eEarthMapType::PoliticalMap);

    // Requests so far are 0 for knowledge and 1 for political; this call adds 2 for night. The
    // political map is then accepted although it is still the current one, because the pending
    // target counts, and becomes request 3. The third call finds that target already set and adds
    // nothing, which gives four in all.
    EXPECT_TRUE(m->SetMap(eEarthMapType::NightViewMap, -1));
    EXPECT_TRUE(m->SetMap(eEarthMapType::PoliticalMap, -1)) << "the night load is still running";
    EXPECT_FALSE(m->SetMap(eEarthMapType::PoliticalMap, -1)) << "the political map is coming already";
    ASSERT_EQ(skins.requests.size(), 4u);
    skins.Deliver(2);  // the night pair comes late
    skins.Deliver(3);
    Step(2);
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::PoliticalMap);
    // The pair is that of request 3 and not the L1, R1 of the first political load: switching back
    // goes through a load of its own, and the late night pair from request 2 is dropped.
    EXPECT_EQ(Halves(m), (std::vector<std::string>{"L3", "R3"}));
    const int china = m->GetCountryGeoIndex("China");
    const GameObject* surface = m->CachedSurface(china * 1000 + m->GetCountryGeo(china)->mainRegionIndex());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->IsActiveSelf()) << "the countries are coloured again";
}

TEST_F(ZelEarthGeoManagerTest, WithoutTheKnowledgePairTheSceneStartsAnywayAndHalvesWaitForTheMesh) {
    engine::LogCapture log;
    // Made without a globe mesh. The scene must count as initialized once the first load has
    // failed, or it would wait for good for a pair that never comes.
    ZelEarthGeoManager* failing = MakeManager(SampleColors(), false);
    skins.requests[0].onFailed("offline");
    Step();
    EXPECT_TRUE(failing->HasInitialized());
    EXPECT_EQ(journal->entries, (std::vector<std::string>{"start:1:-1", "end:1:-1"}));

    // A half that comes before the globe mesh waits for it, frame by frame.
    journal->entries.clear();
    failing->SetMap(eEarthMapType::NightViewMap, -1);
    skins.Deliver(1);
    // Both halves are in hand, yet there is no renderer to put them on. Five frames show that the
    // switch stays open instead of ending with nothing shown.
    Step(5);
    EXPECT_TRUE(failing->IsSwitchingMap());
    // Once the mesh appears, the waiting halves go on without a new request: the names are still
    // those of request 1.
    MeshRenderer* mesh = MakeMesh(&failing->GetGameObject());
    Step(2);
    EXPECT_FALSE(failing->IsSwitchingMap());
    EXPECT_EQ(failing->EarthMeshRenderer(), mesh);
    EXPECT_EQ(Halves(failing), (std::vector<std::string>{"L1", "R1"}));
}

TEST_F(ZelEarthGeoManagerTest, AModeChangeEndsWithItsSkinSwitchAndAtOnceWhenTheMapIsShown) {
    auto* themes = Make<ZelEarthThemeManager>("Themes");
    auto* modes = Make<ZelGeographyEarthModeManager>("Modes");
    ZelEarthGeoManager* m = MakeManager();
    std::vector<int> ended;
    // Keeps the ended modes as numbers so that order and repetition can be compared at once. In
    // this test 0 is the political mode and 4 the twelve-months mode.
    struct Ended : Component {
        std::vector<int>* out = nullptr;
        void On(eGeographyEarthMode mode) { out->push_back(static_cast<int>(mode)); }
    };
    auto* listener = Make<Ended>("ended");
    listener->out = &ended;
    Signals::Get<GeographyEarthModeChangeEndedSignal>().AddListener(listener, &Ended::On);
    skins.Deliver(0);
    Step();

    // Entering the geography theme switches to the political map through the mode reset.
    themes->SetTheme(eEarthTheme::GeographyEarth);
    ASSERT_EQ(skins.requests.size(), 2u);
    EXPECT_EQ(skins.requests[1].map, eEarthMapType::PoliticalMap);
    // Half a second passes with request 1 unanswered. The mode change has to stay open that long,
    // since its end is tied to the skin and not to a timer.
    StepSeconds(0.5f);
    EXPECT_TRUE(ended.empty()) << "the mode change waits for the skin";
    skins.Deliver(1);
    StepSeconds(0.2f);
    EXPECT_EQ(ended, std::vector<int>{0});

    // The political mode chosen again starts no switch and still ends.
    modes->SetCurrentMode(eGeographyEarthMode::PoliticalMapMode);
    StepSeconds(0.2f);
    EXPECT_EQ(skins.requests.size(), 2u);
    EXPECT_EQ(ended, (std::vector<int>{0, 0}));

    // The twelve-months mode loads nothing itself; the month selector's first switch ends it.
    journal->entries.clear();
    modes->SetCurrentMode(eGeographyEarthMode::TwelveMonthsMapMode);
    StepSeconds(0.3f);
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_EQ(ended.size(), 2u);
    // The selector's month 0 produces request 2. When its pair is on, the mode change that has
    // been open since the mode was set ends with value 4.
    Signals::Get<TwelveMonthsSelectorIndexChangedSignal>().Dispatch(0);
    skins.Deliver(2);
    StepSeconds(0.2f);
    EXPECT_EQ(ended, (std::vector<int>{0, 0, 4}));

    // A second mode change before the first one's switch finished: the first completion runs
    // first instead of being lost, and both changes end.
    modes->SetCurrentMode(eGeographyEarthMode::NightMapMode);
    modes->SetCurrentMode(eGeographyEarthMode::WaterMapMode);
    skins.Deliver(4);
    StepSeconds(0.3f);
    EXPECT_EQ(modes->BusyCount(), 0);
    EXPECT_EQ(ended.size(), 5u);
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::WaterMap);
}

TEST_F(ZelEarthGeoManagerTest, CountryLabelsTakeTheirNameSizeAndPlaceOnceEach) {
    // A record per country of the list in use, "Atlantis" standing in for one without coarse outline.
    std::vector<std::unique_ptr<ZelCountryPlaceData>> records;
    std::vector<ZelCountryPlaceData*> all;
    GameObject* labels = Objects::Create("Labels");
    ZelEarthGeoManager* m = MakeManager();
    m->labelTextsRoot = labels;
    const auto& countries = m->CollectedCountryGeoData();
    for (size_t i = 0; i < countries.size(); ++i) {
        auto r = std::make_unique<ZelCountryPlaceData>();
        r->nameEN = countries[i]->name();
        // The id and the label text both carry the country's index, so the checks can find the
        // label of country i as "CountryLabel_c<i>" and see that it got the text of its own
        // record.
        r->itemID = "c" + std::to_string(i);
        r->NameCN = "国" + std::to_string(i);
        records.push_back(std::move(r));
    }
    const int japan = m->GetCountryGeoIndex("Japan");
    const int lesotho = m->GetCountryGeoIndex("Lesotho");
    // The outline is looked up by the record's English name, so renaming the record takes
    // Lesotho's label away while its index stays valid.
    records[static_cast<size_t>(lesotho)]->nameEN = "Atlantis";
    auto extra = std::make_unique<ZelCountryPlaceData>();
    extra->nameEN = "Spratly";
    extra->itemID = "spratly";
    extra->NameCN = "南沙群岛";
    extra->OnlyForGeoPoliticalMap = true;
    extra->latitude = 10.0f;
    extra->longitude = 114.0f;
    for (auto& r : records) all.push_back(r.get());
    all.push_back(extra.get());
    // Indexed in the same order as the collected countries and null outside that range. The
    // Spratly record is not reachable here; it comes in through allCountryRecords alone.
    m->hooks.countryRecord = [&records](int i) { return i >= 0 && i < static_cast<int>(records.size()) ? records[static_cast<size_t>(i)].get() : nullptr; };
    m->hooks.allCountryRecords = [&all] { return all; };
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    // The second entry belongs to no record: it must create no label, which the exact label count
    // below would reveal.
    m->countryLabelsTransformOverrides = {{"China", glm::vec3(0.1f, 0.2f, 0.3f), glm::vec2(7, 3), turned},
                                          {"Nowhere", glm::vec3(1), glm::vec2(1), turned}};
    std::vector<std::string> itemsGiven;
    engine::Services::Set(&ZelEarthGeoManagerServices::onCountryLabelMade, [&itemsGiven](GameObject&, ZelCountryPlaceData* r) { itemsGiven.push_back(r->itemID); });

    m->DrawCountryLabelTexts();
    engine::Services::Set(&ZelEarthGeoManagerServices::onCountryLabelMade, nullptr);
    auto label = [&](const std::string& id) -> GameObject* {
        Transform* t = labels->GetTransform().Find("CountryLabel_" + id);
        return t ? &t->GetGameObject() : nullptr;
    };
    // A label per record with a coarse outline (small countries have none), plus the Spratly record.
    int withOutline = 0;
    for (const auto& r : records) withOutline += m->Countries().GetLowResCountryGeo(r->nameEN) ? 1 : 0;
    const int count = labels->GetTransform().ChildCount();
    EXPECT_GT(withOutline, 150);
    // The one extra is the Spratly record, which gets a label without an outline because it is
    // marked for the political map only.
    EXPECT_EQ(count, withOutline + 1);
    EXPECT_EQ(itemsGiven.size(), static_cast<size_t>(count));
    EXPECT_EQ(label("c" + std::to_string(lesotho)), nullptr) << "no coarse outline, no label";

    // Largest font sizes run on in size order from each listed country to the next.
    const auto& order = m->Countries().CountriesBySize();
    // The order runs from small to large. The size starts at 30 and changes when a listed country
    // is reached, which then holds for the unlisted ones after it. If the second of three
    // countries were listed with 40, they would get 30, 40 and 40. Countries without a label are
    // skipped before the list is looked at.
    float expected = 30.0f;
    bool sawJapan = false;
    for (const int i : order) {
        const std::string& name = countries[static_cast<size_t>(i)]->name();
        if (i == lesotho || !m->Countries().GetLowResCountryGeo(name)) continue;
        for (const auto& [listed, size] : ZelEarthGeoManager::kCountryLabelTextMaxSize)
            if (listed == name) expected = size;
        sawJapan = sawJapan || i == japan;
        GameObject* l = label("c" + std::to_string(i));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_FLOAT_EQ(l->GetComponent<Text3D>()->FontSizeMax(), expected) << name;
        EXPECT_EQ(l->GetComponent<Text3D>()->Text(), "国" + std::to_string(i));
    }
    // Makes sure that the loop did reach an ordinary country and did not skip its way through the
    // order.
    EXPECT_TRUE(sawJapan);
    for (const int i : order) {
        if (!label("c" + std::to_string(i))) continue;
        EXPECT_FLOAT_EQ(label("c" + std::to_string(i))->GetComponent<Text3D>()->FontSizeMax(), 30.0f) << "the smallest labelled country";
        break;
    }

    // A label faces the globe's centre from its place on the sphere.
    const int brazil = m->GetCountryGeoIndex("Brazil");
    const Transform& b = label("c" + std::to_string(brazil))->GetTransform();
    // The label sits on the sphere of radius 0.5. Its local Z axis points at the centre, so the
    // product with the inward direction is 1.
    EXPECT_NEAR(glm::length(b.LocalPosition()), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::dot(b.LocalRotation() * glm::vec3(0, 0, 1), -glm::normalize(b.LocalPosition())), 1.0f, 1e-4f);
    // Russia is placed and sized by its main region.
    const ZelRegionGeo& russia = *m->GetCountryGeo("Russia")->mainRegion();
    GameObject* russiaLabel = label("c" + std::to_string(m->GetCountryGeoIndex("Russia")));
    EXPECT_NEAR(glm::distance(russiaLabel->GetTransform().LocalPosition(), russia.sphereCenter()), 0.0f, 1e-5f);
    // The width is taken without its sign and widened by the factor 1.3: a billboard width of -2
    // would give 2.6. Just the main region counts, so Russia's other regions do not stretch the
    // label.
    EXPECT_NEAR(russiaLabel->GetComponent<Text3D>()->RectSize().x, std::abs(russia.rect2Dbillboard().width) * 1.3f, 1e-3f);
    // The override replaces position, rotation and size.
    const GameObject* china = label("c" + std::to_string(m->GetCountryGeoIndex("China")));
    EXPECT_EQ(china->GetTransform().LocalPosition(), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_NEAR(glm::dot(china->GetTransform().LocalRotation(), turned), 1.0f, 1e-5f);
    EXPECT_EQ(china->GetComponent<Text3D>()->RectSize(), glm::vec2(7, 3));
    // A political-map-only record stands at its own latitude and longitude.
    const GameObject* spratly = label("spratly");
    ASSERT_NE(spratly, nullptr);
    // This record has no coarse outline to give it a centre, so its place comes from its own
    // coordinates, latitude 10 and longitude 114.
    EXPECT_NEAR(glm::distance(spratly->GetTransform().LocalPosition(), ZelConversion::GetSpherePointFromLatLon(glm::vec2(10.0f, 114.0f))),
                0.0f, 1e-5f);
    EXPECT_EQ(spratly->GetComponent<Text3D>()->Text(), "南沙群岛");

    // A second call shows the labels again and makes none.
    labels->SetActive(false);
    m->DrawCountryLabelTexts();
    EXPECT_TRUE(labels->IsActiveSelf());
    EXPECT_EQ(labels->GetTransform().ChildCount(), count);
}

TEST_F(ZelEarthGeoManagerTest, EachThemeAsksForItsSkinAndHidesTheCountries) {
    auto* themes = Make<ZelEarthThemeManager>("Themes");
    Make<ZelGeographyEarthModeManager>("Modes");
    skins.immediate = true;
    ZelEarthGeoManager* m = MakeManager();
    Step();
    themes->SetTheme(eEarthTheme::GeographyEarth);
    StepSeconds(0.3f);
    ASSERT_EQ(m->CurrentMap(), eEarthMapType::PoliticalMap);
    // The same object is watched through all rows. The surfaces stay cached when a theme hides
    // them, so the pointer remains good and the return to geography must switch this very surface
    // on again.
    GameObject* japan = m->CachedSurface(m->GetCountryGeoIndex("Japan") * 1000);
    ASSERT_NE(japan, nullptr);

    struct Row {
        const char* name;
        eEarthTheme theme;
        eEarthMapType asked;  // None: no load
        eEarthMapType shown;
    };
    // The rows run in sequence on one manager. That is why the primordial row, which loads
    // nothing, still shows the history map of the row before it.
    const Row rows[] = {
        {"history", eEarthTheme::HistoryEarth, eEarthMapType::HistoryMap, eEarthMapType::HistoryMap},
        // The epoch map waits for the primordial earth to name an epoch.
        {"primordial", eEarthTheme::PrimordialEarth, eEarthMapType::None, eEarthMapType::HistoryMap},
        {"knowledge", eEarthTheme::KnowledgeEarth, eEarthMapType::KnowledgeMap, eEarthMapType::KnowledgeMap},
        {"geography", eEarthTheme::GeographyEarth, eEarthMapType::PoliticalMap, eEarthMapType::PoliticalMap},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = skins.requests.size();
        themes->SetTheme(row.theme);
        StepSeconds(0.3f);
        // A theme change must finish even when it asks for no skin, as in the primordial row.
        EXPECT_EQ(themes->BusyCount(), 0);
        if (row.asked == eEarthMapType::None) {
            EXPECT_EQ(skins.requests.size(), before);
        } else {
            ASSERT_EQ(skins.requests.size(), before + 1);
            EXPECT_EQ(skins.requests.back().map, row.asked);
        }
        EXPECT_EQ(m->CurrentMap(), row.shown);
        EXPECT_EQ(japan->IsActiveSelf(), row.theme == eEarthTheme::GeographyEarth);
    }
    // An epoch asked for by the primordial earth loads its pair.
    themes->SetTheme(eEarthTheme::PrimordialEarth);
    StepSeconds(0.3f);
    // The epoch number is handed through as the skin index: 3 in the signal becomes index 3 in the
    // request.
    Signals::Get<PrimordialThemeWillChangeMapNowSignal>().Dispatch(static_cast<ePrimordialEarthGeochronologicMapType>(3));
    Step();
    EXPECT_EQ(skins.requests.back().map, eEarthMapType::PrimordialEarthMap);
    EXPECT_EQ(skins.requests.back().index, 3);
    EXPECT_EQ(m->CurrentMap(), eEarthMapType::PrimordialEarthMap);
}

TEST_F(ZelEarthGeoManagerTest, ARegionTheTriangulationRefusesGetsNoSurfaceAndOneLogLine) {
    engine::LogCapture log;
    // Builds a region with the box and centre that follow from its ring: corners from 0 to 10 give
    // the centre (5, 5). The ring must not be empty, because the box starts from its first point.
    auto region = [](int index, std::vector<glm::vec2> ring) {
        SerializedRegionGeoData r(index);
        r.latlon = std::move(ring);
        r.min = r.max = r.latlon.front();
        for (const glm::vec2 p : r.latlon) r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
        r.latlonCenter = (r.min + r.max) * 0.5f;
        return r;
    };
    auto country = [](const char* name, std::vector<SerializedRegionGeoData> regions) {
        SerializedCountryGeoData c(name, "Nowhere");
        c.regions = std::move(regions);
        c.min = c.regions.front().min;
        c.max = c.regions.front().max;
        return c;
    };
    auto asset = std::make_shared<ZelFrontierDataAsset>();
    // The rings of Bowtie and of the second Square region run along both diagonals and cross
    // themselves, the first at (5, 5), so they cannot be triangulated. The first Square region is
    // a plain ring, which puts a good and a refused region in one country.
    asset->hiResCountryGeoData = {country("Bowtie", {region(0, {{0, 0}, {10, 10}, {10, 0}, {0, 10}})}),
                                  country("Square", {region(0, {{20, 20}, {20, 30}, {30, 30}, {30, 20}}),
                                                     region(1, {{40, 40}, {50, 50}, {50, 40}, {40, 50}})})};
    asset->lowResCountryGeoData = asset->hiResCountryGeoData;
    ZelEarthGeoManager* m = MakeManager(SampleColors(), true, asset);
    m->ColorAllCountries();
    const int bowtie = m->GetCountryGeoIndex("Bowtie"), square = m->GetCountryGeoIndex("Square");
    EXPECT_EQ(m->CachedSurface(bowtie * 1000), nullptr);
    ASSERT_NE(m->CachedSurface(square * 1000), nullptr) << "the rest carries on";
    EXPECT_EQ(m->CachedSurface(square * 1000 + 1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "gets no surface"), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Surf_Bowtie_0 gets no surface"), 1);
    // Neither colouring again nor a highlight tries the refused regions a second time.
    m->ColorAllCountries();
    // Bowtie has no region left to show, so the highlight returns null. Square still has its first
    // one and can be highlighted. The warning count stays at two because a refusal is remembered.
    EXPECT_EQ(m->HighlightCountryAllRegions(bowtie, true), nullptr);
    EXPECT_NE(m->HighlightCountryAllRegions(square, true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "gets no surface"), 2);
}

// Once the scene is under way the first colouring's surfaces are built in the background: the
// colouring then gives the surfaces, the meshes and the log lines it gives without it.
TEST_F(ZelEarthGeoManagerTest, TheBackgroundBuildGivesTheSurfacesTheColouringMakesAtOnce) {
    // Copies the vertices and indices out of the main region's mesh, since the first manager is
    // destroyed before the comparison. A missing surface gives two empty lists, so equality alone
    // proves nothing; the check that China is not empty covers that.
    auto meshOf = [](ZelEarthGeoManager* m, const char* name) {
        const int index = m->GetCountryGeoIndex(name);
        const GameObject* surface = m->CachedSurface(index * 1000 + m->GetCountryGeo(index)->mainRegionIndex());
        const Mesh* mesh = surface ? surface->GetComponent<MeshRenderer>()->DrawnMesh() : nullptr;
        std::pair<std::vector<Vec3>, std::vector<std::uint32_t>> out;
        if (mesh) {
            out.first = mesh->Vertices();
            const auto indices = mesh->GetIndices();
            out.second.assign(indices.begin(), indices.end());
        }
        return out;
    };
    ZelEarthGeoManager* atOnce = MakeManager();
    atOnce->ColorAllCountries();
    const int surfaces = atOnce->CachedSurfaceCount();
    const auto china = meshOf(atOnce, "China"), chile = meshOf(atOnce, "Chile");
    ASSERT_FALSE(china.first.empty());
    // The first manager is removed and given a frame to go before the second is made, so that the
    // state signal and the log below concern the second one alone.
    Objects::Destroy(&atOnce->GetGameObject());
    Step();

    engine::LogCapture log;
    ZelEarthGeoManager* background = MakeManager();
    // Reaching InProgress is what lets the background build begin; the first manager coloured
    // without it and serves as the reference.
    Signals::Get<GameStateSet>().Dispatch(eZelGameState::InProgress);
    // A highlight before the colouring takes its region from the build, or makes it at once.
    EXPECT_NE(background->HighlightCountryAllRegions(background->GetCountryGeoIndex("Chile"), true), nullptr);
    background->ColorAllCountries();
    EXPECT_EQ(background->CachedSurfaceCount(), surfaces);
    EXPECT_EQ(meshOf(background, "China"), china);
    EXPECT_EQ(meshOf(background, "Chile"), chile);
    // Taking Chile's surface early must not add a second build message: the colouring still
    // reports once.
    EXPECT_EQ(log.Count(LogLevel::Log, "political map: made "), 1);
}

TEST_F(ZelEarthGeoManagerTest, ARegionTheBackgroundBuildRefusesIsLoggedOnceWhenAskedFor) {
    engine::LogCapture log;
    SerializedRegionGeoData bowtie(0), square(0);
    bowtie.latlon = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    square.latlon = {{20, 20}, {20, 30}, {30, 30}, {30, 20}};
    auto asset = std::make_shared<ZelFrontierDataAsset>();
    for (auto [name, region] : {std::pair{"Bowtie", bowtie}, std::pair{"Square", square}}) {
        region.min = region.max = region.latlon.front();
        for (const glm::vec2 p : region.latlon) region.min = glm::min(region.min, p), region.max = glm::max(region.max, p);
        region.latlonCenter = (region.min + region.max) * 0.5f;
        SerializedCountryGeoData c(name, "Nowhere");
        c.regions = {region};
        c.min = region.min;
        c.max = region.max;
        asset->hiResCountryGeoData.push_back(c);
    }
    asset->lowResCountryGeoData = asset->hiResCountryGeoData;
    ZelEarthGeoManager* m = MakeManager(SampleColors(), true, asset);
    Signals::Get<GameStateSet>().Dispatch(eZelGameState::InProgress);
    // The refusal may already be known to the background build, but it is reported when the region
    // is asked for. The two colourings and the highlight below ask three times and must give one
    // warning together.
    EXPECT_EQ(log.Count(LogLevel::Warning, "gets no surface"), 0) << "nothing is said before the region is asked for";
    m->ColorAllCountries();
    m->ColorAllCountries();
    EXPECT_EQ(m->HighlightCountryAllRegions(m->GetCountryGeoIndex("Bowtie"), true), nullptr);
    EXPECT_NE(m->CachedSurface(m->GetCountryGeoIndex("Square") * 1000), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Surf_Bowtie_0 gets no surface"), 1);
}
