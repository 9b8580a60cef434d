// The keys on every shipped screen, struck through the console as a script strikes them: Esc leaves
// by the screen's 返回 (closing the open panel first), Enter takes the screen's main action, and a
// screen without such a button does nothing at all.
#include <functional>

#include "FightWorld.h"
#include "Game/GlobalData.h"
#include "Host/Console.h"
#include "Host/ConsoleFailureOf.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

namespace {

// Strikes keys through a console on the world's loop and reports which buttons they pressed. A
// test brings the screen to the wanted state, calls WatchPresses once for that scene, and then
// compares what Strike returns with the expected names.
class ScreenKeysTest : public fighttest::FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        console_ = std::make_unique<host::Console>(*loop_, 60);
    }
    void TearDown() override {
        // The console was built on the loop, so it goes before the world that owns the loop is
        // torn down.
        console_.reset();
        FightWorld::TearDown();
    }
    // The names of the buttons pressed from now on, in order, whichever way they are pressed.
    void RecordPresses(engine::Control& control) {
        if (auto* button = engine::ControlAs<engine::Button>(&control)) {
            const std::string name = button->Name();
            // The handler is added beside the screen's own, so a recorded press still has its
            // usual effect. The name is copied into it.
            button->AddPressHandler([this, name] { pressed_.push_back(name); });
        }
        // Children are walked whether shown or not, so the buttons of a closed panel are watched
        // too; controls added after the walk are not.
        for (const auto& child : control.Children())
            RecordPresses(*child);
    }
    // Once a scene: each call adds a handler to every button.
    void WatchPresses() { RecordPresses(loop_->CurrentScene()->Root()); }
    // Clears the record first, so the result holds this key's presses alone. The frame afterwards
    // lets a change of scene take place before the caller checks it.
    std::vector<std::string> Strike(const std::string& key) {
        pressed_.clear();
        console_->Execute("key " + key);
        Frames(1);
        return pressed_;
    }

    std::unique_ptr<host::Console> console_;  // on the host's loop, made with it
    std::vector<std::string> pressed_;
};

TEST_F(ScreenKeysTest, EachScreenPressesItsOwnButtonForEachKey) {
    struct Case {
        const char* name;
        int scene;
        std::function<void()> before;  // what brings the screen to the state of the case
        const char* key;
        const char* pressed;  // nullptr: nothing
        int sceneAfter;
    };
    // Every case calls its `before`, and calling an empty std::function would throw, so the cases
    // without preparation need this one.
    const std::function<void()> nothing = [] {};
    const Case cases[] = {
        {"main: Enter talks to the chosen NPC", 1, nothing, "Return", "ActionButton", 8},
        {"main: Esc has nothing to close", 1, nothing, "Escape", nullptr, 1},
        {"main: Esc closes the run's result", 1, [this] { Control<engine::Button>("RunResultBack").Show(); },
         "Escape", "RunResultClose", 1},
        {"main: Enter closes the run's result before it acts", 1,
         [this] { Control<engine::Button>("RunResultBack").Show(); }, "Return", "RunResultClose", 1},
        {"between fights: Enter starts the fight", 2, [this] { PickNormalGroup(3); }, "Return",
         "FightNowButton", 3},
        {"between fights: Esc leaves no run", 2, [this] { PickNormalGroup(3); }, "Escape", nullptr, 2},
        {"fight: Esc does not retreat", 3, [this] { PickNormalGroup(3); }, "Escape", nullptr, 3},
        {"fight: Enter does nothing", 3, [this] { PickNormalGroup(3); }, "Return", nullptr, 3},
        {"character: Esc is 返回", 4, nothing, "Escape", "BackButton", 1},
        {"character: Enter does nothing", 4, nothing, "Return", nullptr, 4},
        {"items: Esc is 返回", 5, nothing, "Escape", "BackButton", 1},
        {"items: Enter neither equips nor sells", 5, nothing, "Return", nullptr, 5},
        {"items: Esc cancels the open sell-all first", 5,
         [this] { ASSERT_TRUE(loop_->Press(Control<engine::Button>("SellAllButton"))); }, "Escape",
         "SellAllCancel", 5},
        {"skills: Esc is 返回", 6, nothing, "Escape", "BackButton", 1},
        {"skills: Esc closes the open detail first", 6,
         [this] { ASSERT_TRUE(loop_->Press(Control<engine::Button>("Skill4"))); }, "Escape", "CloseDetail",
         6},
        {"settings: Esc is 返回", 7, nothing, "Escape", "BackButton", 1},
        {"settings: Enter does not leave the hero", 7, nothing, "Return", nullptr, 7},
        {"npc: Esc is 返回", 8, nothing, "Escape", "BackButton", 1},
        {"npc: Enter does not teleport", 8, nothing, "Return", nullptr, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so each starts again from the main screen, wherever the last
        // one ended.
        Enter(1);
        Frames(1);
        Enter(c.scene);
        Frames(1);
        c.before();
        Frames(1);
        // Makes sure the preparation did not itself leave the screen; otherwise the key would be
        // tried on another one.
        ASSERT_EQ(Scene(), c.scene);
        // Watching starts after `before`, so the presses that open a panel are not recorded. The
        // scene was entered for this case, so its buttons carry no handler from an earlier one.
        WatchPresses();
        const std::vector<std::string> expected =
            c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{};
        // Comparing whole lists also fails a key that presses a second button, such as one that
        // closes a panel and leaves the screen at once.
        EXPECT_EQ(Strike(c.key), expected);
        EXPECT_EQ(Scene(), c.sceneAfter);
    }
}

TEST_F(ScreenKeysTest, EscOnTheSkillScreenClosesTheDetailThenLeaves) {
    Enter(6);
    Frames(1);
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("Skill4")));
    ASSERT_TRUE(Control<engine::Panel>("SkillDetail").IsShown());
    // One call covers both strikes, since the first closes the detail and stays in the same scene.
    WatchPresses();
    EXPECT_EQ(Strike("Escape"), std::vector<std::string>{"CloseDetail"});
    EXPECT_FALSE(Control<engine::Panel>("SkillDetail").IsShown());
    EXPECT_EQ(Strike("Escape"), std::vector<std::string>{"BackButton"});
    EXPECT_EQ(Scene(), 1);
}

