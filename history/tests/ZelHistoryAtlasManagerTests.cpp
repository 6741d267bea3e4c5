// The history atlas manager over the SQL text fixture and a few border files in a packaged folder of
// its own, with the real theme manager's change protocol and the frames stepped by the test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/MaroviDataAssets.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/assets/SqliteDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/core/Templates.h"
#include "engine/testing/HeadlessEngine.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "history/ZelHistoryAtlasDatabase.h"
#include "globe/ZelRegionGeo.h"
#include "history/ZelHistoryAtlasManager.h"

using namespace zel;
using namespace zel::engine;
using Strings = std::vector<std::string>;

namespace {

// Everything the manager says, in order.
struct Heard {
    // Year text and selector index of each request, in arrival order. Tests look at back() for the
    // latest request and clear the list to watch a single step.
    std::vector<std::pair<std::string, int>> asked;
    std::vector<std::pair<std::string, Strings>> navigated;
    std::vector<std::vector<ZelDbRecordHistoryAtlasLabel>> labels;
    std::vector<Strings> loaded;
    Strings headlines, toasts, completed, played;
    // The two counters are compared with each other and not with a fixed number: equal counts mean
    // that each indicator shown was also hidden again.
    int showLoading = 0, hideLoading = 0;

    void Asked(const std::string& year, int index) { asked.emplace_back(year, index); }
    void Navigated(const std::string& year, const Strings& ids) { navigated.emplace_back(year, ids); }
    void Labels(const std::vector<ZelDbRecordHistoryAtlasLabel>& rows) { labels.push_back(rows); }
    void Loaded(const Strings& years) { loaded.push_back(years); }
    void Headline(const std::string& text) { headlines.push_back(text); }
    void Toast(const std::string& text) { toasts.push_back(text); }
    void Completed(const std::string& year) { completed.push_back(year); }
    void Show(bool) { ++showLoading; }
    void Hide() { ++hideLoading; }
    // Only the id is kept, so the list stays valid whatever happens to the place object after the
    // signal.
    void Played(ZelHistoricalPlaceData& place) { played.push_back(place.itemID); }

