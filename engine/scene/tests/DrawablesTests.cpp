// Lines, particles, sprites, 3D texts and render textures: the data each renderer hands on and the
// box it is culled by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Utf.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "engine/scene/RenderQuery.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Text3D.h"
#include "SceneFixture.h"

namespace zel::engine {
namespace {

using DrawablesTest = testing::SceneFixture;

// The object stands at x = 100, far from the points, so a box in world space cannot be mistaken
// for one in the object's space.
TEST_F(DrawablesTest, LinesKeepTheirPointsAndAreBoxedInTheirSpace) {
    GameObject* o = Make("grid line", {100, 0, 0});
    LineRenderer* line = o->AddComponent<LineRenderer>();
    EXPECT_FALSE(line->LocalBounds()) << "no points, nothing to draw";
    line->SetPositionCount(1);
    EXPECT_FALSE(line->LocalBounds()) << "one point is no line";

    const std::vector<Vec3> points{{0, 0, 0}, {1, 2, 0}, {3, -1, 1}};
    line->SetPositions(points);
    line->SetWidths(0.2f, 0.4f);
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vec3(3, -1, 1));

    // World-space points ignore the object; the box grows by the widest end.
    Bounds world = line->WorldBounds();
    // The wider end is 0.4, so the box grows by half of it, 0.2, on each side: the smallest x is 0
    // - 0.2 and the largest y 2 + 0.2.
    EXPECT_NEAR(world.Min().x, -0.2f, 1e-6);
    EXPECT_NEAR(world.Max().y, 2.2f, 1e-6);
    line->SetUseWorldSpace(false);
    world = line->WorldBounds();
    // The object's position is now added: 100 + 0 - 0.2 = 99.8. The tolerance is looser because
    // floats are coarser near 100.
    EXPECT_NEAR(world.Min().x, 99.8f, 1e-4) << "object-space points move with the object";
    line->SetWidthMultiplier(0.5f);
    // The multiplier scales both widths: 0.4 * 0.5 / 2 = 0.1 on top of the largest z, 1.
    EXPECT_NEAR(line->WorldBounds().Max().z, 1.1f, 1e-6);

    // Every change shows in the version; a refused one does not.
    const auto version = line->Version();
    // With three points the last index is 2, so 3 is just past the end and -1 just before the
    // start; both are refused without touching the version.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->Version(), version);
    EXPECT_EQ(line->GetPosition(3), Vec3(0)) << "reading past the end gives the origin";
    line->SetPosition(1, {5, 5, 5});
    EXPECT_GT(line->Version(), version);
    // Growing from three to five adds indices 3 and 4 and leaves the edit made at index 1 in
    // place.
    line->SetPositionCount(5);
    EXPECT_EQ(line->GetPosition(4), Vec3(0)) << "new positions start at the origin";
    EXPECT_EQ(line->GetPosition(1), Vec3(5, 5, 5)) << "old ones are kept";
    // A negative count is taken as 0 and empties the line.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(DrawablesTest, ParticlesAreSetInBulkWithCustomDataKeptPerParticle) {
    GameObject* o = Make("terrain particles", {0, 0, 0});
    ParticleSystem* system = o->AddComponent<ParticleSystem>();
    ParticleSystemRenderer* renderer = o->GetComponent<ParticleSystemRenderer>();
    // ASSERT rather than EXPECT, since the lines below go through this pointer.
    ASSERT_NE(renderer, nullptr) << "a system brings its renderer";
    EXPECT_EQ(renderer->System(), system);
    EXPECT_EQ(system->Renderer(), renderer);
    // Without particles there is no box, just as a line without points has none.
    EXPECT_FALSE(renderer->LocalBounds());

