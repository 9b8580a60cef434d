// Backpack, warehouse and equipment slots: dense keys in numeric order, the warehouse's sixty entries
// and stacks of a hundred with their log texts, the slot each class goes to, the swap of a worn item,
// and the item panel's list that the equip operation works on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Save/PlayerSaveData.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::Blade;
using herotest::Gear;
using herotest::HeroWorld;
using herotest::IdOf;
using herotest::KeysAndNames;
using herotest::Potions;
using herotest::Shield;

// Each test starts with a new hero in slot 1, who wears a short sword in equipment slot "0" and
// has an empty backpack and warehouse. Contents and order are compared as key:name texts, and
// pointers are compared where the same record has to move between containers. Equipping and
// removing work through the item panel's list, so a container is opened with SetCurrentItem before
// those calls. Saves are checked by reading the slot's file, and refusals by the log.
class InventoryTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        NewHero(1);
        // Cleared after NewHero, so tests that expect an empty log or an exact list of lines see
        // only what they caused themselves.
        log_->Clear();
    }

    static std::string Name(int n) { return "物品" + std::to_string(n); }

    // The backpack, then the equip operation as the item screen calls it: with the backpack shown.
    static void EquipFromBackpack(const platform::Guid& id, const std::string& key = "-1") {
        // UpdateEquipment looks for the item in the panel's list, so the panel is chosen first.
        // The "1" asks for equipping, where "2" takes an item off, and the key "-1" means the
        // caller names no slot.
        GlobalData::SetCurrentItem("0");
        PlayerData::UpdateEquipment(id, "1", key);
    }

    // Each entry gets its own identifier, from 1000 up, because equal identifiers would merge into
    // one stack. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    static void FillWarehouse(int entries) {
        for (int i = 0; i < entries; ++i)
            ASSERT_TRUE(PlayerData::AddWarehousesItem(Potions(1000 + i, 1)));
    }

    // Reads the file instead of the live hero, so it shows what was really saved. An empty slot's
    // record has no name and comes back as "-".
    std::string SavedSlotName(const std::string& slot) {
        const auto record = PlayerSaveData::ReadSaveFile(SlotFile(1));
        const auto& item = record.EquippedItems.At(slot);
        return item->itemName.value_or("-");
    }
};

// ---- backpack ------------------------------------------------------------------------------

TEST_F(InventoryTest, AnAddedItemGoesLastUnderTheNextKey) {
    for (int i = 0; i < 3; ++i)
        PlayerData::AddBackpackManager(Gear<Helmet>(i, Name(i).c_str()));
    PlayerData::AddBackpackManager(Potions(9, 2));
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()),
              (std::vector<std::string>{"0:物品0", "1:物品1", "2:物品2", "3:治疗药水"}));
}

TEST_F(InventoryTest, TwelveItemsKeepTheirOrderThroughRenumbering) {
    // Twelve items are needed to tell numeric order from text order: as text, "10" and "11" would
    // come before "2".
    for (int i = 0; i < 12; ++i)
        PlayerData::AddBackpackManager(Gear<Ring>(i, Name(i).c_str()));
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i)
        expected.push_back(std::to_string(i) + ":" + Name(i));
    // Renumbering must be repeatable, so later rounds on already dense keys may not move anything.
    for (int round = 0; round < 3; ++round) {
        PlayerData::RefreshBackpackManager();
        EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()), expected);
    }
}

TEST_F(InventoryTest, RenumberingFollowsTheNumbersNotTheInsertionOrderOrTheText) {
    auto& backpack = PlayerData::BackpackManager();
    // Each ring is named after its original key, so the result shows where every entry came from.
    // Inserted as 10, 2, 0, 9, 1, the numbers sort to 0, 1, 2, 9, 10, and "9" ends up under "3".
    for (const char* key : {"10", "2", "0", "9", "1"})
        backpack.Add(key, Gear<Ring>(std::stoi(key), key));
    backpack.Add("x", Gear<Ring>(50, "x"));            // not a number (a hand-edited file): last
    backpack.Add("7", nullptr);                        // a key without an item is dropped
    backpack.Add("8", std::make_shared<Equipment>());  // so is an empty equipment record
    PlayerData::RefreshBackpackManager();
    EXPECT_EQ(KeysAndNames(backpack), (std::vector<std::string>{"0:0", "1:1", "2:2", "3:9", "4:10", "5:x"}));

    // The warehouse drops missing items too, but keeps records of level 0.
    auto& warehouse = PlayerData::Warehouses();
    // The null under "1" goes, the potions under "2" become "0", and the nameless record under "3"
    // becomes "1", printed as "-".
    warehouse.Add("3", std::make_shared<Equipment>());
    warehouse.Add("1", nullptr);
    warehouse.Add("2", Potions(1, 4));
    PlayerData::RefreshWarehouses();
    EXPECT_EQ(KeysAndNames(warehouse), (std::vector<std::string>{"0:治疗药水", "1:-"}));
}

