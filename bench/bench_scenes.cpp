// Opening the screens of the fight loop (main 1, between 2, fight 3) the way the simulator's host
// does, with its layouts kept: the scene built from its layout and the one before it taken down;
// then the same with the first frame, whose Start set-ups and picture requests come with a switch;
// the round trips the simulator's bot makes (the main screen to the item or skill screen and back),
// each screen with its first frame; and the switch of the game's own host, which reads the layout
// file each time.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "Engine/GameLoop.h"

namespace {

void BM_OpenScene(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    bench::BenchWorld world("scenes", scene, /*cacheLayouts=*/true);
    world.Frame();
    for (auto _ : state)
        world.Loop().LoadScene(scene);
}
BENCHMARK(BM_OpenScene)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_OpenSceneAndFirstFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    bench::BenchWorld world("scenes", scene, /*cacheLayouts=*/true);
    world.Frame();
    for (auto _ : state) {
        world.Loop().LoadScene(scene);
        world.Frame();
    }
}
BENCHMARK(BM_OpenSceneAndFirstFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The main screen and another, there and back, as the bot goes to sell or to learn: each opening
// finds the controls of the screen's last opening to reuse.
void BM_RoundTripFromTheMainScreen(benchmark::State& state) {
    const int other = static_cast<int>(state.range(0));
    bench::BenchWorld world("scenes", 1, /*cacheLayouts=*/true);
    world.Frame();
    for (auto _ : state) {
        world.Loop().LoadScene(other);
        world.Frame();
        world.Loop().LoadScene(1);
        world.Frame();
    }
}
BENCHMARK(BM_RoundTripFromTheMainScreen)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond);

// The game's own host keeps no layout: each switch reads the file (and its pictures) again.
void BM_OpenSceneReadingTheFile(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    bench::BenchWorld world("scenes", scene);
    world.Frame();
    for (auto _ : state)
        world.Loop().LoadScene(scene);
}
BENCHMARK(BM_OpenSceneReadingTheFile)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
