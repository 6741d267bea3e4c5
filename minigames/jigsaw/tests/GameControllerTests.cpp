/*
 * Plays whole jigsaw games frame by frame and checks dealing, dragging, hints, time limits, camera
 * moves, pausing and saved progress. The fixture builds the scene and hooks a recorder to the
 * game's events; Start then generates a puzzle and waits until it is ready. Gestures are built
 * from Mouse, which injects one frame of input and steps the engine once. Tests read the outcome
 * from the puzzle, the camera and the recorded events. Start has to come before Home and
 * SolveByDragging, which use the puzzle pointer it fills in.
 */
#include <clocale>
#include <locale>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/testing/HeadlessEngine.h"
#include "minigames/jigsaw/CameraController.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzlePieceGroup.h"
#include "minigames/jigsaw/RuntimeGeneration.h"
#include "minigames/jigsaw/tests/JigsawTestSupport.h"

namespace {

using namespace Tessellor;
using namespace Tessellor::testing;
using zel::engine::Camera;
using zel::engine::FrameInput;
using zel::engine::Input;
using zel::engine::PlayerPrefs;
using zel::engine::Vec2;
using zel::engine::Vec3;

// Keeps events in order of arrival, so a test can compare whole sequences as well as counts. The
// fixture holds it by value and registers its address with the game.
struct Heard {
    std::vector<int> hints;
    std::vector<SfxType> cues;
    std::vector<std::string> wins;
    void OnHints(int n) { hints.push_back(n); }
    void OnCue(SfxType s) { cues.push_back(s); }
    void OnWin(const std::string& id) { wins.push_back(id); }
    int Count(SfxType s) const { return static_cast<int>(std::count(cues.begin(), cues.end(), s)); }
};

// The jigsaw scene's non-UI side: an orthographic camera with its controller, a generator, a game
// controller and the entry point, on a landscape phone screen.
class GameControllerTest : public zel::engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zel::engine::Screen::SetSize(1334, 750);
        zel::engine::GameObject* cameraObject = Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8;
        cameraControl = cameraObject->AddComponent<CameraController>();
        generator = MakeGenerator(3, 3);
        game = Create("GameController")->AddComponent<GameController>();
        // Listening begins before a game is started, so the hint count announced during the start
        // is recorded too.
        game->hintCountChanged.AddListener(&heard, &Heard::OnHints);
        game->sfxEvent.AddListener(&heard, &Heard::OnCue);
        game->gameWinEvent.AddListener(&heard, &Heard::OnWin);
        entry = Create("RuntimeGeneration")->AddComponent<RuntimeGeneration>();
        entry->startPuzzleFinished.AddListener(this, &GameControllerTest::OnReady);
        // The entry point gets its generator, game and picture here, before Start calls
        // GeneratePuzzle. The 3 by 3 cut gives the nine pieces the tests count on.
        entry->PuzzleGenerator = generator;
        entry->GameController = game;
        entry->image = MakePicture(600, 450);
        Step();
    }
    void TearDown() override {
        // The screen size is static state shared by the whole process, so it is put back before
        // the engine goes down.
        zel::engine::Screen::Reset();
        EngineTest::TearDown();
    }
    void OnReady() { ready = true; }

    // A negative hint count means no limit, and a timer of 0 means no time limit. Both are set
    // before generation, so the new game starts with them. The ready flag is not cleared here: a
    // second Start in the same test must be preceded by ready = false.
    void Start(int hints, float timer) {
        game->hintLimit = hints;
        game->timer = timer;
        entry->GeneratePuzzle("GreatWall", false);
        ASSERT_TRUE(StepUntil([&] { return ready; }));
        Step();
        puzzle = game->puzzle.Get();
        ASSERT_NE(puzzle, nullptr);
    }

    // Gives screen pixels for the camera's present position and zoom, so a point has to be
    // converted again once the view has moved.
    Vec2 Screen(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    // Builds a fresh input for one frame, so no button flag carries over from the call before. A
    // press is passed as down and held together, a slide as held alone, a release as up alone.
    void Mouse(Vec2 at, bool down, bool held, bool up) {
        FrameInput input;
        input.mousePosition = at;
        if (down) input.mouseDown.insert(0);
        if (held) input.mouseHeld.insert(0);
        if (up) input.mouseUp.insert(0);
        Input::Inject(input);
        Step();
    }
    // A finger presses at one point, slides to another over a few frames and lifts there.
    void Drag(Vec2 from, Vec2 to) {
        Mouse(from, true, true, false);
        // Covers the way in quarters: from x = 100 to x = 180 the finger passes 120, 140, 160 and
        // 180, then lifts at 180.
        for (int k = 1; k <= 4; ++k) Mouse(from + (to - from) * (k / 4.0f), false, true, false);
        Mouse(to, false, false, true);
        Step(8);
    }
    // Adds no frames after the release, so the caller sets the gap between two taps with Step.
    void Tap(Vec2 at) {
        Mouse(at, true, true, false);
        Mouse(at, false, false, true);
    }
    // startPosition is local to the puzzle, so it goes through the puzzle's transform to be
    // comparable with a piece's world position.
    Vec3 Home(int i) const { return puzzle->thisTransform->TransformPoint(puzzle->pieces[static_cast<std::size_t>(i)].startPosition); }

    // Drags whatever piece lies under a moved piece's centre to its own home, until the puzzle is done.
    int SolveByDragging() {
        // The cap of 60 ends the loop even if pieces never settle; the caller then sees an
        // unassembled puzzle and the number of drags.
        int drags = 0;
        while (!puzzle->movedPieces.empty() && drags < 60) {
            const int picked = puzzle->movedPieces.back();
            const Vec3 from = puzzle->pieces[static_cast<std::size_t>(picked)].renderer->WorldBounds().center;
            Mouse(Screen(from), true, true, false);
            // Pieces may overlap, so the press can take a different piece from the one aimed at.
            // The rest of the drag goes by the piece really held.
            const int held = puzzle->currentPiece;
            // Nothing was grabbed: the finger is lifted and the try still counts, which keeps the
            // loop bounded.
            if (held < 0) {
                Mouse(Screen(from), false, false, true);
                Step(8);
                ++drags;
                continue;
            }
            const PuzzlePiece& piece = puzzle->pieces[static_cast<std::size_t>(held)];
            // The finger moves by the piece's own offset to its home, since it holds the bounds
            // centre and not the transform's origin. With the piece at (4, 1), home at (1, 0) and
            // the press at (4.5, 1.5), the offset is (-3, -1) and the finger ends at (1.5, 0.5).
            const Vec3 to = from + (Home(held) - piece.transform->Position());
            for (int k = 1; k <= 3; ++k) Mouse(Screen(from + (to - from) * (k / 3.0f)), false, true, false);
            Mouse(Screen(to), false, false, true);
            Step(8);
            ++drags;
        }
        return drags;
    }

    Camera* camera = nullptr;
    CameraController* cameraControl = nullptr;
    PuzzleGenerator_Runtime* generator = nullptr;
    GameController* game = nullptr;
    RuntimeGeneration* entry = nullptr;
    // Null until Start has run, and replaced by each later Start.
    PuzzleController* puzzle = nullptr;
    Heard heard;
    bool ready = false;
};

