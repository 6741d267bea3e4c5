/*
 * Exercises the static helpers of ZelUtils, from maths, week numbers and text clean-up to file
 * checks, bundle paths and pointer hits. The pure helpers are called directly, often from a table
 * of inputs and expected results. Those that depend on resources, the platform or the UI first get
 * an engine with a matching configuration. The screen size is shared state, so tests that set it
 * reset it at the end, and the pointer tests do so after the block holding their engine has
 * closed.
 */
#include "frame/ZelUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace zel;

namespace fs = std::filesystem;

namespace {

// Writes raw bytes into a file of the folder and names the file.
fs::path WriteBytes(const zel::engine::testing::TempFolder& folder, const std::string& name, const std::vector<unsigned char>& bytes) {
    // The string serves as a byte container. Building it from iterators keeps zero bytes inside
    // the data, where a C string would stop at the first one.
    folder.Write(name, std::string(bytes.begin(), bytes.end()));
    return folder / name;
}

}  // namespace

// No engine or platform is set up first, so these answers must not depend on either.
TEST(ZelUtilsTest, FixedCapabilityAnswers) {
    EXPECT_TRUE(ZelUtils::HasA8Processor());
    EXPECT_FALSE(ZelUtils::IsARSupported());
    EXPECT_FALSE(ZelUtils::IsPostProcessEnabled());
    EXPECT_TRUE(ZelUtils::IsFXAAEnabled());
    EXPECT_FALSE(ZelUtils::ShouldAlwaysUseHighResCountryFrontier());
    EXPECT_FALSE(ZelUtils::HasAppleSignCapability());
}

TEST(ZelUtilsTest, AngleSignedIsTheAngleAboutTheNormalWithItsSign) {
    glm::vec3 up(0, 1, 0);
    // The cross product of x and z is (0, -1, 0), against the normal, hence the minus. Swapping
    // the vectors turns it round and gives +90.
    EXPECT_NEAR(ZelUtils::AngleSigned({1, 0, 0}, {0, 0, 1}, up), -90.0f, 1e-4f);
    EXPECT_NEAR(ZelUtils::AngleSigned({0, 0, 1}, {1, 0, 0}, up), 90.0f, 1e-4f);
    // Opposite vectors have a zero cross product and so no side of their own; the expected answer
    // is +180, not -180.
    EXPECT_NEAR(ZelUtils::AngleSigned({1, 0, 0}, {-1, 0, 0}, up), 180.0f, 1e-4f);
    // Not the unsigned angle between the vectors: only the part about the normal counts.
    EXPECT_NEAR(ZelUtils::AngleSigned({1, 0, 0}, {0, 1, 0}, up), 0.0f, 1e-4f);
}

TEST(ZelUtilsTest, SmallerQuadraticRoot) {
    // The arguments are a, b and c of ax² + bx + c = 0. Here the roots are 1 and 2, and in the
    // next line -2 and 2. The last case has the discriminant 0 - 4 = -4 and gives NaN, which
    // callers must test with isnan because NaN never equals itself.
    EXPECT_FLOAT_EQ(ZelUtils::findQuadraticEquationSmallerSolution(1, -3, 2), 1.0f);
    EXPECT_FLOAT_EQ(ZelUtils::findQuadraticEquationSmallerSolution(1, 0, -4), -2.0f);
    EXPECT_TRUE(std::isnan(ZelUtils::findQuadraticEquationSmallerSolution(1, 0, 1))) << "no real root";
}

