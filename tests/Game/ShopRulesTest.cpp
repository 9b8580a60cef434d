// Buying from the stock and selling from the backpack: the coins, where the item ends up, the stock's
// keys after a purchase, the save, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Records.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/LootWorld.h"
#include "Game/PlayerData.h"
#include "Game/ShopRules.h"
#include "Platform/Files.h"
#include "Platform/Json.h"

namespace {

using engine::Json;
using GlobalClass::FunctionalNpcData;
using GlobalClass::PlayerData;
using GlobalClass::ShopRules;

// Runs ShopRules::Buy and ShopRules::Sell against a known stock, then compares coins, backpack,
// stock, shown list and save file. Both depend on the panel chosen through SetCurrentItem: a
// purchase needs the shop ("2") and a sale the backpack ("0"). Stock fills the shop and shows it,
// and Priced makes items with a chosen id and price. ReadBack replaces the hero in memory with the
// saved one, which shows whether a trade was written to disk.
class ShopRulesTest : public loottest::ShopWorld {
protected:
    void SetUp() override {
        ShopWorld::SetUp();
        NewHero();
    }

    // The stock becomes exactly these items, and the shop panel is shown.
    static void Stock(const std::vector<ItemPtr>& items) {
        engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::availableItems();
        stock.Clear();
        // The key is the size before the insert, so items get "0", "1", "2" without gaps.
        for (const ItemPtr& item : items)
            stock.Add(std::to_string(stock.Size()), item);
        // Shown last, once the stock is filled, so that the shop's list has these items.
        GlobalData::SetCurrentItem("2");
    }
    // The hero as the save file holds it now.
    static void ReadBack() { PlayerData::LoadPlayerData(1); }
};

// Returns the ids in the map's own order, so comparing two results checks the order as well as the
// content.
std::vector<platform::Guid> Ids(const engine::OrderedMap<ItemPtr>& items) {
    std::vector<platform::Guid> ids;
    for (const auto& e : items)
        ids.push_back(e.value->itemId);
    return ids;
}

// The number n becomes the first byte of the id, so items in one test need different numbers. Two
// calls with the same n give equal ids, and only the low 8 bits count: 257 would match 1.
template <class T>
std::shared_ptr<T> Priced(int n, int price) {
    auto item = std::make_shared<T>();
    item->itemId.bytes[0] = static_cast<std::uint8_t>(n);
    item->itemId.bytes[15] = 0x44;
    item->itemName = "货物" + std::to_string(n);
    // Decided by the C++ type at compile time: 1 for anything derived from Equipment, 0 for the
    // rest, such as a Potion.
    item->itemType = std::is_base_of_v<Equipment, T> ? 1 : 0;
    item->itemLevel = 1;
    item->itemPrice = price;
    return item;
}

TEST_F(ShopRulesTest, BuyingTheFourthOfTwentyKeepsTheOrderAndClosesTheGap) {
    // A level-1 hero's stock: twenty pieces of level-1 equipment.
    const engine::OrderedMap<ItemPtr>& stock = FunctionalNpcData::GetAvailableItems();
    ASSERT_EQ(stock.Size(), 20u);
    GlobalData::SetCurrentItem("2");
    PlayerData::GainCoins(100000);
    // A copy is needed here, because stock is a reference to the live map and changes with the
    // purchase.
    std::vector<platform::Guid> before = Ids(stock);
    const ItemPtr bought = stock.At("3");
    const ItemPtr oldTen = stock.At("10");

    ASSERT_TRUE(ShopRules::Buy(bought->itemId));
    before.erase(before.begin() + 3);
    EXPECT_EQ(Ids(stock), before);
    // Nineteen items remain under the keys "0" to "18". Everything behind the bought item moved
    // down by one, so the old "10" is now "9".
    EXPECT_EQ(stock.Keys().back(), "18");
    EXPECT_EQ(stock.At("9"), oldTen);
    // The item itself went last into the backpack, and the shop's list shows the new stock.
    ASSERT_EQ(PlayerData::BackpackManager().Size(), 1u);
    EXPECT_EQ(PlayerData::BackpackManager().At("0"), bought);
    EXPECT_EQ(Ids(GlobalData::CurrentItem()), before);
    EXPECT_EQ(PlayerData::Coins(), 100000 - bought->itemPrice);

    ReadBack();
    EXPECT_EQ(PlayerData::Coins(), 100000 - bought->itemPrice);
    ASSERT_EQ(PlayerData::BackpackManager().Size(), 1u);
    // Compared by id and not by pointer, since the load builds its own records from the file.
    EXPECT_EQ(PlayerData::BackpackManager().At("0")->itemId, bought->itemId);
}

TEST_F(ShopRulesTest, AnItemCanBeBoughtOnlyWhenTheCoinsReachItsPrice) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // One coin short, exactly the price, and more than the price: equality is enough to buy.
    for (const Case& c : {Case{99, false, 99}, Case{100, true, 0}, Case{250, true, 150}}) {
        SCOPED_TRACE(c.coins);
        FreshHero();
        PlayerData::GainCoins(c.coins);
        const auto sword = Priced<Sword>(1, 100);
        const auto ring = Priced<Ring>(2, 10);
        Stock({sword, ring});
        // Taken after the coins and the stock are set, so the comparison below covers the attempt
        // to buy and nothing before it.
        const std::vector<std::uint8_t> saved = platform::ReadFileBytes(SaveFile());

        EXPECT_EQ(ShopRules::Buy(sword->itemId), c.bought);
        EXPECT_EQ(PlayerData::Coins(), c.coinsAfter);
        EXPECT_EQ(PlayerData::BackpackManager().Size(), c.bought ? 1u : 0u);
        EXPECT_EQ(FunctionalNpcData::availableItems().Size(), c.bought ? 1u : 2u);
        EXPECT_EQ(GlobalData::CurrentItem().Size(), c.bought ? 1u : 2u);
        if (!c.bought) {
            EXPECT_EQ(platform::ReadFileBytes(SaveFile()), saved);
        }
    }
}

