/*
 * Checks the panel in the middle of the globe that shows latitude, longitude and a country's flag.
 * The number format is tested alone through a static function. The other tests build a GlobeView
 * by hand and feed it to Step at 60 frames a second, then read the texts, the flag's colour and
 * the alpha of the canvas group, so no real globe is needed. The last test goes through signals
 * instead and counts the hide requests that theme and map mode changes cause.
 */
#include "ui/screens/ZelMainOverlayCenterScreenHudPanelController.h"

#include "content/ZelCountryPlaceData.h"
#include "engine/core/Signal.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelSignals.h"
#include "ui/screens/tests/ScreenTestSupport.h"

using namespace zel;
using namespace zel::engine;
using zel::testing::PartComponent;
using zel::testing::TextOf;
using Hud = ZelMainOverlayCenterScreenHudPanelController;

// The number is rounded to two decimals, loses a zero before the point and is then padded to seven
// characters: 0.5 becomes "0.50", then ".50", then four spaces and ".50". A value that rounds to
// zero loses its minus sign too, as -0.004 does, while -122.42 fills the width without padding.
TEST(CenterScreenLatLonText, TwoDecimalsRightAlignedToSevenWithoutALeadingZero) {
    struct Row {
        float degrees;
        const char* text;
    } rows[] = {
        {5.5f, "   5.50"},  {39.9f, "  39.90"},    {-122.42f, "-122.42"}, {0.5f, "    .50"},   {-0.25f, "   -.25"},
        {0.0f, "    .00"},  {-0.004f, "    .00"}, {179.999f, " 180.00"}, {-90.0f, " -90.00"}, {0.125f, "    .13"}, {-0.125f, "   -.13"},
    };
    // 0.125 is exact in binary: halves round away from zero.
    for (const Row& row : rows) EXPECT_EQ(Hud::GetLatLonString(row.degrees), row.text) << row.degrees;
}

namespace {

class CenterHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        zel::testing::LoadScreenTemplates();
        canvas = zel::testing::MakeScreenCanvas();
        screen = ui::UITemplateLibrary::Get().Instantiate("Phone_Main_OverlayCenterScreenHudPanel", &canvas->GetTransform());
        ASSERT_TRUE(screen);
        hud = zel::testing::ControllerOf<Hud>(*screen);
        group = screen->GetComponent<ui::CanvasGroup>();
        ASSERT_TRUE(group);
        marker = Objects::Create("ChinaMarker");
        china.nameEN = "China";
        china.MarkerGO = WeakRef<GameObject>(marker);
        china.ItemMenuThumbnail.key = "flag_China";
        // Has the same live marker as China, so a missing marker cannot be the reason its flag
        // stays hidden.
        israel.nameEN = "Israel";
        israel.MarkerGO = WeakRef<GameObject>(marker);
        unmarked.nameEN = "Nauru";
    }
    void TearDown() override { Screen::Reset(); }

    // Frames of the globe as given, 60 a second.
    void Frames(int n, Hud::GlobeView view, bool windowOpen = false) {
        // The 2.0 is the screen scale that pixel positions are divided by: 1334 and 700 become 667
        // and 350 on the canvas.
        for (int i = 0; i < n; ++i) hud->Step(view, 2.0f, windowOpen, 1.0f / 60.0f);
    }
    Hud::GlobeView Turning(const ZelCountryPlaceData* country, Vec2 latLon = {39.9f, 116.4f}) {
        Hud::GlobeView v;
        v.middleScreenPosition = {1334, 700};
        v.latLon = latLon;
        v.country = country;
        v.rotating = true;
        return v;
    }
    Color FlagColour() const { return PartComponent<ui::Image>(*screen, "Root/Card/FlagImage")->GetColor(); }

    engine::testing::HeadlessEngine engine;
    ui::RectTransform* canvas = nullptr;
    GameObject* screen = nullptr;
    GameObject* marker = nullptr;
    Hud* hud = nullptr;
    ui::CanvasGroup* group = nullptr;
    ZelCountryPlaceData china, israel, unmarked;
};

}  // namespace

