// Locks and selling everything up to a grade on the item screen, driven through presses: a lock
// marks its entry, keeps the item from every sale and survives saving and loading; "出售全部" sells
// what its one question listed (unlocked, not worn, of the filter shown, up to the grade picked),
// saves once, and sells nothing that reached the backpack after the question was asked.
#include <functional>

#include "Game/ShopRules.h"
#include "ItemWorld.h"

namespace {

using itemtest::FunctionalNpcData;
using itemtest::IdOf;
using itemtest::PlayerData;

// Checks item locks and the bulk sale by pressing the item screen's buttons and then comparing
// four things: the labels, the coins, the backpack and the number of saves. A lock is a flag on
// the item itself, so it is followed from the press through the sale rule, the warehouse and the
// save file. The bulk sale goes in steps: a filter, the question, a grade, then confirm or cancel.
// ReadBack replaces the hero with the saved one, so whatever is checked after it must have been
// written.
constexpr const char* kLockMark = "<color=red>[锁]</color=red> ";

class ItemLockSellAllTest : public itemtest::ItemWorld {
protected:
    void Open() {
        Enter(5);
        Frames(1);
    }
    // The second label carries the lock mark in front of the level, kind and price; the name is in
    // the first label and is therefore unaffected by a lock.
    std::string Detail(std::size_t position) {
        return Panel().ItemList().at(position)->CollectAll<engine::Label>().at(1)->Text();
    }
    bool Locked(std::size_t position) { return Detail(position).starts_with(kLockMark); }
    engine::Button& Button(const char* name) { return Control<engine::Button>(name); }
    bool SellAllShown() { return Control<engine::Panel>("SellAllPanel").IsShown(); }
};

// ---- locks ---------------------------------------------------------------------------------

TEST_F(ItemLockSellAllTest, ALockMarksTheEntryKeepsTheItemFromSaleAndSurvivesSavingAndLoading) {
    IntoBackpack({MakeSword(1, "长剑", 1, 90), MakeSword(2, "短剑", 1, 90)});
    Open();
    EXPECT_FALSE(Button("LockButton").IsInteractable()) << "nothing chosen to lock";
    PressEntry(0);
    ASSERT_TRUE(Button("LockButton").IsInteractable());
    EXPECT_EQ(Button("LockButton").Text(), "锁定");
    // Saves are compared as a difference from here, because earlier steps may have written the
    // file too.
    const int saves = saves_;
    PressButton("LockButton");
    EXPECT_EQ(saves_, saves + 1);
    EXPECT_TRUE(Locked(0));
    EXPECT_FALSE(Locked(1));
    EXPECT_EQ(Entries().at(0), Colored("white", "长剑")) << "the name stays as it was";
    EXPECT_FALSE(Button("LockButton").IsInteractable()) << "the list was drawn anew, nothing chosen";

    PressEntry(0);
    EXPECT_EQ(Button("LockButton").Text(), "解锁");
    EXPECT_FALSE(Button("SellButton").IsInteractable());
    // Calls the sale rule directly, since a disabled button alone would not show that the item is
    // protected when something else asks for the sale.
    EXPECT_FALSE(GlobalClass::ShopRules::Sell(IdOf(1))) << "nor does the rule behind the button sell it";
    EXPECT_EQ(PlayerData::Coins(), 0);
    PressEntry(1);
    EXPECT_TRUE(Button("SellButton").IsInteractable()) << "an unlocked item sells as before";

    // The items in memory are replaced by the saved ones, so the screen is opened again to draw
    // its list from them.
    ReadBack();
    Open();
    EXPECT_TRUE(Locked(0)) << "the lock is in the save file";
    EXPECT_FALSE(Locked(1));
    PressEntry(0);
    PressButton("LockButton");
    EXPECT_FALSE(Locked(0));
    ReadBack();
    EXPECT_FALSE(PlayerData::BackpackManager().At("0")->itemLocked) << "and so is the unlocking";
}

TEST_F(ItemLockSellAllTest, ALockTravelsWithTheItemIntoTheWarehouseAndBack) {
    auto sword = MakeSword(1, "长剑", 1, 90);
    sword->itemLocked = true;
    IntoBackpack({sword});
    // Position 2 is the warehouse keeper. His screen opens on the warehouse, so the backpack tab
    // has to be pressed before the sword can be tapped.
    FunctionalNpcData::FilteredNpccreate(1);
    GlobalData::NpcIndex() = 2;
    Enter(8);
    Frames(1);
    PressButton("TabBackpack");
    PressEntry(0);
    PressButton("TransferButton");
    PressButton("TabWarehouse");
    EXPECT_TRUE(Locked(0));
    // The warehouse is read back from the file, which shows that the transfer was saved and the
    // lock with it.
    ReadBack();
    EXPECT_TRUE(PlayerData::Warehouses().At("0")->itemLocked);
}

TEST_F(ItemLockSellAllTest, AfterASaleTheButtonsActOnlyOnAnEntryTappedAgain) {
    // Each sword brings 90 / 3 = 30, so the coins count the sales: 30 after the first, still 30
    // after a press with nothing chosen, and 60 once the second sword has been tapped.
    IntoBackpack({MakeSword(1, "长剑", 1, 90), MakeSword(2, "短剑", 1, 90)});
    Open();
    PressEntry(0);
    PressButton("SellButton");
    ASSERT_EQ(PlayerData::Coins(), 30);
    EXPECT_FALSE(Button("LockButton").IsInteractable());
    // The entry now in the sold one's place is not chosen until the player taps it.
    PressButton("SellButton");
    EXPECT_EQ(PlayerData::Coins(), 30);
    EXPECT_FALSE(Locked(0));
    PressEntry(0);
    PressButton("SellButton");
    EXPECT_EQ(PlayerData::Coins(), 60);
}

// ---- selling everything up to a grade ------------------------------------------------------

TEST_F(ItemLockSellAllTest, SellAllTakesTheUnlockedItemsOfTheFilterShownUpToTheGradePicked) {
    struct Case {
        const char* name;
        const char* filter;
        int grade;
        std::vector<std::string> left;
        int coins;
        std::string sum;
    };
    // At a third of the price the grey, white and blue swords bring 10, 30 and 100, and the potion
    // brings 0 but still counts as an item and passes at grade 0. So "all, white" is 3 items for
    // 10 + 0 + 30 = 40, and "equipment, blue" is 3 items for 10 + 30 + 100 = 140.
    const Case cases[] = {
        {"all, grey",
         "FilterAll",
         0,
         {"0:白剑", "1:蓝剑", "2:锁着的灰剑"},
         10,
         "灰色及以下：出售 2 件，得 10 金币"},
        {"all, white", "FilterAll", 1, {"0:蓝剑", "1:锁着的灰剑"}, 40, "白色及以下：出售 3 件，得 40 金币"},
        {"equipment, blue",
         "FilterEquipment",
         2,
         {"0:药水", "1:锁着的灰剑"},
         140,
         "蓝色及以下：出售 3 件，得 140 金币"},
        {"potions, orange",
         "FilterPotions",
         3,
         {"0:灰剑", "1:白剑", "2:蓝剑", "3:锁着的灰剑"},
         0,
         "橙色及以下：出售 1 件，得 0 金币"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::BackpackManager().Clear();
        // Takes away exactly what the previous case earned, so each case's coins can be compared
        // as a total from zero.
        PlayerData::GainCoins(-PlayerData::Coins());
        // Grey, and dear enough to show: were it sold, it would add 300 / 3 = 100 to the sum in
        // the cases that include equipment.
        auto locked = MakeSword(5, "锁着的灰剑", 0, 300);
        locked->itemLocked = true;
        IntoBackpack({MakeSword(1, "灰剑", 0, 30), MakePotion(2, "药水"), MakeSword(3, "白剑", 1, 90),
                      MakeSword(4, "蓝剑", 2, 300), locked});
        Open();
        PressButton(c.filter);
        PressButton("SellAllButton");
        ASSERT_TRUE(SellAllShown());
        // A first question stands at grade 0, so the opening case presses no grade button and
        // checks that starting grade as well.
        if (c.grade != 0) PressButton("SellAllGrade" + std::to_string(c.grade));
        EXPECT_EQ(TextOf("SellAllSum"), c.sum);
        const int saves = saves_;
        PressButton("SellAllConfirm");
        EXPECT_FALSE(SellAllShown());
        EXPECT_EQ(PlayerData::Coins(), c.coins);
        EXPECT_EQ(Names(PlayerData::BackpackManager()), c.left);
        EXPECT_EQ(saves_, saves + 1) << "one save for the whole sale";
        ReadBack();
        EXPECT_EQ(Names(PlayerData::BackpackManager()), c.left) << "the sale is in the save file";
    }
}

TEST_F(ItemLockSellAllTest, SellAllListsWhatItWillSellAndCancellingSellsNothing) {
    IntoBackpack({MakeSword(1, "灰剑", 0, 30), MakeSword(2, "白剑", 1, 90)});
    Open();
    PressButton("SellAllButton");
    // Each line of the list is the coloured name, two spaces and what the sale brings, 30 / 3 = 10
    // here, and not the item's own price.
    EXPECT_EQ(TextOf("SellAllList"), Colored("grey", "灰剑") + "  10金\n");
    PressButton("SellAllGrade1");
    EXPECT_EQ(TextOf("SellAllList"),
              Colored("grey", "灰剑") + "  10金\n" + Colored("white", "白剑") + "  30金\n");
    const int saves = saves_;
    PressButton("SellAllCancel");
    EXPECT_FALSE(SellAllShown());
    EXPECT_EQ(PlayerData::Coins(), 0);
    EXPECT_EQ(Names(PlayerData::BackpackManager()), (std::vector<std::string>{"0:灰剑", "1:白剑"}));
    EXPECT_EQ(saves_, saves);

    // Nothing to sell: the question says so and cannot be confirmed.
    PlayerData::BackpackManager().At("0")->itemLocked = true;
    // The grey sword is now locked, so at the white grade that is still picked only the white
    // sword is left, for 30. Going down to grey leaves nothing.
    PressButton("FilterEquipment");
    PressButton("SellAllButton");
    EXPECT_EQ(TextOf("SellAllSum"), "白色及以下：出售 1 件，得 30 金币") << "the grade picked stays";
    PressButton("SellAllGrade0");
    EXPECT_EQ(TextOf("SellAllSum"), "灰色及以下：没有可出售的物品");
    EXPECT_FALSE(Button("SellAllConfirm").IsInteractable());
}

TEST_F(ItemLockSellAllTest, SellAllSellsWhatTheQuestionListedNotWhatArrivedSince) {
    IntoBackpack({MakeSword(1, "灰剑", 0, 30)});
    Open();
    PressButton("SellAllButton");
    // Loot reaches the backpack while the question is open; the list is gathered again under it.
    PlayerData::AddBackpackManager(MakeSword(2, "新来的灰剑", 0, 60));
    Frames(1);
    PressButton("SellAllConfirm");
    // The listed sword brings 30 / 3 = 10. The newcomer is grey and unlocked too and would have
    // brought 20 more, so 10 shows that it was passed over although it meets the same conditions.
    EXPECT_EQ(PlayerData::Coins(), 10);
    EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:新来的灰剑"});
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("grey", "新来的灰剑")});
}

TEST_F(ItemLockSellAllTest, SellAllLeavesTheWornPieceAndSellsTheOneItReplaced) {
    IntoBackpack({MakeSword(1, "灰剑", 0, 30)});
    Open();
    PressEntry(0);
    PressButton("EquipButton");  // the new hero's 短剑 (grey, price 0) comes back to the backpack
    ASSERT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:短剑"});
    PressButton("SellAllButton");
    // The returned 短剑 has a price of 0 and is sold all the same, which empties the backpack. The
    // equipped 灰剑 is also grey and stays, because what is worn is not in the store being sold.
    PressButton("SellAllConfirm");
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_EQ(PlayerData::EquippedItems().At("0")->itemName, "灰剑");
}

}  // namespace
