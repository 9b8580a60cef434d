// The item screen with a backpack of 200 entries: the panel's RefreshItem (the whole list made
// again from its template), a frame of the screen drawn offscreen as a player would see it, and a
// scroll of the list (one wheel notch, then the drawn frame).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWorld.h"
#include "Engine/CanvasGeometry.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Random.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Screens/ItemPanelManager.h"
#include "Window/Window.h"

namespace {

using GlobalClass::PlayerData;

constexpr int kEntries = 200;  // the figure the item panel is held to

class ItemScreenBench {
public:
    explicit ItemScreenBench(int entries = kEntries) : world_("items", 1) {
        // Catalog items of every grade with long affixed names, and potions between them.
        const auto& equipment = GlobalData::EquipmentDictionary();
        const auto& potions = GlobalData::PotionDictionary();
        auto gear = equipment.begin();
        auto potion = potions.begin();
        std::mt19937_64& ids = engine::Random::IdSource();
        for (int i = 0; i < entries; ++i) {
            ItemPtr item;
            if (i % 5 == 4) {
                item = potion->value->Clone();
                if (++potion == potions.end()) potion = potions.begin();
            } else {
                item = gear->value->Clone();
                auto& piece = static_cast<Equipment&>(*item);
                piece.equipmentGrade = i % 4;
                piece.itemName = "锋利的 青铜之 " + item->itemName.value_or("");
                if (++gear == equipment.end()) gear = equipment.begin();
            }
            item->itemId = platform::Guid::NewRandom(ids);
            PlayerData::AddBackpackManager(item);
        }
        engine::Scenes::Load(5);
        Loop().ApplyPendingScene();
        Frame();
    }
    void Frame() { world_.Frame(); }
    engine::GameLoop& Loop() { return world_.Loop(); }
    screens::ItemPanelManager& Panel() {
        return *static_cast<screens::ItemPanelManager*>(
            Loop().CurrentScene()->FindBehaviour("ItemPanelManager"));
    }
    engine::ScrollView& View() {
        return *Loop().CurrentScene()->Root().FindAs<engine::ScrollView>("BackpackView");
    }

private:
    bench::BenchWorld world_;
};

void BM_ItemPanelRefreshItem(benchmark::State& state) {
    ItemScreenBench bench;
    for (auto _ : state)
        bench.Panel().RefreshItem(-1);
    state.counters["entries"] = static_cast<double>(bench.Panel().ItemList().size());
}
BENCHMARK(BM_ItemPanelRefreshItem)->Unit(benchmark::kMicrosecond);

void BM_ItemScreenFrame(benchmark::State& state) {
    ItemScreenBench bench;
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_ItemScreenFrame)->Unit(benchmark::kMicrosecond);

// With a short list beside the long one, to tell the entries' share of the frame from the screen's.
void BM_ItemScreenFrameDrawn(benchmark::State& state) {
    ItemScreenBench bench(static_cast<int>(state.range(0)));
    window::WindowOptions options;
    options.offscreen = true;
    window::WindowHost host(options);
    window::RenderHookScope hook(bench.Loop(), [&] { host.Draw(bench.Loop()); });
    for (auto _ : state)
        bench.Frame();
}
BENCHMARK(BM_ItemScreenFrameDrawn)->Arg(20)->Arg(kEntries)->Unit(benchmark::kMicrosecond);

// One wheel notch down the list per frame, back to the top at the bottom, each frame drawn.
void BM_ItemListScrollDrawn(benchmark::State& state) {
    ItemScreenBench bench;
    window::WindowOptions options;
    options.offscreen = true;
    window::WindowHost host(options);
    window::RenderHookScope hook(bench.Loop(), [&] { host.Draw(bench.Loop()); });
    engine::ScrollView& view = bench.View();
    engine::Scrollbar& bar = *view.GetScrollbar();
    const float content = static_cast<float>(kEntries) * 64;
    const float height = view.GetRect().h;
    for (auto _ : state) {
        float value = engine::WheelScrollValue(bar.Value(), -1, 64, content, height);
        if (value <= 0) value = 1;
        bar.SetValue(value);
        bench.Frame();
    }
}
BENCHMARK(BM_ItemListScrollDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
