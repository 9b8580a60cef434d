// The main screen's per-frame refresh (MainScene::Update: map row, area and distribution lines, the
// twelve group or character buttons, the action label), on a monster map with a full group list and
// on the safe map of area 1; and the character screen's fixed-step refresh. A refresh that finds
// nothing changed should only compare.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "Engine/GameLoop.h"
#include "Game/GlobalData.h"
#include "Screens/MainScene.h"
#include "Screens/PlayerInfo.h"

namespace {

class ScreenBench {
public:
    explicit ScreenBench(int scene) : world_("screens", scene) { Frame(); }
    void Frame() { world_.Frame(); }
    template <class T>
    T& Screen(const char* name) {
        return *dynamic_cast<T*>(world_.Loop().CurrentScene()->FindBehaviour(name));
    }

private:
    bench::BenchWorld world_;
};

void MainRefresh(benchmark::State& state, int mapIndex) {
    ScreenBench bench(1);
    auto& screen = bench.Screen<screens::MainScene>("MainScene");
    GlobalData::setKillCount(40);
    screen.MapIndexChange(mapIndex);
    bench.Frame();
    for (auto _ : state)
        screen.Update();
}

void BM_MainScreenRefreshMonsterMap(benchmark::State& state) {
    MainRefresh(state, 8);
}
BENCHMARK(BM_MainScreenRefreshMonsterMap);

void BM_MainScreenRefreshSafeMap(benchmark::State& state) {
    MainRefresh(state, 0);
}
BENCHMARK(BM_MainScreenRefreshSafeMap);

// The whole headless frame of the main screen: engine, behaviours and the refresh above.
void BM_MainScreenHeadlessFrame(benchmark::State& state) {
    ScreenBench bench(1);
    bench.Screen<screens::MainScene>("MainScene").MapIndexChange(8);
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_MainScreenHeadlessFrame);

void BM_CharacterScreenRefresh(benchmark::State& state) {
    ScreenBench bench(4);
    auto& screen = bench.Screen<screens::PlayerInfo>("PlayerInfo");
    for (auto _ : state)
        screen.Refresh();
}
BENCHMARK(BM_CharacterScreenRefresh);

}  // namespace

BENCHMARK_MAIN();