    std::vector<Particle> particles(3);
    particles[0].position = {0, 0, 0};
    particles[1].position = {2, 0, 0};
    particles[2].position = {0, 4, 0};
    particles[1].startSize = 0.5f;
    particles[2].startSize = -1.0f;  // a mirrored particle is as large as its size
    system->SetParticles(particles);
    EXPECT_EQ(system->ParticleCount(), 3);
    Bounds b = *renderer->LocalBounds();
    // The positions span 0 to 2 in x and 0 to 4 in y. The box grows on all sides by 0.5, half the
    // largest absolute size, rather than by each particle's own: the particle at x = 2 has size
    // 0.5, yet the box reaches 2.5 and not 2.25.
    EXPECT_EQ(b.Min(), Vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(b.Max(), Vec3(2.5f, 4.5f, 0.5f));

    // Custom data: one entry per particle; extra entries are ignored, new particles get zeros.
    const std::vector<Vec4> data{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}};
    system->SetCustomParticleData(data, 0);
    std::vector<Vec4> read;
    // Four entries were handed in for three particles, so three are kept and the count returned is
    // 3.
    EXPECT_EQ(system->GetCustomParticleData(read, 0), 3);
    EXPECT_EQ(read[2], Vec4(3, 0, 0, 0));
    EXPECT_EQ(system->CustomData(1)[0], Vec4(0)) << "the other stream is untouched";
    // Setting a longer list keeps the custom data by index: entries 0 to 2 stay as they were, 3
    // and 4 start at zero.
    particles.resize(5);
    system->SetParticles(particles);
    EXPECT_EQ(system->CustomData(0)[1], Vec4(2, 0, 0, 0)) << "remaining particles keep their data";
    EXPECT_EQ(system->CustomData(0)[4], Vec4(0));
    // The streams are 0 and 1; asking for one on either side of that range gives an empty result
    // instead of failing.
    EXPECT_TRUE(system->CustomData(2).empty());
    EXPECT_TRUE(system->CustomData(-1).empty());
    const auto version = system->Version();
    // Unlike reading, writing to a stream that does not exist could have raised the version, so
    // that is what is compared.
    system->SetCustomParticleData(data, 7);
    EXPECT_EQ(system->Version(), version) << "an unknown stream is refused";

    // More than the maximum are cut off.
    system->maxParticles = 2;
    system->SetParticles(particles);
    EXPECT_EQ(system->ParticleCount(), 2);
    // Custom data is shortened along with the particles, so that both keep the same length.
    EXPECT_EQ(system->CustomData(0).size(), 2u);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->CustomData(0).empty());

    // Local particles move with the object; world ones do not.
    system->maxParticles = 10;
    system->SetParticles(particles);
    o->GetTransform().SetLocalPosition({10, 0, 0});
    // In its own space the box runs from -0.5 to 2.5 in x, centre 1; the object's offset of 10
    // makes it 11.
    EXPECT_NEAR(renderer->WorldBounds().center.x, 11, 1e-5);
    // Switching the space takes effect without setting the particles again: the object still
    // stands at x = 10, but the centre is back at 1.
    system->simulationSpace = ParticleSystemSimulationSpace::World;
    EXPECT_NEAR(renderer->WorldBounds().center.x, 1, 1e-5);
}

TEST_F(DrawablesTest, SpriteQuadsSitAroundThePivotAndFlipAboutIt) {
    auto texture = std::make_shared<Texture>(200, 100);
    // 200 x 100 pixels at 100 per unit: 2 x 1 units.
    struct Case {
        const char* name;
        Vec2 pivot;
        bool flipX, flipY;
        Vec2 min, max;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, false, false, {-1, -0.5f}, {1, 0.5f}},
        {"pivot bottom-left", {0, 0}, false, false, {0, 0}, {2, 1}},
        {"pivot bottom-left, mirrored in x", {0, 0}, true, false, {-2, 0}, {0, 1}},
        {"pivot at a quarter, mirrored in both", {0.25f, 0.25f}, true, true, {-1.5f, -0.75f}, {0.5f, 0.25f}},
    };
    SpriteRenderer* r = Make("flag")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(r->LocalBounds()) << "no sprite, nothing to draw";
    // The unflipped edges are -pivot * size and (1 - pivot) * size; a flip negates and swaps them.
    // With a pivot of a quarter, x runs from -0.5 to 1.5 and turns into -1.5 to 0.5, and y from
    // -0.25 to 0.75 turns into -0.75 to 0.25.
    for (const Case& c : cases) {
        // The pivot is given when a sprite is made, so each case gets a new one, while the
        // renderer is reused and both flips are set again.
        r->sprite = std::make_shared<Sprite>(texture, PixelRect{0, 0, 200, 100}, c.pivot);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        Bounds b = *r->LocalBounds();
        // Exact comparison works because these sizes and pivots are fractions that floats hold
        // without rounding.
        EXPECT_EQ(Vec2(b.Min()), c.min) << c.name;
        EXPECT_EQ(Vec2(b.Max()), c.max) << c.name;
    }
}

