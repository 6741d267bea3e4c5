#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/testing/HeadlessEngine.h"
#include "minigames/jigsaw/PuzzlePieceGroup.h"
#include "minigames/jigsaw/tests/JigsawTestSupport.h"

namespace {

using namespace Tessellor;
using namespace Tessellor::testing;
using zel::engine::Vec3;

// A 4 x 3 puzzle of cells one unit wide, centred on the origin; every piece starts at home.
class PuzzlePlayTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        generator = MakeGenerator(4, 3);
        puzzle = generator->CreatePuzzleFromImage(MakePicture(400, 300), "item", false);
        ASSERT_NE(puzzle, nullptr);
    }

    Vec3 Home(int i) const { return puzzle->thisTransform->TransformPoint(puzzle->pieces[static_cast<std::size_t>(i)].startPosition); }
    Vec3 Position(int i) const { return puzzle->pieces[static_cast<std::size_t>(i)].transform->Position(); }
    Vec3 Centre(int i) const { return puzzle->pieces[static_cast<std::size_t>(i)].renderer->WorldBounds().center; }
    void Place(int i, Vec3 world) { puzzle->MovePiece(i, world, false, 0.0f); }

    // Presses on `from`, moves to `to` and releases there, a fresh grab (past the 0.1 s guard).
    PuzzleState Drag(Vec3 from, Vec3 to) {
        Step(8);
        EXPECT_EQ(puzzle->ProcessPuzzle(from, true, 0), PuzzleState::DragPiece);
        puzzle->ProcessPuzzle(to, true, 0);
        return puzzle->ProcessPuzzle(to, false, 0);
    }

    PuzzleGenerator_Runtime* generator = nullptr;
    PuzzleController* puzzle = nullptr;
};

TEST_F(PuzzlePlayTest, APieceSnapsHomeWithinTheAllowedDistanceOnly) {
    EXPECT_TRUE(puzzle->IsAssembled());
    Place(5, Home(5) + Vec3(0.74f, 0, 0));
    EXPECT_FALSE(puzzle->IsAssembled());
    EXPECT_EQ(Drag(Centre(5), Centre(5)), PuzzleState::ReturnPiece);
    // The lists change at once: the last piece sent home completes the puzzle in that frame.
    EXPECT_TRUE(puzzle->IsAssembled());
    Step(60);
    EXPECT_NEAR(glm::distance(Position(5), Home(5)), 0.0f, 1e-5f);

    Place(6, Home(6) + Vec3(0.76f, 0, 0));
    EXPECT_EQ(Drag(Centre(6), Centre(6)), PuzzleState::DropPiece);
    Step(60);
    EXPECT_NEAR(Position(6).x - Home(6).x, 0.76f, 1e-4f);
    EXPECT_FALSE(puzzle->IsAssembled());
}