    // SetUp calls this before a test makes its manager, so the very first request, the one for the
    // empty state, is already in the lists.
    void Listen() {
        Signals::Get<HistoryAtlasWantToNavigateToDisplayYearSignal>().AddListener(this, &Heard::Asked);
        Signals::Get<HistoryAtlasNavigatedToDisplayYearSignal>().AddListener(this, &Heard::Navigated);
        Signals::Get<HistoryAtlasWantsToDrawLabelsSignal>().AddListener(this, &Heard::Labels);
        Signals::Get<HistoryAtlasDatabaseLoadedSignal>().AddListener(this, &Heard::Loaded);
        Signals::Get<ShowTemporaryHeadlinePanelSignal>().AddListener(this, &Heard::Headline);
        Signals::Get<ShowToastMessagePanelSignal>().AddListener(this, &Heard::Toast);
        Signals::Get<HistoryAtlasDrawSurfacesCompletedSignal>().AddListener(this, &Heard::Completed);
        Signals::Get<ShowLoadingIndicatorSignal>().AddListener(this, &Heard::Show);
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(this, &Heard::Hide);
        Signals::Get<PlayHistoricalPlaceItemNameCnSignal>().AddListener(this, &Heard::Played);
    }
};

std::string FixtureSql() {
    std::ifstream in(std::string(ZEL_SOURCE_DIR) + "/history/tests/data/history-atlas-fixture.sql");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test starts with a freshly written atlas and border files but without a manager. It makes
// the manager itself, because some tests first need a catalogue or another database file.
class HistoryAtlasTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& h = Headless();
        std::string error;
        std::filesystem::create_directories(h.PackagedPath() / "HistoryAtlas");
        auto db = SqliteDatabase::Open(h.PackagedPath() / "HistoryAtlas/atlas.sqlite", SqliteDatabase::Mode::CreateReadWrite, &error);
        ASSERT_TRUE(db && db->Exec(FixtureSql(), &error)) << error;
        // Closes the writing connection, so the manager later opens a finished file that nobody
        // else holds.
        db.reset();
        h.WritePackaged("AssetCatalog.json", R"({"assets": [], "folders": [{"folder": "HistoryAtlas/Borders", "type": "text", "suffix": "_borders"}]})");
        // Four points as number pairs: (30, 100), (30, 110), (38, 110) and (38, 100).
        const std::string square = "30,100,30,110,38,110,38,100";
        h.WritePackaged("HistoryAtlas/Borders/C04020_borders", "#C04020\n1:" + square + "\n2:20,100,20,104,24,104\n");
        // Region 1 again with the same outline as in the file above. Only the colour tells the two
        // surfaces apart, which is why surfaces are looked up by region and colour together.
        h.WritePackaged("HistoryAtlas/Borders/2040C0_borders", "#2040C0\n1:" + square + "\n");
        // Holds region 5 only, so a border row that asks this colour for region 9 finds its file
        // but no outline.
        h.WritePackaged("HistoryAtlas/Borders/A1B2C3_borders", "#A1B2C3\n5:10,10,10,12,12,12\n");
        // Red, green and blue are 9, 9, 231 for the first colour, which is inside the water band.
        // The others each step just out of it: blue 230, red 10, green 10. All four files carry
        // regions 10 to 13, so a region that is not drawn was left out for its colour and not for
        // want of an outline.
        for (const char* c : {"0909E7", "0909E6", "0A09E7", "090AE7"})
            h.WritePackaged(std::string("HistoryAtlas/Borders/") + c + "_borders",
                            std::string("#") + c + "\n10:0,0,0,2,2,2\n11:0,0,0,2,2,2\n12:0,0,0,2,2,2\n13:0,0,0,2,2,2\n");
        // The lambda reads the fixture's databaseFile when the template is built, not when it is
        // registered. A test can therefore change the file name later, even between two entries
        // into the theme.
        engine->Templates().Register("TestAtlasDatabase", [this](GameObject& o) {
            o.AddComponentWith<ZelHistoryAtlasDbAccess>([this](ZelHistoryAtlasDbAccess& a) { a.databaseFile = databaseFile; });
        });
        heard.Listen();
    }

    // Creates the theme manager first, since EnterHistory reaches it through its Instance. The
    // result has to be stored in `atlas`: Select and the surface helpers read that member.
    ZelHistoryAtlasManager* MakeManager() {
        Create("Themes")->AddComponent<ZelEarthThemeManager>();
        roots = Create("HistoryAtlasSurfacesRoot");
        return Create("HistoryAtlas")->AddComponentWith<ZelHistoryAtlasManager>([this](ZelHistoryAtlasManager& m) {
            // Has to be the name under which SetUp registered the template.
            m.atlasDatabaseRef = "TestAtlasDatabase";
            m.HistoryAtlasSurfacesRoot = roots;
            m.countryColoredAlphaMat = std::make_shared<Material>();
        });
    }

