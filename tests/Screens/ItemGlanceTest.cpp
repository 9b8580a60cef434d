// The item lists at a glance, driven through presses: each entry's level, kind and price beside its
// unchanged name, the chosen piece compared with what is worn in its slot, the sort button and the
// order it leaves in settings.toml, and the counts of the backpack and the warehouse.
#include <functional>

#include "Engine/Settings.h"
#include "ItemWorld.h"

namespace {

using itemtest::FunctionalNpcData;
using itemtest::IdOf;
using itemtest::PlayerData;

// Drives the item lists of the backpack, the warehouse and the shop through button presses and
// checks the text a player would read. A test fills the hero's stores first, then enters scene 5
// or an NPC's scene 8, because a list shows what its store held when the screen opened. Presses
// then change the selection, the order or the stores, and the labels are read again. Expected sale
// prices are a third of the item's price, so the prices given to the helpers decide the coin
// amounts seen later.
class ItemGlanceTest : public itemtest::ItemWorld {
protected:
    void OpenBackpack() {
        Enter(5);
        Frames(1);
    }
    void VisitWarehouse() { Visit(2); }
    void VisitShop() { Visit(1); }
    // The NPC list and the index are set before scene 8 is entered, so the screen opens on that
    // NPC: 0 is the teleporter, 1 the shop and 2 the warehouse. Setting the index after Enter
    // would leave the screen already opened for another NPC.
    void Visit(int position) {
        FunctionalNpcData::FilteredNpccreate(1);
        GlobalData::NpcIndex() = position;
        Enter(8);
        Frames(1);
    }
    // The entries' second labels: level, kind and price.
    std::vector<std::string> Details() {
        std::vector<std::string> texts;
        for (engine::Button* entry : Panel().ItemList())
            texts.push_back(entry->CollectAll<engine::Label>().at(1)->Text());
        return texts;
    }
    static std::shared_ptr<ArmorShield> MakeShield(int id, int minDefense, float block, int price = 90) {
        auto shield = herotest::Shield(id, minDefense, block);
        shield->equipmentGrade = 1;
        shield->itemPrice = price;
        return shield;
    }
    // Minimum and maximum defence are given the same value, so a comparison of two such pieces
    // moves both lines by the same amount: 5 against 2 gives +3 twice.
    template <class T>
    static std::shared_ptr<T> MakeArmor(int id, const char* name, int type, int minDefense) {
        auto armor = herotest::Gear<T>(id, name);
        armor->ArmorType = type;
        armor->ArmorMinDefense = minDefense;
        armor->ArmorMaxDefense = minDefense;
        armor->equipmentGrade = 1;
        return armor;
    }
    // Puts the item straight into the slot, past the equip button and its rules, so the slot key
    // must already exist and nothing returns to the backpack.
    static void Wear(const std::shared_ptr<Equipment>& item, const char* slot) {
        PlayerData::EquippedItems().At(slot) = item;
    }
    const std::string& Comparison() { return TextOf("BackpackCompare"); }
};

// ---- entries -------------------------------------------------------------------------------

TEST_F(ItemGlanceTest, EntriesShowLevelKindAndTheListsPriceBesideTheNameInTheItemsColour) {
    auto potion = MakePotion(1, "小药水", 3, 30);
    auto sword = MakeSword(2, "蓝剑", 2, 60);
    auto shield = MakeShield(3, 4, 10, 90);
    IntoBackpack({potion, sword, shield});
    OpenBackpack();
    EXPECT_EQ(Entries(), (std::vector<std::string>{Colored("white", "小药水"), Colored("blue", "蓝剑"),
                                                   Colored("white", "小盾")}))
        << "the names stay as they were";
    // The backpack shows what a sale brings, as its descriptions do.
    EXPECT_EQ(Details(), (std::vector<std::string>{"<color=white>1级 药水 0金</color=white>",
                                                   "<color=blue>5级 剑 20金</color=blue>",
                                                   "<color=white>5级 盾牌 30金</color=white>"}));

    PlayerData::BackpackManager().Clear();
    IntoWarehouse({MakeSword(4, "库剑", 3, 60)});
    VisitWarehouse();
    EXPECT_EQ(Details(), std::vector<std::string>{"<color=orange>5级 剑 60金</color=orange>"})
        << "the warehouse shows the item's price";

    VisitShop();
    ASSERT_FALSE(Panel().ItemList().empty());
    // The shop's stock is not set by the test, so the expected level and price are taken from the
    // item behind the first entry instead of being written out.
    const ItemPtr first = FunctionalNpcData::availableItems().At("0");
    EXPECT_NE(Details().at(0).find(std::to_string(first->itemLevel) + "级"), std::string::npos)
        << Details().at(0);
    // The leading space anchors the number: without it a price of 30 would also be found inside
    // 130.
    EXPECT_NE(Details().at(0).find(" " + std::to_string(first->itemPrice) + "金"), std::string::npos)
        << "the shop shows the price paid";
}

// ---- comparison ----------------------------------------------------------------------------

TEST_F(ItemGlanceTest, TheChosenPieceIsComparedWithWhatIsWornInTheSlotItWouldGoTo) {
    // The new hero wears a 短剑: speed 1.5, damage 2 - 7, durability 30, level 1, nothing else.
    auto faster = std::dynamic_pointer_cast<Sword>(MakeSword(1, "快剑", 1));  // 1.25, 2 - 7, 24
    // The worn sword has no affix, so the whole 3 must appear as a gain. The slower-looking 1.25
    // against 1.5 is green as well, since a lower attack speed value counts as better, while
    // durability 24 against 30 is a red -6.
    faster->EquipmentAffixes.Add("0", herotest::Affix("力量", 3));
    auto shield = MakeShield(2, 4, 10);
    auto helmet = MakeArmor<Helmet>(3, "新盔", 202, 5);
    auto ring = MakeArmor<Ring>(4, "戒指", 206, 0);
    struct Case {
        const char* name;
        std::function<void()> wear;  // what else is worn
        std::size_t entry;
        std::string expected;
    };
    // Lines whose numbers agree are left out of the expected text, which is why the two swords'
    // equal damage of 2 - 7 does not appear. When no line is left the comparison says so, as in
    // the last case.
    const Case cases[] = {
        {"a weapon against the left hand's, both ways of better", [] {}, 0,
         "对比已装备：\n<color=green>攻击速度 -0.25</color=green>\n<color=red>耐久 -6</color=red>\n"
         "<color=green>力量 +3</color=green>\n"},
        {"a shield against an empty right hand, though a weapon is held", [] {}, 1, "对比：未装备\n"},
        {"a shield against the worn shield", [] { Wear(MakeShield(20, 6, 10), "1"); }, 1,
         "对比已装备：\n<color=red>最小防御 -2</color=red>\n<color=red>最大防御 -2</color=red>\n"},
        {"a helmet against the worn helmet, which has an affix the new one lacks",
         [] {
             auto worn = MakeArmor<Helmet>(21, "旧盔", 202, 2);
             worn->EquipmentAffixes.Add("0", herotest::Affix("生命", 10));
             Wear(worn, "2");
         },
         2,
         "对比已装备：\n<color=green>最小防御 +3</color=green>\n<color=green>最大防御 +3</color=green>\n"
         "<color=red>生命 -10</color=red>\n"},
        {"a ring against an empty ring slot", [] {}, 3, "对比：未装备\n"},
        {"a ring against one alike in every number", [] { Wear(MakeArmor<Ring>(22, "旧戒", 206, 0), "8"); },
         3, "对比已装备：\n各项相同\n"},
    };
    // The same four items are put in again for each case, so the backpack is cleared first. Slots
    // 1 to 8 get a blank Equipment, which reads as not worn; slot 0 keeps the hero's sword. The
    // case's own piece must go on after this reset or it would be wiped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::BackpackManager().Clear();
        for (const char* slot : {"1", "2", "3", "4", "5", "6", "7", "8"})
            Wear(std::make_shared<Equipment>(), slot);
        IntoBackpack({faster, shield, helmet, ring});
        c.wear();
        OpenBackpack();
        PressEntry(c.entry);
        EXPECT_EQ(Comparison(), c.expected);
        loop_->PressNothing();
        Frames(1);
        EXPECT_EQ(Comparison(), "") << "it goes with the description";
    }
}

