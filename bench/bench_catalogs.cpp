// Building the item catalogs from nothing: the whole static set-up of the global state (potions,
// equipment, affixes) as a fresh world pays for it on its first use; and the catalog data export.
#include <benchmark/benchmark.h>

#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/ItemCatalogExport.h"

namespace {

void BM_BuildCatalogs(benchmark::State& state) {
    engine::WorldOptions seeded;
    seeded.seed = 1;
    for (auto _ : state) {
        engine::World world(seeded);
        benchmark::DoNotOptimize(GlobalData::EquipmentDictionary().Size());
    }
}
BENCHMARK(BM_BuildCatalogs)->Unit(benchmark::kMicrosecond);

void BM_ExportEquipment(benchmark::State& state) {
    engine::World world;
    GlobalData::EquipmentDictionary();
    for (auto _ : state)
        benchmark::DoNotOptimize(GlobalClass::ExportItemCatalog("equipment").dump().size());
}
BENCHMARK(BM_ExportEquipment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
