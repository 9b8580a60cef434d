// The affix catalog: every affix an item can roll, in two groups (keys "0"–"80" the words joined with
// "之", "81"–"172" those joined with "的"). One run of rows a block, one row a line, in key order.
// Rolling affixes onto an item is item generation's job.
#include <string>
#include <string_view>
#include <vector>

#include "Game/GlobalData.h"

namespace {

// Upper damage range or duration that a row does not have.
constexpr int kNone = -1;

// One affix as a table line gives it. Rows are filled by position, so the order of these members
// is the order of the columns, and two neighbouring numbers swapped in a row still compile and
// simply give the affix another range. What all rows of a run share (position, code and effect
// name) is held once in AffixRun.
struct AffixRow {
    // Not unique: 怪异 names two AR rows and 瘟疫 occurs in both groups. Code that has to single out
    // one affix needs the catalog key.
    const char* AffixName;
    // Handed on to the catalog as it stands. Keys and order do not depend on it, so changing a
    // level renumbers nothing.
    int MinLevel;
    // Lower end of the first range, which every row fills. Where both ends are equal the range
    // holds one value, such as 25 to 25 for 医治.
    float MinLowerLimit;
    float MinUpperLimit;
    // Second range, filled by the FirD, ColD and LigD rows of both groups. The other rows put
    // kNone in both ends, so -1 here means that there is no range and is not a limit. 雪 has 6 to 9
    // as its first range and 19 to 30 as its second.
    float MaxLowerLimit;
    float MaxUpperLimit;
    // Filled by the ColD and ToxD rows and kNone elsewhere. It does not go hand in hand with the
    // second range: 雪 has both, 腐败 lasts 2 without a second range, and 闷烧 has a second range
    // without a duration.
    int DurationSseconds;
};

// Rows of one group with one effect code.
struct AffixRun {
    // 0 for the first group and 1 for the second. The runs with 0 must all stay ahead of those
    // with 1, because keys are counted through the whole table and the split at "81" rests on the
    // 81 rows before the first run with 1.
    int AffixPosition;
    // Also decides the value type and the active time, which is why the rows have no columns for
    // them. The code alone does not identify a run: FirD, ColD, LigD and ToxD stand in both groups
    // with different rows.
    const char* AffixType;
    const char* AffixTypeDesc;
    // A row put in or taken out shifts the key of each row after it: one more AR row, where the
    // keys are now "0" to "8", would move 雪 from "9" to "10". The vector lets runs differ in
    // length, and because it allocates, the table is built on the first call of AffixRuns and not
    // at compile time.
    std::vector<AffixRow> rows;
};

// "per" for the effects given in percent, "num" for plain amounts.
const char* ValueTypeOf(std::string_view code) {
    // string_view compares the characters and not the pointers, and the whole code must match,
    // case included. LS gives "per"; FRes is not listed and falls through. A new code counted in
    // percent has to be added here, or its rows are entered as plain amounts.
    for (std::string_view per : {"PhyD", "DefB", "RPD", "LS", "MS", "IAS", "BC", "BGD", "BMID", "IR"})
        if (code == per) return "per";
    // The default, with no check that the code is a known one: Mana and Str end here, and an
    // unknown or empty code would too.
    return "num";
}

// "1" for the effects on blows given or taken, "2" for the effects on drops, "0" for the rest.
const char* ActiveTimeOf(std::string_view code) {
    // A separate list from the one in ValueTypeOf, and the two overlap only in part. RPD, LS and
    // MS are on both, so 妖巫 becomes "per" and "1", while PDR is only on this one, so 保护 becomes
    // "num" and "1". A new code has to be weighed against each list.
    for (std::string_view onHit : {"RPD", "LS", "MS", "PDR", "MDR", "ATD"})
        if (code == onHit) return "1";
    // Both codes are on the percent list as well, so 贪婪 is entered as "per" and "2". Neither is on
    // the list above, so the order of the two tests does not matter.
    if (code == "BGD" || code == "BMID") return "2";
    // Reached by PhyD, FRes and Str, for example, by IAS and BC, and by a code that neither test
    // knows. The returned text is a literal, so the pointer stays valid after the call.
    return "0";
}

// position, code, effect name, then rows: name, MinLevel, MinLowerLimit, MinUpperLimit,
// MaxLowerLimit, MaxUpperLimit, DurationSseconds
const std::vector<AffixRun>& AffixRuns() {
    // clang-format off
    static const std::vector<AffixRun> runs = {
        {0, "AR", "命中率", {
            {"青铜", 1, 10, 20, kNone, kNone, kNone},
            {"铁", 5, 21, 40, kNone, kNone, kNone},
            {"钢", 12, 41, 60, kNone, kNone, kNone},
            {"银", 18, 61, 80, kNone, kNone, kNone},
            {"金", 22, 81, 100, kNone, kNone, kNone},
            {"白金", 28, 101, 120, kNone, kNone, kNone},
            {"陨铁", 33, 121, 150, kNone, kNone, kNone},
            {"怪异", 38, 151, 300, kNone, kNone, kNone},
            {"怪异", 45, 301, 450, kNone, kNone, kNone},
        }},
        {0, "ColD", "冰冷伤害", {
            {"雪", 15, 6, 9, 19, 30, 1},
            {"颤抖", 25, 10, 15, 31, 45, 2},
            {"北风", 35, 16, 23, 46, 90, 3},
            {"寒冬", 45, 24, 45, 91, 140, 4},
        }},
        {0, "FirD", "火焰伤害", {
            {"烈火", 10, 16, 25, 31, 60, kNone},
            {"闷烧", 20, 26, 50, 61, 90, kNone},
            {"烟雾", 30, 51, 80, 91, 130, kNone},
            {"燃烧", 40, 81, 120, 131, 180, kNone},
            {"浓缩", 50, 121, 170, 181, 240, kNone},
        }},
        {0, "LigD", "闪电伤害", {
            {"静态", 10, 1, 1, 49, 120, kNone},
            {"发光", 20, 1, 1, 121, 180, kNone},
            {"嗡叫", 30, 1, 1, 181, 260, kNone},
            {"弯曲", 40, 1, 1, 261, 360, kNone},
            {"震撼", 50, 1, 1, 361, 480, kNone},
        }},
        {0, "ToxD", "毒素伤害", {
            {"腐败", 10, 6, 6, kNone, kNone, 2},
            {"腐烂", 20, 12, 12, kNone, kNone, 3},
            {"腐蚀", 30, 80, 80, kNone, kNone, 4},
            {"剧毒", 40, 150, 150, kNone, kNone, 5},
            {"瘟疫", 50, 275, 275, kNone, kNone, 6},
        }},
        {0, "PhyD", "物理伤害", {
            {"锯齿", 1, 10, 20, kNone, kNone, kNone},
            {"致命", 5, 21, 30, kNone, kNone, kNone},
            {"恶毒", 12, 31, 40, kNone, kNone, kNone},
            {"残酷", 18, 41, 50, kNone, kNone, kNone},
            {"稳重", 22, 51, 65, kNone, kNone, kNone},
            {"野蛮", 28, 66, 80, kNone, kNone, kNone},
            {"绝情", 33, 81, 100, kNone, kNone, kNone},
            {"凶暴", 38, 101, 200, kNone, kNone, kNone},
            {"残忍", 45, 201, 300, kNone, kNone, kNone},
        }},
        {0, "DefB", "防御强化", {
            {"结实", 1, 10, 30, kNone, kNone, kNone},
            {"强壮", 8, 31, 40, kNone, kNone, kNone},
            {"光荣", 15, 41, 50, kNone, kNone, kNone},
            {"祝福", 22, 51, 65, kNone, kNone, kNone},
            {"崇高", 29, 66, 80, kNone, kNone, kNone},
            {"神圣", 36, 81, 100, kNone, kNone, kNone},
            {"神", 45, 101, 200, kNone, kNone, kNone},
        }},
        {0, "Mana", "法力", {
            {"蜥蜴", 1, 1, 5, kNone, kNone, kNone},
            {"蛇", 7, 5, 10, kNone, kNone, kNone},
            {"海蛇", 14, 11, 20, kNone, kNone, kNone},
            {"蜉蝣", 21, 21, 30, kNone, kNone, kNone},
            {"龙", 28, 31, 40, kNone, kNone, kNone},
            {"维特", 35, 41, 60, kNone, kNone, kNone},
            {"巨飞龙", 42, 61, 90, kNone, kNone, kNone},
            {"巴哈姆特", 45, 91, 120, kNone, kNone, kNone},
        }},
        {0, "FRes", "抗火焰", {
            {"枣红", 10, 5, 10, kNone, kNone, kNone},
            {"赤褐", 20, 11, 20, kNone, kNone, kNone},
            {"深红", 30, 21, 30, kNone, kNone, kNone},
            {"红宝石", 45, 31, 40, kNone, kNone, kNone},
        }},
        {0, "CRes", "抗寒冰", {
            {"天青", 10, 5, 10, kNone, kNone, kNone},
            {"天蓝", 20, 11, 20, kNone, kNone, kNone},
            {"钴", 30, 21, 30, kNone, kNone, kNone},
            {"蔚蓝", 45, 31, 40, kNone, kNone, kNone},
        }},
        {0, "LRes", "抗闪电", {
            {"红柑", 10, 5, 10, kNone, kNone, kNone},
            {"赭黄", 20, 11, 20, kNone, kNone, kNone},
            {"珊瑚", 30, 21, 30, kNone, kNone, kNone},
            {"琥珀", 45, 31, 40, kNone, kNone, kNone},
        }},
        {0, "TRes", "抗毒素", {
            {"海蓝", 10, 5, 10, kNone, kNone, kNone},
            {"铭绿", 20, 11, 20, kNone, kNone, kNone},
            {"翠绿", 30, 21, 30, kNone, kNone, kNone},
            {"祖母绿", 45, 31, 40, kNone, kNone, kNone},
        }},
        {0, "ARes", "所有抗性", {
            {"闪耀", 10, 3, 7, kNone, kNone, kNone},
            {"彩虹", 20, 8, 11, kNone, kNone, kNone},
            {"闪闪发光", 30, 12, 15, kNone, kNone, kNone},
            {"棱镜", 40, 16, 20, kNone, kNone, kNone},
            {"多彩", 50, 21, 30, kNone, kNone, kNone},
        }},
        {0, "ASL", "所有技能等级", {
            {"屠杀者", 30, 1, 1, kNone, kNone, kNone},
            {"狂战士", 50, 2, 2, kNone, kNone, kNone},
        }},
        {0, "STL", "技能系等级", {
            {"专家", 20, 1, 1, kNone, kNone, kNone},
            {"老手", 35, 2, 2, kNone, kNone, kNone},
            {"大师", 50, 3, 3, kNone, kNone, kNone},
        }},
        {0, "Socket", "凹槽", {
            {"技工", 20, 1, 2, kNone, kNone, kNone},
            {"工匠", 30, 3, 3, kNone, kNone, kNone},
            {"珠宝匠", 45, 4, 4, kNone, kNone, kNone},
        }},
        {1, "Str", "力量", {
            {"力量", 1, 1, 2, kNone, kNone, kNone},
            {"武力", 9, 3, 5, kNone, kNone, kNone},
            {"公牛", 18, 6, 9, kNone, kNone, kNone},
            {"巨人", 37, 10, 15, kNone, kNone, kNone},
            {"泰坦", 36, 16, 20, kNone, kNone, kNone},
            {"擎天神", 45, 21, 30, kNone, kNone, kNone},
        }},
        {1, "Dex", "敏捷", {
            {"敏捷", 1, 1, 3, kNone, kNone, kNone},
            {"技能", 9, 3, 5, kNone, kNone, kNone},
            {"准确", 18, 6, 9, kNone, kNone, kNone},
            {"精密", 37, 10, 15, kNone, kNone, kNone},
            {"完美", 36, 16, 20, kNone, kNone, kNone},
            {"涅磐", 45, 21, 30, kNone, kNone, kNone},
        }},
        {1, "Energy", "精力", {
            {"能源", 1, 1, 3, kNone, kNone, kNone},
            {"思想", 9, 4, 6, kNone, kNone, kNone},
            {"才华", 18, 7, 10, kNone, kNone, kNone},
            {"幻术", 37, 11, 15, kNone, kNone, kNone},
            {"法术", 36, 16, 20, kNone, kNone, kNone},
            {"启发", 45, 21, 30, kNone, kNone, kNone},
        }},
        {1, "Life", "生命", {
            {"豺狼", 1, 1, 5, kNone, kNone, kNone},
            {"狐狸", 7, 6, 10, kNone, kNone, kNone},
            {"狂狼", 14, 11, 20, kNone, kNone, kNone},
            {"猛虎", 21, 21, 30, kNone, kNone, kNone},
            {"猛犸", 28, 31, 40, kNone, kNone, kNone},
            {"太阳神", 35, 41, 60, kNone, kNone, kNone},
            {"乌贼", 42, 61, 80, kNone, kNone, kNone},
            {"巨鲸", 45, 81, 100, kNone, kNone, kNone},
        }},
        {1, "MinD", "最小伤害", {
            {"价值", 1, 1, 3, kNone, kNone, kNone},
            {"测量", 9, 3, 5, kNone, kNone, kNone},
            {"精灵", 18, 5, 9, kNone, kNone, kNone},
            {"表现", 37, 9, 14, kNone, kNone, kNone},
            {"超凡", 36, 15, 20, kNone, kNone, kNone},
        }},
        {1, "MaxD", "最大伤害", {
            {"工匠", 45, 1, 5, kNone, kNone, kNone},
            {"品质", 1, 2, 8, kNone, kNone, kNone},
            {"残废", 7, 3, 12, kNone, kNone, kNone},
            {"屠杀", 14, 5, 7, kNone, kNone, kNone},
            {"凝血", 21, 8, 10, kNone, kNone, kNone},
            {"屠杀", 28, 11, 14, kNone, kNone, kNone},
            {"残杀", 35, 15, 20, kNone, kNone, kNone},
            {"屠杀", 42, 21, 40, kNone, kNone, kNone},
            {"吸精", 45, 41, 63, kNone, kNone, kNone},
        }},
        {1, "FirD", "火焰伤害", {
            {"火焰", 10, 1, 1, 2, 6, kNone},
            {"烈火", 20, 1, 4, 6, 11, kNone},
            {"燃烧", 30, 5, 9, 10, 20, kNone},
            {"炽炎", 45, 10, 20, 21, 75, kNone},
        }},
        {1, "ColD", "冰冷伤害", {
            {"霜冻", 10, 1, 1, 1, 2, 1},
            {"冰刺", 20, 1, 1, 3, 4, 3},
            {"冰河", 30, 2, 4, 4, 15, 4},
            {"严冬", 45, 5, 9, 16, 50, 5},
        }},
        {1, "LigD", "闪电伤害", {
            {"冲击", 10, 1, 1, 6, 23, kNone},
            {"闪电", 20, 1, 1, 9, 16, kNone},
            {"雷电", 30, 1, 1, 17, 40, kNone},
            {"暴风", 45, 1, 6, 41, 120, kNone},
        }},
        {1, "ToxD", "毒素伤害", {
            {"光明", 10, 7, 7, kNone, kNone, 3},
            {"毒素", 20, 21, 21, kNone, kNone, 4},
            {"瘟疫", 30, 50, 50, kNone, kNone, 5},
            {"炭疽", 45, 100, 100, kNone, kNone, 6},
        }},
        {1, "RPD", "毒素持续效果降低", {
            {"医治", 15, 25, 25, kNone, kNone, kNone},
            {"演进", 30, 50, 50, kNone, kNone, kNone},
            {"反抗", 45, 75, 75, kNone, kNone, kNone},
        }},
        {1, "LS", "偷取生命", {
            {"妖巫", 18, 2, 5, kNone, kNone, kNone},
            {"蝗虫", 35, 4, 7, kNone, kNone, kNone},
            {"八目鳗", 48, 6, 9, kNone, kNone, kNone},
        }},
        {1, "MS", "偷取法力", {
            {"蝙蝠", 18, 2, 5, kNone, kNone, kNone},
            {"死灵", 35, 4, 7, kNone, kNone, kNone},
            {"吸血鬼", 48, 6, 9, kNone, kNone, kNone},
        }},
        {1, "IAS", "提升攻击速度", {
            {"迅速", 10, 10, 10, kNone, kNone, kNone},
            {"轻快", 20, 20, 20, kNone, kNone, kNone},
            {"敏捷", 30, 30, 30, kNone, kNone, kNone},
            {"快速", 45, 40, 40, kNone, kNone, kNone},
        }},
        {1, "BC", "格挡几率", {
            {"格挡", 20, 10, 10, kNone, kNone, kNone},
            {"偏向", 40, 20, 20, kNone, kNone, kNone},
        }},
        {1, "PDR", "物理伤害减少", {
            {"生命", 1, 1, 1, kNone, kNone, kNone},
            {"保护", 9, 2, 2, kNone, kNone, kNone},
            {"吸收", 18, 3, 3, kNone, kNone, kNone},
            {"生命", 37, 4, 7, kNone, kNone, kNone},
            {"永生", 36, 10, 25, kNone, kNone, kNone},
            {"和睦", 45, 8, 15, kNone, kNone, kNone},
        }},
        {1, "MDR", "法术伤害减少", {
            {"防避", 10, 1, 1, kNone, kNone, kNone},
            {"步哨", 20, 2, 2, kNone, kNone, kNone},
            {"守卫", 30, 3, 3, kNone, kNone, kNone},
            {"否定", 45, 4, 6, kNone, kNone, kNone},
        }},
        {1, "BGD", "额外金币掉落", {
            {"贪婪", 20, 25, 40, kNone, kNone, kNone},
            {"财富", 40, 41, 80, kNone, kNone, kNone},
        }},
        {1, "BMID", "更佳魔法装备掉落", {
            {"机会", 15, 5, 15, kNone, kNone, kNone},
            {"幸运", 30, 16, 25, kNone, kNone, kNone},
            {"好运", 45, 26, 35, kNone, kNone, kNone},
        }},
        {1, "ATD", "攻击者受到伤害", {
            {"刺尖", 10, 1, 3, kNone, kNone, kNone},
            {"尖刺", 20, 4, 6, kNone, kNone, kNone},
            {"剃刀", 30, 7, 9, kNone, kNone, kNone},
            {"刀剑", 45, 10, 20, kNone, kNone, kNone},
        }},
        {1, "IR", "-物品 需求", {
            {"安逸", 30, 20, 20, kNone, kNone, kNone},
            {"简朴", 45, 30, 30, kNone, kNone, kNone},
        }},
    };
    // clang-format on
    return runs;
}

}  // namespace