// The shield finds its slot empty because a new hero wears just a sword. The NPC screen writes to
// a label of its own, NpcCompare, so both labels have to be read.
TEST_F(ItemGlanceTest, APotionHasNoComparisonAndTheWarehouseComparesAsTheBackpackDoes) {
    IntoBackpack({MakePotion(1)});
    IntoWarehouse({MakeShield(2, 4, 10)});
    OpenBackpack();
    PressEntry(0);
    EXPECT_EQ(Comparison(), "");
    VisitWarehouse();
    PressEntry(0);
    EXPECT_EQ(TextOf("NpcCompare"), "对比：未装备\n");
}

// ---- sorting -------------------------------------------------------------------------------

TEST_F(ItemGlanceTest, TheSortButtonCyclesGradeLevelSlotAndBackKeepingTheStoresOwnOrder) {
    // The levels and grades are chosen so that each order differs from the others: the blue helmet
    // has the highest level, 9, but not the highest grade, and the white sword and the grey shield
    // share level 3 to show how a tie is settled.
    auto white = MakeSword(1, "白剑", 1);
    white->itemLevel = 3;
    auto potion = MakePotion(2, "药", 1);
    auto orange = MakeArmor<Shoes>(3, "橙鞋", 204, 1);
    orange->equipmentGrade = 3;
    orange->itemLevel = 2;
    auto blue = MakeArmor<Helmet>(4, "蓝盔", 202, 1);
    blue->equipmentGrade = 2;
    blue->itemLevel = 9;
    auto grey = MakeShield(5, 1, 1);
    grey->equipmentGrade = 0;
    grey->itemLevel = 3;
    IntoBackpack({white, potion, orange, blue, grey});
    OpenBackpack();
    // Cuts the name out of its colour tags, from after the first '>' up to the "</", so the table
    // can list plain names.
    const auto names = [this] {
        std::vector<std::string> shown;
        for (const std::string& entry : Entries())
            shown.push_back(entry.substr(entry.find('>') + 1, entry.find("</") - entry.find('>') - 1));
        return shown;
    };
    struct Case {
        const char* caption;
        std::vector<std::string> order;
    };
    // The rows follow the button's cycle, and each press starts from the order the previous one
    // left, so they cannot be rearranged. The potion has no grade and no slot and comes last in
    // both of those orders, even after the grade 0 shield; by level it is last with its 1.
    const Case cases[] = {
        {"排序：品质", {"橙鞋", "蓝盔", "白剑", "小盾", "药"}},
        {"排序：等级", {"蓝盔", "白剑", "小盾", "橙鞋", "药"}},  // alike levels keep their order
        {"排序：部位", {"白剑", "小盾", "蓝盔", "橙鞋", "药"}},  // weapon, shield, helmet, shoes
        {"排序：获得", {"白剑", "药", "橙鞋", "蓝盔", "小盾"}},
    };
    EXPECT_EQ(Control<engine::Button>("SortButton").Text(), "排序：获得");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        PressButton("SortButton");
        EXPECT_EQ(Control<engine::Button>("SortButton").Text(), c.caption);
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(Names(PlayerData::BackpackManager()),
                  (std::vector<std::string>{"0:白剑", "1:药", "2:橙鞋", "3:蓝盔", "4:小盾"}))
            << "the backpack itself keeps its order";
    }
}

