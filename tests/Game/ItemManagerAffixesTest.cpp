// What a new piece of equipment gets beyond its base row: the tier weights and the tier draw, the
// affixes each tier rolls and from which rows, the name the affixes give, the price they add, and the
// base row's fields and class carried over.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Random.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemManagerProbe.h"
#include "Game/ItemPrice.h"
#include "Game/LootWorld.h"
#include "Game/PlayerData.h"

namespace {

using GlobalClass::PlayerData;
using Kind = ItemManager::EquipmentType;

class LootAffixTest : public loottest::LootWorld {};

const std::vector<float> kArmourWeights = {1, 2, 5, 10, 15, 15, 15, 15, 11, 11};

// The affixes of one group of a rolled map, in map order.
std::vector<const EquipmentAffix*> Group(const engine::OrderedMap<EquipmentAffix>& affixes, int position) {
    std::vector<const EquipmentAffix*> group;
    for (const auto& e : affixes)
        if (e.value.AffixPosition == position) group.push_back(&e.value);
    return group;
}

// A catalog row is told apart by its word, code and level (words repeat across codes and levels).
using RowId = std::tuple<std::string, std::string, int>;
RowId IdOf(const EquipmentAffix& a) {
    return {a.AffixName.value_or(""), a.AffixType.value_or(""), a.MinLevel};
}

std::vector<ItemPtr> Generate(int count, int level, void (*generate)(std::vector<ItemPtr>&, int)) {
    std::vector<ItemPtr> items;
    for (int i = 0; i < count; ++i)
        generate(items, level);
    return items;
}

// ---- tier weights and the tier draw --------------------------------------------------------

TEST_F(LootAffixTest, WeaponTiersFromTwoOnScaleWithEveryFullHundredOfMagicItemBonus) {
    struct Case {
        int charBMID;
        float m;
        float total;
    };
    for (const Case& c : {
             Case{0, 1, 100},
             Case{99, 1, 100},
             Case{100, 2, 197},
             Case{199, 2, 197},
             Case{250, 3, 294},
         }) {
        SCOPED_TRACE(c.charBMID);
        PlayerData::PlayerDetails().CharBMID = c.charBMID;
        const std::vector<float> weapon = ItemManagerProbe::TierWeights(Kind::Weapon);
        ASSERT_EQ(weapon.size(), 10u);
        EXPECT_EQ(weapon[0], 1.f);
        EXPECT_EQ(weapon[1], 2.f);
        for (std::size_t tier = 2; tier < 10; ++tier)
            EXPECT_EQ(weapon[tier], kArmourWeights[tier] * c.m) << "tier " << tier;
        EXPECT_EQ(std::accumulate(weapon.begin(), weapon.end(), 0.f), c.total);
        // Armour does not depend on the hero.
        EXPECT_EQ(ItemManagerProbe::TierWeights(Kind::Armor), kArmourWeights);
    }
}

TEST_F(LootAffixTest, EachTierIsDrawnByItsShareOfTheWeights) {
    struct Case {
        const char* name;
        int charBMID;
        Kind kind;
    };
    for (const Case& c : {Case{"armour", 150, Kind::Armor}, Case{"weapon below 100", 0, Kind::Weapon},
                          Case{"weapon at 100 to 199", 150, Kind::Weapon}}) {
        SCOPED_TRACE(c.name);
        PlayerData::PlayerDetails().CharBMID = c.charBMID;
        const std::vector<float> weights = ItemManagerProbe::TierWeights(c.kind);
        const float total = std::accumulate(weights.begin(), weights.end(), 0.f);
        const std::size_t draws = 200000;
        std::vector<std::size_t> counts(weights.size());
        for (std::size_t i = 0; i < draws; ++i) {
            const int tier = ItemManagerProbe::AffixRand(weights);
            ASSERT_GE(tier, 0);
            ASSERT_LT(tier, 10);
            ++counts[static_cast<std::size_t>(tier)];
        }
        for (std::size_t tier = 0; tier < weights.size(); ++tier) {
            SCOPED_TRACE(tier);
            loottest::ExpectBinomial(counts[tier], draws, weights[tier] / total);
        }
    }
}

TEST_F(LootAffixTest, TheTierDrawFallsBackToZeroWhenNoRunningSumPassesTheDraw) {
    // All-zero weights: the draw is 0 and no running sum is greater than it.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ItemManagerProbe::AffixRand({0, 0, 0}), 0);
        EXPECT_EQ(ItemManagerProbe::AffixRand({}), 0);
    }
    // Zero-weight tiers never come up; the only weighted one always does (but on an exact draw).
    std::size_t third = 0;
    for (int i = 0; i < 1000; ++i)
        third += ItemManagerProbe::AffixRand({0, 0, 5}) == 2;
    EXPECT_EQ(third, 1000u);
}

