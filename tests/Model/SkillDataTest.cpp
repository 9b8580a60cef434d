// The skill catalog: its twelve skills, every one of the 168 level rows checked against the rules the
// table was written from (values and texts), and the level-row lookup every reader uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Random.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Model/SkillData.h"

namespace {

// Checks the skill catalog against a second, independent statement of its contents. The skills'
// own fields are compared with a written list, while the level rows are compared with ExpectedRow,
// which works out each row's numbers and text from a rule per skill. Further tests pin single
// decimals exactly, and the lookup by level, including levels that have no row. The catalog
// belongs to the current world, and the helpers read it from there on each call.
class SkillCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(31); }
};

// The catalog is keyed by the id as text, so 5 is looked up as "5". The reference points into the
// current world's catalog, and changes made through it would be seen by later reads.
const SkillData& Skill(int id) {
    return *SkillManager::Skills().At(std::to_string(id));
}

// The key is a 1, then skill and level with two digits each: skill 3 at level 14 gives "10314".
// The five characters and the terminator fit the buffer as long as both numbers stay within two
// digits.
std::string RowKey(int skillId, int level) {
    char key[8];
    std::snprintf(key, sizeof key, "1%02d%02d", skillId, level);
    return key;
}

TEST_F(SkillCatalogTest, TwelveSkillsKeyedByIdInIdOrder) {
    struct Case {
        int id;
        const char* name;
        const char* type;
        int requiredLevel;
        // Absent means the skill has no prerequisites. The comparison below tells that apart from
        // a list that is present but empty.
        std::optional<std::vector<std::string>> prerequisites;
        const char* description;
    };
    const std::vector<Case> cases = {
        {1, "破甲打击", "1", 1, std::nullopt, "利用重击破坏目标的护甲，造成大量物理伤害。"},
        {2, "盾牌猛击", "1", 5, std::nullopt, "用盾牌猛烈地攻击敌人，造成伤害并有几率晕眩目标。"},
        {3, "铁壁防御", "2", 10, std::nullopt, "进入坚实的防御姿态，减少受到的伤害并提高自身的防御力。"},
        {4, "致命一击", "1", 10, std::nullopt, "集中力量给予目标一次致命一击，造成巨额伤害。"},
        {5, "勇气突袭", "1", 15, std::nullopt, "迅捷地突袭目标，造成伤害并降低目标的防御力。"},
        {6, "守护之力", "2", 20, std::vector<std::string>{"3"}, "集中力量增加自身的防御力和抗性。"},
        {7, "战争践踏", "1", 25, std::vector<std::string>{"4"},
         "践踏地面引发冲击波，对周围敌人造成伤害并有几率晕眩目标。"},
        {8, "专注训练", "2", 30, std::nullopt, "提升人物命中率，精准命中敌人的关键。"},
        {9, "嗜血渴望", "1", 35, std::nullopt, "进入嗜血状态，提升自身攻击力和吸血效果。"},
        {10, "无尽怒火", "2", 40, std::nullopt, "释放内心的怒火，增加自身攻击力和暴击伤害一段时间。"},
        {11, "毁灭狂暴", "1", 40, std::nullopt, "进入毁灭狂暴状态，大幅度增加自身的攻击力和暴击几率。"},
        {12, "剑刃风暴", "1", 45, std::vector<std::string>{"10", "11"},
         "挥动利刃释放出旋风般的攻击，对范围内的敌人造成伤害。"},
    };
    const auto& skills = SkillManager::Skills();
    // Has to stop the test on a mismatch, because the loop takes one case per catalog entry and
    // would run past the list if the catalog were longer.
    ASSERT_EQ(skills.Size(), cases.size());
    std::size_t position = 0;
    for (const auto& entry : skills) {
        const Case& c = cases[position++];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entry.key, std::to_string(c.id));
        const SkillData& s = *entry.value;
        EXPECT_EQ(s.SkillId, c.id);
        EXPECT_EQ(s.BelongClass, "Bar");
        EXPECT_EQ(s.SkillName, c.name);
        EXPECT_EQ(s.SkillDescription, c.description);
        EXPECT_EQ(s.SkillBranch, "破坏");
        EXPECT_EQ(s.SkillType, c.type);
        EXPECT_EQ(s.RequiredLevel, c.requiredLevel);
        EXPECT_EQ(s.PrerequisiteSkillsId, c.prerequisites);
        EXPECT_EQ(s.CurrentSkillLevel, 0);
        EXPECT_EQ(s.MasteryLevelSkills, 10);
        EXPECT_EQ(s.MaximumLevelSkills, 14);
        EXPECT_EQ(s.CurrentCoolDown, 0.f);
        // The skill's listed level is its first row's.
        ASSERT_NE(SkillManager::LevelRow(s, 1), nullptr);
        // The required level is held twice, in the skill and in its first row, and the two must be
        // changed together.
        EXPECT_EQ(SkillManager::LevelRow(s, 1)->RequiredLevel, s.RequiredLevel);
    }
}

