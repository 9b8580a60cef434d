// The bot plays what a player plays: it claims its attribute points with the reset and spends them by
// the policy's [points], moves to a new area through the character screen and plays on there, and
// plays days of play, each in the game started anew, with the tower's tries of each new date. A press
// the screen refuses is a bot error, told apart from the game's breaches, with its trail and replay.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Json.h"
#include "Sim/SimCommand.h"
#include "Sim/SimHero.h"
#include "Sim/SimPolicy.h"
#include "Sim/SimReport.h"

namespace {

using platform::Json;
using sim::Report;
using sim::SimOptions;

SimOptions Simulation(int heroes, double hours) {
    SimOptions options;
    options.heroes = heroes;
    options.hours = hours;
    options.threads = 2;
    options.seed = 42;
    options.quiet = true;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    return options;
}

// Plays one hero of seed 42's run with the policy, as a hero of `sim` plays it.
sim::HeroResult PlayOne(double hours, const std::string& policyToml, int index = 0) {
    sim::HeroOptions hero;
    hero.index = index;
    hero.seed = sim::HeroSeed(42, index);
    hero.hours = hours;
    hero.policy = sim::PolicyFromToml(policyToml, "test.toml");
    hero.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    return sim::PlayHero(hero);
}

// The report of one hero's play, under no policy of its own: two of them differ only by the play.
std::string ReportText(const sim::HeroResult& result, double hours) {
    Report report;
    report.heroesTotal = 1;
    report.hours = hours;
    report.seed = 42;
    report.policy = Json::object();
    report.Add(result.record, result.fights, result.towerFloors);
    return sim::ReportToJson(report).dump();
}

long long Count(const sim::HeroRecord& hero, const std::string& action) {
    const auto found = hero.actions.find(action);
    return found == hero.actions.end() ? 0 : found->second;
}

void ExpectNoStop(const sim::HeroRecord& hero) {
    EXPECT_FALSE(hero.breach) << hero.breach->what;
    EXPECT_FALSE(hero.botError) << hero.botError->what;
}

TEST(SimBotPlay, TwoPointsPoliciesPlayDifferentHeroes) {
    const auto strength = PlayOne(3, "[points]\nstrength = 1\ndexterity = 0\nvitality = 0\n");
    const auto vitality = PlayOne(3, "[points]\nstrength = 0\ndexterity = 0\nvitality = 1\n");
    ExpectNoStop(strength.record);
    ExpectNoStop(vitality.record);
    // A hero of level 2 and up has points to claim; each level-up is claimed again.
    EXPECT_GE(Count(strength.record, "ResetAttributes"), 3);
    EXPECT_GT(Count(strength.record, "SpendAttribute"), Count(strength.record, "ResetAttributes"));
    EXPECT_NE(ReportText(strength, 3), ReportText(vitality, 3));
}

// Area 2 opens after some hours; its button takes the hero to the main screen, and the bot plays
// there from it.
TEST(SimBotPlay, AHeroThatOpensAreaTwoMovesThereAndPlaysOn) {
    const Report report = sim::Simulate(Simulation(2, 8));
    int moved = 0;
    for (const sim::HeroRecord& hero : report.heroes) {
        SCOPED_TRACE(hero.index);
        ExpectNoStop(hero);
        EXPECT_EQ(hero.frames, 8u * 3600 * 60);
        const auto reached = hero.areaReachedAt.find(2);
        if (reached == hero.areaReachedAt.end()) continue;
        ++moved;
        EXPECT_GE(Count(hero, "ChooseArea"), 1);
        // Runs go on being won after the move: the hour after it has more than the hour of it.
        const auto hourOfMove = static_cast<std::size_t>(reached->second / 3600);
        ASSERT_LT(hourOfMove + 1, hero.hours.size());
        EXPECT_EQ(hero.hours.back().area, 2);
        EXPECT_GT(hero.hours.back().runsWon, hero.hours[hourOfMove].runsWon + 50);
    }
    EXPECT_GE(moved, 1);
}

// Four hours a day from 09:00: a new hero is at the tower's level within the first day, and every day
// gives it the tower's three tries again, as each start of the game loads the hero on the new date.
TEST(SimBotPlay, DaysOfPlayAcrossThreeMidnightsGiveTheTowerTriesOfEachDay) {
    const std::string days = "[session]\nhours_per_day = 4\nstart = \"09:00\"\n";
    const auto oneDay = PlayOne(4, days);
    const auto fourDays = PlayOne(16, days);
    ExpectNoStop(oneDay.record);
    ExpectNoStop(fourDays.record);
    EXPECT_EQ(Count(oneDay.record, "EnterTower"), 3);
    // The three days after the three midnights: three times the first day's.
    EXPECT_EQ(Count(fourDays.record, "EnterTower") - Count(oneDay.record, "EnterTower"),
              3 * Count(oneDay.record, "EnterTower"));
    // Each day is a start of the game through the save-slot screen.
    EXPECT_EQ(Count(fourDays.record, "ChooseSlot"), 4);
    EXPECT_EQ(fourDays.record.hours.size(), 16u);
}

// Played without a break, past midnight: the reload checks load the hero on the new date, with the
// tower's tries of that date, and that is the same hero.
TEST(SimBotPlay, PlayWithoutABreakGoesPastMidnight) {
    const auto hero = PlayOne(24.5, "");
    ExpectNoStop(hero.record);
    EXPECT_EQ(hero.record.frames, static_cast<std::uint64_t>(24.5 * 3600 * 60));
    EXPECT_EQ(Count(hero.record, "EnterTower"), 6);
}

TEST(SimBotPlay, AWeekOfDaysOfPlayHasNoBreach) {
    const auto hero = PlayOne(14, "[session]\nhours_per_day = 2\nstart = \"20:30\"\n");
    ExpectNoStop(hero.record);
    EXPECT_EQ(Count(hero.record, "ChooseSlot"), 7);
}

TEST(SimBotPlay, SessionKeysAreCheckedByName) {
    EXPECT_EQ(sim::PolicyFromToml("[session]\nstart = \"07:05\"\n", "p.toml").dayStartMinutes, 7 * 60 + 5);
    for (const char* bad : {"[session]\nstart = \"7:05\"\n", "[session]\nstart = \"24:00\"\n",
                            "[session]\nhours_per_day = 21\n", "[session]\nhours_per_day = -1\n"}) {
        SCOPED_TRACE(bad);
        try {
            sim::PolicyFromToml(bad, "p.toml");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("p.toml: session."), std::string::npos) << e.what();
        }
    }
}

