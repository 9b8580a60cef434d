// A whole trial-tower run played through the fight screen: the loot levels of the high floors make
// coin drops that no 32-bit total could add up, so every total stops at the top instead of wrapping
// round to a negative one, in the run and in the hero's purse.
#include <climits>
#include <memory>

#include "FightWorld.h"

namespace {

using fighttest::PlayerData;

class TowerRunTest : public fighttest::FightWorld {
protected:
    void StartFight() {
        Enter(3);
        Frames(1);
    }
    void KillAll() {
        for (const auto& m : Fight().monsterList)
            m->MonsterCurrentLife = 0;
    }
    // A ring of gold finding, as loot can roll it: each drop pays `percent` % more.
    static void WearGoldFind(float percent) {
        auto ring = std::make_shared<Ring>();
        ring->itemName = "金戒指";
        ring->itemType = 1;
        ring->itemLevel = 1;
        EquipmentAffix affix;
        affix.AffixType = "BGD";
        affix.CurrentLowerValue = percent;
        ring->EquipmentAffixes.Add("0", affix);
        PlayerData::EquippedItems().Set("8", ring);
        PlayerData::CalculateAdvancedAttributes();
    }
};

TEST_F(TowerRunTest, FiftyFloorsLeaveNoNegativeTotal) {
    WearGoldFind(300);
    ASSERT_GT(PlayerData::PlayerDetails().CharBGD, 0) << "the ring finds gold";
    ClimbTowerTo(1);
    int highest = 0;
    for (int floor = 1; floor <= 50; ++floor) {
        SCOPED_TRACE(floor);
        StartFight();
        KillAll();
        Frames(1);
        ASSERT_EQ(GlobalData::Fightresult(), std::optional<std::string>("1"));
        EXPECT_GE(GlobalData::CurrentCoins(), highest) << "the run's coins only grow";
        EXPECT_GE(GlobalData::TotalExperience(), 0);
        highest = GlobalData::CurrentCoins();
        if (floor < 50) Enter(2);
    }
    EXPECT_EQ(GlobalData::CurrentCoins(), INT_MAX) << "the high floors pass any 32-bit total";

    // The run ends between fights and pays the hero, twice over: the purse stops at the top too.
    PlayerData::GainCoins(INT_MAX);
    Frames(10);
    EXPECT_EQ(GlobalData::CurrentCoins(), 0) << "the run was paid";
    EXPECT_EQ(PlayerData::Coins(), INT_MAX);
    EXPECT_GE(PlayerData::CurrentExp(), 0);
    // What was paid is what the file holds.
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Coins(), INT_MAX);
}

}  // namespace