TEST_F(ItemGlanceTest, ASortedListActsOnTheEntryTappedAndTheOrderIsRememberedInTheSettingsFile) {
    const std::string path = folder_ / "settings.toml";
    // The prices tell which sword was sold: the blue one brings 300 / 3 = 100, the grey one would
    // bring 90 / 3 = 30. The blue sword is second in the backpack but first once sorted by grade,
    // so a sale by store position would pay 30.
    IntoBackpack({MakeSword(1, "灰剑", 0, 90), MakeSword(2, "蓝剑", 2, 300)});
    OpenBackpack();
    PressButton("SortButton");
    ASSERT_EQ(Entries().at(0), Colored("blue", "蓝剑"));
    PressEntry(0);
    PressButton("SellButton");
    EXPECT_EQ(PlayerData::Coins(), 100) << "the blue sword, shown first, is the one sold";
    EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:灰剑"});
    EXPECT_EQ(engine::Settings::Load(path).ItemSort(), "grade");

    // Another launch reads the order back: the next opening sorts by it.
    Relaunch();
    GlobalData::SaveIndex() = 1;
    PlayerData::LoadPlayerData(1);
    // The new sword is added behind what the save brought back, so seeing it first shows that the
    // remembered order was applied without a press on the sort button.
    IntoBackpack({MakeSword(3, "金剑", 3)});
    OpenBackpack();
    EXPECT_EQ(Entries().at(0), Colored("orange", "金剑"));
    EXPECT_EQ(Control<engine::Button>("SortButton").Text(), "排序：品质");
}