// ---- the affix roll ------------------------------------------------------------------------

TEST_F(LootAffixTest, ALevelOneTierZeroItemRollsThreeOfSevenAndOneToThreeOfFour) {
    const std::set<std::string> groupOne = {"力量", "敏捷", "能源", "豺狼", "价值", "品质", "生命"};
    const std::set<std::string> groupZero = {"青铜", "锯齿", "结实", "蜥蜴"};
    const int rolls = 3000;
    std::set<std::string> seenOne, seenZero;
    std::map<std::size_t, std::size_t> zeroCounts;
    for (int i = 0; i < rolls; ++i) {
        const auto affixes = ItemManagerProbe::CreateEquipmentAffix(0, 1);
        const auto one = Group(affixes, 1);
        const auto zero = Group(affixes, 0);
        ASSERT_EQ(one.size(), 3u);
        ++zeroCounts[zero.size()];
        std::set<std::string> names;
        for (const EquipmentAffix* a : one) {
            EXPECT_TRUE(groupOne.contains(*a->AffixName)) << *a->AffixName;
            seenOne.insert(*a->AffixName);
            names.insert(*a->AffixName);
        }
        for (const EquipmentAffix* a : zero) {
            EXPECT_TRUE(groupZero.contains(*a->AffixName)) << *a->AffixName;
            seenZero.insert(*a->AffixName);
            names.insert(*a->AffixName);
        }
        // Each row at most once (the seven and the four words are all different).
        EXPECT_EQ(names.size(), one.size() + zero.size());
        // Group 1 comes first, under "0", "1", "2".
        EXPECT_EQ(affixes.Nth(0).value.AffixPosition, 1);
        EXPECT_EQ(affixes.Nth(2).value.AffixPosition, 1);
    }
    EXPECT_EQ(seenOne, groupOne);
    EXPECT_EQ(seenZero, groupZero);
    // k = ⌊roll(1, 4)⌋: 1, 2 or 3 with equal chance (4 only on an exact draw).
    EXPECT_EQ(zeroCounts[0], 0u);
    for (std::size_t k : {1u, 2u, 3u}) {
        SCOPED_TRACE(k);
        loottest::ExpectBinomial(zeroCounts[k], rolls, 1.0 / 3);
    }
}

TEST_F(LootAffixTest, EachTierRollsTheCountsOfItsRow) {
    // At level 50 every row qualifies, so the counts are the tier's own. Outcomes that need an exact
    // draw on an upper end are left out: with this seed none comes up.
    struct Case {
        int tier;
        std::vector<std::size_t> groupOne;  // the counts that come up, each with equal chance
    };
    for (const Case& c : {
             Case{1, {3}},
             Case{2, {3}},
             Case{3, {3}},
             Case{4, {2}},
             Case{5, {1, 2}},
             Case{6, {0, 1, 2}},
             Case{7, {1}},
             Case{8, {0}},
         }) {
        SCOPED_TRACE(c.tier);
        const int rolls = 3000;
        std::map<std::size_t, std::size_t> oneCounts, zeroCounts;
        for (int i = 0; i < rolls; ++i) {
            const auto affixes = ItemManagerProbe::CreateEquipmentAffix(c.tier, 50);
            ++oneCounts[Group(affixes, 1).size()];
            ++zeroCounts[Group(affixes, 0).size()];
        }
        for (std::size_t a : c.groupOne)
            loottest::ExpectBinomial(oneCounts[a], rolls, 1.0 / c.groupOne.size());
        // Every tier here leaves room for group 0, which then rolls 1 to 3.
        EXPECT_EQ(zeroCounts[0], 0u);
        for (std::size_t k : {1u, 2u, 3u})
            loottest::ExpectBinomial(zeroCounts[k], rolls, 1.0 / 3);
    }
}

