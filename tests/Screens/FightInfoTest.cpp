// The fight screen in a real loop at 60 frames/s: which monsters stand, when hands, skills and
// monsters strike, how the fight ends (loot, tower floors, defeat winning over victory), and what
// the hero and monster panels show.
#include <functional>
#include <set>

#include "FightWorld.h"
#include "Screens/FightFormula.h"

namespace {

using fighttest::CurrentMonster;
using fighttest::CurrentMonsterPtr;
using fighttest::MonsterData;
using fighttest::PlayerData;

// Fixture for the fight scene. A test first picks a group and sets the hero, then calls
// StartFight, whose first frame fills monsterList, and only then changes individual monsters. Time
// moves in whole frames, so the helpers turn routine steps into frames. What happened is read back
// from the log text, the panels and GlobalData.
class FightInfoTest : public fighttest::FightWorld {
protected:
    // The fight's first frame: its set-up and its first frame check.
    void StartFight() {
        // Scene 3 is the fight. Entering it again starts a new fight, which lets a test run
        // several cases in a loop. Monster changes have to come after the next line, because the
        // list is filled in that frame.
        Enter(3);
        Frames(1);
    }
    // Every hand and monster routine steps once per 0.04 s: every third frame at 60 frames/s.
    static constexpr int kStepFrames = 3;
    // Waiting 0.04 s takes 2.4 frames at 60 frames/s, so a step lands on the third. With
    // StartFight's one frame in front, step n falls in frame 1 + 3n of the fight.
    void Steps(int count) { Frames(kStepFrames * count); }
    // Skill routines step every 0.1 s: every sixth frame.
    static constexpr int kSkillStepFrames = 6;
    // 0.1 s is exactly six frames, so skill step n falls in frame 1 + 6n of the fight.
    void SkillSteps(int count) { Frames(kSkillStepFrames * count); }

    // What every message of a kind of blow holds.
    static constexpr const char* kHandBlow = "<color=blue>玩家攻击";
    // A skill's line opens with the same blue text as a hand's, so this ending is what tells them
    // apart. Counting kHandBlow therefore counts skill blows too, and suits fights without usable
    // skills.
    static constexpr const char* kSkillBlow = "次攻击</color=blue>";
    // Matches any red line: hits, misses, blocked blows and counter damage. A hit that is answered
    // by counter damage adds two matches for one blow.
    static constexpr const char* kMonsterBlow = "<color=red>";
    std::size_t SkillStrikes() { return Count(LogText(), kSkillBlow); }

    // The steps, counted from 1, after which the log holds more of `marker` than before; a step is
    // `stepFrames` frames, and `each` looks at the screen after every step.
    std::vector<int> StepsThatLog(const char* marker, int steps, int stepFrames,
                                  const std::function<void(int step)>& each = nullptr) {
        // Each step compares the number of matches before and after its frames. A step is recorded
        // once however many lines it added, so the result tells when blows fell, not how many.
        std::vector<int> found;
        for (int step = 1; step <= steps; ++step) {
            const std::size_t before = Count(LogText(), marker);
            Frames(stepFrames);
            if (Count(LogText(), marker) > before) found.push_back(step);
            // Runs after the step's frames, so a callback for step 10 sees the screen with ten
            // steps done. The default empty function is skipped.
            if (each) each(step);
        }
        return found;
    }

    // Puts a skill of the catalogue on the hero's usable list under the same id. The id must
    // exist, since the lookup is dereferenced unchecked. The level is not checked either, which
    // the test with level 15 relies on.
    void MakeUsable(int skillId, int level) {
        SkillPtr skill = *PlayerData::SkillList().Find(std::to_string(skillId));
        skill->CurrentSkillLevel = level;
        PlayerData::UsableSkills().Set(std::to_string(skillId), skill);
    }
    // A reference into the shared player data, so assignments through it change the hero the fight
    // uses.
    GlobalClass::PlayerDetail& Hero() { return PlayerData::PlayerDetails(); }

