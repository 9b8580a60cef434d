// The screen between fights on the engine's fixed step: run lengths, the slots of a run, the
// automatic countdown, and the two endings of a run (paid, or dropped), with the hero's save.
#include <fstream>
#include <functional>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "FightWorld.h"
#include "Platform/Files.h"
#include "Platform/Guid.h"
#include "Platform/Json.h"
#include "Platform/Services.h"

namespace {

using fighttest::CurrentMonster;
using fighttest::CurrentMonsterPtr;
using fighttest::Json;
using fighttest::MonsterData;
using fighttest::PlayerData;

// At 50 frames/s every frame holds exactly one fixed step of 0.02 s.
constexpr double kStepFps = 50;

// Fixture for the screen between fights, scene 2. A test first picks an encounter and sets the
// run's state in GlobalData, such as readinessIndex, the last fight's result and the gains. It
// then calls Open(), whose first fixed step may already end the run. That order matters, because a
// run that is complete or lost is closed and the scene changed to 1 before Open() returns. The
// remaining helpers read the slots and backpack back as plain vectors to compare whole.
class FightReadinessTest : public fighttest::FightWorld {
protected:
    // Opens the screen; its set-up and first fixed step run in the first frame.
    void Open() {
        Enter(2);
        Step();
    }
    void Step(int count = 1) { Frames(count, kStepFps); }

