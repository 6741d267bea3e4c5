/*
 * Checks what happens when a content picture or a country's mini map can't be loaded: nothing is
 * shown, and the log names the failure without repeating it at each opening. Pictures go through
 * LoadContentPicture and a few stepped frames, maps through a routine that StreamMiniMap starts
 * for a window component. A LogCapture opened before the loads counts the warnings.
 */
#include "knowledge/ZelDetailsPictures.h"

#include "content/ZelCountryPlaceData.h"
#include "content/ZelStreamingAssetManager.h"
#include "content/tests/AddressableFixture.h"
#include "engine/assets/Sprite.h"

using namespace zel;
using zel::testing::AddressableTest;
using zel::engine::testing::MakePng;

namespace {

class DetailsPicturesTest : public AddressableTest {
protected:
    // An empty component that serves as the window StreamMiniMap is called with.
    struct Window : engine::Component {};
    // Loads a key and steps until the load has ended; whether a picture came.
    bool Load(const std::string& key) {
        bool shown = false;
        // The callback writes to a local, so the load has to end within the five frames below.
        // False stands both for a callback with a null sprite and for no callback at all.
        ZelDetailsPictures::LoadContentPicture(key, [&](const std::shared_ptr<engine::Sprite>& sprite) { shown = sprite != nullptr; });
        Frame(5);
        return shown;
    }
};

}  // namespace

TEST_F(DetailsPicturesTest, APictureThatDoesNotLoadIsLoggedOnceAndShowsNothing) {
    Start();
    engine::LogCapture log;
    EXPECT_TRUE(Load("pic_a"));
    EXPECT_FALSE(Load("knowplace_Nobody_image"));
    EXPECT_FALSE(Load("knowplace_Nobody_image"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'knowplace_Nobody_image'"), 1) << "once however often the window opens";
    EXPECT_FALSE(Load("pic_damaged"));
    EXPECT_FALSE(Load("pic_damaged"));
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "'pic_damaged'"), 1) << "the asset delivery names the unreadable picture";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[ZelDetailsPictures] picture 'pic_damaged'"), 0) << "and it is not said twice";
    EXPECT_FALSE(Load("")) << "no key, nothing to show";
}

TEST_F(DetailsPicturesTest, AMiniMapThatDoesNotLoadIsLoggedOnceWithItsPath) {
    // Only Chile gets a file, so Peru takes the failing path with the same set-up.
    packaged.Write("MiniCountryMaps/Chile.png", MakePng(16, 16, engine::Color(1, 1, 1, 1)));
    Start();
    engine::Objects::Create("streaming")->AddComponent<ZelStreamingAssetManager>();
    auto* window = engine::Objects::Create("window")->AddComponent<Window>();
    engine::LogCapture log;
    ZelCountryPlaceData chile, peru;
    chile.itemID = "Chile";
    peru.itemID = "Peru";
    engine::Texture* map = nullptr;
    ZelDetailsPictures::StreamMiniMap(*window, chile, [&](engine::Texture* t) { map = t; });
    ASSERT_TRUE(FramesUntil([&] { return map != nullptr; }));
    EXPECT_EQ(map->Width(), 16);
    for (int opening = 0; opening < 2; ++opening) {
        engine::RoutineHandle load = ZelDetailsPictures::StreamMiniMap(*window, peru, [&](engine::Texture*) { FAIL() << "no map of Peru"; });
        // The callback must not run for Peru, so the wait is on the routine's handle. Both
        // openings have to end before the single warning is counted.
        ASSERT_TRUE(FramesUntil([&] { return !load.IsRunning(); }));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "MiniCountryMaps"), 1);
    EXPECT_TRUE(log.Contains("Peru.png"));
}
