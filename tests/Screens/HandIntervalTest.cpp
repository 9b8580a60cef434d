// A hand strikes on the very step its accumulated time reaches its interval. The interval comes from
// the weapon's speed and the attack-speed bonuses in single precision, and may fall exactly on a sum
// of 0.04 s steps: a weapon of speed 1.5 with 60 % faster attacks strikes every 15 steps.
#include "FightWorld.h"

namespace {

using fighttest::PlayerData;

class HandIntervalTest : public fighttest::FightWorld {
protected:
    static constexpr int kStepFrames = 3;  // one 0.04 s step every third frame at 60 frames/s
    static constexpr const char* kHandBlow = "<color=blue>玩家攻击";

    // The steps, counted from 1, after which the log holds one more hand blow.
    std::vector<int> StepsWithABlow(int steps) {
        std::vector<int> found;
        for (int step = 1; step <= steps; ++step) {
            const std::size_t before = Count(LogText(), kHandBlow);
            Frames(kStepFrames);
            if (Count(LogText(), kHandBlow) > before) found.push_back(step);
        }
        return found;
    }
};

TEST_F(HandIntervalTest, ASpeedOf1Point5With60PercentFasterAttacksStrikesEvery15Steps) {
    PickNormalGroup(3);
    // The new hero's short sword (speed 1.5) in the left hand, with an affix of 60 % faster attacks.
    auto* sword = dynamic_cast<Equipment*>(PlayerData::EquippedItems().At("0").get());
    ASSERT_NE(sword, nullptr);
    EquipmentAffix fast;
    fast.AffixName = "快速";
    fast.AffixType = "IAS";
    fast.CurrentLowerValue = fast.CurrentUpperValue = 60;
    sword->EquipmentAffixes.Add("0", fast);
    PlayerData::CalculateAdvancedAttributes();
    const GlobalClass::PlayerDetail& hero = PlayerData::PlayerDetails();
    ASSERT_FLOAT_EQ(hero.LefthandSpeed, 0.6f);
    ASSERT_EQ(hero.RighthandSpeed, -1);

    Enter(3);
    Frames(1);
    MakeEveryoneTough();
    EXPECT_EQ(StepsWithABlow(45), (std::vector<int>{15, 30, 45}));
}

}  // namespace
