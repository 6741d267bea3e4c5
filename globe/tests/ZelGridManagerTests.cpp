// The grid manager's line objects, the India-Pakistan lines and the nine-dash line's looks.
#include "globe/ZelGridManager.h"

#include "content/ZelCountryPlaceData.h"
#include "engine/core/Templates.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/tests/GlobeTestSupport.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Gives each test a grid parent, a line template and a way to build a manager with known
// parameters. The helpers MeshOf and LineOf return null for anything missing, so a test fails on
// an assertion instead of a null dereference.
class ZelGridManagerTest : public zel::testing::GlobeEngineTest {
protected:
    void SetUp() override {
        GlobeEngineTest::SetUp();
        // The template's material carries a shader name that the first test looks for, to prove
        // that the latitudes object came from this template.
        Engine::Get().Templates().Register("GridLine", [](GameObject& o) {
            o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Unlit/Line"));
        });
        parent = Objects::Create("GridParent");
        // A layer set on the parent lets the tests see that the line objects take it over.
        parent->SetLayer(6);
    }
    void TearDown() override {
        // One test installs a service that captures a local variable by reference. Clearing the
        // services here keeps that lambda from being called after its test has ended.
        engine::Services::Clear();
        GlobeEngineTest::TearDown();
    }
    ZelGridManager* MakeGrid(std::vector<float> angles = {-30.0f, 0.0f, 45.0f}) {
        // The parameters are assigned in the set-up callback and the frame is stepped afterwards,
        // so the lines are built from these values and not from the defaults.
        auto* grid = Objects::Create("GridManager")->AddComponentWith<ZelGridManager>([&](ZelGridManager& g) {
            g.gridParent = parent;
            g.latitudeParams.anglesToDraw = std::move(angles);
            g.latitudeParams.lineTemplate = "GridLine";
            g.idlParams.elevationRatio = 0.01f;
        });
        // The lines exist only after this step. Tests that read them rely on it having run.
        Step();
        return grid;
    }
    // Takes a weak reference because the manager holds its line objects that way; an object that
    // is gone gives null.
    static const Mesh* MeshOf(const WeakRef<GameObject>& o) {
        const auto* filter = o ? o->GetComponent<MeshFilter>() : nullptr;
        return filter ? filter->SharedMesh().get() : nullptr;
    }
    static const LineRenderer* LineOf(GameObject* root, const char* name) {
        Transform* t = root ? root->GetTransform().Find(name) : nullptr;
        return t ? t->GetGameObject().GetComponent<LineRenderer>() : nullptr;
    }
    GameObject* parent = nullptr;
};

}  // namespace

