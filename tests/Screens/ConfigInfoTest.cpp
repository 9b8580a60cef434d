// The settings screen: the standing automatic-fight switch, remembered in the settings file and
// applied at the next start-up.
#include <chrono>
#include <filesystem>

#include "Engine/Errors.h"
#include "FightWorld.h"
#include "Save/PlayerSaveData.h"
#include "Screens/ConfigInfo.h"

namespace {

// Drives the settings screen, scene 7, by pressing its buttons, and checks that a choice lands
// both in the labels the player sees and in the settings file, loaded afresh from the test's
// folder. The tests enter the scene and run a frame before they look up a control. One test skips
// the screen and applies the remembered choice as a start-up does. The last two leave for the save
// slots: with a hero the save comes first, and without one the save fails and the screen stays.
class ConfigInfoTest : public fighttest::FightWorld {
protected:
    // Loads the file anew instead of asking the settings in memory, so a choice that was set but
    // never written fails the test.
    bool SavedAutoFight() { return engine::Settings::Load(folder_ / "settings.toml").AutoFight(); }
};

TEST_F(ConfigInfoTest, TheSwitchSetsTheStandingChoiceAndRemembersIt) {
    Enter(7);
    Frames(1);
    EXPECT_EQ(Control<engine::Label>("AutoFightState").Text(), "当前：关闭");
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("AutoFightOn")));
    EXPECT_TRUE(GlobalData::GlobalAutoSwitch());
    EXPECT_TRUE(SavedAutoFight());
    EXPECT_EQ(Control<engine::Label>("AutoFightState").Text(), "当前：开启");
    EXPECT_FALSE(GlobalData::CurrentAutoSwitch()) << "the run in progress keeps its own switch";

    ASSERT_TRUE(loop_->Press(Control<engine::Button>("AutoFightOff")));
    EXPECT_FALSE(GlobalData::GlobalAutoSwitch());
    EXPECT_FALSE(SavedAutoFight());
    // The switch shares its file with the save key, so writing the one must carry the other along.
    const engine::Settings saved = engine::Settings::Load(folder_ / "settings.toml");
    EXPECT_EQ(saved.SaveKeyHex(), std::optional<std::string>(fighttest::kKeyHex)) << "the save key stays";

    ASSERT_TRUE(loop_->Press(Control<engine::Button>("BackButton")));
    // The press only asks for the change of scene; the scene number is the new one after this
    // call.
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 1);
}

TEST_F(ConfigInfoTest, TheKeepExploringChoicesAreShownAndRememberedInTheSettingsFile) {
    struct Case {
        const char* button;
        bool on, stopsAfterLoss;
        // 0 stands for no limit: the press on BackpackNoLimit stores 0 and the label reads 不限, not
        // 0.
        int backpack;
        const char* state;
        const char* afterLoss;
        const char* limit;
    };
    // Each press changes one choice and leaves the others as the press before left them.
    const Case cases[] = {
        {"KeepOn", true, true, 80, "当前：开启", "失败后：停止", "背包上限：80"},
        {"AfterLossGoOn", true, false, 80, "当前：开启", "失败后：继续", "背包上限：80"},
        {"Backpack120", true, false, 120, "当前：开启", "失败后：继续", "背包上限：120"},
        {"BackpackNoLimit", true, false, 0, "当前：开启", "失败后：继续", "背包上限：不限"},
        {"Backpack40", true, false, 40, "当前：开启", "失败后：继续", "背包上限：40"},
        {"AfterLossStop", true, true, 40, "当前：开启", "失败后：停止", "背包上限：40"},
        {"KeepOff", false, true, 40, "当前：关闭", "失败后：停止", "背包上限：40"},
    };
    Enter(7);
    Frames(1);
    // Only KeepOn is pressed for the first row, so its limit of 80 and its stop after a loss are
    // the values the settings start with.
    EXPECT_EQ(Control<engine::Label>("KeepState").Text(), "当前：关闭");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(loop_->Press(Control<engine::Button>(c.button)));
        // Loaded after each press, while the screen is still open: a choice is written when it is
        // made, not when the screen is left.
        const engine::Settings saved = engine::Settings::Load(folder_ / "settings.toml");
        EXPECT_EQ(saved.KeepExploring(), c.on);
        EXPECT_EQ(saved.KeepExploringStopsAfterLoss(), c.stopsAfterLoss);
        EXPECT_EQ(saved.KeepExploringBackpack(), c.backpack);
        EXPECT_EQ(saved.SaveKeyHex(), std::optional<std::string>(fighttest::kKeyHex)) << "the save key stays";
        EXPECT_EQ(Control<engine::Label>("KeepState").Text(), c.state);
        EXPECT_EQ(Control<engine::Label>("AfterLossState").Text(), c.afterLoss);
        EXPECT_EQ(Control<engine::Label>("BackpackState").Text(), c.limit);
    }
}