    // One monster of attack 10 and life 50 against a hero of `life` whose hands do no harm and who
    // sends back 100 times the damage of every blow: the first blow that reaches the hero kills the
    // monster.
    CurrentMonster& StartAgainstAMonsterItsOwnBlowKills(float life) {
        // With no armour a plain blow of 10 does 10 damage, and CharATD 10000 returns 100 times
        // that: 1000 against a life of 50. `life` decides whether the hero survives: 1e6 does, 1
        // does not.
        PickNormalGroup(3);
        Hero().CharATD = 10000;
        Hero().LeftMinAttack = Hero().LeftMaxAttack = 0;
        Hero().ArmorClass = 0;
        StartFight();
        CurrentMonster& monster = *Fight().monsterList[0];
        // These overwrite the numbers the fight's set-up gave the monster, so they must follow
        // StartFight.
        monster.MonsterAttack = 10;
        monster.MonsterLife = 50;
        monster.MonsterCurrentLife = 50;
        Fight().PlayerCurrentLife = life;
        return monster;
    }

    // Every monster of the fight dies before the next frame check.
    void KillAll() {
        // Sets life only. The monsters stay in the list, and no experience is booked, until the
        // next frame check finds them dead.
        for (const CurrentMonsterPtr& m : Fight().monsterList)
            m->MonsterCurrentLife = 0;
    }
};

// ---- who stands in the fight ---------------------------------------------------------------

TEST_F(FightInfoTest, ANormalGroupFieldsOneCopyPerThreeOfItsPostfix) {
    struct Case {
        const char* postfix;
        int type;
        std::size_t monsters;
    };
    // The type divided by three gives the number of copies: 3 makes one, 6 two and 9 three.
    for (const Case& c : {Case{"少量", 3, 1}, Case{"中量", 6, 2}, Case{"大量", 9, 3}}) {
        SCOPED_TRACE(c.postfix);
        // Each fight raises this counter, so it goes back to 0 before every case; otherwise the
        // check for 1 below would fail from the second case on.
        GlobalData::readinessIndex() = 0;
        PickNormalGroup(c.type, 2);
        StartFight();
        const auto& monsters = Fight().monsterList;
        ASSERT_EQ(monsters.size(), c.monsters);
        EXPECT_EQ(Fight().aliveMonsterCount, static_cast<int>(c.monsters));
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            EXPECT_EQ(monsters[i]->MonsterName, "邪恶术士");
            // The index equals the list position at the start, but it belongs to the monster:
            // attack bars still go by it after deaths have shifted the list.
            EXPECT_EQ(monsters[i]->MonsterIndex, static_cast<int>(i));
            EXPECT_EQ(monsters[i]->MonPrefixName, "白色");
            EXPECT_EQ(monsters[i]->MonPostfixName, c.postfix);
            EXPECT_EQ(monsters[i]->MonsterCurrentLife, static_cast<float>(monsters[i]->MonsterLife));
        }
        // Checks all four slots, so panels beyond the group's size must be hidden as well as the
        // used ones shown.
        for (std::size_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(Fight().monsterPanelList[slot]->IsShown(), slot < c.monsters) << "slot " << slot;
        EXPECT_EQ(Fight().qlvi, 1) << "the loot level is the group's level";
        EXPECT_EQ(GlobalData::readinessIndex(), 1) << "the fight counts itself";
    }
}

TEST_F(FightInfoTest, ABossRunFieldsEscortsAndTheBossItselfOnlyInTheSixthFight) {
    PickBossGroup();
    const std::set<std::string> escorts = {"邪恶狼人", "暗黑僧侣"};
    for (int fought = 0; fought <= 5; ++fought) {
        SCOPED_TRACE(fought);
        // Holds the number of fights already fought, so 5 means the sixth. It is set on each pass
        // rather than left to the fight's own counting.
        GlobalData::readinessIndex() = fought;
        StartFight();
        const auto& monsters = Fight().monsterList;
        ASSERT_EQ(monsters.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // The boss takes the last of the four places, and just when five fights came before.
            // In the other five fights all four are escorts.
            const bool boss = fought == 5 && i == 3;
            if (boss) {
                EXPECT_EQ(monsters[i]->MonsterName, "塔拉戈斯 - 深渊之主");
                EXPECT_EQ(Fight().MonsterNameList[i]->GetColor(), GlobalData::RedColor());
            } else {
                EXPECT_TRUE(escorts.count(monsters[i]->MonsterName)) << monsters[i]->MonsterName;
                EXPECT_EQ(monsters[i]->MonPrefixType, 0) << "escorts have no prefix";
                EXPECT_EQ(Fight().MonsterNameList[i]->GetColor(), engine::colors::kWhite)
                    << "an escort keeps the colour its label had";
            }
        }
        EXPECT_EQ(Fight().qlvi, 10);
    }
}

TEST_F(FightInfoTest, ASpecialRunFieldsThreeAndTheSpecialItselfLastInTheSixthFight) {
    PickSpecialGroup();
    for (int fought : {0, 5}) {
        SCOPED_TRACE(fought);
        GlobalData::readinessIndex() = fought;
        StartFight();
        const auto& monsters = Fight().monsterList;
        ASSERT_EQ(monsters.size(), 3u);
        // Compares two truth values, so the test fails both when the special is missing from the
        // sixth fight and when it turns up in the first.
        EXPECT_EQ(monsters[2]->MonsterName == "腐化影魔", fought == 5);
        if (fought == 5) {
            EXPECT_EQ(Fight().MonsterNameList[2]->GetColor(), GlobalData::OrangeColor());
        }
        EXPECT_FALSE(Fight().monsterPanelList[3]->IsShown());
    }
}

// ---- when blows fall -----------------------------------------------------------------------

TEST_F(FightInfoTest, TheLeftHandAloneStrikesOnceEveryIntervalOfSteps) {
    PickNormalGroup(3);
    // The hand speed is an interval in seconds, so a smaller number strikes more often: 1 s is 25
    // steps of 0.04 s. The right hand's -1 leaves the left to strike alone.
    Hero().LefthandSpeed = 1;
    Hero().RighthandSpeed = -1;
    StartFight();
    MakeEveryoneTough();
    const auto strikes = StepsThatLog(kHandBlow, 75, kStepFrames, [&](int step) {
        if (step == 10) {
            // Ten steps of 0.04 s make 0.4 of the one-second interval.
            EXPECT_FLOAT_EQ(Fight().PlaerFightSlider->Value(), 0.4f);
        }
    });
    EXPECT_EQ(strikes, (std::vector<int>{25, 50, 75}));
}

TEST_F(FightInfoTest, WithTwoHandsTheFasterResetsTheSharedAccumulatorFirst) {
    PickNormalGroup(3);
    Hero().LefthandSpeed = 1;
    Hero().RighthandSpeed = 1.2f;
    // Damages of 1 and 500 show in the log which hand struck. No criticals and, below, no defence
    // keep those two numbers unchanged.
    Hero().LeftMinAttack = Hero().LeftMaxAttack = 1;
    Hero().RightMinAttack = Hero().RightMaxAttack = 500;
    Hero().CriticalHitRate = 0;
    StartFight();
    MakeEveryoneTough();
    for (const CurrentMonsterPtr& m : Fight().monsterList)
        m->MonsterDefense = 0;
    // The steps fit both hands adding 0.04 to one accumulator, 0.08 a step: 0.96 after 12 and 1.04
    // after 13, past the left hand's 1. The reset then keeps it from ever reaching the right
    // hand's 1.2.
    EXPECT_EQ(StepsThatLog(kHandBlow, 78, kStepFrames), (std::vector<int>{13, 26, 39, 52, 65, 78}));
    EXPECT_EQ(LogText().find("500点伤害"), std::string::npos) << "the right hand never strikes";
    EXPECT_NE(LogText().find("造成了1点伤害"), std::string::npos);
}

TEST_F(FightInfoTest, AMonsterStrikesOnceEverySecondOfSteps) {
    PickNormalGroup(3);
    Hero().LefthandSpeed = 1000;  // keeps the hero's hands out of the count
    StartFight();
    MakeEveryoneTough();
    const auto strikes = StepsThatLog(kMonsterBlow, 50, kStepFrames, [&](int step) {
        if (step == 10) {
            // The same scale as the hero's bar: ten steps of 0.04 s out of one second.
            EXPECT_FLOAT_EQ(Fight().monsterFightSlider[0]->Value(), 0.4f);
        }
    });
    EXPECT_EQ(strikes, (std::vector<int>{25, 50}));
}

TEST_F(FightInfoTest, SkillsStartOnTheirFullCooldownCountedDownInSinglePrecision) {
    PickNormalGroup(3);
    MakeUsable(1, 1);  // cooldown 5
    MakeUsable(5, 2);  // cooldown 8.2
    Hero().LefthandSpeed = 1000;
    StartFight();
    MakeEveryoneTough();
    // Two usable skills fill the first two of the four slots, and the others stay hidden.
    EXPECT_TRUE(Fight().skillComponents[0]->IsShown());
    EXPECT_TRUE(Fight().skillComponents[1]->IsShown());
    EXPECT_FALSE(Fight().skillComponents[2]->IsShown());
    EXPECT_FALSE(Fight().skillComponents[3]->IsShown());
    auto* icon = dynamic_cast<engine::Image*>(Fight().skillComponents[0]);
    // The overlay is a child of the slot's icon. The icon itself stays full while the overlay's
    // fill shows the share of the cooldown that is left.
    auto* overlay = Fight().skillComponents[0]->FindAs<engine::Image>("SkillCooldown0");
    EXPECT_EQ(icon->FillAmount(), 1);

    const auto strikes = StepsThatLog(kSkillBlow, 84, kSkillStepFrames, [&](int step) {
        if (step == 1) {
            EXPECT_FLOAT_EQ(overlay->FillAmount(), 4.9f / 5) << "the overlay drains with the cooldown";
        }
    });
    // Exact arithmetic would give 5 / 0.1 = 50 and 8.2 / 0.1 = 82 steps, yet the casts come two
    // steps later. Changing the number type, or the order of subtracting and testing, can move
    // them. The first skill's second cast would fall at step 104, outside the 84 steps run.
    EXPECT_EQ(strikes, (std::vector<int>{52, 84}));
    EXPECT_NE(LogText().find("，这是第1次攻击</color=blue>\n"), std::string::npos);
    EXPECT_NE(LogText().find("，这是第2次攻击</color=blue>\n"), std::string::npos);
    // Both skills share one counter. It starts at 1 and each line prints it before it rises, so
    // two casts leave 3.
    EXPECT_EQ(Fight().PlayerFightcount, 3);
    EXPECT_FLOAT_EQ(overlay->FillAmount(), Fight().FightSkill[0]->CurrentCoolDown / 5);
}

TEST_F(FightInfoTest, SkillRoutinesResumeAfterTheMonsterRoutinesInAFrame) {
    PickNormalGroup(3);
    // One strike every six frames means the 25th comes in frame 1 + 25 x 6 = 151, the same frame
    // as the monster's step 50 at 1 + 50 x 3. StartFight has used one of the 150 frames before it.
    MakeUsable(9, 1);  // an active skill with no cooldown: it strikes at every step
    Hero().LefthandSpeed = 1000;
    StartFight();
    MakeEveryoneTough();
    // The monster's second blow (step 50, frame 151) and the skill's 25th step fall in one frame.
    Frames(149);
    // Remembering the log's length lets the next lines look at what this single frame appended,
    // and so at the order of the two blows.
    const std::size_t before = LogText().size();
    Frames(1);
    const auto lines = Lines(LogText().substr(before));
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the red tag.
    EXPECT_EQ(lines[0].rfind("<color=red>", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("，这是第25次攻击"), std::string::npos) << lines[1];
}

TEST_F(FightInfoTest, ASkillWhoseLevelHasNoRowNeverCastsAndShowsNoOverlay) {
    PickNormalGroup(3);
    MakeUsable(1, 15);
    Hero().LefthandSpeed = 1000;
    StartFight();
    MakeEveryoneTough();
    // Taken after the set-up, so the last check shows that the countdown never moved.
    const float cooldown = Fight().FightSkill[0]->CurrentCoolDown;
    // 120 steps are more than twice the 52 after which the same skill casts at level 1.
    SkillSteps(120);
    EXPECT_EQ(SkillStrikes(), 0u);
    EXPECT_EQ(Fight().skillComponents[0]->FindAs<engine::Image>("SkillCooldown0")->FillAmount(), 0);
    EXPECT_EQ(Fight().FightSkill[0]->CurrentCoolDown, cooldown);
}

TEST_F(FightInfoTest, WithAPetHalfTheBlowsThatLandDoNothing) {
    struct Case {
        bool pet;
        double lines;  // expected lines per blow: every miss, and the blows that reach the hero
    };
    // With a pet, the 5 percent of misses still log a line, but half of the 95 percent that land
    // log nothing: 0.05 + 0.475 = 0.525 lines a blow, or 126 for 240 blows.
    for (const Case& c : {Case{false, 1.0}, Case{true, 0.05 + 0.95 * 0.5}}) {
        SCOPED_TRACE(c.pet ? "a pet" : "no pet");
        // The pet list outlives a fight, so it is emptied before each case.
        PlayerData::petDataList().clear();
        if (c.pet) PlayerData::petDataList().emplace_back(1, std::string("小狼"), std::string("狼"), 1);
        PickNormalGroup(9);
        Hero().LefthandSpeed = 1000;
        StartFight();
        MakeEveryoneTough();
        EXPECT_EQ(Fight().PetsCount, c.pet ? 1 : 0);
        // A blow every 25 steps of 0.04 s, but a step waits three frames: 6000 frames hold 80 blows
        // of each of the three monsters.
        Frames(6000);
        const double blows = 240;
        const double lines = static_cast<double>(Count(LogText(), "<color=red>"));
        // Allows five standard deviations of a binomial count: about 39 lines either side of 126
        // with a pet. Without one the spread is zero, and the remaining 0.5 demands exactly 240.
        EXPECT_NEAR(lines, blows * c.lines, 5 * std::sqrt(blows * c.lines * (1 - c.lines)) + 0.5);
    }
}

// ---- how the fight ends --------------------------------------------------------------------

TEST_F(FightInfoTest, AVictoryBooksTheKillsMakesLootOfTheGroupsLevelAndReturns) {
    PickNormalGroup(6);
    StartFight();
    int experience = 0;
    // Summed before the kill, because the next frame check takes dead monsters off the list.
    for (const CurrentMonsterPtr& m : Fight().monsterList)
        experience += m->MonsterExperience;
    KillAll();
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    // The result is kept as text: "1" for a victory, "2" for a defeat or a retreat.
    EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("1"));
    EXPECT_EQ(GlobalData::TotalExperience(), experience);
    EXPECT_EQ(GlobalData::CurrentCoins(), 11) << "coins of loot level 1";
    for (const ItemPtr& item : GlobalData::Current())
        EXPECT_EQ(item->itemLevel, 1) << "only level-1 items drop at loot level 1";
}

TEST_F(FightInfoTest, ADefeatRecordsTheLossWithoutLoot) {
    PickNormalGroup(3);
    StartFight();
    // The life is set directly, so the loss does not depend on a blow landing.
    Fight().PlayerCurrentLife = 0;
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("2"));
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_EQ(GlobalData::CurrentCoins(), 0);
}

