// Layout cost of the font-backed text service: a country label auto-sized into its rectangle, a
// UI paragraph wrapped in a dialog's width, and the first sight of a glyph (outline to distance
// field to atlas page). The first two run with every glyph already in the atlas, as they do after
// the first frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/text/FontTextService.h"

namespace {

using namespace zel::engine;
using namespace zel::engine::text;

const char* const kParagraph =
    "长城是中国古代的军事防御工程，是一道高大、坚固而且连绵不断的长垣，用以限隔敌骑的行动。长城不是一道单纯孤立的城墙，"
    "而是以城墙为主体，同大量的城、障、亭、标相结合的防御体系。长城修筑的历史可上溯到西周时期，发生在首都镐京的著名典故"
    "“烽火戏诸侯”就源于此。春秋战国时期列国争霸，互相防守，长城修筑进入第一个高潮，但此时修筑的长度都比较短。秦灭六国"
    "统一天下后，秦始皇连接和修缮战国长城，始有万里长城之称。（英文：The Great Wall）全长约21196千米。";

FontTextService& Service() {
    static FontTextService service;
    return service;
}

bool Ready(benchmark::State& state) {
    if (Service().HasFont()) return true;
    state.SkipWithError("Noto Sans CJK SC is missing (fonts-noto-cjk)");
    return false;
}

void BM_LayoutCountryLabel(benchmark::State& state) {
    if (!Ready(state)) return;
    LayoutSettings settings;
    settings.box = {160, 40};
    settings.horizontal = HorizontalAlign::Center;
    settings.vertical = VerticalAlign::Middle;
    settings.autoSize = true;
    settings.minSize = 10;
    settings.maxSize = 45;
    const std::string label = "大不列颠及北爱尔兰联合王国";
    Service().Layout(label, FontStyle{30}, settings);
    for (auto _ : state) benchmark::DoNotOptimize(Service().Layout(label, FontStyle{30}, settings));
}
BENCHMARK(BM_LayoutCountryLabel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LayoutParagraph(benchmark::State& state) {
    if (!Ready(state)) return;
    LayoutSettings settings;
    settings.box = {560, 0};
    settings.horizontal = HorizontalAlign::Justified;
    Service().Layout(kParagraph, FontStyle{24}, settings);
    for (auto _ : state) benchmark::DoNotOptimize(Service().Layout(kParagraph, FontStyle{24}, settings));
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MeasureLabel(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(Service().Measure("中华人民共和国", FontStyle{24}));
}
BENCHMARK(BM_MeasureLabel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A fresh service each time, so every one of the label's characters is rasterised anew.
void BM_FirstLayoutOfNewGlyphs(benchmark::State& state) {
    if (!Ready(state)) return;
    FontTextServiceOptions options;
    options.atlasPageSize = 512;
    for (auto _ : state) {
        state.PauseTiming();
        auto service = std::make_unique<FontTextService>(options);
        state.ResumeTiming();
        benchmark::DoNotOptimize(service->Layout("大不列颠及北爱尔兰联合王国", FontStyle{30}, LayoutSettings{}));
        state.PauseTiming();
        service.reset();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = 13;
}
BENCHMARK(BM_FirstLayoutOfNewGlyphs)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A new service: finding the four faces by name in the font folders (their names were read by
// the first service of the process) and opening them.
void BM_OpenFonts(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<FontTextService>());
}
BENCHMARK(BM_OpenFonts)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
