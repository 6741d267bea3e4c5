/*
 * Cuts generated pictures with PuzzleGenerator_Runtime and checks edge signs, clamped settings,
 * piece positions, masks, alpha and refused input. The usual path is to set fields on a generator,
 * call CreatePuzzleFromImage, then read the result from two places: the returned controller holds
 * the placed pieces, the generator's puzzleGrid their edges, masks and textures. Both are indexed
 * row by row from the top left. An edge is 1 for a knob, -1 for a hole and 0 for a straight side,
 * so two sides that meet must add up to zero.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessEngine.h"
#include "minigames/jigsaw/tests/JigsawTestSupport.h"
#include "minigames/jigsaw/PuzzleElement.h"

namespace {

using namespace Tessellor;
using namespace Tessellor::testing;
using zel::engine::Vec3;

class PuzzleCuttingTest : public zel::engine::testing::EngineTest {};

// Each comparison counts as 0 or 1, so an inner piece gives 0 and a corner piece 2.
int StraightEdges(const PuzzleElement& e) { return (e.top == 0) + (e.left == 0) + (e.bottom == 0) + (e.right == 0); }

TEST_F(PuzzleCuttingTest, TwoByTwoPiecesHaveTwoStraightAndTwoInterlockingEdges) {
    PuzzleGenerator_Runtime* generator = MakeGenerator(2, 2);
    PuzzleController* puzzle = generator->CreatePuzzleFromImage(MakePicture(400, 400), "GreatWall", false);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_EQ(puzzle->pieces.size(), 4u);
    const auto& grid = *generator->puzzleGrid;
    for (const PuzzleElement& e : grid) EXPECT_EQ(StraightEdges(e), 2);
    // Index 1 lies to the right of index 0 and index 2 below it. The checks against 0 that follow
    // are needed because two straight sides would pass these comparisons too, 0 being equal to -0.
    EXPECT_EQ(grid[0].right, -grid[1].left);
    EXPECT_EQ(grid[0].bottom, -grid[2].top);
    EXPECT_NE(grid[0].right, 0);
    EXPECT_NE(grid[0].bottom, 0);
    EXPECT_EQ(puzzle->GetGameObject().Name(), "Puzzle_GreatWall_2x2");
    EXPECT_EQ(puzzle->GetGameObject().Tag(), PuzzleController::kPuzzleMainTag);
    // The cut also stores its column and row counts in the preferences, under the puzzle object's
    // name with _X and _Y added.
    EXPECT_EQ(zel::engine::PlayerPrefs::GetInt("Puzzle_GreatWall_2x2_X"), 2);
    EXPECT_EQ(zel::engine::PlayerPrefs::GetInt("Puzzle_GreatWall_2x2_Y"), 2);
}

TEST_F(PuzzleCuttingTest, NeighbouringEdgesInterlockAndOuterEdgesAreStraight) {
    for (int seed = 0; seed < 3; ++seed) {
        PuzzleGenerator_Runtime* generator = MakeGenerator(7, 6);
        ASSERT_NE(generator->CreatePuzzleFromImage(MakePicture(700, 480), "item", false), nullptr);
        const auto& g = *generator->puzzleGrid;
        // Row-major lookup with y = 0 as the top row: column 1 of row 2 is entry 2 * 7 + 1 = 15.
        auto at = [&](int x, int y) -> const PuzzleElement& { return g[static_cast<std::size_t>(y * 7 + x)]; };
        std::set<int> shapes;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x) {
                const PuzzleElement& e = at(x, y);
                // Comparing two truth values catches both mistakes: an outer side that is not
                // straight and an inner side that is.
                EXPECT_EQ(e.top == 0, y == 0) << x << "," << y;
                EXPECT_EQ(e.bottom == 0, y == 5) << x << "," << y;
                EXPECT_EQ(e.left == 0, x == 0) << x << "," << y;
                EXPECT_EQ(e.right == 0, x == 6) << x << "," << y;
                if (x < 6) {
                    EXPECT_EQ(e.right, -at(x + 1, y).left);
                }
                if (y < 5) {
                    EXPECT_EQ(e.bottom, -at(x, y + 1).top);
                }
                // The last column only adds 0; the other 6 * 6 = 36 right sides have to supply
                // both signs.
                shapes.insert(e.right);
            }
        // Both knobs and holes occur.
        EXPECT_TRUE(shapes.count(1) && shapes.count(-1));
        zel::engine::Objects::Destroy(&generator->GetGameObject());
    }
}

// The cut writes the values it really used back to the generator's fields, which is where they are
// read here. Columns and rows are held to 2..35 and pixels per unit to 10..1024. The base size
// limits follow from the width of the test knob, so changing that template changes the expected
// numbers.
TEST_F(PuzzleCuttingTest, OutOfRangeSizesAreClamped) {
    struct Case {
        const char* name;
        int cols, rows, baseSize, ppu;
        int expectCols, expectRows, expectBase, expectPpu;
    };
    // The test knob is 100 wide: the base size stays within 200..400.
    const Case cases[] = {
        {"one column and too many rows", 1, 40, 200, 100, 2, 35, 200, 100},
        {"too many columns and one row", 40, 1, 200, 100, 35, 2, 200, 100},
        {"base size below twice the knob", 3, 3, 50, 5, 3, 3, 200, 10},
        {"base size above four knobs", 3, 3, 900, 5000, 3, 3, 400, 1024},
    };
    for (const Case& c : cases) {
        PuzzleGenerator_Runtime* generator = MakeGenerator(c.cols, c.rows);
        generator->elementBaseSize = c.baseSize;
        generator->pixelsPerUnit = c.ppu;
        ASSERT_NE(generator->CreatePuzzleFromImage(MakePicture(350, 350), "item", false), nullptr) << c.name;
        EXPECT_EQ(generator->cols, c.expectCols) << c.name;
        EXPECT_EQ(generator->rows, c.expectRows) << c.name;
        EXPECT_EQ(generator->elementBaseSize, c.expectBase) << c.name;
        EXPECT_EQ(generator->pixelsPerUnit, c.expectPpu) << c.name;
        // The grid must be sized from the clamped counts: 1 x 40 becomes 2 x 35 and gives 70
        // entries.
        EXPECT_EQ(generator->puzzleGrid->size(), static_cast<std::size_t>(c.expectCols * c.expectRows)) << c.name;
        zel::engine::Objects::Destroy(&generator->GetGameObject());
    }
}

TEST_F(PuzzleCuttingTest, PiecesTileThePictureFromTheirPivots) {
    PuzzleGenerator_Runtime* generator = MakeGenerator(4, 3, PuzzleAnchor::Center);
    PuzzleController* puzzle = generator->CreatePuzzleFromImage(MakePicture(1200, 900), "item", false);
    ASSERT_NE(puzzle, nullptr);
    auto position = [&](int x, int y) { return puzzle->pieces[static_cast<std::size_t>(y * 4 + x)].transform->Position(); };
    EXPECT_NEAR(position(0, 0).x, -6.0f, 1e-5f);
    EXPECT_NEAR(position(0, 0).y, 4.5f, 1e-5f);
    EXPECT_NEAR(position(3, 2).x, 3.0f, 1e-5f);
    EXPECT_NEAR(position(3, 2).y, -1.5f, 1e-5f);
    EXPECT_EQ(position(3, 2).z, 0.0f);
    EXPECT_EQ(puzzle->pieces[5].transform->GetGameObject().Name(), "piece_1x1");
}

// Builds elements directly, without a generator, so that a single top edge can be set to a knob or
// a hole while the other three stay straight.
TEST_F(PuzzleCuttingTest, KnobsEnlargeTheMaskAndHolesNotchIt) {
    auto knob = MakeKnobTemplate();
    const ColorArray pixels = knob->GetPixels();
    // The left and right edges use the template turned by a quarter. The result can be empty,
    // hence the check before it is dereferenced.
    auto side = TextureUtility::Rotate90(pixels, 100, 50, false);
    ASSERT_TRUE(side);
    const PuzzleElement withKnob(1, 0, 0, 0, 200, {100, 50}, {100, 50}, pixels, *side, false);
    // A knob grows the mask outwards by its height, 200 + 50 = 250, and the offset records by how
    // much the body is shifted. A hole is cut from the body, so it leaves both at their plain
    // values.
    EXPECT_EQ(withKnob.pixelOffset.y, 50.0f);
    EXPECT_EQ(withKnob.maskHeight, 250);
    EXPECT_EQ(withKnob.maskWidth, 200);
    // The knob's tip (top middle) is opaque, the corners beside it are not.
    EXPECT_GT(withKnob.MaskAt(100, 245), 0.9f);
    EXPECT_EQ(withKnob.MaskAt(2, 245), 0.0f);
    const PuzzleElement withHole(-1, 0, 0, 0, 200, {100, 50}, {100, 50}, pixels, *side, false);
    EXPECT_EQ(withHole.maskHeight, 200);
    EXPECT_EQ(withHole.pixelOffset.y, 0.0f);
    // A notch shaped like the knob, tip pointing into the body.
    EXPECT_LT(withHole.MaskAt(100, 155), 0.1f);
    // Row 199 is the body's top row, but column 2 lies beside the notch. The notch is 50 deep and
    // ends at row 150, so the middle of the body at row 100 stays solid.
    EXPECT_EQ(withHole.MaskAt(2, 199), 1.0f);
    EXPECT_EQ(withHole.MaskAt(100, 100), 1.0f);
}

// Where one piece's knob meets its neighbour's hole, the two pictures add up to one opaque picture.
TEST_F(PuzzleCuttingTest, KnobAndHoleAlphaSumToOne) {
    PuzzleGenerator_Runtime* generator = MakeGenerator(2, 2);
    // 200 picture pixels per cell: one picture pixel per mask pixel.
    PuzzleController* puzzle = generator->CreatePuzzleFromImage(MakePicture(400, 400), "item", false);
    ASSERT_NE(puzzle, nullptr);
    const auto& grid = *generator->puzzleGrid;
    // Collects, for each picture pixel, the alpha of every piece that covers it.
    std::vector<float> sum(400 * 400, 0.0f);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const PuzzleElement& e = grid[static_cast<std::size_t>(y * 2 + x)];
            // Finds where the piece's lower left corner falls in the picture. Knobs on the left or
            // bottom push it outwards, and rows count from the bottom while grid rows count from
            // the top: the top left piece with a knob below starts at 400 - 200 - 50 = 150.
            const int left = static_cast<int>(200 * x - e.pixelOffset.x);
            const int bottom = static_cast<int>(400 - (y + 1) * 200 - e.pixelOffset.height);
            for (int j = 0; j < e.texture->Height() - 2 * kPiecePadding; ++j)
                for (int i = 0; i < e.texture->Width() - 2 * kPiecePadding; ++i) {
                    const int px = left + i, py = bottom + j;
                    if (px < 0 || py < 0 || px >= 400 || py >= 400) continue;
                    // The padding around the piece's texture is skipped, since it is not part of
                    // the picture area being added up.
                    sum[static_cast<std::size_t>(py) * 400 + px] += e.texture->GetPixel(i + kPiecePadding, j + kPiecePadding).a;
                }
        }
    // The tolerance is two and a half steps of an 8-bit alpha, about 0.01, to allow for rounding
    // along the soft rims.
    for (std::size_t i = 0; i < sum.size(); ++i) ASSERT_NEAR(sum[i], 1.0f, 2.5f / 255.0f) << "pixel " << i % 400 << "," << i / 400;
}

TEST_F(PuzzleCuttingTest, PictureScaleRoundsHalfToEvenAndOneKeepsThePicture) {
    auto picture = MakePicture(1001, 600);
    PuzzleGenerator_Runtime* same = MakeGenerator(3, 3);
    ASSERT_NE(same->CreatePuzzleFromImage(picture, "a", false), nullptr);
    // Compares pointers: without scaling, the generator keeps the same texture object and makes no
    // copy.
    EXPECT_EQ(same->image, picture);
    PuzzleGenerator_Runtime* half = MakeGenerator(3, 3);
    half->imageScale = 0.5f;
    ASSERT_NE(half->CreatePuzzleFromImage(picture, "b", false), nullptr);
    // 1001 * 0.5 = 500.5 goes to the even 500; rounding halves up would give 501.
    EXPECT_EQ(half->image->Width(), 500);
    EXPECT_EQ(half->image->Height(), 300);
}

// A cut that cannot be made leaves nothing behind and says so.
TEST_F(PuzzleCuttingTest, UncuttablePicturesFailCleanly) {
    // Four separate causes follow: a scale of zero, no picture, no knob template, and a texture
    // created with its last argument false, unlike those from MakePicture.
    PuzzleGenerator_Runtime* zero = MakeGenerator(3, 3);
    zero->imageScale = 0.0f;
    EXPECT_EQ(zero->CreatePuzzleFromImage(MakePicture(300, 300), "zero", false), nullptr);
    PuzzleGenerator_Runtime* none = MakeGenerator(3, 3);
    EXPECT_EQ(none->CreatePuzzleFromImage(nullptr, "none", false), nullptr);
    PuzzleGenerator_Runtime* noKnob = MakeGenerator(3, 3);
    noKnob->subElement = nullptr;
    EXPECT_EQ(noKnob->CreatePuzzleFromImage(MakePicture(300, 300), "knob", false), nullptr);
    auto unreadable = std::make_shared<Texture>(300, 300, false);
    EXPECT_EQ(MakeGenerator(3, 3)->CreatePuzzleFromImage(unreadable, "unreadable", false), nullptr);
    Step();
    // A successful cut carries this tag, so finding none after a frame shows that no failed
    // attempt left a puzzle in the scene.
    EXPECT_EQ(engine->FindWithTag(PuzzleController::kPuzzleMainTag), nullptr);
}

// Cells far wider or taller than high keep their knobs within the mask and their reads within the picture.
TEST_F(PuzzleCuttingTest, ExtremeCellShapesStayInsideTheMask) {
    // With 35 columns and 2 rows the cells are 100 x 10 pixels, then about 0.57 x 1750, then 2 x
    // 35. The second case has cells narrower than one pixel.
    const std::pair<int, int> pictures[] = {{3500, 20}, {20, 3500}, {70, 70}};
    for (auto [w, h] : pictures) {
        PuzzleGenerator_Runtime* generator = MakeGenerator(35, 2);
        PuzzleController* puzzle = generator->CreatePuzzleFromImage(MakePicture(w, h), "wide", false);
        ASSERT_NE(puzzle, nullptr) << w << "x" << h;
        for (const PuzzleElement& e : *generator->puzzleGrid) {
            EXPECT_LE(e.maskHeight, 3 * generator->elementBaseSize);
            EXPECT_LE(e.maskWidth, 3 * generator->elementBaseSize);
            // Even a cell narrower than a pixel must keep at least one column of picture between
            // the two paddings.
            EXPECT_GE(e.texture->Width(), 2 * kPiecePadding + 1);
        }
        zel::engine::Objects::Destroy(&generator->GetGameObject());
        zel::engine::Objects::Destroy(&puzzle->GetGameObject());
    }
}

}  // namespace
