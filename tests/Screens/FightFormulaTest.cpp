// The arithmetic of one blow: damage with its precision rules, hit and block chances, steals,
// counter-damage and the cooldown helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Engine/Random.h"
#include "Model/SkillData.h"
#include "Screens/FightFormula.h"

namespace {

using screens::AttackHitFightformula;
using screens::Blokformula;
using screens::Fightformula;

// Checks the formulas behind one blow in three ways: tables of exact results, long runs whose
// counts must lie near the expected chance, and scripted draws that put a comparison right on its
// edge. The tables pin down where a value is cut to a whole number and which steps are in single
// precision, since either can move the result by a point. The formulas take their random numbers
// from one shared generator, which is seeded before each test.
class FightFormulaTest : public ::testing::Test {
protected:
    // A fixed seed gives the counting tests the same draws on each run, so they cannot fail now
    // and then by chance.
    void SetUp() override { engine::Random::Seed(11); }

    // The hero's own copy of a catalog skill, learned to `level`.
    static SkillData Skill(int id, int level) {
        // The level is set on a copy, which leaves the catalog's own entry as it was for the next
        // case.
        SkillData skill = *SkillManager::Skills().At(std::to_string(id));
        skill.CurrentSkillLevel = level;
        return skill;
    }
};

// Rates that make a blow never critical (below 0) or always critical (99 or more above the resistance).
constexpr float kNever = 0;
// Against the resistance of 5 used below, 104 leaves 99, the highest integer drawn, while a rate
// of 0 leaves -5, under the lowest.
constexpr float kAlways = 104;

// The result is cut once, at the end. Defence 31 at level 1 takes 31 / 931 of the attack, so 10
// becomes 9.67 and is cut to 9. The critical is 9.67 x 1.5 = 14.5, cut to 14; cutting before the
// factor would give 9 x 1.5 = 13.5 and so 13. The skill with ratio 0.44 likewise gives 13.9, not
// 12.96.
TEST_F(FightFormulaTest, DamageFollowsDefenceLevelReductionsAndCriticals) {
    struct Case {
        const char* name;
        float attack, defense, pdr, skillPdr, critRate;
        int defenderLevel;
        // Left empty, the blow is struck without a skill: the formula gets a null pointer, and
        // skillPdr then counts for nothing.
        std::optional<std::pair<int, int>> skill;  // id, level
        int expected;
    };
    const Case cases[] = {
        {"defence 31 at level 1 (9.67)", 10, 31, 0, 0, kNever, 1, {}, 9},
        {"the same, critical at 150 (14.5)", 10, 31, 0, 0, kAlways, 1, {}, 14},
        {"no defence", 6, 0, 0, 0, kNever, 1, {}, 6},
        {"no defence, critical", 6, 0, 0, 0, kAlways, 1, {}, 9},
        {"defence 50 at level 10 (5.86)", 6, 50, 0, 0, kNever, 10, {}, 5},
        {"skill ratio 0.44 (13.9)", 10, 31, 0, 0, kNever, 1, std::pair{1, 1}, 13},
        {"a row with ratio 0 counts 1", 10.5f, 0, 0, 0, kNever, 1, std::pair{3, 1}, 10},
        {"skill 1 at level 10: its own row, 1.80 (18.9)", 10.5f, 0, 0, 0, kNever, 1, std::pair{1, 10}, 18},
        {"skill 1 at level 11: 1.84 (19.32)", 10.5f, 0, 0, 0, kNever, 1, std::pair{1, 11}, 19},
        {"skill 2 at level 2: 1.22, never skill 1's 1.48", 10.5f, 0, 0, 0, kNever, 1, std::pair{2, 2}, 12},
        {"skill 1 at level 2: 1.48 (15.54)", 10.5f, 0, 0, 0, kNever, 1, std::pair{1, 2}, 15},
        {"a level without a row: ratio 1", 10.5f, 0, 0, 0, kNever, 1, std::pair{1, 15}, 10},
        {"PDR 100 takes everything", 10, 31, 100, 0, kAlways, 1, {}, 0},
        {"PDR 25", 100, 0, 25, 0, kNever, 1, {}, 75},
        {"skill PDR without a skill counts 0", 100, 0, 0, 50, kNever, 1, {}, 100},
        {"skill PDR with a skill", 100, 0, 0, 50, kNever, 1, std::pair{3, 1}, 50},
        {"a negative result truncates toward zero", 10, 0, 150, 0, kNever, 1, {}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SkillData> skill;
        if (c.skill) skill = Skill(c.skill->first, c.skill->second);
        // 150 is the critical damage in percent, 5 the resistance and 99 the attacker's level,
        // which has no effect on the result.
        EXPECT_EQ(Fightformula(c.attack, c.defense, c.pdr, c.skillPdr, c.critRate, 150, 5, 99,
                               c.defenderLevel, skill ? &*skill : nullptr),
                  c.expected);
    }
}

// Both expected values sit exactly on a whole number, so a change of type in one step shows as a
// lost point: 179 for 180, or 107 for 108.
TEST_F(FightFormulaTest, TheProductIsDoubleButItsFactorsAndItsResultAreSingle) {
    // 1 + 0.8f is 1.79999995 in single precision; times 100 in double that would be 179.9999952, cut
    // to 179, but the ratio times the attack is a single-precision product: exactly 180.
    const SkillData skill = Skill(1, 10);
    EXPECT_EQ(Fightformula(100, 0, 0, 0, kNever, 150, 5, 1, 1, &skill), 180);
    // (1 - 175 / 1075) x 129 is 108, which double arithmetic misses by a hair (107.99999999999999);
    // the product is rounded to single precision before the cut.
    EXPECT_EQ(Fightformula(129, 175, 0, 0, kNever, 150, 5, 1, 1, nullptr), 108);
}

TEST_F(FightFormulaTest, TheAttackersLevelDoesNotMatter) {
    for (int attackerLevel : {0, 1, 49, 1000}) {
        SCOPED_TRACE(attackerLevel);
        EXPECT_EQ(Fightformula(10, 31, 0, 0, kNever, 150, 5, attackerLevel, 1, nullptr), 9);
    }
}

TEST_F(FightFormulaTest, CriticalChanceIsTheRateAboveTheResistanceInPercentPlusOne) {
    struct Case {
        float critRate;
        double expected;
    };
    constexpr int kDraws = 20000;
    // With integers from 0 to 99 drawn, a rate of 10 leaves 5 and is reached by 0 to 5, six in a
    // hundred. 4.9 leaves -0.1, which not even 0 reaches; 103.9 leaves 98.9, which 99 alone
    // exceeds.
    for (const Case& c : {Case{5, 0.01}, Case{10, 0.06}, Case{4.9f, 0}, Case{103.9f, 0.99}}) {
        SCOPED_TRACE(c.critRate);
        int criticals = 0;
        for (int i = 0; i < kDraws; ++i)
            criticals += Fightformula(100, 0, 0, 0, c.critRate, 150, 5, 1, 1, nullptr) == 150;
        // Five standard deviations are allowed. For the rate of 5 that is 200 criticals, give or
        // take about 71. The 1 added below keeps some room where the expected chance, and with it
        // the deviation, is 0.
        const double sd = std::sqrt(kDraws * c.expected * (1 - c.expected));
        EXPECT_NEAR(criticals, kDraws * c.expected, 5 * sd + 1);
    }
}

TEST_F(FightFormulaTest, ABlowIsCriticalExactlyWhenTheRateAboveTheResistanceReachesTheDrawnInteger) {
    struct Case {
        float rate, resistance;
        int drawn;
        bool critical;
    };
    // The rate is not rounded before it is compared: 10.5 against 5 leaves 5.5, which reaches a
    // drawn 5 but not a 6.
    for (const Case& c :
         {Case{5, 5, 0, true}, Case{5, 5, 1, false}, Case{10, 5, 5, true}, Case{10, 5, 6, false},
          Case{10.5f, 5, 5, true}, Case{10.5f, 5, 6, false}, Case{4.9f, 5, 0, false}, Case{104, 5, 99, true},
          Case{103.9f, 5, 99, false}, Case{0, 5, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " against " + std::to_string(c.resistance) + ", drawn " +
                     std::to_string(c.drawn));
        // The script must stand before the blow is struck, and is made anew for each case so that
        // no draw is left over for the next.
        engine::ScriptedDraws draws{{c.drawn}};
        EXPECT_EQ(Fightformula(100, 0, 0, 0, c.rate, 150, c.resistance, 1, 1, nullptr),
                  c.critical ? 150 : 100);
        EXPECT_EQ(draws.Remaining(), 0u) << "one integer draw per blow";
    }
}

TEST_F(FightFormulaTest, HitAndBlockTestsCompareTheirChanceWithTheDrawStrictly) {
    // Equal levels hit with 0.95: a draw of 0.95 itself misses. A block rate of 50 lets a blow
    // through only above 0.5. The draw is compared in single precision.
    struct Case {
        const char* name;
        double draw;
        bool hits, through;
    };
    for (const Case& c :
         {Case{"low", 0.0, true, false}, Case{"just below the half", 0.49999, true, false},
          Case{"the half", 0.5, true, false}, Case{"just above the half", 0.50001, true, true},
          Case{"just below 0.95", 0.94999, true, true}, Case{"0.95", 0.95, false, true},
          Case{"rounds up to 0.95", 0.95000000001, false, true}}) {
        SCOPED_TRACE(c.name);
        // The value is listed twice because the hit test and the block test each take a draw of
        // their own.
        engine::ScriptedDraws draws{{c.draw, c.draw}};
        // A draw below the chance hits, so 0.95 itself misses. 0.95000000001 becomes the same
        // single-precision number as 0.95 and misses too.
        EXPECT_EQ(AttackHitFightformula(0, 7, 0, 7), c.hits);
        EXPECT_EQ(Blokformula(50), c.through);
    }
}

TEST_F(FightFormulaTest, HitChanceDependsOnTheLevelsOnly) {
    struct Case {
        float attacker, defender, chance;
    };
    // The chance is 0.95 x 2 x attacker / (attacker + defender), kept between 0.05 and 0.95. 10
    // against 1 would be about 1.73 and is held at 0.95; 1 against 100 would be about 0.019 and is
    // raised to 0.05. 0 against 0 has no quotient and counts as equal levels.
    for (const Case& c : {Case{1, 1, 0.95f}, Case{0, 0, 0.95f}, Case{1, 10, 0.95f * 2 / 11},
                          Case{5, 10, 0.95f * 10 / 15}, Case{10, 1, 0.95f}, Case{1, 100, 0.05f}}) {
        SCOPED_TRACE(std::to_string(c.attacker) + " against " + std::to_string(c.defender));
        EXPECT_FLOAT_EQ(screens::HitChance(c.attacker, c.defender), c.chance);
    }
    EXPECT_NEAR(screens::HitChance(1, 10), 0.173f, 0.0005f);
    EXPECT_NEAR(screens::HitChance(5, 10), 0.633f, 0.0005f);
}

TEST_F(FightFormulaTest, HitTestsLandAtTheirChance) {
    struct Case {
        float attacker, defender;
        double chance;
    };
    constexpr int kDraws = 20000;
    for (const Case& c : {Case{0, 0, 0.95}, Case{1, 10, 0.1727}, Case{5, 10, 0.6333}, Case{10, 1, 0.95}}) {
        SCOPED_TRACE(std::to_string(c.attacker) + " against " + std::to_string(c.defender));
        int hits = 0;
        // The 9999 and -9999 passed beside the levels are there to show that they do not move the
        // chance, however far apart they are.
        for (int i = 0; i < kDraws; ++i)
            hits += AttackHitFightformula(9999, c.attacker, -9999, c.defender);
        const double sd = std::sqrt(kDraws * c.chance * (1 - c.chance));
        EXPECT_NEAR(hits, kDraws * c.chance, 5 * sd);
    }
}

TEST_F(FightFormulaTest, BlockRateIsTheBlockChanceInPercent) {
    constexpr int kDraws = 20000;
    int through0 = 0, through100 = 0, through50 = 0, throughHands = 0;
    // The test returns true for a blow that gets through, so these sums count the blows not
    // blocked.
    for (int i = 0; i < kDraws; ++i) {
        through0 += Blokformula(0);
        through100 += Blokformula(100);
        through50 += Blokformula(50);
        throughHands += Blokformula(0.05f);
    }
    EXPECT_EQ(through0, kDraws) << "0 never blocks";
    EXPECT_EQ(through100, 0) << "100 always blocks";
    EXPECT_NEAR(through50, kDraws / 2, 5 * std::sqrt(kDraws * 0.25));
    // The hands' 0.05 is 0.05 percent: about 10 blocks in 20000, not 1000.
    EXPECT_GE(throughHands, kDraws - 40);
}

// The rate is cut to whole hundreds before it multiplies the damage: 250 of 10 is 2 x 10 = 20, not
// 25. 9 of 250 comes to 0 and is raised to 1, and so is 5 of 0, a blow that did no damage. The
// minimum holds only for a rate above 0.
TEST_F(FightFormulaTest, StealsTakeTheRatesWholeHundredsButAtLeastOnePoint) {
    struct Case {
        float rate;
        int damage, expected;
    };
    for (const Case& c : {Case{9, 250, 1}, Case{150, 40, 40}, Case{5, 0, 1}, Case{250, 10, 20},
                          Case{0, 100, 0}, Case{-5, 100, 0}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " of " + std::to_string(c.damage));
        EXPECT_EQ(screens::StealAmount(c.rate, c.damage), c.expected);
    }
}

// Cut as the steals are, but 0 stays 0: 20 of 7 gives nothing where a steal would give 1. 199.9 of
// 3 still counts one hundred, so 3.
TEST_F(FightFormulaTest, CounterDamageTakesTheRatesWholeHundredsWithNoMinimum) {
    struct Case {
        float rate;
        int damage, expected;
    };
    for (const Case& c :
         {Case{20, 7, 0}, Case{200, 7, 14}, Case{100, 0, 0}, Case{0, 7, 0}, Case{199.9f, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " of " + std::to_string(c.damage));
        EXPECT_EQ(screens::CounterDamage(c.rate, c.damage), c.expected);
    }
}

TEST_F(FightFormulaTest, DamageRollsStayInsideTheClosedRange) {
    // Start values far outside the range, so that the first roll replaces both.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        const float roll = screens::DamageRoll(2.6f, 9.1f);
        low = std::min(low, roll);
        high = std::max(high, roll);
    }
    EXPECT_GE(low, 2.6f);
    EXPECT_LE(high, 9.1f);
    // An even spread puts about 77 of the 5000 rolls into each tenth of this 6.5 wide range, so
    // both ends must have been approached.
    EXPECT_LT(low, 2.7f);
    EXPECT_GT(high, 9.0f);
    EXPECT_EQ(screens::DamageRoll(4, 4), 4);
}

TEST_F(FightFormulaTest, CooldownsStartFromTheLevelRowAndStepDownToZero) {
    struct Case {
        int id, level;
        float expected;
    };
    for (const Case& c : {Case{1, 1, 5}, Case{1, 10, 5}, Case{2, 2, 6}, Case{2, 10, 8}, Case{5, 2, 8.2f}}) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.level));
        SkillData skill = Skill(c.id, c.level);
        screens::ResetCooldown(skill);
        EXPECT_FLOAT_EQ(skill.CurrentCoolDown, c.expected);
        EXPECT_FALSE(screens::IsCooldownFinished(skill));
    }
    // Neither level has a row in the catalog. The cooldown is then left as it stood, neither
    // cleared nor taken from a neighbouring level.
    for (int level : {0, 15}) {
        SCOPED_TRACE(level);
        SkillData skill = Skill(1, level);
        skill.CurrentCoolDown = 3;
        screens::ResetCooldown(skill);
        EXPECT_FLOAT_EQ(skill.CurrentCoolDown, 3) << "no row, no cooldown time to take";
    }

