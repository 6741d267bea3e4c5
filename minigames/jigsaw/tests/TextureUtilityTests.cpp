/*
 * Checks the picture helpers on tiny images whose results can be worked out by hand. Colour arrays
 * are row-major with row 0 first, so pixel (x, y) is at y * width + x. The array helpers answer
 * bad sizes with an empty result and the texture helpers with a null pointer, so each test asserts
 * that there is a result before it reads pixels. The array and colour helpers run without an
 * engine; the file helpers need one for its data folder.
 */
#include "minigames/jigsaw/TextureUtility.h"

#include <gtest/gtest.h>

#include "engine/testing/HeadlessEngine.h"

using Tessellor::Color;
using Tessellor::ColorArray;
using Tessellor::TextureUtility;

namespace {

// Blending and colour conversion leave small float errors, so channels are compared within 1e-5;
// the text names the pixel that failed.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

}  // namespace

// The last source column and row are reached only as the second partner of a blend.
TEST(TextureUtilityTest, ScalingAColourArrayBlendsBilinearly) {
    // 3 x 2, row 0 first.
    const ColorArray source = {Color(0, 0, 0, 1), Color(0.2f, 0, 0, 1), Color(0.4f, 0, 0, 1),
                               Color(0, 0.6f, 0, 1), Color(0.2f, 1.0f, 0, 1), Color(0.4f, 0, 1, 1)};
    // The expected pixels fit a step of (source size - 1) / target size: (3 - 1) / 2 = 1 column
    // and (2 - 1) / 2 = 0.5 row per target pixel.
    auto scaled = TextureUtility::Scale(source, 3, 2, 2, 2);
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->size(), 4u);
    ExpectColor((*scaled)[1], source[1], "target (1, 0) is source (1, 0)");
    // Target row 1 falls on source row 0.5, so green is halfway between 0 in source[1] and 1.0 in
    // source[4].
    ExpectColor((*scaled)[3], Color(0.2f, 0.5f, 0, 1), "target (1, 1) is the mean of source (1, 0) and (1, 1)");
}

TEST(TextureUtilityTest, ScalingKeepsInsideOnePixelSourcesAndRefusesEmptyTargets) {
    // A source one pixel wide or high has no second partner to blend with; it repeats its edge.
    const ColorArray column = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    // With one column the step across is (1 - 1) / 4 = 0, so all four target columns read column
    // 0.
    auto wide = TextureUtility::Scale(column, 1, 2, 4, 3);
    ASSERT_TRUE(wide);
    for (std::size_t x = 0; x < 4; ++x) ExpectColor((*wide)[x], column[0], "row 0 repeats the one column");
    const ColorArray one = {Color(0.3f, 0.3f, 0.3f, 1)};
    auto grown = TextureUtility::Scale(one, 1, 1, 5, 5);
    ASSERT_TRUE(grown);
    for (const Color& c : *grown) ExpectColor(c, one[0], "a single pixel fills the target");

    EXPECT_FALSE(TextureUtility::Scale(column, 1, 2, 0, 5));
    EXPECT_FALSE(TextureUtility::Scale(column, 1, 2, 5, 0));
    EXPECT_FALSE(TextureUtility::Scale(ColorArray{}, 0, 0, 5, 5));
    // An array shorter than its stated size is refused, not read past.
    EXPECT_FALSE(TextureUtility::Scale(column, 2, 2, 3, 3));
    Tessellor::Texture texture(2, 2, true);
    EXPECT_EQ(TextureUtility::Scale(texture, 0, 5), nullptr);
}

TEST(TextureUtilityTest, TurningAnArrayByAQuarter) {
    const Color a(1, 0, 0, 1), b(0, 1, 0, 1);
    // With row 0 at the bottom, a is left and b right; a counter-clockwise turn lifts b to the
    // top, which is row 1. The 2 x 1 strip becomes 1 x 2.
    auto ccw = TextureUtility::Rotate90({a, b}, 2, 1, false);
    ASSERT_TRUE(ccw);
    ASSERT_EQ(ccw->size(), 2u);
    ExpectColor((*ccw)[0], a, "counter-clockwise: a in row 0");
    ExpectColor((*ccw)[1], b, "counter-clockwise: b in row 1");
    auto cw = TextureUtility::Rotate90({a, b}, 2, 1, true);
    ASSERT_TRUE(cw);
    ExpectColor((*cw)[0], b, "clockwise: b in row 0");
    ExpectColor((*cw)[1], a, "clockwise: a in row 1");
    EXPECT_FALSE(TextureUtility::Rotate90({a}, 2, 1, false));
}

