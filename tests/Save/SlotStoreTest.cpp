// The slot files and their one way in and out: slot numbers, the durable write (a failure at any of
// its steps, a write interrupted before its rename, a game killed while it saves), the bytes of
// every write whatever the store kept from the writes before or put off making, the text a read
// gives back, and the key and vector, made on first use, never while saves need a lost one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/FaultyFiles.h"
#include "Platform/FileLayer.h"
#include "Platform/Json.h"
#include "Platform/UsingFiles.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::SlotStore;
using herotest::Gear;
using herotest::HeroWorld;
using herotest::IdOf;
using herotest::kIvHex;
using herotest::kKeyHex;
using platform::Json;
using platform::testsupport::FaultyFiles;
using platform::testsupport::Step;
using platform::testsupport::UsingFiles;
using ::testing::AllOf;
using ::testing::HasSubstr;

int FileModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 0777);
}

class SlotStoreTest : public HeroWorld {
protected:
    std::set<std::string> DataNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path() + "/data"))
            names.insert(entry.path().filename().string());
        return names;
    }
    bool TempFilesLeft() const {
        for (const auto& entry : fs::directory_iterator(folder_.Path() + "/data"))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }
};

// ---- slots ---------------------------------------------------------------------------------

TEST_F(SlotStoreTest, SlotsAreNumberedFromOne) {
    NewHero(1);
    for (int bad : {0, -1, INT_MIN}) {
        SCOPED_TRACE(bad);
        const std::string expected = "slot " + std::to_string(bad) + ": save slots are numbered from 1";
        auto refuses = [&](auto&& operation) {
            try {
                operation();
                ADD_FAILURE() << "slot " << bad << " was taken";
            } catch (const engine::DataError& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        };
        refuses([&] { PlayerData::LoadPlayerData(bad); });
        refuses([&] { PlayerData::GetSaveTime(bad); });
        refuses([&] { SlotStore::SlotFile(bad); });
        refuses([&] { PlayerSaveData::SlotFile(bad); });
        GlobalData::SaveIndex() = bad;
        refuses([&] { PlayerData::SavePlayerData(); });
        refuses([&] { PlayerSaveData::LoadDataFromStorage(); });
    }
    // The refused load did not take the hero away from its own slot.
    GlobalData::SaveIndex() = 1;
    EXPECT_EQ(PlayerData::SaveIndex(), 1);
    EXPECT_NO_THROW(PlayerData::SavePlayerData());
    for (const auto& entry : fs::directory_iterator(fs::path(SlotFile(1)).parent_path()))
        EXPECT_THAT(entry.path().filename().string(), ::testing::StartsWith("playerdata_1.sav"));
}

// ---- the durable write ---------------------------------------------------------------------

TEST_F(SlotStoreTest, ASaveInterruptedBeforeTheRenameLeavesThePreviousOne) {
    NewHero(1);
    PlayerData::GainCoins(50);
    PlayerData::SavePlayerData();
    PlayerData::GainCoins(25);
    engine::World::Current().Platform().writeHooks.beforeRename = [](const std::string&) {
        throw std::runtime_error("the power went out");
    };
    EXPECT_ANY_THROW(PlayerData::SavePlayerData());
    engine::World::Current().Platform().writeHooks.beforeRename = nullptr;

    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_.Path() + "/data"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Coins(), 50);
}

TEST_F(SlotStoreTest, TheBackupHoldsThePreviousSave) {
    NewHero(1);
    PlayerData::GainCoins(50);
    PlayerData::SavePlayerData();
    PlayerData::GainCoins(25);
    PlayerData::SavePlayerData();
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 75);
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak").coins, 50);
    EXPECT_EQ(FileModeOf(SlotFile(1)), 0600);
    EXPECT_EQ(FileModeOf(SlotFile(1) + ".bak"), 0600);
}

TEST_F(SlotStoreTest, AWriteErrorNamesTheFileAndKeepsTheOldSave) {
    NewHero(1);
    const std::vector<std::uint8_t> before = FileBytes(SlotFile(1));
    // A folder where the backup must go makes the write fail, even for a privileged user.
    fs::create_directories(SlotFile(1) + ".bak/in-the-way");
    PlayerData::GainCoins(5);
    try {
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "the save went through";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("playerdata_1.sav"));
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), before);
}

