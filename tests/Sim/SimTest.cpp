// The balance simulator: a small simulation passes its checks, its report does not depend on the
// threads or on shards merged, a planted loss of an item is caught and replays from its seed, a
// counter planted below zero is caught on the next frame, and a policy with a key it does not know is
// refused by name. A hero's data folder is held in memory (nothing reaches the disk) unless one on
// disk is asked for, and the report is the same either way.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Platform/Files.h"
#include "Platform/TempFolder.h"
#include "Save/PlayerSaveData.h"
#include "Sim/SimCommand.h"
#include "Sim/SimHero.h"
#include "Sim/SimPolicy.h"
#include "Sim/SimReport.h"

namespace {

using GlobalClass::PlayerData;
using sim::MergeReports;
using sim::Report;
using sim::ReportFromJson;
using sim::ReportToJson;
using sim::SimOptions;
using sim::Simulate;

// The seed is fixed, so two calls with the same heroes and hours describe the same simulation
// whatever the threads. The tests that compare whole reports rely on that and change only the one
// option they are about.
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

// Serialises the whole report, so one string comparison covers every field the JSON carries.
// Anything that varies from run to run, such as a wall-clock time, would break the equality tests
// if it were written there.
std::string Text(const Report& report) {
    return ReportToJson(report).dump();
}

TEST(Sim, SmallSimulationPlaysEveryHourWithoutBreach) {
    const Report report = Simulate(Small(3, 2, 2));
    ASSERT_EQ(report.heroes.size(), 3u);
    for (const auto& hero : report.heroes) {
        SCOPED_TRACE(hero.index);
        // The streamed message is evaluated only when the expectation fails, that is when there is
        // a breach to dereference.
        EXPECT_FALSE(hero.breach) << hero.breach->what;
        // This has to be an ASSERT, because the lines below index hours[1].
        ASSERT_EQ(hero.hours.size(), 2u);
        // Two hours at sixty frames a second make 2 * 3600 * 60 = 432000 frames; a hero stopped
        // early would show fewer.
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

// One thread plays the three heroes in turn while three threads may finish them in any order, so
// neither the thread count nor the finishing order may leave a trace in the report.
TEST(Sim, ReportIsTheSameWhateverTheThreads) {
    const std::string one = Text(Simulate(Small(3, 0.5, 1)));
    const std::string three = Text(Simulate(Small(3, 0.5, 3)));
    EXPECT_EQ(one, three);
}

TEST(Sim, TwoShardsMergeIntoTheWholeReport) {
    const std::string whole = Text(Simulate(Small(3, 0.5, 2)));
    SimOptions first = Small(3, 0.5, 2), second = Small(3, 0.5, 2);
    first.shard = "1/2";
    second.shard = "2/2";
    // Through the files' form, as `sim merge` reads them.
    const Report a = ReportFromJson(ReportToJson(Simulate(first)), "a.json");
    // Three heroes do not divide evenly into two shards, so the sizes are checked only as a sum.
    const Report b = ReportFromJson(ReportToJson(Simulate(second)), "b.json");
    EXPECT_EQ(a.heroes.size() + b.heroes.size(), 3u);
    // The shards are handed over in reverse, so the merge has to restore the heroes' order itself
    // to match the whole run's text.
    EXPECT_EQ(Text(MergeReports({b, a})), whole);
}

TEST(Sim, MergeRefusesReportsOfAnotherSimulationOrTheSameHeroTwice) {
    SimOptions first = Small(2, 0.1, 1);
    first.shard = "1/2";
    const Report a = Simulate(first);
    SimOptions other = first;
    other.seed = 43;
    EXPECT_THROW(MergeReports({a, Simulate(other)}), std::runtime_error);
    // Merging a report with itself would count its heroes twice, so it must throw rather than drop
    // or double them.
    EXPECT_THROW(MergeReports({a, a}), std::runtime_error);
}

// Planted behind the game's back after a run's save: an item gone from the backpack, and the slot
// put back to the save before (the reload check must see that the file is not the hero in play).
TEST(Sim, APlantedFaultIsCaughtAndReplaysFromItsSeed) {
    // The field `says` is a part of the breach's message, not all of it: the byte position that
    // follows "at byte " is left open.
    struct Case {
        const char* name;
        sim::HeroOptions::Plant plant;
        const char* says;
    };
    const Case cases[] = {
        {"a lost item", sim::HeroOptions::Plant::LostItem, "was lost"},
        {"an older save", sim::HeroOptions::Plant::OlderSave,
         "the save does not reload to an equal hero: at byte "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options = Small(2, 0.5, 2);
        options.plant = c.plant;
        options.plantFromHour = 1;
        const Report report = Simulate(options);
        // The second hero is taken so that the replay below has to work from that hero's own seed,
        // not simply from the first one of the run.
        const auto& hero = report.heroes.at(1);
        // Without a breach the failure message falls back on the bot's error, if there is one, to
        // tell why the hero never got to the fault.
        ASSERT_TRUE(hero.breach) << (hero.botError ? hero.botError->what : "no bot error either");
        EXPECT_NE(hero.breach->what.find(c.says), std::string::npos) << hero.breach->what;
        // Hours in a breach count from 1: this run lasts only half an hour, and its fault still
        // lies in hour 1.
        EXPECT_EQ(hero.breach->hour, 1);
        EXPECT_FALSE(hero.breach->lastActions.empty());
        // The full half hour would be 30 * 60 * 60 = 108000 frames, so fewer shows that the breach
        // ended the hero's play.
        EXPECT_LT(hero.frames, 30u * 60 * 60);

        // The copy keeps the plant and its hour, so the replay meets the same fault. Setting
        // `replay` to a hero's seed plays that hero alone, which is why the result holds one hero,
        // and frame, message and last actions must all match.
        SimOptions replay = options;
        replay.replay = hero.seed;
        const Report again = Simulate(replay);
        ASSERT_EQ(again.heroes.size(), 1u);
        ASSERT_TRUE(again.heroes[0].breach);
        EXPECT_EQ(again.heroes[0].breach->frame, hero.breach->frame);
        EXPECT_EQ(again.heroes[0].breach->what, hero.breach->what);
        EXPECT_EQ(again.heroes[0].breach->lastActions, hero.breach->lastActions);
    }
}

TEST(Sim, AWatcherSeesEveryFrameAndMayEndThePlay) {
    SimOptions options = Small(1, 1, 1);
    options.replay = 99;
    std::uint64_t seen = 0;
    options.watch = [&seen](engine::GameLoop& loop) {
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which does not compile in a
        // lambda that returns bool.
        EXPECT_NE(loop.CurrentScene(), nullptr);
        // True keeps the play going. Calls 1 to 599 return true and call 600 returns false, so the
        // hero ends with exactly 600 frames, and ending this way is not a breach.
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
    // The name is also expected output: the breach's message must start with it, as in "coins went
    // negative: -".
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // The gains are worked out from the current amount so that the total ends at -5 whatever the
    // bot has earned by then: with 120 coins held, the gain is -125.
    const Case cases[] = {
        {"tower tries", [] { PlayerData::PlayerOtherInfo().TrialTowerTimes = -1; }},
        {"fights of the run", [] { GlobalData::readinessIndex() = -3; }},
        {"kill count", [] { GlobalData::setKillCount(-1000); }},
        {"coins", [] { PlayerData::GainCoins(-PlayerData::Coins() - 5); }},
        {"experience", [] { PlayerData::GainExperience(-PlayerData::CurrentExp() - 5); }},
        {"run experience", [] { GlobalData::GetTotalExperience(-GlobalData::TotalExperience() - 5); }},
        {"run coins", [] { GlobalData::GetCurrentCoins(-GlobalData::CurrentCoins() - 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimOptions options = Small(1, 1, 1);
        options.replay = 7;
        options.watch = [&c](engine::GameLoop& loop) {
            if (loop.Clock().frame == kPlanted) c.plant();
            return true;
        };
        const Report report = Simulate(options);
        const auto& hero = report.heroes.at(0);
        ASSERT_TRUE(hero.breach);
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" check; the minus sign proves the reported value is negative, and its digits are
        // left open.
        EXPECT_EQ(hero.breach->what.rfind(std::string(c.name) + " went negative: -", 0), 0u)
            << hero.breach->what;
        EXPECT_EQ(hero.breach->frame, kPlanted + 1);
    }
}

TEST(Sim, AStopEndsEveryHeroAndLeavesNoDataFolderBehind) {
    platform::testsupport::TempFolder folder;
    SimOptions options = Small(3, 1, 3);
    options.tempDir = folder.Path();
    // Atomic, because the watcher may set it from several heroes' threads while the simulation
    // reads it.
    std::atomic<bool> stop{false};
    options.stop = &stop;
    options.watch = [&stop](engine::GameLoop&) {
        stop = true;
        // The watcher itself asks to go on, so it is the stop flag that ends the heroes.
        return true;
    };
    // A stopped simulation throws instead of returning a partial report, and the data folders must
    // be gone by the time the exception arrives here.
    EXPECT_THROW(Simulate(options), sim::SimInterrupted);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// The names of heroes' data folders made on disk in `folders`.
std::set<std::string> SimFoldersIn(const std::vector<std::string>& folders) {
    std::set<std::string> found;
    for (const std::string& folder : folders) {
        // With an error code, a folder that is missing or unreadable, such as /dev/shm on some
        // systems, adds nothing instead of throwing. Each folder gets a fresh one, so a failure
        // does not end the search of the next.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().starts_with("gloomhold-sim-")) found.insert(it->path());
    }
    return found;
}

// Looked at by the watcher while the hero plays, once its slot has been saved.
struct SeenWhilePlaying {
    std::string dataFolder;
    bool saveOnDisk = false;
    std::string saveTime;
    std::set<std::string> simFolders;
};

TEST(Sim, AHerosDataFolderIsHeldInMemoryAndNothingReachesTheDisk) {
    platform::testsupport::TempFolder tmp;
    const char* tmpBefore = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned. An empty optional means
    // the variable was not set, so it is unset again afterwards rather than left as an empty
    // string.
    const std::optional<std::string> savedTmp =
        tmpBefore ? std::optional<std::string>(tmpBefore) : std::nullopt;
    ::setenv("TMPDIR", tmp.Path().c_str(), 1);
    // Built after TMPDIR has changed, so the system's temporary path follows the new value.
    const std::vector<std::string> watched = {"/dev/shm", tmp.Path(), std::filesystem::temp_directory_path()};
    // Folders that other runs left or are using are noted first, so only a change counts against
    // this hero.
    const std::set<std::string> before = SimFoldersIn(watched);

    SimOptions options = Small(1, 0.25, 1);
    std::optional<SeenWhilePlaying> seen;
    options.watch = [&](engine::GameLoop&) {
        const std::string save = engine::Folders::Data() + "/playerdata_1.sav";
        // Looks once, at the first frame where the save exists for the platform's file layer. The
        // check on the real disk below must then disagree, which is what shows that the save is
        // held in memory.
        if (seen || !platform::FileExists(save)) return true;
        std::error_code ec;
        seen = SeenWhilePlaying{engine::Folders::Data(), std::filesystem::exists(save, ec),
                                GlobalClass::PlayerSaveData::GetSaveTime(1), SimFoldersIn(watched)};
        return true;
    };
    const Report report = Simulate(options);
    // The environment is restored before the ASSERT below, which would leave the test early and
    // pass the changed TMPDIR on to later tests.
    if (savedTmp) {
        ::setenv("TMPDIR", savedTmp->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    ASSERT_TRUE(seen) << "the hero never saved";
    EXPECT_FALSE(report.heroes.at(0).breach);
    EXPECT_FALSE(seen->saveOnDisk) << seen->dataFolder;
    EXPECT_EQ(seen->simFolders, before);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
    // The save-slot screen's time text: the world's virtual clock, which starts on 2026-01-01.
    EXPECT_EQ(seen->saveTime.substr(0, 11), "2026-01-01 ") << seen->saveTime;
}

TEST(Sim, DataFoldersOnDiskGiveTheSameReportAndAreRemoved) {
    const SimOptions inMemory = Small(2, 0.5, 2);
    platform::testsupport::TempFolder folder;
    SimOptions onDisk = inMemory;
    onDisk.tempDir = folder.Path();
    std::atomic<bool> savedThere{false};
    onDisk.watch = [&](engine::GameLoop&) {
        const std::string save = engine::Folders::Data() + "/playerdata_1.sav";
        // Both conditions are needed: the hero's folder lies under the one asked for, and the
        // standard library, which bypasses the platform's file layer, finds a regular file there.
        if (engine::Folders::Data().starts_with(folder.Path()) && std::filesystem::is_regular_file(save))
            savedThere = true;
        return true;
    };
    // Equal text also means that the report may not mention where the data folders were.
    EXPECT_EQ(Text(Simulate(onDisk)), Text(Simulate(inMemory)));
    EXPECT_TRUE(savedThere) << "the heroes' saves were not on disk in " << folder.Path();
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(SimPolicy, UnknownKeysAndWrongValuesFailNamingTheKey) {
    struct Case {
        const char* toml;
        const char* named;
    };
    // The expected text covers what follows the file name. An unknown section is reported as
    // itself, not by the key inside it; for a wrong value only the key is checked, so the rest of
    // the wording may change.
    for (const Case& c : {Case{"[sell]\nbackpack_abov = 3\n", "sell.backpack_abov: unknown key"},
                          Case{"[shopping]\nbuy = true\n", "shopping: unknown key"},
                          Case{"[fight]\ngroup = \"toughest\"\n", "fight.group"},
                          Case{"[points]\nstrength = 1.5\n", "points.strength"},
                          Case{"[tower]\nenter = 1\n", "tower.enter"}}) {
        SCOPED_TRACE(c.toml);
        try {
            sim::PolicyFromToml(c.toml, "bot.toml");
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
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // simulation reads it.
    std::ofstream(path) << "[fight]\nauto = true\n[equip]\nattak = 2\n";
    SimOptions options = Small(1, 0.1, 1);
    options.policyFile = path;
    try {
        Simulate(options);
        ADD_FAILURE() << "the policy was accepted";
    } catch (const std::runtime_error& e) {
        // The whole message is compared, so nothing may be wrapped around the path and key on the
        // way out of Simulate.
        EXPECT_EQ(std::string(e.what()), path + ": equip.attak: unknown key");
    }
}

TEST(SimPolicy, AFileOverlaysTheDefault) {
    const auto policy = sim::PolicyFromToml("[sell]\nbackpack_above = 7\n[points]\nenergy = 4\n", "p.toml");
    EXPECT_EQ(policy.backpackAbove, 7);
    // Index 3 is the weight that `energy` sets; index 0 was not named in the file and must keep
    // the default policy's value.
    EXPECT_EQ(policy.attributeWeights[3], 4);
    EXPECT_EQ(policy.attributeWeights[0], sim::Policy{}.attributeWeights[0]);
    EXPECT_EQ(policy.ToJson()["sell"]["backpack_above"], 7);
}

TEST(SimReport, PercentilesAreNearestRank) {
    const std::vector<long long> values{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Nearest rank takes the value at position p * n / 100, rounded up and counted from 1, and
    // never interpolates: for ten values p50 is the 5th, so 5 and not 5.5. For the single value
    // below, 0.9 rounds up to the 1st.
    EXPECT_EQ(sim::Percentile(values, 10), 1);
    EXPECT_EQ(sim::Percentile(values, 50), 5);
    EXPECT_EQ(sim::Percentile(values, 90), 9);
    EXPECT_EQ(sim::Percentile({7}, 90), 7);
    // An empty list has no rank to take and gives 0.
    EXPECT_EQ(sim::Percentile({}, 50), 0);
}

}  // namespace
