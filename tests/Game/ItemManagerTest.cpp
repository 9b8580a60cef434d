// Loot and stock as a caller sees them: what a won fight at a level drops (attempts, chances, the log
// lines of empty levels, coins), potion stacking, the shop's potions and equipment attempts, fresh
// identifiers, and the console's ItemManager.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemManagerProbe.h"
#include "Game/LootWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/ItemJson.h"

namespace {

using engine::Json;
using GlobalClass::PlayerData;

constexpr const char* kNoWeapon = "没有符合条件的武器数据";
constexpr const char* kNoArmour = "没有符合条件的防具数据";
constexpr const char* kNoPotion = "没有符合条件的药品数据";

class LootCreateTest : public loottest::LootWorld {};

const Item& PotionRow(const std::string& name) {
    for (const auto& e : GlobalData::PotionDictionary())
        if (e.value->itemName == name) return *e.value;
    throw std::runtime_error("no potion " + name);
}

// The number of log lines of a kind after `fights` fights, when each attempt of a fight logs one line
// with probability p: 0 to 6 attempts (mean 3, variance 4) of a Bernoulli(p) each.
void ExpectAttemptLines(std::size_t lines, int fights, double p) {
    const double mean = fights * 3 * p;
    const double sd = std::sqrt(fights * (3 * p * (1 - p) + 4 * p * p));
    EXPECT_NEAR(static_cast<double>(lines), mean, 5 * sd);
}

// ---- CreateItem ----------------------------------------------------------------------------

TEST_F(LootCreateTest, LevelTwoDropsNothingAndStillPaysItsCoins) {
    EXPECT_TRUE(ItemManager().CreateItem(2).empty());
    EXPECT_EQ(GlobalData::CurrentCoins(), 24);

    // No base item and no potion has level 2, so every attempt of every fight logs its kind's line.
    const int fights = 3000;
    for (int i = 0; i < fights; ++i)
        ASSERT_TRUE(ItemManager().CreateItem(2).empty());
    EXPECT_EQ(GlobalData::CurrentCoins(), 24 * (fights + 1));
    for (const engine::LogLine& line : log_->Lines())
        EXPECT_TRUE(line.text == kNoWeapon || line.text == kNoArmour || line.text == kNoPotion) << line.text;

    const std::size_t weapons = LogCount(kNoWeapon), armour = LogCount(kNoArmour),
                      potions = LogCount(kNoPotion);
    ExpectAttemptLines(weapons + armour, fights + 1, 50.0 / 101);
    ExpectAttemptLines(potions, fights + 1, 15.0 / 101);
    // An equipment attempt is a weapon or an armour piece with equal chance.
    loottest::ExpectBinomial(weapons, weapons + armour, 0.5);
}

TEST_F(LootCreateTest, NoLevelAtOrBelowZeroDropsAnything) {
    for (int level : {0, -1, -30}) {
        SCOPED_TRACE(level);
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(ItemManager().CreateItem(level).empty());
    }
    EXPECT_GT(LogCount(kNoWeapon), 0u);
    EXPECT_GT(LogCount(kNoArmour), 0u);
    EXPECT_GT(LogCount(kNoPotion), 0u);
}

TEST_F(LootCreateTest, LootIsNewRecordsOfTheFightsLevel) {
    const int fights = 2000;
    std::set<const Item*> catalogRows;
    for (const auto& e : GlobalData::PotionDictionary())
        catalogRows.insert(e.value.get());
    for (const auto& e : GlobalData::EquipmentDictionary())
        catalogRows.insert(e.value.get());

    std::set<std::string> ids;
    std::size_t equipment = 0;
    for (int i = 0; i < fights; ++i) {
        const std::vector<ItemPtr> loot = ItemManager().CreateItem(5);
        int potionRecords = 0;
        for (const ItemPtr& item : loot) {
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(catalogRows.contains(item.get()));
            EXPECT_EQ(item->itemLevel, 5);
            EXPECT_FALSE(item->itemId.IsEmpty());
            EXPECT_TRUE(ids.insert(item->itemId.ToString()).second)
                << "repeated id " << item->itemId.ToString();
            if (dynamic_cast<const Potion*>(item.get())) ++potionRecords;
            if (dynamic_cast<const Equipment*>(item.get())) ++equipment;
        }
        // Both level-5 potions share one stack.
        EXPECT_LE(potionRecords, 1);
    }
    // Level 5 has weapons and armour, so every equipment attempt gives an item.
    ExpectAttemptLines(equipment, fights, 50.0 / 101);
    EXPECT_EQ(LogCount(kNoWeapon) + LogCount(kNoArmour), 0u);

    // The catalogs are only read.
    for (const auto& e : GlobalData::PotionDictionary()) {
        EXPECT_TRUE(e.value->itemId.IsEmpty());
        EXPECT_EQ(e.value->itemNum, 0);
    }
    for (const auto& e : GlobalData::EquipmentDictionary()) {
        const auto& row = dynamic_cast<const Equipment&>(*e.value);
        EXPECT_TRUE(row.itemId.IsEmpty());
        EXPECT_EQ(row.equipmentGrade, 0);
        EXPECT_TRUE(row.EquipmentAffixes.Empty());
        EXPECT_EQ(row.itemCurrentDurability, 0.f);
    }
}

// ---- potions -------------------------------------------------------------------------------

TEST_F(LootCreateTest, PotionsOfOneLevelShareOneStackWhateverTheirKind) {
    const Item& health = PotionRow("轻微治疗药剂");
    const Item& mana = PotionRow("轻微法力药剂");

    std::vector<ItemPtr> list;
    ItemManagerProbe::AddPotion(list, health);
    ItemManagerProbe::AddPotion(list, mana);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->itemName, "轻微治疗药剂");
    EXPECT_EQ(list[0]->itemNum, 1);