    SkillData skill = Skill(1, 1);
    // Less than one step of 0.1, so a plain subtraction would end at -0.05.
    skill.CurrentCoolDown = 0.05f;
    screens::UpdateCooldown(skill);
    EXPECT_EQ(skill.CurrentCoolDown, 0);
    EXPECT_TRUE(screens::IsCooldownFinished(skill));
    screens::UpdateCooldown(skill);
    EXPECT_EQ(skill.CurrentCoolDown, 0) << "never below 0";

    // Counted down in single precision, 5 seconds need 51 steps: 50 leave a rest of rounding.
    screens::ResetCooldown(skill);
    int steps = 0;
    // After 50 steps a small rest above 0 keeps the cooldown unfinished; step 51 is larger than
    // the rest and ends at exactly 0.
    while (!screens::IsCooldownFinished(skill)) {
        screens::UpdateCooldown(skill);
        ++steps;
    }
    EXPECT_EQ(steps, 51);
}

// In C++ a cast to int is undefined for NaN and for values outside the range of int. Here NaN
// gives 0, and 1e20 and -1e20 stop at the largest and smallest int.
TEST_F(FightFormulaTest, TruncationGoesTowardZeroAndSurvivesWhatACastCannot) {
    EXPECT_EQ(engine::TruncateToInt(9.67), 9);
    EXPECT_EQ(engine::TruncateToInt(-9.67), -9);
    EXPECT_EQ(engine::TruncateToInt(std::nan("")), 0);
    EXPECT_EQ(engine::TruncateToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::TruncateToInt(-1e20), std::numeric_limits<int>::min());
}

}  // namespace