// The hours and the switch are kept apart. With the switch off, AwayHours24 stores 24 but the
// label shows only that it is off; AwayOn then brings back 24, not the 4 chosen before. The rows
// depend on their order.
TEST_F(ConfigInfoTest, TheTimeAwayChoicesAreShownAndRememberedInTheSettingsFile) {
    struct Case {
        const char* button;
        bool on;
        int hours;
        const char* state;
    };
    const Case cases[] = {
        {"AwayHours4", true, 4, "离线收益：开启，最多回放 4 小时"},
        {"AwayOff", false, 4, "离线收益：关闭"},
        {"AwayHours24", false, 24, "离线收益：关闭"},
        {"AwayOn", true, 24, "离线收益：开启，最多回放 24 小时"},
        {"AwayHours8", true, 8, "离线收益：开启，最多回放 8 小时"},
        {"AwayHours12", true, 12, "离线收益：开启，最多回放 12 小时"},
    };
    Enter(7);
    Frames(1);
    EXPECT_EQ(Control<engine::Label>("AwayState").Text(), "离线收益：开启，最多回放 12 小时")
        << "on, 12 hours";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(loop_->Press(Control<engine::Button>(c.button)));
        const engine::Settings saved = engine::Settings::Load(folder_ / "settings.toml");
        EXPECT_EQ(saved.AwayProgress(), c.on);
        EXPECT_EQ(saved.AwayProgressHours(), c.hours);
        EXPECT_EQ(saved.SaveKeyHex(), std::optional<std::string>(fighttest::kKeyHex)) << "the save key stays";
        EXPECT_EQ(Control<engine::Label>("AwayState").Text(), c.state);
    }
}

TEST_F(ConfigInfoTest, TheRememberedChoiceIsTheStandingSwitchAtStartUp) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        engine::Settings::Current().SetAutoFight(on);
        // Set to the opposite first, so the check passes only if the call below really carries the
        // remembered value over.
        GlobalData::SetGlobalAutoSwitch(!on);
        screens::ConfigInfo::ApplySavedSettings();
        EXPECT_EQ(GlobalData::GlobalAutoSwitch(), on);
    }
}

}  // namespace

namespace {

using fighttest::PlayerData;
using GlobalClass::PlayerSaveData;

TEST_F(ConfigInfoTest, TheWayBackToTheSaveSlotsSavesTheHeroFirst) {
    const std::string file = PlayerSaveData::SlotFile(1);
    // The slot written long ago, so that the save made on the way shows as a new time.
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // Read after the file's time was moved 400 days back and before the press, or the two times
    // could be equal.
    const std::string before = PlayerData::GetSaveTime(1);
    // Changes the hero in memory only; the press on the way out has to bring these coins to the
    // slot.
    PlayerData::GainCoins(1234);
    const int coins = PlayerData::Coins();

    Enter(7);
    Frames(1);
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("SaveSlotsButton")));
    Frames(2);
    ASSERT_EQ(Scene(), 0);
    const std::string now = PlayerData::GetSaveTime(1);
    EXPECT_NE(now, before);
    // The screen's labels count from 0 and the slots from 1, so SaveTime0 belongs to slot 1.
    EXPECT_EQ(Control<engine::Label>("SaveTime0").Text(), now) << "the slot shows the save just made";

    // The game started again reads the coins from the slot: they were saved, not only kept in memory.
    Relaunch();
    GlobalData::SaveIndex() = 1;
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Coins(), coins);
}

// Starts at scene 0 with no hero made, so that there is nothing to save when the settings screen
// is left.
class ConfigInfoWithoutHeroTest : public fighttest::FightWorld {
protected:
    ConfigInfoWithoutHeroTest() : FightWorld(5, /*firstScene=*/0, /*newHero=*/false) {}
};

TEST_F(ConfigInfoWithoutHeroTest, ASaveThatFailsKeepsThePlayerOnTheSettingsScreen) {
    Enter(7);
    Frames(1);
    // The count is compared with its value before the press: the failed save must add exactly one
    // error, reported and not thrown through the press.
    const std::uint64_t errors = engine::CallbackErrorCount();
    ASSERT_TRUE(loop_->Press(Control<engine::Button>("SaveSlotsButton")));
    Frames(2);
    EXPECT_EQ(engine::CallbackErrorCount(), errors + 1);
    EXPECT_NE(engine::LastCallbackError().find("nothing to save"), std::string::npos)
        << engine::LastCallbackError();
    EXPECT_EQ(Scene(), 7);
    EXPECT_FALSE(std::filesystem::exists(PlayerSaveData::SlotFile(1)));
}

}  // namespace