TEST_F(LootAffixTest, RolledAffixesCarryWholeValuesWithinTheirLimitsAndNoCatalogExtras) {
    for (int level : {1, 10, 30, 50}) {
        SCOPED_TRACE(level);
        for (int i = 0; i < 500; ++i) {
            const auto affixes = ItemManagerProbe::CreateEquipmentAffix(i % 4, level);
            std::set<RowId> rows;
            std::size_t n = 0;
            for (const auto& e : affixes) {
                const EquipmentAffix& a = e.value;
                EXPECT_EQ(e.key, std::to_string(n++));
                EXPECT_LE(a.MinLevel, level) << *a.AffixName;
                EXPECT_TRUE(rows.insert(IdOf(a)).second) << "row rolled twice: " << *a.AffixName;
                EXPECT_EQ(a.CurrentLowerValue, std::trunc(a.CurrentLowerValue));
                EXPECT_GE(a.CurrentLowerValue, a.MinLowerLimit);
                EXPECT_LE(a.CurrentLowerValue, a.MinUpperLimit);
                EXPECT_TRUE(a.AffixType && a.AffixTypeDesc);
                EXPECT_EQ(a.CurrentUpperValue, 0.f);
                EXPECT_EQ(a.MaxLowerLimit, 0.f);
                EXPECT_EQ(a.MaxUpperLimit, 0.f);
                EXPECT_EQ(a.DurationSseconds, 0);
                EXPECT_FALSE(a.ValueType.has_value());
                EXPECT_FALSE(a.ActiveTime.has_value());
                EXPECT_FALSE(a.UnavailableEquipments.has_value());
            }
        }
    }
}

TEST_F(LootAffixTest, AValueIsCutFromAFloatRollSoTheUpperLimitIsRare) {
    // "青铜" rolls 10 to 20: 10 … 19 evenly, 20 only on an exact draw.
    std::map<int, std::size_t> values;
    std::size_t rolled = 0;
    for (int i = 0; i < 6000; ++i) {
        const auto affixes = ItemManagerProbe::CreateEquipmentAffix(0, 1);
        for (const auto* a : Group(affixes, 0)) {
            if (a->AffixName != "青铜") continue;
            ++values[static_cast<int>(a->CurrentLowerValue)];
            ++rolled;
        }
    }
    ASSERT_GT(rolled, 1000u);
    EXPECT_EQ(values.begin()->first, 10);
    EXPECT_EQ(values.rbegin()->first, 19);
    for (int v = 10; v <= 19; ++v)
        loottest::ExpectBinomial(values[v], rolled, 0.1);
}

// ---- names ---------------------------------------------------------------------------------

EquipmentAffix Word(const char* name, int position) {
    EquipmentAffix a;
    a.AffixName = name;
    a.AffixPosition = position;
    return a;
}

TEST_F(LootAffixTest, EachGroupPutsOneWordBeforeTheName) {
    struct Case {
        const char* name;
        std::vector<EquipmentAffix> affixes;
        const char* expected;
    };
    for (const Case& c : {
             Case{"none", {}, "初级短剑"},
             Case{"group 1 only", {Word("力量", 1)}, "力量的 初级短剑"},
             Case{"group 0 only", {Word("青铜", 0)}, "青铜之 初级短剑"},
             Case{"both, group 1 first in the map",
                  {Word("力量", 1), Word("青铜", 0)},
                  "力量的 青铜之 初级短剑"},
             Case{"both, group 0 first in the map",
                  {Word("青铜", 0), Word("力量", 1)},
                  "力量的 青铜之 初级短剑"},
         }) {
        SCOPED_TRACE(c.name);
        Sword sword;
        sword.itemName = "初级短剑";
        for (const EquipmentAffix& a : c.affixes)
            sword.EquipmentAffixes.Add(std::to_string(sword.EquipmentAffixes.Size()), a);
        ItemManagerProbe::NameFromAffixes(sword);
        EXPECT_EQ(sword.itemName, c.expected);
    }
}