// With the real text service: the fitted label fits its rectangle, and a longer name gets a smaller
// size than a short one.
TEST_F(DrawablesTest, AutoSizedLabelsFitTheirRectangleWithTheSystemFont) {
    // Glyph widths depend on the fonts installed, so the checks are bounds and comparisons instead
    // of exact sizes.
    Text3D* label = Make("label")->AddComponent<Text3D>();
    label->SetRectSize({20, 5});
    label->SetAutoSize(true);
    label->SetFontSizeMin(0.5f);
    label->SetFontSizeMax(4);
    // On one line the longer name has to shrink; wrapped, it could use the height of the rectangle
    // instead.
    label->SetWordWrapping(false);
    label->SetText("中国");
    const float shortSize = label->AppliedFontSize();
    label->SetText("中非共和国（Central African Republic）");
    const float longSize = label->AppliedFontSize();
    EXPECT_LE(shortSize, 4);
    // Strictly smaller, so the long name must end up below the limit of 4 and may not merely reach
    // it.
    EXPECT_LT(longSize, shortSize);
    EXPECT_GE(longSize, 0.5f);
    const Vec2 size = label->RenderedSize();
    EXPECT_GT(size.x, 0);
    // The small margin allows for float rounding in the measured width.
    EXPECT_LE(size.x, 20 + 1e-3f);
    EXPECT_LE(size.y, 5 + 1e-3f);
    EXPECT_FALSE(label->Layout().glyphs.empty());
}

// Fixed metrics: every character 1 em wide, lines 1 em; fits by whole sizes like the real service.
class FixedMetrics final : public text::TextService {
public:
    using TextService::Layout;
    // Records the box, the first run's text and the number of calls, and reports that run's size;
    // no glyphs are made. This is enough for Text3D, which hands over a single run.
    text::TextLayout Layout(std::span<const text::TextRun> runs, const text::LayoutSettings& settings) override {
        text::TextLayout out;
        ++layouts;
        lastLayoutBox = settings.box;
        if (!runs.empty()) {
            out.appliedSize = runs.front().style.size;
            out.size = Measure(runs.front().utf8, runs.front().style, 0);
            lastLayoutText = std::string(runs.front().utf8);
        }
        return out;
    }
    Vec2 Measure(std::string_view utf8, text::FontStyle style, float) override {
        // Counts code points, not bytes, so a Chinese character of three UTF-8 bytes still counts
        // as one: two of them at size 40 measure 80 x 40.
        return {static_cast<float>(utf::Utf8ToCodePoints(utf8).size()) * style.size, style.size};
    }
    float FitSize(std::string_view utf8, text::FontStyle style, Vec2 box, float minSize, float maxSize) override {
        ++fits;
        // Text and style are recorded before the loop changes style.size, so lastStyle keeps the
        // size the caller asked with.
        lastFitText = std::string(utf8);
        lastStyle = style;
        // Walks down in steps of 1 and returns the first size that fits. Seven characters in 140 x
        // 40 from 72 stop at 20, as 7 * 20 = 140. The minimum is not measured, just returned when
        // nothing above it fits.
        for (float size = maxSize; size > minSize; size -= 1) {
            style.size = size;
            const Vec2 m = Measure(utf8, style, 0);
            if (m.x <= box.x && m.y <= box.y) return size;
        }
        return minSize;
    }
    float LineHeight(text::FontStyle style) override { return style.size; }
    bool HasGlyphs(std::string_view, bool) override { return true; }
    text::GlyphAtlas& Atlas() override { return atlas; }