// A save that fails at any step of its durable write: the slot's file and its backup stay byte for
// byte as they were and still load, and the error names the file and the step. Temp files a crash
// left are swept by the next save of their own slot only.
TEST_F(SlotStoreTest, AFailedSaveLeavesTheSlotAndItsBackupLoadable) {
    struct Case {
        const char* name;
        FaultyFiles::Fault fault;
        const char* file;
        const char* step;
    };
    const Case cases[] = {
        {"create: permission denied", {Step::CreateTemp, EACCES}, "playerdata_1.sav", "create the temp file"},
        {"write: disk full", {Step::Write, ENOSPC}, "playerdata_1.sav", "write"},
        {"short write, then disk full", {Step::Write, ENOSPC, 1, 100}, "playerdata_1.sav", "write"},
        {"write: device error", {Step::Write, EIO}, "playerdata_1.sav", "write"},
        {"sync", {Step::SyncFile, EIO}, "playerdata_1.sav", "sync the temp file"},
        {"close", {Step::CloseFile, EIO}, "playerdata_1.sav", "close the temp file"},
        {"rename: permission denied", {Step::Rename, EACCES, 1}, "playerdata_1.sav", "rename the temp file"},
        {"folder sync", {Step::SyncFolder, EIO}, "playerdata_1.sav", "sync the folder"},
        {"backup rename", {Step::Rename, EIO, 2}, "playerdata_1.sav.bak", "rename the old content"},
    };
    NewHero(1);
    PlayerData::GainCoins(50);
    PlayerData::SavePlayerData();  // the slot holds 50 coins, its backup the new hero
    const std::vector<std::uint8_t> save = FileBytes(SlotFile(1));
    const std::vector<std::uint8_t> backup = FileBytes(SlotFile(1) + ".bak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::GainCoins(1);
        FaultyFiles files(c.fault);
        try {
            UsingFiles layer(files);
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "the save went through";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr(folder_.Path() + "/data/" + c.file), HasSubstr(c.step)));
        }
        EXPECT_TRUE(files.Fired());
        EXPECT_EQ(FileBytes(SlotFile(1)), save);
        EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak").coins, 0);
        EXPECT_EQ(DataNames(), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
    }
    // The hero in play kept its gains; the next save that works writes them.
    PlayerData::SavePlayerData();
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50 + static_cast<int>(std::size(cases)));
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), save);
}

TEST_F(SlotStoreTest, TheNextSaveOfASlotRemovesOnlyThatSlotsLeftTempFiles) {
    NewHero(1);
    const std::string data = folder_.Path() + "/data/";
    const std::vector<std::string> ours = {".playerdata_1.sav.tmp-k9Qz0a",
                                           ".playerdata_1.sav.bak.tmp-3fa07c"};
    const std::vector<std::string> others = {".playerdata_2.sav.tmp-k9Qz0a", ".playerdata_12.sav.tmp-k9Qz0a",
                                             ".settings.toml.tmp-k9Qz0a"};
    for (const auto& names : {ours, others})
        for (const std::string& name : names)
            std::ofstream(data + name) << "half a save";
    PlayerData::GainCoins(5);
    PlayerData::SavePlayerData();
    std::set<std::string> expected(others.begin(), others.end());
    expected.insert({"playerdata_1.sav", "playerdata_1.sav.bak"});
    EXPECT_EQ(DataNames(), expected);
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 5);
}

// A game killed while it saves: a child process saves a changing hero in a loop and is killed with
// SIGKILL at random moments. After every kill the slot (and its backup) must load and hold one of
// the states that were written, whole, never a mix; and the next save leaves no temp file behind.
// GLOOMHOLD_CRASH_KILLS sets the number of kills (`make test CRASH_KILLS=10000`).

constexpr int kDefaultKills = 300;
constexpr int kItemCycle = 7;

int KillsToRun() {
    const char* text = std::getenv("GLOOMHOLD_CRASH_KILLS");
    const int kills = text && *text ? std::atoi(text) : 0;
    return kills > 0 ? kills : kDefaultKills;
}

