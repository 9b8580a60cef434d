// A slot's backup through every way a save can fail, and a slot whose own file is gone or cannot be
// read while its backup loads: the backup is played, the unreadable file kept aside, nothing deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/FaultyFiles.h"
#include "Platform/FileLayer.h"
#include "Platform/Files.h"
#include "Platform/UsingFiles.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::UnreadableSave;
using herotest::HeroWorld;
using platform::FileLayer;
using platform::testsupport::FaultyFiles;
using platform::testsupport::Step;
using platform::testsupport::UsingFiles;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// A file system where no file gets a second name (no hard links, or an immutable file): the durable
// write then has to copy the old content to keep it.
class NoLinks : public FileLayer {
public:
    int Link(const std::string&, const std::string&) override {
        errno = EPERM;
        return -1;
    }
};

// The slot's file made immutable (chattr +i): it cannot be linked, renamed over, renamed or removed.
class ImmutableFile : public FileLayer {
public:
    explicit ImmutableFile(std::string path) : path_(std::move(path)) {}
    int Link(const std::string& from, const std::string& to) override {
        return from == path_ ? Refuse() : FileLayer::Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return from == path_ || to == path_ ? Refuse() : FileLayer::Rename(from, to);
    }
    int Remove(const std::string& path) override {
        return path == path_ ? Refuse() : FileLayer::Remove(path);
    }

private:
    static int Refuse() {
        errno = EPERM;
        return -1;
    }
    std::string path_;
};

class SlotBackupTest : public HeroWorld {
protected:
    std::string Data() const { return folder_.Path() + "/data"; }
    std::set<std::string> DataNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Data()))
            names.insert(entry.path().filename().string());
        return names;
    }
    static void Put(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Slot 1 with a file of 50 coins and a backup of the new hero (0 coins).
    void SlotWithBackup() {
        NewHero(1);
        PlayerData::GainCoins(50);
        PlayerData::SavePlayerData();
    }
    // Slot 1 holding only a backup, of a hero with `coins` coins.
    Bytes OnlyABackup(int coins) {
        NewHero(1);
        PlayerData::GainCoins(coins);
        PlayerData::SavePlayerData();
        PlayerData::SavePlayerData();  // the backup now holds the coins too
        fs::remove(SlotFile(1));
        return FileBytes(SlotFile(1) + ".bak");
    }
};

// ---- a save that fails ---------------------------------------------------------------------

// Every step of a save failing, where the slot's file can be linked and where it must be copied:
// the slot's file and its backup stay byte for byte as they were, and nothing else is left.
TEST_F(SlotBackupTest, EveryFailedStepLeavesTheBackupAsItWas) {
    struct Case {
        const char* name;
        FaultyFiles::Fault fault;
    };
    const Case cases[] = {
        {"create the temp file", {Step::CreateTemp, EACCES}},
        {"create the copy's temp file", {Step::CreateTemp, ENOSPC, 2}},
        // EPERM from chmod is a file system without modes, where a save goes on (the platform warns).
        {"set the mode", {Step::SetMode, EIO}},
        {"write: disk full", {Step::Write, ENOSPC}},
        {"write the copy: disk full", {Step::Write, ENOSPC, 2}},
        {"short write", {Step::Write, ENOSPC, 1, 100}},
        {"sync", {Step::SyncFile, EIO}},
        {"sync the copy", {Step::SyncFile, EIO, 2}},
        {"close", {Step::CloseFile, EIO}},
        {"first rename: permission denied", {Step::Rename, EPERM, 1}},
        {"second rename: permission denied", {Step::Rename, EPERM, 2}},
        {"third rename", {Step::Rename, EIO, 3}},
        {"folder sync", {Step::SyncFolder, EIO}},
    };
    struct Disk {
        const char* name;
        bool links;
    };
    for (const Disk disk : {Disk{"links", true}, Disk{"no second name", false}}) {
        SCOPED_TRACE(disk.name);
        NoLinks noLinks;
        FileLayer& below = disk.links ? FileLayer::System() : noLinks;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            fs::remove_all(Data());
            SlotWithBackup();
            const Bytes save = FileBytes(SlotFile(1));
            const Bytes backup = FileBytes(SlotFile(1) + ".bak");
            PlayerData::GainCoins(1);
            FaultyFiles files(c.fault, below);
            bool failed = false;
            try {
                UsingFiles layer(files);
                PlayerData::SavePlayerData();
            } catch (const engine::DataError& e) {
                failed = true;
                EXPECT_THAT(e.what(), HasSubstr(SlotFile(1)));
            }
            const std::set<std::string> names{"playerdata_1.sav", "playerdata_1.sav.bak"};
            EXPECT_EQ(DataNames(), names);
            // A step this way of writing never takes cannot fail; the save then went through, and
            // its backup is the file before it.
            if (!files.Fired()) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), save);
                continue;
            }
            EXPECT_TRUE(failed) << "the save went through";
            EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
            EXPECT_EQ(FileBytes(SlotFile(1)), save);
            // The next save that works keeps the slot's file as the backup, copied or linked.
            {
                UsingFiles layer(below);
                PlayerData::SavePlayerData();
            }
            EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), save);
            EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 51);
            EXPECT_EQ(DataNames(), names);
        }
    }
}