// The command tells a bot error as it tells a breach, apart by name, with the line that replays it,
// and exits 1 for it.
TEST(SimBotPlay, TheCommandPrintsABotErrorWithItsReplayLineAndExitsOne) {
    SimOptions options = Simulation(2, 0.5);
    options.plant = sim::Plant::MissingControl;
    options.plantFromHour = 1;
    testing::internal::CaptureStdout();
    const int code = sim::RunSimCommand(options, sim::SimPages{});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find(") stopped by a bot error in hour 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("stopped by a breach"), std::string::npos) << out;
    EXPECT_NE(out.find("] press @NoSuchControl\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  replay: gloomhold sim --replay "), std::string::npos) << out;
}

// A press of a control no screen has: the bot's error, not the game's, with the trail that led to
// it, and the same again when replayed from its seed.
TEST(SimBotPlay, APlantedBotErrorIsReportedAsOneWithItsReplay) {
    SimOptions options = Simulation(2, 0.5);
    options.plant = sim::Plant::MissingControl;
    options.plantFromHour = 1;
    const Report report = sim::Simulate(options);
    const sim::HeroRecord& hero = report.heroes.at(1);
    EXPECT_FALSE(hero.breach) << hero.breach->what;
    ASSERT_TRUE(hero.botError);
    EXPECT_NE(hero.botError->what.find("NoSuchControl"), std::string::npos) << hero.botError->what;
    ASSERT_FALSE(hero.botError->lastActions.empty());
    EXPECT_NE(hero.botError->lastActions.back().find("press @NoSuchControl"), std::string::npos);
    EXPECT_EQ(hero.botError->frame, hero.frames);
    EXPECT_NE(sim::SummaryTable(report).find("\nbot errors: 2\n"), std::string::npos);
    EXPECT_NE(sim::SummaryTable(report).find("\nbreaches: 0\n"), std::string::npos);

    SimOptions replay = options;
    replay.replay = hero.seed;
    const Report again = sim::Simulate(replay);
    ASSERT_EQ(again.heroes.size(), 1u);
    ASSERT_TRUE(again.heroes[0].botError);
    EXPECT_EQ(again.heroes[0].botError->frame, hero.botError->frame);
    EXPECT_EQ(again.heroes[0].botError->lastActions, hero.botError->lastActions);

    // The report's file form reads back to the same report, and the reader holds a bot error to a
    // breach's bounds.
    const std::string text = sim::ReportToJson(report).dump(1);
    EXPECT_EQ(sim::ReportToJson(sim::ReportFromText(text, "run.json")).dump(1), text);
    struct Case {
        const char* change;
        const char* says;
    };
    const Case cases[] = {
        {"frame", "heroRecords[1].botError.frame: "},
        {"both", "heroRecords[1].botError: a hero stopped by a breach has no bot error as well"},
        {"missing", "heroRecords[1]: no \"botError\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Json j = sim::ReportToJson(report);
        Json& record = j["heroRecords"][1];
        if (std::string(c.change) == "frame") record["botError"]["frame"] = 5;
        if (std::string(c.change) == "both") record["breach"] = record["botError"];
        if (std::string(c.change) == "missing") record.erase("botError");
        try {
            sim::ReportFromText(j.dump(), "run.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("run.json: ") + c.says), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