// State k of the hero: k coins and k % 7 swords in the backpack, so a file that mixed two saves, or
// held half of one, shows as a pair that does not match.
void StepTo(int k) {
    PlayerData::GainCoins(1);
    if (k % kItemCycle == 0) {
        for (int j = k - kItemCycle + 1; j < k; ++j)
            PlayerData::RemoveBackpackManager(IdOf(j));
    } else {
        PlayerData::AddBackpackManager(Gear<Sword>(k, "短剑"));
    }
}

// The state a save file holds, or -1 when its two marks disagree.
int StateOf(const PlayerSaveData::PlayerData& record) {
    const int k = record.coins;
    return static_cast<int>(record.backpackManager.Size()) == k % kItemCycle ? k : -1;
}

[[noreturn]] void SaveForEver(int from, int report) {
    for (int k = from;; ++k) {
        StepTo(k);
        PlayerData::SavePlayerData();
        [[maybe_unused]] const ssize_t written = ::write(report, &k, sizeof k);
    }
}

// The last state the child reported saved, reading until the pipe is empty.
int LastReported(int pipe, int lastKnown) {
    int k = 0;
    while (::read(pipe, &k, sizeof k) == static_cast<ssize_t>(sizeof k))
        lastKnown = k;
    return lastKnown;
}

TEST_F(SlotStoreTest, AKilledSaveLeavesTheSlotWithOneOfTheStatesWritten) {
    const int kills = KillsToRun();
    NewHero(1);
    int saved = 0;  // the state the slot is known to hold
    std::mt19937 random(20261224);
    // Up to a few saves' time: most kills land inside a save, some between two.
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int leftTemp = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveForEver(saved + 1, report[1]);
        }
        ::close(report[1]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: a save failed";
        ::fcntl(report[0], F_SETFL, O_NONBLOCK);
        const int reported = LastReported(report[0], saved);
        ::close(report[0]);

        // The slot holds a state that was written: the last reported one, or the one whose save was
        // done but not yet reported.
        const int state = StateOf(PlayerSaveData::ReadSaveFile(SlotFile(1)));
        ASSERT_GE(state, reported) << "a reported save was lost";
        ASSERT_LE(state, reported + 1);
        if (fs::exists(SlotFile(1) + ".bak")) {
            const int backup = StateOf(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak"));
            ASSERT_GE(backup, 0) << "the backup is not a state that was written";
            ASSERT_LE(backup, state);
        }
        leftTemp += TempFilesLeft() ? 1 : 0;

        // The game starts again from the slot; its next save sweeps what the kill left.
        PlayerData::LoadPlayerData(1);
        ASSERT_EQ(PlayerData::Coins(), state);
        PlayerData::SavePlayerData();
        ASSERT_FALSE(TempFilesLeft()) << "a temp file survived the next save";
        saved = state;
    }
    RecordProperty("kills", kills);
    RecordProperty("killsThatLeftATempFile", leftTemp);
    RecordProperty("lastState", saved);
    // Kills that never landed inside a write would prove nothing.
    if (kills >= 100) {
        EXPECT_GT(leftTemp, 0);
    }
    EXPECT_GT(saved, 0);
}

// ---- what a write puts in the file ---------------------------------------------------------

platform::AesBlock Block(const char* hex) {
    return platform::ParseHexBlock(hex);
}

std::vector<std::uint8_t> CipherText(const std::string& text, const char* keyHex = kKeyHex,
                                     const char* ivHex = kIvHex) {
    return platform::EncryptAes128Cbc(text, Block(keyHex), Block(ivHex));
}

