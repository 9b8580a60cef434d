// The fight screen in the headless host, its log file open: a simulated minute of the fight of
// FightBench.h (3600 frames at 60 per second), and the cost of one of its frames, headless and drawn.
#include <benchmark/benchmark.h>

#include "FightBench.h"
#include "Window/Window.h"

namespace {

using bench::FightBench;

void BM_FightSimulatedMinute(benchmark::State& state) {
    FightBench bench;
    std::size_t logBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.NewFight();
        state.ResumeTiming();
        for (int frame = 0; frame < 3600; ++frame)
            bench.Frame();
        state.PauseTiming();
        logBytes = bench.LogSize();
        state.ResumeTiming();
    }
    state.counters["log_bytes"] = static_cast<double>(logBytes);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 3600,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FightSimulatedMinute)->Unit(benchmark::kMillisecond);

void BM_FightFrame(benchmark::State& state) {
    FightBench bench;
    TimeFightFrames(state, bench);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the desktop renderer into an offscreen window, as a player would see it.
void BM_FightFrameDrawn(benchmark::State& state) {
    FightBench bench;
    window::WindowOptions options;
    options.offscreen = true;
    window::WindowHost host(options);
    window::RenderHookScope hook(bench.Loop(), [&] { host.Draw(bench.Loop()); });
    TimeFightFrames(state, bench);
}
BENCHMARK(BM_FightFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