TEST_F(ShopRulesTest, ABuyThatFindsNoShopItemChangesNothing) {
    PlayerData::GainCoins(1000);
    const auto sword = Priced<Sword>(1, 100);
    Stock({sword});
    const std::vector<std::uint8_t> saved = platform::ReadFileBytes(SaveFile());
    struct Case {
        const char* name;
        const char* panel;
        platform::Guid id;
    };
    for (const Case& c : {
             // This sword is never put in the stock; only its id is used.
             Case{"an id the shop does not list", "2", Priced<Sword>(9, 1)->itemId},
             // With the backpack shown, a purchase would rebuild the stock from the backpack.
             Case{"the backpack shown", "0", sword->itemId},
             Case{"the equipped items shown", "3", sword->itemId},
         }) {
        SCOPED_TRACE(c.name);
        GlobalData::SetCurrentItem(c.panel);
        // Puts the sword into the shown backpack list, so its id can be found there and the
        // refusal has to come from the panel, not from a failed search.
        if (std::string(c.panel) == "0") GlobalData::CurrentItem().Add("9", sword);
        EXPECT_FALSE(ShopRules::Buy(c.id));
        EXPECT_EQ(PlayerData::Coins(), 1000);
        EXPECT_EQ(PlayerData::BackpackManager().Size(), 0u);
        ASSERT_EQ(FunctionalNpcData::availableItems().Size(), 1u);
        EXPECT_EQ(FunctionalNpcData::availableItems().At("0"), sword);
        EXPECT_EQ(platform::ReadFileBytes(SaveFile()), saved);
    }
    // Three refusals leave two log entries, so not every refusal is logged.
    EXPECT_EQ(LogCount("ShopRules.Buy"), 2u);
}

