// The fight screen in the headless host: a simulated minute of a four-monster boss fight with four
// usable skills (3600 frames at 60 per second), and the cost of one of its frames, headless and drawn. Nobody
// falls: the monsters and the hero are given lives the minute cannot use up, so every routine keeps striking
// and the combat log keeps growing, as in a long fight.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "App/GameHost.h"
#include "App/Window.h"
#include "Engine/GameLoop.h"
#include "Scripts/FightInfo.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/MonsterData.h"
#include "Scripts/GlobalClass/PlayerData.h"

namespace {

using GlobalClass::MonsterData;
using GlobalClass::PlayerData;

class FightBench {
public:
    FightBench() {
        char pattern[] = "/tmp/gloomhold-bench-fight-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::ofstream(folder_ + "/settings.toml") << "[save]\nkey = \"00112233445566778899aabbccddeeff\"\n"
                                                  << "iv = \"0f1e2d3c4b5a69788796a5b4c3d2e1f0\"\n";
        app::HostOptions options;
        options.dataDir = folder_ + "/data";
        options.configFile = folder_ + "/settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        options.seed = 3;
        options.scene = 1;
        options.virtualClock = true;
        host_ = std::make_unique<app::GameHost>(options);

        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        for (int id : {1, 2, 4, 5}) {
            SkillPtr skill = *PlayerData::SkillList().Find(std::to_string(id));
            skill->CurrentSkillLevel = 1;
            PlayerData::UsableSkills().Set(std::to_string(id), skill);
        }
        GlobalData::setKillCount(1);
        for (bool found = false; !found;) {
            MonsterData::FilteredMonstercreate(1, 9, false, true, 9);
            const auto& list = MonsterData::CurrentMonsterList();
            for (std::size_t i = 0; i < list.size() && !found; ++i) {
                if (list[i]->Category != 0) continue;
                MonsterData::GetCurrentmonster(static_cast<int>(i));
                found = true;
            }
        }
    }
    ~FightBench() {
        host_.reset();
        std::filesystem::remove_all(folder_);
    }

    // A new fight, past its first frame, in which nobody can fall.
    void NewFight() {
        GlobalData::readinessIndex() = 5;  // the sixth fight: three escorts and the boss
        engine::Scenes::Load(3);
        Loop().ApplyPendingScene();
        Frame();
        scripts::FightInfo& fight = Fight();
        for (const auto& m : fight.monsterList) {
            m->MonsterLife = 1000000000;
            m->MonsterCurrentLife = 1e9f;
        }
        fight.PlayerCurrentLife = 1e9f;
    }
    void Frame() { Loop().RunFrame(1.0 / 60); }
    engine::GameLoop& Loop() { return host_->Loop(); }
    scripts::FightInfo& Fight() {
        return *static_cast<scripts::FightInfo*>(Loop().CurrentScene()->FindBehaviour("FightInfo"));
    }
    std::size_t LogSize() { return Fight().FigthInfo->Text().size(); }

private:
    std::string folder_;
    std::unique_ptr<app::GameHost> host_;
};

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

// One frame per iteration; after ten simulated minutes the fight starts afresh, so the log stays a
// fight's length.
void TimeFightFrames(benchmark::State& state, FightBench& bench) {
    bench.NewFight();
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench.Frame();
        if (++frames % 36000 == 0) {
            state.PauseTiming();
            bench.NewFight();
            state.ResumeTiming();
        }
    }
}

void BM_FightFrame(benchmark::State& state) {
    FightBench bench;
    TimeFightFrames(state, bench);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the desktop renderer into an offscreen window, as a player would see it.
void BM_FightFrameDrawn(benchmark::State& state) {
    FightBench bench;
    app::WindowOptions options;
    options.offscreen = true;
    app::WindowHost host(options);
    app::RenderHookScope hook(bench.Loop(), [&] { host.Draw(bench.Loop()); });
    TimeFightFrames(state, bench);
}
BENCHMARK(BM_FightFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