TEST_F(LootAffixTest, TheNamingWordOfAGroupIsAnyOfItsAffixesEvenly) {
    const int names = 4000;
    std::map<std::string, std::size_t> seen;
    for (int i = 0; i < names; ++i) {
        Helmet helmet;
        helmet.itemName = "帽子";
        helmet.EquipmentAffixes.Add("0", Word("力量", 1));
        helmet.EquipmentAffixes.Add("1", Word("敏捷", 1));
        helmet.EquipmentAffixes.Add("2", Word("青铜", 0));
        helmet.EquipmentAffixes.Add("3", Word("锯齿", 0));
        helmet.EquipmentAffixes.Add("4", Word("结实", 0));
        ItemManagerProbe::NameFromAffixes(helmet);
        ++seen[*helmet.itemName];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const char* one : {"力量", "敏捷"})
        for (const char* zero : {"青铜", "锯齿", "结实"}) {
            const std::string name = std::string(one) + "的 " + zero + "之 帽子";
            SCOPED_TRACE(name);
            loottest::ExpectBinomial(seen[name], names, 1.0 / 6);
        }
}

// ---- whole items ---------------------------------------------------------------------------

// The base names of level 1, by class.
const std::map<std::string, std::string> kLevelOneNames = {
    {"Sword", "初级短剑"},   {"Hammer", "普通木棒"}, {"Helmet", "帽子"},  {"ArmorClothing", "布甲"},
    {"ArmorShield", "圆盾"}, {"Ring", "戒指"},       {"Jewelry", "饰品"},
};

TEST_F(LootAffixTest, ALevelOneItemIsNamedAndPricedByItsOwnAffixes) {
    // Every level-1 row costs 11, raised to 50; each affix adds a tenth of that.
    const std::map<std::size_t, int> kPrice = {{0, 50}, {1, 55}, {2, 60}, {3, 65}, {4, 70}, {5, 75}, {6, 80}};
    std::map<std::size_t, std::size_t> byCount;
    std::size_t withoutGroupOne = 0;
    for (const ItemPtr& item : Generate(4000, 1, &ItemManagerProbe::GenerateEquipment)) {
        const auto& e = dynamic_cast<const Equipment&>(*item);
        const std::string base = kLevelOneNames.at(std::string(e.ClassName()));
        const std::size_t n = e.EquipmentAffixes.Size();
        ++byCount[n];
        ASSERT_TRUE(kPrice.contains(n)) << n;
        EXPECT_EQ(e.itemPrice, kPrice.at(n)) << *e.itemName;
        if (e.equipmentGrade == 1) {
            EXPECT_EQ(n, 0u);
            EXPECT_EQ(e.itemName, base);
            continue;
        }
        ASSERT_EQ(e.equipmentGrade, 2);
        ASSERT_GT(n, 0u);
        std::set<std::string> names;
        const auto one = Group(e.EquipmentAffixes, 1);
        const auto zero = Group(e.EquipmentAffixes, 0);
        withoutGroupOne += one.empty();
        for (const auto* a1 : one.empty() ? std::vector<const EquipmentAffix*>{nullptr} : one)
            for (const auto* a0 : zero.empty() ? std::vector<const EquipmentAffix*>{nullptr} : zero)
                names.insert((a1 ? *a1->AffixName + "的 " : "") + (a0 ? *a0->AffixName + "之 " : "") + base);
        EXPECT_TRUE(names.contains(*e.itemName)) << *e.itemName;
    }
    // 65 and 70, the prices of three and four affixes, both came up, and so did plain items and
    // items without a group-1 affix (tier 8, and tier 6 with none).
    EXPECT_GT(byCount[3], 0u);
    EXPECT_GT(byCount[4], 0u);
    EXPECT_GT(byCount[0], 0u);
    EXPECT_GT(withoutGroupOne, 0u);
}

