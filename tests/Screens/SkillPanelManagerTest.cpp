// The skill screen (scene 6), driven through its buttons: the list, the detail panel's texts and
// buttons, and the usable slots with their icons.
#include "FightWorld.h"
#include "Model/SkillData.h"
#include "Screens/SkillPanelManager.h"

namespace {

using fighttest::PlayerData;

// Drives scene 6 by pressing named controls, then compares what its labels, pictures and buttons
// show with the player's data. A typical test sets skill levels or points in PlayerData, calls
// Open, presses a list or slot button to bring up the detail panel, and reads the outcome through
// Text and Picture. The data has to be set first, because the list keeps the levels it was opened
// with. Skills and icons come from static accessors that the screen uses too, so a level changed
// through Skill shows up on the next opening.
class SkillScreenTest : public fighttest::FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        // The icons, as the save-slot screen loads them before any other screen opens.
        engine::RoutineScheduler& routines = loop_->CurrentScene()->Routines();
        routines.Start(SkillManager::ShowUsableIcon(), nullptr);
        routines.Start(GlobalData::ShowUnUsableSkillIcon(), nullptr);
        // The loaders advance with the frames and belong to the current scene's scheduler, so they
        // have to finish before Open replaces that scene. The assertion below also keeps later
        // comparisons with the placeholder icon from passing on two null pointers.
        Frames(20);
        ASSERT_TRUE(GlobalData::UnUsableSkillIcon());
    }
    void Open() {
        Enter(6);
        Frames(1);
    }
    // Works only while scene 6 is current, so call it after Open; the behaviour belongs to that
    // scene.
    screens::SkillPanelManager& Screen() {
        return *dynamic_cast<screens::SkillPanelManager*>(
            loop_->CurrentScene()->FindBehaviour("SkillPanelManager"));
    }
    // The list is keyed by the skill id as text. Each call looks the skill up again, so after
    // LoadPlayerData it reads the loaded values.
    static SkillData& Skill(int id) { return *PlayerData::SkillList().At(std::to_string(id)); }
    // Feeds just the experience missing to the next level until enough points are there. Points
    // come in pairs, so only even counts pass the final check: Points(2) stops after one level,
    // while Points(3) would stop at 4 and fail.
    static void Points(int points) {
        // Each level brings two points; the hero starts with none.
        PlayerData::GainExperience(0);
        while (PlayerData::RemainingSkillPoints() < points)
            PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
        ASSERT_EQ(PlayerData::RemainingSkillPoints(), points);
    }
    void Press(const std::string& name) { ASSERT_TRUE(loop_->Press(Control<engine::Button>(name))); }
    const std::string& Text(const std::string& name) { return Control<engine::Label>(name).Text(); }
    // Sprites are compared by pointer: a match means the button holds the very object in the icon
    // list, not just an equal image.
    static std::shared_ptr<const engine::Sprite> Icon(int skillId) {
        return SkillManager::SkillIconList().At(std::to_string(skillId)).SkillIcon;
    }
    const std::shared_ptr<const engine::Sprite>& Picture(const std::string& button) {
        return Control<engine::Button>(button).Picture();
    }
    // Position of the first skill of the list of this type.
    static int PositionOfType(const char* type) {
        int i = 0;
        for (const auto& e : PlayerData::SkillList()) {
            if (e.value->SkillType == type) return i;
            ++i;
        }
        return -1;
    }
};

TEST_F(SkillScreenTest, TheListShowsEverySkillWithItsIconLevelAndThePointsLeft) {
    Skill(12).CurrentSkillLevel = 4;
    Open();
    int i = 0;
    for (const auto& e : PlayerData::SkillList()) {
        SCOPED_TRACE(e.value->SkillName);
        EXPECT_EQ(Text("SkillName" + std::to_string(i)), e.value->SkillName);
        EXPECT_EQ(Text("SkillLevel" + std::to_string(i)), e.value->SkillId == 12 ? "4/10" : "0/10");
        EXPECT_EQ(Picture("Skill" + std::to_string(i)), Icon(e.value->SkillId));
        ++i;
    }
    // Without this count, an empty or shortened list would pass the loop's checks unnoticed.
    EXPECT_EQ(i, 12);
    EXPECT_EQ(Text("SkillPoints"), " 剩余可用点数：0");
    EXPECT_FALSE(Control<engine::Panel>("SkillDetail").IsShown());
}