TEST_F(PuzzlePlayTest, NeighboursOfARowJoinAndSnapExactly) {
    const Vec3 away(-6, -4, 0);
    Place(0, Home(0) + away);
    Place(1, Home(1) + away + Vec3(0.2f, 0.1f, 0));
    EXPECT_EQ(Drag(Centre(1), Centre(1)), PuzzleState::DropPiece);
    PuzzlePieceGroup* group = PuzzlePieceGroup::GroupOf(puzzle->pieces[1]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(PuzzlePieceGroup::GroupOf(puzzle->pieces[0]), group);
    const Vec3 offset = Position(1) - Position(0);
    EXPECT_NEAR(offset.x, 1.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
    EXPECT_TRUE(puzzle->ungroupedPieces.empty());
}

TEST_F(PuzzlePlayTest, DiagonalNeighboursAndFarPiecesNeverJoin) {
    const Vec3 away(-6, -4, 0);
    Place(1, Home(1) + away);
    Place(6, Home(6) + away + Vec3(0.02f, 0.02f, 0));
    EXPECT_EQ(Drag(Centre(6), Centre(6)), PuzzleState::DropPiece);
    EXPECT_EQ(PuzzlePieceGroup::GroupOf(puzzle->pieces[6]), nullptr);
    EXPECT_EQ(PuzzlePieceGroup::GroupOf(puzzle->pieces[1]), nullptr);
    // Same row, but off by more than the joining distance.
    Place(2, Home(2) + away + Vec3(0.4f, 0, 0));
    EXPECT_EQ(Drag(Centre(2), Centre(2)), PuzzleState::DropPiece);
    EXPECT_EQ(PuzzlePieceGroup::GroupOf(puzzle->pieces[2]), nullptr);
}

TEST_F(PuzzlePlayTest, AGroupNearHomeGoesHomeAndDisappears) {
    const Vec3 away(-6, -4, 0);
    Place(0, Home(0) + away);
    Place(1, Home(1) + away);
    ASSERT_EQ(Drag(Centre(1), Centre(1)), PuzzleState::DropPiece);
    PuzzlePieceGroup* group = PuzzlePieceGroup::GroupOf(puzzle->pieces[0]);
    ASSERT_NE(group, nullptr);
    zel::engine::WeakRef<PuzzlePieceGroup> watched(group);
    // Carry the group to 0.3 from home by one of its pieces.
    EXPECT_EQ(Drag(Centre(0), Centre(0) - away + Vec3(0.3f, 0, 0)), PuzzleState::ReturnPiece);
    EXPECT_TRUE(puzzle->IsAssembled());
    Step(90);
    for (int i : {0, 1}) {
        EXPECT_NEAR(glm::distance(Position(i), Home(i)), 0.0f, 1e-4f) << i;
        EXPECT_EQ(puzzle->pieces[static_cast<std::size_t>(i)].transform->Parent(), puzzle->thisTransform);
    }
    EXPECT_FALSE(watched);
}

// The piece just dropped joins a piece lying near home; the new group goes home together, each
// member to its own home (the dropped piece alone would have moved in the group's space).
TEST_F(PuzzlePlayTest, APieceThatJoinsNearHomeTakesItsGroupHome) {
    Place(0, Home(0) + Vec3(0.3f, 0, 0));
    Place(1, Home(1) + Vec3(-5, -3, 0));
    const Vec3 target = Home(1) + Vec3(0.3f, 0, 0) + Vec3(0.1f, 0.05f, 0);
    EXPECT_EQ(Drag(Centre(1), Centre(1) + (target - Position(1))), PuzzleState::ReturnPiece);
    Step(90);
    for (int i : {0, 1}) EXPECT_NEAR(glm::distance(Position(i), Home(i)), 0.0f, 1e-4f) << i;
    EXPECT_TRUE(puzzle->movedPieces.empty());
    EXPECT_TRUE(puzzle->IsAssembled());
}

TEST_F(PuzzlePlayTest, PickingWaitsAfterAGrabAndStraightensThePiece) {
    Place(4, Home(4) + Vec3(-6, 0, 0));
    puzzle->pieces[4].transform->SetLocalRotation(zel::engine::math::AngleAxis(12, Vec3(0, 0, 1)));
    Step(8);
    ASSERT_EQ(puzzle->ProcessPuzzle(Centre(4), true, 0), PuzzleState::DragPiece);
    // A scattered, tilted piece becomes upright the moment it is picked up.
    EXPECT_NEAR(puzzle->pieces[4].transform->LocalRotation().z, 0.0f, 1e-6f);
    EXPECT_NEAR(Position(4).z, -2.0f, 1e-5f);
    puzzle->ProcessPuzzle(Centre(4), false, 0);
    EXPECT_NEAR(Position(4).z, 0.0f, 1e-5f);
    // Within 0.1 s of that grab a press picks nothing.
    Step(2);
    EXPECT_EQ(puzzle->ProcessPuzzle(Centre(4), true, 0), PuzzleState::None);
    puzzle->ProcessPuzzle(Centre(4), false, 0);
    Step(6);
    EXPECT_EQ(puzzle->ProcessPuzzle(Centre(4), true, 0), PuzzleState::DragPiece);
    // A piece at home is never picked.
    puzzle->ProcessPuzzle(Centre(4), false, 0);
    Step(8);
    EXPECT_EQ(puzzle->ProcessPuzzle(Centre(9), true, 0), PuzzleState::None);
}

TEST_F(PuzzlePlayTest, HintsSendRandomLoosePiecesHome) {
    for (int i = 0; i < 12; ++i) Place(i, Home(i) + Vec3(8.0f + 2.0f * i, 0, 0));
    puzzle->CreateUngroupedPiecesList();
    for (int k = 0; k < 12; ++k) puzzle->ReturnPiece(-1, -1.0f);
    EXPECT_TRUE(puzzle->IsAssembled());
    // No candidate left: nothing happens.
    puzzle->ReturnPiece(-1, -1.0f);
    puzzle->MovePiece(99, Vec3(0), false, 0);
    Step(60);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(glm::distance(Position(i), Home(i)), 0.0f, 1e-4f) << i;
}

}  // namespace