// Each text follows the one before it into the file: the store may take the blocks of their common
// start from what it kept, so the cases cross every way two texts can share a start.
TEST_F(SlotStoreTest, EveryWriteIsTheCipherTextOfItsTextWhateverTheStoreKept) {
    std::string first(1000, ' ');
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<char>('a' + i % 26);
    auto changedAt = [&first](std::size_t at) {
        std::string text = first;
        text[at] = '#';
        return text;
    };
    const std::vector<std::string> texts = {
        first,
        first,
        changedAt(0),
        changedAt(500),
        changedAt(999),
        first + "x",
        first.substr(0, 992),
        first.substr(0, 991),
        first.substr(0, 993),
        "",
        first,
        first.substr(0, 16),
        first.substr(0, 15),
        first.substr(0, 17),
        first,
    };
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "texts kept" : "nothing kept");
        RelaunchWith([keep](engine::WorldOptions& options) { options.keepSaveTexts = keep; });
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            // Two files at once, each with a text of its own.
            const std::string& other = texts[texts.size() - 1 - i];
            SlotStore::Write(SlotFile(1), std::string(texts[i]));
            SlotStore::Write(SlotFile(2), std::string(other));
            EXPECT_EQ(FileBytes(SlotFile(1)), CipherText(texts[i]));
            EXPECT_EQ(FileBytes(SlotFile(2)), CipherText(other));
            EXPECT_EQ(*SlotStore::Encrypt(SlotFile(3), std::string(texts[i])), CipherText(texts[i]));
        }
    }
}

TEST_F(SlotStoreTest, AFileWrittenAgainUnderAnotherKeyOrVectorIsThatKeysCipherText) {
    const std::string text(300, 'a');
    SlotStore::Write(SlotFile(1), std::string(text));
    struct Case {
        const char* what;
        const char* key;
        const char* iv;
    };
    for (const Case& c : {Case{"another key", "ffeeddccbbaa99887766554433221100", kIvHex},
                          Case{"another vector", kKeyHex, "00000000000000000000000000000001"},
                          Case{"the first again", kKeyHex, kIvHex}}) {
        SCOPED_TRACE(c.what);
        engine::Settings settings = engine::Settings::Current();
        settings.SetSaveKeyHex(c.key);
        settings.SetSaveIvHex(c.iv);
        engine::Settings::Install(std::move(settings));
        SlotStore::Write(SlotFile(1), std::string(text));
        EXPECT_EQ(FileBytes(SlotFile(1)), CipherText(text, c.key, c.iv));
    }
}

// On disk a write makes its bytes at once; in a folder held in memory, when the file is first read.
// Either way they are made with the key and vector of the save's moment, each file from its own
// text, whatever was read or written in between.
TEST_F(SlotStoreTest, BytesMadeLaterAreTheCipherTextOfTheirSaveUnderItsKey) {
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "on disk");
        fs::remove_all(folder_.Path() + "/data");
        RelaunchWith([inMemory](engine::WorldOptions& options) { options.dataInMemory = inMemory; });
        for (const char* text : {"first", "second", "third"})
            SlotStore::Write(SlotFile(1), text);
        SlotStore::Write(SlotFile(2), "other");

        engine::Settings other = engine::Settings::Current();
        other.SetSaveKeyHex("ffeeddccbbaa99887766554433221100");
        engine::Settings::Install(std::move(other));
        SlotStore::Write(SlotFile(3), "under the other key");
        // The backup first: made after the save that replaced it, and before the slot's own.
        EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), CipherText("second"));
        EXPECT_EQ(FileBytes(SlotFile(1)), CipherText("third"));
        EXPECT_EQ(FileBytes(SlotFile(1)), CipherText("third")) << "read again";
        EXPECT_EQ(FileBytes(SlotFile(3)),
                  CipherText("under the other key", "ffeeddccbbaa99887766554433221100"));
        EXPECT_EQ(FileBytes(SlotFile(2)), CipherText("other"));
        // The next save of the slot starts from what was made last.
        SlotStore::Write(SlotFile(1), "thirty");
        EXPECT_EQ(FileBytes(SlotFile(1)), CipherText("thirty", "ffeeddccbbaa99887766554433221100"));
        EXPECT_EQ(fs::exists(SlotFile(1)), !inMemory) << "a folder held in memory reaches the disk";
    }
}

// ---- reading -------------------------------------------------------------------------------

