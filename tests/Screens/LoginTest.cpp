// The save-slot screen as a player meets it: what each slot label says, what choosing a slot makes
// of the hero, and a save file that cannot be read, which keeps the player on the screen.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "Engine/Folders.h"
#include "FightWorld.h"
#include "Platform/Files.h"
#include "Platform/ZoneScope.h"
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
    // The file's last-write time becomes kWrittenAt (in the zone of the test).
    static void SetWriteTime(const std::string& path) {
        const ::timespec times[2] = {{kWrittenAtUtc, 0}, {kWrittenAtUtc, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }
    static void Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Slot 1 holding only a backup, of a hero with 77 coins written at kWrittenAt.
    std::vector<std::uint8_t> OnlyABackup() {
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        PlayerData::GainCoins(77);
        PlayerData::SavePlayerData();
        PlayerData::SavePlayerData();
        std::filesystem::remove(SlotFile(1));
        SetWriteTime(SlotFile(1) + ".bak");
        return platform::ReadFileBytes(SlotFile(1) + ".bak");
    }
    std::string Note(int slot) {
        const auto& note = Control<engine::Label>("SlotNote" + std::to_string(slot - 1));
        return note.IsShown() ? note.Text() : std::string();
    }

    static constexpr std::time_t kWrittenAtUtc = 1'700'000'000;
    static constexpr const char* kWrittenAt = "2023-11-14 22:13:20";
    platform::testsupport::ZoneScope zone_{platform::testsupport::kUtc};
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
    SetWriteTime(SlotFile(2));
    Relaunch();
    Open();
    EXPECT_EQ(SlotTexts(), (std::vector<std::string>{kNoSave, kWrittenAt, kNoSave}));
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
        EXPECT_NE(why.Text().find("playerdata_1.sav"), std::string::npos) << why.Text();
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

// The slot's own file is gone or unreadable and its backup holds a hero: the slot shows the
// backup's time and says the backup will be played; pressing it plays that hero, and the slot's
// file is made from it, the unreadable one kept aside and the backup left as it was.
TEST_F(LoginTest, ASlotWithAGoodBackupShowsItAndPlaysIt) {
    struct Case {
        const char* name;
        bool damaged;
        const char* note;
    };
    for (const Case& c : {Case{"missing", false, "存档文件丢失，将载入备份"},
                          Case{"damaged", true, "存档文件无法读取，将载入备份"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_.Path() + "/data");
        std::filesystem::create_directories(folder_.Path() + "/data");
        const std::vector<std::uint8_t> backup = OnlyABackup();
        const std::vector<std::uint8_t> damaged(48, 0x42);
        if (c.damaged) Put(SlotFile(1), damaged);
        Relaunch();
        Open();
        EXPECT_EQ(SlotTexts(), (std::vector<std::string>{kWrittenAt, kNoSave, kNoSave}));
        EXPECT_EQ(Note(1), c.note);
        EXPECT_EQ(Note(2), "");
        Choose(1);
        EXPECT_EQ(Scene(), 1);
        EXPECT_EQ(PlayerData::Coins(), 77);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 77);
        EXPECT_EQ(platform::ReadFileBytes(SlotFile(1) + ".bak"), backup);
        if (c.damaged) {
            EXPECT_EQ(platform::ReadFileBytes(SlotFile(1) + ".unreadable"), damaged);
        }
        // Next time the slot is a slot like any other.
        Relaunch();
        Open();
        EXPECT_EQ(Note(1), "");
    }
}

// The red line names the kind of problem and the file.
TEST_F(LoginTest, TheLineForASaveThatCannotBeReadNamesTheCauseAndTheFile) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* line;
    };
    const Case cases[] = {
        {"damaged", [] { Put(SlotFile(1), std::vector<std::uint8_t>(48, 9)); },
         "存档 1 无法读取（文件损坏或密钥不符）：playerdata_1.sav，文件未被改动。"},
        {"a damaged backup alone", [] { Put(SlotFile(1) + ".bak", std::vector<std::uint8_t>(48, 9)); },
         "存档 1 无法读取（文件损坏或密钥不符）：playerdata_1.sav.bak，文件未被改动。"},
        {"a level of 50", [] { PlayerSaveData::WriteSaveFile(SlotFile(1), R"({"level": 50})"); },
         "存档 1 无法读取：playerdata_1.sav 中有数值超出范围（详见日志），文件未被改动。"},
        {"a folder", [] { std::filesystem::create_directories(SlotFile(1)); },
         "存档 1 无法读取：playerdata_1.sav 不是普通文件，未被改动。"},
        {"the settings lost their key",
         [this] {
             Put(SlotFile(1), std::vector<std::uint8_t>(48, 9));
             engine::Settings::Install(engine::Settings::Load(folder_ / "lost.toml"));
         },
         "存档 1 无法读取：设置文件缺少存档密钥，playerdata_1.sav 需要它（详见日志）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        std::filesystem::remove_all(folder_.Path() + "/data");
        std::filesystem::create_directories(folder_.Path() + "/data");
        c.make();
        Open();
        Choose(1);
        EXPECT_EQ(Scene(), 0);
        EXPECT_EQ(Control<engine::Label>("LoginError").Text(), c.line);
        EXPECT_TRUE(Control<engine::Label>("LoginError").IsShown());
    }
}

}  // namespace
