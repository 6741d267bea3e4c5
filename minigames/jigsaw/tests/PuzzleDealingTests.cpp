/*
 * Checks how a cut puzzle is dealt: fitting the camera, choosing the areas around the puzzle,
 * placing pieces in them, and reshuffling later. The order of calls matters: Cut attaches the
 * camera, AlignWithCameraCenterAndCalculateDecomposition sets the zoom and the areas, and only
 * then can DecomposePuzzle fill targetPositions, keyed by piece index. Dealing and reshuffling
 * report success as an empty optional and failure as a message. PiecePlacer is also tested alone,
 * with areas set by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/testing/HeadlessEngine.h"
#include "minigames/jigsaw/PiecePlacer.h"
#include "minigames/jigsaw/PuzzlePieceGroup.h"
#include "minigames/jigsaw/tests/JigsawTestSupport.h"

namespace {

using namespace Tessellor;
using namespace Tessellor::testing;
using zel::engine::Camera;
using zel::engine::Vec2;
using zel::engine::Vec3;

class PuzzleDealingTest : public zel::engine::testing::EngineTest {
protected:
    // Cuts a puzzle and hands it the test's camera. The camera is made on the first call and
    // shared by later ones, while the aspect is set on each call, so a test can go through several
    // screen shapes. The pad flag selects between the phone layout, with areas left and right, and
    // the pad layout, with areas on all four sides.
    PuzzleController* Cut(int cols, int rows, int w, int h, bool pad, float aspect) {
        if (!camera) {
            zel::engine::GameObject* o = Create("Main Camera");
            o->SetTag("MainCamera");
            o->GetTransform().SetPosition(Vec3(0, 0, -10));
            camera = o->AddComponent<Camera>();
            camera->orthographic = true;
        }
        camera->SetAspect(aspect);
        PuzzleGenerator_Runtime* generator = MakeGenerator(cols, rows);
        PuzzleController* puzzle = generator->CreatePuzzleFromImage(MakePicture(w, h), "item", pad);
        EXPECT_NE(puzzle, nullptr);
        puzzle->gameCamera = camera;
        return puzzle;
    }
    Camera* camera = nullptr;
};

// The zoom is a multiple of half the puzzle's height, starting at 1.7 and growing in steps of 0.1.
// At aspect 3.2 the first step already shows 1.7 * 3.2 = 5.44 half heights to each side, which is
// enough. At 1.33 it shows only about 2.26, so the camera has to zoom out further.
TEST_F(PuzzleDealingTest, ThePhoneLayoutZoomsOutUntilTheSideAreasAreWideEnough) {
    struct Case {
        const char* name;
        float aspect;
    };
    for (const Case& c : {Case{"wide phone", 3.2f}, Case{"narrow phone", 1.33f}}) {
        PuzzleController* puzzle = Cut(2, 2, 200, 200, false, c.aspect);
        puzzle->AlignWithCameraCenterAndCalculateDecomposition(camera, true);
        float hW = 0, hH = 0, vW = 0, vH = 0;
        const float half = puzzle->puzzleBounds.Size().y * 0.5f;
        // Recovers the chosen multiplier from the camera, so the area sizes can be asked for again
        // with the same value.
        const float m = camera->orthographicSize / half;
        puzzle->GetDecomposeAreaSize(m, hW, hH, vW, vH);
        EXPECT_GT(hW, 3.0f) << c.name;
        EXPECT_GT(hH, 0.0f) << c.name;
        // The multiplier one step smaller did not qualify (or it is the first one tried).
        if (m > 1.75f) {
            // The limit of 1.75 lies midway between the first multiplier and the second, so float
            // error cannot make 1.7 look like a later step.
            puzzle->GetDecomposeAreaSize(m - 0.1f, hW, hH, vW, vH);
            EXPECT_FALSE(hW > 3.0f && hH > 0.0f) << c.name;
        }
        EXPECT_TRUE(puzzle->willDecomposeToLeft && puzzle->willDecomposeToRight) << c.name;
        EXPECT_FALSE(puzzle->willDecomposeToTop || puzzle->willDecomposeToBottom) << c.name;
        EXPECT_LT(puzzle->leftDecomposeCenter.x, puzzle->puzzleBounds.Min().x) << c.name;
        EXPECT_GT(puzzle->rightDecomposeCenter.x, puzzle->puzzleBounds.Max().x) << c.name;
        if (c.aspect > 3.0f) {
            EXPECT_NEAR(m, 1.7f, 1e-4f) << c.name;
        } else {
            EXPECT_GT(m, 1.7f) << c.name;
        }
        zel::engine::Objects::Destroy(&puzzle->GetGameObject());
    }
}

TEST_F(PuzzleDealingTest, PiecesAreDealtInTurnToTheUsedAreas) {
    PuzzleController* phone = Cut(3, 3, 300, 300, false, 16.0f / 9.0f);
    phone->AlignWithCameraCenterAndCalculateDecomposition(camera, true);
    // An empty optional means that every piece found a place.
    ASSERT_EQ(phone->DecomposePuzzle(false, nullptr), std::nullopt);
    ASSERT_EQ(phone->targetPositions.size(), 9u);
    for (const auto& [i, t] : phone->targetPositions) {
        // With two areas the index alternates between them: of nine pieces, the five even ones go
        // left and the four odd ones right.
        if (i % 2 == 0) {
            EXPECT_LT(t.x, phone->puzzleBounds.Min().x) << i;
        } else {
            EXPECT_GT(t.x, phone->puzzleBounds.Max().x) << i;
        }
    }
    // Every piece counts as moved, later ones nearer the camera.
    EXPECT_EQ(phone->movedPieces.size(), 9u);
    // The camera stands at z = -10 and looks towards the puzzle, so a smaller z is nearer to it.
    EXPECT_LT(phone->pieces[8].transform->Position().z, phone->pieces[0].transform->Position().z);
    EXPECT_TRUE(phone->hasDecomposed);
    zel::engine::Objects::Destroy(&phone->GetGameObject());

    PuzzleController* pad = Cut(4, 4, 400, 400, true, 4.0f / 3.0f);
    pad->AlignWithCameraCenterAndCalculateDecomposition(camera, true);
    ASSERT_EQ(pad->DecomposePuzzle(false, nullptr), std::nullopt);
    const zel::engine::Bounds b = pad->puzzleBounds;
    for (const auto& [i, t] : pad->targetPositions) {
        // With four areas the index modulo 4 picks left, right, top or bottom, which gives each
        // area four of the sixteen pieces.
        switch (i % 4) {
            case 0: EXPECT_LT(t.x, b.Min().x) << i; break;
            case 1: EXPECT_GT(t.x, b.Max().x) << i; break;
            case 2: EXPECT_GT(t.y, b.Max().y) << i; break;
            case 3: EXPECT_LT(t.y, b.Min().y) << i; break;
        }
    }
}

TEST_F(PuzzleDealingTest, PlacerTakesTheFirstFreeGridSpotFromTheLowerLeft) {
    PuzzleController* puzzle = Cut(2, 2, 200, 200, false, 2.0f);
    PiecePlacer placer;
    // The area spans -7 to -3 in x and -2 to 4 in y, which gives the lower left corner used below.
    placer.areaCenter = Vec2(-5, 1);
    placer.areaSize = Vec2(4, 6);
    // The placer works on pointers into puzzle->pieces and uses them as keys of its result, so
    // that vector must not be resized while a placer is in use.
    placer.pieces = {&puzzle->pieces[0], &puzzle->pieces[1]};
    ASSERT_TRUE(placer.Place(0.58f));
    // Largest first: the placer sorts its pieces.
    const Vec3 s = placer.pieces[0]->size, s2 = placer.pieces[1]->size;
    // Placed positions are piece centres, so a piece touching the corner sits half its size
    // inwards from it.
    const Vec2 first = placer.PlacedPieces.at(placer.pieces[0]);
    const Vec2 lowerLeft(-7 + s.x * 0.5f, -2 + s.y * 0.5f);
    EXPECT_LE(std::abs(first.x - lowerLeft.x), 0.05f + 1e-5f);
    EXPECT_LE(std::abs(first.y - lowerLeft.y), 0.05f + 1e-5f);
    // The next one stands beside it, on the first grid column that frees it.
    const Vec2 second = placer.PlacedPieces.at(placer.pieces[1]);
    EXPECT_LE(std::abs(second.y - (-2 + s2.y * 0.5f)), 0.05f + 1e-5f);
    // Measures the gap between the first piece's right edge and the second's left edge; an overlap
    // of up to 0.1 is accepted.
    EXPECT_GE((second.x - s2.x * 0.5f) - (first.x + s.x * 0.5f), -0.1f - 1e-4f);
    // A piece larger than its area cannot be placed by the scan; the least crowded point is used.
    PiecePlacer tiny;
    tiny.areaCenter = Vec2(5, 5);
    tiny.areaSize = Vec2(0.5f, 0.5f);
    tiny.pieces = {&puzzle->pieces[0]};
    ASSERT_TRUE(tiny.Place(1.0f));
    // The piece is at least one unit wide and the area only half a unit, so the result just has to
    // stay near the centre; 0.26 is slightly more than half the area's side.
    EXPECT_NEAR(glm::distance(tiny.PlacedPieces.at(&puzzle->pieces[0]), Vec2(5, 5)), 0.0f, 0.26f);
    // An area at the origin counts as not set.
    PiecePlacer unset;
    unset.pieces = {&puzzle->pieces[0]};
    EXPECT_FALSE(unset.Place(1.0f));
}

TEST_F(PuzzleDealingTest, AReshuffleMovesOnlyTheLoosePieces) {
    PuzzleController* puzzle = Cut(4, 3, 400, 300, false, 16.0f / 9.0f);
    puzzle->AlignWithCameraCenterAndCalculateDecomposition(camera, true);
    ASSERT_EQ(puzzle->DecomposePuzzle(false, nullptr), std::nullopt);
    // Piece 0 goes home; 1 and 2 are joined far off.
    puzzle->ReturnPiece(0, 0.0f);
    const Vec3 away(-30, 20, 0);
    // Start positions are stored in the puzzle's own space and are turned into world positions
    // here.
    auto home = [&](int i) { return puzzle->thisTransform->TransformPoint(puzzle->pieces[static_cast<std::size_t>(i)].startPosition); };
    for (int i : {1, 2}) {
        // Dealing can leave a piece tilted. Both pieces are set upright and shifted by the same
        // offset, so they lie exactly as neighbours and the clamping call can join them.
        puzzle->pieces[static_cast<std::size_t>(i)].transform->SetRotation(zel::engine::math::Identity());
        puzzle->MovePiece(i, home(i) + away, false, 0.0f);
    }
    puzzle->TryToClampAllGroups();
    ASSERT_NE(PuzzlePieceGroup::GroupOf(puzzle->pieces[1]), nullptr);
    std::vector<Vec3> before;
    for (const PuzzlePiece& p : puzzle->pieces) before.push_back(p.transform->Position());
    ASSERT_EQ(puzzle->ShufflePuzzle(), std::nullopt);
    // Exact equality is intended: pieces at home or in a group must not be touched at all.
    for (int i : {0, 1, 2}) EXPECT_EQ(puzzle->pieces[static_cast<std::size_t>(i)].transform->Position(), before[static_cast<std::size_t>(i)]) << i;
    int moved = 0;
    // Counts the loose pieces that changed place. One is enough, as a piece may be dealt to the
    // spot it already had.
    for (std::size_t i = 3; i < puzzle->pieces.size(); ++i) moved += puzzle->pieces[i].transform->Position() != before[i];
    EXPECT_GT(moved, 0);
}

// At aspect 0.2 the zoom would have to reach a multiplier of 5 before the view was even as wide as
// this square puzzle. No side area is found, the centre stays at the origin, which the placer
// treats as not set, and dealing fails with a message.
TEST_F(PuzzleDealingTest, NoRoomOrNoCameraFailsTheDealing) {
    PuzzleController* puzzle = Cut(3, 3, 300, 300, false, 0.2f);
    puzzle->AlignWithCameraCenterAndCalculateDecomposition(camera, true);
    EXPECT_EQ(puzzle->leftDecomposeCenter, Vec3(0));
    EXPECT_EQ(puzzle->DecomposePuzzle(false, nullptr), std::optional<std::string>("Could not find a suitable place for all pieces"));
    puzzle->gameCamera.Reset();
    // Without a camera only the presence of an error is checked, not its wording.
    EXPECT_TRUE(puzzle->DecomposePuzzle(false, nullptr).has_value());
}

}  // namespace