TEST_F(SkillCatalogTest, EverySkillHasItsFourteenRowsUnderItsOwnKeys) {
    for (const auto& entry : SkillManager::Skills()) {
        const SkillData& s = *entry.value;
        SCOPED_TRACE(s.SkillName);
        std::vector<std::string> expected;
        for (int level = 1; level <= 14; ++level)
            expected.push_back(RowKey(s.SkillId, level));
        // Compares the whole key list, so a missing row, an extra row or a different order fails.
        EXPECT_EQ(s.LevelEffects.Keys(), expected);
        // Counts along with the rows, so the rows must stand in level order from 1 and not merely
        // hold the right set of levels.
        int level = 1;
        for (const auto& row : s.LevelEffects) {
            EXPECT_EQ(row.value.SkillId, s.SkillId);
            EXPECT_EQ(row.value.CharacterLevel(), level++);
        }
    }
    EXPECT_EQ(Skill(3).LevelEffects.Keys().front(), "10301");
    EXPECT_EQ(Skill(3).LevelEffects.Keys().back(), "10314");
    EXPECT_EQ(Skill(12).LevelEffects.Keys().back(), "11214");
}

// ---- the rules the level table was written from ----------------------------------------------

struct Expected {
    int requiredLevel = 0;
    // Whatever a rule doesn't set stays 0, and the test compares those fields too. A row with a
    // stray value in a field its skill doesn't use therefore fails.
    double cooldown = 0, cost = 0, range = 0;
    std::string damageType;
    double ratio = 0, stun = 0, armorIncrease = 0, criticalRate = 0, armorReduction = 0, resistance = 0,
           hit = 0, lifeSteal = 0, attack = 0, criticalDamage = 0;
    std::string text;
};

std::string Num(double v) {
    return engine::FormatNumber(v);
}
// The table holds rates as fractions and the texts show them times a hundred: 0.335 becomes 33.5.
// The percent sign isn't added here, since some texts go without it.
std::string Pct(double v) {
    return engine::FormatNumber(v * 100);
}

// Levels 1 and 2 at b, 3 and 4 at b + 1, … up to b + 4 from level 9 on.
int SteppedLevel(int base, int level) {
    // The integer division makes the pairs: level 8 gives 7 / 2 = 3. The cap matters from level 11
    // on, where the division reaches 5; at level 14 it gives 6, which is cut to 4.
    return base + std::min((level - 1) / 2, 4);
}

