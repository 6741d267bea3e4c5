// The jigsaw scene's non-UI side on the sample content: a wonder's picture from the knowledge pack
// is cut at Easy, the pieces are dealt around the board and dragged home one by one with the
// mouse standing for the finger, up to the win. Drawn off-screen at 1334 x 750 (a phone turned to
// landscape); with ZEL_SCREENSHOT_DIR set the pictures are written there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AppFixture.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Input.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/scene/Camera.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelGameManagerBase.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSignals.h"
#include "minigames/ZelJigsawPuzzleManager.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Notes the signals the test waits for. Wins are kept as copied ids in a list, so a win announced
// twice would show.
struct Heard {
    bool ready = false;
    std::vector<std::string> wins;
    void OnReady() { ready = true; }
    void OnWin(ZelPlaceData& place) { wins.push_back(place.itemID); }
};

// Serves a one-picture knowledge pack from a temporary folder and starts the app against it. The
// helpers then step frames, draw and play the mouse.
class AppJigsawScene : public zel::testing::AppFixture {
protected:
    void SetUp() override {
        // The knowledge pack holds the Great Wall's picture.
        ContentHostBuilder builder;
        builder.AddPack("knowledge", {ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets})
            .Add({"knowplace_GreatWall_image", "sprite", "Pictures/knowplace_GreatWall_image.png", {}, {}},
                 files::ReadAll(content / "Pictures/knowplace_GreatWall_image.png").value_or(""));
        // The pack has to be on disk before the app starts, since the start callback points the
        // app at this folder.
        ASSERT_TRUE(builder.WriteTo(hostDir.Path()));
        std::string error;
        StartApp([&] {
            // Changes one entry in a copy of the current settings and puts the copy back, so the
            // other settings keep their values.
            Settings settings = Settings::Current();
            settings.Set("contentHost", hostDir.Path().string());
            Settings::SetCurrent(settings);
            host = RenderHost::Create({false, kWidth, kHeight, "test"}, &error);
        });
        ASSERT_TRUE(host) << error;
        Signals::Get<HideLoadingIndicatorSignal>().AddListener(&heard, &Heard::OnReady);
        Signals::Get<MiniGameJigsawPuzzleGameWinSignal>().AddListener(&heard, &Heard::OnWin);
    }
    void TearDown() override {
        host.reset();
        StopApp();
    }
    // A scene counts as running only when it is the active one and its game manager has reached
    // InProgress. The null checks come first because this is asked on each frame while scenes
    // change.
    bool InProgress(const char* scene) {
        auto* manager = engine->FindFirst<ZelGameManagerBase>(true);
        return engine->Scenes().ActiveScene() && engine->Scenes().ActiveScene()->Name() == scene && manager &&
               manager->gameState() == eZelGameState::InProgress;
    }
    void Frames(int n) { engine->StepFrames(n, 1.0f / 60.0f); }
    // A failed assertion in here leaves only this helper, not the test that called it.
    void Draw(const char* name) {
        host->Render();
        frame = host->CaptureFrame();
        ASSERT_TRUE(frame);
        if (const char* out = std::getenv("ZEL_SCREENSHOT_DIR")) WritePng(std::filesystem::path(out) / name, kWidth, kHeight, frame->Rgba());
    }
    Vec3 Pixel(Vec3 world) const { return Camera::Main()->WorldToScreenPoint(world); }
    // Plays one frame of the mouse at the pixel where the main camera shows a world point. A drag
    // is a call with down and held, then calls with held alone, then one with up alone.
    void Mouse(Vec3 world, bool down, bool held, bool up) {
        FrameInput input;
        const Vec3 p = Pixel(world);
        input.mousePosition = Vec2(p.x, p.y);
        if (down) input.mouseDown.insert(0);
        if (held) input.mouseHeld.insert(0);
        if (up) input.mouseUp.insert(0);
        Input::Inject(input);
        Frames(1);
    }

    static constexpr int kWidth = 1334;
    static constexpr int kHeight = 750;
    engine::testing::TempFolder hostDir{"zel-jigsaw-host"};
    std::shared_ptr<RenderHost> host;
    std::shared_ptr<Texture> frame;
    Heard heard;
};

