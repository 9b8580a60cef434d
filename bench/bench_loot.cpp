// Item generation as the game pays for it: the loot roll of one won fight (0 to 6 attempts and the
// coins), a merchant's whole stock, and the text of one tapped item. Catalogs and the hero's record
// are built before timing starts; the hero carries a backpack of about fifty items, which every
// fresh potion id is checked against.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Engine/Random.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemShow.h"
#include "Game/PlayerData.h"

namespace {

std::unique_ptr<engine::World> FreshWorld() {
    engine::WorldOptions options;
    options.seed = 42;
    auto world = std::make_unique<engine::World>(options);
    GlobalData::EquipmentAffixInfo();
    std::vector<ItemPtr> backpack;
    ItemManager().CreateShopItems(backpack, 1);
    ItemManager().CreateShopItems(backpack, 20);
    ItemManager().CreateShopItems(backpack, 30);
    for (ItemPtr& item : backpack)
        GlobalClass::PlayerData::AddBackpackManager(std::move(item));
    return world;
}

void BM_CreateItem(benchmark::State& state) {
    const auto world = FreshWorld();
    const int level = static_cast<int>(state.range(0));
    std::size_t items = 0;
    for (auto _ : state) {
        std::vector<ItemPtr> loot = ItemManager().CreateItem(level);
        items += loot.size();
        benchmark::DoNotOptimize(loot.data());
        // The pending coins would overflow over millions of fights.
        if (GlobalData::CurrentCoins() > 1'000'000'000) GlobalData::RefreshItem();
    }
    state.counters["items/call"] = benchmark::Counter(static_cast<double>(items) / state.iterations());
}
BENCHMARK(BM_CreateItem)->Arg(5)->Arg(20)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_ShopStock(benchmark::State& state) {
    const auto world = FreshWorld();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<ItemPtr> stock;
        ItemManager().CreateShopItems(stock, level);
        benchmark::DoNotOptimize(stock.data());
    }
}
BENCHMARK(BM_ShopStock)->Arg(1)->Arg(20)->Arg(45)->Unit(benchmark::kMicrosecond);

void BM_ShowItemDetail(benchmark::State& state) {
    const auto world = FreshWorld();
    GlobalData::SetCurrentItem("0");
    const ItemPtr& last = GlobalData::CurrentItem().Nth(GlobalData::CurrentItem().Size() - 1).value;
    for (auto _ : state)
        benchmark::DoNotOptimize(ItemShow::ShowItemDetail(last->itemId).size());
}
BENCHMARK(BM_ShowItemDetail)->Unit(benchmark::kMicrosecond);

// Every pick and shuffle of generation starts with one of these: an equipment item takes four (kind,
// base row, affixes, name), a potion drop one. It sets the floor of the figures above.
void BM_FreshGenerator(benchmark::State& state) {
    const auto world = FreshWorld();
    for (auto _ : state) {
        engine::FreshRandom gen = engine::Random::FreshGenerator();
        benchmark::DoNotOptimize(gen());
    }
}
BENCHMARK(BM_FreshGenerator)->Unit(benchmark::kMicrosecond);

// The service's own draws, one of each form per iteration: the fight makes several every frame and a
// loot roll a dozen, so this is the path a test hook on the service must leave alone.
void BM_ServiceDraws(benchmark::State& state) {
    const auto world = FreshWorld();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Random::Range(0.f, 101.f));
        benchmark::DoNotOptimize(engine::Random::Range(0, 100));
        benchmark::DoNotOptimize(engine::Random::Value());
    }
}
BENCHMARK(BM_ServiceDraws);

}  // namespace

BENCHMARK_MAIN();
