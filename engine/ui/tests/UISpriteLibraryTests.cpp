/*
 * Loads sprite sheets, a JSON index beside its page image, from a temporary folder and checks what
 * the library then holds. The first tests write small indexes by hand over one 64 by 32 page, both
 * good and broken. The later ones run the sheet builder, load its output back through the same
 * library and sample pixels, or build without the icon font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace {

struct SpriteSheetTest : ::testing::Test {
    std::filesystem::path dir;
    // A library of the fixture's own, not the shared UISpriteLibrary::Get(), so counts start at
    // zero in each test.
    UISpriteLibrary library;
    SpriteSheetTest() {
        // The random suffix keeps test runs that overlap in the same temp folder from sharing
        // files.
        dir = std::filesystem::temp_directory_path() / ("zel_ui_sprites_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        Texture page(64, 32);
        page.SetPixel(1, 1, {1, 0, 0, 1});
        // The unnamed stream closes at the end of the statement, so the page is complete on disk
        // before a test loads it. Write relies on the same thing.
        std::ofstream(dir / "page.png", std::ios::binary) << image::EncodePng(page);
    }
    ~SpriteSheetTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

}  // namespace

TEST_F(SpriteSheetTest, LoadsNamedSpritesWithBordersAndPivots) {
    const auto index = Write("sheet.json", R"({"pages": [{"file": "page.png", "sprites": [
        {"name": "panel", "rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]},
        {"name": "dot", "rect": [32, 0, 16, 16], "pivot": [0, 1]}]}]})");
    std::string error;
    ASSERT_TRUE(library.LoadSheet(index, &error)) << error;
    auto panel = library.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->border, Vec4(8, 8, 8, 8));
    EXPECT_EQ(panel->GetTexture()->Width(), 64);
    auto dot = library.Find("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Rect(), (PixelRect{32, 0, 16, 16}));
    EXPECT_EQ(dot->Pivot(), Vec2(0, 1));
    EXPECT_EQ(library.Find("missing"), nullptr);
    // The folder holds an index and a page image, and the result is 1: the index counts and the
    // image does not.
    EXPECT_EQ(library.LoadFolder(dir), 1);
}

TEST_F(SpriteSheetTest, ABrokenSheetAddsNothing) {
    struct Row {
        const char* name;
        const char* index;
        const char* error;
    };
    const Row rows[] = {
        {"not a sheet", R"({"sprites": []})", "no \"pages\" list"},
        {"missing page", R"({"pages": [{"file": "gone.png"}]})", "cannot be read"},
        {"page outside the folder", R"({"pages": [{"file": "../page.png"}]})", "not a file name beside the index"},
        {"rectangle past the page", R"({"pages": [{"file": "page.png", "sprites": [{"name": "ok", "rect": [0, 0, 8, 8]},
                                       {"name": "big", "rect": [40, 0, 32, 32]}]}]})", "sprite 'big' has no rectangle inside its page"},
        {"bad border", R"({"pages": [{"file": "page.png", "sprites": [{"name": "b", "rect": [0, 0, 8, 8], "border": [1, 2]}]}]})", "bad border"},
    };
    // The rows share one library, so a count of zero also shows that earlier rows left nothing. In
    // the rectangle row, "ok" fits, but "big" ends at 40 + 32 = 72 on a page 64 wide, and "ok" is
    // dropped with it.
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(library.LoadSheet(Write("bad.json", row.index), &error)) << row.name;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
        EXPECT_EQ(library.Count(), 0u) << row.name << ": nothing of a broken sheet is added";
    }
}

TEST_F(SpriteSheetTest, TheBuildsSheetHasShapesAndIconsThatLoadBack) {
    std::string error;
    ASSERT_TRUE(WriteUISpriteSheet(dir / "UI", DefaultIconFontPath(), &error)) << error;
    ASSERT_EQ(library.LoadFolder(dir / "UI"), 1);
    for (const char* name : {"panel_round", "button_pill", "circle", "tab_top", "shadow_soft", "icon_close", "icon_home", "icon_globe"})
        EXPECT_NE(library.Find(name), nullptr) << name;
    EXPECT_EQ(library.Find("panel_round")->border, Vec4(24)) << "sliced at its corner radius";
    // A panel is opaque in its middle and clear in its very corner; an icon has ink and clear room.
    auto page = library.Find("panel_round")->GetTexture()->CreateReadableCopy();
    const PixelRect r = library.Find("panel_round")->Rect();
    // Pixel positions are on the page, so the sprite's own offset is added to its rectangle's
    // corner.
    EXPECT_FLOAT_EQ(page->GetPixel(static_cast<int>(r.x + 32), static_cast<int>(r.y + 32)).a, 1);
    EXPECT_FLOAT_EQ(page->GetPixel(static_cast<int>(r.x), static_cast<int>(r.y)).a, 0);
    const PixelRect icon = library.Find("icon_close")->Rect();
    EXPECT_GT(page->GetPixel(static_cast<int>(icon.x + icon.width / 2), static_cast<int>(icon.y + icon.height / 2)).a, 0.5f) << "the cross's middle";
    EXPECT_EQ(page->GetPixel(static_cast<int>(icon.x + 2), static_cast<int>(icon.y + 2)).a, 0);
}

TEST_F(SpriteSheetTest, WithoutTheIconFontTheShapesAreStillDrawn) {
    const BuiltSpriteSheet sheet = BuildUISpriteSheet(dir / "no-such-font.ttf");
    ASSERT_EQ(sheet.problems.size(), 1u);
    EXPECT_NE(sheet.problems[0].find("no icons"), std::string::npos);
    EXPECT_FALSE(sheet.sprites.empty());
    // Searching backwards from position 0 can match at the very start only, so this tests for the
    // prefix "icon_" and not for the text anywhere in the name.
    for (const BuiltSprite& s : sheet.sprites) EXPECT_EQ(s.name.rfind("icon_", 0), std::string::npos) << s.name;
}
