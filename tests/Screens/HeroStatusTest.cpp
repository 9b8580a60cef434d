// The hero's status on the main screen: level, experience, life and coins as the record holds them,
// the badge on 角色 while attribute points wait, and the short line after a run that levelled up or
// opened an area.
#include "Engine/CanvasGeometry.h"
#include "FightWorld.h"

namespace {

using fighttest::PlayerData;

// One fixed step of the screen between fights in every frame.
constexpr double kOneStepFps = 50;

class HeroStatusTest : public fighttest::FightWorld {
protected:
    void Open() {
        Enter(1);
        Frames(1);
    }
    const std::string& Text(const char* label) { return Control<engine::Label>(label).Text(); }
    bool Shown(const char* control) { return Control<engine::Control>(control).IsShownInTree(); }
    float ExpFill() { return Control<engine::Slider>("HeroExpBar").Value(); }

    // A won run of three fights that gathered this much, ended by the screen between fights.
    void WinRun(int experience) {
        PickNormalGroup(3);
        GlobalData::GetTotalExperience(experience);
        GlobalData::readinessIndex() = 3;
        GlobalData::FightStatusChange("1");
        Enter(2);
        Frames(1, kOneStepFps);
        ASSERT_EQ(Scene(), 1);
        Frames(1);
    }
    void WinBossRun() {
        PickBossGroup();
        GlobalData::readinessIndex() = 6;
        GlobalData::FightStatusChange("1");
        Enter(2);
        Frames(1, kOneStepFps);
        ASSERT_EQ(Scene(), 1);
        Frames(1);
    }
    void Press(const char* button) {
        loop_->Press(Control<engine::Button>(button));
        Frames(1);
    }
};

TEST_F(HeroStatusTest, ANewHeroSeesLevelExperienceLifeAndCoins) {
    Open();
    EXPECT_EQ(Text("HeroLevel"), "等级 1");
    EXPECT_EQ(Text("HeroExpText"), "经验 0/200");
    EXPECT_EQ(ExpFill(), 0);
    EXPECT_EQ(Text("HeroLife"), "生命 57");
    EXPECT_EQ(Text("HeroCoins"), "金币 0");
    EXPECT_FALSE(Shown("Nav4Badge"));
    EXPECT_FALSE(Shown("HeroNotice"));
}

TEST_F(HeroStatusTest, AChangeToTheHeroShowsInTheNextFrame) {
    Open();
    PlayerData::GainCoins(1234);
    PlayerData::GainExperience(150);
    Frames(1);
    EXPECT_EQ(Text("HeroCoins"), "金币 1234");
    EXPECT_EQ(Text("HeroExpText"), "经验 150/200");
    EXPECT_FLOAT_EQ(ExpFill(), 0.75f) << "filled as the character screen fills its bar";
    PlayerData::GainExperience(50);
    Frames(1);
    EXPECT_EQ(Text("HeroLevel"), "等级 2");
    EXPECT_EQ(Text("HeroExpText"), "经验 200/800");
    EXPECT_FLOAT_EQ(ExpFill(), 0.25f);
}

TEST_F(HeroStatusTest, TheLastLevelShowsAFullBar) {
    PlayerData::GainExperience(2734700);
    for (int i = 0; i < 60; ++i)
        PlayerData::GainExperience(0);
    ASSERT_EQ(PlayerData::Level(), 49);
    ASSERT_EQ(PlayerData::RequiredExp(), -1);
    Open();
    EXPECT_EQ(Text("HeroLevel"), "等级 49");
    EXPECT_EQ(Text("HeroExpText"), "经验 2734700（满级）");
    EXPECT_EQ(ExpFill(), 1);
}

TEST_F(HeroStatusTest, TheCharacterBadgeCountsThePointsWaitingUntilTheyAreSpent) {
    Open();
    EXPECT_FALSE(Shown("Nav4Badge"));

    // A level-up grants no point by itself, but a reset would now hand back five.
    WinRun(200);
    ASSERT_EQ(PlayerData::Level(), 2);
    ASSERT_EQ(PlayerData::RemainingAttributePoints(), 0);
    EXPECT_TRUE(Shown("Nav4Badge"));
    EXPECT_EQ(Text("Nav4BadgeText"), "5");

    // Claimed on the character screen and partly spent: the badge counts what is left.
    Press("RunResultClose");
    Press("Nav4");
    ASSERT_EQ(Scene(), 4);
    Press("Tab2");
    Press("ResetButton");
    Press("Addstr");
    Press("Addstr");
    Press("BackButton");
    ASSERT_EQ(Scene(), 1);
    Frames(1);
    EXPECT_TRUE(Shown("Nav4Badge"));
    EXPECT_EQ(Text("Nav4BadgeText"), "3");
    // The badge sits on the button's corner and lets a click there through to it.
    const engine::Rect badge = Control<engine::Control>("Nav4Badge").GetRect();
    EXPECT_EQ(engine::ButtonToPress(loop_->CurrentScene()->Root(), badge.x + 10, badge.y + badge.h - 4,
                                    [](const engine::ScrollView&) { return 0.f; }),
              &Control<engine::Button>("Nav4"));

    // All spent: it goes.
    Press("Nav4");
    Press("Tab2");
    for (int i = 0; i < 3; ++i)
        Press("Addvit");
    Press("BackButton");
    Frames(1);
    EXPECT_FALSE(Shown("Nav4Badge"));
}

TEST_F(HeroStatusTest, ARunThatLevelledUpOrOpenedAnAreaIsToldForAFewSeconds) {
    struct Case {
        const char* name;
        int experience;
        bool boss;
        const char* notice;  // nullptr: none
    };
    for (const Case& c :
         {Case{"nothing new", 10, false, nullptr}, Case{"a level-up", 200, false, "升级到 2 级！"},
          Case{"an area opened", 0, true, "新区域已开放！"},
          Case{"both", 200, true, "升级！新区域已开放！"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        std::filesystem::remove_all(folder_.Path() + "/data");
        SetUp();
        GlobalData::GetTotalExperience(c.experience);
        if (c.boss) {
            WinBossRun();
        } else {
            WinRun(0);
        }
        if (!c.notice) {
            EXPECT_FALSE(Shown("HeroNotice"));
            continue;
        }
        EXPECT_TRUE(Shown("HeroNotice"));
        EXPECT_EQ(Text("HeroNotice"), c.notice);
        Frames(60 * 7);
        EXPECT_TRUE(Shown("HeroNotice")) << "after 7 seconds";
        Frames(60 * 2);
        EXPECT_FALSE(Shown("HeroNotice")) << "after 9 seconds";
        Open();
        EXPECT_FALSE(Shown("HeroNotice")) << "told once";
    }
}

}  // namespace
