// The mixer's steady-state cost with 32 voices at 48 kHz stereo (target: at most 2% of one core,
// no heap allocation inside the audio callback), and the start of a narration clip: decoding the
// spoken file and mixing its first buffer (target: at most 5 ms).

#include "AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

#include "engine/assets/SoundFileCodec.h"
#include "engine/assets/WavCodec.h"
#include "engine/audio/AudioMixer.h"

namespace {

using namespace zel::engine;

std::shared_ptr<AudioClip> Tone(int rate, int channels, double seconds, double hz) {
    const auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(3000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return std::make_shared<AudioClip>("tone", rate, channels, std::move(s));
}

// 32 looping voices as the app plays them: music and background at 44.1 kHz stereo, effects and
// narration at 11.025 and 22.05 kHz mono, a third of them under a group that is fading.
void BM_Mix32Sources(benchmark::State& state) {
    constexpr std::size_t kBlock = 1024;
    AudioMixer mixer({48000, 2});
    const int music = mixer.AddGroup("Music");
    const int effects = mixer.AddGroup("Effects");
    const auto stereo = Tone(44100, 2, 4.0, 220.0);
    const auto narration = Tone(11025, 1, 4.0, 330.0);
    const auto effect = Tone(22050, 1, 1.0, 880.0);
    for (int i = 0; i < 32; ++i) {
        const auto& clip = i % 3 == 0 ? stereo : (i % 3 == 1 ? narration : effect);
        mixer.Play({clip, 0.5f, true, false, i % 3 == 0 ? music : effects});
    }
    std::vector<float> out(kBlock * 2);
    mixer.Mix(out.data(), kBlock);
    long long blocks = 0;
    long long allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A fade every second of sound keeps a group ramp running, as the roar fade does.
        if (blocks % 47 == 0) mixer.SetGroupGain(effects, blocks % 94 == 0 ? 0.2f : 1.0f, 48000);
        // Only what the callback itself does is counted (the harness allocates between iterations).
        const long long before = zel::bench::AllocationCount();
        mixer.Mix(out.data(), kBlock);
        allocations += zel::bench::AllocationCount() - before;
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double soundSeconds = static_cast<double>(blocks) * kBlock / 48000.0;
    state.counters["percent_of_one_core"] = seconds / soundSeconds * 100.0;
    state.counters["allocs_per_callback"] = static_cast<double>(allocations) / static_cast<double>(std::max(blocks, 1LL));
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_Mix32Sources);

// A ten-second narration clip (WAVE, mono, 16-bit, 11025 Hz, as the build speaks them).
void BM_NarrationStart(benchmark::State& state) {
    const std::string file = wav::Encode(*Tone(11025, 1, 10.0, 300.0));
    AudioMixer mixer({48000, 2});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        std::string error;
        auto clip = sound::Decode(file, "narration", &error);
        const VoiceId voice = mixer.Play({clip});
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        mixer.Stop(voice);
        mixer.FillStreams();
    }
    state.SetLabel("decode + first 1024 frames");
}
BENCHMARK(BM_NarrationStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