TEST_F(FightInfoTest, ARetreatEndsTheFightAtTheNextFrameCheckWithoutLoot) {
    PickNormalGroup(3);
    StartFight();
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("RetreatButton")));
    EXPECT_EQ(Scene(), 3) << "nothing happens before the frame check";
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("2"));
    EXPECT_TRUE(GlobalData::Current().empty());
    // The fight was counted when it started, and retreating does not take that back.
    EXPECT_EQ(GlobalData::readinessIndex(), 1);
}

TEST_F(FightInfoTest, AMonsterKilledByCounterDamageLeavesAtTheNextFrameCheck) {
    CurrentMonster& monster = StartAgainstAMonsterItsOwnBlowKills(1e6f);
    // A monster strikes every 75 frames, so 3000 frames hold some 40 blows, enough to outlast
    // misses. Stopping in the very frame of the counter damage shows the state between the blow
    // and the check that follows.
    for (int frame = 0; frame < 3000 && LogText().find("点反伤") == std::string::npos; ++frame)
        Frames(1);
    ASSERT_NE(LogText().find("点反伤"), std::string::npos);
    EXPECT_EQ(Fight().monsterList.size(), 1u) << "still there until the next frame check";
    // The 1000 points returned exceed the life of 50, and life stops at 0 instead of going
    // negative.
    EXPECT_EQ(monster.MonsterCurrentLife, 0);
    EXPECT_EQ(GlobalData::TotalExperience(), 0);
    // Read while the monster is still in the list, before the check that removes it.
    const int experience = monster.MonsterExperience;
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(GlobalData::TotalExperience(), experience);
    EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("1"));
}