    std::vector<ItemPtr> twice;
    ItemManagerProbe::AddPotion(twice, mana);
    ItemManagerProbe::AddPotion(twice, mana);
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0]->itemName, "轻微法力药剂");
    EXPECT_EQ(twice[0]->itemNum, 1);

    // Equipment of the same level has item type 1 and takes no potions; another level starts a stack.
    std::vector<ItemPtr> mixed;
    auto helmet = std::make_shared<Helmet>();
    helmet->itemType = 1;
    helmet->itemLevel = 5;
    mixed.push_back(helmet);
    ItemManagerProbe::AddPotion(mixed, health);
    ItemManagerProbe::AddPotion(mixed, PotionRow("轻型治疗药剂"));
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(helmet->itemNum, 0);
    EXPECT_EQ(mixed[1]->itemNum, 0);
    EXPECT_EQ(mixed[2]->itemNum, 0);
}

TEST_F(LootCreateTest, ADroppedPotionIsACopyOfItsRowWithAFreshId) {
    const Item& row = PotionRow("恢复药剂");
    std::vector<ItemPtr> list;
    ItemManagerProbe::AddPotion(list, row);
    ASSERT_EQ(list.size(), 1u);
    const auto* potion = dynamic_cast<const Potion*>(list[0].get());
    ASSERT_NE(potion, nullptr);
    EXPECT_NE(potion, &row);
    EXPECT_FALSE(potion->itemId.IsEmpty());
    EXPECT_TRUE(row.itemId.IsEmpty());
    Json copy = GlobalClass::ItemToJson(*potion, "Item", "Gloomhold");
    Json original = GlobalClass::ItemToJson(row, "Item", "Gloomhold");
    copy.erase("itemId");
    original.erase("itemId");
    EXPECT_EQ(copy, original);
}

TEST_F(LootCreateTest, APotionDropPicksEachPotionOfTheRangeEvenly) {
    // Level 15 reaches the potions of levels 5 to 15: two health and two mana potions.
    const int drops = 8000;
    std::map<std::string, std::size_t> seen;
    for (int i = 0; i < drops; ++i) {
        std::vector<ItemPtr> list;
        ItemManagerProbe::GeneratePotion(list, 15);
        ASSERT_EQ(list.size(), 1u);
        ++seen[*list[0]->itemName];
    }
    ASSERT_EQ(seen.size(), 4u);
    for (const char* name : {"轻微治疗药剂", "轻型治疗药剂", "轻微法力药剂", "轻型法力药剂"}) {
        SCOPED_TRACE(name);
        loottest::ExpectBinomial(seen[name], drops, 0.25);
    }

    // Two drops at level 5 always make one record of two potions, whichever kinds were drawn.
    for (int i = 0; i < 200; ++i) {
        std::vector<ItemPtr> list;
        ItemManagerProbe::GeneratePotion(list, 5);
        ItemManagerProbe::GeneratePotion(list, 5);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->itemNum, 1);
    }
}

