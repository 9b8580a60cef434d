// Keep exploring, played through presses in virtual time: after a run on a monster map the next
// group's run starts by itself once the result has closed, with automatic fighting on; a loss (when
// the setting says so), a backpack past its limit, a press of the player's own, the tower or a safe
// map ends the chain, and the hero's notice line says why. Off, nothing of this happens.
#include <functional>
#include <vector>

#include "Engine/Random.h"
#include "FightWorld.h"
#include "Game/ExploreChain.h"
#include "Game/MapData.h"
#include "Model/Item.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Save/PlayerSaveData.h"

namespace {

using fighttest::MonsterData;
using fighttest::PlayerData;
using GlobalClass::CurrentMonsterPtr;
using GlobalClass::ExploreChain;

constexpr double kFps = 50;
constexpr int kFramesPerSecond = 50;

enum class Outcome { Win, Loss };

class KeepExploringTest : public fighttest::FightWorld {
protected:
    // Each case of a table plays on a world and a hero of its own.
    void StartAgainWithANewHero() {
        TearDown();
        std::filesystem::remove_all(folder_.Path() + "/data");
        SetUp();
    }
    void TurnOn(bool stopAfterLoss = true, int backpackLimit = 80) {
        engine::Settings& settings = engine::Settings::Current();
        settings.SetKeepExploring(true);
        settings.SetKeepExploringStopsAfterLoss(stopAfterLoss);
        settings.SetKeepExploringBackpack(backpackLimit);
    }
    void Press(const std::string& name) { ASSERT_TRUE(loop_->Press(Control<engine::Button>(name))) << name; }
    // The first monster map of area 1 with the group at `position` chosen, by presses.
    void ChooseGroup(int position) {
        Enter(1);
        Frames(1, kFps);
        Press("MapButton1");
        Frames(1, kFps);
        Press("GroupButton" + std::to_string(position));
        Frames(1, kFps);
    }
    std::vector<CurrentMonsterPtr> Groups() const { return MonsterData::CurrentMonsterList(); }

    // Frames only, no press: every fight ends the way asked as soon as it has begun, and the screen
    // between fights counts down by itself. Returns on the main screen after the run.
    void PlayRun(Outcome outcome) {
        for (int guard = 0; Scene() != 1 && guard < 60 * kFramesPerSecond; ++guard) {
            if (Scene() == 3 && !Fight().monsterList.empty()) {
                if (outcome == Outcome::Win) {
                    for (const auto& m : Fight().monsterList)
                        m->MonsterCurrentLife = 0;
                } else {
                    Fight().PlayerCurrentLife = 0;
                }
            }
            Frames(1, kFps);
        }
        ASSERT_EQ(Scene(), 1);
        Frames(1, kFps);
    }
    // Waits on the main screen up to `seconds`; true when a run started meanwhile.
    bool RunStartsWithin(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * kFramesPerSecond); ++i) {
            Frames(1, kFps);
            if (Scene() == 2) return true;
        }
        return false;
    }
    std::string Notice() {
        const auto& label = Control<engine::Label>("HeroNotice");
        return label.IsShownInTree() ? label.Text() : std::string();
    }
    static void FillBackpack(int count) {
        for (int i = 0; i < count; ++i) {
            auto potion = std::make_shared<Potion>();
            potion->itemId = platform::Guid::NewRandom(engine::Random::IdSource());
            potion->itemName = "小治疗药水";
            potion->itemLevel = 1;
            PlayerData::AddBackpackManager(potion);
        }
    }
};

