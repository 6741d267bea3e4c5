/*
 * Draws turntable models without a window and judges the results by their pixels. The first test
 * draws one red box straight into a canvas. The second takes the whole way from the models file to
 * PNG files on disk and back, then feeds Run bad input in the same temporary folder.
 */
#include "tools/generator/TurnTableThumbnails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/testing/TempFolder.h"

using namespace zel;
using namespace zel::tools;
namespace fs = std::filesystem;

TEST(TurnTableThumbnails, AModelIsDrawnInItsShadesInTheMiddleOfALightField) {
    ZelTurnTableModelPart box;
    box.size = {1, 1, 1};
    box.color = {1, 0, 0, 1};
    const Canvas picture = TurnTableThumbnails::Draw({"Red", {box}});
    ASSERT_EQ(picture.width, TurnTableThumbnails::kWidth);
    ASSERT_EQ(picture.height, TurnTableThumbnails::kHeight);
    const Rgba middle = picture.At(picture.width / 2, picture.height / 2);
    EXPECT_GT(middle.r, 120);
    EXPECT_LT(middle.g, 20) << "the box, not the field";
    const Rgba corner = picture.At(4, 4);
    EXPECT_GT(corner.r, 200);
    EXPECT_GT(corner.b, 200) << "a light field around it";
    // The faces seen from the front and from above come out in different shades.
    std::set<int> reds;
    // Keeps only nearly pure red pixels, which leaves out the light field because its blue is
    // high. Two different reds then mean two differently lit faces.
    for (const Rgba& p : picture.pixels)
        if (p.g < 10 && p.b < 10) reds.insert(p.r);
    EXPECT_GE(reds.size(), 2u);
}

TEST(TurnTableThumbnails, EverySampleModelGetsItsPictureAndABrokenFileStops) {
    zel::engine::testing::TempFolder out;
    std::string error;
    ASSERT_TRUE(TurnTableThumbnails::Run(fs::path(ZEL_SOURCE_DIR) / "data/Editor/TurnTableModels.json", out.Path(), &error)) << error;
    for (const char* model : {"SampleBox", "PyramidsOfGiza", "GreatWall", "GoldenGateBridge"}) {
        Canvas canvas;
        ASSERT_TRUE(ReadPng(out / TurnTableThumbnails::FileName(model), canvas, &error)) << model << ": " << error;
        std::set<uint32_t> colours;
        // Packs a colour into one number, 8 bits a channel with alpha left out, so the set counts
        // distinct colours.
        for (const Rgba& p : canvas.pixels) colours.insert(static_cast<uint32_t>(p.r) << 16 | p.g << 8 | p.b);
        EXPECT_GT(colours.size(), 50u) << model << " is drawn, not a blank";
    }
    // A shape the generator does not know must fail the run, and the error must name it.
    out.Write("broken.json", R"({"models": [{"name": "A", "parts": [{"shape": "torus"}]}]})");
    EXPECT_FALSE(TurnTableThumbnails::Run(out / "broken.json", out / "pictures", &error));
    EXPECT_NE(error.find("torus"), std::string::npos) << error;
    EXPECT_FALSE(TurnTableThumbnails::Run(out / "missing.json", out / "pictures", &error));
}
