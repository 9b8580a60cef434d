// The main screen as a player uses it: the maps of the area, the area and distribution lines, the
// groups of a monster map with their colours, the characters of a safe map with the tower's rules,
// and where the action button leads.
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "Engine/Errors.h"
#include "Engine/Texture.h"
#include "FightWorld.h"
#include "Game/FunctionalNpcData.h"
#include "Game/MapData.h"
#include "Model/SkillData.h"
#include "Screens/MainScene.h"

namespace {

using fighttest::CurrentMonster;
using fighttest::Json;
using fighttest::MonsterData;
using fighttest::PlayerData;
using GlobalClass::MapData;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
// Green and blue are bytes over 255 written out as floats: 235/255 is 0.92156863 and 4/255 is
// 0.015686275.
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// Tests that begin with Frames(1) instead of Open() rely on the world already standing on the main
// screen, because Screen() throws on any other scene. Selection, level and tries live in the
// static GlobalData, PlayerData and MonsterData, so they carry over from one case of a table to
// the next within a test.
class MainSceneTest : public fighttest::FightWorld {
protected:
    // Also serves to come back from another scene; the frame lets the screen draw itself before a
    // test reads its labels.
    void Open() {
        Enter(1);
        Frames(1);
    }
    // Looks the behaviour up anew on each call, so it stays right after a scene switch. On the
    // wrong scene the cast gives null, and the throw names the scene instead of letting a test run
    // on with a null pointer.
    screens::MainScene& Screen() {
        auto* screen = dynamic_cast<screens::MainScene*>(loop_->CurrentScene()->FindBehaviour("MainScene"));
        if (!screen) throw std::logic_error("scene " + std::to_string(Scene()) + " is not the main screen");
        return *screen;
    }
    // A press as a player makes it, then the frame that redraws the screen.
    bool Press(engine::Button* button) {
        // The result is taken before the frame runs: false means the loop refused the press, as it
        // does for a tower button that is not interactable. The frame runs in either case.
        const bool pressed = loop_->Press(*button);
        Frames(1);
        return pressed;
    }
    // at() turns a negative or too large position into an exception, since -1 cast to size_t
    // becomes a huge index.
    bool PressMap(int i) { return Press(Screen().mapButtons.at(static_cast<std::size_t>(i))); }
    bool PressGroup(int i) { return Press(Screen().monsterButtons.at(static_cast<std::size_t>(i))); }
    bool PressAction() { return Press(&Control<engine::Button>("ActionButton")); }

    const std::string& GroupText(int i) {
        return Screen().monsterTexts.at(static_cast<std::size_t>(i))->Text();
    }
    engine::Button& GroupButton(int i) { return *Screen().monsterButtons.at(static_cast<std::size_t>(i)); }

    // The NPC screen's own layout is not what these tests look at; a bare scene 8 shows the switch.
    void StandInNpcScreen() {
        // Without controls the scene number is all a test can check there. Both callers install
        // this layout before they press the action button that leads to scene 8.
        UseLayout(8, Json::parse(R"({"scene": 8, "name": "Npc", "canvas": [720, 1280], "controls": []})"));
    }
    // Each turn gives exactly the experience missing for the next level, so the hero climbs one
    // level at a time and stops at the level asked for. A hero already there or above is left as
    // is.
    static void RaiseHeroTo(int level) {
        while (PlayerData::Level() < level)
            PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    }
    static void UseTowerTries(int count) {
        for (int i = 0; i < count; ++i)
            PlayerData::UsedTrialTowerTimes();
    }
};

TEST_F(MainSceneTest, FirstOpeningShowsTheSafeMapOfAreaOneWithItsCharacters) {
    Frames(1);
    EXPECT_EQ(GlobalData::currentArea(), 1);
    EXPECT_EQ(GlobalData::MapIndex(), 0);
    EXPECT_EQ(MapData::CurrentMap().MapName, "幽暗哨所");
    EXPECT_EQ(Screen().mapTexts[0]->Text(), "幽暗哨所\n地图等级：100");
    EXPECT_EQ(Screen().mapTexts[0]->GetColor(), GlobalData::GreenColor()) << "a safe map is green";
    EXPECT_EQ(Screen().mapTexts[1]->Text(), "幽谷\n地图等级：1");
    EXPECT_EQ(Screen().mapTexts[1]->GetColor(), kWhite);
    // The look of a button is compared with the screen's own sample images, so no colour value has
    // to be repeated here.
    EXPECT_EQ(Screen().mapButtons[0]->GetColor(), Screen().selMapImage->GetColor());
    EXPECT_EQ(Screen().mapButtons[1]->GetColor(), Screen().unSelMapImage->GetColor());

    EXPECT_EQ(Screen().mapAreaDescrip->Text(), "区域：幽暗哨所 L100");
    EXPECT_EQ(Screen().mapInfoDescrip->Text(), "分布：阿尔德林、格雷西亚、莎拉琳、无尽之塔");
    EXPECT_FALSE(Screen().refreshButton->IsShown());
    EXPECT_FALSE(Screen().BossPanel->IsShown());

    const std::vector<std::string> characters = {"阿尔德林\n传送", "格雷西亚\n商店", "莎拉琳\n仓库",
                                                 "无尽之塔\n10级开放"};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GroupText(static_cast<int>(i)), characters[i]);
        EXPECT_TRUE(GroupButton(static_cast<int>(i)).IsShown());
        // Character 0 is chosen on first opening and is the one drawn in green; the other three
        // stay white.
        EXPECT_EQ(Screen().monsterTexts[i]->GetColor(), i == 0 ? kGreen : kWhite);
    }
    // The safe map has four characters, at positions 0 to 3, so the fifth button has nothing to
    // show.
    EXPECT_FALSE(GroupButton(4).IsShown());
    EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：阿尔德林");
    EXPECT_EQ(Screen().ActionText->Text(), "交谈");
    EXPECT_EQ(GroupButton(0).GetColor(), Screen().selMonsterImage->GetColor());
}