TEST_F(GameControllerTest, AStartedGameDealsThePiecesAroundTheBoard) {
    Start(3, 0);
    EXPECT_EQ(puzzle->movedPieces.size(), 9u);
    EXPECT_TRUE(game->IsEnabled());
    ASSERT_FALSE(heard.hints.empty());
    EXPECT_EQ(heard.hints.back(), 3);
    ASSERT_TRUE(game->background);
    EXPECT_FALSE(game->background->IsEnabled());
    EXPECT_EQ(game->background->GetGameObject().Tag(), PuzzleController::kPuzzleBackgroundTag);
    // The camera's controller took the layout's zoom as its initial one.
    EXPECT_EQ(cameraControl->initialZoom, camera->orthographicSize);
    EXPECT_EQ(camera->GetTransform().Position(), Vec3(0, 0, -10));
}

TEST_F(GameControllerTest, DraggingEveryPieceHomeWinsTheGame) {
    Start(-1, 0);
    const float size = camera->orthographicSize;
    const Vec3 position = camera->GetTransform().Position();
    const int drags = SolveByDragging();
    EXPECT_TRUE(puzzle->IsAssembled()) << drags << " drags";
    // Pieces dropped in quick succession are no double tap: the view stays.
    EXPECT_EQ(camera->orthographicSize, size);
    EXPECT_EQ(camera->GetTransform().Position(), position);
    Step(2);
    ASSERT_EQ(heard.wins.size(), 1u);
    EXPECT_EQ(heard.wins[0], "GreatWall");
    EXPECT_EQ(heard.Count(SfxType::Win), 1);
    // One grab fewer than the nine pieces is accepted, which leaves room for a piece that gets
    // home without a grab of its own.
    EXPECT_GE(heard.Count(SfxType::Grab), 9 - 1);
    EXPECT_TRUE(game->gameFinished);
    // Compares just the first two fields, both zero and unpadded; what follows depends on how many
    // frames the drags took.
    EXPECT_EQ(game->GetElapsedTime().substr(0, 4), "0:0:");
}

