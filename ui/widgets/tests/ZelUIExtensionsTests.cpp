/*
 * Checks the small helpers that size a picture to its parent, map text anchors, blend two textures
 * and start a fade. The helpers are called directly on objects or textures built in each test, and
 * only the fade needs frames to pass. Where many inputs share one rule they sit in a table, and
 * each check carries the name or number of its row so that a failure points to the case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UIKitTestSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::testing::UIKitTest;

namespace {

struct ExtensionsTest : UIKitTest {};

// Compares channel by channel with a slack of 0.01, so that a result such as 2/3 may be rounded on
// its way through a texture.
void ExpectColor(Color c, Color want, const char* name) {
    EXPECT_NEAR(c.r, want.r, 1e-2f) << name;
    EXPECT_NEAR(c.g, want.g, 1e-2f) << name;
    EXPECT_NEAR(c.b, want.b, 1e-2f) << name;
    EXPECT_NEAR(c.a, want.a, 1e-2f) << name;
}

}  // namespace

// Fitting uses the smaller of the two scales and covering the larger. For the 64 x 64 square these
// are 200/64 = 3.125 and 100/64 = 1.5625, giving 100 x 100 or 200 x 200. A quarter turn swaps the
// area to 100 x 200, so the 128 x 64 picture gets the scale 100/128 and becomes 100 x 50.
TEST_F(ExtensionsTest, SizeToParentFitsOrCoversTheParent) {
    struct Case {
        const char* name;
        Vec2 picture;
        // Rotation is in degrees; padding is the share of the area left free, so 0.1 turns 200 x
        // 100 into 180 x 90.
        float rotation, padding;
        bool fill;
        Vec2 expected;
    };
    // The parent is 200 x 100.
    const Case cases[] = {
        {"square fits by the height", {64, 64}, 0, 0, false, {100, 100}},
        {"square covers by the width", {64, 64}, 0, 0, true, {200, 200}},
        {"wide picture fills exactly", {128, 64}, 0, 0, false, {200, 100}},
        {"padding leaves 90%", {128, 64}, 0, 0.1f, false, {180, 90}},
        {"turned 90: fitted to the swapped area", {128, 64}, 90, 0, false, {100, 50}},
        {"turned 270: the same", {128, 64}, 270, 0, false, {100, 50}},
        {"turned -90: the same", {128, 64}, -90, 0, false, {100, 50}},
        {"turned 180: not swapped", {128, 64}, 180, 0, false, {200, 100}},
        {"nearly 90 counts as 90", {128, 64}, 89.6f, 0, false, {100, 50}},
        {"tall picture covers by the width", {64, 128}, 0, 0, true, {200, 400}},
        {"tall picture fits by the height", {64, 128}, 0, 0, false, {50, 100}},
    };
    auto* parent = Make("Parent", nullptr, {200, 100});
    for (const Case& c : cases) {
        // Starts at 10 x 10, a size no row expects, so a call that changed nothing would fail.
        auto* raw = MakeWith<RawImage>(std::string("Raw ") + c.name, parent, {10, 10});
        raw->SetTexture(std::make_shared<Texture>(static_cast<int>(c.picture.x), static_cast<int>(c.picture.y)));
        raw->GetRectTransform()->SetLocalRotationZ(c.rotation);
        const Vec2 size = CanvasExtensions::SizeToParent(*raw, c.padding, c.fill);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f) << c.name;
        // The size is both returned and applied. The rectangle is measured in the picture's own
        // unrotated axes, so the turned rows expect the same numbers here.
        EXPECT_NEAR(raw->GetRectTransform()->GetRect().width, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(raw->GetRectTransform()->GetRect().height, c.expected.y, 1e-3f) << c.name;
    }
}

TEST_F(ExtensionsTest, SizeToParentOfAnImageUsesItsSpritesOwnPixels) {
    auto* parent = Make("Parent", nullptr, {200, 100});
    auto* image = MakeWith<Image>("Image", parent, {10, 10});
    // A 64 x 32 part of a 256 x 256 sheet.
    auto sheet = std::make_shared<Texture>(256, 256);
    // The part is twice as wide as high and so fills 200 x 100 exactly. Using the square sheet's
    // proportions instead would give 100 x 100.
    image->SetSprite(std::make_shared<Sprite>(sheet, PixelRect{0, 0, 64, 32}, Vec2(0.5f, 0.5f)));
    const Vec2 size = CanvasExtensions::SizeToParent(*image, 0, false);
    EXPECT_NEAR(size.x, 200, 1e-3f);
    EXPECT_NEAR(size.y, 100, 1e-3f);
}

TEST_F(ExtensionsTest, SizeToParentWithoutAParentRectangleKeepsTheSize) {
    // Created with no parent, so there is no area to fit into and the 30 x 40 has to come back
    // unchanged although a texture is set.
    GameObject* loose = Objects::Create("Loose");
    auto* rect = loose->AddComponent<RectTransform>();
    rect->SetSizeDelta({30, 40});
    auto* raw = loose->AddComponent<RawImage>();
    raw->SetTexture(std::make_shared<Texture>(64, 64));
    const Vec2 size = CanvasExtensions::SizeToParent(*raw, 0, false);
    EXPECT_EQ(size, Vec2(30, 40));
    // No picture at all: the size stays too.
    auto* empty = MakeWith<RawImage>("Empty", Make("Parent", nullptr, {200, 100}), {10, 20});
    // Here the parent exists but there is no texture to take proportions from, so even covering
    // leaves 10 x 20.
    EXPECT_EQ(CanvasExtensions::SizeToParent(*empty, 0, true), Vec2(10, 20));
}

TEST_F(ExtensionsTest, TextAnchorsMapToRichTextAlignments) {
    // The centre column maps to justified, not to centred; values past the table to 520.
    const std::pair<int, int> table[] = {{0, 257},  {1, 264},  {2, 260},  {3, 4097}, {4, 4104},
                                         {5, 4100}, {6, 1025}, {7, 1032}, {8, 1028}, {9, 520}};
    // The last row casts 9, one past the nine mapped anchors, to reach the fallback value.
    for (auto [anchor, expected] : table)
        EXPECT_EQ(TextAnchorExtensions::ToRichTextAlignment(static_cast<TextAnchor>(anchor)), expected) << "anchor " << anchor;
}

TEST_F(ExtensionsTest, AlphaBlendComposesTheTopOverTheBottom) {
    struct Case {
        const char* name;
        Color bottom, top, expected;
    };
    // The result's alpha is top + bottom * (1 - top), and the colour is the weighted sum divided
    // by that alpha. For half over half this is 0.5 + 0.5 * 0.5 = 0.75, so red is 0.5 / 0.75 = 2/3
    // and blue 0.25 / 0.75 = 1/3. Two clear pixels give alpha 0, where that division has no
    // answer, so the row fixes the result at all zeros.
    const Case cases[] = {
        {"opaque top hides the bottom", {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},
        {"clear top shows the bottom", {0, 0, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}},
        {"half red over opaque blue", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 1}},
        {"half over half", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {2.0f / 3.0f, 0, 1.0f / 3.0f, 0.75f}},
        {"both clear gives clear black", {1, 1, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}},
    };
    // Each case gets one pixel in a single row, so one blend covers the whole table.
    Texture bottom(static_cast<int>(std::size(cases)), 1), top(static_cast<int>(std::size(cases)), 1);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        bottom.SetPixel(i, 0, cases[i].bottom);
        top.SetPixel(i, 0, cases[i].top);
    }
    auto result = Texture2DExtensions::AlphaBlend(bottom, top);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Width(), top.Width());
    // The pixels are applied once for the finished texture, not once for each pixel written.
    EXPECT_EQ(result->ApplyCount(), 1);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) ExpectColor(result->GetPixel(i, 0), cases[i].expected, cases[i].name);
}

TEST_F(ExtensionsTest, AlphaBlendOfDifferentSizesFails) {
    // The widths agree and only the heights differ, so comparing widths alone would not catch this
    // pair.
    Texture a(4, 4), b(4, 5);
    try {
        Texture2DExtensions::AlphaBlend(a, b);
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "AlphaBlend only works with two equal sized images");
    }
}

TEST_F(ExtensionsTest, CrossFadeAlphaFixedStartsFromInvisible) {
    auto* image = MakeWith<Image>("Image");
    image->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    // A fade of zero length sets the fade alpha to 0.8 at once, so the 0 checked below cannot be
    // left over from a fresh image. The colour's own alpha of 0.3 is a separate value.
    image->CrossFadeAlpha(0.8f, 0, true);
    GraphicExtensions::CrossFadeAlphaFixed(*image, 1.0f, 0.5f, false);
    // The colour keeps its tint at full alpha; the fade starts at 0 whatever it was before.
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(image->FadeAlpha(), 0.0f);
    // After 0.3 s of the 0.5 s fade the value lies between the ends; three more frames pass the
    // end, where it must stop at 1.
    Frames(3, 0.1f);
    EXPECT_GT(image->FadeAlpha(), 0.0f);
    EXPECT_LT(image->FadeAlpha(), 1.0f);
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(image->FadeAlpha(), 1.0f);
}