// The cases share one hero, whose level is only ever raised here, so the level 9 case has to come
// first.
TEST_F(MainSceneTest, TheTowerOpensAtLevelTenWhileTriesAreLeft) {
    struct Case {
        const char* name;
        int level;
        int triesUsed;
        const char* text;
        bool interactable;
    };
    for (const Case& c : {Case{"level 9", 9, 0, "无尽之塔\n10级开放", false},
                          Case{"level 10, 3 tries", 10, 0, "无尽之塔\n剩余次数：3", true},
                          Case{"level 10, no try", 10, 3, "无尽之塔\n剩余次数：0", false}}) {
        SCOPED_TRACE(c.name);
        RaiseHeroTo(c.level);
        // Gives back the full three tries, so what an earlier case used does not count in this
        // one; the third case then spends 3 of 3 and reads 0.
        PlayerData::RefreshTrialTowerTimes();
        UseTowerTries(c.triesUsed);
        Frames(1);
        EXPECT_EQ(GroupText(3), c.text);
        EXPECT_EQ(GroupButton(3).IsInteractable(), c.interactable);
        // The press itself must be refused when the button is not interactable, and a refused
        // press must leave the fight type at "1".
        EXPECT_EQ(PressGroup(3), c.interactable);
        EXPECT_EQ(GlobalData::FightType(), c.interactable ? "2" : "1");
        // Back to the first character, which sets the fight type to "1" again. Without this the
        // "2" from the second case would still stand when the third expects "1".
        PressGroup(0);
    }
}

TEST_F(MainSceneTest, AMonsterMapOfLevelTwelveShowsItsLevelsAndTheirMonsters) {
    // The area is changed directly and not by a press, so a frame has to run before map button 2
    // stands for a map of area 2.
    PlayerData::ChangeArea(2);
    Frames(1);
    ASSERT_TRUE(PressMap(2));
    EXPECT_EQ(MapData::CurrentMap().Level, 12);
    EXPECT_EQ(Screen().mapAreaDescrip->Text(), "区域：幽魂之林 L11~L12");
    EXPECT_EQ(Screen().mapInfoDescrip->Text(), "分布：暗夜刺客、邪恶幽灵");
    EXPECT_TRUE(Screen().refreshButton->IsShown());
    EXPECT_TRUE(Screen().BossPanel->IsShown());
    EXPECT_EQ(Screen().ActionText->Text(), "开始探索");
    // A monster map has the same fight type as a visit to a character on a safe map; choosing the
    // tower is what makes it "2".
    EXPECT_EQ(GlobalData::FightType(), "1");
    EXPECT_EQ(Screen().mapButtons[2]->GetColor(), Screen().selMapImage->GetColor());
    EXPECT_EQ(Screen().mapButtons[0]->GetColor(), Screen().unSelMapImage->GetColor());
}