TEST_F(GameControllerTest, HintsCountDownToNone) {
    Start(3, 0);
    // Drops the counts reported during the start, leaving those caused by the calls below.
    heard.hints.clear();
    // One call more than the allowance of 3. The fourth must change nothing: no further count, no
    // fourth cue, and 9 - 3 = 6 pieces still loose.
    for (int k = 0; k < 4; ++k) game->ShowHint();
    EXPECT_EQ(heard.hints, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(game->RemainingHints(), 0);
    EXPECT_EQ(puzzle->movedPieces.size(), 6u);
    EXPECT_EQ(heard.Count(SfxType::Assemble), 3);
}

TEST_F(GameControllerTest, AHintWithEveryLoosePieceGroupedMovesNothing) {
    Start(-1, 0);
    // All but pieces 0 and 1 go home; those two are joined far off.
    for (int i = 2; i < 9; ++i) puzzle->ReturnPiece(i, 0.0f);
    // Both pieces get the same rotation and the same shift of -9, so they lie to each other as on
    // the finished board and can be joined there.
    for (int i : {0, 1}) {
        puzzle->pieces[static_cast<std::size_t>(i)].transform->SetRotation(zel::engine::math::Identity());
        puzzle->MovePiece(i, Home(i) + Vec3(-9, 0, 0), false, 0.0f);
    }
    puzzle->TryToClampAllGroups();
    ASSERT_TRUE(puzzle->ungroupedPieces.empty());
    const Vec3 before = puzzle->pieces[0].transform->Position();
    heard.hints.clear();
    game->ShowHint();
    game->ShowHint();
    // No limit: the count goes below -1 and hints never run out.
    EXPECT_EQ(heard.hints, (std::vector<int>{-2, -3}));
    EXPECT_EQ(heard.Count(SfxType::Assemble), 2);
    // Gives a move spread over several frames time to show before the position is compared.
    Step(30);
    EXPECT_EQ(puzzle->pieces[0].transform->Position(), before);
}

TEST_F(GameControllerTest, ATimeLimitEndsTheGameAndZeroMeansNone) {
    Start(-1, 0);
    Step(600);
    EXPECT_FALSE(game->gameFinished);
    EXPECT_EQ(heard.Count(SfxType::Lose), 0);

    // The first game left the flag set; without this, the wait in the second Start would end at
    // once, before the new puzzle is ready.
    ready = false;
    entry->DestroyPreviousPuzzle();
    entry->PuzzleGenerator = MakeGenerator(3, 3);
    Step();
    Start(-1, 2);
    // The 150 frames have to outlast the 2 second limit, which takes a frame time above 2 / 150 s,
    // about 13.3 ms.
    Step(150);
    EXPECT_TRUE(game->gameFinished);
    EXPECT_EQ(heard.Count(SfxType::Lose), 1);
    // After a time-out the pieces stay where they are and input is ignored.
    const Vec3 centre = puzzle->pieces[static_cast<std::size_t>(puzzle->movedPieces.back())].renderer->WorldBounds().center;
    Drag(Screen(centre), Screen(centre + Vec3(0.5f, 0, 0)));
    EXPECT_EQ(heard.Count(SfxType::Grab), 0);
}

TEST_F(GameControllerTest, PressingOnTheTablePansAndOnAPieceGrabs) {
    Start(-1, 0);
    // The board's middle holds no piece: the camera follows the finger.
    const Vec2 middle = Screen(Vec3(0, 0, 0));
    Mouse(middle, true, true, false);
    Mouse(middle + Vec2(40, 0), false, true, false);
    // The finger went right, so the camera goes left and the table appears to follow the finger.
    EXPECT_LT(camera->GetTransform().Position().x, -0.01f);
    // Sliding over a piece while panning grabs nothing.
    const int first = puzzle->movedPieces.back();
    // Read after the pan and converted with the moved camera, so the finger really passes over the
    // piece.
    const Vec3 pieceCentre = puzzle->pieces[static_cast<std::size_t>(first)].renderer->WorldBounds().center;
    Mouse(Screen(pieceCentre), false, true, false);
    EXPECT_EQ(puzzle->currentPiece, -1);
    Mouse(Screen(pieceCentre), false, false, true);
    Step(8);
    EXPECT_EQ(heard.Count(SfxType::Grab), 0);

    // Undoes the pan, so that the second half starts from the initial view.
    cameraControl->ReturnCamera(true);
    Step();
    const Vec3 cameraBefore = camera->GetTransform().Position();
    const Vec3 centre = puzzle->pieces[static_cast<std::size_t>(first)].renderer->WorldBounds().center;
    Mouse(Screen(centre), true, true, false);
    // Checks for some piece rather than for this one, as another may lie on top.
    EXPECT_GE(puzzle->currentPiece, 0);
    Mouse(Screen(centre) + Vec2(60, 0), false, true, false);
    EXPECT_EQ(camera->GetTransform().Position(), cameraBefore);
    // The camera's controller is off while a piece is held, so the same slide does not pan the
    // view as well; the release turns it on again.
    EXPECT_FALSE(cameraControl->IsEnabled());
    Mouse(Screen(centre) + Vec2(60, 0), false, false, true);
    EXPECT_EQ(heard.Count(SfxType::Grab), 1);
    EXPECT_TRUE(cameraControl->IsEnabled());
}

TEST_F(GameControllerTest, DoubleTapZoomsInAroundThePointAndBack) {
    Start(-1, 0);
    const float initial = cameraControl->initialZoom;
    const Vec2 point = Screen(Vec3(0.5f, 0.5f, 0));
    Tap(point);
    // Three frames keep the second tap within the 0.3 s that makes a double tap.
    Step(3);
    Tap(point);
    EXPECT_NEAR(camera->orthographicSize, initial - 3.0f, 1e-4f);
    EXPECT_NEAR(camera->GetTransform().Position().x, 0.5f, 0.05f);
    EXPECT_NEAR(camera->GetTransform().Position().y, 0.5f, 0.05f);
    // Separates the pairs, so the next tap counts as a first one and is not joined to the tap
    // before.
    Step(30);
    Tap(point);
    Step(3);
    Tap(point);
    EXPECT_NEAR(camera->orthographicSize, initial, 1e-4f);
    // Taps further apart than 0.3 s do nothing.
    Step(30);
    Tap(point);
    Step(30);
    Tap(point);
    EXPECT_NEAR(camera->orthographicSize, initial, 1e-4f);

    // A small view never zooms in to nothing: a small positive size remains.
    cameraControl->SetInitialZoom(2.0f);
    camera->orthographicSize = 2.0f;
    Step(30);
    Tap(point);
    Step(3);
    Tap(point);
    EXPECT_NEAR(camera->orthographicSize, CameraController::kMinOrthographicSize, 1e-5f);
    EXPECT_GT(camera->orthographicSize, 0.0f);
}

TEST_F(GameControllerTest, TheBackKeyDoesNotPause) {
    Start(-1, 0);
    FrameInput back;
    back.keysUp.insert(zel::engine::KeyCode::Escape);
    Input::Inject(back);
    Step();
    EXPECT_EQ(zel::engine::Time::TimeScale(), 1.0f);
    // Pause works as a toggle: the first call stops time, the second sets the scale back to 1.
    game->Pause();
    EXPECT_EQ(zel::engine::Time::TimeScale(), 0.0f);
    game->Pause();
    EXPECT_EQ(zel::engine::Time::TimeScale(), 1.0f);
}

// A decimal comma in the locale changes nothing in the stored layout.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(GameControllerTest, ProgressReadsBackInAnyLocaleAndSkipsMalformedEntries) {
    Start(2, 0);
    // The locale object takes ownership of the facet and deletes it. Streams follow this C++
    // locale, while the printf and strtod family follows the C locale set below, so both are
    // switched.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Installed locales differ between machines, so the first available name is used. If none is
    // found, the C locale stays as it was and the C++ side alone is tested.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;

    game->ShowHint();
    game->Save();
    const std::string name = puzzle->GetGameObject().Name();
    EXPECT_EQ(PlayerPrefs::GetInt(name + "_hints"), 1);
    const std::string positions = PlayerPrefs::GetString(name + "_Positions");
    EXPECT_EQ(positions.find(','), std::string::npos) << positions;
    std::vector<Vec3> saved;
    for (const PuzzlePiece& p : puzzle->pieces) saved.push_back(p.transform->Position());
    const std::vector<int> moved = puzzle->movedPieces;

    // Resets under another name, so the entries saved under the puzzle's own name are still there
    // to be extended and loaded.
    puzzle->ResetProgress("scratch");
    // Adds a word, an index past the last piece (8) and a negative index; each has to be skipped.
    PlayerPrefs::SetString(name, PlayerPrefs::GetString(name) + "abc|77|-1|");
    // Bad entries stand on both sides of the good ones, so a reader that stops at the first error
    // fails. They have an index that is no number, an index out of range, a decimal comma and too
    // few fields.
    PlayerPrefs::SetString(name + "_Positions", "x/1/2/3/4|99/0/0/0/0|3/1,5/2/0/0|" + positions + "4/1/2|");
    puzzle->LoadProgress(name);
    EXPECT_EQ(puzzle->movedPieces.size(), moved.size());
    for (int i : moved) {
        const Vec3 p = puzzle->pieces[static_cast<std::size_t>(i)].transform->Position();
        EXPECT_EQ(p, saved[static_cast<std::size_t>(i)]) << i;
    }
    // Both locales belong to the whole process and would reach later tests. The checks since the
    // switch are EXPECTs, which do not return early, so a failed one still gets here.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST_F(GameControllerTest, WithoutSavedKeysAGameStartsWithTheFullAllowance) {
    game->hintLimit = 4;
    game->timer = 300;
    game->puzzle = nullptr;
    // No puzzle: the controller switches itself off.
    game->SetEnabled(true);
    EXPECT_FALSE(game->IsEnabled());
    Start(4, 300);
    EXPECT_EQ(game->RemainingHints(), 4);
    EXPECT_EQ(game->remainingTime, 300.0f);
}

}  // namespace