TEST_F(SlotStoreTest, AReadGivesTheTextBackWholeForEveryLength) {
    EXPECT_EQ(SlotStore::ReadIfThere(SlotFile(1)), nullptr);
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        SCOPED_TRACE(length);
        std::string text(length, ' ');
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>('!' + i % 90);
        SlotStore::Write(SlotFile(1), std::string(text));
        EXPECT_EQ(SlotStore::Read(SlotFile(1))->View(), text);
        const std::shared_ptr<const GlobalClass::PaddedText> there = SlotStore::ReadIfThere(SlotFile(1));
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->View(), text);
        EXPECT_EQ(SlotStore::Decrypt(FileBytes(SlotFile(1)), "bytes")->View(), text);
    }
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(SlotStoreTest, KeyAndVectorAreMadeAndStoredBeforeTheFirstSave) {
    const std::string settingsFile = folder_ / "fresh.toml";
    engine::Settings::Install(engine::Settings::Load(settingsFile));
    bool checkedBeforeSave = false;
    engine::World::Current().Platform().writeHooks.beforeRename = [&](const std::string& temp) {
        if (temp.find("playerdata_1.sav") == std::string::npos || checkedBeforeSave) return;
        // The save file is about to appear: its key must already be on disk.
        const engine::Settings onDisk = engine::Settings::Load(settingsFile);
        EXPECT_TRUE(onDisk.SaveKeyHex().has_value());
        EXPECT_TRUE(onDisk.SaveIvHex().has_value());
        checkedBeforeSave = true;
    };
    NewHero(1);
    EXPECT_TRUE(checkedBeforeSave);

    EXPECT_EQ(FileModeOf(settingsFile), 0600);
    const engine::Settings stored = engine::Settings::Load(settingsFile);
    ASSERT_TRUE(stored.SaveKeyHex() && stored.SaveIvHex());
    EXPECT_NE(*stored.SaveKeyHex(), *stored.SaveIvHex());
    EXPECT_EQ(stored.SaveKeyHex(), engine::Settings::Current().SaveKeyHex());
    const std::string text =
        platform::DecryptAes128Cbc(FileBytes(SlotFile(1)), platform::ParseHexBlock(*stored.SaveKeyHex()),
                                   platform::ParseHexBlock(*stored.SaveIvHex()));
    EXPECT_EQ(platform::ParseJson(text)["level"], 1);

    // Later saves keep the same key; nothing the log got holds either secret.
    PlayerData::GainCoins(3);
    PlayerData::SavePlayerData();
    EXPECT_EQ(engine::Settings::Load(settingsFile).SaveKeyHex(), stored.SaveKeyHex());
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 3);
    for (const std::string& line : LogTexts()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr(*stored.SaveKeyHex())));
        EXPECT_THAT(line, ::testing::Not(HasSubstr(*stored.SaveIvHex())));
    }
}

TEST_F(SlotStoreTest, NoSaveIsWrittenWhenTheKeyCannotBeStored) {
    engine::Settings::Install(engine::Settings());  // no settings file to store a new key in
    EXPECT_THROW(NewHero(1), engine::DataError);
    EXPECT_FALSE(fs::exists(SlotFile(1)));
}

TEST_F(SlotStoreTest, AGameSaveDecryptsWithTheOpensslTool) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command here";
    NewHero(1);
    const std::string out = folder_ / "plain.json";
    const std::string command = std::string("openssl enc -aes-128-cbc -d -K ") + kKeyHex + " -iv " + kIvHex +
                                " -in '" + SlotFile(1) + "' -out '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> plain = FileBytes(out);
    const Json doc = platform::ParseJson(std::string(plain.begin(), plain.end()));
    EXPECT_EQ(doc["EquippedItems"]["0"]["itemName"], "短剑");
}

class LostKeyTest : public SlotStoreTest {
protected:
    // The settings file is gone (or was replaced by one without the save keys).
    std::string LoseTheSettings(const char* keep = nullptr) {
        const std::string file = folder_ / "fresh.toml";
        if (keep) {
            std::ofstream out(file);
            out << "[save]\n" << keep << "\n";
        }
        engine::Settings::Install(engine::Settings::Load(file));
        return file;
    }
    std::string DataFile(const std::string& name) const { return folder_.Path() + "/data/" + name; }
};