TEST_F(SkillScreenTest, TheDetailTellsCostCooldownAndTheEffectsOfThisLevelAndTheNext) {
    struct Case {
        int level;
        const char* levelText;
        const char* cost;
        const char* desc;
    };
    // The percentage follows 40 + 4 * level: 44 at level 1, 52 at 3, 56 at 4 and 96 at 14. Level 0
    // has no cost or present effect, only the next one. Level 14 is the highest, so the upgrade
    // part is gone, though the text still counts out of 10.
    const Case cases[] = {
        {0, "0/10", "技能消耗：\n冷却时间：", "技能效果：\n\n升级效果：对单个目标造成44%物理伤害 "},
        {3, "3/10", "技能消耗：8\n冷却时间：5 ",
         "技能效果：对单个目标造成52%物理伤害\n\n升级效果：对单个目标造成56%物理伤害 "},
        {14, "14/10", "技能消耗：20\n冷却时间：5 ", "技能效果：对单个目标造成96%物理伤害"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Skill(1).CurrentSkillLevel = c.level;
        Open();
        Press("Skill0");
        EXPECT_TRUE(Control<engine::Panel>("SkillDetail").IsShown());
        EXPECT_EQ(Text("DetailSkillName"), "破甲打击");
        EXPECT_EQ(Text("DetailSkillLevel"), c.levelText);
        EXPECT_EQ(Text("DetailSkillCost"), c.cost);
        EXPECT_EQ(Text("DetailSkillDesc"), c.desc);
        EXPECT_EQ(Text("DetailSkillDescription"), Skill(1).SkillDescription);
        EXPECT_EQ(Picture("DetailIcon"), Icon(1));
        EXPECT_EQ(Text("ActText"), "装备");
    }
}

TEST_F(SkillScreenTest, TheActButtonServesActiveSkillsOfALevelOnly) {
    struct Case {
        const char* name;
        int position;
        int level;
        bool enabled;
    };
    const int active = PositionOfType("1");
    const int passive = PositionOfType("2");
    // The button needs both type "1" and a level above 0. The passive skill at level 5 shows that
    // a level alone is not enough.
    const Case cases[] = {
        {"active, level 0", active, 0, false},
        {"active, level 2", active, 2, true},
        {"passive, level 0", passive, 0, false},
        {"passive, level 5", passive, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // List buttons are numbered by position rather than by skill id, so the level is set
        // through the same position that is pressed below.
        std::next(PlayerData::SkillList().begin(), c.position)->value->CurrentSkillLevel = c.level;
        Open();
        Press("Skill" + std::to_string(c.position));
        EXPECT_EQ(Control<engine::Button>("ActButton").IsInteractable(), c.enabled);
    }
}

TEST_F(SkillScreenTest, UpgradingSpendsAPointSavesAndStopsWhenNoneIsLeft) {
    Points(2);
    Open();
    Press("Skill0");
    EXPECT_TRUE(Control<engine::Button>("UpgradeButton").IsInteractable());
    Press("UpgradeButton");
    EXPECT_EQ(Text("DetailSkillLevel"), "1/10");
    EXPECT_EQ(Text("SkillPoints"), " 剩余可用点数：1");
    Press("UpgradeButton");
    EXPECT_EQ(Skill(1).CurrentSkillLevel, 2);
    EXPECT_EQ(Text("SkillPoints"), " 剩余可用点数：0");
    EXPECT_FALSE(Control<engine::Button>("UpgradeButton").IsInteractable());
    EXPECT_EQ(Text("SkillLevel0"), "0/10") << "the list keeps the level it was opened with";

    Press("CloseDetail");
    EXPECT_FALSE(Control<engine::Panel>("SkillDetail").IsShown());
    // Loading replaces the values in memory with those of the save file, so the level read next
    // shows that the screen's buttons were enough to save it.
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(Skill(1).CurrentSkillLevel, 2) << "saved";
}

TEST_F(SkillScreenTest, ASkillAtItsHighestLevelCannotBeRaisedFurther) {
    // Points must be at hand here; with none, the upgrade button would be disabled for that reason
    // and the level limit would go untested.
    Points(2);
    Skill(1).CurrentSkillLevel = 14;
    Open();
    Press("Skill0");
    EXPECT_FALSE(Control<engine::Button>("UpgradeButton").IsInteractable());
    Press("Skill1");
    EXPECT_TRUE(Control<engine::Button>("UpgradeButton").IsInteractable()) << "another skill still can";
}

TEST_F(SkillScreenTest, UsableSlotsShowTheUsableSkillsInOrderAndTheRestAreEmpty) {
    Skill(1).CurrentSkillLevel = 1;
    Skill(2).CurrentSkillLevel = 3;
    Open();
    // Pressed against the list order, so the slots must follow the order of equipping: Skill1
    // holds skill 2 and lands in slot 0, Skill0 holds skill 1 and lands in slot 1.
    for (const char* skill : {"Skill1", "Skill0"}) {
        Press(skill);
        Press("ActButton");
        EXPECT_FALSE(Control<engine::Panel>("SkillDetail").IsShown()) << "acting closes the panel";
    }
    const auto usable = {std::pair<const char*, const char*>{"盾牌猛击", "3/10"}, {"破甲打击", "1/10"}};
    int i = 0;
    for (const auto& [name, level] : usable) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Control<engine::Button>("Usable" + std::to_string(i)).IsInteractable());
        EXPECT_EQ(Text("UsableName" + std::to_string(i)), name);
        EXPECT_EQ(Text("UsableLevel" + std::to_string(i)), level);
        ++i;
    }
    EXPECT_EQ(Picture("Usable0"), Icon(2));
    EXPECT_EQ(Picture("Usable1"), Icon(1));
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(Control<engine::Button>("Usable" + std::to_string(slot)).IsInteractable());
        EXPECT_EQ(Text("UsableName" + std::to_string(slot)), "");
        EXPECT_EQ(Text("UsableLevel" + std::to_string(slot)), "");
        EXPECT_EQ(Picture("Usable" + std::to_string(slot)), GlobalData::UnUsableSkillIcon());
    }
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::UsableSkills().Size(), 2u) << "saved";
}