TEST_F(CenterHudTest, FollowsTheVisibleMiddleAndShowsTheFlagOnlyOfAMarkedCountry) {
    // One step is enough for the position, texts and flag. It is the fade that needs many.
    Frames(1, Turning(&china));
    EXPECT_EQ(PartComponent<ui::RectTransform>(*screen, "Root")->AnchoredPosition(), Vec2(667, 350)) << "pixels over the screen scale";
    EXPECT_EQ(TextOf(*screen, "Root/Card/LatitudeText"), "纬:  39.90°");
    // The space after the colon is padding: "116.40" has six characters and the field seven.
    EXPECT_EQ(TextOf(*screen, "Root/Card/LongitudeText"), "经: 116.40°");
    EXPECT_EQ(FlagColour(), Color(1, 1, 1, 1));

    struct Row {
        const char* name;
        const ZelCountryPlaceData* country;
    } hidden[] = {{"the sea", nullptr}, {"a country without a marker", &unmarked}, {"Israel", &israel}};
    for (const Row& row : hidden) {
        // New coordinates as well as a new country, so texts left over from the first frame would
        // fail.
        Frames(1, Turning(row.country, {5.5f, -0.25f}));
        EXPECT_EQ(FlagColour().a, 0.0f) << row.name;
        EXPECT_EQ(TextOf(*screen, "Root/Card/LatitudeText"), "纬:   5.50°") << row.name << ": the coordinates still follow";
        EXPECT_EQ(TextOf(*screen, "Root/Card/LongitudeText"), "经:   -.25°") << row.name;
    }
}

TEST_F(CenterHudTest, FadesInWhileTheGlobeTurnsAndOutSmoothlyWhenItStops) {
    ASSERT_EQ(group->alpha, 0.0f);
    // One second. By the formula further down, with T = 0.3 s, about 7.67 e^-6.67 or 0.01 of the
    // way is left, which leaves room above the 0.98 limit.
    Frames(60, Turning(&china));
    EXPECT_GT(group->alpha, 0.98f);

    Hud::GlobeView still = Turning(&china);
    still.rotating = false;
    float last = group->alpha;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        Frames(1, still);
        // Strictly less on each frame, so a jump straight to zero would fail on the frame after
        // it, and a pause in the fade at once.
        EXPECT_LT(group->alpha, last) << "frame " << i;
        last = group->alpha;
    }
    // A critically damped step keeps (1 + 2t/T) e^(-2t/T) of the way after t: 3/e^2 at t = T.
    EXPECT_NEAR(group->alpha, 0.406f, 0.03f);
    Frames(60, still);
    EXPECT_LT(group->alpha, 0.02f);
}

TEST_F(CenterHudTest, AWindowOpeningWhileTheGlobeTurnsHidesThePanelAtOnce) {
    Frames(60, Turning(&china));
    ASSERT_GT(group->alpha, 0.9f);
    // After a single frame an ordinary fade would still stand above 0.9, so an exact zero shows
    // that the smoothing is skipped.
    Frames(1, Turning(&china), true);
    EXPECT_EQ(group->alpha, 0.0f);
    // The globe still turns, which would normally fade the panel in. The open window must win for
    // as long as it is there.
    Frames(5, Turning(&china), true);
    EXPECT_EQ(group->alpha, 0.0f);
    Frames(1, Turning(&china), false);
    EXPECT_GT(group->alpha, 0.0f) << "fades in again once the window is gone";
}

TEST_F(CenterHudTest, TheGeographyThemeAsksForThePanelAndOtherThemesAndEveryMapModeChangeHideIt) {
    struct Counter {
        int hides = 0;
        void OnHide() { ++hides; }
    } counter;
    int& hides = counter.hides;
    Signals::Get<HideCenterScreenHudOverlaySignal>().AddListener(&counter, &Counter::OnHide);
    // The number of hide requests expected from one dispatch. None is not a theme to change to, so
    // it asks for nothing, just like geography.
    struct Row {
        eEarthTheme theme;
        int hides;
    } rows[] = {{eEarthTheme::KnowledgeEarth, 1}, {eEarthTheme::GeographyEarth, 0}, {eEarthTheme::HistoryEarth, 1},
                {eEarthTheme::PrimordialEarth, 1}, {eEarthTheme::None, 0}};
    // 0.125 is exact in binary: halves round away from zero.
    for (const Row& row : rows) {
        hides = 0;
        Signals::Get<ThemeChangeBeganSignal>().Dispatch(row.theme);
        EXPECT_EQ(hides, row.hides) << static_cast<int>(row.theme);
    }
    hides = 0;
    // Casts the numbers 0 to 4 to modes. Five dispatches must give five requests, so no mode is
    // exempt.
    for (int mode = 0; mode < 5; ++mode) Signals::Get<GeographyEarthModeChangeBeganSignal>().Dispatch(static_cast<eGeographyEarthMode>(mode));
    EXPECT_EQ(hides, 5);

    // Once destroyed the panel hears nothing.
    Objects::Destroy(screen);
    engine.Step();
    hides = 0;
    // This theme caused one hide request in the table above, so a count of zero shows that the
    // destroyed panel no longer listens.
    Signals::Get<ThemeChangeBeganSignal>().Dispatch(eEarthTheme::KnowledgeEarth);
    EXPECT_EQ(hides, 0);
}