TEST_F(SlotBackupTest, ASaveOverAnImmutableFileFailsAndKeepsTheOlderBackup) {
    SlotWithBackup();
    const Bytes save = FileBytes(SlotFile(1));
    const Bytes backup = FileBytes(SlotFile(1) + ".bak");
    ImmutableFile immutable(SlotFile(1));
    PlayerData::GainCoins(1);
    try {
        UsingFiles layer(immutable);
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "the save went through";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("rename the temp file over " + SlotFile(1)));
    }
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
    EXPECT_EQ(FileBytes(SlotFile(1)), save);
    EXPECT_EQ(DataNames(), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
}

// The same on a real immutable file, where the system allows it (root, a file system with the flag).
TEST_F(SlotBackupTest, AChattrImmutableSlotFileKeepsTheOlderBackup) {
    SlotWithBackup();
    const Bytes backup = FileBytes(SlotFile(1) + ".bak");
    const std::string quoted = "'" + SlotFile(1) + "'";
    if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no immutable files here";
    struct Unfreeze {
        std::string command;
        ~Unfreeze() { (void)std::system(command.c_str()); }
    } unfreeze{"chattr -i " + quoted};
    PlayerData::GainCoins(1);
    EXPECT_THROW(PlayerData::SavePlayerData(), engine::DataError);
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50);
}

// A game killed inside a save on such a disk leaves the old content staged: beside the file it
// duplicates it is dropped, and the next save's backup is the file before it.
TEST_F(SlotBackupTest, AStagedBackupAKillLeftIsSettledByTheNextSave) {
    SlotWithBackup();
    const Bytes save = FileBytes(SlotFile(1));
    Put(SlotFile(1) + ".bak-next", save);
    NoLinks noLinks;
    UsingFiles layer(noLinks);
    PlayerData::GainCoins(1);
    PlayerData::SavePlayerData();
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), save);
    EXPECT_EQ(DataNames(), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
}

// ---- a slot whose own file is gone or unreadable -------------------------------------------

// The slot's file is missing or cannot be read, its backup loads: the slot shows the backup's time,
// the load plays it and saves it as the slot's file, the unreadable file is kept aside, the backup
// stays as it was.
TEST_F(SlotBackupTest, AGoodBackupIsPlayedAndTheUnreadableFileKeptAside) {
    struct Case {
        const char* name;
        // Puts the slot's file in place; nothing for a missing one.
        std::function<void(const std::string&)> make;
        bool aside;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, false},
        {"damaged", [](const std::string& path) { Put(path, Bytes(64, 0x5a)); }, true},
        {"empty", [](const std::string& path) { Put(path, {}); }, true},
        {"a level of 50",
         [](const std::string& path) { PlayerSaveData::WriteSaveFile(path, R"({"level": 50})"); }, true},
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        const Bytes backup = OnlyABackup(77);
        c.make(SlotFile(1));
        const bool folder = fs::is_directory(SlotFile(1));
        const Bytes unreadable = c.aside && !folder ? FileBytes(SlotFile(1)) : Bytes{};
        ::timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (SlotFile(1) + ".bak").c_str(), times, 0), 0);

        const PlayerSaveData::SlotLook look = PlayerSaveData::LookAtSlot(1);
        EXPECT_TRUE(look.playsBackup);
        EXPECT_EQ(look.mainMissing, !c.aside);
        EXPECT_EQ(look.saveTime, platform::LastWriteTime(SlotFile(1) + ".bak").ToDisplayText());

        log_->Clear();
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        EXPECT_EQ(PlayerData::Coins(), 77);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 77) << "saved as the slot's file";
        EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
        std::set<std::string> expected{"playerdata_1.sav", "playerdata_1.sav.bak"};
        if (c.aside) {
            expected.insert("playerdata_1.sav.unreadable");
            if (folder) {
                EXPECT_TRUE(fs::exists(SlotFile(1) + ".unreadable/inside"));
            } else {
                EXPECT_EQ(FileBytes(SlotFile(1) + ".unreadable"), unreadable);
            }
            EXPECT_TRUE(log_->Contains(SlotFile(1) + ".unreadable"));
        }
        EXPECT_EQ(DataNames(), expected);
        EXPECT_TRUE(log_->Contains(SlotFile(1) + ".bak"));

        // Play goes on as in any slot: the next save keeps the played hero as the backup.
        PlayerData::GainCoins(1);
        PlayerData::SavePlayerData();
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak").coins, 77);
    }
}

