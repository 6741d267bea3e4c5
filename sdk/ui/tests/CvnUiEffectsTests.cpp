/*
 * Tests the mesh gradient, the cut-out mask image, the multi-image button and the safe-area
 * fitting. The gradient is checked first as plain arithmetic on its matrix and then through the
 * vertex colours of a real image. The other tests build objects in the UITest scene, drive them
 * with touches, frames or screen settings, and read back the material, tint or anchors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Material.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIDrawData.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UITestSupport.h"
#include "sdk/ui/CvnCutoutMaskUIComponent.h"
#include "sdk/ui/CvnMultiImageButton.h"
#include "sdk/ui/CvnUiGradientEffect.h"
#include "sdk/ui/CvnUiSafeArea.h"

using namespace Corvana::UI;
using namespace Corvana::UI::Effects;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct KitEffectsTest : UITest {};

// The tolerance is far below one 8-bit step (1 / 255 is about 0.0039), so a channel rounded to the
// neighbouring step fails.
void ExpectColor(Color c, Color want, const std::string& what) {
    EXPECT_NEAR(c.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(c.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(c.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(c.a, want.a, 1e-4f) << what;
}

}  // namespace

TEST(GradientMatrixTest, MapsPointsByItsSixEntries) {
    // (x, y) -> (m02 + x m00 - y m01, m12 + x m10 + y m11): note the minus in the first row.
    const CvnUiGradientEffect::Matrix2x3 m{2, 3, 5, 7, 11, 13};
    // The six entries are all different, so a mixed-up one shows: x is 5 + 2 - 6 = 1 and y is 13 +
    // 7 + 22 = 42.
    const Vec2 p = m * Vec2(1, 2);
    EXPECT_FLOAT_EQ(p.x, 5 + 1 * 2 - 2 * 3);
    EXPECT_FLOAT_EQ(p.y, 13 + 1 * 7 + 2 * 11);
}

TEST(GradientMatrixTest, SecondRowGivesThePlaceAlongTheGradient) {
    // Centred on the origin, so x / 100 and y / 40 each run from -0.5 to 0.5 across it.
    const Rect rect{-50, -20, 100, 40};
    struct Case {
        float angle;
        Vec2 point;
        float expected;
    };
    // 0.5 + sin a ((x - xMin) / w - 0.5) + cos a ((y - yMin) / h - 0.5).
    const Case cases[] = {
        {-90, {-50, 0}, 1}, {-90, {50, 0}, 0}, {-90, {0, 20}, 0.5f},  {0, {0, -20}, 0},  {0, {0, 20}, 1},
        {90, {-50, 0}, 0},  {90, {50, 0}, 1},  {180, {0, 20}, 0},     {45, {50, 20}, 0.5f + std::sqrt(2.0f) / 2},
    };
    // At -90 degrees the sine is -1, so the left edge gives 0.5 + (-1)(-0.5) = 1. The 45 degree
    // corner expects about 1.207, because the matrix itself does not clamp.
    for (const Case& c : cases) {
        const auto dir = CvnUiGradientEffect::RotationDir(c.angle);
        EXPECT_NEAR(dir.x, std::cos(c.angle * 3.14159265f / 180), 1e-6f);
        const auto m = CvnUiGradientEffect::LocalPositionMatrix(rect, dir);
        EXPECT_NEAR((m * c.point).y, c.expected, 1e-5f) << "angle " << c.angle << " at " << c.point.x << ", " << c.point.y;
    }
    // The entries as they are defined (a = xMin / w + 0.5 = 0, b = yMin / h + 0.5 = 0).
    const auto m = CvnUiGradientEffect::LocalPositionMatrix(rect, {0.6f, 0.8f});
    // The direction (0.6, 0.8) has unequal cosine and sine, so exchanging them in an entry would
    // fail here.
    EXPECT_FLOAT_EQ(m.m00, 0.6f / 100);
    EXPECT_FLOAT_EQ(m.m01, 0.8f / 40);
    EXPECT_FLOAT_EQ(m.m02, 0.5f);
    EXPECT_FLOAT_EQ(m.m10, 0.8f / 100);
    EXPECT_FLOAT_EQ(m.m11, 0.6f / 40);
    EXPECT_FLOAT_EQ(m.m12, 0.5f);
}

TEST_F(KitEffectsTest, GradientColoursTheMeshByAngleAndVertexColour) {
    auto* image = MakeWith<Image>("Bar", nullptr, {200, 50});
    // A green of one half shows that the gradient multiplies the vertex colour and does not
    // replace it.
    image->SetColor({1, 0.5f, 1, 1});
    auto* gradient = image->GetGameObject().AddComponentWith<CvnUiGradientEffect>([](CvnUiGradientEffect& g) {
        g.Color1 = {1, 0, 0, 1};
        g.Color2 = {0, 0, 1, 1};
    });
    // Fetches the mesh anew on each call, so it sees changes made since the last one. A position
    // without a vertex fails the test instead of passing unnoticed.
    auto colourAt = [&](Vec2 p) {
        for (const UIVertex& v : image->GetMesh().vertices)
            if (glm::length(v.position - p) < 1e-3f) return v.color;
        ADD_FAILURE() << "no vertex at " << p.x << ", " << p.y;
        return Color{};
    };
    // -90: Color1 on the left edge, Color2 on the right; green halved by the vertex colour.
    ExpectColor(colourAt({-100, -25}), {1, 0, 0, 1}, "left");
    ExpectColor(colourAt({100, 25}), {0, 0, 1, 1}, "right");
    gradient->Angle = 0;
    gradient->Color1 = {1, 1, 1, 1};
    gradient->Color2 = {0.2f, 0.2f, 0.2f, 0.2f};
    // The angle and colours are plain fields, so setting them tells the image nothing; its
    // vertices must be marked dirty before the new gradient shows.
    image->SetVerticesDirty();
    // 0.5 * 255 = 127.5 rounds half to even: 128 / 255.
    ExpectColor(colourAt({-100, 25}), {1, 128.0f / 255, 1, 1}, "top");
    // 0.2 * 0.5 * 255 = 25.5 rounds half to even: 26 / 255.
    ExpectColor(colourAt({-100, -25}), {51.0f / 255, 26.0f / 255, 51.0f / 255, 51.0f / 255}, "bottom");
    // Disabling needs no such call. Green is then 0.5 again and not 128 / 255, since the rounding
    // is part of the effect.
    gradient->SetEnabled(false);
    ExpectColor(colourAt({-100, -25}), {1, 0.5f, 1, 1}, "disabled");
}

TEST_F(KitEffectsTest, CutoutImageDrawsOutsideTheMaskWithACopiedMaterial) {
    auto* maskRect = Make("Mask", nullptr, {300, 300});
    maskRect->GetGameObject().AddComponent<Image>();
    maskRect->GetGameObject().AddComponent<Mask>();
    auto* hole = MakeWith<CvnCutoutMaskUIComponent>("Hole", maskRect, {100, 100});
    auto base = std::make_shared<Material>("UI/Default");
    base->SetInt("_StencilComp", 3);
    // The base material may be shared with other graphics, so the component must set its own
    // comparison value on a copy and leave the 3 in the base.
    hole->SetMaterial(base);
    auto drawn = hole->GetMaterialForRendering();
    ASSERT_TRUE(drawn);
    EXPECT_NE(drawn, base);
    EXPECT_EQ(drawn->GetInt("_StencilComp"), 6);
    EXPECT_EQ(base->GetInt("_StencilComp"), 3);
    EXPECT_EQ(drawn->shader, "UI/Default");
    EXPECT_EQ(hole->GetMaterialForRendering(), drawn);  // made once
    Frame();
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    bool inverted = false;
    // The mask's own image is drawn too, so the loop looks for at least one batch that has both
    // the copied material and the inverted stencil.
    for (const UIDrawBatch& b : d.batches) inverted |= b.material == drawn && b.stencilInverted;
    EXPECT_TRUE(inverted);
}

TEST_F(KitEffectsTest, MultiImageButtonTintsEveryListedGraphic) {
    auto* rect = Make("Button", nullptr, {200, 100});
    auto* own = rect->GetGameObject().AddComponent<Image>();
    auto* icon = MakeWith<Image>("Icon", rect, {40, 40});
    auto* label = MakeWith<Image>("Label", rect, {100, 40});
    // The list is added before the button, so the button finds it on the same object.
    auto* targets = rect->GetGameObject().AddComponentWith<CvnMultiImageTargetGraphics>([&](CvnMultiImageTargetGraphics& t) {
        t.targetGraphics = {icon, label};
    });
    auto* button = rect->GetGameObject().AddComponentWith<CvnMultiImageButton>([&](CvnMultiImageButton& b) {
        b.targetGraphic = own;
        b.colors.pressedColor = {0.5f, 0.6f, 0.7f, 0.8f};
        // The multiplier does not reach the listed graphics: the tint expected below is the plain
        // pressed colour, not twice that.
        b.colors.colorMultiplier = 2;
        b.colors.fadeDuration = 0.2f;
    });
    EXPECT_EQ(button->targetGraphics.Get(), targets);
    // The result tells whether there is something to tint; after a true one, `graphics` holds the
    // two listed images.
    ASSERT_TRUE(button->GetGraphics());
    EXPECT_EQ(button->graphics.size(), 2u);
    // Held down for a third of a second: the 0.2 s fade has finished.
    Touch(CentreOf(rect), TouchPhase::Began);
    for (int i = 0; i < 20; ++i) Touch(CentreOf(rect), TouchPhase::Stationary);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    for (Image* g : {icon, label}) ExpectColor(g->FadeColor(), {0.5f, 0.6f, 0.7f, 0.8f}, g->GetGameObject().Name());
    // The button's own graphic is not tinted.
    ExpectColor(own->FadeColor(), {1, 1, 1, 1}, "own");
    Touch(CentreOf(rect), TouchPhase::Ended);
    // Twenty frames outlast the fade back, so the normal colour is compared at rest and not
    // midway.
    Frames(20);
    ExpectColor(icon->FadeColor(), button->colors.normalColor, "released");

    // Nothing listed: nothing to tint.
    auto* bare = Make("Bare")->GetGameObject().AddComponent<CvnMultiImageButton>();
    EXPECT_FALSE(bare->GetGraphics());
}

TEST_F(KitEffectsTest, SafeAreaAnchorsTheRectangleToTheUncoveredScreen) {
    Screen::SetSize(1000, 2000);
    // The insets run left, bottom, right, top. The anchors follow as 50 / 1000 = 0.05 and 100 /
    // 2000 = 0.05 for the minimum, and 850 / 1000 = 0.85 and 1800 / 2000 = 0.9 for the maximum.
    Screen::SetSafeAreaInsets({50, 100, 150, 200});
    auto* rect = Make("Safe");
    rect->GetGameObject().AddComponent<CvnUiSafeArea>();
    EXPECT_NEAR(rect->AnchorMin().x, 0.05f, 1e-6f);
    EXPECT_NEAR(rect->AnchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(rect->AnchorMax().x, 0.85f, 1e-6f);
    EXPECT_NEAR(rect->AnchorMax().y, 0.9f, 1e-6f);
    // No insets: the whole screen.
    Screen::SetSafeAreaInsets({});
    auto* full = Make("Full");
    full->GetGameObject().AddComponent<CvnUiSafeArea>();
    EXPECT_EQ(full->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(full->AnchorMax(), Vec2(1, 1));

    // The phone turns to landscape: the notch at the top goes left, and the rectangle follows
    // within the frame.
    Screen::SetSafeAreaInsets({0, 0, 0, 200});
    // The component already exists, so only its late-frame check can pick up the new inset.
    Frames(1);
    EXPECT_NEAR(full->AnchorMax().y, 0.9f, 1e-6f);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Frames(1);
    EXPECT_NEAR(full->AnchorMin().x, 0.1f, 1e-6f) << "200 of the 2000 pixels now across";
    EXPECT_EQ(full->AnchorMax(), Vec2(1, 1));
    // The screen settings are static and outlive the test; without the reset later tests would
    // start with this size and orientation.
    Screen::Reset();
}