    // An atlas without pages, there because the interface has to return one.
    struct NoGlyphs final : text::GlyphAtlas {
        int PageCount() const override { return 0; }
        int PageSize() const override { return 0; }
        const std::uint8_t* PagePixels(int) const override { return nullptr; }
        std::uint64_t PageVersion(int) const override { return 0; }
        float Spread() const override { return 0; }
        float BaseSize() const override { return 0; }
    } atlas;

    // Tests compare these counters before and after a call to tell a cached answer from a new
    // measurement or layout.
    int fits = 0;
    int layouts = 0;
    std::string lastFitText, lastLayoutText;
    text::FontStyle lastStyle;
    Vec2 lastLayoutBox{0};
};

class Text3DTest : public testing::SceneFixture {
protected:
    // The fake is made in the initialiser list, before the body installs it, and the pointer kept
    // here lets the tests read its counters.
    Text3DTest() : metrics(std::make_shared<FixedMetrics>()) { text::TextService::SetForTesting(metrics); }
    // Taken out again after each test, so that the fake does not stay in place for tests that
    // measure with the system font.
    ~Text3DTest() override { text::TextService::SetForTesting(nullptr); }
    std::shared_ptr<FixedMetrics> metrics;
};

TEST_F(Text3DTest, AutoSizeFitsTheRectangleUpToItsLimitAndMeasuresOncePerChange) {
    GameObject* o = Make("label");
    Text3D* label = o->AddComponent<Text3D>();
    MeshRenderer* renderer = o->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "the text brings the renderer that draws it";
    EXPECT_EQ(renderer->Text(), label);
    EXPECT_EQ(renderer->Kind(), RenderKind::Text);
    EXPECT_FALSE(renderer->LocalBounds()) << "an empty text draws nothing";

    label->SetText("中华人民共和国");  // seven characters
    label->SetRectSize({140, 40});
    label->SetFontSize(30);
    EXPECT_EQ(label->AppliedFontSize(), 30) << "without auto-size the font size holds";
    // With auto-size off the font size is returned directly, without asking the service.
    EXPECT_EQ(metrics->fits, 0);
    // The box follows the rectangle, not the text: seven characters at size 30 would be 210 wide,
    // but it stays 140.
    EXPECT_EQ(renderer->LocalBounds()->Size(), Vec3(140, 40, 0));

    label->SetAutoSize(true);
    label->SetFontSizeMin(10);
    label->SetBold(true);
    struct Case {
        const char* name;
        float maxSize;
        float expected;
    };
    const Case cases[] = {
        {"the width decides: 7 x 20 = 140", 72, 20},
        {"the limit is below the fitting size", 15, 15},
    };
    // In the first case 7 * 20 = 140 just fills the width; in the second 7 * 15 = 105 fits
    // straight away, so the limit itself is the answer.
    for (const Case& c : cases) {
        label->SetFontSizeMax(c.maxSize);
        EXPECT_EQ(label->AppliedFontSize(), c.expected) << c.name;
        EXPECT_EQ(metrics->lastStyle.size, c.maxSize) << "measured from the limit down";
        EXPECT_TRUE(metrics->lastStyle.bold);
    }
    const int fits = metrics->fits;
    EXPECT_EQ(label->AppliedFontSize(), 15);
    EXPECT_EQ(metrics->fits, fits) << "no change, no new measurement";

    label->SetRectSize({35, 40});
    label->SetFontSizeMax(72);
    // 35 / 7 = 5 would be needed, which is below the minimum of 10, so the text is left at 10 and
    // overflows.
    EXPECT_EQ(label->AppliedFontSize(), 10) << "nothing fits: the minimum";
    label->SetFontSizeMin(90);
    // The minimum of 90 is lowered to 72 before the service is asked, so the range is the single
    // size 72.
    EXPECT_EQ(label->AppliedFontSize(), 72) << "a minimum above the limit counts as the limit";
}

