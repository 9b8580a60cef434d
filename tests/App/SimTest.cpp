// The balance simulator: a small simulation passes its checks, its report does not depend on the
// threads or on shards merged, a planted loss of an item is caught and replays from its seed, a
// counter planted below zero is caught on the next frame, and a policy with a key it does not know is
// refused by name.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "App/SimCommand.h"
#include "App/SimHero.h"
#include "App/SimPolicy.h"
#include "App/SimReport.h"
#include "Platform/TempFolder.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/PlayerData.h"

namespace {

using app::sim::MergeReports;
using app::sim::Report;
using app::sim::ReportFromJson;
using app::sim::ReportToJson;
using app::sim::SimOptions;
using app::sim::Simulate;
using GlobalClass::PlayerData;

// Runs whole simulations with a fixed seed and compares their reports, then checks the policy
// reader and the percentile function by themselves. Small gives the options each simulation starts
// from, and a test changes the one or two it is about, such as the shard, the replay seed or a
// watcher called during play. Text turns a report into one string, so two simulations can be
// compared in every field the JSON carries.
SimOptions Small(int heroes, double hours, int threads) {
    SimOptions options;
    options.heroes = heroes;
    options.hours = hours;
    options.threads = threads;
    options.seed = 42;
    options.quiet = true;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    return options;
}

std::string Text(const Report& report) {
    return ReportToJson(report).dump();
}

TEST(Sim, SmallSimulationPlaysEveryHourWithoutBreach) {
    const Report report = Simulate(Small(3, 2, 2));
    ASSERT_EQ(report.heroes.size(), 3u);
    for (const auto& hero : report.heroes) {
        SCOPED_TRACE(hero.index);
        EXPECT_FALSE(hero.breach) << hero.breach->what;
        ASSERT_EQ(hero.hours.size(), 2u);
        // The clock runs at 60 frames a second, so two hours are 2 * 3600 * 60 = 432000 frames;
        // fewer would mean that the play ended early.
        EXPECT_EQ(hero.frames, 2u * 3600 * 60);
        // Two hours of fights raise a new hero by a few levels and pay it.
        EXPECT_GT(hero.hours[1].level, hero.hours[0].level - 1);
        EXPECT_GE(hero.hours[1].level, 3);
        EXPECT_GT(hero.hours[1].runsWon, 50);
        EXPECT_GT(hero.hours[1].coinsGained, 0);
        EXPECT_TRUE(hero.levelReachedAt.count(2));
    }
    EXPECT_FALSE(report.fights.empty());
}

TEST(Sim, ReportIsTheSameWhateverTheThreads) {
    // The two runs differ only in their thread count, so a difference in the text would come from
    // how the heroes were spread over threads.
    const std::string one = Text(Simulate(Small(3, 0.5, 1)));
    const std::string three = Text(Simulate(Small(3, 0.5, 3)));
    EXPECT_EQ(one, three);
}

TEST(Sim, TwoShardsMergeIntoTheWholeReport) {
    const std::string whole = Text(Simulate(Small(3, 0.5, 2)));
    SimOptions first = Small(3, 0.5, 2), second = Small(3, 0.5, 2);
    // Three heroes do not divide evenly by two, so the shards differ in size and must still cover
    // each hero once.
    first.shard = "1/2";
    second.shard = "2/2";
    // Through the files' form, as `sim merge` reads them.
    const Report a = ReportFromJson(ReportToJson(Simulate(first)), "a.json");
    const Report b = ReportFromJson(ReportToJson(Simulate(second)), "b.json");
    EXPECT_EQ(a.heroes.size() + b.heroes.size(), 3u);
    // The shards are merged in reverse order on purpose: the result must not depend on the order
    // in which the reports are given.
    EXPECT_EQ(Text(MergeReports({b, a})), whole);
}

TEST(Sim, MergeRefusesReportsOfAnotherSimulationOrTheSameHeroTwice) {
    SimOptions first = Small(2, 0.1, 1);
    first.shard = "1/2";
    const Report a = Simulate(first);
    // The copy keeps the shard and the length and differs only in its seed, which is enough for
    // the merge to refuse it.
    SimOptions other = first;
    other.seed = 43;
    EXPECT_THROW(MergeReports({a, Simulate(other)}), std::runtime_error);
    EXPECT_THROW(MergeReports({a, a}), std::runtime_error);
}

TEST(Sim, ALostItemIsCaughtAndReplaysFromItsSeed) {
    SimOptions options = Small(2, 0.5, 2);
    // Hours count from 1, so the loss falls within the half hour played and the breach is reported
    // in hour 1.
    options.loseItemFromHour = 1;
    const Report report = Simulate(options);
    const auto& hero = report.heroes.at(1);
    ASSERT_TRUE(hero.breach);
    EXPECT_NE(hero.breach->what.find("was lost"), std::string::npos) << hero.breach->what;
    EXPECT_EQ(hero.breach->hour, 1);
    EXPECT_FALSE(hero.breach->lastActions.empty());
    // Half an hour is 30 * 60 * 60 = 108000 frames; a smaller count shows that the hero stopped at
    // the breach.
    EXPECT_LT(hero.frames, 30u * 60 * 60);

    SimOptions replay = options;
    // A replay plays a single hero from the given seed, although the options still ask for two. It
    // must meet the same breach at the same frame after the same actions.
    replay.replay = hero.seed;
    const Report again = Simulate(replay);
    ASSERT_EQ(again.heroes.size(), 1u);
    ASSERT_TRUE(again.heroes[0].breach);
    EXPECT_EQ(again.heroes[0].breach->frame, hero.breach->frame);
    EXPECT_EQ(again.heroes[0].breach->what, hero.breach->what);
    EXPECT_EQ(again.heroes[0].breach->lastActions, hero.breach->lastActions);
}

TEST(Sim, AWatcherSeesEveryFrameAndMayEndThePlay) {
    SimOptions options = Small(1, 1, 1);
    options.replay = 99;
    // One hero on one thread calls the watcher, so a plain counter will do.
    std::uint64_t seen = 0;
    options.watch = [&seen](engine::GameLoop& loop) {
        EXPECT_NE(loop.CurrentScene(), nullptr);
        // The 600th call returns false and ends the play, so the report has 600 frames where the
        // full hour would have 216000.
        return ++seen < 600;
    };
    const Report report = Simulate(options);
    EXPECT_EQ(seen, 600u);
    EXPECT_EQ(report.heroes.at(0).frames, 600u);
    EXPECT_FALSE(report.heroes.at(0).breach);
}

TEST(Sim, ACounterGoneNegativeIsCaughtOnTheNextFrameByName) {
    // Planted by the watcher after a frame, once the hero has long been loaded; the frame after it
    // finds it, whatever the bot did in between.
    constexpr std::uint64_t kPlanted = 300;
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"tower tries", [] { PlayerData::PlayerOtherInfo().TrialTowerTimes = -1; }},
        {"fights of the run", [] { GlobalData::readinessIndex() = -3; }},
        {"kill count", [] { GlobalData::setKillCount(-1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options = Small(1, 1, 1);
        options.replay = 7;
        options.watch = [&c](engine::GameLoop& loop) {
            // The plant happens once, after the frame numbered 300, so the check must report it at
            // frame 301.
            if (loop.Clock().frame == kPlanted) c.plant();
            return true;
        };
        const Report report = Simulate(options);
        const auto& hero = report.heroes.at(0);
        ASSERT_TRUE(hero.breach);
        // rfind from position 0 finds only a match at the very start, so the message has to begin
        // with the counter's name. The text ends at the minus sign and so fits -1, -3 and -1000
        // alike.
        EXPECT_EQ(hero.breach->what.rfind(std::string(c.name) + " went negative: -", 0), 0u)
            << hero.breach->what;
        EXPECT_EQ(hero.breach->frame, kPlanted + 1);
    }
}

TEST(Sim, AStopEndsEveryHeroAndLeavesNoDataFolderBehind) {
    platform::testsupport::TempFolder folder;
    SimOptions options = Small(3, 1, 3);
    options.tempDir = folder.Path();
    // Three heroes may run at once and each calls the watcher, so the flag they all set must be
    // atomic.
    std::atomic<bool> stop{false};
    options.stop = &stop;
    options.watch = [&stop](engine::GameLoop&) {
        stop = true;
        return true;
    };
    // A stopped simulation throws instead of returning a report that covers only part of the play.
    EXPECT_THROW(Simulate(options), app::sim::SimInterrupted);
    // The heroes' data folders go under this folder and must be removed although Simulate leaves
    // by an exception.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(SimPolicy, UnknownKeysAndWrongValuesFailNamingTheKey) {
    struct Case {
        const char* toml;
        const char* named;
    };
    // The first two cases are a misspelled key and an unknown table; the other three use known
    // keys with values that do not fit. Those three are matched on the key alone, so the rest of
    // their message may change.
    for (const Case& c : {Case{"[sell]\nbackpack_abov = 3\n", "sell.backpack_abov: unknown key"},
                          Case{"[shopping]\nbuy = true\n", "shopping: unknown key"},
                          Case{"[fight]\ngroup = \"toughest\"\n", "fight.group"},
                          Case{"[points]\nstrength = 1.5\n", "points.strength"},
                          Case{"[tower]\nenter = 1\n", "tower.enter"}}) {
        SCOPED_TRACE(c.toml);
        try {
            app::sim::PolicyFromToml(c.toml, "bot.toml");
            // ADD_FAILURE records the failure and lets the loop go on, so one accepted text does
            // not hide the cases after it.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("bot.toml: ") + c.named), std::string::npos)
                << e.what();
        }
    }
}

TEST(SimPolicy, APolicyFileWithAnUnknownKeyStopsTheSimulationNamingFileAndKey) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "bot.toml";
    // The first table is sound, so the reader has to get past it and name the bad key in the
    // second.
    std::ofstream(path) << "[fight]\nauto = true\n[equip]\nattak = 2\n";
    SimOptions options = Small(1, 0.1, 1);
    options.policyFile = path;
    try {
        Simulate(options);
        ADD_FAILURE() << "the policy was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), path + ": equip.attak: unknown key");
    }
}

TEST(SimPolicy, AFileOverlaysTheDefault) {
    const auto policy =
        app::sim::PolicyFromToml("[sell]\nbackpack_above = 7\n[points]\nenergy = 4\n", "p.toml");
    EXPECT_EQ(policy.backpackAbove, 7);
    // Setting one weight must leave the others at their defaults, which is why index 0 is compared
    // with a fresh Policy.
    EXPECT_EQ(policy.attributeWeights[3], 4);
    EXPECT_EQ(policy.attributeWeights[0], app::sim::Policy{}.attributeWeights[0]);
    EXPECT_EQ(policy.ToJson()["sell"]["backpack_above"], 7);
}

TEST(SimReport, PercentilesAreNearestRank) {
    const std::vector<long long> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The rank is the percentage of the count, rounded up: 50 percent of 10 values is rank 5,
    // hence 5, where interpolation would give 5.5. With one value, 0.9 rounds up to rank 1, hence
    // 7. An empty list gives 0.
    EXPECT_EQ(app::sim::Percentile(values, 10), 1);
    EXPECT_EQ(app::sim::Percentile(values, 50), 5);
    EXPECT_EQ(app::sim::Percentile(values, 90), 9);
    EXPECT_EQ(app::sim::Percentile({7}, 90), 7);
    EXPECT_EQ(app::sim::Percentile({}, 50), 0);
}

}  // namespace
