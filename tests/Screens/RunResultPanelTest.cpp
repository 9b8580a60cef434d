// The result panel the main screen shows after a run: what it tells for each way a run ends, that it
// reads what the hero was really paid, and the ways it goes away (a press on it, its button, or by
// itself after a run fought automatically).
#include <functional>

#include "Engine/CanvasGeometry.h"
#include "Engine/Random.h"
#include "FightWorld.h"
#include "Game/RunResult.h"
#include "Model/Item.h"
#include "Platform/Guid.h"

namespace {

using fighttest::MonsterData;
using fighttest::PlayerData;
using GlobalClass::RunResult;

// At 50 frames/s every frame holds exactly one fixed step of the screen between fights.
constexpr double kBetweenFightsFps = 50;

// Drives whole runs through the real scenes. A test picks a group, credits the run's pay with
// Gathered, ends it with EndWonRun or EndLostRun, and then reads the panel's controls by name from
// the scene that is current by then. That order matters, because the panel tells what had been
// gathered when the run ended.
class RunResultPanelTest : public fighttest::FightWorld {
protected:
    // Each case of a table plays on a world and a hero of its own.
    void StartAgainWithANewHero() {
        // The old world goes before its data folder, and the folder before the next SetUp, so
        // nothing an earlier case left there meets the new hero. The calls stay paired with the
        // ones gtest makes around the test body.
        TearDown();
        std::filesystem::remove_all(folder_.Path() + "/data");
        SetUp();
    }
    // The screen between fights finds the run over in its first step and returns to the main
    // screen, whose set-up runs in the next frame.
    void EndRunBetweenFights() {
        Enter(2);
        // The rate is given because a fixed step lasts 1/50 s: a frame of 1/60 s is shorter and
        // might hold no step, leaving the scene at 2.
        Frames(1, kBetweenFightsFps);
        // A fatal failure here leaves only this helper, so the tests check PanelShown again before
        // they read any text.
        ASSERT_EQ(Scene(), 1);
        Frames(1);
    }
    // A run whose every fight was won.
    void EndWonRun(int fights) {
        // The run counts as over when the index has reached the number of its fights, for example
        // 3 after PickNormalGroup(3).
        GlobalData::readinessIndex() = fights;
        GlobalData::FightStatusChange("1");
        EndRunBetweenFights();
    }
    // The lost fight is counted in `fightsStarted`: a tower run lost on floor 7 passes 7, and the
    // panel reports 6 floors passed.
    void EndLostRun(int fightsStarted) {
        GlobalData::readinessIndex() = fightsStarted;
        GlobalData::FightStatusChange("2");
        EndRunBetweenFights();
    }

    // With a grade the drop is a ring of that grade; without one it is a potion, which the panel
    // writes in white.
    static ItemPtr Drop(const std::string& name, std::optional<int> grade) {
        ItemPtr item;
        if (grade) {
            auto ring = std::make_shared<Ring>();
            ring->itemType = 1;
            ring->equipmentGrade = *grade;
            item = ring;
        } else {
            item = std::make_shared<Potion>();
        }
        item->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
        item->itemName = name;
        item->itemLevel = 1;
        return item;
    }
    // Despite their names, the two Get calls hand the amounts in. Call this after the group is
    // picked and before the run is ended.
    static void Gathered(int experience, const std::vector<ItemPtr>& loot, int coins) {
        GlobalData::GetTotalExperience(experience);
        for (const ItemPtr& item : loot)
            GlobalData::Current().push_back(item);
        GlobalData::GetCurrentCoins(coins);
    }

    bool PanelShown() { return Control<engine::Button>("RunResultBack").IsShownInTree(); }
    const std::string& Title() { return Control<engine::Label>("RunResultTitle").Text(); }
    const std::string& Body() { return Control<engine::Label>("RunResultBody").Text(); }
    const std::string& Hint() { return Control<engine::Label>("RunResultHint").Text(); }