TEST_F(LostKeyTest, NoNewKeyWhileSavesNeedTheOldOne) {
    NewHero(1);
    PlayerData::SavePlayerData();  // and a backup
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    struct Case {
        const char* name;
        const char* keep;  // what the new settings file still holds
        const char* missing;
    };
    for (const Case& c :
         {Case{"no settings file", nullptr, "is missing its save key and vector ([save] key, iv)"},
          Case{"a file without the vector", "key = \"000102030405060708090a0b0c0d0e0f\"",
               "is missing its save vector ([save] iv)"}}) {
        SCOPED_TRACE(c.name);
        const std::string settingsFile = LoseTheSettings(c.keep);
        const std::vector<std::uint8_t> settingsBefore =
            fs::exists(settingsFile) ? FileBytes(settingsFile) : std::vector<std::uint8_t>();
        try {
            NewHero(2);  // a new hero saves at once
            ADD_FAILURE() << "a new key was made beside saves that need the old one";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(settingsFile + " " + c.missing));
            EXPECT_THAT(e.what(), HasSubstr("playerdata_1.sav and 1 more"));
            EXPECT_THAT(e.what(), HasSubstr("gloomhold save new-key"));
        }
        EXPECT_FALSE(fs::exists(SlotFile(2)));
        // The new hero that could not be saved is no hero to save later, in slot 2 or any other.
        GlobalData::SaveIndex() = 1;
        try {
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "the unsaved new hero was saved";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("slot 1: no hero was loaded or made"));
        }
        EXPECT_EQ(fs::exists(settingsFile) ? FileBytes(settingsFile) : std::vector<std::uint8_t>(),
                  settingsBefore);
        EXPECT_EQ(FileBytes(SlotFile(1)), slot);
        std::remove(settingsFile.c_str());
    }
}

TEST_F(LostKeyTest, NewKeyPutsEverySaveAsideAndKeepsWhatWasAsideBefore) {
    NewHero(1);
    NewHero(3);
    PlayerData::SavePlayerData();
    herotest::WriteBytes(DataFile("playerdata_1.sav.lost-key"), {1, 2, 3});  // an older loss
    herotest::WriteBytes(DataFile("notes.txt"), {4});
    herotest::WriteBytes(DataFile("playerdata_x.sav"), {5});
    const auto slot1 = FileBytes(SlotFile(1));
    const auto slot3 = FileBytes(SlotFile(3));
    const auto backup3 = FileBytes(SlotFile(3) + ".bak");

    // While the settings still hold the key, nothing moves.
    EXPECT_THROW(SlotStore::PutSavesAsideForANewKey(), engine::DataError);
    EXPECT_EQ(FileBytes(SlotFile(1)), slot1);

    const std::string settingsFile = LoseTheSettings();
    const auto moved = SlotStore::PutSavesAsideForANewKey();
    using Move = std::pair<std::string, std::string>;
    EXPECT_EQ(moved, (std::vector<Move>{{"playerdata_1.sav", "playerdata_1.sav.lost-key-2"},
                                        {"playerdata_3.sav", "playerdata_3.sav.lost-key"},
                                        {"playerdata_3.sav.bak", "playerdata_3.sav.bak.lost-key"}}));
    EXPECT_EQ(FileBytes(DataFile("playerdata_1.sav.lost-key-2")), slot1);
    EXPECT_EQ(FileBytes(DataFile("playerdata_3.sav.lost-key")), slot3);
    EXPECT_EQ(FileBytes(DataFile("playerdata_3.sav.bak.lost-key")), backup3);
    EXPECT_EQ(FileBytes(DataFile("playerdata_1.sav.lost-key")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(fs::exists(DataFile("notes.txt")));
    EXPECT_TRUE(fs::exists(DataFile("playerdata_x.sav")));
    EXPECT_TRUE(SlotStore::SaveFilesInDataFolder().empty());

    // The new key is stored, and the slots start afresh with it.
    const engine::Settings stored = engine::Settings::Load(settingsFile);
    ASSERT_TRUE(stored.SaveKeyHex() && stored.SaveIvHex());
    EXPECT_NE(*stored.SaveKeyHex(), herotest::kKeyHex);
    NewHero(1);
    EXPECT_EQ(PlayerData::Level(), 1);
    EXPECT_TRUE(log_->Contains("Creating new player data"));
}

}  // namespace