    // Two calls with the same name give two separate items with ids of their own, as the gains
    // test needs for its two swords.
    static ItemPtr Loot(const std::string& name) {
        auto item = std::make_shared<Potion>();
        std::mt19937_64& ids = engine::Random::IdSource();
        item->itemId = platform::Guid::NewRandom(ids);
        item->itemName = name;
        item->itemLevel = 5;
        item->healthRestoreAmount = 15;
        return item;
    }
    // One "key:name" entry per item in the backpack's own order, for example "0:甲"; an item
    // without a name shows as "-". Comparing the whole vector checks keys, order and the absence
    // of extra items at once.
    static std::vector<std::string> BackpackNames() {
        std::vector<std::string> out;
        for (const auto& e : PlayerData::BackpackManager())
            out.push_back(e.key + ":" + e.value->itemName.value_or("-"));
        return out;
    }
    // A run that gathered something: experience, loot in this order, and coins.
    static void Gathered(int experience, const std::vector<std::string>& loot, int coins) {
        // Adds to the total in spite of its name: a later call with 5 turns 120 into 125.
        GlobalData::GetTotalExperience(experience);
        for (const std::string& name : loot)
            GlobalData::Current().push_back(Loot(name));
        GlobalData::GetCurrentCoins(coins);
    }
    // The state both endings must leave behind, so that the next run starts from nothing. The
    // result is an optional, so an unset one fails here too: it has to hold the string "0".
    static void ExpectRunClosed() {
        EXPECT_EQ(GlobalData::readinessIndex(), 0);
        EXPECT_EQ(GlobalData::Fightresult(), std::optional<std::string>("0"));
        EXPECT_EQ(GlobalData::MonsterIndex(), 0);
        EXPECT_EQ(GlobalData::TotalExperience(), 0);
        EXPECT_TRUE(GlobalData::Current().empty());
        EXPECT_EQ(GlobalData::CurrentCoins(), 0);
    }
    // Takes the first label inside a slot; at(0) throws if a slot has none, which fails the test
    // instead of reading past the end.
    std::vector<std::string> SlotTexts() {
        std::vector<std::string> texts;
        for (engine::Control* slot : Readiness().monsterObject)
            texts.push_back(slot->CollectAll<engine::Label>().at(0)->Text());
        return texts;
    }
    // The cast is unchecked, so the slots in the layout must be images. Grey means exactly
    // GrayColor2, not a similar shade.
    std::vector<bool> SlotsGrey() {
        std::vector<bool> grey;
        for (engine::Control* slot : Readiness().monsterObject)
            grey.push_back(static_cast<engine::Image*>(slot)->GetColor() == GlobalData::GrayColor2());
        return grey;
    }
    // Counts from 1, as the slots do: "第{0}波" with 6 gives 第1波 to 第6波.
    static std::vector<std::string> Numbered(const char* pattern, int count) {
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(engine::Format(pattern, i));
        return out;
    }
};

// ---- the run and its slots -----------------------------------------------------------------

TEST_F(FightReadinessTest, TheRunLengthComesFromTheGroupOrTheTower) {
    struct Case {
        const char* name;
        // Run inside the loop and not while the table is built, because a pick replaces the
        // encounter list and the current monster of the one before.
        std::function<void()> pick;
        int length;
        bool oddPostfix;  // boss and special groups have no postfix: the diagnostic line, then 6
    };
    const Case cases[] = {
        {"少量", [this] { PickNormalGroup(3); }, 3, false},
        {"中量", [this] { PickNormalGroup(6); }, 3, false},
        {"大量", [this] { PickNormalGroup(9); }, 6, false},
        {"boss", [this] { PickBossGroup(); }, 6, true},
        {"special", [this] { PickSpecialGroup(); }, 6, true},
        {"tower", [this] { ClimbTowerTo(1); }, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ClimbTowerTo switches the fight type to "2". Setting "1" ahead of the pick keeps the
        // cases independent of their order, and the tower case still overrides it.
        GlobalData::SetFightType("1");
        c.pick();
        // Drops lines from earlier cases, so the check below sees only what this opening logs.
        log_->Clear();
        Open();
        EXPECT_EQ(Readiness().length, c.length);
        EXPECT_EQ(Readiness().monsterObject.size(), static_cast<std::size_t>(c.length));
        EXPECT_EQ(log_->Contains("后缀类型异常！"), c.oddPostfix);
    }
}

TEST_F(FightReadinessTest, SlotsNameEachWaveOrFloorAndGreyTheFightsAlreadyStarted) {
    PickNormalGroup(9);
    // Three fights started: slots 0 to 2 turn grey and slot 3 is the next to fight.
    GlobalData::readinessIndex() = 3;
    Open();
    EXPECT_EQ(SlotTexts(), Numbered("第{0}波", 6));
    EXPECT_EQ(SlotsGrey(), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(static_cast<engine::Image*>(Readiness().monsterObject[3])->GetColor(),
              (engine::Color{0x2F / 255.f, 0x6F / 255.f, 0x9F / 255.f, 1}))
        << "a slot still to fight keeps the template's colour";

    ClimbTowerTo(8);
    GlobalData::readinessIndex() = 7;
    Open();
    EXPECT_EQ(SlotTexts(), Numbered("第{0}层", 50));
    const auto grey = SlotsGrey();
    // The count alone could be met by the wrong slots, so both sides of the edge are checked as
    // well: slot 6 is floor 7, already started, and slot 7 is floor 8, the current one.
    EXPECT_EQ(std::count(grey.begin(), grey.end(), true), 7);
    EXPECT_TRUE(grey[6]);
    EXPECT_FALSE(grey[7]);
}

TEST_F(FightReadinessTest, EveryStepShowsTheGainsSoFar) {
    PickNormalGroup(3);
    // One fight of three, so the run is neither complete nor empty and the screen stays open.
    GlobalData::readinessIndex() = 1;
    Gathered(120, {"短剑", "短剑"}, 7);
    Open();
    EXPECT_EQ(Readiness().ExperienceTexts->Text(), "累计获取经验：120");
    EXPECT_EQ(Readiness().ItemListTexts->Text(), "累计获取掉落：\n短剑 * 1\n短剑 * 1\n");
    GlobalData::GetTotalExperience(5);
    Step();
    EXPECT_EQ(Readiness().ExperienceTexts->Text(), "累计获取经验：125");
    EXPECT_EQ(Scene(), 2) << "the run goes on";
}

TEST_F(FightReadinessTest, AFightLogLabelIsEmptiedAtEveryStepWhenTheLayoutHasOne) {
    std::ifstream file(std::string(kAssets) + "/scenes/between.json");
    std::stringstream text;
    text << file.rdbuf();
    Json layout = platform::ParseJson(text.str());
    layout["controls"].push_back(Json::parse(R"({"name": "Log", "kind": "label", "text": "旧的记录"})"));
    // Wires the new label to the screen's field. This relies on the screen being the first
    // behaviour in the layout.
    layout["behaviours"][0]["fields"]["FightLog"] = "Log";
    // Must come before Open(), since a replaced layout counts only from the scene's next opening.
    UseLayout(2, layout);
    PickNormalGroup(3);
    Open();
    EXPECT_EQ(Control<engine::Label>("Log").Text(), "\n");
}

// ---- the countdown -------------------------------------------------------------------------

TEST_F(FightReadinessTest, TheCountdownShowsWholeSecondsAndStartsTheFightAfterFiveSecondsOfSteps) {
    PickNormalGroup(3);
    GlobalData::SetCurrentAutoSwitch(true);
    Open();
    engine::Label& countdown = *Readiness().autoTexts;
    EXPECT_TRUE(countdown.IsShown());
    // 4.98 seconds are left and the fraction is cut off, not rounded.
    EXPECT_EQ(countdown.Text(), "(4)") << "after the first step";
    std::map<int, std::string> shown;
    // Open() has already run the first step, so this is the number of steps done so far.
    int step = 1;
    // The scene is checked before the label is read, so the reference is not used once the fight
    // has replaced this screen. The limit of 400 stops the loop if no fight starts.
    while (Scene() == 2 && step < 400) {
        // Samples in the middle of a second, away from rounding: 75 steps are 1.5 s, which leaves
        // 3.5 and shows 3; 175 steps are 3.5 s, which leaves 1.5 and shows 1. Step 251 is the last
        // one before the switch.
        if (step == 75 || step == 175 || step == 251) shown[step] = countdown.Text();
        Step();
        ++step;
    }
    EXPECT_EQ(shown, (std::map<int, std::string>{{75, "(3)"}, {175, "(1)"}, {251, "(0)"}}));
    // 250 steps of 0.02 add up to a hair below 5 in single precision, 251 pass it, and the step
    // after that starts the fight.
    EXPECT_EQ(step, 252);
    EXPECT_EQ(Scene(), 3);
}

TEST_F(FightReadinessTest, WithAutomaticFightingOffNothingCountsUntilTheButtonTurnsItOn) {
    PickNormalGroup(3);
    // Enter() without a step, so the label can be shown by hand first. That it is hidden
    // afterwards is then the work of the steps and not of the layout.
    Enter(2);
    Control<engine::Label>("autoTexts").Show();
    // Ten seconds, twice the countdown.
    Step(500);
    EXPECT_EQ(Scene(), 2) << "no fight starts by itself";
    EXPECT_FALSE(Readiness().autoTexts->IsShown());

    ASSERT_TRUE(loop_->Press(Control<engine::Button>("AutoButton")));
    EXPECT_TRUE(GlobalData::CurrentAutoSwitch());
    Step();
    // The full countdown: the 500 steps with the switch off did not count towards it.
    EXPECT_EQ(Readiness().autoTexts->Text(), "(4)");
    Step(100);
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("AutoButton")));
    EXPECT_FALSE(GlobalData::CurrentAutoSwitch());
    // Six seconds, enough to start a fight if the countdown still ran after the 101 steps already
    // counted.
    Step(300);
    EXPECT_EQ(Scene(), 2);

    // Back on, the countdown starts again from five seconds.
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("AutoButton")));
    // The same 251 and 252 steps as for a fresh countdown. Had the 101 earlier steps been kept,
    // the fight would have started long before.
    Step(251);
    EXPECT_EQ(Scene(), 2);
    Step();
    EXPECT_EQ(Scene(), 3);
}