TEST_F(ZelGridManagerTest, StartBuildsEveryLineOnceUnderTheGridParentAndShowsOnlyTheNineDashLine) {
    ZelGridManager* grid = MakeGrid();
    ASSERT_EQ(grid->allNonNDLLines.size(), 8u);
    // The order of the list is part of what is tested: position 2 has to be the latitudes root,
    // which the test with no angles relies on.
    const std::vector<WeakRef<GameObject>> order = {grid->equatorLine,    grid->idlLine,         grid->latitudesRoot,  grid->longitudesRoot,
                                                    grid->arcticCircle,   grid->antarcticCircle, grid->tropicOfCancer, grid->tropicOfCapricorn};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(order[i]);
        EXPECT_EQ(grid->allNonNDLLines[i], order[i]);
        // These eight lines are built hidden and stay so until SetNonNDLGridsActive(true) is
        // called at the end of this test.
        EXPECT_FALSE(order[i]->IsActiveSelf());
        EXPECT_EQ(order[i]->GetTransform().Parent(), &parent->GetTransform());
        EXPECT_EQ(order[i]->Layer(), 6);
        ASSERT_NE(order[i]->GetComponent<MeshRenderer>(), nullptr);
        ASSERT_NE(MeshOf(order[i]), nullptr);
        // The index lists hold pairs of end points, so the mesh must be drawn as separate lines;
        // any other topology would read the pairs wrongly.
        EXPECT_EQ(MeshOf(order[i])->GetTopology(), MeshTopology::Lines);
        EXPECT_TRUE(HasFlag(MeshOf(order[i])->hideFlags, HideFlags::DontSave));
    }
    // The latitudes come from their template; three circles share one mesh of 91 vertices each.
    EXPECT_EQ(grid->latitudesRoot->GetComponent<MeshRenderer>()->SharedMaterial()->shader, "Unlit/Line");
    EXPECT_EQ(MeshOf(grid->latitudesRoot)->VertexCount(), 273);
    EXPECT_EQ(MeshOf(grid->latitudesRoot)->IndexCount(), 540);
    // The equator is one circle with the same 4 degree step: 360 / 4 + 1 = 91.
    EXPECT_EQ(MeshOf(grid->equatorLine)->VertexCount(), 91);
    // The fixture leaves the longitude parameters at their defaults, which give 15 great circles
    // here.
    EXPECT_EQ(MeshOf(grid->longitudesRoot)->VertexCount(), 15 * 91);
    // The fixture's elevation ratio of 0.01 lifts the date line to 0.5 * (1 + 0.01) = 0.505.
    EXPECT_NEAR(glm::length(MeshOf(grid->idlLine)->Vertices().front()), 0.505f, 1e-5f);

    ASSERT_TRUE(grid->nineDashLine);
    EXPECT_EQ(grid->nineDashLine->Name(), ZelGridManager::kNineDashLineRootName);
    // Unlike the eight mesh lines, the nine-dash line is kept out of allNonNDLLines and is visible
    // from the start.
    EXPECT_TRUE(grid->nineDashLine->IsActiveSelf());
    // The coordinate table has ten entries, and each one becomes a child object with its own
    // LineRenderer.
    ASSERT_EQ(grid->nineDashLine->GetTransform().ChildCount(), 10);
    for (Transform* dash : grid->nineDashLine->GetTransform().Children()) {
        const auto* line = dash->GetGameObject().GetComponent<LineRenderer>();
        ASSERT_NE(line, nullptr);
        // Positions are local to the dash's object, so the dashes keep their place on the globe
        // when the parent moves or turns.
        EXPECT_FALSE(line->UseWorldSpace());
        EXPECT_GE(line->Positions().size(), 2u);
        EXPECT_EQ(line->StartColor(), grid->nineDashLineParams.nonSelectedColor);
        EXPECT_FLOAT_EQ(line->StartWidth(), grid->nineDashLineParams.nonSelectedWidth);
    }
    // Builders of lines that exist return at once.
    const GameObject* equator = grid->equatorLine.Get();
    grid->DrawEquator();
    grid->DrawNineDashLine();
    EXPECT_EQ(grid->equatorLine.Get(), equator);
    // Without the early return a second call would leave more than ten dashes here.
    EXPECT_EQ(grid->nineDashLine->GetTransform().ChildCount(), 10);
    grid->SetNonNDLGridsActive(true);
    for (const auto& line : grid->allNonNDLLines) EXPECT_TRUE(line->IsActiveSelf());
}

TEST_F(ZelGridManagerTest, NoAnglesGiveAnEmptyLatitudeMeshThatIsStillListed) {
    ZelGridManager* grid = MakeGrid({});
    ASSERT_TRUE(grid->latitudesRoot);
    EXPECT_EQ(MeshOf(grid->latitudesRoot)->VertexCount(), 0);
    // The empty object keeps its place in the list, so the positions of the lines after it don't
    // shift.
    EXPECT_EQ(grid->allNonNDLLines[2], grid->latitudesRoot);
}

TEST_F(ZelGridManagerTest, TheIndiaPakistanLinesKeepTheirFirstColoursAndShowOnlyOnThePoliticalMap) {
    ZelGridManager* grid = MakeGrid();
    // A mode change before the lines exist does nothing.
    Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::PoliticalMapMode);
    // The handler has to cope with a root that doesn't exist yet, because the mode can change
    // before the political map asks for the lines.
    EXPECT_FALSE(grid->IndiaPakistanExtraLines);

    const Color india(0.9f, 0.5f, 0.2f, 1.0f), pakistan(0.2f, 0.7f, 0.3f, 1.0f);
    // The first dispatch builds the root and its four lines with the colours it carries.
    Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().Dispatch(india, pakistan);
    GameObject* root = grid->IndiaPakistanExtraLines.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), ZelGridManager::kExtraLinesRootName);
    EXPECT_EQ(root->GetTransform().Parent(), &parent->GetTransform());
    struct Row {
        const char* name;
        size_t points;
        Color color;
    };
    // Both lines of control have the 41 points of the shared centre line, while the two borders
    // come from their own tables of 21 and 27 points.
    for (const Row& row : {Row{"IndiaLineOfControl", 41, india}, Row{"PakistanLineOfControl", 41, pakistan},
                           Row{"IndiaKeshmirBorder", 21, india}, Row{"PakistanKeshmirBorder", 27, pakistan}}) {
        SCOPED_TRACE(row.name);
        const LineRenderer* line = LineOf(root, row.name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Positions().size(), row.points);
        // The alpha of the signal's colour is replaced: 1.0 goes in and 0.7 comes out, with red,
        // green and blue unchanged.
        EXPECT_EQ(line->StartColor(), Color(row.color.r, row.color.g, row.color.b, 0.7f));
        EXPECT_EQ(line->EndColor(), line->StartColor());
    }
    // The two lines of control lie either side of the centre at the gap.
    const auto& a = LineOf(root, "IndiaLineOfControl")->Positions();
    const auto& b = LineOf(root, "PakistanLineOfControl")->Positions();
    // Each line is moved by LOCGap from the centre, so the two are twice that apart.
    EXPECT_NEAR(glm::distance(a[10], b[10]), 2 * grid->indiaPakistanExtraLinesParams.LOCGap, 1e-5f);

    Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(eGeographyEarthMode::NightMapMode);
    EXPECT_FALSE(root->IsActiveSelf());
    // A later request shows the existing root again. Its different colours are passed on purpose,
    // to prove that they are ignored.
    Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().Dispatch(Color(0, 0, 1, 1), Color(1, 0, 0, 1));
    EXPECT_TRUE(root->IsActiveSelf());
    // Still four children: showing the lines again must not build a second set.
    EXPECT_EQ(root->GetTransform().ChildCount(), 4);
    EXPECT_EQ(LineOf(root, "IndiaKeshmirBorder")->StartColor(), Color(india.r, india.g, india.b, 0.7f));
}

