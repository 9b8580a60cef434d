// The NPC screen (scene 8), driven through its buttons: the panel of each character's function, the
// shop (buying, a stock replaced under the open panel), the warehouse (tabs, transfers, a full
// warehouse, moving everything shown) and the teleport.
#include <algorithm>

#include "Game/MapData.h"
#include "ItemWorld.h"

namespace {

using itemtest::FunctionalNpcData;
using itemtest::IdOf;
using itemtest::PlayerData;

// Each test opens the screen through Visit, presses its controls and then compares the lists and
// labels drawn with the data behind them in FunctionalNpcData and PlayerData. Time moves when a
// test sets the clock source, and saves_ counts finished saves, so tests read it just before a
// press and compare it just after.
class NpcScreenTest : public itemtest::ItemWorld {
protected:
    // Visits the character at `position` of the area's list, as the main screen's "交谈" does.
    void Visit(int area, int position) {
        // Both the area's list and the position have to be in place before the scene is entered,
        // because the screen picks its character from them. A position past the end of the list
        // leaves the screen without a character.
        FunctionalNpcData::FilteredNpccreate(area);
        GlobalData::NpcIndex() = position;
        Enter(8);
        Frames(1);
    }
    bool Shown(const char* panel) { return Control<engine::Panel>(panel).IsShown(); }
    // Builds the entries the shop should draw, in stock order, so a comparison with Entries()
    // checks order, names and colours at once. An item without a name counts as an empty name.
    std::vector<std::string> StockEntries() {
        std::vector<std::string> texts;
        for (const auto& e : FunctionalNpcData::availableItems())
            texts.push_back(Colored(std::string(ColorOf(*e.value)).c_str(), e.value->itemName.value_or("")));
        return texts;
    }
    // A potion's entry is white; equipment's by its grade: 0 grey, 1 white, 2 blue, 3 orange, any
    // other white.
    static std::string_view ColorOf(const Item& item) {
        // The cast gives null for anything that is not equipment, so the grade is read from real
        // equipment alone. Item type 0 is white whatever its class.
        const auto* equipment = dynamic_cast<const Equipment*>(&item);
        if (item.itemType == 0 || !equipment) return "white";
        switch (equipment->equipmentGrade) {
            case 0:
                return "grey";
            case 2:
                return "blue";
            case 3:
                return "orange";
            default:
                return "white";
        }
    }
    // The stock entry at `position` costs `price`.
    static ItemPtr PriceStock(std::size_t position, int price) {
        ItemPtr item = FunctionalNpcData::availableItems().At(std::to_string(position));
        item->itemPrice = price;
        return item;
    }
    // The game closed and started again on the same folder, slot 1 chosen; its saves still counted.
    void Restart() {
        Relaunch();
        // The hook is set after Relaunch so that it sits on the platform then in use. One rename
        // counts as one save, and without the hook saves_ would stand still for the rest of the
        // test.
        engine::World::Current().Platform().writeHooks.beforeRename = [this](const std::string&) {
            ++saves_;
        };
        GlobalData::SaveIndex() = 1;
        // Loading from the slot replaces what is in memory, so whatever a test reads after Restart
        // is what had really been saved.
        PlayerData::LoadPlayerData(1);
    }
    // Moves the clock on and lets a frame run the stock check, as the game's frame start does.
    void LaterBy(int minutes) {
        // The new time is counted from the current clock, so repeated calls add up. The lambda
        // holds its own copy of it because it is called long after this function returns, and the
        // clock then stands still at that moment.
        const platform::DateTime later = platform::Clock::Now().AddMinutes(minutes);
        platform::Clock::SetSource([later] { return later; });
        // The stock check runs before the frame, so the frame already draws a stock that was
        // replaced.
        FunctionalNpcData::Tick();
        Frames(1);
    }
};

// ---- panels --------------------------------------------------------------------------------

TEST_F(NpcScreenTest, EachCharacterShowsThePanelOfItsFunction) {
    struct Case {
        int area, position;
        const char* name;
        const char* panel;
    };
    // The last case names a panel that does not exist, so it expects all three panels to be hidden
    // while the character's name is still shown.
    const Case cases[] = {
        {1, 0, "阿尔德林", "TeleportPanel"},
        {1, 1, "格雷西亚", "ShopPanel"},
        {1, 2, "莎拉琳", "WarehousePanel"},
        {4, 1, "艾薇娜", "ShopPanel"},
        {6, 2, "亚历山德拉", "WarehousePanel"},
        {1, 3, "无尽之塔", "none: the tower is entered from the main screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visit(c.area, c.position);
        EXPECT_EQ(TextOf("NpcName"), c.name);
        for (const char* panel : {"TeleportPanel", "ShopPanel", "WarehousePanel"})
            EXPECT_EQ(Shown(panel), std::string(panel) == c.panel) << panel;
    }
}

TEST_F(NpcScreenTest, TheMerchantListsTheStockAndTellsWhenItIsReplaced) {
    Visit(1, 1);
    ASSERT_EQ(FunctionalNpcData::availableItems().Size(), 20u);
    EXPECT_EQ(Entries(), StockEntries());
    EXPECT_EQ(TextOf("ShopRefreshTime"), "距下次进货：30分00秒");
    // The countdown starts at 30 minutes and the clock stands still between calls, so 12 minutes
    // later exactly 18 minutes and 0 seconds are left.
    LaterBy(12);
    EXPECT_EQ(TextOf("ShopRefreshTime"), "距下次进货：18分00秒");
}

TEST_F(NpcScreenTest, AWindowAsleepOnTheShopWakesWhenTheShownSecondChanges) {
    Visit(1, 1);
    // 17 minutes 59.6 seconds to go: the next second shows 0.6 s on.
    const platform::DateTime later = platform::Clock::Now().AddSeconds(12 * 60 + 0.4);
    platform::Clock::SetSource([later] { return later; });
    Frames(1);
    // 1800 s less 720.4 s leaves 1079.6 s, which is 17 minutes 59.6 seconds. The label cuts the
    // fraction off instead of rounding it up to 18 minutes.
    EXPECT_EQ(TextOf("ShopRefreshTime"), "距下次进货：17分59秒");
    const double dueIn = loop_->NextDueTime() - loop_->Clock().time;
    // At exactly 0.6 s on, 1079.0 s are left and the label would still read 59 seconds. The wake
    // must therefore come slightly later than that, but by less than a hundredth of a second.
    EXPECT_GT(dueIn, 0.6);
    EXPECT_LT(dueIn, 0.61);
    // The clock is set to the very moment the loop asked for, which proves that one wake is enough
    // to show the next second.
    const platform::DateTime woken = later.AddSeconds(dueIn);
    platform::Clock::SetSource([woken] { return woken; });
    Frames(1);
    EXPECT_EQ(TextOf("ShopRefreshTime"), "距下次进货：17分58秒");
}

TEST_F(NpcScreenTest, AWindowAsleepElsewhereStillWakesForTheMinutesStockCheck) {
    Visit(1, 0);  // the teleport: nothing on it moves by itself
    Frames(1);
    const double dueIn = loop_->NextDueTime() - loop_->Clock().time;
    // The loop must name a time that is still ahead, yet no more than a minute away, or the stock
    // check would come late while this panel is open.
    EXPECT_GT(dueIn, 0);
    EXPECT_LE(dueIn, 60);
}

TEST_F(NpcScreenTest, AVisitWithoutACharacterFailsAndShowsNoPanel) {
    FunctionalNpcData::FilteredNpccreate(2);
    // The list of area 2 holds three characters at positions 0 to 2, so 3 is the first position
    // past its end.
    GlobalData::NpcIndex() = 3;
    Enter(8);
    Frames(1);
    EXPECT_TRUE(log_->Contains("NpcInfo: no character at position 3 of the area's list (it holds 3)"));
    for (const char* panel : {"TeleportPanel", "ShopPanel", "WarehousePanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
}

// ---- the shop ------------------------------------------------------------------------------

TEST_F(NpcScreenTest, AnItemOfPrice50CanBeBoughtWith50CoinsNotWith49) {
    struct Case {
        int coins;
        bool buyable;
    };
    for (const Case& c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.coins);
        // Gains the difference to the wanted balance, so the hero holds exactly c.coins whatever
        // was there before: the second round adds 1 to the 49 of the first.
        PlayerData::GainCoins(c.coins - PlayerData::Coins());
        // The size before the purchase is also the key the bought item will get, since keys count
        // from 0 and a new item goes to the end.
        const std::size_t backpack = PlayerData::BackpackManager().Size();
        Visit(1, 1);
        const ItemPtr item = PriceStock(3, 50);
        // The entry behind the bought one is remembered, because the keys close up after a sale:
        // what was at "4" must be found at "3".
        const ItemPtr after = FunctionalNpcData::availableItems().At("4");
        PressEntry(3);
        EXPECT_EQ(Control<engine::Button>("BuyButton").IsInteractable(), c.buyable);
        // With 49 coins the disabled button is the whole check, so the purchase below runs for the
        // 50-coin case.
        if (!c.buyable) continue;
        const int saves = saves_;
        PressButton("BuyButton");
        EXPECT_EQ(PlayerData::Coins(), 0);
        EXPECT_EQ(PlayerData::BackpackManager().Size(), backpack + 1);
        // Compares pointers, so a copy with the same name and price would not pass.
        EXPECT_EQ(PlayerData::BackpackManager().At(std::to_string(backpack)), item)
            << "the record itself, last";
        EXPECT_EQ(FunctionalNpcData::availableItems().Size(), 19u);
        EXPECT_EQ(FunctionalNpcData::availableItems().At("3"), after);
        EXPECT_EQ(Entries(), StockEntries());
        EXPECT_EQ(saves_, saves + 1);
    }
}

TEST_F(NpcScreenTest, AStockReplacedUnderTheOpenShopIsListedAgainAndBoughtFrom) {
    PlayerData::GainCoins(100000);
    Visit(1, 1);
    // Keeps the old record at hand, so that the test can tell a replaced stock from the same one
    // by identity and not by name.
    const ItemPtr old = FunctionalNpcData::availableItems().At("0");
    PressEntry(0);
    // One minute more than the 30-minute countdown, so the stock check finds the stock due.
    LaterBy(31);
    ASSERT_NE(FunctionalNpcData::availableItems().At("0"), old) << "the stock was replaced";
    EXPECT_EQ(Entries(), StockEntries()) << "the open panel shows the new stock";

    // No entry has been tapped since the stock changed. The press must buy neither the old item
    // nor the new one that now stands at the same position.
    PressButton("BuyButton");
    EXPECT_EQ(PlayerData::Coins(), 100000) << "the item tapped before is no longer for sale";
    EXPECT_EQ(FunctionalNpcData::availableItems().Size(), 20u);

    const ItemPtr fresh = FunctionalNpcData::availableItems().At("5");
    // The expected stock is noted before the purchase, as pointers in their order, so the later
    // comparison covers both which records remain and how they are ordered.
    std::vector<Item*> rest;
    for (const auto& e : FunctionalNpcData::availableItems())
        if (e.value != fresh) rest.push_back(e.value.get());
    PressEntry(5);
    PressButton("BuyButton");
    EXPECT_EQ(PlayerData::BackpackManager().At(std::to_string(PlayerData::BackpackManager().Size() - 1)),
              fresh);
    std::vector<Item*> stock;
    for (const auto& e : FunctionalNpcData::availableItems())
        stock.push_back(e.value.get());
    EXPECT_EQ(stock, rest) << "the new stock without the item bought, not the old one";
}

// ---- the warehouse -------------------------------------------------------------------------

TEST_F(NpcScreenTest, TheWarehouseOpensOnItsContentsAndTheTransferTakesTheTappedItemOut) {
    IntoBackpack({MakePotion(1, "背包药水")});
    IntoWarehouse({MakeSword(2, "存着的剑", 2), MakePotion(3, "存着的药水")});
    Visit(1, 2);
    // The sword has grade 2 and is drawn blue, while the potion is white. The order is that in
    // which they were stored.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{Colored("blue", "存着的剑"), Colored("white", "存着的药水")}));
    EXPECT_EQ(TextOf("TransferText"), "取出");
    EXPECT_EQ(TextOf("TransferAllText"), "全部取出");
    PressEntry(0);
    PressButton("TransferButton");
    // The item taken out goes behind what the backpack already held, and the potion left in the
    // warehouse moves up from key 1 to key 0.
    EXPECT_EQ(Names(PlayerData::BackpackManager()), (std::vector<std::string>{"0:背包药水", "1:存着的剑"}));
    EXPECT_EQ(Names(PlayerData::Warehouses()), std::vector<std::string>{"0:存着的药水"});
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("white", "存着的药水")});
}

TEST_F(NpcScreenTest, TheBackpackTabStoresTheTappedItemAndShowsTheBackpackAgain) {
    IntoBackpack({MakeSword(1, "旧剑", 0)});
    Visit(1, 2);
    // The tab changes the list and also the direction of the transfer, which is why the captions
    // below change from taking out to storing.
    PressButton("TabBackpack");
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("grey", "旧剑")});
    PressEntry(0);
    PressButton("TransferButton");
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_EQ(Names(PlayerData::Warehouses()), std::vector<std::string>{"0:旧剑"});
    EXPECT_TRUE(Entries().empty()) << "the backpack, now empty, is still the list shown";
    EXPECT_EQ(TextOf("TransferText"), "存放");
    EXPECT_EQ(TextOf("TransferAllText"), "全部存放");

    PressButton("TabWarehouse");
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("grey", "旧剑")});
    EXPECT_EQ(TextOf("TransferText"), "取出");
}