TEST_F(FightReadinessTest, TheFightNowButtonStartsTheNextFightAtOnce) {
    PickNormalGroup(3);
    Open();
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("FightNowButton")));
    // Applies the switch without running a frame, so no step of the countdown can be what starts
    // the fight.
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 3);
}

// ---- the run's end -------------------------------------------------------------------------

TEST_F(FightReadinessTest, ACompletedRunPaysTheHeroSavesAndRemovesTheGroup) {
    const int picked = PickNormalGroup(3);
    // Taken before the run ends, to search the list for this very entry afterwards; a shorter list
    // alone would not tell which group went.
    const CurrentMonsterPtr beaten = MonsterData::CurrentMonster();
    const std::size_t groups = MonsterData::CurrentMonsterList().size();
    for (int i = 0; i < 5; ++i)
        PlayerData::BackpackManager().Add(std::to_string(i), Loot("旧物" + std::to_string(i)));
    Gathered(800, {"甲", "乙", "丙"}, 50);
    // Equal to the run length of 3, which is what makes the run complete.
    GlobalData::readinessIndex() = 3;
    GlobalData::FightStatusChange("1");
    Open();
    EXPECT_EQ(Scene(), 1);
    ExpectRunClosed();
    EXPECT_EQ(PlayerData::CurrentExp(), 800);
    // 800 meets both the 200 that level 1 asks for and the 800 that level 2 asks for, yet one
    // payment raises the hero by a single level.
    EXPECT_EQ(PlayerData::Level(), 2);
    EXPECT_EQ(PlayerData::Coins(), 50);
    const std::vector<std::string> backpack = {"0:旧物0", "1:旧物1", "2:旧物2", "3:旧物3",
                                               "4:旧物4", "5:甲",    "6:乙",    "7:丙"};
    EXPECT_EQ(BackpackNames(), backpack);
    EXPECT_EQ(GlobalData::KillCountSlider(), 1);
    EXPECT_EQ(MonsterData::CurrentMonsterList().size(), groups - 1);
    EXPECT_EQ(std::count(MonsterData::CurrentMonsterList().begin(), MonsterData::CurrentMonsterList().end(),
                         beaten),
              0)
        << "the group at position " << picked << " left the list";

    // The save holds it all.
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::CurrentExp(), 800);
    EXPECT_EQ(PlayerData::Coins(), 50);
    EXPECT_EQ(BackpackNames(), backpack);
}