TEST_F(LootAffixTest, ATierNineItemKeepsItsBaseRowPlain) {
    // Armour tier 9 has weight 11 of 100: grade 1, no affixes, the base name, at least 50 coins.
    const std::size_t count = 20000;
    std::size_t plain = 0;
    for (int level : {1, 20}) {
        for (const ItemPtr& item : Generate(count / 2, level, &ItemManagerProbe::GenerateArmor)) {
            const auto& armour = dynamic_cast<const Armor&>(*item);
            if (armour.equipmentGrade != 1) continue;
            ++plain;
            EXPECT_TRUE(armour.EquipmentAffixes.Empty());
            EXPECT_EQ(armour.itemName.value_or("").find(' '), std::string::npos) << *armour.itemName;
            EXPECT_EQ(armour.itemPrice, std::max(50, BaseItemPrice(level)));
        }
    }
    loottest::ExpectBinomial(plain, count, 0.11);
}

TEST_F(LootAffixTest, WeaponTiersFollowTheHeroWhileArmourDoesNot) {
    // Tiers 0 to 3 are the ones with three group-1 affixes: 18 of 100 for armour. With a very large
    // bonus (m = 100) the weapon share falls to 1503 of 9703.
    PlayerData::PlayerDetails().CharBMID = 9900;
    const std::size_t count = 20000;
    auto threeOfGroupOne = [](const std::vector<ItemPtr>& items) {
        std::size_t n = 0;
        for (const ItemPtr& item : items)
            n += Group(dynamic_cast<const Equipment&>(*item).EquipmentAffixes, 1).size() == 3;
        return n;
    };
    loottest::ExpectBinomial(threeOfGroupOne(Generate(count, 1, &ItemManagerProbe::GenerateArmor)), count,
                             0.18);
    loottest::ExpectBinomial(threeOfGroupOne(Generate(count, 1, &ItemManagerProbe::GenerateWeapon)), count,
                             1503.0 / 9703);
}

TEST_F(LootAffixTest, ANewItemCarriesItsBaseRowsFieldsAndClass) {
    // The only level-10 weapon is the sword "双刃巨刀", the one sword row with a one-hand range.
    std::vector<ItemPtr> list;
    {
        // Tier 8 with no group-1 affix and three of group 0: a price that shows the cut.
        engine::ScriptedDraws draws{{80.f, 0.5f, 3.5f}};
        ItemManagerProbe::GenerateWeapon(list, 10);
    }
    ASSERT_EQ(list.size(), 1u);
    const auto* sword = dynamic_cast<const Sword*>(list[0].get());
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->itemId.IsEmpty());
    EXPECT_TRUE(sword->itemName.value_or("").ends_with("双刃巨刀")) << *sword->itemName;
    EXPECT_EQ(sword->itemType, 1);
    EXPECT_EQ(sword->itemLevel, 10);
    EXPECT_EQ(sword->itemNum, 0);
    EXPECT_EQ(sword->equipmentType, "Weapon");
    EXPECT_EQ(sword->Socket, 3);
    EXPECT_EQ(sword->requiredLevel, 10);
    EXPECT_EQ(sword->requiredStrength, 35);
    EXPECT_EQ(sword->requiredDexterity, 27);
    EXPECT_EQ(sword->requiredEnergy, 0);
    EXPECT_EQ(sword->itemDurability, 44.f);
    EXPECT_EQ(sword->itemCurrentDurability, 44.f);
    EXPECT_EQ(sword->WeaponType, 110);
    EXPECT_TRUE(sword->isOneHanded);
    EXPECT_EQ(sword->attackSpeed, 1.5f);
    EXPECT_EQ(sword->physicalMinattack, 8);
    EXPECT_EQ(sword->physicalMaxattack, 17);
    EXPECT_EQ(sword->OneHandMinDamage, 2);
    EXPECT_EQ(sword->OneHandMaxDamage, 9);
    // The row's 259 coins and a tenth more per affix, cut toward zero: 336.7 with three is 336.
    ASSERT_EQ(sword->EquipmentAffixes.Size(), 3u);
    EXPECT_EQ(sword->itemPrice, 336);

    // The armour classes that add a field take it along.
    std::map<std::string, const Armor*> byClass;
    const std::vector<ItemPtr> armour = Generate(400, 1, &ItemManagerProbe::GenerateArmor);
    const std::vector<ItemPtr> levelThree = Generate(400, 3, &ItemManagerProbe::GenerateArmor);
    for (const auto* items : {&armour, &levelThree})
        for (const ItemPtr& item : *items)
            byClass[std::string(item->ClassName())] = dynamic_cast<const Armor*>(item.get());
    ASSERT_TRUE(byClass.contains("ArmorShield") && byClass.contains("ArmorClothing") &&
                byClass.contains("Belt"));
    const auto& shield = dynamic_cast<const ArmorShield&>(*byClass["ArmorShield"]);
    EXPECT_EQ(shield.ClothingType, "Light");
    EXPECT_EQ(shield.ArmorType, 201);
    EXPECT_EQ(shield.ArmorMinDefense, 4);
    EXPECT_EQ(shield.ArmorMaxDefense, 6);
    EXPECT_EQ(shield.ArmorBlock, 25.f);
    EXPECT_EQ(shield.requiredStrength, 12);
    EXPECT_EQ(shield.equipmentType, "Armor");
    const auto& clothing = dynamic_cast<const ArmorClothing&>(*byClass["ArmorClothing"]);
    EXPECT_EQ(clothing.ClothingType, "Light");
    const auto& belt = dynamic_cast<const Belt&>(*byClass["Belt"]);
    EXPECT_EQ(belt.CheckeredBelt, 8);
    EXPECT_EQ(belt.ArmorType, 205);
    EXPECT_EQ(belt.itemDurability, 12.f);
    EXPECT_EQ(belt.itemCurrentDurability, 12.f);
}

