// What stands between a player and a lost hero: a record that holds no hero (none loaded yet, or a
// load that failed) refuses to save over the slot, and only slots numbered from 1 name a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "GlobalClass/HeroWorld.h"
#include "Scripts/GlobalClass/PlayerData.h"
#include "Scripts/GlobalClass/PlayerSaveData.h"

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

}  // namespace