// ---- the shop ------------------------------------------------------------------------------

TEST_F(LootCreateTest, AShopListsTheRangesPotionsThenTriesEquipmentForTheRest) {
    struct Case {
        int level;
        std::vector<std::pair<std::string, int>> potions;  // name, itemNum, in list order
        int equipmentAttempts;
    };
    for (const Case& c : {
             Case{20, {{"轻型治疗药剂", 1}, {"恢复药剂", 0}}, 17},
             Case{30, {{"治疗药剂", 1}, {"恢复药剂", 0}, {"中级恢复药剂", 0}}, 16},
             // The level-45 restoring potion stacks onto the level-45 health potion.
             Case{45, {{"强力治疗药剂", 1}, {"超级治疗药剂", 2}}, 15},
             Case{1, {}, 20},
             Case{2, {}, 20},
         }) {
        SCOPED_TRACE(c.level);
        log_->Clear();
        std::vector<ItemPtr> list;
        std::vector<ItemPtr>& result = ItemManager().CreateShopItems(list, c.level);
        EXPECT_EQ(&result, &list);
        ASSERT_GE(list.size(), c.potions.size());
        for (std::size_t i = 0; i < c.potions.size(); ++i) {
            ASSERT_NE(dynamic_cast<const Potion*>(list[i].get()), nullptr);
            EXPECT_EQ(list[i]->itemName, c.potions[i].first);
            EXPECT_EQ(list[i]->itemNum, c.potions[i].second);
        }
        std::size_t equipment = 0;
        for (std::size_t i = c.potions.size(); i < list.size(); ++i) {
            const auto* item = dynamic_cast<const Equipment*>(list[i].get());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->itemLevel, c.level);
            ++equipment;
        }
        // Every equipment attempt either adds an item or logs that its kind has no row of the level.
        EXPECT_EQ(equipment + LogCount(kNoWeapon) + LogCount(kNoArmour),
                  static_cast<std::size_t>(c.equipmentAttempts));
        EXPECT_EQ(LogCount(kNoPotion), c.potions.empty() ? 1u : 0u);
    }
}

TEST_F(LootCreateTest, TheLevelTwentyShopHasNineteenItems) {
    // Level 20 has weapons and armour, so all 17 attempts give an item.
    std::vector<ItemPtr> list;
    ItemManager().CreateShopItems(list, 20);
    EXPECT_EQ(list.size(), 19u);
    EXPECT_EQ(log_->Lines().size(), 0u);
}

// ---- coins ---------------------------------------------------------------------------------

TEST_F(LootCreateTest, CoinsGrowWithTheLevelAndEveryFullHundredOfGoldBonus) {
    struct Case {
        int level;
        int charBGD;
        int coins;
    };
    for (const Case& c : {
             Case{10, 0, 259},
             Case{10, 99, 259},
             Case{10, 100, 518},
             Case{10, 199, 518},
             Case{10, 200, 777},
             Case{2, 0, 24},
             Case{1, 0, 11},
             Case{0, 0, 0},
             // 200 × 1.1^20 is 1345.5: the cut keeps 1345.
             Case{20, 0, 1345},
             Case{45, 0, 32800},
             // From level 58 the growth factor needs double precision: in single precision these
             // come out one to thirty coins higher.
             Case{57, 0, 130394},
             Case{58, 0, 145949},
             Case{58, 100, 291898},
             Case{60, 0, 182688},
             Case{64, 0, 285306},
             Case{70, 0, 552822},
             Case{80, 0, 1638720},
             Case{100, 0, 13780612},
         }) {
        SCOPED_TRACE(std::to_string(c.level) + " with bonus " + std::to_string(c.charBGD));
        GlobalData::RefreshItem();
        PlayerData::PlayerDetails().CharBGD = c.charBGD;
        ItemManager::DropCoins(c.level);
        EXPECT_EQ(GlobalData::CurrentCoins(), c.coins);
        ItemManager::DropCoins(c.level);
        EXPECT_EQ(GlobalData::CurrentCoins(), 2 * c.coins);
    }
}

// ---- identifiers ---------------------------------------------------------------------------