TEST_F(FightInfoTest, VictoryAndDefeatInTheSameFrameIsADefeat) {
    // The blow that kills the hero is hit back hard enough to kill.
    CurrentMonster& monster = StartAgainstAMonsterItsOwnBlowKills(1);
    // Ends in the frame in which the hero falls. The monster's blow and the counter damage belong
    // to that same frame, so the next check finds both dead.
    for (int frame = 0; frame < 3000 && Fight().PlayerCurrentLife > 0; ++frame)
        Frames(1);
    // Also fails if no blow landed within the 3000 frames. The 10 damage against a life of 1
    // leaves 0, not -9.
    ASSERT_EQ(Fight().PlayerCurrentLife, 0);
    EXPECT_EQ(monster.MonsterCurrentLife, 0);
    const int experience = monster.MonsterExperience;
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("2"));
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_EQ(GlobalData::CurrentCoins(), 0);
    EXPECT_EQ(GlobalData::TotalExperience(), experience) << "the kill is still booked";
}

TEST_F(FightInfoTest, ATowerVictoryRaisesTheLootByTheFloorAndMovesToTheNextFloor) {
    struct Case {
        int floor;
        // Coins of the loot level: 15 on floor 10 (10 x 1.5), 3 on floor 3 (3 x 1.15 = 3.45), 35 on 50.
        int coins;
        int towerLevel;
        int current;
        const char* currentName;  // after a last floor there is no next entry: it stays
    };
    // The list counts from 0, so floor 10 is entry 9 and the next floor is entry 10. Floor 50 is
    // entry 49, the last: the tower level still rises to 51 while the entry stays at 49.
    for (const Case& c : {Case{10, 626, 11, 10, "暗黑僧侣"}, Case{3, 39, 4, 3, "嗜血蜘蛛"},
                          Case{50, 9835, 51, 49, "塔拉戈斯 - 深渊之主"}}) {
        SCOPED_TRACE(c.floor);
        GlobalData::RefreshItem();
        ClimbTowerTo(c.floor);
        StartFight();
        KillAll();
        Frames(1);
        EXPECT_EQ(Scene(), 2);
        EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("1"));
        EXPECT_EQ(GlobalData::CurrentCoins(), c.coins);
        EXPECT_EQ(GlobalData::TowerLevel(), c.towerLevel);
        EXPECT_EQ(MonsterData::CurrentMonster(), MonsterData::CurrentMonsterList()[c.current]);
        if (c.currentName) {
            EXPECT_EQ(MonsterData::CurrentMonster()->MonsterName, c.currentName);
        }
    }
}

