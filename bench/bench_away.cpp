// Progress while away: how long a start takes to play twelve hours of a level-20 hero's time away
// (the game's own fights, frame after frame, in the away world on its own thread while the screen's
// thread waits for each slice, so one core at a time). The hero has spent its attribute points on
// strength and vitality, wears affixed loot of item level 18 and explores 暗潭 with keep exploring
// going on after a loss and no backpack limit: twelve hours of runs back to back, nine in ten of them
// won, so each pays loot and saves (the costliest kind of run; on maps it mostly loses, the same
// twelve hours play faster). Reported as game hours per second and as the multiple of real time.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Engine/Settings.h"
#include "Game/AwayProgress.h"
#include "Game/ItemManager.h"
#include "Game/PlayerData.h"
#include "Host/AwayPlay.h"
#include "Host/GameHost.h"
#include "Model/Item.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;

constexpr double kHoursAway = 12;
constexpr int kHeroLevel = 20;

void Press(engine::GameLoop& loop, const std::string& name) {
    auto* button = dynamic_cast<engine::Button*>(loop.CurrentScene()->FindControl(name));
    if (!button || !loop.Press(*button)) throw std::runtime_error("cannot press " + name);
    loop.ApplyPendingScene();
}

// Gear a hero of this level has found by now: the first affixed piece for every slot, from loot of
// item level 18.
void WearLootOfTheLevel() {
    auto& worn = PlayerData::EquippedItems();
    std::set<std::string> filled;
    ItemManager items;
    for (int fight = 0; fight < 2000 && filled.size() < 9; ++fight) {
        for (const ItemPtr& loot : items.CreateItem(18)) {
            auto equipment = std::dynamic_pointer_cast<Equipment>(loot);
            if (!equipment || equipment->equipmentGrade != 2) continue;
            const auto slot = PlayerData::EquipmentSlotFor(*equipment, "-1");
            if (!slot || *slot == "-1" || filled.count(*slot) || !worn.Contains(*slot)) continue;
            worn.At(*slot) = equipment;
            filled.insert(*slot);
        }
    }
}

// The slot of a level-20 hero the player left exploring, with everything a start hands the away world.
GlobalClass::AwayRequest AHeroLeftExploring(const std::string& folder) {
    std::ofstream(folder + "/settings.toml") << "[game]\nkeep_exploring = true\n"
                                                "keep_exploring_after_loss = \"go_on\"\n"
                                                "keep_exploring_backpack = 0\n";
    host::HostOptions options;
    options.dataDir = folder + "/data";
    options.configFile = folder + "/settings.toml";
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    options.seed = 20;
    options.clockStart = platform::Clock::FromLocal(2026, 6, 1, 8, 0, 0);
    options.logFile = false;
    host::GameHost game(options);
    engine::GameLoop& loop = game.Loop();
    const double frame = 1.0 / host::kAwayFps;
    Press(loop, "SlotButton0");
    while (PlayerData::Level() < kHeroLevel)
        PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    PlayerData::RefreshProperty();
    for (bool strength = true; PlayerData::RemainingAttributePoints() > 0; strength = !strength) {
        if (strength) {
            PlayerData::SetStrength();
        } else {
            PlayerData::SetVitality();
        }
    }
    WearLootOfTheLevel();
    PlayerData::CalculateAdvancedAttributes();
    PlayerData::SavePlayerData();
    // Through the save-slot screen again, so the main screen opens on area 2.
    engine::Scenes::Load(0);
    loop.RunFrame(frame);
    Press(loop, "SlotButton0");
    loop.RunFrame(frame);
    Press(loop, "MapButton4");  // 暗潭, level 4
    Press(loop, "GroupButton0");
    Press(loop, "ActionButton");
    for (int i = 0; i < 30 * 60 * 60 && !PlayerData::SaveRecord().exploring; ++i)
        loop.RunFrame(frame);
    if (!PlayerData::SaveRecord().exploring) throw std::runtime_error("no run ended in 30 minutes");

    GlobalClass::AwayRequest request;
    request.slot = 1;
    request.slotFile = platform::ReadFileBytes(GlobalClass::PlayerSaveData::SlotFile(1));
    request.mark = *PlayerData::SaveRecord().exploring;
    request.seconds = kHoursAway * 3600;
    request.seed = 12;
    request.settings = engine::Settings::Current();
    request.assetFolder = *options.assetsDir;
    return request;
}

void BM_TwelveHoursAway(benchmark::State& state) {
    char pattern[] = "/tmp/gloomhold-bench-away-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const GlobalClass::AwayRequest request = AHeroLeftExploring(folder);
    GlobalClass::AwayOutcome outcome;
    for (auto _ : state) {
        auto player = host::MakeAwayPlayer(request);
        while (!player->Done())
            player->PlaySlice(300);
        outcome = player->Outcome();
    }
    fs::remove_all(folder);
    state.counters["game_hours_per_s"] =
        benchmark::Counter(kHoursAway * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] = benchmark::Counter(
        kHoursAway * 3600 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["runs_won"] = outcome.runsWon;
    state.counters["runs_lost"] = outcome.runsLost;
}
BENCHMARK(BM_TwelveHoursAway)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
