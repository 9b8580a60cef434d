// The simulator's report: the raw records and summed tables as JSON, their merge, and the summary
// (percentiles per game hour, times to each level and area, win rates, rates per hour) computed
// from the raw records each time a report is written.
//
// Sections: hero seeds · percentiles · JSON of the raw data · merge · summary · table
#include "Sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sim {

using platform::Json;

namespace {

// In the column order of itemsByGrade: the potion comes first, so grade 2 sits at index 3.
// ReportSummary pairs names and counts by index.
const char* const kGradeNames[kGradeColumns] = {"potion", "grade0", "grade1", "grade2", "grade3"};
// The order must match the values array in ReportSummary, which is paired with these names by
// index; a swap there or here would mislabel two columns without an error.
constexpr std::size_t kTallyColumns = 10;
const char* const kTallyNames[kTallyColumns] = {"attributePoints", "skillPoints", "life",      "attack",
                                                "armour",          "lootCoins",   "saleCoins", "spentCoins",
                                                "towerFloors",     "strongWon"};

// Counts are never negative, and a sum of them that would pass the largest long long stays there: a
// wrapped sum would read as a negative count.
long long SaturatingSum(long long a, long long b) {
    // The builtin reports overflow instead of running into undefined signed arithmetic. Two
    // numbers overflow only when they share a sign, so the sign of b tells which limit was passed.
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

void AddOutcome(Outcome& to, const Outcome& more) {
    to.won = SaturatingSum(to.won, more.won);
    to.lost = SaturatingSum(to.lost, more.lost);
}

// Shared by Report::Add and MergeReports. A key the report does not hold yet is created at zero by
// operator[] and then added to.
void AddTables(Report& to, const std::map<std::pair<int, int>, Outcome>& fightTable,
               const std::map<int, long long>& floorTable) {
    for (const auto& [key, outcome] : fightTable)
        AddOutcome(to.fights[key], outcome);
    for (const auto& [floors, runs] : floorTable)
        to.towerFloors[floors] = SaturatingSum(to.towerFloors[floors], runs);
}

long long Fights(const Outcome& outcome) {
    return SaturatingSum(outcome.won, outcome.lost);
}

// Whole percent of fights won, rounded down; exact however large the counts.
long long WinPercent(const Outcome& outcome) {
    // 128 bits because won * 100 can pass the range of long long. Two won and one lost give 200 /
    // 3 = 66; no fights at all give 0 rather than a division by zero.
    const __int128 fights = static_cast<__int128>(outcome.won) + outcome.lost;
    return fights ? static_cast<long long>(static_cast<__int128>(outcome.won) * 100 / fights) : 0;
}

}  // namespace

// ---- hero seeds ----------------------------------------------------------------------------

std::uint64_t HeroSeed(std::uint64_t seed, int index) {
    // SplitMix64 of the pair: neighbouring indices give unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1);
    // Unsigned arithmetic wraps by definition, and each step can be undone, so under one seed two
    // different indices cannot end up with the same hero seed. Changing a shift or a constant
    // gives the heroes other seeds.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Half an hour is 0.5 * 3600 * 60 = 108000 frames: a hero with 108000 played to the end, one with
// 107999 stopped early. The cause of the stop plays no part here.
bool StoppedEarly(const HeroRecord& hero, double hours) {
    // The frames a hero plays, rounded as its play rounds them.
    return hero.frames < static_cast<std::uint64_t>(hours * 3600 * 60 + 0.5);
}

// ---- percentiles ---------------------------------------------------------------------------

long long Percentile(const std::vector<long long>& sorted, int p) {
    // The values must already be in ascending order. The result is one of them, without
    // interpolation, and 0 when there are none. This return also keeps the clamp below from
    // getting an upper bound under its lower one.
    if (sorted.empty()) return 0;
    const std::size_t n = sorted.size();
    // The rank is p percent of n, rounded up by the added 99. With n = 4, p = 10 gives 139 / 100 =
    // 1, p = 50 gives 299 / 100 = 2 and p = 90 gives 459 / 100 = 4.
    std::size_t rank =
        static_cast<std::size_t>((static_cast<long long>(p) * static_cast<long long>(n) + 99) / 100);
    // p = 0 gives rank 0, and without the clamp rank - 1 would wrap around to a huge index.
    rank = std::clamp<std::size_t>(rank, 1, n);
    return sorted[rank - 1];
}

namespace {

// Takes its own copy to sort, so callers that are done with a vector move it in. An empty one
// gives [0, 0, 0], which looks the same as a true spread of zeros.
Json Spread(std::vector<long long> values) {
    std::sort(values.begin(), values.end());
    return Json::array({Percentile(values, 10), Percentile(values, 50), Percentile(values, 90)});
}

// ---- JSON of the raw data ------------------------------------------------------------------

Json SampleToJson(const HourSample& s) {
    Json grades = Json::array();
    for (int g : s.itemsByGrade)
        grades.push_back(g);
    // A sample is an array without names, so a value is known by its place alone: the order is
    // part of the format, with the grade counts as a nested array at the end.
    return Json::array({s.level, s.coins, s.area, s.runsWon, s.runsLost, s.deaths, s.experience,
                        s.coinsGained, std::move(grades)});
}

// JSON object keys are strings, hence the conversion. It is also used for plain counts per key,
// such as deaths by area and runs by tower floors.
Json TimesToJson(const std::map<int, long long>& times) {
    Json j = Json::object();
    for (const auto& [key, second] : times)
        j[std::to_string(key)] = second;
    return j;
}

Json TallyToJson(const HeroTally& tally) {
    Json hours = Json::array();
    // Stored by place, in the order of kTallyNames.
    for (const TallySample& t : tally.hours)
        hours.push_back(Json::array({t.attributePoints, t.skillPoints, t.life, t.attack, t.armour,
                                     t.lootCoins, t.saleCoins, t.spentCoins, t.towerFloors, t.strongWon}));
    Json strong = Json::object();
    // Each area holds four numbers by place: boss tried, boss won, special tried, special won.
    for (const auto& [area, runs] : tally.strongByArea)
        strong[std::to_string(area)] =
            Json::array({runs.bossTried, runs.bossWon, runs.specialTried, runs.specialWon});
    return Json{{"hours", std::move(hours)},
                {"strongByArea", std::move(strong)},
                {"deathsByArea", TimesToJson(tally.deathsByArea)}};
}

Json HeroToJson(const HeroRecord& hero) {
    Json j = Json::object();
    j["index"] = hero.index;
    j["seed"] = hero.seed;
    j["frames"] = hero.frames;
    Json hours = Json::array();
    for (const HourSample& s : hero.hours)
        hours.push_back(SampleToJson(s));
    j["hours"] = std::move(hours);
    j["levelReachedAt"] = TimesToJson(hero.levelReachedAt);
    j["areaReachedAt"] = TimesToJson(hero.areaReachedAt);
    j["actions"] = hero.actions;
    // A hero without a breach or bot error gets an explicit null, so both members are present in
    // each record.
    const auto stop = [](const std::optional<Breach>& b) {
        if (!b) return Json(nullptr);
        return Json{
            {"hour", b->hour}, {"frame", b->frame}, {"what", b->what}, {"lastActions", b->lastActions}};
    };
    j["breach"] = stop(hero.breach);
    j["botError"] = stop(hero.botError);
    j["tally"] = TallyToJson(hero.tally);
    return j;
}

// ---- summary -------------------------------------------------------------------------------

// Times to a level or area over every hero of the report: a hero that did not get there (in its
// hours, or before a breach stopped it) ranks after every hero that did, so a percentile that falls
// on such a hero is null ("not reached by then"), never a time of the heroes that got there only.
Json ReachedSummary(const std::vector<HeroRecord>& heroes, std::map<int, long long> HeroRecord::*member,
                    double hours) {
    // Only keys that at least one hero reached get an entry. That also means there is at least one
    // hero whenever the loop below runs, as its clamp from 1 to all requires.
    std::map<int, std::vector<long long>> byKey;
    for (const HeroRecord& hero : heroes)
        for (const auto& [key, second] : hero.*member)
            byKey[key].push_back(second);
    const std::size_t all = heroes.size();
    Json j = Json::object();
    for (auto& [key, seconds] : byKey) {
        std::sort(seconds.begin(), seconds.end());
        // Heroes that stopped early without reaching this key: given their full hours, they might
        // have. Those that played to the end and did not reach it show only as the gap between
        // "heroes" and "of".
        long long stoppedShort = 0;
        for (const HeroRecord& hero : heroes)
            if (StoppedEarly(hero, hours) && !(hero.*member).count(key)) ++stoppedShort;
        Json spread = Json::array();
        for (int p : {10, 50, 90}) {
            // The rank is taken among all heroes, not among those that arrived. With 10 heroes of
            // which 6 arrived, the ranks are 1, 5 and 9: the first two are times and the last,
            // being past 6, is null.
            const std::size_t rank =
                std::clamp<std::size_t>((static_cast<std::size_t>(p) * all + 99) / 100, 1, all);
            spread.push_back(rank <= seconds.size() ? Json(seconds[rank - 1]) : Json(nullptr));
        }
        j[std::to_string(key)] = Json{{"heroes", seconds.size()},
                                      {"of", all},
                                      {"stoppedShort", stoppedShort},
                                      {"seconds", std::move(spread)}};
    }
    return j;
}

// Summed over the heroes: bosses and specials tried and won in each area, deaths in each area.
Json StrongRunsSummary(const std::vector<HeroRecord>& heroes) {
    std::map<int, StrongRuns> byArea;
    for (const HeroRecord& hero : heroes)
        for (const auto& [area, runs] : hero.tally.strongByArea) {
            StrongRuns& to = byArea[area];
            to.bossTried = SaturatingSum(to.bossTried, runs.bossTried);
            to.bossWon = SaturatingSum(to.bossWon, runs.bossWon);
            to.specialTried = SaturatingSum(to.specialTried, runs.specialTried);
            to.specialWon = SaturatingSum(to.specialWon, runs.specialWon);
        }
    Json j = Json::object();
    for (const auto& [area, runs] : byArea)
        j[std::to_string(area)] = Json{{"bossTried", runs.bossTried},
                                       {"bossWon", runs.bossWon},
                                       {"specialTried", runs.specialTried},
                                       {"specialWon", runs.specialWon}};
    return j;
}

Json DeathsByAreaSummary(const std::vector<HeroRecord>& heroes) {
    std::map<int, long long> byArea;
    for (const HeroRecord& hero : heroes)
        for (const auto& [area, deaths] : hero.tally.deathsByArea)
            byArea[area] = SaturatingSum(byArea[area], deaths);
    return TimesToJson(byArea);
}

// The hours a hero plays in one day: a policy's [session] hours_per_day where it closes the game
// each day after whole hours, else a day of 24 hours played without a break.
std::size_t HoursPerPlayDay(const Json& policy) {
    // A policy without this section, or with something else in its place, falls back to 24 instead
    // of throwing, so the summary can still be made.
    const auto session = policy.find("session");
    if (session == policy.end() || !session->is_object()) return 24;
    const auto hours = session->find("hours_per_day");
    if (hours == session->end() || !hours->is_number()) return 24;
    const double h = hours->get<double>();
    // The result is used to index hourly samples, so it must be whole and at least 1: 8 stays 8,
    // while 0 and 7.5 both give 24.
    return h >= 1 && h <= 24 && std::trunc(h) == h ? static_cast<std::size_t>(h) : 24;
}

// Tower floors cleared in each day of play, over the heroes that played that whole day.
Json TowerFloorsPerDay(const std::vector<HeroRecord>& heroes, std::size_t hoursPerDay) {
    Json days = Json::array();
    // Ends at the first day that no hero completed; a later day needs still more samples, so it
    // would be empty too. hoursPerDay must not be 0, which HoursPerPlayDay ensures.
    for (std::size_t day = 1;; ++day) {
        std::vector<long long> floors;
        for (const HeroRecord& hero : heroes) {
            const std::vector<TallySample>& hours = hero.tally.hours;
            // With 8 hours a day, a hero with 20 samples counts for days 1 and 2 but not for day
            // 3, which needs 24.
            if (hours.size() < day * hoursPerDay) continue;
            // towerFloors is a running total, so a day's floors are a difference: with 8 hours a
            // day, day 2 is hours[15] minus hours[7].
            const long long before = day == 1 ? 0 : hours[(day - 1) * hoursPerDay - 1].towerFloors;
            floors.push_back(hours[day * hoursPerDay - 1].towerFloors - before);
        }
        if (floors.empty()) break;
        // Taken before the move in the next statement, which may leave the vector empty.
        const std::size_t played = floors.size();
        days.push_back(Json{{"day", day},
                            {"hoursPlayed", hoursPerDay},
                            {"heroes", played},
                            {"floors", Spread(std::move(floors))}});
    }
    return days;
}

}  // namespace

// Both ReportToJson and SummaryTable use this result. SummaryTable looks members up by name with
// at(), which throws on a missing one, so a renamed member must be changed there as well.
Json ReportSummary(const Report& report) {
    Json j = Json::object();
    std::size_t hours = 0;
    // The hero with the most samples sets the number of rows; shorter records drop out of the
    // later ones.
    for (const HeroRecord& hero : report.heroes)
        hours = std::max(hours, hero.hours.size());
    Json perHour = Json::array();
    for (std::size_t h = 0; h < hours; ++h) {
        std::vector<long long> level, coins, area, won, lost, deaths;
        std::array<std::vector<long long>, kGradeColumns> grades;
        std::array<std::vector<long long>, kTallyColumns> tallied;
        for (const HeroRecord& hero : report.heroes) {
            if (h >= hero.hours.size()) continue;
            // The tally has its own list of hours, which is checked separately. If it is shorter,
            // the tally columns of this row rank fewer heroes than the row's "heroes" count says.
            if (h < hero.tally.hours.size()) {
                const TallySample& t = hero.tally.hours[h];
                // Same order as kTallyNames, which names these columns further down.
                const long long values[kTallyColumns] = {
                    t.attributePoints, t.skillPoints, t.life,       t.attack,      t.armour,
                    t.lootCoins,       t.saleCoins,   t.spentCoins, t.towerFloors, t.strongWon};
                for (std::size_t c = 0; c < tallied.size(); ++c)
                    tallied[c].push_back(values[c]);
            }
            const HourSample& s = hero.hours[h];
            level.push_back(s.level);
            coins.push_back(s.coins);
            area.push_back(s.area);
            won.push_back(s.runsWon);
            lost.push_back(s.runsLost);
            deaths.push_back(s.deaths);
            for (std::size_t g = 0; g < grades.size(); ++g)
                grades[g].push_back(s.itemsByGrade[g]);
        }
        Json row = Json::object();
        row["hour"] = h + 1;
        // Each hero that has this hour added one level, so the size is the number of heroes in the
        // row. Both counts must be read before level is moved into Spread.
        row["heroes"] = level.size();
        // Heroes a breach (or a bot's error) stopped before this hour's end: the row speaks only of
        // the others, and those stopped are often not like them.
        row["stopped"] = report.heroes.size() - level.size();
        row["level"] = Spread(std::move(level));
        row["coins"] = Spread(std::move(coins));
        row["area"] = Spread(std::move(area));
        row["runsWon"] = Spread(std::move(won));
        row["runsLost"] = Spread(std::move(lost));
        row["deaths"] = Spread(std::move(deaths));
        Json items = Json::object();
        for (std::size_t g = 0; g < grades.size(); ++g)
            items[kGradeNames[g]] = Spread(std::move(grades[g]));
        row["items"] = std::move(items);
        for (std::size_t c = 0; c < tallied.size(); ++c)
            row[kTallyNames[c]] = Spread(std::move(tallied[c]));
        perHour.push_back(std::move(row));
    }
    j["perHour"] = std::move(perHour);
    j["timeToLevel"] = ReachedSummary(report.heroes, &HeroRecord::levelReachedAt, report.hours);
    j["timeToArea"] = ReachedSummary(report.heroes, &HeroRecord::areaReachedAt, report.hours);
    j["strongRuns"] = StrongRunsSummary(report.heroes);
    j["deathsByArea"] = DeathsByAreaSummary(report.heroes);
    j["towerFloorsPerDay"] = TowerFloorsPerDay(report.heroes, HoursPerPlayDay(report.policy));

    // Per hour of play: what each hero gained over the hours it played, scaled to one hour.
    std::vector<long long> coinsPerHour, experiencePerHour;
    for (const HeroRecord& hero : report.heroes) {
        // A hero without a single finished hour has no rate, and dividing by its zero hours must
        // be avoided.
        if (hero.hours.empty()) continue;
        // Signed on purpose: dividing by a size_t would turn the whole division unsigned.
        const long long played = static_cast<long long>(hero.hours.size());
        // The last sample stands for the whole play. The division drops the fraction: 1000 coins
        // over 3 hours count as 333.
        coinsPerHour.push_back(hero.hours.back().coinsGained / played);
        experiencePerHour.push_back(hero.hours.back().experience / played);
    }
    j["coinsPerHour"] = Spread(std::move(coinsPerHour));
    j["experiencePerHour"] = Spread(std::move(experiencePerHour));

    Json winRate = Json::array();
    // The key is the pair (map level, hero level), in that order throughout the report.
    for (const auto& [levels, outcome] : report.fights) {
        winRate.push_back(Json{{"mapLevel", levels.first},
                               {"heroLevel", levels.second},
                               {"fights", Fights(outcome)},
                               {"winPercent", WinPercent(outcome)}});
    }
    j["winRate"] = std::move(winRate);
    std::map<std::string, long long> actions;
    for (const HeroRecord& hero : report.heroes)
        for (const auto& [name, count] : hero.actions)
            actions[name] = SaturatingSum(actions[name], count);
    j["actions"] = actions;
    Json breaches = Json::array();
    // A short list of breaches alone; the frame and last actions stay in the hero's record, and so
    // do bot errors.
    for (const HeroRecord& hero : report.heroes) {
        if (!hero.breach) continue;
        breaches.push_back(Json{{"index", hero.index},
                                {"seed", hero.seed},
                                {"hour", hero.breach->hour},
                                {"what", hero.breach->what}});
    }
    j["breaches"] = std::move(breaches);
    return j;
}

// Keeps heroes in order of index whatever order they are added in. A second hero with the same
// index is not refused here; MergeReports does that.
void Report::Add(HeroRecord hero, const std::map<std::pair<int, int>, Outcome>& fightTable,
                 const std::map<int, long long>& floorTable) {
    AddTables(*this, fightTable, floorTable);
    // The index is read in this statement and the hero moved in the next, so the search does not
    // see a moved-from record.
    const auto at = std::lower_bound(heroes.begin(), heroes.end(), hero.index,
                                     [](const HeroRecord& h, int index) { return h.index < index; });
    heroes.insert(at, std::move(hero));
}

Json ReportToJson(const Report& report) {
    Json j = Json::object();
    j["format"] = kReportFormat;
    // This is the total set for the simulation; "heroesPlayed" below is how many records this
    // report holds, which can be fewer when the heroes are split over several reports.
    j["heroes"] = report.heroesTotal;
    j["hours"] = report.hours;
    j["seed"] = report.seed;
    j["policy"] = report.policy;
    j["heroesPlayed"] = report.heroes.size();
    j["summary"] = ReportSummary(report);
    Json fights = Json::array();
    // Raw counts by place: map level, hero level, won, lost. The percentages appear in the summary
    // only.
    for (const auto& [levels, outcome] : report.fights)
        fights.push_back(Json::array({levels.first, levels.second, outcome.won, outcome.lost}));
    j["fights"] = std::move(fights);
    j["towerFloors"] = TimesToJson(report.towerFloors);
    Json heroes = Json::array();
    for (const HeroRecord& hero : report.heroes)
        heroes.push_back(HeroToJson(hero));
    j["heroRecords"] = std::move(heroes);
    return j;
}

// ---- merge ---------------------------------------------------------------------------------

namespace {

// The report's name in a message: its file, or its place among those merged.
std::string NameOf(const Report& report, std::size_t position) {
    // Positions count from 0 but are shown from 1, so the first unnamed report reads "report 1".
    return report.source.empty() ? "report " + std::to_string(position + 1) : report.source;
}

}  // namespace

// Joins reports that hold different heroes of one simulation. Total, hours, seed and policy must
// be equal in all of them and no hero may appear twice; the first mismatch throws and nothing is
// returned. The result's own source is not set here.
Report MergeReports(const std::vector<Report>& reports) {
    if (reports.empty()) throw std::runtime_error("nothing to merge");
    const Report& first = reports.front();
    Report merged;
    merged.heroesTotal = first.heroesTotal;
    merged.hours = first.hours;
    merged.seed = first.seed;
    merged.policy = first.policy;
    // A hero held twice would weigh double in the percentiles and sums, so each index may be
    // entered once.
    std::map<int, std::size_t> playedIn;  // hero index -> the report that holds it
    for (std::size_t r = 0; r < reports.size(); ++r) {
        const Report& report = reports[r];
        const std::string name = NameOf(report, r);
        auto refuse = [&](const std::string& member, const std::string& given, const std::string& wanted) {
            throw std::runtime_error(name + ": " + member + ": " + given + " but " + NameOf(first, 0) +
                                     " has " + wanted + " (a report of another simulation)");
        };
        if (report.heroesTotal != merged.heroesTotal)
            refuse("heroes", std::to_string(report.heroesTotal), std::to_string(merged.heroesTotal));
        // Hours must be exactly equal. The message prints them through Json because std::to_string
        // stops at six decimals and could show two different values alike.
        if (report.hours != merged.hours)
            refuse("hours", Json(report.hours).dump(), Json(merged.hours).dump());
        if (report.seed != merged.seed)
            refuse("seed", std::to_string(report.seed), std::to_string(merged.seed));
        if (report.policy != merged.policy)
            refuse("policy", platform::JsonExcerpt(report.policy), platform::JsonExcerpt(merged.policy));
        for (const HeroRecord& hero : report.heroes) {
            // emplace leaves an existing entry alone and returns it, so at->second is the report
            // that had the hero first. If that is r itself, the duplicate lies within one report.
            if (const auto [at, fresh] = playedIn.emplace(hero.index, r); !fresh)
                throw std::runtime_error(
                    name + ": hero " + std::to_string(hero.index) + " is also in " +
                    (at->second == r ? "this report" : NameOf(reports[at->second], at->second)));
        }
        for (const HeroRecord& hero : report.heroes)
            merged.heroes.push_back(hero);
        // The fight and floor tables are not derivable from the hero records here, so they are
        // summed alongside them.
        AddTables(merged, report.fights, report.towerFloors);
    }
    // One report may hold heroes 0 and 2 and the next 1 and 3, so appending is not enough. The
    // indices are unique by now, which makes the order independent of the order of the reports.
    std::sort(merged.heroes.begin(), merged.heroes.end(),
              [](const HeroRecord& a, const HeroRecord& b) { return a.index < b.index; });
    return merged;
}

// ---- table ---------------------------------------------------------------------------------

std::string SummaryTable(const Report& report) {
    // Computed once and read by name below. The win rate grid, the tower floor counts and the
    // number of bot errors come straight from the report.
    const Json summary = ReportSummary(report);
    std::ostringstream out;
    // Reused for each formatted piece, so it must be streamed out before the next snprintf. Longer
    // text is cut at 255 characters rather than written past the end.
    char line[256];
    auto spread = [](const Json& s) {
        return std::to_string(s.at(0).get<long long>()) + "/" + std::to_string(s.at(1).get<long long>()) +
               "/" + std::to_string(s.at(2).get<long long>());
    };
    // Counted by frames played, so heroes stopped by a breach and by a bot error both count.
    std::size_t stopped = 0;
    for (const HeroRecord& hero : report.heroes)
        if (StoppedEarly(hero, report.hours)) ++stopped;
    // The cast matches %llu on platforms where a 64-bit integer is an unsigned long.
    std::snprintf(line, sizeof line, "%zu of %d heroes, %g hours each, seed %llu  (columns: p10/p50/p90)\n",
                  report.heroes.size(), report.heroesTotal, report.hours,
                  static_cast<unsigned long long>(report.seed));
    out << line;
    if (stopped)
        out << stopped << " of them stopped early: each hour's row stands on the heroes still playing\n";
    // The widths must stay equal to those in the row format below, or the headings drift from
    // their columns.
    std::snprintf(line, sizeof line, "%4s %8s %14s %22s %8s %12s %10s %10s %14s\n", "hour", "heroes", "level",
                  "coins", "area", "runs won", "runs lost", "deaths", "blue items");
    out << line;
    for (const Json& row : summary.at("perHour")) {
        // The strings made by spread live until the end of this full statement, so their c_str()
        // pointers are valid during the call but must not be kept.
        std::snprintf(line, sizeof line, "%4d %8d %14s %22s %8s %12s %10s %10s %14s\n",
                      row.at("hour").get<int>(), row.at("heroes").get<int>(), spread(row.at("level")).c_str(),
                      spread(row.at("coins")).c_str(), spread(row.at("area")).c_str(),
                      spread(row.at("runsWon")).c_str(), spread(row.at("runsLost")).c_str(),
                      spread(row.at("deaths")).c_str(), spread(row.at("items").at("grade2")).c_str());
        out << line;
    }
    // A second table over the same hours, with the tally columns; its header and row formats must
    // also keep equal widths.
    std::snprintf(line, sizeof line, "%4s %8s %9s %9s %16s %14s %14s %20s %20s %20s %12s\n", "hour", "heroes",
                  "attr pts", "skill pts", "life", "attack", "armour", "coins from runs", "coins from sales",
                  "coins spent", "tower floors");
    out << line;
    for (const Json& row : summary.at("perHour")) {
        std::snprintf(line, sizeof line, "%4d %8d %9s %9s %16s %14s %14s %20s %20s %20s %12s\n",
                      row.at("hour").get<int>(), row.at("heroes").get<int>(),
                      spread(row.at("attributePoints")).c_str(), spread(row.at("skillPoints")).c_str(),
                      spread(row.at("life")).c_str(), spread(row.at("attack")).c_str(),
                      spread(row.at("armour")).c_str(), spread(row.at("lootCoins")).c_str(),
                      spread(row.at("saleCoins")).c_str(), spread(row.at("spentCoins")).c_str(),
                      spread(row.at("towerFloors")).c_str());
        out << line;
    }
    // A time a percentile of the heroes had not reached by their last hour reads "-".
    auto minutes = [](const Json& s) {
        // Whole minutes, rounded down: 119 seconds read as 1.
        return s.is_null() ? std::string("-") : std::to_string(s.get<long long>() / 60);
    };
    // Prints one entry per level or area, such as "L5 10/14/- (6 of 10, 2 stopped)"; the stopped
    // part is left out when it is zero.
    auto reached = [&](const char* name, const char* prefix) {
        for (const auto& [key, entry] : summary.at(name).items()) {
            const Json& s = entry.at("seconds");
            out << "  " << prefix << key << " " << minutes(s.at(0)) << "/" << minutes(s.at(1)) << "/"
                << minutes(s.at(2)) << " (" << entry.at("heroes").get<int>() << " of "
                << entry.at("of").get<int>();
            if (const long long short_ = entry.at("stoppedShort").get<long long>())
                out << ", " << short_ << " stopped";
            out << ")";
        }
    };
    std::snprintf(line, sizeof line, "%g", report.hours);
    out << "time to level (minutes, p10/p50/p90 over all heroes, reached by k of N by hour " << line << "):";
    reached("timeToLevel", "L");
    out << "\ntime to area (minutes):";
    reached("timeToArea", "A");
    out << "\nbosses and specials (area: boss won/tried, special won/tried):";
    if (summary.at("strongRuns").empty()) out << " none";
    for (const auto& [area, runs] : summary.at("strongRuns").items())
        out << "  A" << area << " " << runs.at("bossWon").get<long long>() << "/"
            << runs.at("bossTried").get<long long>() << ", " << runs.at("specialWon").get<long long>() << "/"
            << runs.at("specialTried").get<long long>();
    out << "\ndeaths by area:";
    if (summary.at("deathsByArea").empty()) out << " none";
    for (const auto& [area, deaths] : summary.at("deathsByArea").items())
        out << "  A" << area << " " << deaths.get<long long>();
    out << "\ntower floors per day of play (p10/p50/p90, heroes):";
    if (summary.at("towerFloorsPerDay").empty()) out << " no whole day played";
    for (const Json& day : summary.at("towerFloorsPerDay"))
        out << "  day " << day.at("day").get<int>() << " (" << day.at("hoursPlayed").get<int>() << " h) "
            << spread(day.at("floors")) << " (" << day.at("heroes").get<int>() << ")";
    out << "\ncoins per hour " << spread(summary.at("coinsPerHour")) << ", experience per hour "
        << spread(summary.at("experiencePerHour")) << "\ntower floors cleared (floors: runs):";
    if (report.towerFloors.empty()) out << " none";
    for (const auto& [floors, runs] : report.towerFloors)
        out << " " << floors << ":" << runs;
    // Win rate of fights by map level (rows) and hero level (columns), where there were enough fights
    // to say something.
    std::set<int> heroLevels;
    std::map<int, std::map<int, Outcome>> byMap;
    for (const auto& [levels, outcome] : report.fights) {
        // A pair with 19 fights is left out of the grid but remains in the JSON report.
        if (Fights(outcome) < 20) continue;
        heroLevels.insert(levels.second);
        byMap[levels.first][levels.second] = outcome;
    }
    out << "\nwin % of fights by map level (rows) and hero level (columns), 20 fights or more:\n   map";
    for (int h : heroLevels) {
        std::snprintf(line, sizeof line, " %4d", h);
        out << line;
    }
    for (const auto& [mapLevel, row] : byMap) {
        // Six characters wide, like the "   map" heading above, so the columns line up.
        std::snprintf(line, sizeof line, "\n  %4d", mapLevel);
        out << line;
        for (int h : heroLevels) {
            const auto cell = row.find(h);
            // This map level had too few fights at this hero level, or none; the dot fills the
            // same five characters as a number.
            if (cell == row.end()) {
                out << "    .";
                continue;
            }
            std::snprintf(line, sizeof line, " %4lld", WinPercent(cell->second));
            out << line;
        }
    }
    out << "\nactions taken:";
    for (const auto& [name, count] : summary.at("actions").items())
        out << " " << name << " " << count.get<long long>();
    out << "\nbreaches: " << summary.at("breaches").size() << "\n";
    // The seed is read as an unsigned 64-bit number, since HeroSeed uses all 64 bits and a
    // narrower type would print another seed.
    for (const Json& b : summary.at("breaches"))
        out << "  hero " << b.at("index").get<int>() << " seed " << b.at("seed").get<std::uint64_t>()
            << " hour " << b.at("hour").get<int>() << ": " << b.at("what").get<std::string>() << "\n";
    // The summary has no member for bot errors, so they are counted from the records.
    out << "bot errors: "
        << std::count_if(report.heroes.begin(), report.heroes.end(),
                         [](const HeroRecord& h) { return h.botError.has_value(); })
        << "\n";
    return out.str();
}

}  // namespace sim
