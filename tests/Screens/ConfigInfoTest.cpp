// The settings screen: the standing automatic-fight switch, remembered in the settings file and
// applied at the next start-up.
#include "FightWorld.h"
#include "Screens/ConfigInfo.h"

namespace {

class ConfigInfoTest : public fighttest::FightWorld {
protected:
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
    const engine::Settings saved = engine::Settings::Load(folder_ / "settings.toml");
    EXPECT_EQ(saved.SaveKeyHex(), std::optional<std::string>(fighttest::kKeyHex)) << "the save key stays";

    ASSERT_TRUE(loop_->Press(Control<engine::Button>("BackButton")));
    loop_->ApplyPendingScene();
    EXPECT_EQ(Scene(), 1);
}

TEST_F(ConfigInfoTest, TheRememberedChoiceIsTheStandingSwitchAtStartUp) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        engine::Settings::Current().SetAutoFight(on);
        GlobalData::SetGlobalAutoSwitch(!on);
        screens::ConfigInfo::ApplySavedSettings();
        EXPECT_EQ(GlobalData::GlobalAutoSwitch(), on);
    }
}

}  // namespace
