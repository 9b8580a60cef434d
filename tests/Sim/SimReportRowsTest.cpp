// The report's rows that must never drop a hero: every hourly row says how many heroes it stands on
// and how many stopped, times to a level or area count over every hero (a percentile that falls on a
// hero who did not get there is "not reached"), and the tally of a real run balances: coins from
// runs and sales add up to the coins gained, every death is in an area, no boss is won more often
// than tried, the tower's floors go into whole days.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Json.h"
#include "Sim/SimCommand.h"
#include "Sim/SimReport.h"

namespace {

using platform::Json;
using sim::HeroRecord;
using sim::Report;

// Ten heroes of a 2-hour run; the first `reached` of them reach level 5 at 100, 200, … seconds, and
// the first `stopped` of the others were stopped in hour 1.
Report LevelFiveBy(int reached, int stopped) {
    Report report;
    report.heroesTotal = 10;
    report.hours = 2;
    for (int i = 0; i < 10; ++i) {
        HeroRecord hero;
        hero.index = i;
        hero.levelReachedAt = {{1, 0}};
        if (i < reached) hero.levelReachedAt[5] = 100LL * (i + 1);
        const bool stops = i >= reached && i < reached + stopped;
        hero.hours.resize(stops ? 0 : 2);
        hero.frames = stops ? 10 : 2 * 3600 * 60;
        for (sim::HourSample& s : hero.hours)
            s.level = 1;
        if (stops) hero.breach = sim::Breach{1, 10, "planted", {}};
        report.heroes.push_back(hero);
    }
    return report;
}

TEST(SimReportRows, TimesToALevelCountEveryHeroAndNeverOnlyThoseWhoGotThere) {
    struct Case {
        const char* name;
        int reached, stopped;
        Json p10, p50, p90;
    };
    const Case cases[] = {
        {"all reach it", 10, 0, 100, 500, 900},
        {"four reach it: the median has not", 4, 3, 100, nullptr, nullptr},
        {"one reaches it", 1, 9, 100, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json entry = sim::ReportSummary(LevelFiveBy(c.reached, c.stopped)).at("timeToLevel").at("5");
        EXPECT_EQ(entry.at("heroes"), c.reached);
        EXPECT_EQ(entry.at("of"), 10);
        EXPECT_EQ(entry.at("stoppedShort"), c.stopped);
        EXPECT_EQ(entry.at("seconds"), Json::array({c.p10, c.p50, c.p90}));
    }
    const std::string table = sim::SummaryTable(LevelFiveBy(4, 3));
    EXPECT_NE(table.find("L5 1/-/- (4 of 10, 3 stopped)"), std::string::npos) << table;
}

TEST(SimReportRows, EveryHourlyRowSaysHowManyHeroesItStandsOnAndHowManyStopped) {
    const Json summary = sim::ReportSummary(LevelFiveBy(4, 3));
    for (const Json& row : summary.at("perHour")) {
        EXPECT_EQ(row.at("heroes"), 7);
        EXPECT_EQ(row.at("stopped"), 3);
    }
    const std::string table = sim::SummaryTable(LevelFiveBy(4, 3));
    EXPECT_NE(table.find("3 of them stopped early"), std::string::npos) << table;
}

TEST(SimReportRows, TowerFloorsGoIntoWholeDaysOfTheHeroesThatPlayedThem) {
    Report report;
    report.heroesTotal = 2;
    report.hours = 48;
    for (int i = 0; i < 2; ++i) {
        HeroRecord hero;
        hero.index = i;
        const int hours = i == 0 ? 48 : 30;  // the second stops in its second day
        hero.hours.resize(static_cast<std::size_t>(hours));
        for (int h = 0; h < hours; ++h) {
            sim::TallySample t;
            t.towerFloors = (h + 1) * (i + 1);  // one floor an hour, or two
            hero.tally.hours.push_back(t);
        }
        report.heroes.push_back(hero);
    }
    struct Case {
        const char* name;
        Json policy;
        std::vector<Json> days;  // heroes, then the floors' p10 / p50 / p90
    };
    const Case cases[] = {
        {"days of 24 hours played",
         Json::object(),
         {Json::array({2, Json::array({24, 24, 48})}), Json::array({1, Json::array({24, 24, 24})})}},
        {"the game closed after 20 hours a day",
         Json{{"session", {{"hours_per_day", 20}}}},
         {Json::array({2, Json::array({20, 20, 40})}), Json::array({1, Json::array({20, 20, 20})})}},
        {"hours a day that are no whole hours",
         Json{{"session", {{"hours_per_day", 1.5}}}},
         {Json::array({2, Json::array({24, 24, 48})}), Json::array({1, Json::array({24, 24, 24})})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.policy = c.policy;
        const Json days = sim::ReportSummary(report).at("towerFloorsPerDay");
        ASSERT_EQ(days.size(), c.days.size());
        for (std::size_t d = 0; d < days.size(); ++d) {
            EXPECT_EQ(days[d].at("heroes"), c.days[d][0]);
            EXPECT_EQ(days[d].at("floors"), c.days[d][1]);
        }
    }
}

TEST(SimReportRows, TheTallyOfARealRunBalances) {
    sim::SimOptions options;
    options.heroes = 3;
    options.hours = 2;
    options.threads = 3;
    options.seed = 11;
    options.quiet = true;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    const Report report = sim::Simulate(options);
    for (const HeroRecord& hero : report.heroes) {
        SCOPED_TRACE("hero " + std::to_string(hero.index));
        ASSERT_FALSE(hero.breach) << hero.breach->what;
        ASSERT_EQ(hero.tally.hours.size(), hero.hours.size());
        for (std::size_t h = 0; h < hero.hours.size(); ++h) {
            const sim::TallySample& t = hero.tally.hours[h];
            EXPECT_EQ(t.lootCoins + t.saleCoins, hero.hours[h].coinsGained);
            EXPECT_GT(t.lootCoins, 0);
            EXPECT_GE(t.saleCoins, 0);
            EXPECT_GE(t.spentCoins, 0);
            EXPECT_GT(t.life, 0);
            EXPECT_GT(t.attack, 0);
        }
        long long deaths = 0;
        for (const auto& [area, count] : hero.tally.deathsByArea)
            deaths += count;
        EXPECT_EQ(deaths, hero.hours.back().deaths);
        for (const auto& [area, runs] : hero.tally.strongByArea) {
            EXPECT_LE(runs.bossWon, runs.bossTried);
            EXPECT_LE(runs.specialWon, runs.specialTried);
        }
    }
    // Every new row of the summary is there, and the report reads back as it was written.
    const Json summary = sim::ReportSummary(report);
    for (const char* member : {"attributePoints", "skillPoints", "life", "attack", "armour", "lootCoins",
                               "saleCoins", "spentCoins", "towerFloors", "strongWon"})
        EXPECT_TRUE(summary.at("perHour").at(0).contains(member)) << member;
    const std::string text = sim::ReportToJson(report).dump(1);
    EXPECT_EQ(sim::ReportToJson(sim::ReportFromText(text, "run.json")).dump(1), text);
}

}  // namespace
