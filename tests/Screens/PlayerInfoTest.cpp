// The character screen as a player uses it: the hero's texts, spending and handing back attribute
// points, the three tabs and their details list, taking off an item and moving to another area.
#include <fstream>
#include <sstream>

#include "FightWorld.h"
#include "Game/MapData.h"
#include "Screens/PlayerInfo.h"
#include "Screens/TabLook.h"

namespace {

using fighttest::PlayerData;
using GlobalClass::MapData;

// At 50 frames/s every frame holds exactly one fixed step of 0.02 s.
constexpr double kInfoStepFps = 50;

// The tests read the screen's own controls through Screen() and press its buttons by name, with
// one fixed step after each press so that labels have caught up. Where a save matters, the slot is
// loaded again and the hero is compared once more.
class PlayerInfoTest : public fighttest::FightWorld {
protected:
    // Entering the scene again is also how a test lets the screen take in a hero changed outside
    // it, for instance by RaiseHeroTo.
    void Open() {
        Enter(4);
        Step();
    }
    void Step() { Frames(1, kInfoStepFps); }
    // Looks the screen up on each call instead of keeping it, since a test may enter the scene
    // more than once or be led away from it. In another scene it throws with that scene's number,
    // which reads better than a crash on null.
    screens::PlayerInfo& Screen() {
        auto* screen = dynamic_cast<screens::PlayerInfo*>(loop_->CurrentScene()->FindBehaviour("PlayerInfo"));
        if (!screen)
            throw std::logic_error("scene " + std::to_string(Scene()) + " is not the character screen");
        return *screen;
    }
    // Returns whether the button took the press, so a disabled one gives false. The step runs in
    // either case.
    bool Press(const std::string& button) {
        const bool pressed = loop_->Press(Control<engine::Button>(button));
        Step();
        return pressed;
    }
    std::vector<bool> PointButtonsEnabled() {
        std::vector<bool> enabled;
        for (engine::Button* b : Screen().addPointsButton)
            enabled.push_back(b->IsInteractable());
        return enabled;
    }
    // Each pass gains exactly the experience still missing, for example 200 at 0/200, so no level
    // is skipped. A hero already at the level or above is left alone.
    static void RaiseHeroTo(int level) {
        while (PlayerData::Level() < level)
            PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    }
    static std::vector<std::string> Lines(const std::string& text) { return FightWorld::Lines(text); }
};

TEST_F(PlayerInfoTest, ANewHeroShowsLevelStaminaExperienceAndItsSlots) {
    Open();
    EXPECT_EQ(Screen().userLevel->Text(), "1");
    EXPECT_EQ(Screen().userStamina->Text(), "300/300");
    EXPECT_EQ(Screen().userSliderTexts->Text(), "0/200");
    EXPECT_EQ(Screen().userSlider->Value(), 0.f);
    EXPECT_EQ(Screen().userCoins->Text(), "0");
    EXPECT_EQ(Screen().userDiamonds->Text(), "0");
    ASSERT_EQ(Screen().equipmentsText.size(), 9u);
    EXPECT_EQ(Screen().equipmentsText[0]->Text(), "左手：短剑");
    EXPECT_EQ(Screen().equipmentsText[2]->Text(), "头部：空");
    EXPECT_EQ(Screen().userStrength->Text(), "30");
    EXPECT_EQ(Screen().userLife->Text(), "57");
    EXPECT_EQ(Screen().userLeftHandInjury->Text(), "2-9");
    EXPECT_EQ(Screen().ChosenSlot(), -1);

    // The top labels follow the hero on the next fixed step.
    PlayerData::GainExperience(50);
    PlayerData::GainCoins(120);
    Step();
    EXPECT_EQ(Screen().userSliderTexts->Text(), "50/200");
    // 50 of the 200 points needed fill a quarter of the bar.
    EXPECT_FLOAT_EQ(Screen().userSlider->Value(), 0.25f);
    EXPECT_EQ(Screen().userCoins->Text(), "120");
}

TEST_F(PlayerInfoTest, PointButtonsAreDisabledWithoutPointsAndEnabledAfterAResetAtLevelTen) {
    Open();
    EXPECT_EQ(PointButtonsEnabled(), std::vector<bool>(5, false));
    EXPECT_EQ(Screen().userRemainingPoints->Text(), "0");

    RaiseHeroTo(10);
    Open();
    ASSERT_TRUE(Press("ResetButton"));
    EXPECT_EQ(PointButtonsEnabled(), std::vector<bool>(5, true));
    // Five points for each level above the first: nine levels make 45.
    EXPECT_EQ(Screen().userRemainingPoints->Text(), "45");
}

TEST_F(PlayerInfoTest, EachPointButtonSpendsOnePointOnItsAttributeAndSavesTheHero) {
    struct Case {
        const char* button;
        // A pointer to the getter, so the same lines can read whichever attribute the button
        // should raise.
        float (*attribute)();
    };
    for (const Case& c : {Case{"Addstr", &PlayerData::Strength}, Case{"Adddex", &PlayerData::Dexterity},
                          Case{"Addvit", &PlayerData::Vitality}, Case{"Addene", &PlayerData::Energy}}) {
        SCOPED_TRACE(c.button);
        Relaunch();
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        RaiseHeroTo(2);
        Open();
        // The reset hands back the five points of level 2, so each case spends its point from a
        // known count.
        ASSERT_TRUE(Press("ResetButton"));
        ASSERT_EQ(PlayerData::RemainingAttributePoints(), 5);
        const float before = c.attribute();
        ASSERT_TRUE(Press(c.button));
        EXPECT_FLOAT_EQ(c.attribute(), before + 1);
        EXPECT_EQ(Screen().userRemainingPoints->Text(), "4");

        // The file holds the point spent.
        PlayerData::LoadPlayerData(1);
        EXPECT_FLOAT_EQ(c.attribute(), before + 1);
        EXPECT_EQ(PlayerData::RemainingAttributePoints(), 4);
    }
}

TEST_F(PlayerInfoTest, AnAttributeWhoseButtonTheLayoutLeavesOutSpendsNothing) {
    // A layout with the first two entries only: the badge (which spends nothing) and strength.
    std::ifstream file(std::string(kAssets) + "/scenes/character.json");
    std::stringstream text;
    text << file.rdbuf();
    fighttest::Json layout = fighttest::Json::parse(text.str());
    layout["behaviours"][0]["fields"]["addPointsButton"] = fighttest::Json::array({"PointsBadge", "Addstr"});
    // The layout is replaced before the screen is opened, because the buttons are taken from it
    // when the scene is entered.
    UseLayout(4, layout);
    RaiseHeroTo(2);
    Open();
    ASSERT_TRUE(Press("ResetButton"));
    struct Case {
        const char* type;
        int pointsLeft;
    };
    // The cases run on one hero, so the counts follow each other: three attributes without a
    // button leave 5, strength takes one and leaves 4, and an unknown name leaves 4.
    for (const Case& c : {Case{"dex", 5}, Case{"vit", 5}, Case{"ene", 5}, Case{"str", 4}, Case{"other", 4}}) {
        SCOPED_TRACE(c.type);
        Screen().UpdatePlayerPoint(c.type);
        EXPECT_EQ(PlayerData::RemainingAttributePoints(), c.pointsLeft);
    }
    EXPECT_EQ(PlayerData::Dexterity(), 20);
    // The new hero's 30 plus the one point that was spent.
    EXPECT_EQ(PlayerData::Strength(), 31);
}

TEST_F(PlayerInfoTest, TheLastPointDisablesEveryPointButton) {
    RaiseHeroTo(2);
    Open();
    ASSERT_TRUE(Press("ResetButton"));
    // Uses up all five points of level 2, which takes strength from 30 to 35. The sixth press
    // below must be refused and change nothing.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Press("Addstr"));
    EXPECT_EQ(PointButtonsEnabled(), std::vector<bool>(5, false));
    EXPECT_FALSE(Press("Addstr"));
    EXPECT_EQ(PlayerData::Strength(), 35);
}

TEST_F(PlayerInfoTest, TabsShowOnePanelAndAnUnknownTabChangesNothing) {
    Open();
    auto shown = [this] {
        return std::vector<bool>{Screen().equipmentPanel->IsShown(), Screen().propertyPanel->IsShown(),
                                 Screen().detailsPanel->IsShown()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "the attributes tab shows first";
    struct Case {
        int tab;
        std::vector<bool> panels;
    };
    // Each tab differs from the one open before it, so each press has to change the panel. The
    // order ends on tab 2, which the unknown tab must then leave open.
    for (const Case& c :
         {Case{1, {true, false, false}}, Case{3, {false, false, true}}, Case{2, {false, true, false}}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(Press("Tab" + std::to_string(c.tab)));
        EXPECT_EQ(shown(), c.panels);
    }
    log_->Clear();
    Screen().PlayerInfoPanelChange(4);
    EXPECT_TRUE(log_->Contains("选择越界！！！"));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(PlayerInfoTest, TheDetailsListOfANewHeroHasItsTwentySevenLines) {
    Open();
    ASSERT_TRUE(Press("Tab3"));
    const std::vector<std::string> lines = Lines(Screen().userDetails->Text());
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "生　　命：57\n");
    EXPECT_EQ(lines[6], "主手攻击：2 - 9\n");
    EXPECT_EQ(lines[13].substr(lines[13].size() - 2), "%\n");
    EXPECT_EQ(lines[13].rfind("格　　挡：", 0), 0u);
    EXPECT_EQ(lines[26].rfind("额外装备：", 0), 0u);

    // Built when the tab is chosen, not refreshed while it stays open.
    PlayerData::GainExperience(200);
    Step();
    EXPECT_EQ(Lines(Screen().userDetails->Text())[0], "生　　命：57\n");
}

TEST_F(PlayerInfoTest, TheEquipmentTabDescribesASlotAndTakesItsItemOff) {
    Open();
    ASSERT_TRUE(Press("Tab1"));
    ASSERT_TRUE(Press("SlotButton0"));
    EXPECT_EQ(Screen().ChosenSlot(), 0);
    EXPECT_NE(Screen().Equipmenttext->Text().find("短剑"), std::string::npos)
        << Screen().Equipmenttext->Text();

    ASSERT_TRUE(Press("TakeOffButton"));
    EXPECT_EQ(Screen().equipmentsText[0]->Text(), "左手：空");
    ASSERT_EQ(PlayerData::BackpackManager().Size(), 1u);
    EXPECT_EQ(PlayerData::BackpackManager().At("0")->itemName, std::optional<std::string>("短剑"));
    // Loading replaces the hero in memory with the saved one, so the sword can be in the backpack
    // only if taking it off was written.
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::BackpackManager().Size(), 1u) << "taking off saves the hero";
}

TEST_F(PlayerInfoTest, TakeOffWithNoSlotChosenDoesNothing) {
    Open();
    ASSERT_TRUE(Press("Tab1"));
    // The button accepts the press even with no slot chosen; it is the action behind it that does
    // nothing.
    ASSERT_TRUE(Press("TakeOffButton"));
    EXPECT_EQ(Screen().equipmentsText[0]->Text(), "左手：短剑");
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
}

TEST_F(PlayerInfoTest, TheTabOfTheOpenPanelIsDrawnChosen) {
    Open();
    // Collects all tabs drawn in the chosen colour, so the comparison with a single name fails
    // both when none is marked and when two are.
    const auto chosen = [this] {
        std::vector<std::string> found;
        for (const char* tab : {"Tab1", "Tab2", "Tab3"})
            if (Control<engine::Button>(tab).GetColor() == screens::kChosenTab) found.push_back(tab);
        return found;
    };
    EXPECT_EQ(chosen(), std::vector<std::string>{"Tab2"}) << "the screen opens on the attributes";
    for (const char* tab : {"Tab1", "Tab3", "Tab2"}) {
        ASSERT_TRUE(Press(tab));
        EXPECT_EQ(chosen(), std::vector<std::string>{tab});
    }
}

TEST_F(PlayerInfoTest, EveryAreaButtonIsAMoveThatStartsTheBossProgressAfresh) {
    PlayerData::SetAllowArea(0, 10);
    for (const char* button : {"AreaButton0", "AreaButton1"}) {
        SCOPED_TRACE(button);
        // Set again in each round, because the move before has already brought the count to 0.
        GlobalData::setKillCount(40);
        // The previous press led to the main screen, so the character screen has to be entered
        // again.
        Open();
        ASSERT_TRUE(Press(button));
        EXPECT_EQ(GlobalData::KillCountSlider(), 0) << "the hero's own area too";
    }
    EXPECT_EQ(PlayerData::CurrentArea(), 2);
}

TEST_F(PlayerInfoTest, AreaButtonsShowTheUnlockedAreasAndMoveTheHero) {
    PlayerData::SetAllowArea(0, 10);  // a beaten boss of area 1
    ASSERT_EQ(PlayerData::AllowArea(), 2);
    Open();
    for (std::size_t i = 0; i < Screen().areaButtion.size(); ++i) {
        SCOPED_TRACE(i);
        // The buttons count from 0 and the areas from 1: with areas up to 2 unlocked, buttons 0
        // and 1 are shown.
        EXPECT_EQ(Screen().areaButtion[i]->IsShown(), i < 2);
    }
    ASSERT_TRUE(Press("AreaButton1"));
    EXPECT_EQ(PlayerData::CurrentArea(), 2);
    // The area's safe map is the first of its list, and it is in place as soon as the button has
    // been pressed.
    EXPECT_EQ(MapData::CurrentMapList().front().MapName, "阴影驻地");
    EXPECT_EQ(Scene(), 1) << "the press leads to the main screen, where the new area shows";
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::CurrentArea(), 2) << "the move is saved";

    // The main screen opens on the new area's safe map.
    Enter(1);
    Frames(1);
    EXPECT_EQ(GlobalData::currentArea(), 2);
    EXPECT_EQ(MapData::CurrentMap().MapName, "阴影驻地");
}

}  // namespace