// zh-Hans: weeks run Sunday to Saturday and week 1 is the week that holds 1 January.
TEST(ZelUtilsTest, WeekOfYearByTheChineseCalendarRule) {
    struct Row {
        ZelDateTime time;
        int expected;
    };
    // The numbers can be checked by hand: take the days since 1 January, add the weekday of 1
    // January with Sunday as 0, divide by 7 rounding down, and add 1. For 31 December 2022 that is
    // 364 + 6 = 370, then 52, then 53. For 31 December 2000 it is 365 + 6 = 371, then 53, then 54.
    const std::vector<Row> rows = {
        {MakeZelDateTime(2022, 1, 1), 1},          // a Saturday: week 1 is one day long
        {MakeZelDateTime(2022, 1, 2), 2},
        {MakeZelDateTime(2022, 12, 31, 23, 59, 59), 53},
        {MakeZelDateTime(2023, 1, 1), 1},          // a Sunday
        {MakeZelDateTime(2023, 1, 7), 1},
        {MakeZelDateTime(2023, 1, 8), 2},
        {MakeZelDateTime(2024, 6, 15, 12), 24},
        {MakeZelDateTime(2000, 12, 31), 54},       // leap year beginning on a Saturday
    };
    for (const Row& row : rows) EXPECT_EQ(ZelUtils::GetWeekOfYear(row.time), row.expected);
    // The fifty years from 1990 to 2039 open on all seven weekdays, so the first week counts as
    // week 1 however short it is.
    for (int year = 1990; year < 2040; ++year) EXPECT_EQ(ZelUtils::GetWeekOfYear(MakeZelDateTime(year, 1, 1)), 1);

    // With weeks starting on Monday, Sunday 1 January 2023 is a week of one day and the 2nd
    // already opens week 2. Under the default rule the 2nd is still in week 1.
    ZelWeekCulture monday{std::chrono::Monday};
    EXPECT_EQ(ZelUtils::GetWeekOfYear(MakeZelDateTime(2023, 1, 1), &monday), 1);
    EXPECT_EQ(ZelUtils::GetWeekOfYear(MakeZelDateTime(2023, 1, 2), &monday), 2);
}

TEST(ZelUtilsTest, TextCleanUp) {
    // Spaces become no-break spaces (U+00A0), the trailing one included, so nothing is trimmed.
    EXPECT_EQ(ZelUtils::ProcessStringToShowInTextField("Great Wall 长城 "), "Great\u00A0Wall\u00A0长城\u00A0");

    struct Row {
        // withYear is what RemoveBracketWithYear should return: it removes a bracket only if there
        // is a "-" between its ends. anyBracket is for RemoveBracketText, which needs no "-".
        std::string text, withYear, anyBracket;
    };
    // Only the bracketed part goes, so the spaces on both sides stay and "A  B" has two. An
    // unclosed "(" or a ")" that comes before its "(" leaves the text as it was.
    const std::vector<Row> rows = {
        {"秦始皇(前259-前210)", "秦始皇", "秦始皇"},
        {"长城(万里长城)", "长城(万里长城)", "长城"},
        {"A (x) and (1900-2000) B", "A  B", "A  B"},  // greedy: first "(" to last ")"
        {"A (1-2) B (3) C", "A  C", "A  C"},
        {"no brackets - here", "no brackets - here", "no brackets - here"},
        {"(1-2", "(1-2", "(1-2"},
        {")-(", ")-(", ")-("},
        {"a(1-2)\nb(3)\n(4-5)c", "a\nb(3)\nc", "a\nb\nc"},  // a match never crosses a line
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZelUtils::RemoveBracketWithYear(row.text), row.withYear) << row.text;
        EXPECT_EQ(ZelUtils::RemoveBracketText(row.text), row.anyBracket) << row.text;
    }
}