TEST(TextureUtilityTest, ToolboxOperationsKeepTheirRoles) {
    Tessellor::Texture source(4, 2, true);
    for (int x = 0; x < 4; ++x) {
        source.SetPixel(x, 0, Color(1, 1, 1, x < 2 ? 0.0f : 1.0f));
        source.SetPixel(x, 1, Color(0.5f, 0.5f, 0.5f, 1));
    }
    // Top right puts the 4 x 2 source at columns 2 to 5 and rows 2 to 3, so (0, 0) is clear
    // padding and (5, 3) is source pixel (3, 1).
    auto expanded = TextureUtility::Expand(source, 6, 4, TextureUtility::Alignment::TopRight);
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(expanded->Width(), 6);
    EXPECT_EQ(expanded->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(expanded->GetPixel(5, 3).a, 1.0f);
    EXPECT_EQ(TextureUtility::Expand(source, 3, 4, TextureUtility::Alignment::TopLeft), nullptr);
    // The rectangle ends at column 3 + 2 = 5, past the width of 4; it is refused, not trimmed.
    EXPECT_EQ(TextureUtility::Crop(source, {3, 0, 2, 1}), nullptr);
    // Row 1 is opaque over the full width and row 0 still has two opaque pixels, so there is no
    // edge to cut.
    auto cropped = TextureUtility::AutoCropTransparency(source);
    ASSERT_NE(cropped, nullptr);
    EXPECT_EQ(cropped->Width(), 4);
    EXPECT_EQ(cropped->Height(), 2);
    auto turned = TextureUtility::Rotate(source, 90.0f);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Width(), 2);
    EXPECT_EQ(turned->Height(), 4);
    const Tessellor::HSBA hsba = TextureUtility::ColorToHSBA(Color(0.2f, 0.6f, 0.4f, 0.5f));
    ExpectColor(TextureUtility::HSBAtoColor(hsba), Color(0.2f, 0.6f, 0.4f, 0.5f), "HSBA round trip");
    ExpectColor(TextureUtility::GetAverageColor({Color(0, 0, 0, 1), Color(1, 1, 1, 1)}), Color(0.5f, 0.5f, 0.5f, 1), "average");
    // Blue at alpha 0.5 over opaque red: red 1 * (1 - 0.5) = 0.5, blue 1 * 0.5 = 0.5, and alpha
    // 0.5 + 1 * 0.5 = 1.
    ExpectColor(TextureUtility::BlendColors(Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f), TextureUtility::BlendMode::Normal),
                Color(0.5f, 0, 0.5f, 1), "half over");
}

// The two helpers that reach files take no input from outside the app's folders.
TEST(TextureUtilityTest, FileHelpersStayInsideTheAppsFolders) {
    // This test has no fixture, so it makes its own engine, which must outlive each use of
    // DataPath below.
    zel::engine::testing::HeadlessEngine engine;
    Tessellor::Texture picture(2, 2, true);
    EXPECT_TRUE(TextureUtility::SaveAsPNG(picture, "shot_1"));
    EXPECT_TRUE(std::filesystem::exists(engine.DataPath() / "shot_1.png"));
    for (const std::string name : {"../escape", "a/b", "", "..", "c:evil"}) EXPECT_FALSE(TextureUtility::SaveAsPNG(picture, name)) << name;

    // Reads back the file saved above, so the saving has to come first.
    const std::string inside = "file://" + (engine.DataPath() / "shot_1.png").string();
    auto loaded = TextureUtility::LoadTexture(inside);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 2);
    EXPECT_EQ(TextureUtility::LoadTexture("https://example.com/picture.png"), nullptr);
    EXPECT_EQ(TextureUtility::LoadTexture("file:///etc/passwd"), nullptr);
    // This path begins with the data folder, but its two parent steps lead out of it again.
    EXPECT_EQ(TextureUtility::LoadTexture("file://" + (engine.DataPath() / ".." / ".." / "x.png").string()), nullptr);
}