TEST_F(Text3DTest, RichTextTagsAreNotMeasured) {
    Text3D* label = Make("label")->AddComponent<Text3D>();
    struct Case {
        const char* name;
        const char* text;
        bool rich;
        const char* plain;
    };
    const Case cases[] = {
        {"bold and colour", "<b>北京</b><color=#FF0000>市</color>", true, "北京市"},
        {"size with a value", "<size=120%>大</size>字", true, "大字"},
        {"brackets that are no tag", "a < b > c <3", true, "a < b > c <3"},
        {"an unclosed tag", "半<b", true, "半<b"},
        {"rich text off", "<b>北京</b>", false, "<b>北京</b>"},
    };
    // Both setters run for each case, as the label is shared and would otherwise keep the
    // rich-text flag of the case before.
    for (const Case& c : cases) {
        label->SetRichText(c.rich);
        label->SetText(c.text);
        EXPECT_EQ(label->PlainText(), c.plain) << c.name;
    }

    label->SetRichText(true);
    label->SetText("<b>北京</b>");
    label->SetAutoSize(true);
    label->SetRectSize({100, 100});
    label->SetFontSizeMax(40);
    // Two characters at 40 take 80 x 40, inside 100 x 100, so the limit holds. Had the tags been
    // measured, nine characters at 40 would be 360 wide.
    EXPECT_EQ(label->AppliedFontSize(), 40);
    EXPECT_EQ(metrics->lastFitText, "北京");
    // A copy, not the reference Layout returns: the label is laid out again below, and the size
    // check at the end is about this first result.
    const text::TextLayout layout = label->Layout();
    EXPECT_EQ(metrics->lastLayoutText, "北京");
    EXPECT_EQ(metrics->layouts, 1);
    label->Layout();
    EXPECT_EQ(metrics->layouts, 1) << "laid out once per change";
    // A colour raises the version like any other setter, so it costs a new layout even though no
    // glyph moves.
    label->SetColor({1, 0, 0, 1});
    label->Layout();
    EXPECT_EQ(metrics->layouts, 2);
    EXPECT_EQ(metrics->lastLayoutBox, Vec2(100, 100));
    EXPECT_EQ(layout.appliedSize, 40) << "laid out at the fitted size";
    EXPECT_EQ(label->RenderedSize(), Vec2(80, 40));
}

TEST_F(Text3DTest, TextsAreCollectedForTheRendererWithTheirObject) {
    // Stands ten units in front of the label and looks along +z, so the label is in view and the
    // frame has a pass to look into.
    Make("camera", {0, 0, -10})->AddComponent<Camera>();
    Text3D* label = Make("label", {0, 0, 0})->AddComponent<Text3D>();
    label->SetText("俄罗斯");
    RenderFrame frame;
    RenderQuery::Collect(frame);
    // ASSERT, because the next line takes the first item and must not run on an empty list.
    ASSERT_EQ(frame.Passes()[0].items.size(), 1u);
    const DrawItem& item = frame.Passes()[0].items[0];
    EXPECT_EQ(item.kind, RenderKind::Text);
    EXPECT_EQ(item.text, label);
    // No material has been set on the label; it is sorted among the transparent items all the
    // same.
    EXPECT_EQ(item.renderQueue, RenderQueue::kTransparent);
}

TEST_F(DrawablesTest, RenderTexturesKeepASizeAndTellARenderChange) {
    RenderTexture texture(0, -5);
    // Both a zero and a negative side are raised to 1, so a texture has at least one pixel.
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.Height(), 1);
    EXPECT_FALSE(texture.IsCreated());
    texture.Create();
    EXPECT_TRUE(texture.IsCreated());
    auto version = texture.Version();
    // Compared with the stored size of 1 x 1, not the 0 and -5 passed at first, so nothing is
    // released.
    texture.SetSize(1, 1);
    EXPECT_EQ(texture.Version(), version) << "the same size changes nothing";
    EXPECT_TRUE(texture.IsCreated());
    texture.SetSize(512, 256);
    EXPECT_FALSE(texture.IsCreated()) << "a new size releases it";
    EXPECT_GT(texture.Version(), version);
    EXPECT_EQ(texture.Width(), 512);
    // Read again after the resize, which has already released the texture, so the Release that
    // follows finds nothing to do.
    version = texture.Version();
    texture.Release();
    EXPECT_EQ(texture.Version(), version) << "releasing a released texture changes nothing";
    // Created first, so that this time Release has something to give up and the version moves on.
    texture.Create();
    texture.Release();
    EXPECT_GT(texture.Version(), version);
}

}  // namespace
}  // namespace zel::engine