TEST_F(LootAffixTest, TheKindAndTheBaseRowAreEvenPicks) {
    // Level 1 has two weapon rows and five armour rows.
    const std::size_t count = 14000;
    std::map<std::string, std::size_t> byClass;
    for (const ItemPtr& item : Generate(static_cast<int>(count), 1, &ItemManagerProbe::GenerateEquipment))
        ++byClass[std::string(item->ClassName())];
    loottest::ExpectBinomial(byClass["Sword"] + byClass["Hammer"], count, 0.5);
    for (const char* weapon : {"Sword", "Hammer"}) {
        SCOPED_TRACE(weapon);
        loottest::ExpectBinomial(byClass[weapon], count, 0.25);
    }
    for (const char* armour : {"Helmet", "ArmorClothing", "ArmorShield", "Ring", "Jewelry"}) {
        SCOPED_TRACE(armour);
        loottest::ExpectBinomial(byClass[armour], count, 0.1);
    }
}

TEST_F(LootAffixTest, ALevelWithoutABaseRowOfTheKindAddsNothingAndSaysSo) {
    struct Case {
        const char* name;
        void (*generate)(std::vector<ItemPtr>&, int);
        int level;
        const char* line;  // nullptr: the level has a row
    };
    for (const Case& c : {
             Case{"weapon at 2", &ItemManagerProbe::GenerateWeapon, 2, "没有符合条件的武器数据"},
             Case{"armour at 2", &ItemManagerProbe::GenerateArmor, 2, "没有符合条件的防具数据"},
             Case{"potion at 4", &ItemManagerProbe::GeneratePotion, 4, "没有符合条件的药品数据"},
             Case{"weapon at 46", &ItemManagerProbe::GenerateWeapon, 46, nullptr},
             Case{"armour at 46", &ItemManagerProbe::GenerateArmor, 46, "没有符合条件的防具数据"},
             Case{"armour at 64", &ItemManagerProbe::GenerateArmor, 64, nullptr},
             Case{"weapon at 47", &ItemManagerProbe::GenerateWeapon, 47, "没有符合条件的武器数据"},
             // The potion range reaches ten levels down: level 55 still finds the level-45 potions.
             Case{"potion at 55", &ItemManagerProbe::GeneratePotion, 55, nullptr},
             Case{"potion at 56", &ItemManagerProbe::GeneratePotion, 56, "没有符合条件的药品数据"},
         }) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        std::vector<ItemPtr> list;
        c.generate(list, c.level);
        EXPECT_EQ(list.size(), c.line ? 0u : 1u);
        ASSERT_EQ(log_->Lines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(log_->Lines()[0].text, c.line);
        }
    }
}

}  // namespace