TEST_F(InventoryTest, AddingToABackpackWithGapsLosesNothing) {
    // Two entries under "2" and "3" (a hand-edited file): the next key, "3", is taken.
    auto& backpack = PlayerData::BackpackManager();
    backpack.Add("2", Gear<Ring>(2, "b"));
    backpack.Add("3", Gear<Ring>(3, "c"));
    // The new ring may neither replace "c" nor be lost. The gap at the front closes as well: "2"
    // becomes "0", "3" becomes "1" and the addition gets "2".
    PlayerData::AddBackpackManager(Gear<Ring>(4, "d"));
    EXPECT_EQ(KeysAndNames(backpack), (std::vector<std::string>{"0:b", "1:c", "2:d"}));
}

TEST_F(InventoryTest, RemovingRebuildsTheBackpackFromThePanelList) {
    for (int i = 0; i < 4; ++i)
        PlayerData::AddBackpackManager(Gear<Ring>(i, Name(i).c_str()));
    // The backpack has to be the open container here, because removal rebuilds it from the panel's
    // list without the removed item.
    GlobalData::SetCurrentItem("0");
    PlayerData::RemoveBackpackManager(IdOf(1));
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()),
              (std::vector<std::string>{"0:物品0", "1:物品2", "2:物品3"}));
    // The same records, not copies.
    EXPECT_EQ(PlayerData::BackpackManager().At("0").get(), GlobalData::CurrentItem().At("0").get());
}

// ---- equipment -----------------------------------------------------------------------------

TEST_F(InventoryTest, UnequippingAnEmptySlotLeavesTheBackpackAsItWas) {
    PlayerData::AddBackpackManager(Potions(1, 3));
    const auto before = KeysAndNames(PlayerData::BackpackManager());
    // Kept for comparing addresses only. A raw pointer does not keep the old record alive, so it
    // must not be read through after the slot changes.
    const Equipment* emptyBefore = PlayerData::EquippedItems().At("5").get();
    // Unequipping goes by the slot key, so an empty identifier is enough.
    PlayerData::UpdateEquipment(platform::Guid{}, "2", "5");
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()), before);
    EXPECT_EQ(PlayerData::EquippedItems().At("5")->itemLevel, 0);
    EXPECT_NE(PlayerData::EquippedItems().At("5").get(), emptyBefore);  // a new empty record
}

TEST_F(InventoryTest, UnequippingPutsTheItemLastInTheBackpackAndSaves) {
    // With a potion already in the backpack, the sword coming off has to show up behind it, under
    // "1".
    PlayerData::AddBackpackManager(Potions(1, 3));
    PlayerData::UpdateEquipment(platform::Guid{}, "2", "0");
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()),
              (std::vector<std::string>{"0:治疗药水", "1:短剑"}));
    EXPECT_EQ(PlayerData::EquippedItems().At("0")->itemLevel, 0);
    // With the left hand empty, the speed is 1 and the attack 0, which shows that the details were
    // recalculated.
    EXPECT_EQ(PlayerData::PlayerDetails().LefthandSpeed, 1);
    EXPECT_EQ(PlayerData::PlayerDetails().LeftMinAttack, 0);
    EXPECT_EQ(SavedSlotName("0"), "-");
}

