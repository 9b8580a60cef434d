// What stands between a player and a lost hero: a record that holds no hero (none loaded yet, or a
// load that failed) refuses to save over the slot, only slots numbered from 1 name a file, and a
// settings file that lost its key is never replaced by a new key while saves need the old one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Game/PlayerData.h"
#include "Game/HeroWorld.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::HeroWorld;
using ::testing::HasSubstr;

class SaveGuardTest : public HeroWorld {};

TEST_F(SaveGuardTest, AFreshWorldHasNoHeroToSave) {
    GlobalData::SaveIndex() = 2;
    try {
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "an empty record was saved";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("slot 2"));
        EXPECT_THAT(e.what(), HasSubstr("no hero"));
    }
    EXPECT_FALSE(fs::exists(SlotFile(2)));
}

// A wrong key (the settings file lost and made again) fails the load; the saves that follow, as the
// console and the end of a run make them, must leave the slot and its backup as they were.
TEST_F(SaveGuardTest, AFailedLoadLeavesNothingThatCanBeSavedOverTheSlot) {
    NewHero(1);
    PlayerData::GainCoins(500);
    PlayerData::SavePlayerData();
    PlayerData::SavePlayerData();
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    const std::vector<std::uint8_t> backup = FileBytes(SlotFile(1) + ".bak");

    engine::Settings other = engine::Settings::Current();
    other.SetSaveKeyHex("ffeeddccbbaa99887766554433221100");
    engine::Settings::Install(std::move(other));
    EXPECT_THROW(PlayerData::LoadPlayerData(1), engine::DataError);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "the save after a failed load went through";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("slot 1"));
        }
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);

    // With the right key back, the slot loads as it was saved and saves again.
    engine::Settings right = engine::Settings::Current();
    right.SetSaveKeyHex(herotest::kKeyHex);
    engine::Settings::Install(std::move(right));
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Coins(), 500);
    EXPECT_NO_THROW(PlayerData::SavePlayerData());
}

TEST_F(SaveGuardTest, SlotsAreNumberedFromOne) {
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

// The writer holds the hero to the reader's rules: a save the game would refuse to load must not
// take the place of one it loads.
TEST_F(SaveGuardTest, ASaveTheReaderWouldRefuseIsNotWritten) {
    NewHero(1);
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    PlayerData::AddBackpackManager(herotest::Gear<Ring>(5, "戒指"));
    PlayerData::AddBackpackManager(herotest::Gear<Ring>(5, "戒指"));  // one identifier twice
    try {
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "the save went through";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr(SlotFile(1) + ": cannot write the save document: backpackManager.1.itemId: "
                                            "the identifier is also held by backpackManager.0"));
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);
    EXPECT_FALSE(fs::exists(SlotFile(1) + ".bak"));
}

// The load from bytes in memory (the fuzzers' way in) is the load from a file, message for message.
TEST_F(SaveGuardTest, BytesInMemoryLoadAsTheirFileDoes) {
    NewHero(1);
    const std::vector<std::uint8_t> good = FileBytes(SlotFile(1));
    EXPECT_EQ(PlayerSaveData::ReadSaveBytes(good, SlotFile(1)).playerId,
              PlayerSaveData::ReadSaveFile(SlotFile(1)).playerId);
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>(good.begin(), good.end() - 3), herotest::Encrypt("{\"level\":1"),
          herotest::Encrypt("{}")}) {
        herotest::WriteBytes(SlotFile(2), bad);
        std::string fromFile, fromBytes;
        try {
            PlayerSaveData::ReadSaveFile(SlotFile(2));
        } catch (const engine::DataError& e) {
            fromFile = e.what();
        }
        try {
            PlayerSaveData::ReadSaveBytes(bad, SlotFile(2));
        } catch (const engine::DataError& e) {
            fromBytes = e.what();
        }
        EXPECT_FALSE(fromFile.empty());
        EXPECT_EQ(fromBytes, fromFile);
    }
}

// ---- a lost key ------------------------------------------------------------------------------

class LostKeyTest : public HeroWorld {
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
    EXPECT_THROW(PlayerSaveData::PutSavesAsideForANewKey(), engine::DataError);
    EXPECT_EQ(FileBytes(SlotFile(1)), slot1);

    const std::string settingsFile = LoseTheSettings();
    const auto moved = PlayerSaveData::PutSavesAsideForANewKey();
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
    EXPECT_TRUE(PlayerSaveData::SaveFilesInDataFolder().empty());

    // The new key is stored, and the slots start afresh with it.
    const engine::Settings stored = engine::Settings::Load(settingsFile);
    ASSERT_TRUE(stored.SaveKeyHex() && stored.SaveIvHex());
    EXPECT_NE(*stored.SaveKeyHex(), herotest::kKeyHex);
    NewHero(1);
    EXPECT_EQ(PlayerData::Level(), 1);
    EXPECT_TRUE(log_->Contains("Creating new player data"));
}

}  // namespace