TEST_F(FightInfoTest, TowerMonstersKeepTheirCatalogNumbers) {
    ClimbTowerTo(9);
    // A copy by value; a reference would compare the catalogue entry with itself and could not
    // show a change.
    const CurrentMonster before = *MonsterData::CurrentMonster();
    StartFight();
    const CurrentMonster& entry = *MonsterData::CurrentMonster();
    EXPECT_EQ(entry.MonsterLife, before.MonsterLife);
    EXPECT_EQ(entry.MonsterAttack, before.MonsterAttack);
    EXPECT_EQ(entry.MonsterDefense, before.MonsterDefense);
    EXPECT_EQ(entry.MonsterCurrentLife, before.MonsterCurrentLife);
}

// ---- what the screen shows -----------------------------------------------------------------

TEST_F(FightInfoTest, TheHeroPanelShowsLifeAndManaAndThePetsOrLogsTheirAbsence) {
    // The layout shows the pet picture and the monster skill icons, so only the screen's set-up can
    // hide them.
    UseLayout(3, WithShown(ShippedLayout("fight.json"), {"PetImage", "MonsterSkillIcon{i}"}));
    PickNormalGroup(3);
    Enter(3);
    // Before the first frame the layout's pictures must be visible, otherwise the later checks
    // that they are hidden would prove nothing.
    ASSERT_TRUE(Fight().PetImage->IsShown());
    for (engine::Image* icon : Fight().monsterSkillIconList)
        ASSERT_TRUE(icon->IsShown());
    Frames(1);
    EXPECT_EQ(Fight().PlayerName->Text(), "玩家");
    EXPECT_EQ(Fight().PlayerLife->Text(), "57/57");
    EXPECT_EQ(Fight().PlayerMana->Text(), "12/12");
    EXPECT_EQ(Fight().PlayerLifeSlider->Value(), 1);
    EXPECT_FALSE(Fight().PetImage->IsShown());
    for (engine::Image* icon : Fight().monsterSkillIconList)
        EXPECT_FALSE(icon->IsShown());
    EXPECT_TRUE(log_->Contains("这里需要隐藏Pet的相关所有组件"));
    Fight().PlayerCurrentLife = 30.5f;
    Fight().PlayerCurrentMana = 3;
    // Cleared so that the count below covers just the two frames that follow.
    log_->Clear();
    Frames(2);
    // A whole number is shown without decimals, as in 57/57, and a fraction with them.
    EXPECT_EQ(Fight().PlayerLife->Text(), "30.5/57");
    EXPECT_FLOAT_EQ(Fight().PlayerLifeSlider->Value(), 30.5f / 57);
    EXPECT_EQ(Fight().PlayerMana->Text(), "3/12");
    EXPECT_EQ(log_->Count("这里需要隐藏Pet的相关所有组件"), 2u) << "once a frame check";

    PlayerData::petDataList().emplace_back(1, std::string("小狼"), std::string("狼"), 1);
    // Enters the scene afresh, so that the set-up runs again, now with the pet in the list.
    StartFight();
    EXPECT_EQ(Fight().petNameList[0]->Text(), "小狼");
    EXPECT_TRUE(Fight().petNameList[0]->IsShown());
    EXPECT_FALSE(Fight().petNameList[1]->IsShown());
}

