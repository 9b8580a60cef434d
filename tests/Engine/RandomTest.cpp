// The random service's scripted draws: boundary tests hand it the values a rule must see, in the
// order the rule draws them, and get a clear failure when that order or a range does not hold.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Engine/Random.h"

namespace {

using engine::Random;
using engine::ScriptedDraws;

TEST(ScriptedDraws, EachCallTakesTheNextValueOfItsKind) {
    Random::Seed(3);
    ScriptedDraws draws{{49.999f, 101.f, 0, 99, 0.2, 0.0}};
    EXPECT_EQ(Random::Range(0.f, 101.f), 49.999f);
    EXPECT_EQ(Random::Range(0.f, 101.f), 101.f) << "the float roll's upper end is a possible draw";
    EXPECT_EQ(Random::Range(0, 100), 0);
    EXPECT_EQ(Random::Range(0, 100), 99);
    EXPECT_EQ(Random::Value(), 0.2);
    EXPECT_EQ(Random::Value(), 0.0);
    EXPECT_EQ(draws.Used(), 6u);
    EXPECT_EQ(draws.Remaining(), 0u);
}

TEST(ScriptedDraws, OnceSpentTheSeededStreamGoesOnWhereItStood) {
    Random::Seed(11);
    std::vector<double> plain;
    for (int i = 0; i < 3; ++i)
        plain.push_back(Random::Value());

    Random::Seed(11);
    {
        ScriptedDraws draws{{0.5, 7}};
        EXPECT_EQ(Random::Value(), 0.5);
        EXPECT_EQ(Random::Range(0, 10), 7);
        // Spent: these come from the stream, which the scripted draws did not advance.
        for (double expected : plain)
            EXPECT_EQ(Random::Value(), expected);
    }
    Random::Seed(11);
    EXPECT_EQ(Random::Value(), plain[0]) << "the script ends with its owner";
}

TEST(ScriptedDraws, AValueOfTheWrongKindOrOutsideTheCallsRangeFails) {
    struct Case {
        const char* name;
        ScriptedDraws::Draw draw;
        void (*call)();
    };
    const Case cases[] = {
        {"an int for a float roll", 3, [] { Random::Range(0.f, 7.f); }},
        {"a float for an int draw", 3.f, [] { Random::Range(0, 7); }},
        {"a float for a unit draw", 0.5f, [] { Random::Value(); }},
        {"below a float roll", -0.5f, [] { Random::Range(0.f, 7.f); }},
        {"above a float roll", 7.5f, [] { Random::Range(0.f, 7.f); }},
        {"an int draw's excluded end", 100, [] { Random::Range(0, 100); }},
        {"below an int draw", 2, [] { Random::Range(3, 13); }},
        {"a unit draw of 1", 1.0, [] { Random::Value(); }},
        {"a negative unit draw", -0.1, [] { Random::Value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDraws draws{{c.draw}};
        EXPECT_THROW(c.call(), std::logic_error);
    }
}

TEST(ScriptedDraws, AnEmptyIntRangeTakesNoDraw) {
    // Range(a, b) with b <= a is a without drawing, so a script for it would be a script out of step.
    ScriptedDraws draws{{4}};
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(draws.Remaining(), 1u);
    EXPECT_EQ(Random::Range(0, 5), 4);
}

TEST(ScriptedDraws, OnlyOneScriptRunsAtATime) {
    ScriptedDraws first{{1}};
    EXPECT_THROW(ScriptedDraws({2}), std::logic_error);
    EXPECT_EQ(Random::Range(0, 5), 1) << "the first script is still in charge";
}

}  // namespace
