// The hero belongs to the slot it was loaded from or made in: a save after GlobalData.SaveIndex
// was moved to another slot writes nothing there, whatever that slot holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Save/PlayerSaveData.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::HeroWorld;
using ::testing::AllOf;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

class HeroSlotTest : public HeroWorld {
protected:
    // Slot 2 with a hero of its own, saved twice so that it has a backup; then slot 1's hero in play.
    void TwoHeroes() {
        NewHero(2);
        PlayerData::GainCoins(200);
        PlayerData::SavePlayerData();
        NewHero(1);
        PlayerData::GainCoins(10);
    }
    void ExpectRefused() {
        try {
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "slot 1's hero was saved into slot 2";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("slot 1"), HasSubstr("slot 2"), HasSubstr(SlotFile(1)),
                                        HasSubstr(SlotFile(2))));
        }
    }
};

TEST_F(HeroSlotTest, ASaveToAnotherSlotIsRefusedAndWritesNothing) {
    TwoHeroes();
    const Bytes slot2 = FileBytes(SlotFile(2));
    const Bytes backup2 = FileBytes(SlotFile(2) + ".bak");
    const Bytes slot1 = FileBytes(SlotFile(1));
    GlobalData::SaveIndex() = 2;
    ExpectRefused();
    ExpectRefused();  // the second save used to reach the backup too
    EXPECT_EQ(FileBytes(SlotFile(2)), slot2);
    EXPECT_EQ(FileBytes(SlotFile(2) + ".bak"), backup2);
    EXPECT_EQ(FileBytes(SlotFile(1)), slot1);

    // Back in its own slot, the hero saves as before.
    GlobalData::SaveIndex() = 1;
    PlayerData::SavePlayerData();
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 10);
    // Loading the other slot makes its hero the one in play, and saves go there.
    GlobalData::SaveIndex() = 2;
    PlayerData::LoadPlayerData(2);
    PlayerData::GainCoins(1);
    PlayerData::SavePlayerData();
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(2)).coins, 201);
}

TEST_F(HeroSlotTest, ASlotWrittenWithAnotherKeyOrEmptyIsNotWrittenEither) {
    NewHero(1);
    // Bytes no key here decrypts; and a slot with no file at all.
    const Bytes foreign(64, 0x33);
    {
        std::ofstream out(SlotFile(2), std::ios::binary);
        out.write(reinterpret_cast<const char*>(foreign.data()),
                  static_cast<std::streamsize>(foreign.size()));
    }
    GlobalData::SaveIndex() = 2;
    ExpectRefused();
    EXPECT_EQ(FileBytes(SlotFile(2)), foreign);
    GlobalData::SaveIndex() = 3;
    EXPECT_THROW(PlayerData::SavePlayerData(), engine::DataError);
    EXPECT_FALSE(std::filesystem::exists(SlotFile(3)));
}

// A hero read elsewhere (the time away brings one back) stays the hero of the slot it came from.
TEST_F(HeroSlotTest, ATakenHeroKeepsItsSlot) {
    TwoHeroes();
    PlayerSaveData::PlayerData record = PlayerSaveData::ReadSaveFile(SlotFile(1));
    record.coins = 99;
    PlayerData::TakeHero(record);
    GlobalData::SaveIndex() = 2;
    ExpectRefused();
    GlobalData::SaveIndex() = 1;
    PlayerData::SavePlayerData();
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(1)).coins, 99);
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(2)).coins, 200);
}

}  // namespace
