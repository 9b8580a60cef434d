// A save that fails at any step of its durable write: the slot's file and its backup stay byte for
// byte as they were and still load, and the error names the file and the step. Temp files a crash
// left are swept by the next save of their own slot only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/FaultyFiles.h"
#include "Platform/FileLayer.h"
#include "Platform/UsingFiles.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::HeroWorld;
using platform::testsupport::FaultyFiles;
using platform::testsupport::Step;
using platform::testsupport::UsingFiles;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Makes saves fail by running PlayerData::SavePlayerData on a file layer that raises a chosen
// error at a chosen step, then compares the folder and the files' bytes with those from before.
// FaultyFiles carries the fault and tells whether it fired, and UsingFiles puts it in place for
// one scope. The other test plants temp files by hand and checks which of them a working save
// removes.
class SaveFaultTest : public HeroWorld {
protected:
    // A set keeps the comparisons independent of the order in which the folder is listed, which is
    // unspecified.
    std::set<std::string> DataNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path() + "/data"))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(SaveFaultTest, AFailedSaveLeavesTheSlotAndItsBackupLoadable) {
    // The file and step are what the error must name. When the backup's rename fails, that is the
    // .bak file, although the slot itself was being saved.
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
    // Taken once before the loop, so a change made by one failed save would also show in the cases
    // after it.
    const std::vector<std::uint8_t> save = FileBytes(SlotFile(1));
    const std::vector<std::uint8_t> backup = FileBytes(SlotFile(1) + ".bak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra coin makes the hero differ from the file, so a save that did reach the slot
        // would change its bytes.
        PlayerData::GainCoins(1);
        FaultyFiles files(c.fault);
        try {
            // The layer ends with the try block, also when the save throws, so the reads below and
            // the last save use the ordinary files.
            UsingFiles layer(files);
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "the save went through";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr(folder_.Path() + "/data/" + c.file), HasSubstr(c.step)));
        }
        // Shows that the planned fault was reached, and not that the save failed for some other
        // reason.
        EXPECT_TRUE(files.Fired());
        EXPECT_EQ(FileBytes(SlotFile(1)), save);
        EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50);
        EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak").coins, 0);
        EXPECT_EQ(DataNames(), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
    }
    // The hero in play kept its gains; the next save that works writes them.
    PlayerData::SavePlayerData();
    // Each of the nine cases added one coin that no failed save took back, so the file now holds
    // 50 + 9 = 59.
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 50 + static_cast<int>(std::size(cases)));
    // The save that was in the slot has become the backup, byte for byte, in place of the one with
    // no coins.
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), save);
}

// Slot 12 is among the others because its file name begins with playerdata_1: a sweep that
// compared only that much would remove its temp file too.
TEST_F(SaveFaultTest, TheNextSaveOfASlotRemovesOnlyThatSlotsLeftTempFiles) {
    NewHero(1);
    const std::string data = folder_.Path() + "/data/";
    const std::vector<std::string> ours = {".playerdata_1.sav.tmp-k9Qz0a",
                                           ".playerdata_1.sav.bak.tmp-3fa07c"};
    const std::vector<std::string> others = {".playerdata_2.sav.tmp-k9Qz0a", ".playerdata_12.sav.tmp-k9Qz0a",
                                             ".settings.toml.tmp-k9Qz0a"};
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the save runs.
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

}  // namespace