TEST_F(FightInfoTest, MonsterSlotsFollowTheListWhileAttackBarsFollowTheMonster) {
    PickNormalGroup(6, 2);
    StartFight();
    EXPECT_EQ(Fight().MonsterLifeList[0]->Text(), "16");
    EXPECT_EQ(Fight().MonsterManaList[0]->Text(), "10");
    EXPECT_EQ(Fight().MonsterManaSliderList[0]->Value(), 1);
    MakeEveryoneTough();
    CurrentMonster& second = *Fight().monsterList[1];
    second.MonsterLife = 20;
    second.MonsterCurrentLife = 12.5f;
    // The first monster dies so that the second moves from list position 1 to 0 while its own
    // index stays 1.
    Fight().monsterList[0]->MonsterCurrentLife = 0;
    Frames(1);
    ASSERT_EQ(Fight().monsterList.size(), 1u);
    EXPECT_TRUE(Fight().monsterPanelList[0]->IsShown());
    EXPECT_FALSE(Fight().monsterPanelList[1]->IsShown());
    EXPECT_EQ(Fight().MonsterLifeList[0]->Text(), "12.5") << "the second monster takes the first slot";
    EXPECT_FLOAT_EQ(Fight().MonsterLifeSliderList[0]->Value(), 12.5f / 20);
    // Read after the death, as the starting point for the next two steps. A bar takes 25 steps to
    // fill, so two steps this early in the fight cannot bring the living monster's bar round to
    // the same value.
    const float firstBar = Fight().monsterFightSlider[0]->Value();
    const float secondBar = Fight().monsterFightSlider[1]->Value();
    Steps(2);
    EXPECT_EQ(Fight().monsterFightSlider[0]->Value(), firstBar) << "the dead monster's bar stops";
    EXPECT_NE(Fight().monsterFightSlider[1]->Value(), secondBar) << "the living one's keeps its own bar";
}

