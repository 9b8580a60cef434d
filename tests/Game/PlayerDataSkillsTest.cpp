// Learning skills with points and choosing the usable ones: a raise costs one point and checks nothing
// else, stops at the last level that has a row, a usable entry is the hero's own record, and the
// usable order follows the freed-position rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"

namespace {

using GlobalClass::PlayerData;
using herotest::HeroWorld;

class SkillLearningTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        NewHero(1);
    }

    // Two skill points per level gained.
    static void EarnPoints(int points) {
        const int target = PlayerData::RemainingSkillPoints() + points;
        while (PlayerData::RemainingSkillPoints() < target)
            PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    }

    static int LevelOf(int skillId) {
        return PlayerData::SkillList().At(std::to_string(skillId))->CurrentSkillLevel;
    }

    static std::vector<std::string> UsableKeys() { return PlayerData::UsableSkills().Keys(); }
};

TEST_F(SkillLearningTest, ARaiseNeedsAFreePoint) {
    PlayerData::UpdateUserSkill(3, "1");
    EXPECT_EQ(LevelOf(3), 0);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 0);

    EarnPoints(2);
    PlayerData::UpdateUserSkill(1, "1");
    PlayerData::UpdateUserSkill(1, "1");
    EXPECT_EQ(LevelOf(1), 2);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 0);
    PlayerData::UpdateUserSkill(1, "1");
    EXPECT_EQ(LevelOf(1), 2);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 0);
}

TEST_F(SkillLearningTest, ARaiseChecksNeitherLevelNorPrerequisites) {
    // Skill 12 asks for level 45 and skills 10 and 11; a level-2 hero with a point learns it.
    EarnPoints(2);
    PlayerData::UpdateUserSkill(12, "1");
    EXPECT_EQ(LevelOf(12), 1);
}

TEST_F(SkillLearningTest, LevelsPassTheMasteryLevelAndStopAtTheLastRow) {
    EarnPoints(16);
    for (int i = 0; i < 16; ++i)
        PlayerData::UpdateUserSkill(5, "1");
    // Past 10 (mastery) while points last; 14 is the last level with a row, and the point of a
    // raise beyond it is kept.
    EXPECT_EQ(LevelOf(5), 14);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 2);
    const SkillData& skill = *PlayerData::SkillList().At("5");
    EXPECT_NE(SkillManager::LevelRow(skill, skill.CurrentSkillLevel), nullptr);
}

TEST_F(SkillLearningTest, LoweringHandsThePointBackButNotBelowZero) {
    EarnPoints(2);
    PlayerData::UpdateUserSkill(4, "1");
    PlayerData::UpdateUserSkill(4, "2");
    EXPECT_EQ(LevelOf(4), 0);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 2);
    PlayerData::UpdateUserSkill(4, "2");
    EXPECT_EQ(LevelOf(4), 0);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 2);
}

TEST_F(SkillLearningTest, OtherRequestsChangeNothing) {
    EarnPoints(2);
    PlayerData::UpdateUserSkill(4, "3");
    PlayerData::UpdateUserSkill(99, "1");
    PlayerData::UpdateUsableSkill(99, "1");
    EXPECT_EQ(LevelOf(4), 0);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 2);
    EXPECT_TRUE(PlayerData::UsableSkills().Empty());
}

TEST_F(SkillLearningTest, ARaiseShowsInTheUsableEntryAtOnce) {
    EarnPoints(4);
    PlayerData::UpdateUserSkill(1, "1");
    PlayerData::UpdateUserSkill(1, "1");
    PlayerData::UpdateUsableSkill(1, "1");
    EXPECT_EQ(PlayerData::UsableSkills().At("1").get(), PlayerData::SkillList().At("1").get());

    // After a load the two maps hold equal copies; the next raise joins them again.
    PlayerData::SavePlayerData();
    PlayerData::LoadPlayerData(1);
    ASSERT_NE(PlayerData::UsableSkills().At("1").get(), PlayerData::SkillList().At("1").get());
    PlayerData::UpdateUserSkill(1, "1");
    EXPECT_EQ(PlayerData::UsableSkills().At("1")->CurrentSkillLevel, 3);
    EXPECT_EQ(PlayerData::UsableSkills().At("1").get(), PlayerData::SkillList().At("1").get());
}

TEST_F(SkillLearningTest, UsableOrderFollowsFreedPositions) {
    PlayerData::UpdateUsableSkill(1, "1");
    PlayerData::UpdateUsableSkill(2, "1");
    PlayerData::UpdateUsableSkill(4, "1");
    PlayerData::UpdateUsableSkill(2, "2");
    PlayerData::UpdateUsableSkill(7, "1");
    EXPECT_EQ(UsableKeys(), (std::vector<std::string>{"1", "7", "4"}));
}

TEST_F(SkillLearningTest, MakingUsableTwiceKeepsOneEntryInItsPlace) {
    PlayerData::UpdateUsableSkill(2, "1");
    PlayerData::UpdateUsableSkill(5, "1");
    PlayerData::UpdateUsableSkill(2, "1");
    EXPECT_EQ(UsableKeys(), (std::vector<std::string>{"2", "5"}));

    // Taking back a skill that is not usable changes nothing.
    PlayerData::UpdateUsableSkill(9, "2");
    EXPECT_EQ(UsableKeys(), (std::vector<std::string>{"2", "5"}));
}

}  // namespace
