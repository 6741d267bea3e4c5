/*
 * Tests the UI helpers on small scenes whose results can be worked out by hand. Scrolling, fitting
 * and label corners run on real objects in the UITest scene, while the alignment table and the
 * blending need no scene objects. Each expected value follows from the sizes set up in its own
 * test.
 */
#include "sdk/ui/CvnUiExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/Texture.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UITestSupport.h"

using namespace Corvana::UI;
using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {
struct KitExtensionsTest : UITest {};
}  // namespace

TEST_F(KitExtensionsTest, ResetVerticalPositionShowsTheTopOfAList) {
    auto* view = Make("List", nullptr, {300, 400});
    auto* content = Make("Content", view, {300, 1200});
    // Anchored and pivoted at the top edge, the content's anchored y is the distance scrolled: 0
    // at the top and 1200 - 400 = 800 at the bottom.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // The horizontal anchors are stretched, so a delta of 0 means the full width of the view,
    // while 1200 is the actual height.
    content->SetSizeDelta({0, 1200});
    auto* scroll = view->GetGameObject().AddComponentWith<ScrollRect>([&](ScrollRect& s) {
        s.content = content;
        s.viewport = view;
        s.horizontal = false;
    });
    Frame();
    scroll->SetVerticalNormalizedPosition(0);  // scrolled to the bottom
    EXPECT_NEAR(content->AnchoredPosition().y, 800, 1e-3f);
    ScrollRectExtensions::ResetVerticalPosition(*scroll);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(KitExtensionsTest, SizeToParentFitsARawImageInsideItsParent) {
    struct Case {
        const char* name;
        Vec2 texture;
        float rotation, padding;
        Vec2 expected;
    };
    // The parent is 300 x 100.
    const Case cases[] = {
        {"wide texture by the width", {400, 100}, 0, 0, {300, 75}},
        {"square by the height", {50, 50}, 0, 0, {100, 100}},
        {"padding 0.2", {50, 50}, 0, 0.2f, {80, 80}},
        {"turned 90: height fits the parent's width", {400, 100}, 90, 0, {100, 25}},
        {"turned 270: the same", {400, 100}, 270, 0, {100, 25}},
        {"turned 180: as unturned", {400, 100}, 180, 0, {300, 75}},
    };
    auto* parent = Make("Parent", nullptr, {300, 100});
    // With padding 0.2 the square gets 0.8 * 100 = 80 a side. Turned by 90 degrees the area counts
    // as 100 x 300: a height of 300 would need a width of 1200, so the width of 100 decides and
    // the height is 25.
    for (const Case& c : cases) {
        auto* raw = MakeWith<RawImage>(c.name, parent, {5, 5});
        raw->SetTexture(std::make_shared<Texture>(static_cast<int>(c.texture.x), static_cast<int>(c.texture.y)));
        raw->GetRectTransform()->SetLocalRotationZ(c.rotation);
        const Vec2 size = CanvasExtensions::SizeToParent(*raw, c.padding);
        EXPECT_NEAR(size.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.expected.y, 1e-3f) << c.name;
    }
    // Unequal sides show that the size comes back untouched, without being made square or fitted.
    auto* none = MakeWith<RawImage>("No texture", parent, {5, 7});
    EXPECT_EQ(CanvasExtensions::SizeToParent(*none, 0), Vec2(5, 7));
}

TEST_F(KitExtensionsTest, TextAnchorTableAndAlphaBlendErrors) {
    // Each number is a vertical flag plus a horizontal one. 4104 = 4096 + 8 and 520 = 512 + 8
    // share the justified 8 and differ in the vertical flag, so the fallback cannot be mistaken
    // for MiddleCenter.
    EXPECT_EQ(TextAnchorExtensions::ToRichTextAlignment(TextAnchor::UpperLeft), 257);
    EXPECT_EQ(TextAnchorExtensions::ToRichTextAlignment(TextAnchor::MiddleCenter), 4104);
    EXPECT_EQ(TextAnchorExtensions::ToRichTextAlignment(TextAnchor::LowerRight), 1028);
    EXPECT_EQ(TextAnchorExtensions::ToRichTextAlignment(static_cast<TextAnchor>(9)), 520);
    Texture a(2, 2), b(3, 2);
    EXPECT_THROW(Texture2DExtensions::AlphaBlend(a, b), std::invalid_argument);
    a.SetPixel(0, 0, {0, 1, 0, 1});
    Texture top(2, 2);
    top.SetPixel(0, 0, {1, 0, 0, 0.25f});
    auto blended = Texture2DExtensions::AlphaBlend(a, top);
    const Color c = blended->GetPixel(0, 0);
    // A quarter of red over opaque green: red is 1 * 0.25 and green 1 * 0.75, with one 8-bit step
    // allowed for rounding.
    EXPECT_NEAR(c.r, 0.25f, 1.0f / 255);
    EXPECT_NEAR(c.g, 0.75f, 1.0f / 255);
    EXPECT_NEAR(c.a, 1.0f, 1.0f / 255);
    // Neither texture was written at this pixel, so it takes the branch for zero alpha.
    EXPECT_EQ(blended->GetPixel(1, 1), (Color{0, 0, 0, 0}));
}

TEST_F(KitExtensionsTest, LabelCornersInLocalWorldAndScreenSpace) {
    // A label in the world, 2 x 1 units at the origin, seen by an orthographic main camera of
    // half-height 5 from z = -10 on the 750 x 1334 screen: 133.4 pixels a unit.
    GameObject* cameraObject = Objects::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    GameObject* labelObject = Objects::Create("Label");
    auto* rect = labelObject->AddComponent<RectTransform>();
    rect->SetSizeDelta({2, 1});
    auto* label = labelObject->AddComponent<RichText>();
    // The label is moved one unit right, so that local and world corners differ: the left edge is
    // at -1 in its own space and at 0 in the world.
    labelObject->GetTransform().SetLocalPosition({1, 0, 0});
    std::array<Vec3, 4> corners{};
    const auto local = RichTextExtensions::GetLocalSpaceSize(*label, corners);
    EXPECT_EQ(corners, local);
    EXPECT_EQ(local[0], Vec3(-1, -0.5f, 0));
    EXPECT_EQ(local[2], Vec3(1, 0.5f, 0));
    const auto world = RichTextExtensions::GetWorldSpaceSize(*label, corners);
    EXPECT_EQ(world[0], Vec3(0, -0.5f, 0));
    const Rect screen = RichTextExtensions::GetScreenSpaceRect(*label);
    // The camera's axis meets the screen at (375, 667). The left edge at world x = 0 lands on 375,
    // the bottom edge half a unit or 66.7 pixels below 667, and 2 x 1 units make 266.8 x 133.4
    // pixels.
    EXPECT_NEAR(screen.x, 375, 0.5f);
    EXPECT_NEAR(screen.y, 667 - 66.7f, 0.5f);
    EXPECT_NEAR(screen.width, 266.8f, 0.5f);
    EXPECT_NEAR(screen.height, 133.4f, 0.5f);
    // Without a main camera: empty.
    Objects::Destroy(cameraObject);
    // The frame lets the destruction take effect before the main camera is looked up again.
    Frame();
    EXPECT_EQ(RichTextExtensions::GetScreenSpaceRect(*label).width, 0);
}