TEST_F(SlotBackupTest, ASecondUnreadableFileIsKeptBesideTheFirst) {
    OnlyABackup(5);
    Put(SlotFile(1) + ".unreadable", {1, 2, 3});
    Put(SlotFile(1), {4, 5, 6});
    GlobalData::SaveIndex() = 1;
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(FileBytes(SlotFile(1) + ".unreadable"), (Bytes{1, 2, 3}));
    EXPECT_EQ(FileBytes(SlotFile(1) + ".unreadable-2"), (Bytes{4, 5, 6}));
    EXPECT_EQ(PlayerData::Coins(), 5);
}

// Neither file can be taken: the load fails naming the file the player knows of, and nothing is
// written, moved or made (no new hero over a backup).
TEST_F(SlotBackupTest, WithoutAGoodBackupTheLoadFailsAndTouchesNothing) {
    struct Case {
        const char* name;
        bool file;  // the slot's own (damaged) file is there
        bool backup;
        const char* named;
    };
    for (const Case& c : {Case{"both damaged", true, true, "playerdata_1.sav"},
                          Case{"damaged, no backup", true, false, "playerdata_1.sav"},
                          Case{"a damaged backup alone", false, true, "playerdata_1.sav.bak"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Data());
        fs::create_directories(Data());
        if (c.file) Put(SlotFile(1), Bytes(32, 1));
        if (c.backup) Put(SlotFile(1) + ".bak", Bytes(32, 2));
        const std::set<std::string> before = DataNames();
        GlobalData::SaveIndex() = 1;
        try {
            PlayerData::LoadPlayerData(1);
            ADD_FAILURE() << "the load went through";
        } catch (const UnreadableSave& e) {
            EXPECT_EQ(e.File(), Data() + "/" + c.named);
            EXPECT_EQ(e.Why(), UnreadableSave::Cause::DamagedOrAnotherKey);
        }
        EXPECT_EQ(DataNames(), before);
        if (c.file) {
            EXPECT_EQ(FileBytes(SlotFile(1)), Bytes(32, 1));
        }
        if (c.backup) {
            EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), Bytes(32, 2));
        }
        EXPECT_THROW(PlayerData::SavePlayerData(), engine::DataError) << "no hero to save";
    }
}

// The kinds a player is told apart, each found from the failure the load meets.
TEST_F(SlotBackupTest, AnUnreadableSaveSaysWhichKindOfProblemItIs) {
    using Cause = UnreadableSave::Cause;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        Cause cause;
    };
    const Case cases[] = {
        {"damaged", [](const std::string& path) { Put(path, Bytes(48, 7)); }, Cause::DamagedOrAnotherKey},
        {"a level of 50",
         [](const std::string& path) { PlayerSaveData::WriteSaveFile(path, R"({"level": 50})"); },
         Cause::ValueOutOfRange},
        {"a negative stack",
         [](const std::string& path) {
             PlayerSaveData::WriteSaveFile(path,
                                           R"({"level": 1, "backpackManager": {"a": {"itemNum": -1}}})");
         },
         Cause::ValueOutOfRange},
        {"a folder", [](const std::string& path) { fs::create_directories(path); }, Cause::NotAFile},
        {"the settings lost their key",
         [this](const std::string& path) {
             Put(path, Bytes(48, 7));
             engine::Settings::Install(engine::Settings::Load(folder_ / "lost.toml"));
         },
         Cause::KeyMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        fs::remove_all(Data());
        fs::create_directories(Data());
        c.make(SlotFile(2));
        try {
            PlayerSaveData::ReadSlot(2);
            ADD_FAILURE() << "read";
        } catch (const UnreadableSave& e) {
            EXPECT_EQ(e.Why(), c.cause) << e.what();
            EXPECT_EQ(e.File(), SlotFile(2));
        }
    }
}

}  // namespace