TEST_F(FightInfoTest, NameColoursFollowCategoryAndPrefixALaterRuleWinning) {
    PickNormalGroup(3);
    StartFight();
    MakeEveryoneTough();
    CurrentMonster& monster = *Fight().monsterList[0];
    engine::Label& name = *Fight().MonsterNameList[0];
    struct Case {
        int category, prefixType;
        engine::Color expected;
    };
    const engine::Color yellow{1, 235 / 255.f, 4 / 255.f, 1};
    // The order matters. Category 1 or 0 overrides the prefix colour: 1/3 is orange, not blue, and
    // 0/1 is red, not grey. The last pair, 2/0, directly follows a red one, and a monster without
    // a prefix keeps the colour its label had, as the escorts' white labels do.
    for (const Case& c :
         {Case{2, 1, GlobalData::GrayColor()}, Case{2, 2, engine::colors::kWhite},
          Case{2, 3, GlobalData::BlueColor()}, Case{2, 4, yellow}, Case{1, 3, GlobalData::OrangeColor()},
          Case{0, 1, GlobalData::RedColor()}, Case{2, 0, GlobalData::RedColor()}}) {
        SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.prefixType));
        monster.Category = c.category;
        monster.MonPrefixType = c.prefixType;
        // The label is coloured again at each frame check, so one frame is enough to show the new
        // category and prefix.
        Frames(1);
        EXPECT_EQ(name.GetColor(), c.expected);
    }
}

