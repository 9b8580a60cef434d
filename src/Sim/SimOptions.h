#pragma once
// `gloomhold sim`: the balance simulator. N heroes, each in a world of its own on one of T threads,
// played by the bot for H hours of game time; a report (JSON and a table), an SVG chart, shards of
// one simulation for many machines and their exact merge, and the replay of one hero by its seed.
// The command line that fills SimOptions is read in App/Cli.cpp, with the game's other commands;
// this header is all it needs of the simulator.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameLoop;
}  // namespace engine

namespace sim {

// A fault for tests of the checks, planted behind the game's back (HeroOptions): an item leaves the
// backpack, or the slot's file goes back to the save before the run's; or one of the bot's own, a
// press of a control no screen has.
enum class Plant { LostItem, OlderSave, MissingControl };

struct SimOptions {
    int heroes = 8;
    double hours = 1;
    int threads = 0;  // 0: one per core
    std::uint64_t seed = 1;
    std::optional<std::string> policyFile;
    std::optional<std::string> out;
    std::optional<std::string> chart;
    std::optional<std::string> shard;  // "K/M"
    std::optional<std::uint64_t> replay;
    std::optional<std::string> assetsDir;
    std::optional<std::string> tempDir;
    std::vector<std::string> mergeFiles;
    bool merge = false;  // `sim merge`: combine the reports of mergeFiles instead of playing
    bool quiet = false;
    bool window = false;            // --replay in a window, at the pace of real time
    Plant plant = Plant::LostItem;  // tests only: see HeroOptions
    int plantFromHour = 0;
    std::function<bool(engine::GameLoop&)> watch;  // see HeroOptions
    const std::atomic<bool>* stop = nullptr;       // see HeroOptions
};

// `gloomhold sim` or `sim merge` as its command line asked: plays (or replays, or merges), writes
// the outputs and the table. Returns the exit code: 1 when a hero breached, 130 when a signal
// stopped the heroes; any other failure throws.
int RunSimCommand(SimOptions options);

}  // namespace sim
