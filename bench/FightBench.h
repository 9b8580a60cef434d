// A four-monster boss fight with four usable skills in which nobody falls: the monsters and the hero
// are given lives no bench can use up, so every routine keeps striking and the combat log keeps
// growing, as in a long fight.
#pragma once

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Screens/FightInfo.h"

namespace bench {

class FightBench {
public:
    // `asTheSimulator`: a host as the simulator's, which keeps its layouts and writes no log file.
    explicit FightBench(bool asTheSimulator = false)
        : world_("fight", 1, /*cacheLayouts=*/asTheSimulator, /*logFile=*/!asTheSimulator) {
        using GlobalClass::MonsterData;
        using GlobalClass::PlayerData;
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
        screens::FightInfo& fight = Fight();
        for (const auto& m : fight.monsterList) {
            m->MonsterLife = 1000000000;
            m->MonsterCurrentLife = 1e9f;
        }
        fight.PlayerCurrentLife = 1e9f;
    }
    void Frame() { world_.Frame(); }
    engine::GameLoop& Loop() { return world_.Loop(); }
    screens::FightInfo& Fight() {
        return *static_cast<screens::FightInfo*>(Loop().CurrentScene()->FindBehaviour("FightInfo"));
    }
    std::size_t LogSize() { return Fight().FigthInfo->Text().size(); }

private:
    BenchWorld world_;
};

// One frame per iteration; after ten simulated minutes the fight starts afresh, so the log stays a
// fight's length.
inline void TimeFightFrames(benchmark::State& state, FightBench& bench) {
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

}  // namespace bench
