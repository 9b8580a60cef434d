// The save-slot screen as a player meets it: what each slot label says, what choosing a slot makes
// of the hero, and a save file that cannot be read, which keeps the player on the screen.
#include <filesystem>
#include <fstream>

#include "Engine/Folders.h"
#include "FightWorld.h"
#include "Platform/Files.h"
#include "Save/DataEncryption.h"
#include "Save/PlayerSaveData.h"
#include "Screens/Login.h"

namespace {

using fighttest::PlayerData;
using GlobalClass::PlayerSaveData;

constexpr const char* kNoSave = "1900-01-01 00:00:00";

class LoginTest : public fighttest::FightWorld {
protected:
    LoginTest() : FightWorld(5, /*firstScene=*/0, /*newHero=*/false) {}

    void Open() {
        Enter(0);
        Frames(1);
    }
    screens::Login& Screen() {
        auto* login = dynamic_cast<screens::Login*>(loop_->CurrentScene()->FindBehaviour("Login"));
        if (!login)
            throw std::logic_error("scene " + std::to_string(Scene()) + " is not the save-slot screen");
        return *login;
    }
    std::vector<std::string> SlotTexts() {
        std::vector<std::string> texts;
        for (engine::Label* label : Screen().SaveTime)
            texts.push_back(label->Text());
        return texts;
    }
    // Presses slot `slot` as a player would and lets the switch happen.
    void Choose(int slot) {
        ASSERT_TRUE(loop_->Press(Control<engine::Button>("SlotButton" + std::to_string(slot - 1))));
        Frames(2);
    }
    static std::string SlotFile(int slot) { return PlayerSaveData::SlotFile(slot); }
};

TEST_F(LoginTest, EmptySlotsReadTheOldDateAndAChosenSlotShowsItsWriteTimeNextTime) {
    Frames(1);
    EXPECT_EQ(SlotTexts(), (std::vector<std::string>{kNoSave, kNoSave, kNoSave}));

    Choose(2);
    EXPECT_EQ(Scene(), 1);
    ASSERT_TRUE(std::filesystem::exists(SlotFile(2)));
    EXPECT_FALSE(std::filesystem::exists(SlotFile(1)));
    EXPECT_EQ(GlobalData::SaveIndex(), 2);

    // The game started again: the second label shows when that file was written.
    Relaunch();
    Open();
    const std::string written = platform::LastWriteTime(SlotFile(2)).ToDisplayText();
    EXPECT_NE(written, kNoSave);
    EXPECT_EQ(SlotTexts(), (std::vector<std::string>{kNoSave, written, kNoSave}));
}

TEST_F(LoginTest, ChoosingASlotEndsOnTheMainScreenWithTheDerivedAttributesComputed) {
    struct Case {
        const char* name;
        bool savedBefore;
        const char* logLine;
    };
    for (const Case& c :
         {Case{"a new hero", false, "Player data file does not exist. Creating new player data..."},
          Case{"a loaded hero", true, "存档读取成功！"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SlotFile(1));
        if (c.savedBefore) {
            GlobalData::SaveIndex() = 1;
            PlayerData::LoadPlayerData(1);
            PlayerData::GainExperience(800);
            PlayerData::SavePlayerData();
        }
        Relaunch();
        Open();
        log_->Clear();
        Choose(1);
        EXPECT_EQ(Scene(), 1);
        EXPECT_TRUE(log_->Contains(c.logLine));
        EXPECT_TRUE(log_->Contains("玩家存档游戏版本："));
        // The short sword's range, as the derived attributes give it.
        EXPECT_FLOAT_EQ(PlayerData::PlayerDetails().LeftMinAttack, 2.6f);
        EXPECT_FLOAT_EQ(PlayerData::PlayerDetails().LeftMaxAttack, 9.1f);
        EXPECT_EQ(PlayerData::Level(), c.savedBefore ? 2 : 1);
    }
}

TEST_F(LoginTest, ASaveThatCannotBeReadKeepsTheScreenSaysWhyAndIsLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
    };
    const Case cases[] = {
        {"empty file", [] { return std::vector<std::uint8_t>{}; }},
        {"not encrypted",
         [] {
             return std::vector<std::uint8_t>{'{', '}', 'x', 'y', 'z'};
         }},
        {"encrypted, not a save",
         [] {
             GlobalClass::DataEncryption::GetencryptedBytes(R"({"level": "high"})");
             return GlobalClass::DataEncryption::encryptedBytes();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = c.bytes();
        {
            std::ofstream out(SlotFile(1), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        const auto writtenAt = std::filesystem::last_write_time(SlotFile(1));
        Open();
        EXPECT_FALSE(Control<engine::Label>("LoginError").IsShown());
        Choose(1);
        EXPECT_EQ(Scene(), 0);
        const engine::Label& why = Control<engine::Label>("LoginError");
        EXPECT_TRUE(why.IsShown());
        EXPECT_NE(why.Text().find("存档 1 无法读取"), std::string::npos) << why.Text();
        EXPECT_EQ(platform::ReadFileBytes(SlotFile(1)), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(SlotFile(1)), writtenAt);
        EXPECT_FALSE(std::filesystem::exists(SlotFile(1) + ".bak"));
        EXPECT_TRUE(log_->Contains(SlotFile(1))) << "the log names the file";
    }
}

TEST_F(LoginTest, ASlotThatCannotBeCreatedKeepsTheScreenAndSaysSo) {
    // The data folder is a plain file: nothing can be written below it.
    const std::string notAFolder = folder_.Path() + "/not-a-folder";
    std::ofstream(notAFolder) << "x";
    engine::Folders::SetData(notAFolder);
    Open();
    EXPECT_EQ(SlotTexts(), (std::vector<std::string>{kNoSave, kNoSave, kNoSave}));
    Choose(3);
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(Control<engine::Label>("LoginError").Text(), "存档 3 无法创建：数据文件夹无法写入。");
    EXPECT_TRUE(Control<engine::Label>("LoginError").IsShown());
}

// The settings file lost its key while slot 1 still has a save: a new hero in slot 2 would be saved
// with a fresh key, and slot 1 could never be read again.
TEST_F(LoginTest, ANewSlotBesideSavesOfALostKeyIsNotCreated) {
    Open();
    Choose(1);
    ASSERT_EQ(Scene(), 1);
    const std::vector<std::uint8_t> slot1 = platform::ReadFileBytes(SlotFile(1));
    engine::Settings::Install(engine::Settings::Load(folder_ / "lost.toml"));
    Open();
    Choose(2);
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(Control<engine::Label>("LoginError").Text(),
              "存档 2 无法创建：设置文件缺少存档密钥，已有的存档需要它（详见日志）。");
    EXPECT_TRUE(log_->Contains("gloomhold save new-key"));
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    EXPECT_EQ(platform::ReadFileBytes(SlotFile(1)), slot1);
}

}  // namespace
