// The world's records: building the skill, map, monster and NPC catalogs from nothing, as a fresh
// world pays for them on first use; making an encounter list, which the main screen does each time
// it shows a monster map (target: at most 5 µs a list); one fight monster; and the catalog export.
#include <benchmark/benchmark.h>

#include "Engine/Random.h"
#include "Engine/World.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/MonsterData.h"
#include "Game/WorldCatalogExport.h"
#include "Model/SkillData.h"

namespace {

using GlobalClass::FunctionalNpcData;
using GlobalClass::MapData;
using GlobalClass::MonsterData;

// A fresh world of seed 1: no draw of the system's random device in the timing.
engine::WorldOptions Seeded() {
    engine::WorldOptions options;
    options.seed = 1;
    return options;
}

void BM_BuildSkillCatalog(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Seeded());
        benchmark::DoNotOptimize(SkillManager::Skills().Size());
    }
}
BENCHMARK(BM_BuildSkillCatalog)->Unit(benchmark::kMicrosecond);

void BM_BuildMapCatalog(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Seeded());
        benchmark::DoNotOptimize(MapData::MapList().size());
    }
}
BENCHMARK(BM_BuildMapCatalog)->Unit(benchmark::kMicrosecond);

void BM_BuildMonsterCatalog(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Seeded());
        benchmark::DoNotOptimize(MonsterData::MonsterList().size());
    }
}
BENCHMARK(BM_BuildMonsterCatalog)->Unit(benchmark::kMicrosecond);

void BM_BuildNpcList(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(Seeded());
        benchmark::DoNotOptimize(FunctionalNpcData::NpcList().size());
    }
}
BENCHMARK(BM_BuildNpcList)->Unit(benchmark::kMicrosecond);

// Area 1's boss map with boss progress, so every kind of entry can appear.
void BM_FilteredMonstercreate(benchmark::State& state) {
    engine::World world(Seeded());
    GlobalData::setKillCount(1);
    MonsterData::MonsterList();
    for (auto _ : state) {
        MonsterData::FilteredMonstercreate(1, 9, true, true, 10);
        benchmark::DoNotOptimize(MonsterData::CurrentMonsterList().size());
    }
}
BENCHMARK(BM_FilteredMonstercreate);

void BM_FilteredMonstercreateTower(benchmark::State& state) {
    engine::World world(Seeded());
    GlobalData::SetFightType("2");
    MonsterData::MonsterList();
    for (auto _ : state) {
        MonsterData::FilteredMonstercreate(1, 2, false, false, 1);
        benchmark::DoNotOptimize(MonsterData::CurrentMonsterList().size());
    }
}
BENCHMARK(BM_FilteredMonstercreateTower);

void BM_GetMonsterInfo(benchmark::State& state) {
    engine::World world(Seeded());
    MonsterData::MonsterList();
    for (auto _ : state) {
        MonsterData::GetMonsterInfo(0, 4, 3, true, 1, 9);
        benchmark::DoNotOptimize(MonsterData::Monsterinfo().get());
    }
}
BENCHMARK(BM_GetMonsterInfo);

void BM_ExportSkills(benchmark::State& state) {
    engine::World world(Seeded());
    SkillManager::Skills();
    for (auto _ : state)
        benchmark::DoNotOptimize(GlobalClass::ExportWorldCatalog("skills").dump().size());
}
BENCHMARK(BM_ExportSkills)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
