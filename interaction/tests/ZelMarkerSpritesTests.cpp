#include "interaction/ZelMarkerSprites.h"

#include <gtest/gtest.h>

#include "engine/assets/Sprite.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessEngine.h"
#include "engine/testing/TestMedia.h"

namespace zel {
namespace {

// A marker's picture is a path inside the content folders: one that climbs out of them (up, or from
// the root) is refused with one log line and never read, though a file lies there.
TEST(ZelMarkerSpritesTest, APicturePathOutsideTheContentIsRefusedAndNeverRead) {
    engine::testing::HeadlessEngine engine;
    ZelMarkerSprites::Clear();
    const std::string png = engine::testing::MakePng(4, 4, engine::Color(1, 0, 0, 1));
    ASSERT_TRUE(engine::files::WriteAtomic(engine.PackagedPath() / "Flags" / "China.png", png));
    ASSERT_TRUE(engine::files::WriteAtomic(engine.Folder().Path() / "outside.png", png));
    struct Case {
        std::string key;
        bool shown;
    };
    const Case cases[] = {
        {"Flags/China.png", true},
        {"../outside.png", false},
        {"Flags/../../outside.png", false},
        {(engine.Folder().Path() / "outside.png").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::LogCapture log;
        const auto sprite = ZelMarkerSprites::Get(ZelSpriteAsset(c.key));
        EXPECT_EQ(sprite != nullptr, c.shown);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not a content path"), c.shown ? 0 : 1);
        // Asked again, it is neither read nor reported a second time.
        EXPECT_EQ(ZelMarkerSprites::Get(ZelSpriteAsset(c.key)) != nullptr, c.shown);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.shown ? 0 : 1);
    }
    ZelMarkerSprites::Clear();
}

}  // namespace
}  // namespace zel