// Works out one row from its skill's rule, numbers first and then the text built from those same
// numbers, so that a text disagreeing with its row is caught. An id without a case returns the
// defaults, so a new skill needs a case here.
Expected ExpectedRow(int id, int level) {
    // The number of steps above level 1, from 0 to 13. It also indexes the fourteen-entry arrays
    // below, so the level must lie between 1 and 14.
    const int k = level - 1;
    Expected e;
    switch (id) {
        case 1:
            e.requiredLevel = SteppedLevel(1, level);
            e.cooldown = 5;
            e.range = 1;
            // Grows by 2 a level until the cap: level 9 gives 4 + 16 = 20, and the cost stays
            // there up to level 14.
            e.cost = std::min(4 + 2 * k, 20);
            e.damageType = "1";
            e.ratio = 0.44 + 0.04 * k;
            e.text = "对单个目标造成" + Pct(e.ratio) + "%物理伤害";
            break;
        case 2:
            e.requiredLevel = SteppedLevel(5, level);
            // Three plateaus of uneven length: 6 for levels 1 to 4, 7 for levels 5 to 9, and 8
            // from level 10.
            e.cooldown = level <= 4 ? 6 : level <= 9 ? 7 : 8;
            e.range = 1;
            // Starts at 2 and reaches 15 at level 14, with no cap.
            e.cost = level + 1;
            e.damageType = "1";
            e.ratio = 0.20 + 0.02 * k;
            e.stun = 0.10 + 0.02 * k;
            e.text = "对" + Num(e.range) + "个目标造成" + Pct(e.ratio) + "%伤害，有" + Pct(e.stun) +
                     "%机率眩晕目标3秒";
            break;
        case 3: {
            // Written out because the second pair jumps from 10 to 14, which SteppedLevel can't
            // produce. No cooldown, cost or range is set for this skill, so its rows must hold 0
            // there.
            const int levels[] = {10, 10, 14, 14, 16, 16, 18, 18, 20, 20, 20, 20, 20, 20};
            e.requiredLevel = levels[k];
            e.damageType = "0";
            e.armorIncrease = 30 + 20 * k;
            e.text = "提升自身" + Num(e.armorIncrease) + "点护甲";
            break;
        }
        case 4: {
            // One hundredth more every second level, standing still at 0.10 from level 11.
            const double crit[] = {0.05, 0.05, 0.06, 0.06, 0.07, 0.07, 0.08,
                                   0.08, 0.09, 0.09, 0.10, 0.10, 0.10, 0.10};
            e.requiredLevel = SteppedLevel(10, level);
            e.cooldown = 5;
            e.range = 1;
            // Reaches its cap at level 10, where 10 + 18 = 28.
            e.cost = std::min(10 + 2 * k, 28);
            e.damageType = "1";
            e.ratio = 0.80 + 0.05 * k;
            e.criticalRate = crit[k];
            e.text = "对单个目标造成" + Pct(e.ratio) + "%物理伤害，增加" + Pct(e.criticalRate) + "%暴击率";
            break;
        }
        case 5:
            e.requiredLevel = SteppedLevel(15, level);
            // The cap is met at level 11, where 8 + 0.2 × 10 = 10; without it level 14 would come
            // to 10.6.
            e.cooldown = std::min(8.0 + 0.2 * k, 10.0);
            e.cost = 15 + 2 * k;
            e.range = 1;
            e.damageType = "1";
            e.ratio = 0.300 + 0.035 * k;
            e.armorReduction = 40 + 17 * k;
            e.text =
                "对单个目标造成" + Pct(e.ratio) + "%物理伤害，降低目标" + Num(e.armorReduction) + "点护甲";
            break;
        case 6:
            e.requiredLevel = SteppedLevel(20, level);
            e.damageType = "0";
            e.armorIncrease = 45 + 15 * k;
            e.resistance = 0.05 + 0.03 * k;
            // The resistance is scaled like a percentage but its text has no percent sign: level 1
            // reads 45 armor and 5 resistance for a stored 0.05. The hit text of skill 8 does the
            // same.
            e.text = "提升自身" + Num(e.armorIncrease) + "点护甲和" + Pct(e.resistance) + "点抗性";
            break;
        case 7: {
            // The number of targets rises at levels 4, 8 and 12.
            const int range[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4};
            e.requiredLevel = SteppedLevel(25, level);
            e.cooldown = 10;
            e.cost = 20;
            e.range = range[k];
            e.damageType = "1";
            e.ratio = 0.10 + 0.04 * k;
            e.stun = 0.150 + 0.025 * k;
            e.text = "对" + Num(e.range) + "个目标造成" + Pct(e.ratio) + "%伤害，有" + Pct(e.stun) +
                     "%机率眩晕目标3秒";
            break;
        }
        case 8:
            e.requiredLevel = SteppedLevel(30, level);
            e.damageType = "0";
            e.hit = 0.05 + 0.01 * k;
            e.text = "提升自身" + Pct(e.hit) + "点命中";
            break;
        case 9:
            e.requiredLevel = SteppedLevel(35, level);
            // Has the damage type of the striking skills although no damage ratio is set, so the
            // type can't be worked out from the ratio.
            e.damageType = "1";
            e.attack = 20 + 3 * k;
            e.lifeSteal = 0.05 + 0.01 * k;
            e.text = "提升自身" + Num(e.attack) + "点攻击和" + Pct(e.lifeSteal) + "%吸血";
            break;
        case 10:
            e.requiredLevel = SteppedLevel(40, level);
            e.damageType = "0";
            e.attack = 5 + 2 * k;
            // In thousandths, so the text shows one decimal: level 2 gives 0.097 and reads 9.7.
            e.criticalDamage = 0.070 + 0.027 * k;
            e.text = "提升自身" + Num(e.attack) + "点攻击和" + Pct(e.criticalDamage) + "%暴击伤害";
            break;
        case 11:
            e.requiredLevel = SteppedLevel(40, level);
            e.damageType = "0";
            // This rule multiplies by the level itself and not by k, so level 1 already has one
            // full step: 3 attack and 0.015 critical rate. Level 14 ends at 42 and 0.21.
            e.attack = 3 * level;
            e.criticalRate = 0.015 * level;
            e.text = "提升自身" + Num(e.attack) + "点攻击和" + Pct(e.criticalRate) + "%暴击率";
            break;
        case 12: {
            // Written out because the end breaks the pairs: 49 appears once, at level 9, and 50
            // holds from level 10. SteppedLevel would stop at 49.
            const int levels[] = {45, 45, 46, 46, 47, 47, 48, 48, 49, 50, 50, 50, 50, 50};
            const int range[] = {2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4};
            e.requiredLevel = levels[k];
            e.cooldown = 15;
            e.cost = 40;
            e.range = range[k];
            e.damageType = "1";
            e.ratio = 0.500 + 0.075 * k;
            e.text = "对" + Num(e.range) + "个目标造成" + Pct(e.ratio) + "%伤害";
            break;
        }
    }
    return e;
}

