// The quiz's two speed targets on the sample content: a whole challenge list (every question of a
// 3,000-question bank and the country questions between them) made at once, and the match's frame
// tick, which must allocate nothing.

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizEditorData.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizRandom.h"

namespace {

using namespace zel;
using namespace zel::engine;

// Both benchmarks build a QuizWorld, which sets up an engine over a temporary data folder, loads
// the packaged country catalogue, configures a generator and fills a question bank to the size
// asked. The list benchmark then shuffles that bank and has the generator build the whole list on
// each pass. The tick benchmark starts a challenge on the same generator and bank, then calls its
// frame method directly, counting allocations around that call. The generator keeps a pointer to
// the world's bank, so the world must outlive every use of it.
const std::filesystem::path kData = std::filesystem::path(ZEL_SOURCE_DIR) / "data";

// The sample catalogue and the sample generator, in an engine of their own.
struct QuizWorld {
    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    // The generator holds this member's address, so it has to stay in place until the engine is
    // gone.
    ZelQuizBankLists bank;
    ZelQuizMatchModeQuizGenerator* generator = nullptr;

    explicit QuizWorld(int bankSize) {
        Log::SetEchoEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-quiz-bench-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, which is why the pattern is a
        // writable string.
        folder = mkdtemp(pattern.data());
        EngineConfig config;
        config.dataPath = folder;
        config.packagedPath = kData;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        auto countries = ZelContentDataSets::LoadPackaged<MaroviCountryDataAsset>("MaroviCountryDataAsset.json");
        engine->CreateObject("catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) { m.countryDataAsset = countries; });
        const std::string generatorData = files::ReadAll(kData / "ZelQuizMatchModeQuizGenerator.json").value_or("");
        generator = engine->CreateObject("generator")->AddComponentWith<ZelQuizMatchModeQuizGenerator>([&](ZelQuizMatchModeQuizGenerator& g) {
            ZelQuizEditorData::ReadGenerator(generatorData, "ZelQuizMatchModeQuizGenerator.json", g);
            g.bank = &bank;
        });
        // The sample bank's rows over and over, to the size asked.
        std::string sample = files::ReadAll(kData / "Resources/Quiz/PureTextQuizzes.csv").value_or("");
        // The header line keeps its newline and is taken once, so the repeated rows never bring a
        // second header into the text.
        const std::string header = sample.substr(0, sample.find('\n') + 1);
        const std::string rows = sample.substr(header.size());
        std::string text = header;
        ZelQuizRandom random(1);
        // The size is measured by parsing, because the reader decides how many questions the text
        // gives. If one copy of the rows gave 400, a bank of 3,000 would need eight copies
        // (3,200), and the resize below would cut the last 200.
        while (true) {
            ZelQuizBankLists probe;
            ZelQuizBankReader::Read(text, "bench", random, probe);
            if (static_cast<int>(probe.all.size()) >= bankSize) break;
            text += rows;
        }
        ZelQuizBankReader::Read(text, "bench", random, bank);
        bank.all.resize(static_cast<size_t>(bankSize));
        engine->StepFrames(1);
    }
    ~QuizWorld() {
        // The engine goes first, while the bank its generator points to still exists. The
        // main-thread queue is shared by the process, so it is emptied before another world is
        // built. The error_code overload keeps a failed delete from throwing out of the
        // destructor.
        engine.reset();
        MainThreadQueue::Get().Clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Target: at most 20 ms for a bank of 3,000.
void BM_WholeChallengeList(benchmark::State& state) {
    QuizWorld world(static_cast<int>(state.range(0)));
    size_t questions = 0;
    for (auto _ : state) {
        ZelQuizList list;
        world.generator->Initialize();
        // The bank is reordered in place, so successive passes work on different orders; the
        // shuffle is part of the measured time.
        ZelQuizRandom::Shared().Shuffle(world.bank.all);
        world.generator->PreAllocateQuizzes(eQuestionCategory::Mixed, eQuestionDifficulty::Mixed, ZelQuizMatchModeQuizGenerator::kUseAllPureText, list);
        questions = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["bank"] = static_cast<double>(world.bank.all.size());
    state.counters["questions"] = static_cast<double>(questions);
}

// Target: at most 0.05 ms and no allocation per tick, a question counting down.
void BM_QuizFrameTick(benchmark::State& state) {
    QuizWorld world(300);
    GameObject* object = world.engine->CreateObject("challenge");
    // With the clock moving 1/60 per tick, a limit of 1.0e9 takes 60 billion ticks to reach, so
    // the question does not time out during the run.
    auto* config = object->AddComponentWith<ZelQuizChallengeModeConfig>([](ZelQuizChallengeModeConfig& c) { c.TimedOutDuration = 1.0e9f; });
    auto* challenge = object->AddComponentWith<ZelQuizChallengeMode>([&](ZelQuizChallengeMode& m) {
        m.generator = world.generator;
        m.config = config;
        m.bank = &world.bank;
    });
    challenge->Initialize();
    challenge->PreAllocate();
    challenge->StartQuiz();
    // These frames run before counting starts, which keeps start-up work out of the per-tick
    // figure.
    world.engine->StepFrames(3);
    ManualClock* clock = world.engine->GetManualClock();
    long long allocations = 0;
    for (auto _ : state) {
        if (clock) clock->Advance(1.0 / 60.0);
        // Read after the clock has advanced, so only allocations made inside OnFrame are counted.
        const long long before = zel::bench::ThreadAllocationCount();
        challenge->OnFrame();
        allocations += zel::bench::ThreadAllocationCount() - before;
    }
    // An average over all ticks: 3 allocations in 1,000 ticks show as 0.003, so any value above
    // zero means some tick allocated.
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["status"] = static_cast<double>(challenge->Status());
}

BENCHMARK(BM_WholeChallengeList)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuizFrameTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