TEST_F(ScreenKeysTest, EnterStruckAsTheLastFightEndsDoesNotStartAFightPastTheRun) {
    PickNormalGroup(3);
    // The third and last fight of the run is over: the screen between fights has just come.
    GlobalData::readinessIndex() = 3;
    // No frame is played after entering, so the screen has not taken its first step when the key
    // arrives.
    Enter(2);
    WatchPresses();
    pressed_.clear();
    // Strike would play a frame after the key and so blur what happened before the first step; the
    // console is used directly.
    console_->Execute("key Return");
    EXPECT_TRUE(pressed_.empty()) << "a key before the screen's first step";
    EXPECT_EQ(Scene(), 2);
    // Its first step ends the run, and the main screen shows what it paid.
    Frames(3);
    EXPECT_EQ(Scene(), 1);
    // A fight started by the key would have moved the run on; instead the index is back at 0.
    EXPECT_EQ(GlobalData::readinessIndex(), 0);
}

TEST_F(ScreenKeysTest, EnterOnTheMainScreenWaitsForAnActionThePlayerCanTake) {
    Enter(1);
    Frames(1);
    auto& action = Control<engine::Button>("ActionButton");
    // With the button enabled the same key presses it, as the first case of the table above shows,
    // so only this switch makes the difference.
    action.SetInteractable(false);
    WatchPresses();
    EXPECT_TRUE(Strike("Return").empty());
    EXPECT_EQ(Scene(), 1);
}

TEST_F(ScreenKeysTest, TheKeyCommandNamesItsMistakes) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Key names are matched exactly, so "escape" in small letters is unknown, and a missing or
    // surplus word brings the usage line.
    for (const Case& c : {Case{"key", "usage: key Escape | key Return"},
                          Case{"key Escape Return", "usage: key Escape | key Return"},
                          Case{"key Space", "unknown key \"Space\" (Escape or Return)"},
                          Case{"key escape", "unknown key \"escape\" (Escape or Return)"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(apptest::FailureOf(*console_, c.line), c.message);
    }
}

class SlotScreenKeysTest : public fighttest::FightWorld {
protected:
    // Starts on scene 0 without making a hero, so a slot file found later could only come from the
    // keys.
    SlotScreenKeysTest() : FightWorld(5, /*firstScene=*/0, /*newHero=*/false) {}
};

TEST_F(SlotScreenKeysTest, NoKeyChoosesASlotForThePlayer) {
    // Local to the test body, so it is gone before TearDown takes the loop away.
    host::Console console(*loop_, 60);
    Frames(1);
    for (const char* key : {"Escape", "Return"}) {
        SCOPED_TRACE(key);
        console.Execute(std::string("key ") + key);
        Frames(1);
        EXPECT_EQ(Scene(), 0);
        // Staying on scene 0 is not enough: the first slot's file must not exist either, after
        // each of the two keys.
        EXPECT_FALSE(GlobalClass::SlotStore::HasFile(GlobalClass::PlayerSaveData::SlotFile(1)))
            << "no hero is made";
    }
}

}  // namespace
