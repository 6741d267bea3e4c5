// The UI toolkit on a screen of 500 elements: the layout of a changed screen (<= 2 ms), a frame
// in which nothing changed (<= 50 us, no heap allocation), one pointer ray cast (<= 20 us) and
// building the draw batches (<= 1 ms). Every heap allocation of the process is counted here.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawData.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace zel::engine;
using namespace zel::engine::ui;

// A scrolling list of 100 rows under a vertical layout, each row a button of five elements
// (background, icon, title, subtitle, badge): 500 elements under one canvas.
struct Screen500 {
    std::unique_ptr<Engine> engine;
    VerticalLayoutGroup* list = nullptr;
    int elements = 0;

    Screen500() {
        Screen::SetSize(750, 1334);
        EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        GameObject* root = Objects::Create("Canvas");
        auto* canvasRect = root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<GraphicRaycaster>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        GameObject* listObject = Objects::Create("List", &canvasRect->GetTransform());
        auto* listRect = listObject->AddComponent<RectTransform>();
        listRect->Stretch();
        list = listObject->AddComponent<VerticalLayoutGroup>();
        list->SetSpacing(4);
        // With this off, the layout does not stretch the rows to share out spare height, so they
        // keep the height their LayoutElement asks for.
        list->childForceExpandHeight = false;
        for (int i = 0; i < 100; ++i) {
            GameObject* row = Objects::Create("Row" + std::to_string(i), &listRect->GetTransform());
            auto* rowRect = row->AddComponent<RectTransform>();
            row->AddComponent<Image>();
            row->AddComponent<Button>();
            // 100 rows of 60 and 99 gaps of 4 need 6,396 units, far more than the screen's 1,334,
            // so most of the list lies beyond the lower edge.
            row->AddComponent<LayoutElement>()->SetPreferredHeight(60);
            // Makes a child of the current row with a fixed size and offset and returns it, so
            // that the caller can add the Image or Text that makes it visible.
            auto child = [&](const char* name, Vec2 size, Vec2 pos) {
                GameObject* o = Objects::Create(name, &rowRect->GetTransform());
                auto* r = o->AddComponent<RectTransform>();
                r->SetSizeDelta(size);
                r->SetAnchoredPosition(pos);
                return o;
            };
            child("Icon", {48, 48}, {-300, 0})->AddComponent<Image>();
            auto* title = child("Title", {400, 28}, {0, 12})->AddComponent<Text>();
            title->SetText("第" + std::to_string(i) + "课：长江与黄河");
            // The texts take no part in ray casts, which leaves the row's background, icon and
            // badge as the targets for a pointer.
            title->raycastTarget = false;
            auto* subtitle = child("Subtitle", {400, 22}, {0, -14})->AddComponent<Text>();
            subtitle->SetText("中国地理");
            subtitle->raycastTarget = false;
            child("Badge", {24, 24}, {300, 0})->AddComponent<Image>();
        }
        // A written-in number for 100 rows of five elements, without the Canvas and List objects.
        // It has to be changed by hand together with the rows.
        elements = 500;
        engine->StepFrames(2);
    }
};

// The screen is built on the first call and then shared by the benchmarks here, so a change made
// by one of them, such as the list's padding, is still there when the next one starts.
Screen500& Shared() {
    static Screen500 screen;
    return screen;
}

void BM_LayoutOfAChangedScreen(benchmark::State& state) {
    Screen500& s = Shared();
    UISystem& ui = UISystem::Get();
    int top = 0;
    for (auto _ : state) {
        // The top padding alternates between 0 and 10, so each pass differs from the one before
        // it. Setting the same value again would not give the layout a real change to work on.
        s.list->SetPadding({0, 0, (top++ % 2) * 10, 0});
        ui.Refresh();
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutOfAChangedScreen)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingChanged(benchmark::State& state) {
    Screen500& s = Shared();
    UISystem& ui = UISystem::Get();
    // Two ticks work off what an earlier benchmark may have left changed, so that this is not
    // counted against the idle frames.
    ui.Tick();
    ui.Tick();
    const long long before = zel::bench::AllocationCount();
    for (auto _ : state) ui.Tick();
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(zel::bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_FrameWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    Screen500& s = Shared();
    UISystem& ui = UISystem::Get();
    // The layout benchmark may have left a top padding of 10, which would shift the rows. Without
    // it the eleventh row covers 640 to 700 units from the top, and the point at y = 1334 - 670 =
    // 664, measured from the bottom, lies 670 from the top, in its middle.
    s.list->SetPadding({});
    ui.Refresh();
    // The middle of the eleventh row (rows of 60 and gaps of 4 from the top of a 1334-unit screen).
    const Vec2 point{375, 1334 - (30 + 64 * 10)};
    std::vector<RaycastHit> hits;
    // The reserved room and one cast before the loop keep the growth of the list out of the
    // timing.
    hits.reserve(64);
    ui.RaycastAll(point, hits);
    for (auto _ : state) {
        ui.RaycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawBatches(benchmark::State& state) {
    Screen500& s = Shared();
    UISystem& ui = UISystem::Get();
    // Builds the data once before the timing starts, so the loop measures repeated builds of the
    // same screen and not the first one.
    ui.BuildDrawData();
    std::size_t batches = 0;
    for (auto _ : state) {
        const UIDrawData& d = ui.BuildDrawData();
        batches = d.batches.size();
        // The data is returned by reference, so its address is handed over to keep the build from
        // being optimised away without copying the batches.
        benchmark::DoNotOptimize(&d);
    }
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_BuildDrawBatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