TEST_F(InventoryTest, EquippingAHelmetSwapsItWithTheWornOne) {
    auto worn = Gear<Helmet>(1, "旧盔");
    // The two helmets have different defence so the total tells them apart: 8 means only the new
    // one counts, while 11 would mean that the old one's 3 was still included.
    worn->ArmorMinDefense = 3;
    PlayerData::EquippedItems().Set("2", worn);
    PlayerData::AddBackpackManager(Potions(2, 1));
    auto fresh = Gear<Helmet>(3, "新盔");
    fresh->ArmorMinDefense = 8;
    PlayerData::AddBackpackManager(fresh);
    // The ring sits behind the new helmet, so the swap has to close a gap in the middle: the ring
    // moves from "2" to "1" and the old helmet goes last, under "2".
    PlayerData::AddBackpackManager(Gear<Ring>(4, "戒"));

    EquipFromBackpack(fresh->itemId);
    EXPECT_EQ(PlayerData::EquippedItems().At("2").get(), fresh.get());
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()),
              (std::vector<std::string>{"0:治疗药水", "1:戒", "2:旧盔"}));
    EXPECT_EQ(PlayerData::BackpackManager().At("2").get(), worn.get());
    EXPECT_EQ(PlayerData::PlayerDetails().EqutArmorClass, 8);  // recalculated
    EXPECT_EQ(SavedSlotName("2"), "新盔");                     // and saved
}

TEST_F(InventoryTest, EquippingIntoAnEmptySlotBringsNothingBack) {
    auto helmet = Gear<Helmet>(3, "盔");
    PlayerData::AddBackpackManager(helmet);
    // Slot "2" holds an empty record before this. It must not be handed back like a worn item, so
    // the backpack ends up empty.
    EquipFromBackpack(helmet->itemId);
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_EQ(PlayerData::EquippedItems().At("2").get(), helmet.get());
}

TEST_F(InventoryTest, EveryWeaponGoesToTheLeftHandBesideAShield) {
    auto shield = Shield(1, 10, 20);
    PlayerData::AddBackpackManager(shield);
    EquipFromBackpack(shield->itemId);
    ASSERT_EQ(PlayerData::EquippedItems().At("1").get(), shield.get());

    auto greatsword = Blade(2, "双手剑", 1.8f, 8, 20);
    greatsword->isOneHanded = false;
    PlayerData::AddBackpackManager(greatsword);
    // The caller asks for "1", where the shield is, and the sword is two-handed. Neither matters:
    // the weapon goes to "0", the shield stays, and only the starting sword returns to the
    // backpack.
    EquipFromBackpack(greatsword->itemId, "1");
    EXPECT_EQ(PlayerData::EquippedItems().At("0").get(), greatsword.get());
    EXPECT_EQ(PlayerData::EquippedItems().At("1").get(), shield.get());
    EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()), (std::vector<std::string>{"0:短剑"}));
    EXPECT_EQ(PlayerData::PlayerDetails().LefthandSpeed, 1.8f);
    EXPECT_EQ(PlayerData::PlayerDetails().EqutBlock, 20);
}

TEST_F(InventoryTest, EachArmourClassHasItsSlot) {
    struct Case {
        const char* name;
        std::shared_ptr<Equipment> item;
        const char* slot;
    };
    const Case cases[] = {
        {"clothing", Gear<ArmorClothing>(11, "甲"), "3"},
        {"belt", Gear<Belt>(12, "带"), "4"},
        {"shoes", Gear<Shoes>(13, "靴"), "5"},
        {"gloves", Gear<Gloves>(14, "手"), "6"},
        {"amulet", Gear<Jewelry>(15, "链"), "7"},
        {"ring", Gear<Ring>(16, "戒"), "8"},
        {"plain armour", Gear<Armor>(17, "护"), "6"},
    };
    // The cases share one hero, so worn items build up. The plain armour comes last and takes slot
    // "6" from the gloves of an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::AddBackpackManager(c.item);
        // A plain Armor has no slot of its own: it goes where the caller says ("6" here).
        EquipFromBackpack(c.item->itemId, "6");
        EXPECT_EQ(PlayerData::EquippedItems().At(c.slot).get(), c.item.get());
    }
}

