// The store tabs: a press gathers the chosen store into the item panel's list.
#include "FightWorld.h"

namespace {

using fighttest::PlayerData;

// Checks that a tab press replaces the shared current list with the chosen store. A small layout
// for scene 9 wires two buttons to PanelTypeChange, with "3" for the equipment and "0" for the
// backpack.
class ItemTypeChangeTest : public fighttest::FightWorld {};

TEST_F(ItemTypeChangeTest, ATabGathersItsStoreIntoThePanelList) {
    UseLayout(9, engine::Json::parse(R"({"scene": 9, "controls": [
        {"name": "Equipped", "kind": "button", "press": [{"target": "ItemTypeChange", "call": "PanelTypeChange", "args": ["3"]}]},
        {"name": "Backpack", "kind": "button", "press": [{"target": "ItemTypeChange", "call": "PanelTypeChange", "args": ["0"]}]}],
      "behaviours": [{"type": "ItemTypeChange"}]})"));
    Enter(9);
    Frames(1);
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("Equipped")));
    EXPECT_EQ(GlobalData::PanelType(), std::optional<std::string>("3"));
    // Empty slots are gathered too, so the size is the number of slots and not of worn pieces; the
    // sword in slot "0" must be the same object as the one worn.
    ASSERT_EQ(GlobalData::CurrentItem().Size(), 9u) << "every slot, the empty ones too";
    EXPECT_EQ(GlobalData::CurrentItem().At("0"), PlayerData::EquippedItems().At("0"));

    ASSERT_TRUE(loop_->Press(Control<engine::Button>("Backpack")));
    EXPECT_EQ(GlobalData::PanelType(), std::optional<std::string>("0"));
    EXPECT_EQ(GlobalData::CurrentItem().Size(), PlayerData::BackpackManager().Size());
}

}  // namespace
