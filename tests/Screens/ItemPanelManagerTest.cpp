// The item screen (scene 5), driven through its buttons: the backpack's entries in their colours,
// the filters, the description of the tapped entry, selling and equipping.
#include <functional>

#include "ItemWorld.h"
#include "Screens/TabLook.h"

namespace {

using itemtest::IdOf;
using itemtest::PlayerData;

// Checks the backpack screen as a cycle of tap, act and redraw. A tap on an entry makes it the
// chosen item and fills the description; the sell and equip buttons act on that choice, change the
// hero's stores, save and draw the list again under the filter in force. A sale, a filter press or
// a tap beside the list ends the choice, and the buttons must then do nothing until another tap.
// Opening the scene gathers the backpack anew and shows every item.
class ItemScreenTest : public itemtest::ItemWorld {
protected:
    void Open() {
        Enter(5);
        Frames(1);
    }
};

TEST_F(ItemScreenTest, EntriesShowTheirColoursAndTheFiltersPickPotionsOrEquipment) {
    // The lists below are compared whole, so the backpack must start out empty; the starting sword
    // is in its slot and does not show up here.
    ASSERT_TRUE(PlayerData::BackpackManager().Empty()) << "a new hero wears its sword";
    IntoBackpack({MakePotion(1, "小药水"), MakeSword(2, "旧剑", 0), MakeSword(3, "长剑", 1),
                  MakeSword(4, "蓝剑", 2), MakeSword(5, "金剑", 3), MakeSword(6, "怪剑", 7)});
    Open();
    // Grades 0 to 3 give grey, white, blue and orange. Grade 7 has no colour of its own and falls
    // back to white, which is also the potion's colour.
    const std::vector<std::string> all = {Colored("white", "小药水"), Colored("grey", "旧剑"),
                                          Colored("white", "长剑"),   Colored("blue", "蓝剑"),
                                          Colored("orange", "金剑"),  Colored("white", "怪剑")};
    EXPECT_EQ(Entries(), all) << "at opening every item is shown";
    struct Case {
        const char* button;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"FilterEquipment", {all.begin() + 1, all.end()}},
        {"FilterPotions", {all[0]}},
        {"FilterAll", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PressButton(c.button);
        EXPECT_EQ(Entries(), c.shown);
    }
}

TEST_F(ItemScreenTest, SellingPaysAThirdForEquipmentAndNothingForAPotionAndSaves) {
    struct Case {
        const char* name;
        ItemPtr item;
        int coins;
    };
    // The third is rounded down to whole coins: 100 / 3 gives 33 and 2 / 3 gives 0. The potion
    // brings 0 whatever its price.
    const Case cases[] = {
        {"grade-1 sword of price 100", MakeSword(10, "长剑", 1, 100), 33},
        {"sword of price 2", MakeSword(11, "断剑", 1, 2), 0},
        {"potion of price 30", MakePotion(12, "小药水", 1, 30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = PlayerData::Coins();
        // The potion that stays behind takes position 0, so the item for sale is the entry at
        // position 1, and the list after the sale is known to be redrawn and not just empty.
        IntoBackpack({MakePotion(90, "留下的药水"), c.item});
        PlayerData::SavePlayerData();
        Open();
        PressEntry(1);
        // Counted after the explicit save above, so the one save expected below can come only from
        // the sale.
        const int savesBefore = saves_;
        PressButton("SellButton");
        EXPECT_EQ(PlayerData::Coins(), before + c.coins);
        EXPECT_EQ(Entries(), std::vector<std::string>{Colored("white", "留下的药水")});
        EXPECT_EQ(saves_, savesBefore + 1);
        ReadBack();
        EXPECT_EQ(PlayerData::Coins(), before + c.coins) << "the sale is in the save file";
        EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:留下的药水"});
        PlayerData::RemoveBackpackManager(IdOf(90));  // the list still shows the backpack
    }
}

TEST_F(ItemScreenTest, AButtonWhoseItemHasLeftTheListDoesNothing) {
    IntoBackpack({MakeSword(1, "长剑", 1, 90), MakeSword(2, "短剑", 1, 90)});
    Open();
    // Nothing has been tapped since the screen opened, so there is no item for the button to act
    // on.
    PressButton("SellButton");
    EXPECT_EQ(PlayerData::Coins(), 0) << "nothing tapped yet";
    PressEntry(0);
    PressButton("SellButton");
    ASSERT_EQ(PlayerData::Coins(), 30);
    const int saves = saves_;
    // The second sword has moved up to position 0, where the sold one was. A button that
    // remembered the position instead of the choice would now sell or equip it.
    for (const char* button : {"SellButton", "EquipButton"}) {
        SCOPED_TRACE(button);
        PressButton(button);
        EXPECT_EQ(PlayerData::Coins(), 30);
        EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:短剑"});
        EXPECT_EQ(saves_, saves) << "nothing saved";
    }
}

TEST_F(ItemScreenTest, AnItemNoLongerShownChosenIsNeitherSoldNorEquipped) {
    // After the tap on the sword the player moved on; the buttons must not act on it unseen.
    struct Case {
        const char* name;
        std::function<void()> moveOn;
    };
    // In the last case the sword stays in view throughout, as every item was already shown; the
    // filter press by itself is enough to end the choice.
    const Case cases[] = {
        {"a tap beside the list", [this] { loop_->PressNothing(); }},
        {"the potions filter, which hides it", [this] { PressButton("FilterPotions"); }},
        {"the filter that shows it again", [this] { PressButton("FilterAll"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::BackpackManager().Clear();
        IntoBackpack({MakeSword(1, "长剑", 1, 90), MakePotion(2)});
        Open();
        PressEntry(0);
        Frames(1);
        c.moveOn();
        Frames(1);
        // Both buttons are pressed in the same state: since neither may do anything, one check of
        // the coins and the backpack after the loop covers the two.
        for (const char* button : {"SellButton", "EquipButton"}) {
            PressButton(button);
            Frames(1);
        }
        EXPECT_EQ(PlayerData::Coins(), 0);
        EXPECT_EQ(Names(PlayerData::BackpackManager()), (std::vector<std::string>{"0:长剑", "1:治疗药水"}));
    }
}

TEST_F(ItemScreenTest, TheFilterInForceIsDrawnChosen) {
    // With no potion at all, the empty list alone would not tell the potions filter is on.
    Open();
    const char* filters[] = {"FilterAll", "FilterPotions", "FilterEquipment"};
    // Returns every filter drawn in the chosen colour, so two highlighted tabs, or none, fail the
    // comparison as well as a wrong one.
    const auto chosen = [&] {
        std::vector<std::string> found;
        for (const char* f : filters)
            if (Control<engine::Button>(f).GetColor() == screens::kChosenTab) found.push_back(f);
        return found;
    };
    EXPECT_EQ(chosen(), std::vector<std::string>{"FilterAll"}) << "the screen opens on every item";
    // FilterAll comes last because it is already chosen at opening; here it has to win the colour
    // back from another tab.
    for (const char* f : {"FilterPotions", "FilterEquipment", "FilterAll"}) {
        PressButton(f);
        EXPECT_EQ(chosen(), std::vector<std::string>{f});
    }
}

TEST_F(ItemScreenTest, TheDescriptionShowsWhileItsEntryIsSelectedAndATapOnTheBackgroundClearsIt) {
    IntoBackpack({MakeSword(1, "长剑", 1, 70), MakePotion(2)});
    Open();
    // The label is held by reference and read again after each step, so the same control must show
    // the text and later be emptied.
    engine::Label& description = Control<engine::Label>("BackpackDescription");
    PressEntry(0);
    Frames(2);
    // A grade-1 level-5 sword with no requirements, no sockets and no affixes; a third of its price
    // of 70 in the backpack, where it is sold.
    EXPECT_EQ(description.Text(),
              "<color=white>长剑</color=white>\n等级：5\n需求等级：0\n类型：剑\n耐久：24/24\n攻击速度：1.25\n"
              "物理攻击：2 - 7\n凹槽数量：0\n售价：23\n");

    loop_->PressNothing();
    Frames(1);
    EXPECT_EQ(description.Text(), "");

    PressEntry(1);
    Frames(1);
    EXPECT_EQ(description.Text(), "治疗药水\n等级：1\n回复生命：15") << "a potion has no colour and no price";
    PressButton("FilterAll");
    Frames(1);
    EXPECT_EQ(description.Text(), "") << "a press elsewhere ends the entry's selection too";
}

TEST_F(ItemScreenTest, EquippingPutsTheItemInItsSlotAndTheWornOneLastInTheList) {
    // Kept so that the check below can show that the very same object comes back to the backpack,
    // and not a copy.
    const ItemPtr worn = PlayerData::EquippedItems().At("0");
    IntoBackpack({MakeSword(1, "长剑", 2), MakePotion(2, "小药水")});
    Open();
    PressButton("FilterEquipment");
    PressEntry(0);
    const int saves = saves_;
    PressButton("EquipButton");
    EXPECT_EQ(PlayerData::EquippedItems().At("0")->itemId, IdOf(1));
    // Taking out the sword moves the potion from key 1 to key 0, and the replaced sword is then
    // added at the end as key 1.
    EXPECT_EQ(Names(PlayerData::BackpackManager()), (std::vector<std::string>{"0:小药水", "1:短剑"}));
    EXPECT_EQ(PlayerData::BackpackManager().At("1"), worn);
    EXPECT_EQ(Entries(), std::vector<std::string>{Colored("grey", "短剑")})
        << "redrawn with the filter in force";
    EXPECT_EQ(saves_, saves + 1);

    PressEntry(0);
    Frames(1);
    PressButton("FilterPotions");
    PressEntry(0);
    PressButton("EquipButton");
    EXPECT_EQ(PlayerData::EquippedItems().At("0")->itemId, IdOf(1)) << "a potion fits no slot";
}

TEST_F(ItemScreenTest, TheScreenOpensOnTheBackpackGatheredAfreshWithEveryItemShown) {
    IntoBackpack({MakeSword(1, "长剑", 1, 90)});
    Open();
    PressButton("FilterPotions");
    // Together with the potions filter this leaves the panel on another store and another filter,
    // so the second opening has to reset both: store "0" and item type -1, under which every item
    // is shown.
    GlobalData::SetCurrentItem("3");  // the character screen's equipment tab
    // Loot reaches the backpack at the end of a run without the panel's list being gathered.
    PlayerData::BackpackManager().Add("1", MakePotion(2, "战利品"));
    Open();
    EXPECT_EQ(GlobalData::PanelType(), std::optional<std::string>("0"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{Colored("white", "长剑"), Colored("white", "战利品")}));
    EXPECT_EQ(Panel().CurrentItemType(), -1);
    PressEntry(0);
    PressButton("SellButton");
    EXPECT_EQ(Names(PlayerData::BackpackManager()), std::vector<std::string>{"0:战利品"}) << "the loot stays";
}

TEST_F(ItemScreenTest, CoinsAreShownAndTheBackButtonLeadsToTheMainScreen) {
    // The coins are given before the screen opens, so the label must pick up the amount already
    // there.
    PlayerData::GainCoins(120);
    Open();
    EXPECT_EQ(TextOf("BackpackCoins"), "金币：120");
    PressButton("BackButton");
    // The press only asks for the change of scene; it takes effect here, and the scene number
    // would not be 1 before it.
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 1);
}

}  // namespace