TEST(ZelUtilsTest, Md5IsLowerCaseHexOfUtf8) {
    EXPECT_EQ(ZelUtils::GetMd5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ZelUtils::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ZelUtils::GetMd5Hash("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The digest is taken over the bytes of this literal, six in UTF-8, so compiling with another
    // execution character set would change it.
    EXPECT_EQ(ZelUtils::GetMd5Hash("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(ZelUtilsTest, JpegCheckLooksAtBothEnds) {
    zel::engine::testing::TempFolder folder("zel-utils");
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;
        bool expected;
    };
    // FF D8 opens a JPEG stream and FF D9 closes it. The false rows with content each break one
    // condition: eight.jpg has both ends but is one byte shorter than nine.jpg, half-written.jpg
    // lacks the end marker, and png.jpg ends correctly but starts wrongly.
    const std::vector<Row> rows = {
        {"whole.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0xFF, 0xD9}, true},
        {"nine.jpg", {0xFF, 0xD8, 0xFF, 1, 2, 3, 4, 0xFF, 0xD9}, true},
        {"eight.jpg", {0xFF, 0xD8, 0xFF, 1, 2, 3, 0xFF, 0xD9}, false},  // not longer than 8 bytes
        {"half-written.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0}, false},
        {"png.jpg", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0xFF, 0xD9}, false},
        {"empty.jpg", {}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelUtils::IsValidJpegImageFile(WriteBytes(folder, row.name, row.bytes)), row.expected) << row.name;
    // A path that cannot be read as a file gives false, not an exception, so callers need not test
    // for existence first.
    EXPECT_FALSE(ZelUtils::IsValidJpegImageFile(folder.Path() / "missing.jpg"));
    EXPECT_FALSE(ZelUtils::IsValidJpegImageFile(folder.Path())) << "a folder is no picture";
}

TEST(ZelUtilsTest, ByteArrayStartsWith) {
    const std::vector<std::uint8_t> a = {1, 2, 3};
    // An empty prefix matches, and one longer than the array gives false. The value 2 in the last
    // case is in the array but not at its start.
    EXPECT_TRUE(ZelUtils::ByteArrayStartsWith(a, std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(ZelUtils::ByteArrayStartsWith(a, std::vector<std::uint8_t>{}));
    EXPECT_FALSE(ZelUtils::ByteArrayStartsWith(a, std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(ZelUtils::ByteArrayStartsWith(a, std::vector<std::uint8_t>{2}));
}

TEST(ZelUtilsTest, PackagedTextsComeFromTheResources) {
    zel::engine::testing::TempFolder folder("zel-utils");
    fs::create_directories(folder.Path() / "Documents");
    // The first three bytes are the UTF-8 byte-order mark, which must not reach the displayed
    // text. No agreement file is written, which sets up the empty answer below.
    WriteBytes(folder, "Documents/privacy.txt", {0xEF, 0xBB, 0xBF, 'p', 'r', 'i', 'v'});
    zel::engine::EngineConfig config;
    config.persistPreferences = false;
    config.resourcesPath = folder.Path();
    zel::engine::Engine engine(config);
    EXPECT_EQ(ZelUtils::GetPrivacyMessage(), "priv") << "without its byte-order mark";
    EXPECT_EQ(ZelUtils::GetAgreementMessage(), "") << "a missing text reads empty";
}

TEST(ZelUtilsTest, AssetBundlePathsNeedAPlatformName) {
    zel::engine::EngineConfig config;
    config.persistPreferences = false;
    config.platform = zel::engine::RuntimePlatform::Android;
    {
        zel::engine::Engine engine(config);
        EXPECT_EQ(ZelUtils::GetAssetBundleDirectory(), "Assets/AssetBundles/Android");
        EXPECT_EQ(ZelUtils::GetBundlePath("maps/earth"), "Assets/AssetBundles/Android/maps/earth");
        EXPECT_EQ(ZelUtils::GetBundlePath("/abs/earth"), "/abs/earth") << "an absolute part replaces the rest";
        // The platform name appears twice, once as the folder and once as the manifest's file
        // name.
        EXPECT_EQ(ZelUtils::GetAssetBundleManifestFilePath(), "Assets/AssetBundles/Android/Android.manifest");
        EXPECT_FALSE(ZelUtils::IsWin10OrEditor());
    }
    // Only the platform changes in the configuration. The Editor has no bundle folder name, so the
    // path helpers return nullopt rather than a path with a gap, and callers must check before
    // using the result.
    config.platform = zel::engine::RuntimePlatform::Editor;
    zel::engine::Engine editor(config);
    EXPECT_EQ(ZelUtils::GetAssetBundleDirectory(), std::nullopt);
    EXPECT_EQ(ZelUtils::GetBundlePath("maps/earth"), std::nullopt);
    EXPECT_EQ(ZelUtils::GetAssetBundleManifestFilePath(), std::nullopt);
    EXPECT_TRUE(ZelUtils::IsWin10OrEditor());
    EXPECT_FALSE(ZelUtils::IsPad()) << "no tablet query off Android";
}

TEST(ZelUtilsTest, DiagonalFromPixelsAndDensity) {
    // 1200 by 1600 pixels at 200 per inch make 6 by 8 inches, so the diagonal is the root of 36 +
    // 64, which is 10.
    zel::engine::Screen::SetSize(1200, 1600, 200.0f);
    EXPECT_FLOAT_EQ(ZelUtils::DeviceDiagonalSizeInInches(), 10.0f);
    zel::engine::Screen::Reset();
}

TEST(ZelUtilsTest, PointerOverSceneObjectTopmostOrAnyHit) {
    zel::engine::Screen::SetSize(400, 400);
    {
        zel::engine::testing::HeadlessEngine engine;
        using namespace zel::engine;
        GameObject* canvas = Objects::Create("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::GraphicRaycaster>();
        auto image = [&](const char* name, glm::vec2 size) {
            GameObject* o = Objects::Create(name, &canvas->GetTransform());
            o->AddComponent<ui::RectTransform>()->SetSizeDelta(size);
            o->AddComponent<ui::Image>();
            return o;
        };
        // Both images are centred on the 400 by 400 screen at (200, 200). This one spans 100 to
        // 300 in both directions and the smaller one 175 to 225, so (260, 200) hits the large one
        // alone and (5, 5) hits neither.
        GameObject* below = image("Below", {200, 200});
        GameObject* above = image("Above", {50, 50});  // later siblings draw on top
        engine.Step();
        struct Row {
            const char* name;
            const GameObject* object;
            glm::vec2 at;
            bool searchAll;
            bool expected;
        };
        // The two "covered" rows differ only in searchAll: false asks whether the object is the
        // topmost hit, true accepts it anywhere among the hits at that point.
        const Row rows[] = {
            {"the topmost element", above, {200, 200}, false, true},
            {"covered: not the topmost", below, {200, 200}, false, false},
            {"covered, searching all hits", below, {200, 200}, true, true},
            {"beside the small one, the large one is topmost", below, {260, 200}, false, true},
            {"no hit at all", below, {5, 5}, true, false},
            {"no object", nullptr, {200, 200}, true, false},
        };
        for (const Row& r : rows) EXPECT_EQ(ZelUtils::IsPointerOverSceneObject(r.object, r.at, r.searchAll), r.expected) << r.name;
    }
    zel::engine::Screen::Reset();
}
// The UI elements under a screen point: a large panel with a small button over its middle.
TEST(ZelUtilsPointerOverSceneObjectTest, TheTopmostElementOrAnyUnderThePointDependingOnSearchAll) {
    using namespace zel::engine;
    using namespace zel::engine::ui;
    Screen::SetSize(750, 1334);
    {
        EngineConfig config;
        config.persistPreferences = false;
        Engine engine(config);
        GameObject* root = Objects::Create("Canvas");
        auto* canvasRect = root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        auto make = [&](const char* name, Vec2 size) {
            GameObject* o = Objects::Create(name, &canvasRect->GetTransform());
            o->AddComponent<RectTransform>()->SetSizeDelta(size);
            o->AddComponent<Image>();
            return o;
        };
        // Creation order matters: the button is the later sibling and lies on top. Made the other
        // way round, it would be covered by the panel, and the first two rows would turn over.
        GameObject* panel = make("Panel", {400, 400});
        GameObject* button = make("Button", {100, 100});
        engine.StepFrames(1, 1.0f / 60.0f);
        // The middle of the 750 by 1334 screen is (375, 667). The panel reaches 200 from it in
        // both directions, x from 175 to 575, and the button 50, x from 325 to 425. So x = 525 is
        // on the panel but clear of the button.
        const Vec2 centre{375, 667}, panelOnly{375 + 150, 667}, outside{5, 5};
        // Searching all hits goes deeper at the given point, not wider: the button is not found
        // from beside it. A null object gives false even where elements lie under the point.
        struct Row {
            const char* name;
            const GameObject* object;
            Vec2 at;
            bool searchAll, expected;
        } rows[] = {
            {"the button on top", button, centre, false, true},
            {"the panel under the button, topmost only", panel, centre, false, false},
            {"the panel under the button, any hit", panel, centre, true, true},
            {"the panel beside the button", panel, panelOnly, false, true},
            {"the button away from it", button, panelOnly, true, false},
            {"no element under the point", panel, outside, true, false},
            {"no object", nullptr, centre, true, false},
        };
        for (const Row& row : rows) EXPECT_EQ(ZelUtils::IsPointerOverSceneObject(row.object, row.at, row.searchAll), row.expected) << row.name;
    }
    Screen::Reset();
}
