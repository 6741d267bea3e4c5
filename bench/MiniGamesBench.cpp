// The mini-games' speed and memory bounds: cutting a 2048 x 1536 picture into 10 x 8 pieces
// (<= 150 ms, peak memory <= 3 times the picture), a frame of picking and dragging with 35 x 35
// pieces (<= 0.2 ms), dealing the hardest configured puzzle (<= 200 ms) and allocating the rounds of
// a 500-row table (<= 10 ms).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelMiniGameSettings.h"
#include "minigames/jigsaw/CameraController.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"

namespace {

using namespace zel;
using namespace zel::engine;
namespace fs = std::filesystem;

// Times four pieces of mini-game work: cutting a picture, a frame of dragging, dealing a puzzle
// and allocating guessing rounds. A Scene gives each benchmark an engine and a main camera, and
// the three jigsaw benchmarks also take a generator from it, fed with the knob template and a
// computed picture. Preparation such as decoding and cutting stays outside the timed loops unless
// it is the thing measured. The screen size is global, so each benchmark keeps its Scene local and
// the size is reset when it ends.
const fs::path kData = fs::path(ZEL_SOURCE_DIR) / "data";

// An unreadable file is passed on as empty text, so a missing knob and a broken one both end at
// the null check. The process stops there because every generator made here needs this texture.
std::shared_ptr<Texture> Knob() {
    std::string error;
    auto knob = image::Decode(files::ReadAll(kData / "Jigsaw/KnobTemplate.png").value_or(""), true, &error);
    if (!knob) std::abort();
    return knob;
}

// Fills an opaque picture by arithmetic, so each run cuts the same pixels. Red and green repeat
// with different periods: pixel 251 has red back at 0 but green at 10. The cast comes first so
// that the byte count is multiplied as size_t.
std::shared_ptr<Texture> Picture(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(i / 4 % 251);
        rgba[i + 1] = static_cast<std::uint8_t>(i / 4 % 241);
        rgba[i + 2] = 128;
        rgba[i + 3] = 255;
    }
    return std::make_shared<Texture>(w, h, std::move(rgba), true);
}

// Without the file, the settings are parsed from an empty JSON object. Warnings are collected but
// not shown.
ZelMiniGameSettings Settings() {
    std::vector<std::string> warnings;
    return ZelMiniGameSettings::FromJsonText(files::ReadAll(kData / "Editor/MiniGames.json").value_or("{}"), &warnings);
}

struct Scene {
    // The screen size is set before the engine and camera are made. The tag marks the camera as
    // the main one, which the jigsaw benchmarks ask for through Camera::Main.
    explicit Scene(int width = 1334, int height = 750) {
        Screen::SetSize(width, height);
        EngineConfig config;
        config.persistPreferences = false;
        config.platform = RuntimePlatform::Desktop;
        engine = std::make_unique<Engine>(config);
        GameObject* camera = Objects::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetPosition(Vec3(0, 0, -10));
        auto* view = camera->AddComponent<Camera>();
        view->orthographic = true;
        view->orthographicSize = 8;
        camera->AddComponent<Tessellor::CameraController>();
    }
    // The body runs before the members are destroyed, so the screen is reset while the engine
    // still exists.
    ~Scene() { Screen::Reset(); }
    Tessellor::PuzzleGenerator_Runtime* Generator(int cols, int rows) {
        return Objects::Create("Generator")->AddComponentWith<Tessellor::PuzzleGenerator_Runtime>([&](Tessellor::PuzzleGenerator_Runtime& g) {
            g.subElement = Knob();
            g.cols = cols;
            g.rows = rows;
            g.anchoring = Tessellor::PuzzleAnchor::Center;
            g.useShadows = true;
        });
    }
    std::unique_ptr<Engine> engine;
};

