/*
 * Exercises the development helpers: a parser that turns bracketed numbers into points and
 * normals, a component that passes coloured points to a particle system, a frame rate label and an
 * unload button. The component tests build a headless engine first, and Step runs the frame in
 * which the components do their work.
 */
#include "frame/ZelDevelopmentAids.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"

namespace zel {
namespace {

using namespace engine;

TEST(SamplingPointsListTest, ParsesWholeTriplesOfValues) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Vec3> expected;
        std::size_t values;
    };
    const Case cases[] = {
        {"two groups", "[1,2,3][4,5,6]", {{1, 2, 3}, {4, 5, 6}}, 6},
        {"a value past the last triple is ignored", "[1,2,3,4]", {{1, 2, 3}}, 4},
        {"empty pieces dropped, spaces and signs read", "[[ -1.5, 2e1 ,,3 ]]", {{-1.5f, 20, 3}}, 3},
        {"a piece that is no number reads as 0", "[1,x,3]", {{1, 0, 3}}, 3},
        {"groups need not align with triples", "[1,2][3,4][5,6]", {{1, 2, 3}, {4, 5, 6}}, 6},
        {"nothing", "", {}, 0},
    };
    // One list serves all cases, so each case also shows that the results of the previous one are
    // replaced; the empty text must leave both lists empty.
    SamplingPointsList list;
    for (const Case& c : cases) {
        list.ParsePos(c.text);
        EXPECT_EQ(list.Positions, c.expected) << c.name;
        // Values that complete no triple are still kept here: "[1,2,3,4]" gives four values but
        // one position.
        EXPECT_EQ(list.floatValPOS.size(), c.values) << c.name;
    }
}

TEST(SamplingPointsListTest, NormalsUseRoundBracketsAndFilesFillBothLists) {
    SamplingPointsList list;
    list.PositionFile = "[1,2,3]";
    list.NormalFile = "(0,1,0)(1,0,0)";
    // Two old entries against one new one, so a leftover would show in the size.
    list.Positions = {{9, 9, 9}, {9, 9, 9}};
    list.GetPosFromFile();
    EXPECT_EQ(list.Positions, (std::vector<Vec3>{{1, 2, 3}})) << "cleared before parsing";
    EXPECT_EQ(list.Normals, (std::vector<Vec3>{{0, 1, 0}, {1, 0, 0}}));
    // A piece must be a number as a whole; reading only its leading digits would turn "3]" into 3.
    list.ParseNM("[1,2,3]");
    EXPECT_EQ(list.Normals, (std::vector<Vec3>{{0, 2, 0}})) << "square brackets are no separators here: \"[1\" and \"3]\" read as 0";
}

TEST(PointCloudTest, HandsEightBitColouredPointsToTheParticleSystemOnce) {
    testing::HeadlessEngine engine;
    GameObject* object = Objects::Create("Cloud");
    auto* system = object->AddComponent<ParticleSystem>();
    auto* cloud = object->AddComponent<PointCloud>();
    // 0.5 x 255 = 127.5 rounds to the even 128; out-of-range channels clamp.
    cloud->SetPoints({{1, 2, 3}, {4, 5, 6}}, {Color{0.5f, 2.0f, -1.0f, 1.0f}});
    // The flag stays set until the next frame, where the points are handed over and it is cleared.
    EXPECT_TRUE(cloud->bPointsUpdated);
    engine.Step();
    EXPECT_FALSE(cloud->bPointsUpdated);
    ASSERT_EQ(system->Particles().size(), 2u);
    const Particle& p = system->Particles()[0];
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.startSize, 0.1f);
    // Channels pass through whole steps of 1/255, so 0.5 comes back as about 0.502.
    EXPECT_FLOAT_EQ(p.startColor.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(p.startColor.g, 1.0f);
    EXPECT_FLOAT_EQ(p.startColor.b, 0.0f);
    EXPECT_EQ(system->Particles()[1].startColor, (Color{1, 1, 1, 1})) << "a point without a colour is white";
}

class UnloadCounter : public Component {
public:
    int count = 0;
    void OnCreated() override { Signals::Get<RequestUnloadUnusedAssetsSignal>().AddListener(this, &UnloadCounter::Heard); }

private:
    void Heard() { ++count; }
};

TEST(DevelopmentReadoutsTest, TargetFrameRateAndUnloadButton) {
    testing::HeadlessEngine engine;
    Application::SetTargetFrameRate(45);
    GameObject* label = Objects::Create("Label");
    auto* text = label->AddComponent<ui::Text>();
    // The label is assigned in the callback so that it is in place before the first frame.
    label->AddComponentWith<RokGetTargetFPS>([text](RokGetTargetFPS& r) { r.myText = text; });
    engine.Step();
    EXPECT_EQ(text->GetText(), "TargetFPS: 45");

    // The counter subscribes when created, so it has to exist before the button sends its request.
    auto* counter = Objects::Create("Counter")->AddComponent<UnloadCounter>();
    Objects::Create("Button")->AddComponent<ZelDebugUnloadUnusdAssetsButton>()->UnloadUnusedAssets();
    EXPECT_EQ(counter->count, 1);
}

}  // namespace
}  // namespace zel
