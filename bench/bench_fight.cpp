// The fight screen in the headless host: a simulated minute of a four-monster boss fight with four
// usable skills (3600 frames at 60 per second), and the cost of one of its frames, headless and drawn. Nobody
// falls: the monsters and the hero are given lives the minute cannot use up, so every routine keeps striking
// and the combat log keeps growing, as in a long fight.
#include <benchmark/benchmark.h>

#include <string>

#include "App/Window.h"
#include "BenchWorld.h"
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
    FightBench() : world_("fight", 1) {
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
    void Frame() { world_.Frame(); }
    engine::GameLoop& Loop() { return world_.Loop(); }
    scripts::FightInfo& Fight() {
        return *static_cast<scripts::FightInfo*>(Loop().CurrentScene()->FindBehaviour("FightInfo"));
    }
    std::size_t LogSize() { return Fight().FigthInfo->Text().size(); }

private:
    bench::BenchWorld world_;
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