    // Three places belong to the mixed view's side of the timeline or its edge, two to the atlas
    // years. The tests that use the catalogue make it before the manager.
    void MakeCatalogue() {
        auto places = std::make_shared<MaroviHistoricalPlaceDataAsset>();
        auto add = [&](const char* id, int start, eHistoricalPlaceType type) {
            auto p = std::make_unique<ZelHistoricalPlaceData>();
            p->itemID = id;
            p->startTime.year = static_cast<std::int16_t>(start);
            p->type = type;
            places->HistoricalPlaces.push_back(std::move(p));
        };
        add("QinUnification", -221, eHistoricalPlaceType::Construction);
        add("Wall", -200, eHistoricalPlaceType::Construction);
        // Exactly on the limit: the mixed view takes places after 1896, so this one must not
        // appear there, while 1912 and 1969 do.
        add("Olympics", 1896, eHistoricalPlaceType::Construction);
        add("Titanic", 1912, eHistoricalPlaceType::Construction);
        // The only place of type Label. It is listed in the mixed view like the others, but a
        // click on it in the timeline does not get its name played.
        add("MoonLabel", 1969, eHistoricalPlaceType::Label);
        Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.historicalDataAsset = places; });
    }

    // Enters the history theme and lets the first-year routine ask for its year.
    void EnterHistory() {
        ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::HistoryEarth);
        // 80 frames outlast the first second, in which only the empty state is asked for, so the
        // request for a real year has been heard on return.
        Step(80);
    }
    // What the bottom bar's selector would answer.
    void Select(int index) {
        // The fixture's years are 0 for "-221", 1 for "700" and 2 for "c.1000"; 3, one past the
        // last, stands for the mixed view.
        Signals::Get<HistoryAtlasSelectorIndexChangedSignal>().Dispatch(index);
        // Border files load over several frames. Checks made before the loading has ended would
        // see a half-drawn year; the extra frame after it lets the rest of the change settle.
        StepUntil([&] { return !atlas->IsLoadingBorderFiles(); });
        Step();
    }
    // The colour is the text of the border row with its "#", for example {1, "#C04020"}. Null
    // means that this pair has no surface.
    GameObject* SurfaceOf(int region, const std::string& color) const {
        const auto found = atlas->cachedRegionSurfs.find({region, color});
        return found == atlas->cachedRegionSurfs.end() ? nullptr : found->second.Get();
    }
    // Entries without a live surface are skipped, and the set's order makes the comparison
    // independent of the order of drawing.
    std::set<std::pair<int, std::string>> Surfaces() const {
        std::set<std::pair<int, std::string>> out;
        for (const auto& [key, surface] : atlas->cachedRegionSurfs)
            if (surface) out.insert(key);
        return out;
    }

    // Relative to the packaged folder, where SetUp writes the atlas.
    std::string databaseFile = "HistoryAtlas/atlas.sqlite";
    Heard heard;
    // Neither pointer owns its object. `roots` is filled by MakeManager, `atlas` by each test.
    GameObject* roots = nullptr;
    ZelHistoryAtlasManager* atlas = nullptr;
};

using Key = std::pair<int, std::string>;

}  // namespace

TEST_F(HistoryAtlasTest, EnteringTheThemeOpensTheAtlasAndAsksForTheFirstYear) {
    MakeCatalogue();
    atlas = MakeManager();
    EnterHistory();
    ASSERT_TRUE(atlas->dbReady);
    ASSERT_EQ(heard.loaded.size(), 1u);
    EXPECT_EQ(heard.loaded[0], (Strings{"-221", "700", "c.1000"}));
    // The empty state first, then the first display year once the theme change has ended.
    ASSERT_GE(heard.asked.size(), 2u);
    EXPECT_EQ(heard.asked[0], (std::pair<std::string, int>{"HistoryAtlasInitialEmptyDisplayYears", -1}));
    EXPECT_EQ(heard.asked.back(), (std::pair<std::string, int>{"-221", 0}));
    // Nothing answers the request for "-221" in this test, so the last navigation is still the
    // empty one, with no year and no places.
    EXPECT_EQ(heard.navigated.back(), (std::pair<std::string, Strings>{"", {}}));
    // A place listed in two years belongs to the later row; the mixed view holds the places after 1896.
    EXPECT_EQ(atlas->historicalPlacesAtlasYearDict["Wall"], "c.1000");
    EXPECT_EQ(atlas->historicalPlacesAtlasYearDict["QinUnification"], "-221");
    // Olympics, at 1896, is missing here because the limit itself does not count.
    EXPECT_EQ(atlas->mixedYearsHistoricalPlaceIds(), (Strings{"Titanic", "MoonLabel"}));
    // As long as no year is shown, the first place comes from the mixed list.
    EXPECT_EQ(atlas->GetCurrentDisplayYearFirstHistoricalPlaceId(), std::optional<std::string>("Titanic"));
}