TEST_F(ItemGlanceTest, TheWarehouseListSortsAndItsSortButtonShowsOnlyBesideAList) {
    // The orange sword lies second in the store and comes first after sorting, so the transfer
    // below must go by the entry shown and not by the store's position.
    IntoWarehouse({MakeSword(1, "灰剑", 0), MakeSword(2, "金剑", 3)});
    VisitWarehouse();
    EXPECT_TRUE(Control<engine::Button>("NpcSortButton").IsShownInTree());
    PressButton("NpcSortButton");
    EXPECT_EQ(Entries(), (std::vector<std::string>{Colored("orange", "金剑"), Colored("grey", "灰剑")}));
    PressEntry(0);
    PressButton("TransferButton");
    EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:金剑"})
        << "the entry tapped is the one taken out";
    Visit(0);  // the teleporter
    EXPECT_FALSE(Control<engine::Button>("NpcSortButton").IsShownInTree());
    EXPECT_EQ(TextOf("NpcCount"), "");
}

// ---- counts --------------------------------------------------------------------------------

TEST_F(ItemGlanceTest, TheCountsFollowTheBackpackAndTheWarehouseThroughSalesAndTransfers) {
    IntoBackpack({MakeSword(1, "剑一", 1), MakeSword(2, "剑二", 1), MakePotion(3)});
    OpenBackpack();
    EXPECT_EQ(TextOf("BackpackCount"), "背包 3 件");
    PressButton("FilterPotions");
    EXPECT_EQ(TextOf("BackpackCount"), "背包 3 件") << "the whole backpack, whatever the filter";
    PressButton("FilterAll");
    PressEntry(0);
    PressButton("SellButton");
    EXPECT_EQ(TextOf("BackpackCount"), "背包 2 件");

    // After the sale a sword and the potion remain, and 58 entries leave exactly two free places
    // out of 60, so the transfer of everything just fits: 58 + 2 = 60 and the backpack is left
    // with 0.
    FillWarehouse(58);
    VisitWarehouse();
    EXPECT_EQ(TextOf("NpcCount"), "仓库 58/60");
    PressButton("TabBackpack");
    EXPECT_EQ(TextOf("NpcCount"), "背包 2 件");
    PressButton("TransferAllButton");
    EXPECT_EQ(TextOf("NpcCount"), "背包 0 件");
    PressButton("TabWarehouse");
    EXPECT_EQ(TextOf("NpcCount"), "仓库 60/60");
}

}  // namespace
