// `sim compare`: a policy against itself differs by nothing (every interval is 0 to 0); a policy that
// never sells holds fewer coins than one that does, with an interval on the same side of 0; the
// intervals come from a fixed seed, so the same reports compare the same; reports of other heroes
// are refused, naming both files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Files.h"
#include "Platform/TempFolder.h"
#include "Sim/SimCommand.h"
#include "Sim/SimCompare.h"
#include "Sim/SimReport.h"

namespace {

using sim::Comparison;
using sim::Report;

// Plays two small simulations or builds a report by hand, compares them, and checks the medians,
// their difference and its interval. The first two tests take their options from Small, whose
// fixed seed and hero count let the heroes of two runs be paired; Of then picks one measure out of
// a compared row. The last test needs no simulation: it changes one field of a copied report at a
// time and reads the refusal.
sim::SimOptions Small(std::uint64_t seed) {
    sim::SimOptions options;
    options.heroes = 6;
    options.hours = 1;
    options.threads = 3;
    options.seed = seed;
    options.quiet = true;
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
    return options;
}

// Returns a reference into `row`, so the comparison must outlive it. A name that no measure has
// throws, which fails the test with the missing name in the message.
const sim::Difference& Of(const sim::ComparedRow& row, const std::string& name) {
    for (const sim::ComparedMeasure& m : row.measures)
        if (m.name == name) return m.difference;
    throw std::runtime_error("no measure " + name + " in " + row.name);
}

TEST(SimCompare, APolicyAgainstItselfDiffersByNothing) {
    Report a = sim::Simulate(Small(5));
    a.source = "a.json";
    const Comparison c = sim::CompareReports(a, a);
    EXPECT_EQ(c.pairs, 6u);
    ASSERT_EQ(c.hours.size(), 1u);
    for (const auto* rows : {&c.hours, &c.summary})
        for (const sim::ComparedRow& row : *rows)
            for (const sim::ComparedMeasure& m : row.measures) {
                SCOPED_TRACE(row.name + " " + m.name);
                // Exact equality, with no tolerance: a report against itself leaves no rounding to
                // allow for.
                EXPECT_EQ(m.difference.difference, 0);
                EXPECT_EQ(m.difference.low, 0);
                EXPECT_EQ(m.difference.high, 0);
                EXPECT_EQ(m.difference.heroes, 6u);
            }
}

TEST(SimCompare, APolicyThatNeverSellsHoldsFewerCoins) {
    platform::testsupport::TempFolder folder;
    const std::string policy = folder / "keep.toml";
    platform::WriteFileAtomically(policy, std::string("[sell]\nbackpack_above = 10000\n"));
    Report a = sim::Simulate(Small(5));
    // Same seed, hours and hero count as `a`, so the policy is the one thing that differs and the
    // pairing is not refused.
    sim::SimOptions keeping = Small(5);
    keeping.policyFile = policy;
    Report b = sim::Simulate(keeping);
    const Comparison c = sim::CompareReports(a, b);
    for (const sim::Difference& d : {Of(c.hours.at(0), "coins"), Of(c.summary.at(0), "coins per hour")}) {
        EXPECT_LT(d.medianB, d.medianA);
        // The sign is B minus A: medians of 100 and 80 would give -20. It is the difference of the
        // two medians, not the median of the heroes' differences.
        EXPECT_EQ(d.difference, d.medianB - d.medianA);
        EXPECT_LE(d.low, d.difference);
        EXPECT_GE(d.high, d.difference);
        EXPECT_LT(d.high, 0) << "the interval should lie below 0";
    }
    // The same reports give the same intervals, and the table shows them as plain numbers.
    EXPECT_EQ(sim::ComparisonToJson(sim::CompareReports(a, b)).dump(), sim::ComparisonToJson(c).dump());
    const std::string table = sim::ComparisonTable(c);
    EXPECT_NE(table.find("coins per hour"), std::string::npos);
    EXPECT_EQ(table.find("e+"), std::string::npos);
}

TEST(SimCompare, ReportsOfOtherHeroesAreRefusedNamingBothFiles) {
    // One record of a two-hero run, so moving it to index 1 still names a hero of that run.
    Report a;
    a.source = "a.json";
    a.heroesTotal = 2;
    a.hours = 1;
    a.seed = 1;
    sim::HeroRecord hero;
    hero.hours.resize(1);
    a.heroes.push_back(hero);
    struct Case {
        const char* name;
        void (*change)(Report&);
        const char* says;
    };
    const Case cases[] = {
        {"another seed", [](Report& b) { b.seed = 2; }, "seed 2 but a.json has 1"},
        {"other hours", [](Report& b) { b.hours = 2; }, "hours 2 but a.json has 1"},
        {"other heroes", [](Report& b) { b.heroesTotal = 3; }, "heroes 3 but a.json has 2"},
        {"no hero in common", [](Report& b) { b.heroes[0].index = 1; }, "have no hero in common"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy each round keeps one case's change out of the next.
        Report b = a;
        b.source = "b.json";
        c.change(b);
        try {
            sim::CompareReports(a, b);
            ADD_FAILURE() << "compared";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("b.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
