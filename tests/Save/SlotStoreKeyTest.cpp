// The save key of a game whose settings were read before another game on the same settings file
// stored one: the save takes the stored key (even beside save files, which may have been written
// with it), says so in the log, and `save new-key` moves nothing once the file holds a key again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Save/SlotStore.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::SlotStore;
using herotest::HeroWorld;
using ::testing::Contains;
using ::testing::HasSubstr;

class SlotStoreKeyTest : public HeroWorld {
protected:
    // Settings read from a file that holds no key yet, as a game on a first run has them.
    std::string ReadSettingsWithoutKey() {
        const std::string file = folder_ / "shared.toml";
        engine::Settings::Install(engine::Settings::Load(file));
        return file;
    }
    // Another game stores the test key in `file` meanwhile.
    void AnotherGameStoresTheKey(const std::string& file) {
        engine::Settings other = engine::Settings::Load(file);
        other.SetSaveKeyHex(herotest::kKeyHex);
        other.SetSaveIvHex(herotest::kIvHex);
        other.Save();
    }
};

TEST_F(SlotStoreKeyTest, ASaveTakesTheKeyAnotherGameStoredMeanwhile) {
    NewHero(1);  // written with the test key, which the other game stores below
    const std::string file = ReadSettingsWithoutKey();
    AnotherGameStoresTheKey(file);
    NewHero(2);
    EXPECT_EQ(engine::Settings::Current().SaveKeyHex(), herotest::kKeyHex);
    EXPECT_THAT(LogTexts(), Contains(HasSubstr("The save key and vector another game stored in " + file)));
    for (const std::string& text : LogTexts())
        EXPECT_EQ(text.find(herotest::kKeyHex), std::string::npos) << "the key reached the log";
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Level(), 1);
    EXPECT_EQ(engine::Settings::Load(file).SaveKeyHex(), herotest::kKeyHex);
}

TEST_F(SlotStoreKeyTest, NewKeyMovesNothingOnceTheSettingsFileHoldsAKeyAgain) {
    NewHero(1);
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    const std::string file = ReadSettingsWithoutKey();
    AnotherGameStoresTheKey(file);
    try {
        SlotStore::PutSavesAsideForANewKey();
        ADD_FAILURE() << "the saves were put aside while the settings file holds their key";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file + " now holds a save key and vector"));
        EXPECT_THAT(e.what(), HasSubstr("nothing was moved"));
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);
    EXPECT_FALSE(fs::exists(SlotFile(1) + ".lost-key"));
    EXPECT_EQ(engine::Settings::Load(file).SaveKeyHex(), herotest::kKeyHex);
}

}  // namespace