    // The button a click at the centre of the control would press, as the window's pointer does.
    engine::Button* ClickPresses(engine::Control& control) {
        // A control's rect is relative to its parent, so the offsets of all its ancestors are
        // added. A control at x 20 inside a panel at x 100 starts at 120 on the canvas, and if it
        // is 200 wide the click lands at 220.
        engine::Rect r = control.GetRect();
        for (engine::Control* p = control.Parent(); p; p = p->Parent()) {
            r.x += p->GetRect().x;
            r.y += p->GetRect().y;
        }
        return ClickPressesAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Only finds the button and presses nothing; the caller hands the result to the loop. Scroll
    // views are taken as not scrolled.
    engine::Button* ClickPressesAt(float x, float y) {
        return engine::ButtonToPress(loop_->CurrentScene()->Root(), x, y,
                                     [](const engine::ScrollView&) { return 0.f; });
    }
};

TEST_F(RunResultPanelTest, TellsHowTheRunEndedAndWhatItPaid) {
    // Expected after the boss run, the tower run lost on floor 10 and the full climb, but not
    // after the one lost on floor 7.
    const std::string kArea2 = "<color=green>新区域开放：阴影驻地，可找传送师前往</color=green>\n";
    struct Case {
        const char* name;
        std::function<void()> play;
        std::string title;
        std::string body;
    };
    // Each play is a function so that it runs after StartAgainWithANewHero, in the world of its
    // own case, and not while the table is being built.
    const Case cases[] = {
        {"a won run, its loot in grade colours",
         [this] {
             PickNormalGroup(3);
             Gathered(16, {Drop("治疗药水", std::nullopt), Drop("蓝戒", 2), Drop("旧戒", 0), Drop("金戒", 3)},
                      33);
             EndWonRun(3);
         },
         "<color=orange>胜利</color=orange>",
         "经验 +16\n金币 +33\n掉落 4 件：\n  <color=white>治疗药水</color=white>\n"
         "  <color=blue>蓝戒</color=blue>\n  <color=grey>旧戒</color=grey>\n  "
         "<color=orange>金戒</color=orange>\n"},
        {"a won run with a level-up: the points a reset now hands back",
         [this] {
             PickNormalGroup(3);
             Gathered(800, {}, 50);
             EndWonRun(3);
         },
         "<color=orange>胜利</color=orange>",
         "经验 +800\n<color=orange>升级！等级 1 → 2</color=orange>\n"
         "可领取属性点 5：在角色界面按“重置属性点”领取\n金币 +50\n掉落：无\n"},
        {"a lost run pays nothing",
         [this] {
             PickNormalGroup(3);
             // Something of each kind is gathered on purpose: the expected body must mention none
             // of it.
             Gathered(100, {Drop("蓝戒", 2)}, 20);
             EndLostRun(1);
         },
         "<color=red>失败</color=red>", "本次探索的经验、金币和掉落全部失去。\n"},
        {"a boss run opens the next area",
         [this] {
             PickBossGroup();
             Gathered(120, {}, 7);
             EndWonRun(6);
         },
         "<color=orange>胜利</color=orange>",
         "经验 +120\n金币 +7\n掉落：无\n<color=red>击败首领！</color=red>\n" + kArea2},
        {"a tower run lost on floor 7",
         [this] {
             ClimbTowerTo(7);
             // Unlike a lost normal run, a lost tower run keeps its pay, so the same blue ring is
             // listed here.
             Gathered(100, {Drop("蓝戒", 2)}, 40);
             EndLostRun(7);
         },
         "<color=orange>无尽之塔</color=orange>",
         "通过层数：6/50\n经验 +100\n金币 +40\n掉落 1 件：\n  <color=blue>蓝戒</color=blue>\n"},
        {"a tower run lost on the boss floor still opens the area",
         [this] {
             ClimbTowerTo(10);
             Gathered(100, {}, 0);
             EndLostRun(10);
         },
         "<color=orange>无尽之塔</color=orange>", "通过层数：9/50\n经验 +100\n金币 +0\n掉落：无\n" + kArea2},
        {"all fifty floors",
         [this] {
             ClimbTowerTo(50);
             // The tower level is set to "0" before the run ends, and the panel must still report
             // 50/50.
             GlobalData::SetTowerLevel("0");
             Gathered(100, {}, 0);
             EndWonRun(50);
         },
         "<color=orange>无尽之塔 全部通过</color=orange>",
         "通过层数：50/50\n经验 +100\n金币 +0\n掉落：无\n" + kArea2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        c.play();
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(Hint(), "点击任意处继续");
    }
}

TEST_F(RunResultPanelTest, ALongLootListShowsTenItemsAndCountsTheRest) {
    PickNormalGroup(3);
    std::vector<ItemPtr> loot;
    // The names end in 0 to 12, so the panel should list 0 to 9 and count 13 - 10 = 3 more.
    for (int i = 0; i < 13; ++i)
        loot.push_back(Drop("戒指" + std::to_string(i), 1));
    Gathered(0, loot, 0);
    EndWonRun(3);
    const std::string& body = Body();
    EXPECT_NE(body.find("掉落 13 件：\n"), std::string::npos);
    // One search string spans the tenth item and the remainder line, which also proves that
    // nothing stands between them.
    EXPECT_NE(body.find("  <color=white>戒指9</color=white>\n  ……另有 3 件\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("戒指10"), std::string::npos);
}

TEST_F(RunResultPanelTest, AWholeRunPlayedByPressesShowsTheLootTheBackpackGot) {
    Enter(1);
    Frames(1);
    EXPECT_FALSE(PanelShown()) << "no run yet";
    loop_->Press(Control<engine::Button>("MapButton1"));
    Frames(1);
    loop_->Press(Control<engine::Button>("ActionButton"));
    Frames(1);
    ASSERT_EQ(Scene(), 2);
    // Each fight is won as soon as it has started; between fights the screen takes its step (which
    // ends the run after the last fight) before the player starts the next.
    for (int guard = 0; Scene() != 1 && guard < 100; ++guard) {
        // The guard turns a run that never ends into a failed assertion below instead of a hang.
        if (Scene() == 2) {
            Frames(1, kBetweenFightsFps);
            // Asked again because the frame just played may have ended the run and left this
            // screen.
            if (Scene() == 2) loop_->Press(Control<engine::Button>("FightNowButton"));
        } else {
            // Only the monsters' life is changed; the fight itself notices the win in a later
            // frame and pays for it, so Gathered is not needed here.
            for (const auto& m : Fight().monsterList)
                m->MonsterCurrentLife = 0;
        }
        Frames(1);
    }
    ASSERT_EQ(Scene(), 1);
    Frames(1);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Title(), "<color=orange>胜利</color=orange>");
    const auto& paid = RunResult::Last();
    ASSERT_TRUE(paid);
    ASSERT_FALSE(paid->loot.empty()) << "the seed's run drops something";
    // The run's pay can be compared with the hero's totals because this is the first run of a new
    // hero.
    EXPECT_EQ(paid->experience, PlayerData::CurrentExp());
    EXPECT_EQ(paid->coins, PlayerData::Coins());
    // Fatal, because the loop below indexes the loot by the backpack's position.
    ASSERT_EQ(paid->loot.size(), PlayerData::BackpackManager().Size());
    std::size_t i = 0;
    for (const auto& e : PlayerData::BackpackManager()) {
        const std::string name = e.value->itemName.value_or("");
        EXPECT_EQ(paid->loot[i++].name, name);
        // The markup on both sides makes the whole name match, not a part of a longer one. As the
        // panel lists ten items at most, this holds only while the seed's run drops no more than
        // that.
        EXPECT_NE(Body().find(">" + name + "</color="), std::string::npos) << name;
    }
    EXPECT_NE(Body().find(engine::Format("经验 +{0}\n", PlayerData::CurrentExp())), std::string::npos);
}

TEST_F(RunResultPanelTest, APressOnThePanelOrItsButtonClosesItAndItStaysClosed) {
    struct Case {
        const char* name;
        std::function<engine::Button*()> press;
    };
    // The first case takes the button directly; the others go through the hit test, so they also
    // prove that the pointer reaches a button that closes the panel.
    const Case cases[] = {
        {"its close button", [this] { return &Control<engine::Button>("RunResultClose"); }},
        {"a click on its close button",
         [this] { return ClickPresses(Control<engine::Control>("RunResultClose")); }},
        {"a click on its text", [this] { return ClickPresses(Control<engine::Control>("RunResultBody")); }},
        {"a click on the dark edge", [this] { return ClickPressesAt(10, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        PickNormalGroup(3);
        EndWonRun(3);
        ASSERT_TRUE(PanelShown());
        // While it shows, the screen beneath takes no click.
        EXPECT_EQ(ClickPresses(Control<engine::Control>("Nav4")), &Control<engine::Button>("RunResultBack"));
        engine::Button* pressed = c.press();
        ASSERT_NE(pressed, nullptr);
        loop_->Press(*pressed);
        Frames(1);
        EXPECT_FALSE(PanelShown());
        EXPECT_FALSE(RunResult::Pending());
        EXPECT_EQ(Scene(), 1);
        EXPECT_EQ(ClickPresses(Control<engine::Control>("Nav4")), &Control<engine::Button>("Nav4"));

        // Entering the main screen anew shows that the result itself was used up, and not just
        // that the old panel was hidden.
        Enter(1);
        Frames(1);
        EXPECT_FALSE(PanelShown()) << "the same result is not told twice";
    }
}

TEST_F(RunResultPanelTest, ARunFoughtAutomaticallyClosesItsPanelAfterFiveSeconds) {
    struct Case {
        const char* name;
        bool runAutomatic;
        bool autoForEveryRun;
        bool closesByItself;
    };
    for (const Case& c : {Case{"fought automatically", true, false, true},
                          Case{"automatic fighting on in the settings", false, true, true},
                          Case{"fought by hand", false, false, false}}) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        // Both switches are set in every case, so neither can carry over from the case before.
        GlobalData::SetGlobalAutoSwitch(c.autoForEveryRun);
        GlobalData::SetCurrentAutoSwitch(c.runAutomatic);
        PickNormalGroup(3);
        EndWonRun(3);
        ASSERT_TRUE(PanelShown());
        // 240 frames at 60 frames/s make 4 seconds, leaving 1 on the countdown; the 70 frames
        // further down bring the total to about 5.2 seconds, just past the limit.
        Frames(60 * 4);
        EXPECT_TRUE(PanelShown()) << "after 4 seconds";
        if (c.closesByItself) {
            EXPECT_EQ(Hint(), "1 秒后自动关闭，点击任意处继续");
        }
        Frames(70);
        EXPECT_EQ(PanelShown(), !c.closesByItself) << "after 5 seconds";
        EXPECT_EQ(RunResult::Pending().has_value(), !c.closesByItself);
        if (!c.closesByItself) {
            Frames(60 * 10);
            EXPECT_TRUE(PanelShown()) << "a run fought by hand waits for the player";
            EXPECT_EQ(Hint(), "点击任意处继续");
        }
    }
}

TEST_F(RunResultPanelTest, ClosingByHandBeforeTheFiveSecondsStopsTheCountdown) {
    GlobalData::SetCurrentAutoSwitch(true);
    PickNormalGroup(3);
    EndWonRun(3);
    Frames(60);
    EXPECT_EQ(Hint(), "4 秒后自动关闭，点击任意处继续");
    loop_->Press(Control<engine::Button>("RunResultClose"));
    Frames(60 * 6);
    EXPECT_FALSE(PanelShown());
    // Six more seconds would have changed the hint if the countdown were still running behind the
    // closed panel.
    EXPECT_EQ(Hint(), "4 秒后自动关闭，点击任意处继续") << "the countdown stopped with the press";
}

}  // namespace