void BM_CutPicture2048x1536Into10x8(benchmark::State& state) {
    Scene scene;
    auto picture = Picture(2048, 1536);
    Tessellor::PuzzleGenerator_Runtime* generator = scene.Generator(10, 8);
    double worst = 0;
    for (auto _ : state) {
        // The peak is reset first and the live bytes are then taken as the base, so only memory
        // added by the cut counts. With 100 MiB live before and a peak of 130 MiB, a 12 MiB
        // picture gives 30 / 12 = 2.5, under the bound of 3. The picture itself was allocated
        // earlier and is not in the difference.
        bench::ResetPeakBytes();
        const long long before = bench::LiveBytes();
        Tessellor::PuzzleController* puzzle = generator->CreatePuzzleFromImage(picture, "bench", false);
        const long long peak = bench::PeakBytes() - before;
        benchmark::DoNotOptimize(puzzle);
        // Keeps the worst ratio of all passes, so one bad pass fails the run even if the others
        // stay low.
        worst = std::max(worst, static_cast<double>(peak) / static_cast<double>(picture->ByteSize()));
        state.PauseTiming();
        if (!puzzle) state.SkipWithError("the picture was not cut");
        else Objects::Destroy(&puzzle->GetGameObject());
        // Pieces and generator resources are released and a frame is stepped while the timer is
        // paused, before the next pass takes its base.
        generator->ReleaseResources();
        scene.engine->StepFrames(1, 1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["peak_over_picture"] = worst;
    if (worst > 3.0) state.SkipWithError("cutting held more than 3 times the picture");
}
BENCHMARK(BM_CutPicture2048x1536Into10x8)->Unit(benchmark::kMillisecond);

// One frame of the game with 35 x 35 dealt pieces while a finger picks a piece, drags it for a
// while and drops it, over and over: the engine's frame with the game and camera controllers.
void BM_PickAndDragFrameWith35x35Pieces(benchmark::State& state) {
    Scene scene(2048, 1536);
    Tessellor::PuzzleGenerator_Runtime* generator = scene.Generator(35, 35);
    generator->elementBaseSize = 160;
    // Gives pieces of 40 x 30 pixels: 1400 / 35 by 1050 / 35.
    Tessellor::PuzzleController* puzzle = generator->CreatePuzzleFromImage(Picture(1400, 1050), "bench", true);
    if (!puzzle) {
        state.SkipWithError("the picture was not cut");
        return;
    }
    auto* game = Objects::Create("Game")->AddComponentWith<Tessellor::GameController>([&](Tessellor::GameController& g) {
        g.timer = 0;
        g.puzzle = puzzle;
    });
    scene.engine->StepFrames(2, 1.0f / 60.0f);
    // After two frames all 1225 pieces must be listed as moved. Otherwise there would be no full
    // set of loose pieces to pick from, and the figure would describe a lighter scene.
    if (puzzle->movedPieces.size() != 35u * 35u) {
        state.SkipWithError("the pieces were not dealt");
        return;
    }
    Camera* camera = Camera::Main();
    long long frame = 0;
    Vec2 at(0);
    for (auto _ : state) {
        FrameInput input;
        // A gesture lasts 40 frames: press at phase 0, held through phase 29, released at 30, idle
        // from 31 to 39. The finger moves (2, 1) on each held frame, (60, 30) in all. The press
        // frame moves too, so the press lands (2, 1) away from the piece's centre.
        const int phase = static_cast<int>(frame % 40);
        if (phase == 0) {
            // The next press lands on a loose piece.
            const int piece = puzzle->movedPieces[static_cast<std::size_t>((frame / 40) * 97 % puzzle->movedPieces.size())];
            // The centre is projected anew for each gesture, because earlier drags may have moved
            // the piece or the camera.
            const Vec3 p = camera->WorldToScreenPoint(puzzle->pieces[static_cast<std::size_t>(piece)].renderer->WorldBounds().center);
            at = Vec2(p.x, p.y);
            input.mouseDown.insert(0);
        }
        if (phase < 30) {
            input.mouseHeld.insert(0);
            at += Vec2(2, 1);
        } else if (phase == 30) {
            input.mouseUp.insert(0);
        }
        input.mousePosition = at;
        // The input must be injected before the step, so that this frame's controllers see it.
        Input::Inject(input);
        scene.engine->StepFrames(1, 1.0f / 60.0f);
        ++frame;
    }
    benchmark::DoNotOptimize(game);
}
BENCHMARK(BM_PickAndDragFrameWith35x35Pieces)->Unit(benchmark::kMicrosecond);

// The hardest configured difficulty on a sample picture (512 x 384) on a phone and on a pad.
void BM_DealTheHardestDifficulty(benchmark::State& state) {
    // Argument 1 means a pad. It changes both the screen size and the last argument of the cut.
    const bool pad = state.range(0) == 1;
    Scene scene(pad ? 2048 : 1334, pad ? 1536 : 750);
    const ZelJigsawSettings jigsaw = Settings().jigsaw;
    Tessellor::PuzzleGenerator_Runtime* generator = scene.Generator(jigsaw.hard.cols, jigsaw.hard.rows);
    Tessellor::PuzzleController* puzzle = generator->CreatePuzzleFromImage(Picture(512, 384), "bench", pad);
    if (!puzzle) {
        state.SkipWithError("the picture was not cut");
        return;
    }
    // Done once before the loop, so the figure covers DecomposePuzzle alone. Each pass deals the
    // same puzzle again.
    puzzle->AlignWithCameraCenterAndCalculateDecomposition(Camera::Main(), true);
    for (auto _ : state) {
        auto failure = puzzle->DecomposePuzzle(true, nullptr);
        if (failure) state.SkipWithError(failure->c_str());
        benchmark::DoNotOptimize(puzzle->targetPositions);
    }
}
BENCHMARK(BM_DealTheHardestDifficulty)->Arg(0)->Arg(1)->ArgName("pad")->Unit(benchmark::kMillisecond);

void BM_AllocateTheRoundsOfA500RowTable(benchmark::State& state) {
    Scene scene;
    const ZelGuessPictureSettings guess = Settings().guessPicture;
    auto* manager = Objects::Create("GuessPicture")->AddComponentWith<ZelGuessPictureManager>([&](ZelGuessPictureManager& m) {
        m.countryDifficultyIndexCurve = guess.country.difficultyIndexCurve;
        m.placeDifficultyIndexCurve = guess.place.difficultyIndexCurve;
    });
    scene.engine->StepFrames(1, 1.0f / 60.0f);
    const auto kind = static_cast<GuessPictureGameType>(state.range(0));
    // Fills both tables, so either kind finds 500 rows. Flag difficulties cycle through 1 to 5,
    // row 7 getting 3. A place's wrong answers are the next four rows, wrapping at the end: row
    // 498 takes 499, 0, 1 and 2, never itself.
    for (int i = 0; i < 500; ++i) {
        manager->countryFlagsDifficulty.emplace_back("国" + std::to_string(i), 1 + i % 5);
        GuessPictureGamePlacesAnswers place("地" + std::to_string(i));
        for (int k = 1; k <= 4; ++k) place.AddWrongAnswer("地" + std::to_string((i + k) % 500), k);
        manager->placesAnswers.push_back(place);
    }
    for (auto _ : state) {
        manager->AllocateGameRounds(kind);
        // The same manager allocates on every pass, so this also checks that new rounds replace
        // the old ones; adding to them would give 1000 on the second pass.
        if (manager->TotalRounds() != 500) state.SkipWithError("a row gave no round");
    }
}
BENCHMARK(BM_AllocateTheRoundsOfA500RowTable)->Arg(1)->Arg(2)->ArgName("kind")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