TEST_F(KeepExploringTest, AfterAWonRunTheNextGroupsRunStartsByItselfOnceTheResultHasClosed) {
    struct Case {
        const char* name;
        bool lastGroup;
    };
    for (const Case& c : {Case{"the first group: the next one moves up into its place", false},
                          Case{"the last group: the list is dealt anew", true}}) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        TurnOn();
        ChooseGroup(0);
        const std::vector<CurrentMonsterPtr> before = Groups();
        ASSERT_GE(before.size(), 3u);
        const int fought = c.lastGroup ? static_cast<int>(before.size()) - 1 : 0;
        Press("GroupButton" + std::to_string(fought));
        Press("ActionButton");
        Frames(1, kFps);
        ASSERT_EQ(Scene(), 2);
        EXPECT_TRUE(GlobalData::CurrentAutoSwitch()) << "the chain's runs count down by themselves";
        PlayRun(Outcome::Win);
        EXPECT_FALSE(RunStartsWithin(4)) << "the result panel is looked at first";
        ASSERT_TRUE(RunStartsWithin(2));
        EXPECT_TRUE(GlobalData::CurrentAutoSwitch());
        const std::vector<CurrentMonsterPtr> now = Groups();
        if (!c.lastGroup) {
            EXPECT_EQ(MonsterData::CurrentMonster(), before[1]);
            EXPECT_EQ(now.size(), before.size() - 1);
        } else {
            EXPECT_EQ(GlobalData::MonsterIndex(), 0);
            EXPECT_EQ(MonsterData::CurrentMonster(), now.front());
            for (const CurrentMonsterPtr& old : before)
                EXPECT_NE(now.front(), old) << "a group of the old list";
        }
        // And again: the chain goes on run after run.
        PlayRun(Outcome::Win);
        EXPECT_TRUE(RunStartsWithin(6));
        EXPECT_TRUE(ExploreChain::S().active);
    }
}

TEST_F(KeepExploringTest, ALossEndsTheChainOrGoesOnToTheNextGroupAsTheSettingSays) {
    struct Case {
        const char* name;
        bool stopAfterLoss;
    };
    for (const Case& c : {Case{"stop", true}, Case{"go on", false}}) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        TurnOn(c.stopAfterLoss);
        ChooseGroup(0);
        const std::vector<CurrentMonsterPtr> before = Groups();
        Press("ActionButton");
        Frames(1, kFps);
        PlayRun(Outcome::Loss);
        if (c.stopAfterLoss) {
            Frames(1, kFps);
            EXPECT_EQ(Notice(), "持续探索已停止：战斗失败");
            EXPECT_FALSE(RunStartsWithin(10));
            EXPECT_FALSE(ExploreChain::S().active);
        } else {
            ASSERT_TRUE(RunStartsWithin(6));
            EXPECT_EQ(Groups(), before) << "the group lost to stays in the list";
            EXPECT_EQ(MonsterData::CurrentMonster(), before[1]);
        }
    }
}

// The list beaten to its last group leaves no group button shown; the chain deals the list anew and
// presses its first group once the screen shows it, and goes on.
TEST_F(KeepExploringTest, WhenEveryGroupOfTheListIsBeatenTheListIsDealtAnewAndTheChainGoesOn) {
    TurnOn();
    ChooseGroup(0);
    while (Groups().size() > 1)
        MonsterData::RemoveCurrentMonsterList(1);
    Frames(1, kFps);
    const CurrentMonsterPtr last = Groups().front();
    Press("ActionButton");
    Frames(1, kFps);
    PlayRun(Outcome::Win);
    ASSERT_TRUE(RunStartsWithin(6)) << Notice();
    EXPECT_TRUE(ExploreChain::S().active);
    ASSERT_FALSE(Groups().empty());
    EXPECT_NE(MonsterData::CurrentMonster(), last) << "a group of the new list";
    EXPECT_EQ(MonsterData::CurrentMonster(), Groups().front());
}

// What the next start plays as time away rests on the slot's last save: made while the chain runs,
// it says since when and on which map; once the chain has stopped, it says nothing.
TEST_F(KeepExploringTest, TheSlotSaysTheHeroKeepsExploringOnlyWhileTheChainRuns) {
    const auto slotMark = [] {
        const auto record = GlobalClass::PlayerSaveData::LoadDataFromStorage();
        return record ? record->exploring : std::nullopt;
    };
    TurnOn();
    ChooseGroup(0);
    const int mapId = GlobalClass::MapData::CurrentMap().MapId;
    Press("ActionButton");
    Frames(1, kFps);
    const platform::DateTime setOut = platform::Clock::Now();
    PlayRun(Outcome::Win);
    const auto mark = slotMark();
    ASSERT_TRUE(mark.has_value()) << "the won run's save was made while the chain ran";
    EXPECT_EQ(mark->mapId, mapId);
    EXPECT_GE(mark->since, setOut) << "the time of the save";
    EXPECT_LE(mark->since, platform::Clock::Now());

    ASSERT_TRUE(RunStartsWithin(6));
    PlayRun(Outcome::Loss);
    Frames(1, kFps);
    ASSERT_FALSE(ExploreChain::S().active);
    EXPECT_EQ(slotMark(), std::nullopt) << "a chain a loss ended is not played on at the next start";

    // The player's own save with no chain running says nothing either.
    PlayerData::SavePlayerData();
    EXPECT_EQ(slotMark(), std::nullopt);
}

