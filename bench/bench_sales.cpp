// A hundred sales on the item screen on a slow disk (every fsync takes 50 ms), played as the window
// plays them: a tap on the first entry and one on the sell button, then the frame, 60 frames a
// second. Each frame is timed by the wall clock around its presses and RunFrame. With the saves
// written behind no frame waits for the disk; written at once, every sale's frame waits for the
// save's syncs. Counters: the longest and the median frame, in milliseconds, and the save's size.
// The host's end (which waits for the last writes) is not a frame and is not timed. The second
// argument keeps that many more pieces in the backpack, unsold: a hero stocked like a long game's,
// whose save is near half a megabyte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorld.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Random.h"
#include "Engine/Scene.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Platform/FileLayer.h"
#include "Platform/Files.h"
#include "Save/SlotStore.h"
#include "Screens/ItemPanelManager.h"

namespace {

using GlobalClass::PlayerData;
using Clock = std::chrono::steady_clock;

constexpr int kSales = 100;
constexpr auto kSyncTime = std::chrono::milliseconds(50);
constexpr auto kFrameTime = std::chrono::microseconds(16'667);

// Storage whose every fsync takes kSyncTime; safe from any thread, as the system's calls are.
class SlowDisk : public platform::FileLayer {
public:
    int Sync(int fd) override {
        std::this_thread::sleep_for(kSyncTime);
        return FileLayer::Sync(fd);
    }
};

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_HundredSalesOnASlowDisk(benchmark::State& state) {
    const bool writeBehind = state.range(0) != 0;
    const int kept = static_cast<int>(state.range(1));
    std::vector<double> frames;
    double saveBytes = 0;
    for (auto _ : state) {
        SlowDisk disk;
        bench::BenchWorld world("sales", 1, [&](host::HostOptions& options) {
            options.files = &disk;
            options.writeBehind = writeBehind;
        });
        engine::GameLoop& loop = world.Loop();
        // Catalog equipment with names of their own, saved before the session: the hundred to sell
        // first in the list, the kept ones after them.
        const auto& equipment = GlobalData::EquipmentDictionary();
        auto gear = equipment.begin();
        for (int i = 0; i < kSales + kept; ++i) {
            ItemPtr item = gear->value->Clone();
            item->itemName = "锋利的 青铜之 " + item->itemName.value_or("");
            item->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
            PlayerData::AddBackpackManager(item);
            if (++gear == equipment.end()) gear = equipment.begin();
        }
        PlayerData::SavePlayerData();
        world.Host().World().FinishWrites();
        saveBytes = static_cast<double>(platform::FileSize(GlobalClass::SlotStore::SlotFile(1)).value_or(0));
        engine::Scenes::Load(5);
        loop.ApplyPendingScene();
        world.Frame();

        frames.clear();
        auto nextFrame = Clock::now();
        for (int sale = 0; sale < kSales; ++sale) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += kFrameTime;
            const auto start = Clock::now();
            auto& panel = *static_cast<screens::ItemPanelManager*>(
                loop.CurrentScene()->FindBehaviour("ItemPanelManager"));
            loop.Press(*panel.ItemList().front());
            loop.Press(*loop.CurrentScene()->Root().FindAs<engine::Button>("SellButton"));
            world.Frame();
            frames.push_back(Milliseconds(Clock::now() - start));
        }
        if (PlayerData::BackpackManager().Size() != static_cast<std::size_t>(kept))
            state.SkipWithError("not every item was sold");
        if (engine::CallbackErrorCount() != 0) state.SkipWithError("a callback failed");
    }
    std::sort(frames.begin(), frames.end());
    state.counters["max_frame_ms"] = frames.back();
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["save_KB"] = saveBytes / 1024;
}
BENCHMARK(BM_HundredSalesOnASlowDisk)
    ->ArgNames({"writeBehind", "kept"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 650})
    ->Args({0, 650})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
