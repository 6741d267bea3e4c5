/*
 * Checks the geometry that graphics produce and the batches into which the UI system gathers it
 * for a renderer. Part of the tests read a single graphic's mesh, in its own units around the
 * pivot; the others call BuildDrawData and follow canvases to batches, batches to indices and
 * indices to vertices. Batches keep the drawing order, so a change of texture, mask or stencil
 * state splits them. Positions from a screen canvas are in pixels, those from a world canvas in
 * the canvas's own space.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawData.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct DrawDataTest : UITest {
    // Two textures, so that tests can force or avoid a change of batch; their different sizes also
    // serve the uv and aspect checks.
    std::shared_ptr<Texture> atlas = std::make_shared<Texture>(64, 64);
    std::shared_ptr<Texture> photo = std::make_shared<Texture>(32, 16);
    std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> t, PixelRect r, Vec4 border = Vec4(0)) {
        auto s = std::make_shared<Sprite>(std::move(t), r, Vec2(0.5f, 0.5f));
        s->border = border;
        return s;
    }
    Image* ImageWith(const std::string& name, std::shared_ptr<Sprite> sprite, RectTransform* parent = nullptr, Vec2 size = {100, 100}) {
        auto* image = MakeWith<Image>(name, parent, size);
        image->SetSprite(std::move(sprite));
        return image;
    }
    // Goes through the batch's index range, so vertices of other batches do not count. The bounds
    // start inverted and the first vertex replaces them; a batch without indices would return
    // those start values, so pass one that draws something.
    static Rect BoundsOf(const UIDrawData& d, const UIDrawBatch& b) {
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            lo = glm::min(lo, d.vertices[d.indices[i]].position);
            hi = glm::max(hi, d.vertices[d.indices[i]].position);
        }
        return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    }
};

}  // namespace

TEST_F(DrawDataTest, NeighboursSharingATextureShareABatchInScreenPixels) {
    auto a = SpriteOf(atlas, {0, 0, 32, 32});
    auto b = SpriteOf(atlas, {32, 0, 32, 32});
    ImageWith("A", a, nullptr, {100, 50});
    ImageWith("B", b);
    ImageWith("Photo", SpriteOf(photo, {0, 0, 32, 16}));
    ImageWith("C", a);
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    ASSERT_EQ(d.canvases.size(), 1u);
    // C uses the atlas as well, but joining it to the first batch would draw it under the photo.
    ASSERT_EQ(d.batches.size(), 3u) << "A+B, the photo, C: draw order is kept";
    EXPECT_EQ(d.batches[0].texture.texture, atlas);
    // Two quads of six indices.
    EXPECT_EQ(d.batches[0].indexCount, 12u);
    EXPECT_EQ(d.batches[1].texture.texture, photo);
    EXPECT_EQ(d.batches[2].texture.texture, atlas);
    // A is 100 x 50 units at the screen's centre (no scaler: 1 unit = 1 pixel).
    const Rect first = BoundsOf(d, {d.batches[0].texture, nullptr, false, {}, 0, false, false, 0, 6});
    // The batch made by hand covers indices 0 to 5, which is A's quad without B's.
    EXPECT_EQ(first, Rect(375 - 50, 667 - 25, 100, 50));
    // uv of B's sprite: the right half of the atlas.
    EXPECT_FLOAT_EQ(d.vertices[d.indices[6]].uv.x, 0.5f);
}

TEST_F(DrawDataTest, GroupsFadeTheirSubtreeAndHideItAtZero) {
    auto* panel = MakeWith<Image>("Panel", nullptr, {200, 200});
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    auto* child = MakeWith<Image>("Child", panel->GetRectTransform());
    child->SetColor({1, 1, 1, 0.8f});
    group->alpha = 0.5f;
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    ASSERT_EQ(d.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(d.vertices[0].color.a, 0.5f);
    // The group's alpha multiplies the colour's: 0.8 * 0.5 = 0.4. The first four vertices belong
    // to the panel, which carries the group and is faded too.
    EXPECT_FLOAT_EQ(d.vertices[4].color.a, 0.4f);
    group->alpha = 0;
    // At zero the subtree is left out altogether instead of being drawn transparent.
    EXPECT_TRUE(UISystem::Get().BuildDrawData().batches.empty());
}

TEST_F(DrawDataTest, MasksClipTheirChildren) {
    auto* view = MakeWith<Image>("View", nullptr, {200, 100});
    view->GetGameObject().AddComponent<RectMask2D>();
    MakeWith<Image>("Row", view->GetRectTransform(), {400, 40});
    auto* stencil = MakeWith<Image>("Round", nullptr, {50, 50}, {200, 0});
    stencil->GetGameObject().AddComponent<Mask>()->showMaskGraphic = false;
    MakeWith<Image>("Inside", stencil->GetRectTransform());
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    // Four images without a sprite still make four batches, because clipping or stencil state
    // changes from one to the next.
    ASSERT_EQ(d.batches.size(), 4u);
    EXPECT_FALSE(d.batches[0].clipped) << "a rect mask clips what is below it, not itself";
    EXPECT_TRUE(d.batches[1].clipped);
    // The clip is the view's rectangle, not its overlap with the row: 375 - 100 = 275 and 667 - 50
    // = 617.
    EXPECT_EQ(d.batches[1].clip, Rect(275, 617, 200, 100)) << "the row clipped to the view on screen";
    EXPECT_TRUE(d.batches[2].writesStencil);
    EXPECT_EQ(d.batches[2].stencilDepth, 0);
    // The hidden mask graphic must still be drawn, or its children would have no stencil to test
    // against; alpha 0 keeps it out of the picture.
    EXPECT_EQ(d.vertices[d.indices[d.batches[2].firstIndex]].color.a, 0.0f) << "writes the stencil only";
    EXPECT_FALSE(d.batches[3].writesStencil);
    // The mask itself is drawn at depth 0, and what lies below it tests against depth 1.
    EXPECT_EQ(d.batches[3].stencilDepth, 1);
}

TEST_F(DrawDataTest, CanvasesDrawInSortingOrder) {
    // The top canvas is created first, so creation order cannot produce the expected result by
    // chance.
    GameObject* top = Objects::Create("Top");
    auto* topRect = top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->SetSortingOrder(10);
    GameObject* bottom = Objects::Create("Bottom");
    bottom->AddComponent<RectTransform>();
    bottom->AddComponent<Canvas>()->SetSortingOrder(-1);
    MakeWith<Image>("OnTop", topRect);
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    // Canvases with nothing to draw are listed too: only "Top" holds an image.
    ASSERT_EQ(d.canvases.size(), 3u);
    EXPECT_EQ(d.canvases[0].canvas->GetGameObject().Name(), "Bottom");
    EXPECT_EQ(d.canvases[1].canvas, canvas);
    EXPECT_EQ(d.canvases[2].canvas->GetGameObject().Name(), "Top");
    EXPECT_EQ(d.canvases[2].batchCount, 1u);
}

TEST_F(DrawDataTest, ImageTypesCutTheSpriteAsAsked) {
    auto* image = ImageWith("Frame", SpriteOf(atlas, {0, 0, 64, 64}, {16, 16, 16, 16}), nullptr, {200, 100});
    image->SetType(Image::Type::Sliced);
    // Borders on all four sides cut the sprite into three by three parts.
    EXPECT_EQ(image->GetMesh().QuadCount(), 9u);
    // The corners keep their pixel size: the lower-left quad is 16 x 16.
    const auto& v = image->GetMesh().vertices;
    EXPECT_EQ(v[0].position, Vec2(-100, -50));
    // Vertex 2 is the corner opposite vertex 0: -100 + 16 = -84 and -50 + 16 = -34.
    EXPECT_EQ(v[2].position, Vec2(-84, -34));
    image->SetFillCenter(false);
    EXPECT_EQ(image->GetMesh().QuadCount(), 8u);

    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    const Rect filled = [&] {
        Vec2 lo{1e9f}, hi{-1e9f};
        for (const auto& x : image->GetMesh().vertices) {
            lo = glm::min(lo, x.position);
            hi = glm::max(hi, x.position);
        }
        return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    }();
    // A quarter of the 200 units, starting at the left edge.
    EXPECT_EQ(filled, Rect(-100, -50, 50, 100));
    image->SetFillAmount(0);
    EXPECT_EQ(image->GetMesh().QuadCount(), 0u) << "nothing to draw";
    image->SetFillAmount(7);
    EXPECT_EQ(image->FillAmount(), 1.0f) << "clamped";

    image->SetType(Image::Type::Simple);
    image->SetSprite(SpriteOf(photo, {0, 0, 32, 16}));
    image->SetPreserveAspect(true);
    image->GetRectTransform()->SetSizeDelta({100, 100});
    const auto& p = image->GetMesh().vertices;
    // The 32 x 16 picture is fitted to the width, so it is 100 x 50 and leaves 25 units free above
    // and below.
    EXPECT_EQ(p[0].position, Vec2(-50, -25)) << "2:1 sprite in a square, centred";
    EXPECT_EQ(p[2].position, Vec2(50, 25));
}

TEST_F(DrawDataTest, EffectsAddCopiesUnderTheGraphic) {
    auto* image = MakeWith<Image>("Badge", nullptr, {10, 10});
    auto* outline = image->GetGameObject().AddComponent<Outline>();
    outline->SetEffectColor({0, 0, 0, 1});
    outline->SetEffectDistance({2, 3});
    const UIMesh& m = image->GetMesh();
    // Four outline copies and the image itself.
    ASSERT_EQ(m.QuadCount(), 5u);
    // Copies first (drawn under), then the image itself.
    EXPECT_EQ(m.vertices[m.indices[0]].color, Color(0, 0, 0, 1));
    // Order is checked through the indices, as they decide what is drawn last: the first belongs
    // to a black copy, the last to the white image.
    EXPECT_EQ(m.vertices[m.indices[m.indices.size() - 1]].color, Color(1, 1, 1, 1));
    outline->SetEnabled(false);
    EXPECT_EQ(image->GetMesh().QuadCount(), 1u);

    auto* gradient = image->GetGameObject().AddComponent<VerticalGradient>();
    gradient->top = {1, 0, 0, 1};
    gradient->bottom = {0, 0, 1, 1};
    // The two colours are assigned as fields, so the mesh is marked for rebuilding by hand before
    // it is read.
    image->SetVerticesDirty();
    const auto& v = image->GetMesh().vertices;
    EXPECT_EQ(v[0].color, Color(0, 0, 1, 1)) << "lower-left";
    EXPECT_EQ(v[1].color, Color(1, 0, 0, 1)) << "upper-left";
}

namespace {

// Area covered by a mesh's triangles.
float MeshArea(const UIMesh& m) {
    float area = 0;
    // Testing i + 2 against the size, instead of subtracting from it, keeps an empty mesh from
    // wrapping the unsigned number round.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position, c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two sides; the absolute value makes the winding irrelevant.
        // Overlapping triangles would be counted twice, so the sum is the covered area as long as
        // a mesh has none.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace

TEST_F(DrawDataTest, FilledImagesCoverTheirShareOfTheRectangle) {
    // A radial amount is a share of the angle, not of the area, and the two agree on a square only
    // at suitable cuts. An eighth of a full turn is 45 degrees: a triangle with two sides of 50,
    // so 1250 of 10000 units, or 0.125. A quarter turn covers one 50 x 50 corner, 0.25.
    struct Row {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        float share;
    };
    // On a square every one of these cuts is exact.
    const Row rows[] = {
        {"horizontal", Image::FillMethod::Horizontal, 0, 0.3f, 0.3f},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.3f, 0.3f},
        {"vertical", Image::FillMethod::Vertical, 0, 0.7f, 0.7f},
        {"radial 90 to the diagonal", Image::FillMethod::Radial90, 0, 0.5f, 0.5f},
        {"radial 180 half way", Image::FillMethod::Radial180, 0, 0.5f, 0.5f},
        {"radial 360 an eighth", Image::FillMethod::Radial360, 2, 0.125f, 0.125f},
        {"radial 360 a quarter", Image::FillMethod::Radial360, 0, 0.25f, 0.25f},
        {"radial 360 full", Image::FillMethod::Radial360, 0, 1, 1},
        {"radial 360 empty", Image::FillMethod::Radial360, 0, 0, 0},
    };
    auto* image = ImageWith("Dial", SpriteOf(atlas, {0, 0, 64, 64}), nullptr, {100, 100});
    image->SetType(Image::Type::Filled);
    for (const Row& row : rows) {
        image->SetFillMethod(row.method);
        image->SetFillOrigin(row.origin);
        image->SetFillAmount(row.amount);
        // The image is 100 x 100, so dividing by 10000 turns the area into a share.
        EXPECT_NEAR(MeshArea(image->GetMesh()) / 10000.0f, row.share, 1e-3) << row.name;
    }
}

// A pill-shaped bar filled along its length keeps both round ends: the filled part is drawn
// nine-sliced, where a sprite without borders is cut with its picture.
TEST_F(DrawDataTest, AFilledBarWithBordersKeepsItsEndsAtEveryFill) {
    // The borders of 32 take up the whole sprite and leave no middle. At a fill of 0.1 the bar is
    // 40 units long, less than both borders together, and must still show both ends.
    auto* bar = ImageWith("Fill", SpriteOf(atlas, {0, 0, 64, 64}, {32, 32, 32, 32}), nullptr, {400, 40});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    for (const float amount : {0.1f, 0.5f, 1.0f}) {
        bar->SetFillAmount(amount);
        const UIMesh& m = bar->GetMesh();
        Vec2 lo{1e9f}, hi{-1e9f};
        float rightU = 0;
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Looks at the vertices on the right edge alone. Comparing floats for equality works here
        // because hi.x was copied from one of these vertices.
        for (const auto& v : m.vertices)
            if (v.position.x == hi.x) rightU = std::max(rightU, v.uv.x);
        EXPECT_FLOAT_EQ(hi.x - lo.x, 400 * amount) << amount;
        EXPECT_FLOAT_EQ(rightU, 1.0f) << amount << ": the right end shows the sprite's own right edge";
        // A single quad would mean that the picture was cut or squeezed instead of sliced.
        EXPECT_GT(m.QuadCount(), 1u) << amount;
    }
    bar->SetSprite(SpriteOf(atlas, {0, 0, 64, 64}));
    bar->SetFillAmount(0.5f);
    float rightU = 0;
    for (const auto& v : bar->GetMesh().vertices) rightU = std::max(rightU, v.uv.x);
    EXPECT_FLOAT_EQ(rightU, 0.5f) << "without borders the picture is cut";
}

TEST_F(DrawDataTest, RawImagesDrawTheirUvRectangleAndTakeTheTexturesSize) {
    auto* raw = MakeWith<RawImage>("Video", nullptr, {100, 100});
    raw->SetTexture(photo);
    raw->SetUvRect({0.25f, 0, 0.5f, 1});
    const UIMesh& m = raw->GetMesh();
    ASSERT_EQ(m.QuadCount(), 1u);
    EXPECT_EQ(m.vertices[0].uv, Vec2(0.25f, 0));
    // The uv rectangle holds a position and a size, so the right side is 0.25 + 0.5 = 0.75.
    EXPECT_EQ(m.vertices[2].uv, Vec2(0.75f, 1));
    EXPECT_EQ(m.parts[0].texture.texture, photo);
    raw->SetNativeSize();
    // Half of the photo's 32 pixels in width and all 16 in height.
    EXPECT_EQ(raw->GetRectTransform()->GetRect().Size(), Vec2(16, 16)) << "the pixel size of the part shown";
}

namespace {

// An image that cuts a hole where a mask is: its material compares the stencil "not equal".
struct CutoutImage : Image {
    // Returns a new material on each call, so the draw data has to recognise the cut-out by the
    // value of the property; the pointer tells it nothing.
    std::shared_ptr<Material> GetMaterialForRendering() const override {
        auto m = std::make_shared<Material>();
        m->SetInt("_StencilComp", 6);
        return m;
    }
};

}  // namespace

TEST_F(DrawDataTest, ACutOutMaterialDrawsOutsideTheMask) {
    auto* mask = MakeWith<Image>("Mask", nullptr, {100, 100});
    mask->GetGameObject().AddComponent<Mask>();
    MakeWith<CutoutImage>("Hole", mask->GetRectTransform());
    MakeWith<Image>("Plain", mask->GetRectTransform(), {10, 10});
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    ASSERT_EQ(d.batches.size(), 3u);
    EXPECT_TRUE(d.batches[1].stencilInverted);
    // The plain image follows the hole under the same mask, so this shows that the inversion stays
    // with its own batch.
    EXPECT_FALSE(d.batches[2].stencilInverted);
}

TEST_F(DrawDataTest, AWorldCanvasKeepsItsSizeAndHandsItsPlaceToTheRenderer) {
    GameObject* sign = Objects::Create("Sign");
    auto* signRect = sign->AddComponent<RectTransform>();
    // The mode is set while the canvas is being added. A canvas in screen mode takes the screen's
    // size, which would replace the 2 x 1 units set below.
    auto* worldCanvas = sign->AddComponentWith<Canvas>([](Canvas& c) { c.renderMode = RenderMode::WorldSpace; });
    // With a raycaster in place, the empty hit list at the end says something about world canvases
    // and not about a missing component.
    sign->AddComponent<GraphicRaycaster>();
    signRect->SetSizeDelta({2, 1});
    sign->GetTransform().SetLocalPosition({0, 0.6f, 0});
    MakeWith<Image>("Board", signRect, {2, 1});
    Frame();
    EXPECT_EQ(signRect->GetRect().Size(), Vec2(2, 1)) << "not fitted to the screen";
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    const UIDrawCanvas* world = nullptr;
    // The canvas is looked up by its pointer because the fixture's own canvas is in the list as
    // well.
    for (const UIDrawCanvas& c : d.canvases)
        if (c.canvas == worldCanvas) world = &c;
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->worldSpace);
    // Column 3 of the matrix is the translation, the place given to the sign.
    EXPECT_EQ(world->canvasToWorld[3], Vec4(0, 0.6f, 0, 1));
    ASSERT_EQ(world->batchCount, 1u);
    // The lower-left corner of a 2 x 1 board around its centre. The height of 0.6 is missing here
    // on purpose: it is in canvasToWorld, and adding it to the vertices would move the board
    // twice.
    EXPECT_EQ(d.vertices[d.indices[d.batches[world->firstBatch].firstIndex]].position, Vec2(-1, -0.5f)) << "in the canvas's own space";
    std::vector<RaycastHit> hits;
    // The point is the centre of the screen.
    UISystem::Get().RaycastAll({375, 667}, hits);
    EXPECT_TRUE(hits.empty()) << "screen points do not reach a canvas in the world";
}