TEST_F(KeepExploringTest, TheChainStopsOnceTheBackpackHoldsMoreThanItsLimit) {
    struct Case {
        int limit;
        bool goesOn;
    };
    // A lost run pays nothing, so the backpack holds exactly the two potions when the chain looks.
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0, true}}) {
        SCOPED_TRACE(c.limit);
        StartAgainWithANewHero();
        TurnOn(/*stopAfterLoss=*/false, c.limit);
        FillBackpack(2);
        ChooseGroup(0);
        Press("ActionButton");
        Frames(1, kFps);
        PlayRun(Outcome::Loss);
        EXPECT_EQ(Notice(), c.goesOn ? "" : "持续探索已停止：背包已满");
        EXPECT_EQ(RunStartsWithin(6), c.goesOn);
    }
}

TEST_F(KeepExploringTest, APressOfThePlayersOwnEndsTheChainAndStartingARunAgainBeginsANewOne) {
    struct Case {
        const char* name;
        std::function<void()> during;  // between fights of the run
        std::function<void()> after;   // on the main screen, the result showing
    };
    const std::function<void()> nothing = [] {};
    for (const Case& c : {
             Case{"确定 on the result", nothing, [this] { Press("RunResultClose"); }},
             Case{"Enter on the result", nothing, [this] { loop_->PressKey("Return"); }},
             Case{"the background", nothing, [this] { loop_->PressNothing(); }},
             Case{"立即开战 between fights", [this] { Press("FightNowButton"); }, nothing},
         }) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        TurnOn();
        ChooseGroup(0);
        Press("ActionButton");
        Frames(1, kFps);
        ASSERT_EQ(Scene(), 2);
        c.during();
        PlayRun(Outcome::Win);
        Frames(kFramesPerSecond, kFps);
        c.after();
        Frames(1, kFps);
        EXPECT_EQ(Notice(), "持续探索已停止：手动操作");
        EXPECT_FALSE(RunStartsWithin(10));
        // The player's own 开始探索 begins a chain again.
        Press("ActionButton");
        Frames(1, kFps);
        ASSERT_EQ(Scene(), 2);
        PlayRun(Outcome::Win);
        EXPECT_TRUE(RunStartsWithin(6));
    }
}

TEST_F(KeepExploringTest, NoChainFollowsATowerRunOrARunWhoseMapIsNowASafeOne) {
    struct Case {
        const char* name;
        bool tower;
        const char* notice;
    };
    for (const Case& c : {Case{"the tower", true, "持续探索已停止：无尽之塔"},
                          Case{"a safe map", false, "持续探索已停止：安全区域"}}) {
        SCOPED_TRACE(c.name);
        StartAgainWithANewHero();
        TurnOn();
        // The tower counts down by itself only with automatic fighting on: the chain does not turn it on.
        GlobalData::SetGlobalAutoSwitch(true);
        if (c.tower) {
            while (PlayerData::Level() < 10)
                PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
            ASSERT_GE(PlayerData::Level(), 10);
            Enter(1);
            Frames(1, kFps);
            Press("MapButton0");
            Frames(1, kFps);
            Press("GroupButton3");  // 无尽之塔
            Frames(1, kFps);
            ASSERT_EQ(GlobalData::FightType(), "2");
        } else {
            ChooseGroup(0);
        }
        Press("ActionButton");
        Frames(1, kFps);
        ASSERT_EQ(Scene(), 2);
        // The map changed while the run was fought, as the console may change it.
        if (!c.tower)
            GlobalClass::MapData::GetCurrentMap(GlobalClass::MapData::CurrentMapList().front().MapId);
        PlayRun(Outcome::Loss);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(RunStartsWithin(10));
        EXPECT_FALSE(ExploreChain::S().active);
    }
}

TEST_F(KeepExploringTest, OffByDefaultAWonRunFoughtAutomaticallyIsFollowedByNothing) {
    ASSERT_FALSE(engine::Settings::Current().KeepExploring());
    GlobalData::SetGlobalAutoSwitch(true);
    ChooseGroup(0);
    Press("ActionButton");
    Frames(1, kFps);
    PlayRun(Outcome::Win);
    EXPECT_FALSE(RunStartsWithin(10));
    EXPECT_EQ(Scene(), 1);
    EXPECT_FALSE(ExploreChain::S().active);
    EXPECT_EQ(Notice(), "");
}

}  // namespace
