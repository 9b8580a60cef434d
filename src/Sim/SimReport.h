#pragma once
// What a simulation keeps and reports. A report holds every hero's raw record (hourly samples, when
// each level and area was reached, a breach if one stopped it) and summed tables (fights by map
// level and hero level, tower floors), so reports of shards merge exactly: the percentiles are
// always computed afresh from the raw records, never from other percentiles.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Json.h"
#include "Sim/SimTally.h"

namespace sim {

// The first member of every report; a reader takes no file without it.
inline constexpr const char* kReportFormat = "gloomhold-sim 1";
constexpr int kGradeColumns = 5;  // potions, then equipment grades 0 … 3
// The most hours of game time a simulation plays each hero (`--hours`).
inline constexpr double kMostHours = 10000;

// The hero at the end of one game hour.
struct HourSample {
    int level = 0;
    int coins = 0;
    int area = 0;
    int runsWon = 0;                                // runs paid out, since the start
    int runsLost = 0;                               // runs whose gains were dropped
    int deaths = 0;                                 // fights lost, tower floors included
    long long experience = 0;                       // experience gained since the start
    long long coinsGained = 0;                      // coins paid by runs and sales since the start
    std::array<int, kGradeColumns> itemsByGrade{};  // items held now
};

struct Breach {
    int hour = 0;  // the game hour it happened in, from 1
    std::uint64_t frame = 0;
    std::string what;
    std::vector<std::string> lastActions;
};

struct HeroRecord {
    int index = 0;
    std::uint64_t seed = 0;
    std::uint64_t frames = 0;
    std::vector<HourSample> hours;
    std::map<int, long long> levelReachedAt;   // level -> second of game time
    std::map<int, long long> areaReachedAt;    // area -> second of game time
    std::map<std::string, long long> actions;  // action name -> times taken
    std::optional<Breach> breach;
    // The bot's own failure (a press the screen refused): it stops the hero too, told the breach's
    // way, but it is no fault of the game's. A hero has at most one of the two.
    std::optional<Breach> botError;
    HeroTally tally;  // strength, points, coins by source and sink, bosses, deaths by area
};

struct Outcome {
    long long won = 0;
    long long lost = 0;
};

// Everything one run of the simulator found. `heroes` is sorted by index. Counts and sums saturate
// at the largest long long rather than wrap, however many shards add to them.
struct Report {
    std::string source;   // the file it was read from, for messages; empty for a run in memory
    int heroesTotal = 0;  // heroes of the whole simulation (all shards)
    double hours = 0;
    std::uint64_t seed = 0;
    platform::Json policy;
    std::vector<HeroRecord> heroes;
    std::map<std::pair<int, int>, Outcome> fights;  // (map level, hero level) -> fights won and lost
    std::map<int, long long> towerFloors;           // floors cleared in a tower run -> runs

    void Add(HeroRecord hero, const std::map<std::pair<int, int>, Outcome>& fightTable,
             const std::map<int, long long>& floorTable);
};

platform::Json ReportToJson(const Report& report);
// A report as `sim merge` reads it, with the strictness of a save: every member must be one a run of
// the report's own options could have written. Throws std::runtime_error naming `source`, the member
// and the problem ("shard2.json: heroRecords[3].index: 99 is not a hero of this 6-hero run").
Report ReportFromText(std::string_view text, const std::string& source);
Report ReportFromJson(const platform::Json& json, const std::string& source);
// Combines shard reports of one simulation. Throws naming the files when their options differ or
// heroes overlap.
Report MergeReports(const std::vector<Report>& reports);

// The summary every output shows, computed from the raw records: per game hour the percentiles of
// the samples (and how many heroes each row stands on), the times to each level and area over all
// heroes, bosses, deaths and tower floors by area and day, rates per hour, win rates, breaches.
platform::Json ReportSummary(const Report& report);
// Whether the hero stopped before its hours were played (a breach, the bot's own error, a watcher
// that ended it): it played fewer frames than a run of `hours` gives each hero.
bool StoppedEarly(const HeroRecord& hero, double hours);
// The short table for the terminal.
std::string SummaryTable(const Report& report);
// The hero seed of each index: a mix of the simulation seed and the index.
std::uint64_t HeroSeed(std::uint64_t seed, int index);

// The nearest-rank percentile of sorted values (p in 0 … 100); 0 for none.
long long Percentile(const std::vector<long long>& sorted, int p);

}  // namespace sim
