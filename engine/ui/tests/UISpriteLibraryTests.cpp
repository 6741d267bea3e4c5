#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/ui/UISpriteLibrary.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace {

struct SpriteSheetTest : ::testing::Test {
    std::filesystem::path dir;
    UISpriteLibrary library;
    SpriteSheetTest() {
        dir = std::filesystem::temp_directory_path() / ("zel_ui_sprites_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        Texture page(64, 32);
        page.SetPixel(1, 1, {1, 0, 0, 1});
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
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(library.LoadSheet(Write("bad.json", row.index), &error)) << row.name;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
        EXPECT_EQ(library.Count(), 0u) << row.name << ": nothing of a broken sheet is added";
    }
}