TEST_F(InventoryTest, EquippingWhatFitsNoSlotChangesNothing) {
    PlayerData::AddBackpackManager(Potions(1, 3));
    PlayerData::AddBackpackManager(Gear<Equipment>(2, "无类"));
    PlayerData::AddBackpackManager(Gear<Armor>(3, "护"));
    // Taken once, after the additions, and compared after each case: as none of them may change
    // anything, the cases need no reset in between.
    const auto fileBefore = FileBytes(SlotFile(1));
    const auto backpackBefore = KeysAndNames(PlayerData::BackpackManager());
    const auto slotsBefore = KeysAndNames(PlayerData::EquippedItems());
    struct Case {
        const char* name;
        platform::Guid id;
        const char* key;
    };
    const Case cases[] = {
        {"a potion", IdOf(1), "2"},
        {"a plain equipment record", IdOf(2), "2"},
        {"an item not in the list", IdOf(99), "2"},
        {"a plain armour with no slot given", IdOf(3), "-1"},
        {"a plain armour sent to a key that is no slot", IdOf(3), "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipFromBackpack(c.id, c.key);
        EXPECT_EQ(KeysAndNames(PlayerData::BackpackManager()), backpackBefore);
        EXPECT_EQ(KeysAndNames(PlayerData::EquippedItems()), slotsBefore);
        EXPECT_EQ(FileBytes(SlotFile(1)), fileBefore);  // not even saved
    }
    // Unequipping from a key that is no slot must not create one: the nine slots "0" to "8"
    // remain.
    PlayerData::UpdateEquipment(platform::Guid{}, "2", "9");
    EXPECT_EQ(PlayerData::EquippedItems().Size(), 9u);
    EXPECT_EQ(FileBytes(SlotFile(1)), fileBefore);
}

// ---- warehouse -----------------------------------------------------------------------------

TEST_F(InventoryTest, TheWarehouseTakesItsSixtiethEntryAndNoMore) {
    // Fills keys "0" to "58", leaving room for exactly one more entry, which gets "59".
    FillWarehouse(59);
    EXPECT_TRUE(PlayerData::AddWarehousesItem(Gear<Ring>(1, "第六十")));
    EXPECT_EQ(PlayerData::Warehouses().Size(), 60u);
    EXPECT_EQ(PlayerData::Warehouses().At("59")->itemName, "第六十");
    EXPECT_TRUE(log_->Lines().empty());

    EXPECT_FALSE(PlayerData::AddWarehousesItem(Gear<Ring>(2, "第六十一")));
    // Full means full: not even a stack it already holds grows.
    EXPECT_FALSE(PlayerData::AddWarehousesItem(Potions(1000, 1)));
    EXPECT_EQ(PlayerData::Warehouses().At("0")->itemNum, 1);
    EXPECT_EQ(PlayerData::Warehouses().Size(), 60u);
    // One line for each refusal. The accepted sixtieth entry logged nothing.
    EXPECT_EQ(log_->Count("仓库满了！"), 2u);
}

TEST_F(InventoryTest, StacksMergeUpToAHundred) {
    struct Case {
        const char* name;
        int stored;  // 0: nothing stored under that identifier
        int deposited;
        bool taken;
        int storedAfter;
    };
    // The limit applies to the stack's total: 40 + 60 = 100 is taken, 50 + 60 = 110 is not. A
    // refused deposit is refused whole, so the stack stays at 50 and is not topped up to 100.
    const Case cases[] = {
        {"40 and 60 make one stack of 100", 40, 60, true, 100},
        {"50 and 60 would pass 100", 50, 60, false, 50},
        {"a new stack of 100", 0, 100, true, 100},
        {"a new stack of 101", 0, 101, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::Warehouses().Clear();
        log_->Clear();
        // A different stack holds key "0", so the one being tested can only be under "1", and a
        // size of 2 means that it exists.
        PlayerData::AddWarehousesItem(Potions(2, 1));
        if (c.stored) PlayerData::AddWarehousesItem(Potions(7, c.stored));
        const std::size_t entries = PlayerData::Warehouses().Size();
        const bool taken = PlayerData::AddWarehousesItem(Potions(7, c.deposited));
        EXPECT_EQ(taken, c.taken);
        const bool hasStack = PlayerData::Warehouses().Size() == 2;
        // Key "1" is read only when the stack exists. Otherwise the count is 0, which is what the
        // refused new stack of 101 expects.
        EXPECT_EQ(hasStack ? PlayerData::Warehouses().At("1")->itemNum : 0, c.storedAfter);
        // The entry count grows only when a new stack is taken, from 1 to 2 for the stack of 100.
        // A merge leaves it at 2.
        EXPECT_EQ(PlayerData::Warehouses().Size(), c.taken && !c.stored ? entries + 1 : entries);
        EXPECT_EQ(log_->Contains("物品数量超过上限！"), !c.taken);
    }
}

TEST_F(InventoryTest, WithdrawalsTakeFromTheStackOrSayWhy) {
    struct Case {
        const char* name;
        int id;
        int requested;
        std::vector<std::string> after;  // key:count of every entry
        const char* log;
    };
    // Stacks of 3, 10 and 5 are stored under identifiers 2, 7 and 8. Taking all 10 removes the
    // entry, and the stack behind it moves from "2" to "1". Asking for 11 takes nothing at all,
    // not the 10 that are there.
    const Case cases[] = {
        {"less than stored", 7, 4, {"0:3", "1:6", "2:5"}, nullptr},
        {"all of it", 7, 10, {"0:3", "1:5"}, nullptr},
        {"more than stored", 7, 11, {"0:3", "1:10", "2:5"}, "物品数量不足！"},
        {"an identifier not stored", 99, 1, {"0:3", "1:10", "2:5"}, "仓库中不存在该物品！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::Warehouses().Clear();
        PlayerData::AddWarehousesItem(Potions(2, 3));
        PlayerData::AddWarehousesItem(Potions(7, 10));
        PlayerData::AddWarehousesItem(Potions(8, 5));
        log_->Clear();
        // The potion passed in is only the request: its identifier picks the stack and its itemNum
        // is the amount to take.
        PlayerData::RemoveWarehousesItem(Potions(c.id, c.requested));
        std::vector<std::string> after;
        for (const auto& e : PlayerData::Warehouses())
            after.push_back(e.key + ":" + std::to_string(e.value->itemNum));
        EXPECT_EQ(after, c.after);
        if (c.log) {
            // The whole log is compared, so a refusal must write this one line and nothing else.
            EXPECT_EQ(LogTexts(), std::vector<std::string>{c.log});
        } else {
            EXPECT_TRUE(log_->Lines().empty());
        }
    }
}

// ---- the item panel's list -----------------------------------------------------------------

TEST_F(InventoryTest, ThePanelListGathersTheOpenContainer) {
    PlayerData::AddBackpackManager(Potions(1, 2));
    PlayerData::AddBackpackManager(Gear<Ring>(2, "戒"));
    PlayerData::AddWarehousesItem(Gear<Belt>(3, "带"));

    GlobalData::SetCurrentItem("0");
    EXPECT_EQ(GlobalData::PanelType(), "0");
    EXPECT_EQ(KeysAndNames(GlobalData::CurrentItem()), (std::vector<std::string>{"0:治疗药水", "1:戒"}));
    EXPECT_EQ(GlobalData::CurrentItem().At("1").get(), PlayerData::BackpackManager().At("1").get());

    GlobalData::SetCurrentItem("1");
    // Opening another container replaces the list; the two backpack items are gone from it.
    EXPECT_EQ(KeysAndNames(GlobalData::CurrentItem()), (std::vector<std::string>{"0:带"}));

    GlobalData::SetCurrentItem("3");
    EXPECT_EQ(GlobalData::CurrentItem().Size(), 9u);  // empty slots included
    EXPECT_EQ(GlobalData::CurrentItem().At("0")->itemName, "短剑");
    EXPECT_EQ(GlobalData::CurrentItem().At("8").get(), PlayerData::EquippedItems().At("8").get());

    GlobalData::SetCurrentItem("2");  // the merchants' stock, made at this first use
    EXPECT_EQ(GlobalData::PanelType(), "2");
    // Read after the panel was opened, since that first use makes the stock.
    const auto& stock = GlobalClass::FunctionalNpcData::availableItems();
    ASSERT_EQ(GlobalData::CurrentItem().Size(), stock.Size());
    EXPECT_EQ(GlobalData::CurrentItem().At("0").get(), stock.At("0").get());
    // Opening the merchants' panel may have logged something, and the last check compares the
    // complete log.
    log_->Clear();

    GlobalData::SetCurrentItem("5");
    EXPECT_EQ(GlobalData::PanelType(), "5");
    // An unknown type is still recorded as the panel type, but the list is emptied, so the
    // merchants' items do not stay behind under the wrong panel.
    EXPECT_TRUE(GlobalData::CurrentItem().Empty());
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"无效的类型！"});
}

}  // namespace