TEST_F(NpcScreenTest, TheTabOfTheListShownIsDrawnChosen) {
    const auto looksChosen = [this](const char* tab) {
        const auto& button = Control<engine::Button>(tab);
        const auto& other =
            Control<engine::Button>(std::string(tab) == "TabBackpack" ? "TabWarehouse" : "TabBackpack");
        // Differing from the other tab is true of both tabs at once, so it cannot tell which one
        // is chosen. The low blue part of the caption's colour settles that.
        return !(button.GetColor() == other.GetColor()) && !(button.GetTextColor() == other.GetTextColor()) &&
               button.GetTextColor().b < 0.5f;  // the gold caption
    };
    Visit(1, 2);
    EXPECT_TRUE(looksChosen("TabWarehouse")) << "the warehouse is shown first";
    PressButton("TabBackpack");
    EXPECT_TRUE(looksChosen("TabBackpack"));
    EXPECT_FALSE(looksChosen("TabWarehouse"));
    PressButton("TabWarehouse");
    EXPECT_TRUE(looksChosen("TabWarehouse"));
}

TEST_F(NpcScreenTest, AFullWarehouseRefusesTheItemWhichStaysInTheBackpackAndTheList) {
    // 60 entries fill the warehouse to its limit, so one more item has no room.
    FillWarehouse(60);
    IntoBackpack({MakeSword(1, "长剑", 1)});
    Visit(1, 2);
    PressButton("TabBackpack");
    PressEntry(0);
    // Clears earlier lines, so the message found below must come from this transfer.
    log_->Clear();
    PressButton("TransferButton");
    EXPECT_TRUE(log_->Contains("仓库满了！"));
    EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:长剑"});
    EXPECT_EQ(PlayerData::Warehouses().Size(), 60u);
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("white", "长剑")});
    EXPECT_EQ(TextOf("WarehouseNotice"), "仓库放不下了！") << "the player sees why nothing moved";

    // Tapping an item (the description takes the notice's place) or a tab clears it; so does a
    // refused move-all show it again.
    PressEntry(0);
    EXPECT_EQ(TextOf("WarehouseNotice"), "");
    PressButton("TransferAllButton");
    EXPECT_EQ(TextOf("WarehouseNotice"), "仓库放不下了！");
    PressButton("TabWarehouse");
    EXPECT_EQ(TextOf("WarehouseNotice"), "");
    PressEntry(0);
    PressButton("TransferButton");
    EXPECT_EQ(TextOf("WarehouseNotice"), "") << "taking out is no refusal";
}