TEST_F(HistoryAtlasTest, AYearIsDrawnFromItsBorderRowsWithoutWaterOrMalformedColours) {
    atlas = MakeManager();
    EnterHistory();
    Select(0);
    // Blue above 230 with red and green below 10 is water; each edge of that band is a country.
    EXPECT_EQ(Surfaces(), (std::set<Key>{{1, "#C04020"}, {2, "#C04020"}, {11, "#0909E6"}, {12, "#0A09E7"}, {13, "#090AE7"}}));
    // Five children for five surfaces: the water region leaves no empty object behind under the
    // root.
    EXPECT_EQ(roots->GetTransform().ChildCount(), 5);
    EXPECT_EQ(heard.navigated.back(), (std::pair<std::string, Strings>{"-221", {"QinUnification", "Wall"}}));
    ASSERT_FALSE(heard.labels.empty());
    EXPECT_EQ(heard.labels.back().size(), 1u);
    EXPECT_EQ(heard.completed.back(), "-221");
    EXPECT_EQ(heard.headlines.back(), "公元前221年 · 秦");
    EXPECT_EQ(heard.showLoading, heard.hideLoading);
    EXPECT_EQ(atlas->GetCurrentDisplayYearFirstHistoricalPlaceId(), std::optional<std::string>("QinUnification"));
}

TEST_F(HistoryAtlasTest, TheNextYearBuildsOnlyWhatAppearsAndLoadsNoFileTwice) {
    atlas = MakeManager();
    EnterHistory();
    Select(0);
    GameObject* shared = SurfaceOf(1, "#C04020");
    ASSERT_TRUE(shared);
    // ParsedBorderFiles is a set of file keys, so this count is 0 or 1. The key is the colour
    // without "#" plus the suffix.
    const int c04020Loads = static_cast<int>(atlas->ParsedBorderFiles().count("C04020_borders"));

    // Starts after the first year is drawn, so the messages checked below come from the second
    // year alone.
    LogCapture log;
    Select(1);
    // The shared region stays the same object; the same id in another colour is a surface of its
    // own; the malformed colour, the region its file lacks and the missing file are left out, and the
    // drawing still ends.
    EXPECT_EQ(Surfaces(), (std::set<Key>{{1, "#C04020"}, {1, "#2040C0"}}));
    EXPECT_EQ(SurfaceOf(1, "#C04020"), shared);
    // Of the five border rows of "700", #C04020 is kept from before, #12345, #A1B2C3 and #ABCDEF
    // yield nothing, and only #2040C0 is new.
    EXPECT_EQ(atlas->LastDraw().built, 1);
    EXPECT_EQ(heard.completed.back(), "700");
    EXPECT_EQ(heard.showLoading, heard.hideLoading);
    EXPECT_EQ(static_cast<int>(atlas->ParsedBorderFiles().count("C04020_borders")), c04020Loads);
    // A file that did not load is listed as well. It counts as dealt with, although it gave no
    // regions.
    EXPECT_TRUE(atlas->ParsedBorderFiles().count("ABCDEF_borders"));
    EXPECT_TRUE(log.Contains("'#12345', not \"#RRGGBB\""));
    EXPECT_TRUE(log.Contains("ABCDEF_borders' did not load"));
    EXPECT_TRUE(log.Contains("region 9 of #A1B2C3"));
}

TEST_F(HistoryAtlasTest, TheYearShownAgainRebuildsNothingButStillCompletes) {
    atlas = MakeManager();
    EnterHistory();
    Select(0);
    // Taken before the repeat, because the checks compare growth: labels must not be sent again,
    // while the navigation and the headline come exactly once more.
    const size_t labelsSent = heard.labels.size(), headlines = heard.headlines.size(), navigations = heard.navigated.size();
    GameObject* before = SurfaceOf(1, "#C04020");
    Select(0);
    EXPECT_EQ(heard.labels.size(), labelsSent);
    EXPECT_EQ(heard.navigated.size(), navigations + 1);
    EXPECT_EQ(heard.headlines.size(), headlines + 1);
    EXPECT_EQ(atlas->LastDraw().built, 0);
    EXPECT_EQ(SurfaceOf(1, "#C04020"), before);
    EXPECT_EQ(heard.showLoading, heard.hideLoading);
}