TEST_F(SkillCatalogTest, EveryLevelRowHoldsTheValuesAndTextOfItsRule) {
    for (const auto& entry : SkillManager::Skills()) {
        const SkillData& s = *entry.value;
        for (int level = 1; level <= 14; ++level) {
            SCOPED_TRACE(RowKey(s.SkillId, level));
            const LevelEffect* row = SkillManager::LevelRow(s, level);
            // Ends the test on a missing row, as the checks below read through the pointer.
            ASSERT_NE(row, nullptr);
            const Expected e = ExpectedRow(s.SkillId, level);
            // Level, text and damage type must match exactly. The numbers after them are worked
            // out in floating point and allow the few last-place steps of EXPECT_FLOAT_EQ.
            EXPECT_EQ(row->RequiredLevel, e.requiredLevel);
            EXPECT_EQ(row->SkillDescription(), e.text);
            EXPECT_EQ(row->DamageType(), e.damageType);
            // The rule in double precision and the stored single-precision decimal agree to the float.
            EXPECT_FLOAT_EQ(row->SkillCooldownTime(), static_cast<float>(e.cooldown));
            EXPECT_FLOAT_EQ(row->SkillCost(), static_cast<float>(e.cost));
            EXPECT_FLOAT_EQ(row->AttackRange(), static_cast<float>(e.range));
            EXPECT_FLOAT_EQ(row->DamageRatio(), static_cast<float>(e.ratio));
            EXPECT_FLOAT_EQ(row->StunRate(), static_cast<float>(e.stun));
            EXPECT_FLOAT_EQ(row->ArmorIncrease(), static_cast<float>(e.armorIncrease));
            EXPECT_FLOAT_EQ(row->CriticalStrikeRate(), static_cast<float>(e.criticalRate));
            EXPECT_FLOAT_EQ(row->ArmorReduction(), static_cast<float>(e.armorReduction));
            EXPECT_FLOAT_EQ(row->ResistanceIncreaseRate(), static_cast<float>(e.resistance));
            EXPECT_FLOAT_EQ(row->HitRate(), static_cast<float>(e.hit));
            EXPECT_FLOAT_EQ(row->LifeStealRate(), static_cast<float>(e.lifeSteal));
            EXPECT_FLOAT_EQ(row->AttackIncrease(), static_cast<float>(e.attack));
            EXPECT_FLOAT_EQ(row->CriticalDamageRate(), static_cast<float>(e.criticalDamage));
            // Zero in every row, even for the skills whose text speaks of a three-second stun;
            // that time stands only in the text.
            EXPECT_EQ(row->Duration(), 0.f);
        }
    }
}

// One row with its numbers written out, independent of ExpectedRow. One step above level 1 gives 8
// + 0.2 = 8.2 cooldown, 15 + 2 = 17 cost, 0.300 + 0.035 = 0.335 ratio and 40 + 17 = 57 armor.
TEST_F(SkillCatalogTest, SkillFiveAtLevelTwo) {
    const LevelEffect* row = SkillManager::LevelRow(Skill(5), 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SkillCooldownTime(), 8.2f);
    EXPECT_EQ(row->SkillCost(), 17.f);
    EXPECT_EQ(row->DamageRatio(), 0.335f);
    EXPECT_EQ(row->ArmorReduction(), 57.f);
    EXPECT_EQ(row->SkillDescription(), "对单个目标造成33.5%物理伤害，降低目标57点护甲");
}

