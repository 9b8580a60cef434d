// Frames as the balance simulator runs them: headless, on the virtual clock, with no log file open (a
// program of its own, since a log file once open stays open for the process). A fight frame, a frame
// of the countdown between two fights, a frame of the main screen, and the clock the game reads
// at each frame. The simulator plays 216,000 frames per hero-hour, so every 100 ns of a frame
// is 21.6 ms per hero-hour.
#include <benchmark/benchmark.h>

#include "Engine/GameLoop.h"
#include "FightBench.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Platform/Clock.h"
#include "Screens/FightReadiness.h"

namespace {

using bench::FightBench;

// One fight frame per iteration, as the simulator's host plays it.
void BM_SimFightFrame(benchmark::State& state) {
    FightBench bench(/*asTheSimulator=*/true);
    bench::TimeFightFrames(state, bench);
}
BENCHMARK(BM_SimFightFrame)->Unit(benchmark::kNanosecond);

// The screen between the first and second fight of a six-fight run, the automatic countdown running;
// it is wound back before it ends, so the screen never switches.
void BM_SimBetweenFightsFrame(benchmark::State& state) {
    FightBench bench(/*asTheSimulator=*/true);
    // The run's encounter is the list's entry the main screen chose; the run's length comes from it.
    const auto& encounters = GlobalClass::MonsterData::CurrentMonsterList();
    for (std::size_t i = 0; i < encounters.size(); ++i)
        if (encounters[i] == GlobalClass::MonsterData::CurrentMonster())
            GlobalData::MonsterIndex() = static_cast<int>(i);
    GlobalData::readinessIndex() = 1;
    GlobalData::FightStatusChange("1");
    GlobalData::SetCurrentAutoSwitch(true);
    engine::Scenes::Load(2);
    bench.Loop().ApplyPendingScene();
    bench.Frame();
    auto* readiness =
        static_cast<screens::FightReadiness*>(bench.Loop().CurrentScene()->FindBehaviour("FightReadiness"));
    for (auto _ : state) {
        bench.Frame();
        if (readiness->elapsedTime > readiness->totalTime - 1) readiness->elapsedTime = 0;
    }
    if (engine::Scenes::Current() != 2 || GlobalData::readinessIndex() != 1 || readiness->length != 6)
        state.SkipWithError("the screen ended the run or switched");
}
BENCHMARK(BM_SimBetweenFightsFrame)->Unit(benchmark::kNanosecond);

// The main screen with nothing pressed: the simulator's bot looks at it for a second when it has
// nothing to start.
void BM_SimMainScreenFrame(benchmark::State& state) {
    bench::BenchWorld world("main", 1, /*cacheLayouts=*/true, /*logFile=*/false);
    world.Frame();
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_SimMainScreenFrame)->Unit(benchmark::kNanosecond);

// "Now" on the virtual clock, which a frame reads at least once (the merchants' stock timer).
void BM_SimClockNow(benchmark::State& state) {
    bench::BenchWorld world("clock", 1, /*cacheLayouts=*/true, /*logFile=*/false);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Clock::Now());
}
BENCHMARK(BM_SimClockNow)->Unit(benchmark::kNanosecond);

// The instant alone, which the stock timer asks every frame to learn whether its minute has come.
void BM_SimClockInstant(benchmark::State& state) {
    bench::BenchWorld world("clock", 1, /*cacheLayouts=*/true, /*logFile=*/false);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Clock::NowUtcMicroseconds());
}
BENCHMARK(BM_SimClockInstant)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
