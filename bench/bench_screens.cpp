// The main screen's per-frame refresh (MainScene::Update: map row, area and distribution lines, the
// twelve group or character buttons, the action label), on a monster map with a full group list and
// on the safe map of area 1; and the character screen's fixed-step refresh. A refresh that finds
// nothing changed should only compare.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "App/GameHost.h"
#include "Engine/GameLoop.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/PlayerData.h"
#include "Scripts/MainScene.h"
#include "Scripts/PlayerInfo.h"

namespace {

using GlobalClass::PlayerData;

class ScreenBench {
public:
    explicit ScreenBench(int scene) {
        char pattern[] = "/tmp/gloomhold-bench-screens-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::ofstream(folder_ + "/settings.toml") << "[save]\nkey = \"00112233445566778899aabbccddeeff\"\n"
                                                  << "iv = \"0f1e2d3c4b5a69788796a5b4c3d2e1f0\"\n";
        app::HostOptions options;
        options.dataDir = folder_ + "/data";
        options.configFile = folder_ + "/settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        options.seed = 3;
        options.scene = scene;
        options.virtualClock = true;
        GlobalData::SaveIndex() = 1;
        host_ = std::make_unique<app::GameHost>(options);
        PlayerData::LoadPlayerData(1);
        Frame();
    }
    ~ScreenBench() {
        host_.reset();
        std::filesystem::remove_all(folder_);
    }
    void Frame() { host_->Loop().RunFrame(1.0 / 60); }
    template <class T>
    T& Screen(const char* name) {
        return *dynamic_cast<T*>(host_->Loop().CurrentScene()->FindBehaviour(name));
    }

private:
    std::string folder_;
    std::unique_ptr<app::GameHost> host_;
};

void MainRefresh(benchmark::State& state, int mapIndex) {
    ScreenBench bench(1);
    auto& screen = bench.Screen<scripts::MainScene>("MainScene");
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
    bench.Screen<scripts::MainScene>("MainScene").MapIndexChange(8);
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_MainScreenHeadlessFrame);

void BM_CharacterScreenRefresh(benchmark::State& state) {
    ScreenBench bench(4);
    auto& screen = bench.Screen<scripts::PlayerInfo>("PlayerInfo");
    for (auto _ : state)
        screen.Refresh();
}
BENCHMARK(BM_CharacterScreenRefresh);

}  // namespace

BENCHMARK_MAIN();