TEST_F(HistoryAtlasTest, TheMixedViewRemovesEverySurfaceAndAllLabels) {
    MakeCatalogue();
    atlas = MakeManager();
    EnterHistory();
    Select(0);
    Select(3);  // the number of display years: the mixed view
    EXPECT_TRUE(Surfaces().empty());
    // The cache is already empty at this point; the objects under the root are counted only after
    // a further frame.
    Step();
    EXPECT_EQ(roots->GetTransform().ChildCount(), 0);
    // An empty list has to be sent, not nothing at all: it is what tells the listener to take the
    // old labels away.
    EXPECT_TRUE(heard.labels.back().empty());
    EXPECT_EQ(heard.navigated.back(), (std::pair<std::string, Strings>{"", {"Titanic", "MoonLabel"}}));
    // The first number is the year after the 1896 limit, not the year of the first place, which is
    // 1912. The second is the latest place's year, 1969.
    EXPECT_EQ(heard.headlines.back(), "1897年至1969年");
    EXPECT_EQ(atlas->lastDisplayYear, std::optional<std::string>("HistoryAtlasMixedDisplayYears"));
}

TEST_F(HistoryAtlasTest, LeavingAndComingBackShowsTheLastYearWithoutReadingFilesAgain) {
    atlas = MakeManager();
    EnterHistory();
    Select(1);
    // A copy, so that the comparison after coming back is with the state before leaving.
    const std::set<std::string> parsed = atlas->ParsedBorderFiles();
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::KnowledgeEarth);
    Step(10);
    EXPECT_TRUE(atlas->cachedRegionSurfs.empty());
    // Leaving drops the surfaces but not the year, and the return depends on this memory.
    EXPECT_EQ(atlas->lastDisplayYear, std::optional<std::string>("700"));

    heard.asked.clear();
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::HistoryEarth);
    Step(20);  // within the first second only the empty state is asked for
    ASSERT_EQ(heard.asked.size(), 1u);
    // Together with the 20 frames above this makes the 80 that EnterHistory steps.
    Step(60);
    EXPECT_EQ(heard.asked.back(), (std::pair<std::string, int>{"700", 1}));
    Select(1);
    // The cache was emptied on leaving, so both surfaces are built anew, from outlines that are
    // still in memory.
    EXPECT_EQ(Surfaces().size(), 2u);
    EXPECT_EQ(atlas->ParsedBorderFiles(), parsed);
    EXPECT_EQ(heard.loaded.size(), 1u);  // the years are read once
}

TEST_F(HistoryAtlasTest, TheFirstYearRoutineStopsWhenAnotherThemeBegins) {
    atlas = MakeManager();
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::HistoryEarth);
    Step(20);
    // Proves that the routine is really under way. Without this, the later check that it has
    // stopped would also pass if it had never started.
    ASSERT_TRUE(atlas->IsWaitingForFirstYear());
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::PrimordialEarth);
    // More than the 80 frames after which a first year is normally asked for, so a routine that
    // had survived the change would show up in the list.
    Step(120);
    EXPECT_FALSE(atlas->IsWaitingForFirstYear());
    for (const auto& [year, index] : heard.asked) EXPECT_EQ(year, "HistoryAtlasInitialEmptyDisplayYears");
}

TEST_F(HistoryAtlasTest, AnAtlasThatNeverOpensShowsAToastAndTheThemeWithoutCountries) {
    databaseFile = "HistoryAtlas/missing.sqlite";
    atlas = MakeManager();
    EnterHistory();
    // With the 80 frames of EnterHistory, 200 in all, which is long enough for the manager to give
    // up on the file.
    Step(120);
    EXPECT_FALSE(atlas->dbReady);
    EXPECT_TRUE(heard.loaded.empty());
    // One toast for the whole failed entry, not one per attempt or frame.
    ASSERT_EQ(heard.toasts.size(), 1u);
    EXPECT_FALSE(atlas->IsWaitingForFirstYear());
    // The next entry tries again.
    databaseFile = "HistoryAtlas/atlas.sqlite";
    // The theme has to change away first, so that the next EnterHistory is a new entry.
    ZelEarthThemeManager::Instance->SetTheme(eEarthTheme::KnowledgeEarth);
    Step(10);
    EnterHistory();
    EXPECT_TRUE(atlas->dbReady);
}