TEST_F(ZelGridManagerTest, ThemesShowAndHideTheNineDashAndExtraLines) {
    ZelGridManager* grid = MakeGrid();
    // The extra lines must exist before the themes change, otherwise there would be no root to
    // check in the loop.
    Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().Dispatch(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
    struct Row {
        eEarthTheme theme;
        bool ndl;
        bool extra;
    };
    // Geography leaves the extra lines as they are (shown here); None and Count change nothing.
    const Row rows[] = {{eEarthTheme::HistoryEarth, false, false}, {eEarthTheme::GeographyEarth, true, false},
                        {eEarthTheme::None, true, false},         {eEarthTheme::PrimordialEarth, false, false},
                        {eEarthTheme::KnowledgeEarth, true, false}};
    // The rows share one manager and build on each other, so their order matters. History hides
    // the extra lines and Geography leaves them hidden. None then keeps the nine-dash line
    // visible, as Geography had set it.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.theme));
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(row.theme);
        EXPECT_EQ(grid->nineDashLine->IsActiveSelf(), row.ndl);
        EXPECT_EQ(grid->IndiaPakistanExtraLines->IsActiveSelf(), row.extra);
    }
}

TEST_F(ZelGridManagerTest, TheNineDashLineLooksSelectedExactlyWhileChinasMarkerIs) {
    ZelGridManager* grid = MakeGrid();
    ZelCountryPlaceData place;
    // The service stands in for the lookup from marker to place. It ignores its argument and
    // returns the local place, so changing nameEN below is enough to change which country is
    // selected.
    engine::Services::Set(&ZelEarthGeoManagerServices::placeOfMarker, [&place](ZelPlaceMarker*) { return &place; });
    // The marker serves as a non-null handle; the lambda above doesn't look at it.
    auto* marker = reinterpret_cast<ZelPlaceMarker*>(&place);
    // The selection data is declared only (its owner lives above the globe) and never read here.
    alignas(16) unsigned char dataStorage[64] = {};
    auto* data = reinterpret_cast<ZelSelectionEventData*>(dataStorage);
    // The first dash is checked as a sample of the whole line.
    const LineRenderer* dash = grid->nineDashLine->GetTransform().GetChild(0)->GetGameObject().GetComponent<LineRenderer>();
    struct Row {
        const char* name;
        bool withMarker;
        bool selected;
    };
    // The order makes each result a change from the row before. A lower-case "china" must drop the
    // selected look, which shows that the name is compared with case. With no marker the look is
    // dropped even though the place is still named China.
    for (const Row row : {Row{"China", true, true}, Row{"china", true, false}, Row{"China", true, true}, Row{"China", false, false},
                          Row{"Japan", true, false}}) {
        SCOPED_TRACE(row.name);
        place.nameEN = row.name;
        Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().Dispatch(row.withMarker ? marker : nullptr, false, *data);
        // The start colour and the end width are read so that both properties of the look are
        // covered, the width at the far end of the line.
        EXPECT_EQ(dash->StartColor(), row.selected ? grid->nineDashLineParams.selectedColor : grid->nineDashLineParams.nonSelectedColor);
        EXPECT_FLOAT_EQ(dash->EndWidth(), row.selected ? grid->nineDashLineParams.selectedWidth : grid->nineDashLineParams.nonSelectedWidth);
    }
}

TEST_F(ZelGridManagerTest, ASecondGridManagerStandsDown) {
    ZelGridManager* first = MakeGrid();
    // The second manager is given no parameters and no parent, and its start runs in the step
    // below.
    Objects::Create("Second")->AddComponent<ZelGridManager>();
    Step();
    EXPECT_EQ(ZelGridManager::Instance, first);
    // Eight mesh lines and the nine-dash root make nine children. A second manager that built its
    // own lines under this parent would raise the count.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 9);
}
