// Making one fight monster: the copy of a template, the prefix's multipliers (drawn anew for blue and
// purple groups), the postfix, and the escorts of bosses and special monsters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Game/MonsterData.h"

namespace {

using GlobalClass::CurrentMonster;
using GlobalClass::Monster;
using GlobalClass::MonsterData;

// The shares measured below come from random draws; the fixed seed makes them repeatable.
class MonsterInfoTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(13); }
};

// Makes a monster by id, with the escort flag off and so no area or group needed. The reference is
// to the current Monsterinfo(), so use it before the next call, which puts a new monster there.
const CurrentMonster& Make(int monsterId, int prefixId, int postfixId) {
    MonsterData::GetMonsterInfo(monsterId, prefixId, postfixId, false, 0, 0);
    return *MonsterData::Monsterinfo();
}

TEST_F(MonsterInfoTest, GreyAndWhitePrefixesScaleTheNumbers) {
    struct Case {
        const char* name;
        int monster, prefix, postfix;
        int experience, life, attack, defense;
        const char* prefixName;
        const char* postfixName;
        int postfixType;
    };
    // The grey numbers fit 0.3 of the experience and 0.7 of the rest with the fraction dropped: 16
    // * 0.7 = 11.2 gives 11, and 125 * 0.7 = 87.5 gives 87, not 88. White, no prefix and an
    // unknown prefix all leave the template's numbers, and unknown ids also leave the names empty.
    for (const Case& c : {
             Case{"grey 邪恶术士", 13, 1, 1, 3, 11, 4, 21, "灰色", "少量", 3},
             Case{"grey 暗黑僧侣", 111, 1, 3, 33, 87, 25, 28, "灰色", "大量", 9},
             Case{"white 邪恶术士", 13, 2, 2, 10, 16, 6, 31, "白色", "中量", 6},
             Case{"no prefix or postfix", 13, 0, 0, 10, 16, 6, 31, "", "", 0},
             Case{"unknown prefix and postfix", 13, 9, 7, 10, 16, 6, 31, "", "", 0},
         }) {
        SCOPED_TRACE(c.name);
        const CurrentMonster& m = Make(c.monster, c.prefix, c.postfix);
        EXPECT_EQ(m.MonsterId, c.monster);
        EXPECT_EQ(m.MonsterExperience, c.experience);
        EXPECT_EQ(m.MonsterLife, c.life);
        EXPECT_EQ(m.MonsterAttack, c.attack);
        EXPECT_EQ(m.MonsterDefense, c.defense);
        EXPECT_EQ(m.MonPrefixName, c.prefixName);
        EXPECT_EQ(m.MonPostfixName, c.postfixName);
        EXPECT_EQ(m.MonPostfixType, c.postfixType);
        // The fight sets these itself.
        EXPECT_EQ(m.MonsterCurrentLife, 0.f);
        EXPECT_EQ(m.MonsterIndex, 0);
    }
}

TEST_F(MonsterInfoTest, ABlueGroupFieldsWhiteAndBlueMonstersHalfAndHalf) {
    constexpr int kDraws = 4000;
    int blue = 0;
    for (int i = 0; i < kDraws; ++i) {
        const CurrentMonster& m = Make(13, 3, 1);
        if (m.MonPrefixName == "蓝色") {
            ++blue;
            EXPECT_EQ(m.MonPrefixType, 3);
            EXPECT_EQ(m.MonsterExperience, 30);
            EXPECT_EQ(m.MonsterLife, 32);
            EXPECT_EQ(m.MonsterAttack, 11);
            EXPECT_EQ(m.MonsterDefense, 58);
        } else {
            // White is the only other outcome allowed, and it keeps the template's numbers. The
            // blue branch has three times the experience and twice the life.
            ASSERT_EQ(m.MonPrefixName, "白色");
            EXPECT_EQ(m.MonsterExperience, 10);
            EXPECT_EQ(m.MonsterLife, 16);
            EXPECT_EQ(m.MonsterAttack, 6);
            EXPECT_EQ(m.MonsterDefense, 31);
        }
    }
    // The tolerance is about 0.04, so between 1842 and 2158 blue monsters out of 4000 pass.
    EXPECT_NEAR(static_cast<double>(blue) / kDraws, 0.5, 5 * std::sqrt(0.25 / kDraws));
}

TEST_F(MonsterInfoTest, APurpleGroupNeverFieldsAPurpleMonster) {
    constexpr int kDraws = 8000;
    std::map<std::string, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const CurrentMonster& m = Make(111, 4, 2);
        ASSERT_NE(m.MonPrefixType, 4);
        ++seen[m.MonPrefixName];
    }
    // Checked before the lookups below, because operator[] on a map adds a missing key and would
    // hide a colour that never came up.
    EXPECT_EQ(seen.size(), 3u);
    // Already five standard deviations, about 0.028, taken for a share of one half. The shares of
    // a quarter vary less, so the same bound is wide enough for them.
    const double sd = 5 * std::sqrt(0.25 / kDraws);
    EXPECT_NEAR(seen["灰色"] / static_cast<double>(kDraws), 0.5, sd);
    // White and blue each need two even choices in a row, 0.5 * 0.5 = 0.25, while grey is settled
    // by the first.
    EXPECT_NEAR(seen["白色"] / static_cast<double>(kDraws), 0.25, sd);
    EXPECT_NEAR(seen["蓝色"] / static_cast<double>(kDraws), 0.25, sd);
}