TEST_F(HistoryAtlasTest, ATimelinePlaceAsksForItsYearAndIsNamedOnceDrawn) {
    MakeCatalogue();
    atlas = MakeManager();
    EnterHistory();
    Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().Dispatch(std::string("QinUnification"));
    EXPECT_EQ(heard.asked.back(), (std::pair<std::string, int>{"-221", 0}));
    // Counted before the year is drawn: a year reached through a timeline click plays the place's
    // name in place of the headline, so this number must not grow.
    const size_t headlines = heard.headlines.size();
    Select(0);
    EXPECT_EQ(heard.played, (Strings{"QinUnification"}));
    EXPECT_EQ(heard.headlines.size(), headlines);
    // The wish is used up by the drawing. If it stayed set, the next year chosen in the selector
    // would be taken for a timeline click too.
    EXPECT_FALSE(atlas->timelineWantsToFlyToPlace);

    // A label-only place, or one the catalogue lacks, only shows the headline; one of no year asks
    // for the mixed view.
    Signals::Get<HistoricalPlaceTimelineButtonClickedSignal>().Dispatch(std::string("MoonLabel"));
    EXPECT_EQ(heard.asked.back(), (std::pair<std::string, int>{"HistoryAtlasMixedDisplayYears", 3}));
    Select(3);
    // Still only QinUnification from the first click.
    EXPECT_EQ(heard.played.size(), 1u);
    EXPECT_EQ(heard.headlines.back(), "1897年至1969年");
}

TEST_F(HistoryAtlasTest, TheDetailsWindowClosedBringsBackThePlacesYear) {
    MakeCatalogue();
    atlas = MakeManager();
    EnterHistory();
    Select(1);
    heard.asked.clear();
    Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().Dispatch(std::string("Wall"));
    // Year "700" is on screen, but Wall is filed under "c.1000", so the manager asks for index 2.
    EXPECT_EQ(heard.asked, (std::vector<std::pair<std::string, int>>{{"c.1000", 2}}));
    Select(2);
    heard.asked.clear();
    Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().Dispatch(std::string("Wall"));
    // The place's year is already shown, so closing the window asks for nothing.
    EXPECT_TRUE(heard.asked.empty());
    Signals::Get<HistoryAtlasCheckDisplayYearWhenHistoricalPlaceDetailsWindowClosedSignal>().Dispatch(std::string("Titanic"));
    EXPECT_EQ(heard.asked, (std::vector<std::pair<std::string, int>>{{"HistoryAtlasMixedDisplayYears", 3}}));
}

TEST_F(HistoryAtlasTest, ColouredMaterialsAreMadeOncePerColourWithTheMultiplier) {
    atlas = MakeManager();
    atlas->surfaceColorMultiplier = Color(0.5f, 1, 1, 0.5f);
    auto a = atlas->GetCountryColoredMaterial(Color(1, 0.5f, 0.25f, 1));
    auto b = atlas->GetCountryColoredMaterial(Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(a, b);
    // Channel by channel: 1 × 0.5, 0.5 × 1, 0.25 × 1 and, for alpha, 1 × 0.5.
    EXPECT_EQ(a->GetColor(Material::kColor), Color(0.5f, 0.5f, 0.25f, 0.5f));
    EXPECT_NE(atlas->GetCountryColoredMaterial(Color(0, 1, 0, 1)), a);
}

TEST_F(HistoryAtlasTest, OneRegionsSurfaceLiesUnderItsParentOrIsNoneForTooFewPoints) {
    atlas = MakeManager();
    // Set before the surface is made and different from the default, so the last check shows that
    // the surface takes the layer of its parent.
    roots->SetLayer(5);
    ZelRegionGeo region;
    region.UpdatePointsAndRect({{30, 100}, {30, 110}});
    // Two points enclose no area, so there is no surface and null comes back.
    EXPECT_EQ(atlas->GenerateCountryRegionSurfaceOne(roots, "1", region, nullptr, glm::vec2(1), glm::vec2(0), 0), nullptr);
    region.UpdatePointsAndRect({{30, 100}, {30, 110}, {38, 110}, {38, 100}});
    GameObject* surface = atlas->GenerateCountryRegionSurfaceOne(roots, "7", region, atlas->GetCountryColoredMaterial(Color(1, 0, 0, 1)),
                                                                 glm::vec2(1), glm::vec2(0), 0);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->Name(), "7");
    EXPECT_EQ(surface->GetTransform().Parent(), &roots->GetTransform());
    EXPECT_EQ(surface->Layer(), 5);
}