TEST_F(FightReadinessTest, ARunEndWhoseSaveFailsDoesNotLeaveItsGainsToBePaidAgain) {
    PickNormalGroup(3);
    Gathered(800, {"甲"}, 50);
    GlobalData::readinessIndex() = 3;
    GlobalData::FightStatusChange("1");
    auto& hooks = engine::World::Current().Platform().writeHooks;
    // Makes the save throw while its file is being written, after the gains have gone to the hero.
    // The error is caught and logged, so Open() returns normally.
    hooks.beforeRename = [](const std::string&) { throw std::runtime_error("disk full"); };
    Open();
    // Lets the save at the second run's end go through.
    hooks.beforeRename = nullptr;
    EXPECT_TRUE(log_->Contains("disk full"));
    EXPECT_EQ(PlayerData::CurrentExp(), 800) << "paid once, in the hero";
    EXPECT_EQ(GlobalData::TotalExperience(), 0);
    EXPECT_TRUE(GlobalData::Current().empty());
    EXPECT_EQ(GlobalData::CurrentCoins(), 0);

    // The next run's end pays only what that run gathered.
    Gathered(10, {}, 1);
    GlobalData::readinessIndex() = 3;
    // No new Enter(): the same opening of the screen carries on after the failed save and closes
    // this run.
    Step();
    // 800 + 10. Paying the first run again would give 1610 experience, 101 coins and a second 甲.
    EXPECT_EQ(PlayerData::CurrentExp(), 810);
    EXPECT_EQ(PlayerData::Coins(), 51);
    EXPECT_EQ(BackpackNames(), (std::vector<std::string>{"0:甲"}));
}

TEST_F(FightReadinessTest, ALastFightLostStillCompletesTheRun) {
    PickNormalGroup(3);
    const std::size_t groups = MonsterData::CurrentMonsterList().size();
    Gathered(40, {"甲"}, 9);
    // All three fights are done, and that decides the ending ahead of the lost result set below.
    GlobalData::readinessIndex() = 3;
    GlobalData::FightStatusChange("2");
    Open();
    EXPECT_EQ(Scene(), 1);
    ExpectRunClosed();
    EXPECT_EQ(PlayerData::CurrentExp(), 40);
    EXPECT_EQ(BackpackNames(), (std::vector<std::string>{"0:甲"}));
    EXPECT_EQ(MonsterData::CurrentMonsterList().size(), groups - 1);
    EXPECT_FALSE(log_->Contains("战斗失败"));
}

TEST_F(FightReadinessTest, ALostOrdinaryRunDropsEverythingAndKeepsTheGroup) {
    PickNormalGroup(3);
    const std::size_t groups = MonsterData::CurrentMonsterList().size();
    Gathered(100, {"甲", "乙"}, 20);
    // A loss with fights still to come, 1 of 3, is what drops the gains; the same result at index
    // 3 completes the run.
    GlobalData::readinessIndex() = 1;
    GlobalData::FightStatusChange("2");
    Open();
    EXPECT_EQ(Scene(), 1);
    EXPECT_TRUE(log_->Contains("战斗失败，跳回主页面，取消战斗收益。还要再优化！！！！"));
    ExpectRunClosed();
    EXPECT_EQ(PlayerData::CurrentExp(), 0);
    EXPECT_EQ(PlayerData::Coins(), 0);
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_EQ(MonsterData::CurrentMonsterList().size(), groups);
    EXPECT_EQ(GlobalData::KillCountSlider(), 0);
}