// Goes from the title through the main scene to the jigsaw, waits for the pack, has the puzzle cut
// and then solves it by dragging.
TEST_F(AppJigsawScene, AnEasyPuzzleOfAWonderIsSolvedPieceByPiece) {
    engine->Scenes().LoadSceneImmediate(app::TitleSceneName(), LoadSceneMode::Single);
    // Gives up after 1200 frames, twenty seconds of game time, so a scene that never starts fails
    // the assertion below and does not hang the test.
    for (int i = 0; i < 1200 && !InProgress("MAIN"); ++i) Frames(1);
    ASSERT_TRUE(InProgress("MAIN"));
    ZelGameInstance::Instance->LoadSceneSingle("JigsawPuzzle");
    for (int i = 0; i < 1200 && !InProgress("JigsawPuzzle"); ++i) Frames(1);
    ASSERT_TRUE(InProgress("JigsawPuzzle"));
    ZelJigsawPuzzleManager* manager = ZelJigsawPuzzleManager::Instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->NewPuzzleEntry) << "the scene's puzzle entry is found when the scene starts";
    ASSERT_NE(ZelPersistentDataManager::Instance, nullptr) << "the jigsaw scene has the content catalogue";
    ZelPlaceData* wall = ZelPersistentDataManager::Instance->GetWonder("GreatWall");
    ASSERT_NE(wall, nullptr);
    // The remote catalogue is brought up to date after the scene starts; the knowledge pack is
    // measured once it is.
    ASSERT_TRUE(engine::testing::StepUntil(*engine, [] {
        // Looked up anew at each step, and a missing manager just means not yet.
        ZelAddressableManager* assets = ZelAddressableManager::Instance;
        if (!assets) return false;
        auto it = assets->PendingRemoteAssetsSize().find(ZelAddressableManager::kRemoteAssetLabel_knowledgePlacesAssets);
        // No entry or a negative size means the pack is not measured yet; a size of zero would do.
        return it != assets->PendingRemoteAssetsSize().end() && it->second >= 0;
    }));

    Signals::Get<MiniGameJigsawPuzzlePreparePuzzleSignal>().Dispatch(*wall, ZelJigsawPuzzleManager::Difficulty::Easy);
    ASSERT_TRUE(engine::testing::StepUntil(*engine, [&] { return heard.ready; }));
    Frames(2);
    ASSERT_TRUE(manager->PuzzleGameController);
    Tessellor::PuzzleController* puzzle = manager->PuzzleGameController->puzzle.Get();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetGameObject().Name(), "Puzzle_GreatWall_3x3");
    // Three by three makes nine pieces, and all of them start away from home.
    ASSERT_EQ(puzzle->movedPieces.size(), 9u);
    Draw("jigsaw-scattered.png");

    // Each piece under the pointer is carried to its home.
    int drags = 0;
    // Nine pieces need nine drags when every press takes one and every drop lands. The limit of 40
    // leaves room for 31 failed tries and still ends the loop.
    while (!puzzle->movedPieces.empty() && drags < 40) {
        const int picked = puzzle->movedPieces.back();
        const Vec3 from = puzzle->pieces[static_cast<std::size_t>(picked)].renderer->WorldBounds().center;
        Mouse(from, true, true, false);
        // The puzzle decides which piece the press took. It may be another one lying at that
        // point, so the drag goes on with this index and not with picked.
        const int held = puzzle->currentPiece;
        ++drags;
        if (held < 0) {
            // Nothing was taken: the button is released and a few frames pass before the next try,
            // so that the next press is a new one.
            Mouse(from, false, false, true);
            Frames(8);
            continue;
        }
        const Tessellor::PuzzlePiece& piece = puzzle->pieces[static_cast<std::size_t>(held)];
        // The start position is local to the puzzle, while the pointer moves in world space.
        const Vec3 home = puzzle->thisTransform->TransformPoint(piece.startPosition);
        // Moves the pointer by as much as the piece has to move, which keeps the offset of the
        // grip. Pressed at x 2.1 on a piece at 2.0 whose home is 5.0, the pointer ends at 5.1.
        const Vec3 to = from + (home - piece.transform->Position());
        // Five even steps with the button held; the last one, at 5/5, is already at the goal
        // before the release.
        for (int k = 1; k <= 5; ++k) Mouse(from + (to - from) * (k / 5.0f), false, true, false);
        Mouse(to, false, false, true);
        Frames(10);
    }
    EXPECT_TRUE(puzzle->movedPieces.empty()) << drags << " drags";
    Frames(30);
    // The whole list is compared, so the win must come exactly once and for this wonder.
    ASSERT_EQ(heard.wins, (std::vector<std::string>{"GreatWall"}));
    EXPECT_FALSE(manager->IsPuzzleInProgress());
    const auto passed = ZelPlayerPrefUtils::GetJigsawPassedDifficultyDictionary(eZelPlaceCategory::Wonder);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0], std::make_pair(std::string("GreatWall"), 1));
    Draw("jigsaw-assembled.png");
}

}  // namespace
