// The balance simulator's speed: one simulated hero playing a mixed game (runs, the item, character,
// skill and NPC screens, sales, purchases, the tower), every step checked, reported as hero-hours of
// game time per second of one core; and the same with 1, 2, 4 and 8 heroes at once on as many
// threads, whose rate per thread shows how close to linear the simulator scales on this machine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "Sim/SimHero.h"

namespace {

constexpr double kHours = 0.5;

void BM_SimHero(benchmark::State& state) {
    static std::atomic<int> next{0};
    double hours = 0;
    for (auto _ : state) {
        sim::HeroOptions options;
        options.index = next.fetch_add(1);
        options.seed = 1000 + static_cast<std::uint64_t>(options.index % 16);
        options.hours = kHours;
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        const sim::HeroResult result = sim::PlayHero(options);
        if (result.record.breach) state.SkipWithError(result.record.breach->what.c_str());
        hours += kHours;
    }
    // Per thread, per second of its own time: with several threads the counter is each thread's rate.
    state.counters["hero_hours_per_s"] = benchmark::Counter(hours, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimHero)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8);

}  // namespace

BENCHMARK_MAIN();