TEST_F(SkillCatalogTest, StatedDecimalsAreStoredExactlyAsFloats) {
    // The nearest float to each stated decimal, not a sum of steps that drifts from it.
    struct Case {
        const char* name;
        float stored;
        float stated;
    };
    // The stated values follow from the rules: skill 10 at level 14 is 0.070 + 13 × 0.027 = 0.421,
    // and skill 12 at level 14 is 0.500 + 13 × 0.075 = 1.475.
    for (const Case& c : {
             Case{"skill 10 level 2 critical damage",
                  SkillManager::LevelRow(Skill(10), 2)->CriticalDamageRate(), 0.097f},
             Case{"skill 10 level 14 critical damage",
                  SkillManager::LevelRow(Skill(10), 14)->CriticalDamageRate(), 0.421f},
             Case{"skill 12 level 14 ratio", SkillManager::LevelRow(Skill(12), 14)->DamageRatio(), 1.475f},
             Case{"skill 7 level 14 stun", SkillManager::LevelRow(Skill(7), 14)->StunRate(), 0.475f},
             Case{"skill 5 level 11 cooldown", SkillManager::LevelRow(Skill(5), 11)->SkillCooldownTime(),
                  10.f},
             Case{"skill 11 level 14 critical rate",
                  SkillManager::LevelRow(Skill(11), 14)->CriticalStrikeRate(), 0.21f},
             Case{"skill 6 level 14 resistance",
                  SkillManager::LevelRow(Skill(6), 14)->ResistanceIncreaseRate(), 0.44f},
         }) {
        SCOPED_TRACE(c.name);
        // Exact equality on purpose: EXPECT_FLOAT_EQ would accept a neighbouring float and so miss
        // the drift this test looks for.
        EXPECT_EQ(c.stored, c.stated);
    }
}

TEST_F(SkillCatalogTest, TheLookupFindsTheSkillsOwnRow) {
    const LevelEffect* row = SkillManager::LevelRow(Skill(2), 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SkillId, 2);
    EXPECT_EQ(row->SkillDescription(), "对1个目标造成22%伤害，有12%机率眩晕目标3秒");
    // Two skills share each level number, so a lookup that ignored the skill could return the
    // other one's row.
    EXPECT_NE(row->SkillDescription(), SkillManager::LevelRow(Skill(1), 2)->SkillDescription());
}

TEST_F(SkillCatalogTest, NoRowBelowLevelOneOrAboveFourteen) {
    for (const auto& entry : SkillManager::Skills()) {
        SCOPED_TRACE(entry.value->SkillName);
        // 0 and 15 are the nearest levels outside the table; the answer is null, not the closest
        // row.
        for (int level : {-1, 0, 15, 99})
            EXPECT_EQ(SkillManager::LevelRow(*entry.value, level), nullptr) << "level " << level;
        EXPECT_NE(SkillManager::LevelRow(*entry.value, 14), nullptr);
    }
}

TEST_F(SkillCatalogTest, TheLookupGoesByCharacterLevelNotByPosition) {
    // A hero's record read from a save may hold its rows in any order, or only some of them.
    SkillData skill(4, 3);
    // Level 3 goes in before level 1, so a lookup by position would answer level 1 with a cost of
    // 14 instead of 10.
    skill.LevelEffects.Add("10403", *SkillManager::LevelRow(Skill(4), 3));
    skill.LevelEffects.Add("10401", *SkillManager::LevelRow(Skill(4), 1));
    ASSERT_NE(SkillManager::LevelRow(skill, 1), nullptr);
    EXPECT_EQ(SkillManager::LevelRow(skill, 1)->SkillCost(), 10.f);
    EXPECT_EQ(SkillManager::LevelRow(skill, 3)->SkillCost(), 14.f);
    // Level 2 was left out, and a gap gives null even though rows stand on both sides of it.
    EXPECT_EQ(SkillManager::LevelRow(skill, 2), nullptr);
    EXPECT_EQ(SkillManager::LevelRow(SkillData(), 1), nullptr);
}

TEST_F(SkillCatalogTest, EachWorldBuildsItsOwnCatalog) {
    SkillData& first = *SkillManager::Skills().At("1");
    // Changes the first world's catalog, so that a catalog shared between worlds would show 5
    // below.
    first.CurrentSkillLevel = 5;
    // Creating the world is enough to make it the current one: the calls below already read its
    // catalog.
    engine::World next;
    EXPECT_EQ(SkillManager::Skills().At("1")->CurrentSkillLevel, 0);
    EXPECT_EQ(SkillManager::SkillIconList().Size(), 12u);
    for (const auto& icon : SkillManager::SkillIconList()) {
        EXPECT_EQ(icon.key, std::to_string(icon.value.SkillId));
        // A new world's list has an entry for every skill but no picture yet, since no loader has
        // run in it.
        EXPECT_EQ(icon.value.SkillIcon, nullptr);
    }
}

}  // namespace
