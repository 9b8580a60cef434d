#pragma once
// One simulated hero: a fresh world on the calling thread, in slot 1 of its own temporary data
// folder (in memory unless one on disk is asked for), played by the bot for a number of hours of
// game time at 60 frames a second of virtual time, with every step checked. The hero's record and its shares
// of the summed tables come back.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "Sim/SimOptions.h"
#include "Sim/SimPolicy.h"
#include "Sim/SimReport.h"

namespace sim {

struct HeroOptions {
    int index = 0;
    std::uint64_t seed = 0;
    double hours = 1;
    Policy policy;
    std::optional<std::string> assetsDir;
    // A folder on disk to make the hero's data folder in; empty keeps the data folder in memory.
    std::string tempBase;
    // A fault for tests of the checks, planted behind the game's back into the first run that ends
    // from game hour `plantFromHour` on (zero plants nothing).
    using Plant = sim::Plant;
    Plant plant = Plant::LostItem;
    int plantFromHour = 0;
    // Called after every frame (a window that shows the replay); false ends the hero's play there.
    std::function<bool(engine::GameLoop&)> watch;
    // Set from elsewhere (a signal) to stop the hero at its next frame; its data folder is removed.
    const std::atomic<bool>* stop = nullptr;
};

// A hero stopped by `stop`.
class SimInterrupted : public std::runtime_error {
public:
    SimInterrupted() : std::runtime_error("interrupted") {}
};

struct HeroResult {
    HeroRecord record;
    std::map<std::pair<int, int>, Outcome> fights;
    std::map<int, long long> towerFloors;
};

// Throws std::runtime_error when the world cannot be set up (no layouts, no temp folder).
HeroResult PlayHero(const HeroOptions& options);

}  // namespace sim