TEST_F(FightReadinessTest, ALostTowerFloorPaysWhatWasGatheredAndUsesATry) {
    struct Case {
        int floor;
        float killCountAfter;  // a normal floor counts one more; the boss floor resets it
        int allowAreaAfter;    // and the boss floor (level 10) unlocks the next area
    };
    // Both cases share one hero, so experience and tries are compared with their values before the
    // run. Floor 7 has to come first, because it expects only area 1 to be open and floor 10 opens
    // area 2.
    for (const Case& c : {Case{7, 6, 1}, Case{10, 0, 2}}) {
        SCOPED_TRACE(c.floor);
        // Brings the count back to a known 5, whatever the previous case left: floor 7 makes it 6,
        // floor 10 makes it 0.
        GlobalData::RefreshKillCount();
        GlobalData::setKillCount(5);
        ClimbTowerTo(c.floor);
        const int tries = PlayerData::PlayerOtherInfo().TrialTowerTimes;
        const int experience = PlayerData::CurrentExp();
        Gathered(300, {"甲"}, 40);
        // Far below the run length of 50, so it is the loss that ends the run here, and in the
        // tower a loss still pays.
        GlobalData::readinessIndex() = c.floor;
        GlobalData::FightStatusChange("2");
        Open();
        EXPECT_EQ(Scene(), 1);
        ExpectRunClosed();
        EXPECT_EQ(PlayerData::CurrentExp(), experience + 300);
        EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, tries - 1);
        EXPECT_EQ(GlobalData::TowerLevel(), 1);
        EXPECT_EQ(MonsterData::CurrentMonsterList().size(), 50u) << "the tower keeps its floors";
        EXPECT_EQ(GlobalData::KillCountSlider(), c.killCountAfter);
        EXPECT_EQ(PlayerData::AllowArea(), c.allowAreaAfter);
        EXPECT_FALSE(log_->Contains("战斗失败"));
    }
}

TEST_F(FightReadinessTest, ATowerRunEndsAfterItsFiftiethFloor) {
    ClimbTowerTo(50);
    GlobalData::SetTowerLevel("0");  // floor 50 won: 51
    Gathered(10, {}, 0);
    GlobalData::readinessIndex() = 50;
    GlobalData::FightStatusChange("1");
    Open();
    EXPECT_EQ(Scene(), 1);
    // Back from 51 to the first floor, ready for the next climb.
    EXPECT_EQ(GlobalData::TowerLevel(), 1);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 2);
    EXPECT_EQ(PlayerData::CurrentExp(), 10);
}

TEST_F(FightReadinessTest, ABossRunResetsTheKillCountAndUnlocksTheNextArea) {
    PickBossGroup();
    GlobalData::readinessIndex() = 6;
    GlobalData::FightStatusChange("1");
    Open();
    EXPECT_EQ(Scene(), 1);
    // PickBossGroup() raised the count to at least 1, so 0 shows a reset; counting the boss like a
    // normal group would have given 2 or more.
    EXPECT_EQ(GlobalData::KillCountSlider(), 0);
    EXPECT_EQ(PlayerData::AllowArea(), 2);
}

TEST_F(FightReadinessTest, TheStepsAfterTheLastGroupLeftTheListKeepTheRunLength) {
    PickNormalGroup(3);
    while (MonsterData::CurrentMonsterList().size() > 1) {
        // Picks an entry that is not the current group: position 0, or 1 when the current group
        // stands at 0. The loop ends with the current group alone in the list.
        const int other = MonsterData::CurrentMonsterList()[0] == MonsterData::CurrentMonster() ? 1 : 0;
        MonsterData::RemoveCurrentMonsterList(other);
    }
    // The removals moved the current group to the front, so its stored position has to follow.
    GlobalData::MonsterIndex() = 0;
    GlobalData::readinessIndex() = 3;
    GlobalData::FightStatusChange("1");
    // Enter() and not Open(), whose frame would already end the run with a single step and leave
    // nothing to test.
    Enter(2);
    log_->Clear();
    const std::uint64_t errors = engine::CallbackErrorCount();
    const std::uint64_t steps = loop_->FixedStepCount();
    // The frame draws after its steps and before the switch takes effect: the screen is still there.
    int lengthAfterSteps = 0;
    // Reads the length after all five steps but while the screen is still current; after the
    // frame, Readiness() would throw because the scene is 1.
    loop_->SetRenderHook([&] { lengthAfterSteps = Readiness().length; });
    // 0.1 s at 0.02 s a step. The first step empties the list, and the other four run with no
    // group to take a length from.
    Frames(1, 10);  // five fixed steps in one frame: the run ends in the first
    // The hook refers to a local variable, so it is removed before that goes out of scope.
    loop_->SetRenderHook(nullptr);
    EXPECT_EQ(loop_->FixedStepCount() - steps, 5u);
    EXPECT_EQ(lengthAfterSteps, 3);
    EXPECT_EQ(Scene(), 1);
    EXPECT_TRUE(MonsterData::CurrentMonsterList().empty());
    // An error thrown in a step is caught and counted rather than passed on to the test, so only
    // the counter would reveal it.
    EXPECT_EQ(engine::CallbackErrorCount(), errors) << engine::LastCallbackError();
    EXPECT_FALSE(log_->Contains("后缀类型异常！"));
}

}  // namespace