TEST_F(MonsterInfoTest, TheDrawnPrefixFollowsTheDrawAtItsBoundaries) {
    // A blue group draws position 1 or 2; a purple one first draws in [0, 1) and only below 0.5
    // goes on to 1 or 2, else takes position 0. Positions 0, 1, 2 are grey, white and blue.
    struct Case {
        const char* name;
        int prefixId;
        // Whole numbers in a script answer a draw of a position, fractions a draw in [0, 1).
        std::vector<engine::ScriptedDraws::Draw> script;
        const char* prefix;
    };
    const Case cases[] = {
        {"blue, the lower position", 3, {1}, "白色"},
        {"blue, the upper position", 3, {2}, "蓝色"},
        {"purple, a low draw", 4, {0.0, 1}, "白色"},
        {"purple, just below the half", 4, {0.49999999, 2}, "蓝色"},
        {"purple, the half itself", 4, {0.5}, "灰色"},
        {"purple, a high draw", 4, {0.99}, "灰色"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScriptedDraws draws(c.script);
        EXPECT_EQ(Make(111, c.prefixId, 2).MonPrefixName, c.prefix);
        // Also checks how many draws were made: a purple group that settles on grey takes one
        // draw, one that goes on takes two.
        EXPECT_EQ(draws.Remaining(), 0u);
    }
}

TEST_F(MonsterInfoTest, EveryCallMakesANewMonster) {
    MonsterData::GetMonsterInfo(13, 1, 1, false, 0, 0);
    // Keeps the first monster reachable after the second call has replaced it.
    const auto first = MonsterData::Monsterinfo();
    first->MonsterCurrentLife = 11;
    MonsterData::GetMonsterInfo(13, 1, 1, false, 0, 0);
    EXPECT_NE(MonsterData::Monsterinfo(), first);
    EXPECT_EQ(first->MonsterCurrentLife, 11.f);
    // The template is never touched by a prefix.
    for (const Monster& m : MonsterData::MonsterList())
        if (m.MonsterId == 13) {
            // The grey copies made above have 11 life, so 16 here shows that the scaling worked on
            // the copy.
            EXPECT_EQ(m.MonsterLife, 16);
        }
}

TEST_F(MonsterInfoTest, TheCopyFillsItsOwnIdNotTheHiddenOne) {
    const CurrentMonster& m = Make(57, 0, 0);
    EXPECT_EQ(m.MonsterId, 57);
    // CurrentMonster declares its own MonsterId, which hides the one it inherits. Code that reads
    // the id through a Monster reference gets 0, so the id must be read through the derived type.
    EXPECT_EQ(static_cast<const Monster&>(m).MonsterId, 0);
    EXPECT_EQ(m.MonsterName, "毁灭术士");
    EXPECT_EQ(m.MonsterLevel, 45);
    EXPECT_EQ(m.Category, 2);
    EXPECT_EQ(m.BelongArea, 5);
    EXPECT_EQ(m.BelongMap, 41);
}

TEST_F(MonsterInfoTest, AnUnknownMonsterIsBlank) {
    // Both with and without a prefix, since scaling the blank numbers must leave them at zero. The
    // id stays 0 as well and does not take the 999 asked for.
    for (int prefix : {0, 1}) {
        SCOPED_TRACE(prefix);
        const CurrentMonster& m = Make(999, prefix, 0);
        EXPECT_EQ(m.MonsterId, 0);
        EXPECT_EQ(m.MonsterName, "");
        EXPECT_EQ(m.MonsterLife, 0);
        EXPECT_EQ(m.MonsterAttack, 0);
        EXPECT_EQ(m.MonsterExperience, 0);
    }
}

TEST_F(MonsterInfoTest, EscortsComeFromTheBossesOwnGroup) {
    struct Case {
        const char* name;
        int area, group;
        std::set<int> escorts;
    };
    for (const Case& c : {
             Case{"boss 11", 1, 9, {110, 111}},
             Case{"boss 21", 2, 18, {210, 211}},
             Case{"boss 31", 3, 99, {32}},
             Case{"boss 41", 4, 99, {42}},
             Case{"special 33", 3, 20, {34}},
             Case{"special 47", 4, 32, {46}},
             Case{"special 55", 5, 39, {53, 54}},
         }) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            // With the escort flag on, area and group choose the monster, and the id of 0 names
            // none.
            MonsterData::GetMonsterInfo(0, 2, 1, true, c.area, c.group);
            const auto& m = *MonsterData::Monsterinfo();
            EXPECT_EQ(m.Category, 2);
            seen.insert(m.MonsterId);
        }
        // The sets must match exactly: each escort turns up within 200 tries and nothing else
        // does. For area 1, group 9 that leaves out boss 11 and special 12, which share the group.
        EXPECT_EQ(seen, c.escorts);
    }
}

TEST_F(MonsterInfoTest, AGroupWithoutEscortsIsAnErrorNamingIt) {
    try {
        MonsterData::GetMonsterInfo(61, 0, 0, true, 6, 99);
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("area 6, group 99"), std::string::npos) << e.what();
    }
    // The failed call still leaves a monster behind, and it is blank: life 0, not the 34360 of
    // monster 61 whose id was passed.
    ASSERT_NE(MonsterData::Monsterinfo(), nullptr);
    EXPECT_EQ(MonsterData::Monsterinfo()->MonsterLife, 0);
}

}  // namespace