TEST_F(MainSceneTest, GroupsAreColouredByKindAndNormalGroupsShowTheirSize) {
    GlobalData::setKillCount(1);  // the boss is offered once the kill count is full
    Frames(1);
    ASSERT_TRUE(PressMap(8));  // 黑沼: specials and the boss
    struct Case {
        const char* name;
        std::function<bool(const CurrentMonster&)> is;
        // A function, so the colour is read when the case is checked and not while the table is
        // built.
        std::function<engine::Color()> color;
        // True for groups of category 2, whose text has a third line with MonPostfixName; the boss
        // and the specials have two lines.
        bool postfixLine;
    };
    const Case cases[] = {
        {"boss", [](const CurrentMonster& g) { return g.Category == 0; },
         [] { return GlobalData::RedColor(); }, false},
        {"special", [](const CurrentMonster& g) { return g.Category == 1; },
         [] { return GlobalData::OrangeColor(); }, false},
        {"grey prefix", [](const CurrentMonster& g) { return g.Category == 2 && g.MonPrefixType == 1; },
         [] { return GlobalData::GrayColor(); }, true},
        {"white prefix", [](const CurrentMonster& g) { return g.Category == 2 && g.MonPrefixType == 2; },
         [] { return kWhite; }, true},
        {"blue prefix", [](const CurrentMonster& g) { return g.Category == 2 && g.MonPrefixType == 3; },
         [] { return GlobalData::BlueColor(); }, true},
        {"yellow prefix", [](const CurrentMonster& g) { return g.Category == 2 && g.MonPrefixType == 4; },
         [] { return kYellow; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = -1;
        // The groups are dealt at random, so the list is refreshed until one of the wanted kind
        // turns up. found stays -1 if none does, and the limit of 300 keeps the test from running
        // forever.
        for (int attempt = 0; attempt < 300 && found < 0; ++attempt) {
            ASSERT_TRUE(Press(Screen().refreshButton));
            const auto& list = MonsterData::CurrentMonsterList();
            // Bounded by the buttons as well as the list, because a group without a button could
            // be neither read nor pressed below.
            for (std::size_t i = 0; i < list.size() && i < Screen().monsterButtons.size() && found < 0; ++i)
                if (c.is(*list[i])) found = static_cast<int>(i);
        }
        ASSERT_GE(found, 0) << "no such group in 300 lists";
        // Refers to a group of the list as it is now, so refresh must not be pressed again before
        // the last use of g in this turn.
        const CurrentMonster& g = *MonsterData::CurrentMonsterList()[static_cast<std::size_t>(found)];
        std::string expected = g.MonsterName + "\n推荐等级：" + std::to_string(g.MonsterLevel);
        if (c.postfixLine) expected += "\n" + g.MonPostfixName;
        EXPECT_EQ(GroupText(found), expected);
        EXPECT_EQ(Screen().monsterTexts[static_cast<std::size_t>(found)]->GetColor(), c.color());

        // Choosing it makes it the target and the next run's encounter.
        ASSERT_TRUE(PressGroup(found));
        EXPECT_EQ(GlobalData::MonsterIndex(), found);
        EXPECT_EQ(MonsterData::CurrentMonster(),
                  MonsterData::CurrentMonsterList()[static_cast<std::size_t>(found)]);
        EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：" + g.MonsterName);
        EXPECT_EQ(GroupButton(found).GetColor(), Screen().selMonsterImage->GetColor());
    }
}

TEST_F(MainSceneTest, TheTowerStartsAClimbAndTheMerchantAfterItIsAVisitAgain) {
    StandInNpcScreen();
    RaiseHeroTo(10);
    Frames(1);
    ASSERT_TRUE(PressGroup(3));
    EXPECT_EQ(GlobalData::FightType(), "2");
    EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：无尽之塔");
    ASSERT_TRUE(PressAction());
    Frames(1);
    EXPECT_EQ(Scene(), 2);
    EXPECT_EQ(GlobalData::FightType(), "2");
    // The climb begins at the first of the tower's 50 encounters.
    EXPECT_EQ(MonsterData::CurrentMonster(), MonsterData::CurrentMonsterList().at(0));
    EXPECT_EQ(MonsterData::CurrentMonsterList().size(), 50u);

    // Back on the main screen the tower is still chosen; the merchant makes it a visit again.
    Open();
    // The chosen character outlives the run and the scene change, so the merchant's press below
    // really does have to undo a tower choice.
    EXPECT_EQ(GlobalData::NpcIndex(), 3);
    ASSERT_TRUE(PressGroup(1));
    EXPECT_EQ(GlobalData::FightType(), "1");
    ASSERT_TRUE(PressAction());
    Frames(1);
    EXPECT_EQ(Scene(), 8);
}

TEST_F(MainSceneTest, ATowerChosenEarlierCannotStartARunOnceItsTriesAreUsed) {
    RaiseHeroTo(10);
    Frames(1);
    ASSERT_TRUE(PressGroup(3));
    // The tries are used up after the tower is chosen; the other way round its button would refuse
    // the press and there would be no stale choice to test.
    UseTowerTries(3);
    Frames(1);
    EXPECT_FALSE(Control<engine::Button>("ActionButton").IsInteractable());
    // Goes past the disabled button, so the method has to check the tries itself. Two frames then
    // give a wrongly requested switch time to show.
    Screen().NextSenceChange();  // even when called from the console
    Frames(2);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(MainSceneTest, ChoosingTheSafeMapAgainAfterTheTowerVisitsTheTeleporter) {
    StandInNpcScreen();
    RaiseHeroTo(10);
    Frames(1);
    ASSERT_TRUE(PressGroup(3));
    // Map 0 is already the chosen map, yet pressing it must reset both the character and the fight
    // type. Were only the character reset, the action would start a climb while the teleporter is
    // the target.
    ASSERT_TRUE(PressMap(0));
    EXPECT_EQ(GlobalData::NpcIndex(), 0);
    EXPECT_EQ(GlobalData::FightType(), "1") << "the teleporter is chosen, so the action is a visit";
    ASSERT_TRUE(PressAction());
    Frames(1);
    EXPECT_EQ(Scene(), 8);
}

TEST_F(MainSceneTest, ButtonsBeyondTheMapsAndGroupsAreHidden) {
    // A layout with one map button more than an area has maps.
    std::ifstream file(std::string(kAssets) + "/scenes/main.json");
    std::stringstream text;
    text << file.rdbuf();
    Json layout = Json::parse(text.str());
    // The layout describes the map buttons once, with a repeat count. Ten copies give positions 0
    // to 9, while the area has nine maps, so position 8 is the last one in use and 9 is left over.
    for (Json& control : layout["controls"])
        if (control["name"] == "MapButton{i}") control["repeat"]["count"] = 10;
    // The new layout is set first and the scene entered again after it, so that the screen is
    // built with the extra button.
    UseLayout(1, layout);
    Open();
    EXPECT_FALSE(Screen().mapButtons[9]->IsShown());
    EXPECT_FALSE(Screen().mapButtons[9]->IsInteractable());
    EXPECT_TRUE(Screen().mapButtons[8]->IsShown());

    ASSERT_TRUE(PressMap(1));
    const std::size_t groups = MonsterData::CurrentMonsterList().size();
    for (std::size_t i = 0; i < Screen().monsterButtons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Screen().monsterButtons[i]->IsShown(), i < groups);
    }
}

TEST_F(MainSceneTest, AMonsterMapWithNoGroupLeftNamesNoTargetOfAnotherMap) {
    Frames(1);
    ASSERT_EQ(Screen().MonsterDescrip->Text(), "目标：阿尔德林");
    ASSERT_TRUE(PressMap(1));
    // Every group beaten, one run after another.
    while (!MonsterData::CurrentMonsterList().empty())
        MonsterData::RemoveCurrentMonsterList(0);
    // The groups were removed in MonsterData and not by a press, so the screen needs a frame to
    // notice.
    Frames(1);
    EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：暂无可挑战的怪物");
    EXPECT_FALSE(Control<engine::Button>("ActionButton").IsInteractable());
    for (engine::Button* button : Screen().monsterButtons)
        EXPECT_FALSE(button->IsShown());

    // A new set of groups names the chosen one again.
    Screen().CurrentItemCreate();
    Frames(1);
    ASSERT_FALSE(MonsterData::CurrentMonsterList().empty());
    EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：" + MonsterData::CurrentMonsterList()[0]->MonsterName);
}

// Relative luminance of an sRGB colour, as contrast ratios use it.
double Luminance(double r, double g, double b) {
    // Undoes the sRGB curve: values up to 0.04045 lie on its straight part, the rest on the power
    // part.
    const auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0, white gives 1 and pure green 0.7152.
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST_F(MainSceneTest, EveryGroupColourReadsOnTheChosenAndTheOtherButtonLook) {
    const engine::Color texts[] = {kWhite,
                                   kYellow,
                                   kGreen,
                                   GlobalData::RedColor(),
                                   GlobalData::OrangeColor(),
                                   GlobalData::GrayColor(),
                                   GlobalData::BlueColor()};
    for (const char* file : {"group_chosen.png", "group_other.png"}) {
        SCOPED_TRACE(file);
        const auto picture = engine::LoadTextureFile(std::string(kAssets) + "/image/" + file);
        // The inside, where the text lies, frame left out: its darkest and lightest rows both count.
        for (const int y : {8, picture->height - 9}) {
            SCOPED_TRACE(y);
            // Byte offset of the middle pixel of row y, with four bytes a pixel, row after row: in
            // a picture 100 wide, row 8 gives (8 * 100 + 50) * 4 = 3400. Row 8 and row height - 9
            // each have eight rows between them and the edge.
            const std::size_t at = (static_cast<std::size_t>(y) * picture->width + picture->width / 2) * 4;
            const double back = Luminance(picture->rgba[at] / 255.0, picture->rgba[at + 1] / 255.0,
                                          picture->rgba[at + 2] / 255.0);
            for (const engine::Color& text : texts) {
                const double front = Luminance(text.r, text.g, text.b);
                // The lighter of the two goes on top, so the ratio is at least 1 whichever is the
                // text. White on black gives 1.05 / 0.05 = 21; on black, a text needs a luminance
                // of 0.05 to reach the 2.0 asked for.
                const double ratio = (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
                EXPECT_GE(ratio, 2.0) << "text (" << text.r << ", " << text.g << ", " << text.b << ")";
            }
        }
    }
}

TEST_F(MainSceneTest, APositionNoButtonOffersIsRefusedAndTheSelectionStays) {
    Frames(1);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Called directly, since no button leads to these positions: the maps are 0 to 8 and the
    // characters 0 to 3.
    for (const Case& c : {Case{"map 9", [this] { Screen().MapIndexChange(9); }},
                          Case{"map -1", [this] { Screen().MapIndexChange(-1); }},
                          Case{"character 4", [this] { Screen().NpcIndexChange(4); }}}) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.call(), engine::DataError);
        EXPECT_EQ(GlobalData::MapIndex(), 0);
        EXPECT_EQ(GlobalData::NpcIndex(), 0);
        // Only the difference over the next frame matters, so errors counted earlier do not
        // disturb the check.
        const std::uint64_t errors = engine::CallbackErrorCount();
        Frames(1);
        EXPECT_EQ(engine::CallbackErrorCount(), errors) << "the next frame draws the selection as it was";
        EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：阿尔德林");
    }
}

TEST_F(MainSceneTest, TheChosenMapAndGroupSurviveARoundTripThroughAnotherScreen) {
    Frames(1);
    ASSERT_TRUE(PressMap(1));
    ASSERT_TRUE(PressGroup(2));
    // Kept to compare identity later: had the list been dealt anew on the way back, index 2 would
    // hold another object even if its text were the same.
    const auto chosen = MonsterData::CurrentMonster();
    Enter(4);
    Frames(1);
    Open();
    EXPECT_EQ(GlobalData::MapIndex(), 1);
    EXPECT_EQ(GlobalData::MonsterIndex(), 2);
    EXPECT_EQ(MonsterData::CurrentMonster(), chosen);
    EXPECT_EQ(Screen().MonsterDescrip->Text(), "目标：" + chosen->MonsterName);
}

TEST_F(MainSceneTest, IconsTheSaveSlotScreenLeftUnloadedAreLoadedHereBeforeAnyFight) {
    // Makes sure the test can prove something: with an icon already loaded, the checks below could
    // pass without this screen loading it.
    ASSERT_FALSE(SkillManager::SkillIconList().At("1").SkillIcon) << "no loader ran yet";
    Open();
    Frames(20);
    for (const auto& e : SkillManager::SkillIconList()) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(e.value.SkillIcon);
    }
    // This icon is held outside SkillIconList, so the loop above does not cover it.
    EXPECT_TRUE(GlobalData::UnUsableSkillIcon());
}

}  // namespace