// Joins each row with the data of its run into one EquipmentAffix, in table order. The map is not
// cleared first and numbering goes on from its size, so the keys "0" to "172" come out only if it
// is empty on entry. A map already holding the 173 affixes would be numbered on from "173".
void GlobalData::CreateAffixInfo(engine::OrderedMap<EquipmentAffix>& affixes) {
    // The table is static and outlives the loop, so a reference is enough and spares copying each
    // run with its vector of rows.
    for (const AffixRun& run : AffixRuns()) {
        for (const AffixRow& row : run.rows) {
            // The key is taken from the size before the entry goes in. For 雪, with nine AR rows
            // ahead of it, that gives key "9", with code ColD, level 15, position 0, ranges 6 to 9
            // and 19 to 30, duration 1, "num" and "0". The two zeros after the position and the
            // closing nullopt are the same for every row. The arguments go by position, so a
            // change to the constructor has to be followed here.
            affixes.Add(
                std::to_string(affixes.Size()),
                EquipmentAffix(row.AffixName, run.AffixType, run.AffixTypeDesc, row.MinLevel,
                               run.AffixPosition, 0, 0, row.MinLowerLimit, row.MinUpperLimit,
                               row.MaxLowerLimit, row.MaxUpperLimit, row.DurationSseconds,
                               ValueTypeOf(run.AffixType), ActiveTimeOf(run.AffixType), std::nullopt));
        }
    }
}
