/*
 * Steps a headless engine by fixed times and compares the name of the picture shown after each
 * step, to check the order and timing of a sprite animation. The random pause is replaced by a
 * function with a fixed answer, which makes the sequence repeatable.
 */
#include "ui/widgets/ZelUIImageSpriteAnimation.h"

#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace zel;
using namespace zel::engine;

namespace {

// The textures are alike, so the name is what tells the sprites apart in the checks.
std::shared_ptr<Sprite> Named(const std::string& name) {
    auto s = std::make_shared<Sprite>(std::make_shared<Texture>(2, 2));
    s->name = name;
    return s;
}

}  // namespace

TEST(UIImageSpriteAnimation, FramesForTheirTimeThenTheIntervalPictureForARandomPauseThenAgain) {
    engine::testing::HeadlessEngine engine;
    GameObject* o = Objects::Create("Picture");
    o->AddComponent<ui::RectTransform>();
    auto* image = o->AddComponent<ui::Image>();
    std::vector<std::pair<float, float>> asked;
    auto* animation = o->AddComponentWith<ZelUIImageSpriteAnimation>([&](ZelUIImageSpriteAnimation& a) {
        a.sprites = {Named("a"), Named("b"), Named("c")};
        a.intervalSprite = Named("pause");
        a.speed = 0.1f;
        a.minInterval = 0.5f;
        a.maxInterval = 2.0f;
        a.randomRange = [&](float lo, float hi) {
            asked.emplace_back(lo, hi);
            // The answer lies below minInterval and is used as it is: 0.3 s at 0.05 s a frame
            // gives the six "pause" entries below.
            return 0.3f;
        };
    });
    auto shows = [&] { return image->GetSprite() ? image->GetSprite()->name : std::string(); };
    EXPECT_EQ(shows(), "a") << "the first frame when enabled";
    // Frames of 0.05 s: each picture stays for two.
    const char* expected[] = {"a", "b", "b", "c", "c", "pause", "pause", "pause", "pause", "pause", "pause", "a"};
    for (const char* name : expected) {
        engine.Step(1, 0.05f);
        EXPECT_EQ(shows(), name);
    }
    // The pause is drawn once for the pass through the frames, not again on each frame of the
    // pause.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(0.5f, 2.0f)) << "the pause is drawn between the bounds";
    EXPECT_EQ(animation->CurrentFrame(), 0);

    // Restarting goes back to the first frame at once.
    engine.Step(1, 0.05f);
    engine.Step(1, 0.05f);
    EXPECT_EQ(shows(), "b");
    animation->Restart();
    EXPECT_EQ(shows(), "a");
    EXPECT_FALSE(animation->InInterval());
}

TEST(UIImageSpriteAnimation, WithoutAPauseTheFramesLoopAndWithoutFramesThePictureIsLeftAlone) {
    engine::testing::HeadlessEngine engine;
    GameObject* o = Objects::Create("Picture");
    o->AddComponent<ui::RectTransform>();
    auto* image = o->AddComponent<ui::Image>();
    const auto still = Named("still");
    image->SetSprite(still);
    auto* animation = o->AddComponentWith<ZelUIImageSpriteAnimation>([](ZelUIImageSpriteAnimation& a) { a.speed = 0.1f; });
    engine.Step(10, 0.05f);
    EXPECT_EQ(image->GetSprite(), still) << "no frames: nothing is shown over the picture";

    animation->sprites = {Named("a"), Named("b")};
    // A pause of zero length makes the last frame lead straight back to the first.
    animation->randomRange = [](float, float) { return 0.0f; };
    animation->Restart();
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        // One step lasts exactly one picture. Restart already shows "a", so the first name
        // recorded is "b".
        engine.Step(1, 0.1f);
        seen += image->GetSprite()->name;
    }
    EXPECT_EQ(seen, "babababa");
}
