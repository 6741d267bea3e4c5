// The terrain particle file, the particles made from it and the cloud component.
#include "globe/ZelTerrainParticleData.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemRenderer.h"
#include "globe/ZelTerrainParticleFadableComponent.h"
#include "globe/tests/GlobeTestSupport.h"
#include "engine/testing/HeadlessEngine.h"

#include <gtest/gtest.h>

using namespace zel;

// The text lists z, y, x and the sprite type, so "1, 2, 3, 4" is read as position (3, 2, 1) with
// type 4.
TEST(ZelTerrainParticleDataTest, GroupsOfFourGiveZYXAndSpriteType) {
    struct Row {
        const char* name;
        const char* text;
        std::vector<glm::vec4> expected;  // x, y, z, sprite type
    };
    // Brackets, commas and line breaks merely separate; groups are formed by counting numbers. In
    // the row with blank pieces the first bracket holds three numbers, so the 1 that opens the
    // second becomes its sprite type, and 5, 6, 7, 8 form the next group. An empty piece is
    // skipped, but a word takes up a place as 0.
    const Row rows[] = {
        {"one group", "[1, 2, 3, 4]", {{3, 2, 1, 4}}},
        {"a trailing group of three is ignored", "[1,2,3,4],[5,6,7]", {{3, 2, 1, 4}}},
        {"a piece that is no number counts as 0", "[1, x, 3, 4]", {{3, 0, 1, 4}}},
        {"empty pieces are skipped", "[[1,,2],,[3,4]],[-0.5,1e-2,7,2]", {{3, 2, 1, 4}, {7, 0.01f, -0.5f, 2}}},
        {"blank pieces between groups are skipped", "[0.1,\n0.2,0.3]\n[1,5,6,7,8]", {{0.3f, 0.2f, 0.1f, 1}, {7, 6, 5, 8}}},
        {"nothing", "", {}},
        {"only separators", "[],[,]", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto entries = ZelTerrainParticleData::ParsePos(row.text);
        // Must stop on a wrong count, as the loop indexes the expected rows by entry.
        ASSERT_EQ(entries.size(), row.expected.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_FLOAT_EQ(entries[i].position.x, row.expected[i].x);
            EXPECT_FLOAT_EQ(entries[i].position.y, row.expected[i].y);
            EXPECT_FLOAT_EQ(entries[i].position.z, row.expected[i].z);
            EXPECT_FLOAT_EQ(entries[i].spriteType, row.expected[i].w);
        }
    }
}

TEST(ZelTerrainParticleDataTest, ParticlesAreScaledSizedAndCarryTheirSpriteType) {
    const auto entries = ZelTerrainParticleData::ParsePos("[1,2,3,4],[0,0,1,2]");
    // The seed is fixed, so a failure repeats. The checks on random values use ranges and don't
    // depend on the seed.
    engine::Random random(3);
    const auto particles = ZelTerrainParticleData::MakeParticles(entries, 0.5f, 0.02f, {0.5f, 1.5f}, random);
    ASSERT_EQ(particles.size(), 2u);
    // The position is scaled by 0.5: x = 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(particles[0].position.x, 1.5f);
    EXPECT_FLOAT_EQ(particles[0].position.y, 1.0f);
    EXPECT_FLOAT_EQ(particles[0].position.z, 0.5f);
    for (const auto& p : particles) {
        // The size is 0.02 times a factor between 0.5 and 1.5, giving 0.01 to 0.03.
        EXPECT_GE(p.startSize, 0.01f);
        EXPECT_LE(p.startSize, 0.03f);
        // The first three custom values are random in 0 to 1, while w is kept for the sprite type.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(p.customData[k], 0.0f);
            EXPECT_LE(p.customData[k], 1.0f);
        }
    }
    // The sprite type is passed through as it is, without the position's scale.
    EXPECT_FLOAT_EQ(particles[0].customData.w, 4.0f);
    EXPECT_FLOAT_EQ(particles[1].customData.w, 2.0f);
}

// The component hands the particles and their custom data to the particle system on its object.
namespace {
class ZelTerrainParticleFadableComponentTest : public zel::testing::GlobeEngineTest {};
}  // namespace

