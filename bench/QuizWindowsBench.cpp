// The quiz entrance window's board: 100 rows filled from a top list, each asking for its head
// image, and the layout pass that follows (the network excluded: the pictures' addresses answer
// nothing). Goal: at most 16 ms of UI work.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engagement/ZelLogInUserHeadImageLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "quiz/ZelMainQuizEntranceWindowController.h"
#include "quiz/ZelQuizWindowTemplates.h"
#include "sdk/webservice/CvnASUser.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/widgets/ZelWidgetTemplates.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engine::ui;
using Corvana::WebService::AccountService::CvnASUser;

namespace {

// Measures filling the quiz entrance board with 100 ranked players and refreshing the UI
// afterwards. The set-up builds a canvas, registers the component types, loads the templates and
// instantiates the window, in that order, and then prepares the ranking list once. Each pass times
// one fill and one refresh, then empties the board with the timer paused so that the next pass
// starts from the same state. The screen, sprite library, template library and UI system are
// reached through process-wide access, while the engine belongs to this function.
void BM_EntranceBoardOf100RowsWithHeadImages(benchmark::State& state) {
    Log::SetEchoEnabled(false);
    Screen::SetSize(750, 1334);
    EngineConfig config;
    config.persistPreferences = false;
    config.packagedPath = std::filesystem::path(ZEL_SOURCE_DIR) / "data";
    Engine engine(config);
    GameObject* root = Objects::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // The reference resolution equals the screen size set above, so both ratios are 1 (750/750 and
    // 1334/1334) and the layout runs unscaled.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {750, 1334};
    UISpriteLibrary::Get().LoadFolder(std::filesystem::path(ZEL_BINARY_DIR) / "Generated" / "UI");
    UITemplateLibrary& library = UITemplateLibrary::Get();
    RegisterZelWidgetTemplates(library);
    RegisterFrameTemplateComponents(library);
    RegisterQuizWindowTemplateComponents(library);
    library.LoadFolder(config.packagedPath / "ui");
    library.RegisterWith(engine.Templates());
    Objects::Create("HeadImages")->AddComponent<ZelLogInUserHeadImageLoader>();
    GameObject* window = library.Instantiate("Phone_Main_QuizEntrance_Window", &root->GetTransform());
    // Covers two failures at once: a template that gives no window, and a window without the
    // controller. Either ends the benchmark with an error instead of a null call.
    auto* entrance = window ? window->GetComponent<ZelMainQuizEntranceWindowController>() : nullptr;
    if (!entrance) {
        state.SkipWithError("the entrance window does not build");
        return;
    }
    // Two frames pass before timing, so the window's first-frame work is not charged to the first
    // fill.
    engine.StepFrames(2);
    std::vector<ZelLeaderBoardRanking> list;
    for (int i = 0; i < 100; ++i) {
        ZelLeaderBoardRanking entry;
        // Ranks rise while scores fall, as in a sorted top list: the last entry (i = 99) has rank
        // 100, score 10100, 7 rounds and user id 1099.
        entry.rank = i + 1;
        entry.score = 20000 - i * 100;
        entry.rounds = 40 - i / 3;
        entry.userId = 1000 + i;
        entry.user = CvnASUser::GenerateUser(std::to_string(1000 + i), "答题小达人" + std::to_string(i),
                                             "http://127.0.0.1:9/head/" + std::to_string(i) + ".jpg");
        list.push_back(entry);
    }
    for (auto _ : state) {
        // The id passed here is that of the entry with i = 3, rank 4, so it matches exactly one
        // row.
        entrance->FillTopRows(list, true, "1003");
        UISystem::Get().Refresh();
        // The reset is not timed. It empties the rows, signals the head image loader to stop its
        // pending work, and refreshes so that the emptied layout is settled before the clock
        // resumes.
        state.PauseTiming();
        entrance->FillTopRows({}, true, "");
        Signals::Get<HeadImageLoaderStopAllCoroutinesSignal>().Dispatch();
        UISystem::Get().Refresh();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_EntranceBoardOf100RowsWithHeadImages)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