TEST_F(ShopRulesTest, SellingBringsAThirdOfAnEquipmentsPriceAndNothingForAPotion) {
    struct Case {
        const char* name;
        ItemPtr item;
        int coins;
    };
    // The third is rounded down: 100 / 3 gives 33, 70 / 3 gives 23 and 2 / 3 gives 0. The potion
    // brings 0 whatever its price.
    for (const Case& c : {
             Case{"equipment of 100", Priced<Sword>(1, 100), 33},
             Case{"equipment of 2", Priced<Ring>(2, 2), 0},
             Case{"equipment of 70", Priced<Helmet>(3, 70), 23},
             Case{"a potion of 80", Priced<Potion>(4, 80), 0},
         }) {
        SCOPED_TRACE(c.name);
        FreshHero();
        const auto kept = Priced<Shoes>(5, 40);
        // Added first, so it has key "0" and must still have it after the item behind it is sold.
        PlayerData::AddBackpackManager(kept);
        PlayerData::AddBackpackManager(c.item);
        const std::size_t stockBefore = FunctionalNpcData::GetAvailableItems().Size();
        GlobalData::SetCurrentItem("0");

        EXPECT_EQ(ShopRules::SalePrice(*c.item), c.coins);
        // A sale worth 0 coins still succeeds and takes the item away.
        ASSERT_TRUE(ShopRules::Sell(c.item->itemId));
        EXPECT_EQ(PlayerData::Coins(), c.coins);
        ASSERT_EQ(PlayerData::BackpackManager().Size(), 1u);
        EXPECT_EQ(PlayerData::BackpackManager().At("0"), kept);
        EXPECT_EQ(GlobalData::CurrentItem().Size(), 1u);
        // A sold item does not join the stock.
        EXPECT_EQ(FunctionalNpcData::availableItems().Size(), stockBefore);
        for (const auto& e : FunctionalNpcData::availableItems())
            EXPECT_NE(e.value->itemId, c.item->itemId);

        ReadBack();
        EXPECT_EQ(PlayerData::Coins(), c.coins);
        EXPECT_EQ(PlayerData::BackpackManager().Size(), 1u);
    }
}

TEST_F(ShopRulesTest, ASaleOutsideTheBackpackChangesNothing) {
    const auto ring = Priced<Ring>(1, 90);
    ASSERT_TRUE(PlayerData::AddWarehousesItem(ring));
    // Keeps the backpack from being empty, so a rebuild from the warehouse's list would show up as
    // a changed backpack.
    PlayerData::AddBackpackManager(Priced<Sword>(2, 60));
    const std::vector<std::uint8_t> saved = platform::ReadFileBytes(SaveFile());
    // With the warehouse shown, a sale would rebuild the backpack from the warehouse's list.
    GlobalData::SetCurrentItem("1");
    EXPECT_FALSE(ShopRules::Sell(ring->itemId));
    GlobalData::SetCurrentItem("0");
    // The right panel this time, but the ring lies in the warehouse, so the search of the backpack
    // finds nothing.
    EXPECT_FALSE(ShopRules::Sell(ring->itemId));
    EXPECT_EQ(PlayerData::Coins(), 0);
    EXPECT_EQ(PlayerData::BackpackManager().Size(), 1u);
    EXPECT_EQ(PlayerData::Warehouses().Size(), 1u);
    EXPECT_EQ(platform::ReadFileBytes(SaveFile()), saved);
    EXPECT_EQ(LogCount("ShopRules.Sell"), 1u);
}

TEST_F(ShopRulesTest, TheConsoleBuysAndSells) {
    ShopRules::RegisterConsole();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("ShopRules");
    ASSERT_NE(info, nullptr);
    PlayerData::GainCoins(100);
    const auto sword = Priced<Sword>(1, 100);
    Stock({sword});
    // The operations need no object, hence the null pointer. The id travels as text and is turned
    // back into a Guid, and the result comes back as a JSON boolean.
    EXPECT_EQ(info->FindOperation("Buy")->CallJson(nullptr, {Json(sword->itemId.ToString())}), Json(true));
    EXPECT_EQ(PlayerData::Coins(), 0);
    // The purchase left the shop panel shown; without this switch the sale would be refused.
    GlobalData::SetCurrentItem("0");
    EXPECT_EQ(info->FindOperation("Sell")->CallJson(nullptr, {Json(sword->itemId.ToString())}), Json(true));
    EXPECT_EQ(PlayerData::Coins(), 33);
    // The same id again: the sword left the backpack with the first sale, so the second returns
    // false.
    EXPECT_EQ(info->FindOperation("Sell")->CallJson(nullptr, {Json(sword->itemId.ToString())}), Json(false));
}

}  // namespace
