// Loot rules decided by where a draw lands: each case hands the random service the exact values a
// rule must see (the engine's scripted draws), so a boundary moved by one fails here, where a count
// of chances could not tell. Covered: the number of attempts and the equipment/potion split of a loot
// roll, the tier draw's running sums, the affix counts of every tier at the ends of their rolls, and
// the price (and sale price) a known number of affixes gives at levels where the cut shows.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Random.h"
#include "Game/ItemManager.h"
#include "Game/ItemManagerProbe.h"
#include "Game/LootWorld.h"
#include "Game/ShopRules.h"

namespace {

using Draws = std::vector<engine::ScriptedDraws::Draw>;
using GlobalClass::ShopRules;

class LootBoundaryTest : public loottest::LootWorld {};

std::size_t GroupSize(const engine::OrderedMap<EquipmentAffix>& affixes, int position) {
    std::size_t n = 0;
    for (const auto& e : affixes)
        n += e.value.AffixPosition == position;
    return n;
}

// ---- the loot roll -------------------------------------------------------------------------

TEST_F(LootBoundaryTest, AnAttemptBelowFiftyIsEquipmentFromFiftyToSixtyFourAPotionAboveNothing) {
    // Level 5 has equipment and potions, so every attempt that asks for one gets it.
    enum class Drop { Equipment, Potion, Nothing };
    struct Case {
        float roll;
        Drop drop;
    };
    for (const Case& c :
         {Case{0.f, Drop::Equipment}, Case{49.f, Drop::Equipment}, Case{49.999f, Drop::Equipment},
          Case{50.f, Drop::Potion}, Case{64.999f, Drop::Potion}, Case{65.f, Drop::Nothing},
          Case{100.999f, Drop::Nothing}, Case{101.f, Drop::Nothing}}) {
        SCOPED_TRACE(c.roll);
        std::vector<ItemPtr> loot;
        {
            // One attempt, then its roll; what the attempt draws further comes from the seed.
            engine::ScriptedDraws draws{{1.f, c.roll}};
            loot = ItemManager().CreateItem(5);
            EXPECT_EQ(draws.Remaining(), 0u);
        }
        switch (c.drop) {
            case Drop::Equipment:
                ASSERT_EQ(loot.size(), 1u);
                EXPECT_NE(dynamic_cast<const Equipment*>(loot[0].get()), nullptr);
                break;
            case Drop::Potion:
                ASSERT_EQ(loot.size(), 1u);
                EXPECT_NE(dynamic_cast<const Potion*>(loot[0].get()), nullptr);
                break;
            case Drop::Nothing:
                EXPECT_TRUE(loot.empty());
                break;
        }
    }
}

TEST_F(LootBoundaryTest, AFightMakesAsManyAttemptsAsItsRollCutTowardZero) {
    struct Case {
        float roll;
        int attempts;
    };
    for (const Case& c : {Case{0.f, 0}, Case{0.999f, 0}, Case{1.f, 1}, Case{6.999f, 6}, Case{7.f, 7}}) {
        SCOPED_TRACE(c.roll);
        // Every attempt rolls 70 (nothing), and one roll more is left over: what stays unused
        // counts the attempts made.
        Draws script{c.roll};
        for (int i = 0; i < 8; ++i)
            script.push_back(70.f);
        engine::ScriptedDraws draws(script);
        EXPECT_TRUE(ItemManager().CreateItem(5).empty());
        EXPECT_EQ(draws.Used(), static_cast<std::size_t>(1 + c.attempts));
    }
}

// ---- the tier draw -------------------------------------------------------------------------

TEST_F(LootBoundaryTest, TheTierIsTheFirstWhoseRunningSumExceedsTheDraw) {
    // Armour weights 1, 2, 5, 10, 15, 15, 15, 15, 11, 11: running sums 1, 3, 8, 18, 33, 48, 63, 78,
    // 89, 100. A draw equal to a running sum belongs to the next tier; one on the total to tier 0.
    const std::vector<float> weights = {1, 2, 5, 10, 15, 15, 15, 15, 11, 11};
    struct Case {
        float draw;
        int tier;
    };
    for (const Case& c :
         {Case{0.f, 0}, Case{0.999f, 0}, Case{1.f, 1}, Case{2.999f, 1}, Case{3.f, 2}, Case{8.f, 3},
          Case{18.f, 4}, Case{33.f, 5}, Case{48.f, 6}, Case{63.f, 7}, Case{77.999f, 7}, Case{78.f, 8},
          Case{88.999f, 8}, Case{89.f, 9}, Case{99.999f, 9}, Case{100.f, 0}}) {
        SCOPED_TRACE(c.draw);
        engine::ScriptedDraws draws{{c.draw}};
        EXPECT_EQ(ItemManagerProbe::AffixRand(weights), c.tier);
    }
}

// ---- affix counts --------------------------------------------------------------------------

TEST_F(LootBoundaryTest, EachTiersCountsAtBothEndsOfItsRolls) {
    // At level 50 every row qualifies, so the counts are the tier's own. Tiers 4 to 8 draw group 0
    // only while c − a is 1 or more; the group-0 roll is ⌊roll(1, 4)⌋.
    struct Case {
        const char* name;
        int tier;
        Draws script;
        std::size_t groupOne, groupZero;
    };
    const Case cases[] = {
        {"tier 0, the group-0 roll at its lowest", 0, {1.f}, 3, 1},
        {"tier 0, the group-0 roll exactly on 4", 0, {4.f}, 3, 4},
        {"tier 3 takes three without a roll", 3, {2.5f}, 3, 2},
        {"tier 4", 4, {2.999f, 1.5f}, 2, 1},
        {"tier 4 on its upper end", 4, {3.f, 3.5f}, 3, 3},
        {"tier 5 at its lowest", 5, {1.f, 2.5f}, 1, 2},
        {"tier 5", 5, {2.5f, 1.5f}, 2, 1},
        {"tier 5 on its upper end still leaves one", 5, {3.f, 1.5f}, 3, 1},
        {"tier 6 at none", 6, {0.5f, 1.5f}, 0, 1},
        {"tier 6 at two", 6, {2.999f, 3.999f}, 2, 3},
        {"tier 6 on its upper end leaves none", 6, {3.f}, 3, 0},
        {"tier 7", 7, {1.999f, 2.f}, 1, 2},
        {"tier 7 on its upper end leaves none", 7, {2.f}, 2, 0},
        {"tier 8", 8, {0.999f, 3.f}, 0, 3},
        {"tier 8 on its upper end leaves none", 8, {1.f}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::OrderedMap<EquipmentAffix> affixes;
        {
            engine::ScriptedDraws draws(c.script);
            affixes = ItemManagerProbe::CreateEquipmentAffix(c.tier, 50);
            EXPECT_EQ(draws.Remaining(), 0u);
        }
        EXPECT_EQ(GroupSize(affixes, 1), c.groupOne);
        EXPECT_EQ(GroupSize(affixes, 0), c.groupZero);
        EXPECT_EQ(affixes.Size(), c.groupOne + c.groupZero);
    }
}

// ---- prices --------------------------------------------------------------------------------

// Draws that give a new item exactly `affixes` affixes: tier 9 for none, tier 8 without group 1 for
// one to three, tier 0 (three of group 1) for four to seven.
Draws AffixCount(std::size_t affixes) {
    if (affixes == 0) return {99.5f};
    if (affixes <= 3) return {80.f, 0.5f, static_cast<float>(affixes) + 0.5f};
    if (affixes == 7) return {0.5f, 4.f};
    return {0.5f, static_cast<float>(affixes - 3) + 0.5f};
}

TEST_F(LootBoundaryTest, APriceGrowsATenthPerAffixInSinglePrecisionCutTowardZero) {
    // The base row's price (never below 50) times (affixes ÷ 10 + 1), a float product cut toward
    // zero: 259 × 1.3 is 336.7 and costs 336; the sale brings a third of that, remainder dropped.
    struct Case {
        int level;
        ItemManager::EquipmentType kind;
        std::size_t affixes;
        int price;
        int sale;
    };
    using Kind = ItemManager::EquipmentType;
    const Case cases[] = {
        {1, Kind::Armor, 0, 50, 16},          {1, Kind::Armor, 3, 65, 21},
        {1, Kind::Weapon, 4, 70, 23},         {10, Kind::Weapon, 0, 259, 86},
        {10, Kind::Weapon, 1, 284, 94},       {10, Kind::Weapon, 3, 336, 112},
        {10, Kind::Weapon, 4, 362, 120},      {10, Kind::Weapon, 7, 440, 146},
        {20, Kind::Weapon, 1, 1479, 493},     {20, Kind::Armor, 5, 2017, 672},
        {46, Kind::Weapon, 3, 47946, 15982},  {46, Kind::Weapon, 4, 51634, 17211},
        {58, Kind::Armor, 1, 160543, 53514},  {58, Kind::Armor, 2, 175138, 58379},
        {58, Kind::Armor, 5, 218923, 72974},  {58, Kind::Armor, 6, 233518, 77839},
        {64, Kind::Armor, 3, 370897, 123632}, {64, Kind::Armor, 6, 456489, 152163},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.affixes) + " affixes");
        std::vector<ItemPtr> list;
        {
            engine::ScriptedDraws draws(AffixCount(c.affixes));
            if (c.kind == Kind::Weapon)
                ItemManagerProbe::GenerateWeapon(list, c.level);
            else
                ItemManagerProbe::GenerateArmor(list, c.level);
            EXPECT_EQ(draws.Remaining(), 0u);
        }
        ASSERT_EQ(list.size(), 1u);
        const auto& item = dynamic_cast<const Equipment&>(*list[0]);
        ASSERT_EQ(item.EquipmentAffixes.Size(), c.affixes);
        EXPECT_EQ(item.itemPrice, c.price);
        EXPECT_EQ(ShopRules::SalePrice(item), c.sale);
    }
}

}  // namespace
