#pragma once
// `gloomhold sim`: the balance simulator. N heroes, each in a world of its own on one of T threads,
// played by the bot for H hours of game time; a report (JSON and a table), an SVG chart, shards of
// one simulation for many machines and their exact merge, and the replay of one hero by its seed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/GameLoop.h"
#include "Sim/SimHero.h"
#include "Sim/SimReport.h"

namespace CLI {
class App;
}

namespace sim {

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
    bool quiet = false;
    bool window = false;  // --replay in a window, at the pace of real time
    HeroOptions::Plant plant = HeroOptions::Plant::LostItem;  // tests only: see HeroOptions
    int plantFromHour = 0;
    std::function<bool(engine::GameLoop&)> watch;  // see HeroOptions
    const std::atomic<bool>* stop = nullptr;       // see HeroOptions
};

// Registers `sim` and `sim merge` on the command line; `Run` acts on what was parsed.
class SimCommand {
public:
    explicit SimCommand(CLI::App& cli);
    bool Parsed() const;
    int Run();

private:
    int RunParsed();
    static int ReplayInWindow(SimOptions options);
    CLI::App* command_ = nullptr;
    CLI::App* merge_ = nullptr;
    SimOptions options_;
};

// Plays the heroes of `options` (its shard of them) and returns the report.
Report Simulate(const SimOptions& options);
// Writes the chart of levels and coins over the game hours (percentile bands) as SVG text.
std::string ChartSvg(const Report& report);

}  // namespace sim