TEST_F(NpcScreenTest, MoveAllMovesTheListShownUntilTheFirstRefusalAndSavesOnce) {
    struct Case {
        const char* name;
        int stored;  // entries in the warehouse before
        const char* tab;
        // Passed to RefreshItem: -1 lists everything and 0 lists the potions.
        int filter;
        // The tail is what stands in the warehouse behind the entries stored beforehand, with the
        // keys it got there.
        std::vector<std::string> backpack, warehouseTail;
        // With two items left over, a single message shows that the move stopped at the first
        // refusal and did not try the second.
        int fullLogs;
        std::size_t listed;  // entries of the list redrawn after the move
    };
    // In the first case 58 entries leave room for two: 药水甲 and 剑乙 become 58 and 59, 药水丙 is
    // refused, and 剑丁 is not tried. The two left behind get the keys 0 and 1.
    const Case cases[] = {
        {"store all into room for two",
         58,
         "TabBackpack",
         -1,
         {"0:药水丙", "1:剑丁"},
         {"58:药水甲", "59:剑乙"},
         1,
         2},
        {"store the potions shown",
         0,
         "TabBackpack",
         0,
         {"0:剑乙", "1:剑丁"},
         {"0:药水甲", "1:药水丙"},
         0,
         0},
        {"take everything out",
         0,
         "TabWarehouse",
         -1,
         {"0:药水甲", "1:剑乙", "2:药水丙", "3:剑丁"},
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one hero, so both stores are emptied first; leftovers would shift the
        // expected keys.
        PlayerData::BackpackManager().Clear();
        PlayerData::Warehouses().Clear();
        FillWarehouse(c.stored);
        // Potions and swords alternate, so a move of the potions alone has to skip entries in
        // between and keep the order of the rest.
        const std::vector<ItemPtr> items = {MakePotion(1, "药水甲"), MakeSword(2, "剑乙", 1),
                                            MakePotion(3, "药水丙"), MakeSword(4, "剑丁", 1)};
        if (std::string(c.tab) == "TabWarehouse") {
            IntoWarehouse(items);
        } else {
            IntoBackpack(items);
        }
        Visit(1, 2);
        PressButton(c.tab);
        // The filter comes after the tab, so that it narrows the list the tab has just shown.
        // Move-all then takes the entries listed, not the whole store.
        Panel().RefreshItem(c.filter);
        log_->Clear();
        const int saves = saves_;
        PressButton("TransferAllButton");
        EXPECT_EQ(Names(PlayerData::BackpackManager()), c.backpack);
        std::vector<std::string> tail = Names(PlayerData::Warehouses());
        // Cuts off the entries stored beforehand. The smaller of the two numbers is used because
        // erasing past the end would be undefined if the warehouse held fewer than expected.
        tail.erase(tail.begin(), tail.begin() + std::min<std::ptrdiff_t>(c.stored, tail.size()));
        EXPECT_EQ(tail, c.warehouseTail);
        EXPECT_EQ(std::count_if(log_->Lines().begin(), log_->Lines().end(),
                                [](const engine::LogLine& l) { return l.text == "仓库满了！"; }),
                  c.fullLogs);
        EXPECT_EQ(saves_, saves + 1) << "one save for the whole move";
        EXPECT_EQ(Entries().size(), c.listed) << "the list is redrawn";
    }
}

TEST_F(NpcScreenTest, ATransferWhoseDirectionDoesNotFitTheListShownMovesNothing) {
    // The direction is the NPC screen's to set with the list, but the console can change it alone:
    // an item added to one store without leaving the other would sit in both, and no save of a hero
    // holding one item twice is written.
    struct Case {
        const char* name;
        const char* tab;
        const char* direction;
    };
    for (const Case& c : {Case{"the warehouse shown, told to store", "TabWarehouse", "-1"},
                          Case{"the backpack shown, told to take out", "TabBackpack", "1"}}) {
        SCOPED_TRACE(c.name);
        PlayerData::BackpackManager().Clear();
        PlayerData::Warehouses().Clear();
        IntoBackpack({MakeSword(1, "背包的剑", 1)});
        IntoWarehouse({MakePotion(2, "仓库的药水")});
        Visit(1, 2);
        PressButton(c.tab);
        // Set after the tab, which would otherwise put the fitting direction back. "-1" stores and
        // "1" takes out.
        GlobalData::ChangeWarehouseDirection(c.direction);
        PressEntry(0);
        PressButton("TransferButton");
        PressButton("TransferAllButton");
        EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:背包的剑"});
        EXPECT_EQ(Names(PlayerData::Warehouses()), std::vector<std::string>{"0:仓库的药水"});
        // Names gives key and name but no quantity, so a potion added to its own stack would pass
        // the comparison above and shows here alone.
        EXPECT_EQ(PlayerData::Warehouses().At("0")->itemNum, 1) << "not stored onto itself";

        // The tab sets a fitting direction again, and the next transfer is made and saved.
        PressButton(c.tab);
        PressEntry(0);
        PressButton("TransferButton");
        Restart();
        // Counted over both stores after loading: two items still exist, so none was lost or
        // doubled by the move.
        EXPECT_EQ(PlayerData::BackpackManager().Size() + PlayerData::Warehouses().Size(), 2u);
        // The list shown held a single item, so a transfer out of it must leave that store empty.
        const auto& emptied =
            std::string(c.tab) == "TabWarehouse" ? PlayerData::Warehouses() : PlayerData::BackpackManager();
        EXPECT_TRUE(emptied.Empty()) << "the item moved out of the list shown, as saved";
    }
}

TEST_F(NpcScreenTest, ASingleTransferIsSavedSoTheGameStartedAgainFindsTheItemMoved) {
    struct Case {
        const char* name;
        const char* tab;
        const char* tapped;
        std::vector<std::string> backpack, warehouse;
    };
    // Storing puts 长剑 behind the potion in the warehouse, and the backpack's potion moves up to
    // key 0. Taking out appends the potion to the backpack at key 2.
    const Case cases[] = {
        {"stored", "TabBackpack", "长剑", {"0:留下的药水"}, {"0:存着的药水", "1:长剑"}},
        {"taken out", "TabWarehouse", "存着的药水", {"0:长剑", "1:留下的药水", "2:存着的药水"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::BackpackManager().Clear();
        PlayerData::Warehouses().Clear();
        IntoBackpack({MakeSword(1, "长剑", 1), MakePotion(2, "留下的药水")});
        IntoWarehouse({MakePotion(3, "存着的药水")});
        // Writes the state before the move to the slot. If the transfer did not save, the restart
        // would bring this state back and the comparison would fail.
        PlayerData::SavePlayerData();
        Visit(1, 2);
        PressButton(c.tab);
        const std::vector<std::string> shown = Entries();
        // Looks for the name inside the entry because the entry also carries its colour. The place
        // found is the position to tap.
        const auto tapped = std::find_if(shown.begin(), shown.end(), [&](const std::string& entry) {
            return entry.find(c.tapped) != std::string::npos;
        });
        ASSERT_NE(tapped, shown.end());
        PressEntry(static_cast<std::size_t>(tapped - shown.begin()));
        const int saves = saves_;
        PressButton("TransferButton");
        EXPECT_EQ(saves_, saves + 1) << "one save for the move";

        Restart();
        EXPECT_EQ(Names(PlayerData::BackpackManager()), c.backpack);
        EXPECT_EQ(Names(PlayerData::Warehouses()), c.warehouse);
    }
}

// ---- the teleport --------------------------------------------------------------------------

TEST_F(NpcScreenTest, TeleportingToArea3MovesTheHeroToItsSafeMapAndReturnsToTheMainScreen) {
    // Starts from a count other than 0, so that the 0 checked below proves a reset.
    GlobalData::setKillCount(5);
    Visit(1, 0);
    PressButton("Area3");
    EXPECT_EQ(PlayerData::CurrentArea(), 3);
    EXPECT_EQ(GlobalClass::MapData::CurrentMap().MapId, 19);
    EXPECT_EQ(GlobalClass::MapData::CurrentMap().MapName, "灼热前哨");
    EXPECT_EQ(GlobalData::KillCountSlider(), 0) << "a new area starts its boss progress afresh";
    // The press changes the hero and the map at once, but the change of scene waits until it is
    // applied here.
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 1);
}

TEST_F(NpcScreenTest, ATeleportIsSavedSoTheGameStartedAgainFindsTheHeroInTheNewArea) {
    struct Case {
        const char* button;
        int area;
        const char* safeMap;
    };
    // The panel offers locked areas too: the far one is saved just the same.
    for (const Case& c : {Case{"Area3", 3, "灼热前哨"}, Case{"Area2", 2, "阴影驻地"}}) {
        SCOPED_TRACE(c.button);
        // Checked in each round, so it also shows that the earlier move to area 3 did not unlock
        // area 2.
        ASSERT_LT(PlayerData::AllowArea(), c.area) << "the area is not yet unlocked";
        Visit(1, 0);
        const int saves = saves_;
        PressButton(c.button);
        EXPECT_EQ(saves_, saves + 1) << "one save for the move";

        Restart();
        EXPECT_EQ(PlayerData::CurrentArea(), c.area);
        // The area and map shown are checked after entering the main screen, so they have to
        // follow from the loaded hero and not from the teleport itself.
        Enter(1);
        Frames(1);
        EXPECT_EQ(GlobalData::currentArea(), c.area);
        EXPECT_EQ(GlobalClass::MapData::CurrentMap().MapName, c.safeMap);
    }
}

}  // namespace