TEST_F(ZelTerrainParticleFadableComponentTest, TheCloudCarriesEveryGroupAndFadesThroughItsMaterial) {
    engine::GameObject* o = engine::Objects::Create("TerrainCloud");
    auto* system = o->AddComponent<engine::ParticleSystem>();
    // A variance from 1 to 1 takes the randomness out of the size, so it can be compared with
    // particleSize directly.
    auto* cloud = o->AddComponentWith<ZelTerrainParticleFadableComponent>([](ZelTerrainParticleFadableComponent& c) {
        c.earthScale = 2.0f;
        c.particleSize = 0.01f;
        c.sizeVariance = {1.0f, 1.0f};
    });
    // The lone 9 doesn't fill a group of four and is dropped, which leaves two particles.
    cloud->BuildFromText("[1,2,3,4],[5,6,7,1],[9]");
    ASSERT_EQ(system->ParticleCount(), 2);
    // The second group is z = 5, y = 6, x = 7, and the scale of 2 makes x 14 and z 10.
    EXPECT_FLOAT_EQ(system->Particles()[1].position.x, 14.0f);
    EXPECT_FLOAT_EQ(system->Particles()[1].position.z, 10.0f);
    EXPECT_FLOAT_EQ(system->Particles()[0].startSize, 0.01f);
    // Custom data must have one entry per particle, in the same order, for the sprite types to
    // match.
    ASSERT_EQ(system->CustomData(0).size(), 2u);
    EXPECT_FLOAT_EQ(system->CustomData(0)[0].w, 4.0f);
    EXPECT_FLOAT_EQ(system->CustomData(0)[1].w, 1.0f);

    // Without the alpha property the cloud reads as opaque and ignores fades.
    ASSERT_NE(cloud->GetRenderer(), nullptr);
    auto material = std::make_shared<engine::Material>("Terrain");
    cloud->GetRenderer()->SetSharedMaterial(material);
    cloud->SetRenderComponentAlpha(0.3f);
    EXPECT_FLOAT_EQ(cloud->GetRenderComponentAlpha(), 1.0f);
    // The ignored fade must not add the property either, or the cloud would count as fadable from
    // then on.
    EXPECT_FALSE(material->HasFloat("_Alpha"));
    material->SetFloat("_Alpha", 1.0f);
    cloud->SetRenderComponentAlpha(0.3f);
    EXPECT_FLOAT_EQ(cloud->GetRenderComponentAlpha(), 0.3f);
}

// The cloud's sizes are drawn from the run's random source: a run repeats with its seed.
TEST(ZelTerrainParticleFadableComponentSeedTest, TheCloudsSizesRepeatWithTheRunsSeed) {
    // Each call starts its own engine, so the random sequence begins at the seed again and nothing
    // carries over between runs.
    auto sizes = [](std::uint32_t seed) {
        engine::testing::HeadlessEngine::Options options;
        options.configure = [seed](engine::EngineConfig& c) { c.randomSeed = seed; };
        engine::testing::HeadlessEngine engine(options);
        engine::GameObject* o = engine::Objects::Create("TerrainCloud");
        auto* system = o->AddComponent<engine::ParticleSystem>();
        auto* cloud = o->AddComponentWith<ZelTerrainParticleFadableComponent>([](ZelTerrainParticleFadableComponent& c) {
            // A real range is needed here; with equal ends the sizes would be the same for any
            // seed.
            c.sizeVariance = {0.5f, 1.5f};
        });
        cloud->BuildFromText("[1,2,3,4],[5,6,7,1],[0,1,0,2]");
        std::vector<float> out;
        for (const auto& p : system->Particles()) out.push_back(p.startSize);
        // The custom data's x is collected too, because it is drawn from the same random source as
        // the sizes.
        for (const auto& d : system->CustomData(0)) out.push_back(d.x);
        return out;
    };
    EXPECT_EQ(sizes(3), sizes(3));
    // Shows that the seed really reaches the cloud. A fixed sequence would pass the check above
    // but fail this one.
    EXPECT_NE(sizes(3), sizes(4));
}
