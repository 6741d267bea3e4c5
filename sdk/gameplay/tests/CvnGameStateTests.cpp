/*
 * Runs the game state machine inside a loaded scene and steps the engine frame by frame. The tests
 * check that a scene moves on by one state a frame, that an unready manager holds it back, and
 * that disabling and enabling the state resets it.
 */
#include "sdk/gameplay/CvnGameState.h"

#include "sdk/gameplay/tests/GameFrameFixture.h"

using namespace sdktest;
using Corvana::GamePlay::GameStateType;

TEST_F(GameFrameTest, SceneStepsFromEnteringToInProgressOneStateAFrame) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    RecordingState* state = State();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GameState(), GameStateType::WaitingToStart) << "the scene-loaded notice";
    engine->StepFrame();
    EXPECT_EQ(state->GameState(), GameStateType::PrepareForStarting);
    engine->StepFrame();
    EXPECT_EQ(state->GameState(), GameStateType::InProgress);
    engine->StepFrames(5);
    EXPECT_EQ(state->GameState(), GameStateType::InProgress) << "the frame never asks to leave by itself";

    state->bWantToLoadNextScene = true;
    engine->StepFrame();
    EXPECT_EQ(state->GameState(), GameStateType::WaitingPostGame);
    engine->StepFrame();
    EXPECT_EQ(state->GameState(), GameStateType::LeavingScene);
    engine->StepFrames(3);
    EXPECT_EQ(state->GameState(), GameStateType::LeavingScene) << "final";
    // The journal numbers match the frames stepped: 0 at the load, 1 and 2 for the start, then
    // five idle frames up to 7, so ending falls on 8 and leaving on 9.
    EXPECT_EQ(state->journal, (std::vector<std::string>{"0:waiting", "1:preparing", "2:started", "8:ended", "9:leaving"}));
}

TEST_F(GameFrameTest, AManagerThatIsNotReadyHoldsTheSceneWaiting) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    // The manager is added before the first frame is stepped, so it is registered in time to block
    // the step out of waiting.
    auto* manager = Create("manager")->AddComponent<TestManager>();
    manager->ready = false;
    engine->StepFrames(10);
    EXPECT_EQ(State()->GameState(), GameStateType::WaitingToStart);
    manager->ready = true;
    engine->StepFrame();
    EXPECT_EQ(State()->GameState(), GameStateType::PrepareForStarting);
}

TEST_F(GameFrameTest, ReEnablingTheStateStartsTheSceneOver) {
    engine->Scenes().LoadSceneImmediate("Game", zel::engine::LoadSceneMode::Single);
    // Two frames bring the scene to InProgress, so the reset below is a real change of state.
    engine->StepFrames(2);
    RecordingState* state = State();
    state->SetEnabled(false);
    state->SetEnabled(true);
    EXPECT_EQ(state->GameState(), GameStateType::EnteringScene);
    engine->StepFrames(3);
    EXPECT_EQ(state->GameState(), GameStateType::EnteringScene) << "only a scene load moves it on";
}