TEST_F(SkillScreenTest, ASkillOpenedFromItsSlotIsTakenOffThere) {
    Skill(1).CurrentSkillLevel = 1;
    Skill(4).CurrentSkillLevel = 1;
    PlayerData::UpdateUsableSkill(1, "1");
    PlayerData::UpdateUsableSkill(4, "1");
    Open();
    Press("Usable0");
    EXPECT_EQ(Screen().ShownSkillId(), 1);
    EXPECT_EQ(Text("ActText"), "卸下");
    Press("ActButton");
    EXPECT_FALSE(Control<engine::Panel>("SkillDetail").IsShown());
    EXPECT_EQ(Text("UsableName0"), "致命一击") << "the next usable skill moves up";
    EXPECT_EQ(Picture("Usable1"), GlobalData::UnUsableSkillIcon());
    EXPECT_FALSE(Control<engine::Button>("Usable1").IsInteractable());

    // The same button now opens another skill, so a slot may not stay tied to the skill it held
    // when the screen opened.
    Press("Usable0");
    EXPECT_EQ(Screen().ShownSkillId(), 4) << "a slot opens the skill in it when tapped";
}

TEST_F(SkillScreenTest, TheBackButtonLeadsToTheMainScreen) {
    Open();
    Press("BackButton");
    // The press only requests the change of scene; it takes effect here.
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 1);
}

}  // namespace

namespace {

// The save-slot screen's icon loaders end with that screen; a player who leaves it at once reaches
// the skill screen with no icon loaded.
class SkillIconsTest : public fighttest::FightWorld {};

// Uses the plain fixture, since SkillScreenTest's SetUp would load the icons beforehand. One frame
// after entering, the button still has no picture; twenty more let the screen's own loading finish
// and reach the buttons.
TEST_F(SkillIconsTest, IconsNotYetLoadedAreLoadedAndShownByTheScreenItself) {
    ASSERT_FALSE(SkillManager::SkillIconList().At("1").SkillIcon);
    Enter(6);
    Frames(1);
    EXPECT_FALSE(Control<engine::Button>("Skill0").Picture());
    Frames(20);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto& icon = SkillManager::SkillIconList().At(std::to_string(i + 1)).SkillIcon;
        ASSERT_TRUE(icon);
        EXPECT_EQ(Control<engine::Button>("Skill" + std::to_string(i)).Picture(), icon);
    }
    EXPECT_EQ(Control<engine::Button>("Usable0").Picture(), GlobalData::UnUsableSkillIcon());
    // The comparison above would also hold for two null pointers, so the placeholder itself is
    // checked.
    EXPECT_TRUE(GlobalData::UnUsableSkillIcon());
}

}  // namespace