TEST_F(LootCreateTest, AnIdIsTakenWhereverAnItemCanBe) {
    const platform::Guid id = platform::Guid::Parse("0badc0de-0000-4000-8000-000000000001");
    auto holder = [&id] {
        auto item = std::make_shared<Ring>();
        item->itemId = id;
        item->itemLevel = 1;
        return item;
    };
    struct Case {
        const char* place;
        std::function<void(std::vector<ItemPtr>&)> put;
    };
    for (const Case& c : {
             Case{"the given list", [&](std::vector<ItemPtr>& list) { list.push_back(holder()); }},
             Case{"the backpack", [&](std::vector<ItemPtr>&) { PlayerData::AddBackpackManager(holder()); }},
             Case{"an equipment slot",
                  [&](std::vector<ItemPtr>&) { PlayerData::EquippedItems().Set("8", holder()); }},
             Case{"the warehouse",
                  [&](std::vector<ItemPtr>&) { ASSERT_TRUE(PlayerData::AddWarehousesItem(holder())); }},
             Case{"the pending loot",
                  [&](std::vector<ItemPtr>&) { GlobalData::Current().push_back(holder()); }},
         }) {
        SCOPED_TRACE(c.place);
        Relaunch();
        std::vector<ItemPtr> list;
        EXPECT_TRUE(ItemManager::IsIdUnique(id, &list));
        c.put(list);
        EXPECT_FALSE(ItemManager::IsIdUnique(id, &list));
        EXPECT_TRUE(ItemManager::IsIdUnique(platform::Guid::NewRandom(engine::Random::IdSource()), &list));
    }
    // Without a list only the hero's places and the pending loot count.
    Relaunch();
    std::vector<ItemPtr> list{holder()};
    EXPECT_TRUE(ItemManager::IsIdUnique(id, nullptr));
    EXPECT_FALSE(ItemManager::IsIdUnique(id, &list));
}

TEST_F(LootCreateTest, AFreshIdSkipsOneThatIsTaken) {
    // The stores are built first, so nothing but the ids below draws from the id stream.
    PlayerData::BackpackManager();
    GlobalData::Current();
    engine::Random::Seed(5);
    const platform::Guid first = platform::Guid::NewRandom(engine::Random::IdSource());
    const platform::Guid second = platform::Guid::NewRandom(engine::Random::IdSource());

    engine::Random::Seed(5);
    EXPECT_EQ(ItemManager().CreateItemId({}), first);

    engine::Random::Seed(5);
    auto taken = std::make_shared<Potion>();
    taken->itemId = first;
    taken->itemLevel = 5;
    PlayerData::AddBackpackManager(taken);
    EXPECT_EQ(ItemManager().CreateItemId({}), second);

    engine::Random::Seed(5);
    PlayerData::BackpackManager().Clear();
    EXPECT_EQ(ItemManager().CreateItemId({taken}), second);
}

// ---- console -------------------------------------------------------------------------------

TEST_F(LootCreateTest, TheConsoleMakesAFreshItemManagerPerCall) {
    ItemManager::RegisterConsole();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("ItemManager");
    ASSERT_NE(info, nullptr);

    const Json shop = info->FindOperation("CreateShopItems")->CallJson(nullptr, {Json(20)});
    ASSERT_TRUE(shop.is_array());
    ASSERT_EQ(shop.size(), 19u);
    const std::string module = engine::Settings::Current().TypeModule();
    EXPECT_EQ(shop[0]["$type"], "Potion, " + module);
    EXPECT_EQ(shop[0]["itemName"], "轻型治疗药剂");
    EXPECT_EQ(shop[0]["itemNum"], 1);

    EXPECT_EQ(info->FindOperation("CreateItem")->CallJson(nullptr, {Json(2)}), Json::array());
    EXPECT_EQ(GlobalData::CurrentCoins(), 24);
    info->FindOperation("DropCoins")->CallJson(nullptr, {Json(10)});
    EXPECT_EQ(GlobalData::CurrentCoins(), 24 + 259);

    const Json id = info->FindOperation("CreateItemId")->CallJson(nullptr, {});
    ASSERT_TRUE(id.is_string());
    EXPECT_FALSE(platform::Guid::Parse(id.get<std::string>()).IsEmpty());
    EXPECT_EQ(info->FindOperation("IsIdUnique")->CallJson(nullptr, {id}), Json(true));
}

}  // namespace
