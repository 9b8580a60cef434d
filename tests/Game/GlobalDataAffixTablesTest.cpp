// The affix catalog: its two groups, the effect code of every run of rows, whole rows checked field by
// field, the rows that qualify at item level 1, and the codes that fix ValueType and ActiveTime.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Game/GlobalData.h"

namespace {

class CatalogAffixTest : public ::testing::Test {
protected:
    // Catalog keys are decimal strings, so the integer keys used by the tests are converted here:
    // Affix(80) looks up "80". The result is a reference, so a test reads the row without copying
    // it.
    static const EquipmentAffix& Affix(int key) {
        return GlobalData::EquipmentAffixInfo().At(std::to_string(key));
    }
};

TEST_F(CatalogAffixTest, KeysRunFrom0To172InOrder) {
    std::vector<std::string> expected;
    // The expected keys stand in numeric order, "9" before "10". A container sorted by text would
    // put "10" before "2" and fail, because the vector comparison checks the order as well as the
    // contents.
    for (int i = 0; i < 173; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(GlobalData::EquipmentAffixInfo().Keys(), expected);
}

TEST_F(CatalogAffixTest, GroupBoundaryLiesBetweenKeys80And81) {
    EXPECT_EQ(Affix(80).AffixName, "珠宝匠");
    EXPECT_EQ(Affix(80).AffixPosition, 0);
    EXPECT_EQ(Affix(80).AffixType, "Socket");
    EXPECT_EQ(Affix(81).AffixName, "力量");
    EXPECT_EQ(Affix(81).AffixPosition, 1);
    EXPECT_EQ(Affix(81).AffixType, "Str");
}

// Every row of every run has its run's group, code and effect name.
TEST_F(CatalogAffixTest, EveryRunHasItsGroupCodeAndEffectName) {
    // Both ends of a run are inclusive, so {0, 8} covers nine rows.
    struct Run {
        int first, last, position;
        const char* code;
        const char* desc;
    };
    // A code alone does not identify a run: FirD, ColD, LigD and ToxD occur in both groups. That
    // is why position is compared next to the code. The two groups also order these codes
    // differently, with ColD first in group 0 and FirD first in group 1.
    const Run runs[] = {
        {0, 8, 0, "AR", "命中率"},
        {9, 12, 0, "ColD", "冰冷伤害"},
        {13, 17, 0, "FirD", "火焰伤害"},
        {18, 22, 0, "LigD", "闪电伤害"},
        {23, 27, 0, "ToxD", "毒素伤害"},
        {28, 36, 0, "PhyD", "物理伤害"},
        {37, 43, 0, "DefB", "防御强化"},
        {44, 51, 0, "Mana", "法力"},
        {52, 55, 0, "FRes", "抗火焰"},
        {56, 59, 0, "CRes", "抗寒冰"},
        {60, 63, 0, "LRes", "抗闪电"},
        {64, 67, 0, "TRes", "抗毒素"},
        {68, 72, 0, "ARes", "所有抗性"},
        {73, 74, 0, "ASL", "所有技能等级"},
        {75, 77, 0, "STL", "技能系等级"},
        {78, 80, 0, "Socket", "凹槽"},
        {81, 86, 1, "Str", "力量"},
        {87, 92, 1, "Dex", "敏捷"},
        {93, 98, 1, "Energy", "精力"},
        {99, 106, 1, "Life", "生命"},
        {107, 111, 1, "MinD", "最小伤害"},
        {112, 120, 1, "MaxD", "最大伤害"},
        {121, 124, 1, "FirD", "火焰伤害"},
        {125, 128, 1, "ColD", "冰冷伤害"},
        {129, 132, 1, "LigD", "闪电伤害"},
        {133, 136, 1, "ToxD", "毒素伤害"},
        {137, 139, 1, "RPD", "毒素持续效果降低"},
        {140, 142, 1, "LS", "偷取生命"},
        {143, 145, 1, "MS", "偷取法力"},
        {146, 149, 1, "IAS", "提升攻击速度"},
        {150, 151, 1, "BC", "格挡几率"},
        {152, 157, 1, "PDR", "物理伤害减少"},
        {158, 161, 1, "MDR", "法术伤害减少"},
        {162, 163, 1, "BGD", "额外金币掉落"},
        {164, 166, 1, "BMID", "更佳魔法装备掉落"},
        {167, 170, 1, "ATD", "攻击者受到伤害"},
        {171, 172, 1, "IR", "-物品 需求"},
    };
    // Holds the lowest key that the runs so far have not covered.
    int next = 0;
    for (const Run& r : runs) {
        // After the run 0 to 8, next is 9, and the ColD run must start there. A gap or overlap in
        // the table stops the test at once, since the rows that follow would be judged against a
        // faulty list.
        ASSERT_EQ(r.first, next) << "runs must cover every key";
        for (int k = r.first; k <= r.last; ++k) {
            SCOPED_TRACE("key " + std::to_string(k));
            EXPECT_EQ(Affix(k).AffixPosition, r.position);
            EXPECT_EQ(Affix(k).AffixType, r.code);
            EXPECT_EQ(Affix(k).AffixTypeDesc, r.desc);
        }
        next = r.last + 1;
    }
    // The check inside the loop looks at where runs start, so a missing final run would slip past
    // it. The last run ends at 172, which leaves next at 173, the size of the catalog.
    EXPECT_EQ(next, 173);
}

TEST_F(CatalogAffixTest, WholeRows) {
    struct Case {
        int key;
        const char* name;
        int minLevel;
        // In the sampled rows the two max limits are either both real numbers or both -1. The
        // duration varies independently of them: key 27 has -1 for both max limits and still lasts
        // 6.
        float minLower, minUpper, maxLower, maxUpper;
        int duration;
    };
    for (const Case& c : {
             Case{0, "青铜", 1, 10, 20, -1, -1, -1},       Case{8, "怪异", 45, 301, 450, -1, -1, -1},
             Case{9, "雪", 15, 6, 9, 19, 30, 1},           Case{12, "寒冬", 45, 24, 45, 91, 140, 4},
             Case{17, "浓缩", 50, 121, 170, 181, 240, -1}, Case{18, "静态", 10, 1, 1, 49, 120, -1},
             Case{27, "瘟疫", 50, 275, 275, -1, -1, 6},    Case{51, "巴哈姆特", 45, 91, 120, -1, -1, -1},
             Case{73, "屠杀者", 30, 1, 1, -1, -1, -1},     Case{79, "工匠", 30, 3, 3, -1, -1, -1},
             Case{112, "工匠", 45, 1, 5, -1, -1, -1},      Case{120, "吸精", 45, 41, 63, -1, -1, -1},
             Case{124, "炽炎", 45, 10, 20, 21, 75, -1},    Case{125, "霜冻", 10, 1, 1, 1, 2, 1},
             Case{128, "严冬", 45, 5, 9, 16, 50, 5},       Case{132, "暴风", 45, 1, 6, 41, 120, -1},
             Case{133, "光明", 10, 7, 7, -1, -1, 3},       Case{156, "永生", 36, 10, 25, -1, -1, -1},
             Case{163, "财富", 40, 41, 80, -1, -1, -1},    Case{172, "简朴", 45, 30, 30, -1, -1, -1},
         }) {
        SCOPED_TRACE(c.key);
        const EquipmentAffix& a = Affix(c.key);
        EXPECT_EQ(a.AffixName, c.name);
        EXPECT_EQ(a.MinLevel, c.minLevel);
        // Exact comparison of floats works here because the limits are small whole numbers, which
        // a float holds without rounding.
        EXPECT_EQ(a.MinLowerLimit, c.minLower);
        EXPECT_EQ(a.MinUpperLimit, c.minUpper);
        EXPECT_EQ(a.MaxLowerLimit, c.maxLower);
        EXPECT_EQ(a.MaxUpperLimit, c.maxUpper);
        EXPECT_EQ(a.DurationSseconds, c.duration);
    }
}

TEST_F(CatalogAffixTest, EveryRowStartsUnrolledAndWithoutExclusions) {
    for (const auto& entry : GlobalData::EquipmentAffixInfo()) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(entry.value.CurrentLowerValue, 0.f);
        EXPECT_EQ(entry.value.CurrentUpperValue, 0.f);
        // The exclusion list must be absent, which is a different state from a list that is
        // present but empty.
        EXPECT_FALSE(entry.value.UnavailableEquipments.has_value());
        // Equal limits are allowed and give a fixed value, as in key 18, where both are 1.
        EXPECT_LE(entry.value.MinLowerLimit, entry.value.MinUpperLimit);
        EXPECT_GE(entry.value.MinLevel, 1);
    }
}

TEST_F(CatalogAffixTest, RowsThatQualifyAtItemLevel1) {
    std::vector<std::pair<std::string, std::string>> group0, group1;
    for (const auto& entry : GlobalData::EquipmentAffixInfo()) {
        // The previous test holds MinLevel to at least 1, so the rows that get past this line are
        // those at exactly level 1.
        if (entry.value.MinLevel > 1) continue;
        (entry.value.AffixPosition == 0 ? group0 : group1)
            .emplace_back(*entry.value.AffixName, *entry.value.AffixType);
    }
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // The rows are expected in catalog order. The code is stored beside the name because names
    // repeat: 生命 qualifies here through its PDR row, and the tally of affix words below finds that
    // name more than once.
    EXPECT_EQ(group0, (Rows{{"青铜", "AR"}, {"锯齿", "PhyD"}, {"结实", "DefB"}, {"蜥蜴", "Mana"}}));
    EXPECT_EQ(group1, (Rows{{"力量", "Str"},
                            {"敏捷", "Dex"},
                            {"能源", "Energy"},
                            {"豺狼", "Life"},
                            {"价值", "MinD"},
                            {"品质", "MaxD"},
                            {"生命", "PDR"}}));
}

// Both belong to the catalog as they stand; generation filters by level, not by position.
TEST_F(CatalogAffixTest, MinLevelIsNotOrderedWithinEveryRun) {
    // Inside the Str run the required level drops from 37 at key 84 to 36 at key 85.
    EXPECT_EQ(Affix(84).AffixName, "巨人");
    EXPECT_EQ(Affix(84).MinLevel, 37);
    EXPECT_EQ(Affix(85).AffixName, "泰坦");
    EXPECT_EQ(Affix(85).MinLevel, 36);
    // The MaxD run opens with a level 45 row, followed by a level 1 row at key 113. A search for
    // item level 1 that stopped at the first row above its level would end at 112 and miss 品质.
    EXPECT_EQ(Affix(112).AffixName, "工匠");
    EXPECT_EQ(Affix(112).AffixType, "MaxD");
    EXPECT_EQ(Affix(112).MinLevel, 45);
    EXPECT_EQ(Affix(112).MinLowerLimit, 1.f);
    EXPECT_EQ(Affix(112).MinUpperLimit, 5.f);
    EXPECT_EQ(Affix(113).AffixName, "品质");
    EXPECT_EQ(Affix(113).MinLevel, 1);
}

TEST_F(CatalogAffixTest, AffixWordsRepeatAcrossRows) {
    std::map<std::string, int> count;
    // Names are counted regardless of group or code, so 工匠 at key 79 (Socket) and at key 112
    // (MaxD) add up to 2.
    for (const auto& entry : GlobalData::EquipmentAffixInfo())
        ++count[*entry.value.AffixName];
    for (const char* word : {"怪异", "屠杀", "生命", "工匠", "敏捷", "烈火", "燃烧", "瘟疫"}) {
        SCOPED_TRACE(word);
        // Looking up a word that the catalog lacks inserts it with a count of 0, so it fails this
        // check instead of throwing.
        EXPECT_GE(count[word], 2);
    }
    EXPECT_EQ(count["屠杀"], 3);
}

TEST_F(CatalogAffixTest, ValueTypeAndActiveTimeFollowTheEffectCode) {
    struct Codes {
        const char* valueType;
        const char* activeTime;
    };
    // One entry serves both groups, so a code such as FirD must have the same ValueType and
    // ActiveTime in group 0 and in group 1. ActiveTime is text, not a number.
    const std::map<std::string, Codes> byCode = {
        {"AR", {"num", "0"}},   {"ColD", {"num", "0"}}, {"FirD", {"num", "0"}},   {"LigD", {"num", "0"}},
        {"ToxD", {"num", "0"}}, {"PhyD", {"per", "0"}}, {"DefB", {"per", "0"}},   {"Mana", {"num", "0"}},
        {"FRes", {"num", "0"}}, {"CRes", {"num", "0"}}, {"LRes", {"num", "0"}},   {"TRes", {"num", "0"}},
        {"ARes", {"num", "0"}}, {"ASL", {"num", "0"}},  {"STL", {"num", "0"}},    {"Socket", {"num", "0"}},
        {"Str", {"num", "0"}},  {"Dex", {"num", "0"}},  {"Energy", {"num", "0"}}, {"Life", {"num", "0"}},
        {"MinD", {"num", "0"}}, {"MaxD", {"num", "0"}}, {"RPD", {"per", "1"}},    {"LS", {"per", "1"}},
        {"MS", {"per", "1"}},   {"IAS", {"per", "0"}},  {"BC", {"per", "0"}},     {"PDR", {"num", "1"}},
        {"MDR", {"num", "1"}},  {"BGD", {"per", "2"}},  {"BMID", {"per", "2"}},   {"ATD", {"num", "1"}},
        {"IR", {"per", "0"}},
    };
    std::set<std::string> seen;
    for (const auto& entry : GlobalData::EquipmentAffixInfo()) {
        SCOPED_TRACE(entry.key);
        const std::string code = *entry.value.AffixType;
        auto it = byCode.find(code);
        // This has to be fatal, because the iterator is dereferenced right after it and end() must
        // not be.
        ASSERT_NE(it, byCode.end()) << "unexpected code " << code;
        EXPECT_EQ(entry.value.ValueType, it->second.valueType);
        EXPECT_EQ(entry.value.ActiveTime, it->second.activeTime);
        seen.insert(code);
    }
    // What went into seen was first found in byCode, so equal sizes mean equal sets: 33 codes on
    // both sides.
    EXPECT_EQ(seen.size(), byCode.size()) << "every code occurs in the catalog";
}

}  // namespace