TEST_F(FightInfoTest, TheLogKeepsTheLayoutsOpeningTextAndScrollsToItsEnd) {
    PickNormalGroup(3);
    StartFight();
    EXPECT_EQ(LogText().rfind("<color=orange>战斗开始！</color=orange>\n", 0), 0u);
    // 1 is the scrolled-up position and 0 the log's end.
    Fight().figthScrollbar->SetValue(1);
    Frames(2);
    EXPECT_EQ(Fight().figthScrollbar->Value(), 0);
}

// The log goes back to its end one frame after a frame check that found the fight going on: the
// fight's first frame leaves a scrolled log as it is, every later frame brings it back.
TEST_F(FightInfoTest, TheLogScrollsBackToItsEndTheFrameAfterEachCheck) {
    PickNormalGroup(3);
    struct Case {
        int framesBefore;  // frames of the fight run before the log is scrolled up
        float after;       // the scrollbar after one more frame
    };
    // With 0 frames before, the single frame run is the fight's first, and the log stays scrolled
    // up at 1. After one or five frames a check has already found the fight going on, and the next
    // frame returns it to 0.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.framesBefore);
        Enter(3);
        if (c.framesBefore > 0) {
            Frames(1);
            MakeEveryoneTough();
            // One frame was already spent above, so the total is framesBefore; for a value of 1
            // this runs none.
            Frames(c.framesBefore - 1);
        }
        Fight().figthScrollbar->SetValue(1);
        Frames(1);
        // The scrollbar means something only while the fight is still on screen, so a fight that
        // ended early stops the test here.
        ASSERT_EQ(Scene(), 3);
        EXPECT_EQ(Fight().figthScrollbar->Value(), c.after);
    }
}

}  // namespace
