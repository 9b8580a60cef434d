// The save cipher's record: text to bytes and back with the key and vector of the settings, a key
// that is made only when something is written, never invented for a read, and never shown on the
// console or in an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Records.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/DataEncryption.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::DataEncryption;
using herotest::HeroWorld;
using herotest::kIvHex;
using herotest::kKeyHex;
using ::testing::HasSubstr;
using ::testing::Not;

class DataEncryptionTest : public HeroWorld {
protected:
    // Saves whatever the record holds at the moment, so an encryption has to come first. The
    // stream closes on return, so the file is complete when the caller reads it.
    std::string WriteCipher(const std::string& name) {
        const std::string path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        const auto& bytes = DataEncryption::encryptedBytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(DataEncryptionTest, TextTravelsThroughTheFileUnchanged) {
    // Multi-byte characters and escaped quotes and backslashes would show any re-encoding or
    // unescaping on the way.
    const std::string text = R"({"playerName":"玩家","s":"引号\"与\\反斜杠"})";
    DataEncryption::GetencryptedBytes(text);
    // The cipher works in blocks of 16 bytes and padding adds at least one byte, so a text of
    // exactly 32 bytes would need 48.
    EXPECT_EQ(DataEncryption::encryptedBytes().size() % 16, 0u);
    EXPECT_GT(DataEncryption::encryptedBytes().size(), text.size());
    const std::string path = WriteCipher("a.sav");
    DataEncryption::GetDecryptedJson(path);
    EXPECT_EQ(DataEncryption::decryptedJson(), text);

    // The same text, key and vector give the same bytes: the file holds nothing but the cipher.
    const std::vector<std::uint8_t> first = DataEncryption::encryptedBytes();
    // `first` is a copy of its own, so this second call cannot change it, and the comparison is
    // between two separate encryptions.
    DataEncryption::GetencryptedBytes(text);
    EXPECT_EQ(DataEncryption::encryptedBytes(), first);
    EXPECT_EQ(first, platform::EncryptAes128Cbc(text, platform::ParseHexBlock(kKeyHex),
                                                platform::ParseHexBlock(kIvHex)));
}

// The record shows what the game's own saves and loads made last, on disk and in a folder in memory
// (where a save's bytes are made when its file is first read), whatever the kept texts.
TEST_F(DataEncryptionTest, TheLastSaveAndLoadOfTheGameAreWhatTheRecordShows) {
    for (const bool inMemory : {false, true}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(inMemory ? "in memory" : "on disk") + (keep ? ", texts kept" : ""));
            // Clears what the round before left on disk, so a save read below cannot be an older
            // one.
            fs::remove_all(folder_.Path() + "/data");
            RelaunchWith([&](engine::WorldOptions& options) {
                options.dataInMemory = inMemory;
                options.keepSaveTexts = keep;
            });
            NewHero(1);
            GlobalClass::PlayerData::GainExperience(40);
            GlobalClass::PlayerData::SavePlayerData();
            // The file is read before the record is looked at, since in memory the bytes are made
            // only on that first read.
            const std::vector<std::uint8_t> file = FileBytes(SlotFile(1));
            EXPECT_EQ(DataEncryption::encryptedBytes(), file);
            GlobalClass::PlayerData::LoadPlayerData(1);
            // The expected text is decrypted here from the captured file, independently of the
            // load, so the record is checked against what was really stored.
            EXPECT_EQ(DataEncryption::decryptedJson(),
                      platform::DecryptAes128Cbc(file, platform::ParseHexBlock(kKeyHex),
                                                 platform::ParseHexBlock(kIvHex)));
            EXPECT_THAT(std::string(DataEncryption::decryptedJson()), HasSubstr("\"currentExp\":40"));
        }
    }
}

TEST_F(DataEncryptionTest, AReadNeverInventsAKey) {
    // Encrypted while the fixture's key is still installed, so the file itself is good and the
    // missing key is the one thing that can stop the read.
    DataEncryption::GetencryptedBytes("{}");
    const std::string path = WriteCipher("b.sav");
    // Nothing creates this file: loading it gives settings without a key, and the end of the test
    // checks that it still does not exist.
    const std::string settingsFile = folder_ / "empty.toml";
    engine::Settings::Install(engine::Settings::Load(settingsFile));
    try {
        DataEncryption::GetDecryptedJson(path);
        // ADD_FAILURE records the failure without throwing, so the handler below sees only what
        // the decryption threw.
        ADD_FAILURE() << "decrypted without a key";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr(path + ": cannot decrypt: the settings hold no save key"));
    }
    // A key could have been invented in two places, the installed settings or their file, so both
    // are checked.
    EXPECT_FALSE(engine::Settings::Current().SaveKeyHex().has_value());
    EXPECT_FALSE(fs::exists(settingsFile));
}

TEST_F(DataEncryptionTest, AWriteMakesOnlyWhatIsMissing) {
    const std::string settingsFile = folder_ / "half.toml";
    {
        std::ofstream out(settingsFile);
        out << "[save]\nkey = \"" << kKeyHex << "\"\n";
    }
    // These settings hold a key but no vector, so the write has to keep the one and make the
    // other.
    engine::Settings::Install(engine::Settings::Load(settingsFile));
    DataEncryption::GetencryptedBytes("{}");
    // Loaded afresh from the file, so the checks see what was stored and not just what the
    // installed settings hold.
    const engine::Settings stored = engine::Settings::Load(settingsFile);
    EXPECT_EQ(stored.SaveKeyHex(), kKeyHex);
    ASSERT_TRUE(stored.SaveIvHex().has_value());
    // 32 hex digits are 16 bytes, one cipher block.
    EXPECT_EQ(stored.SaveIvHex()->size(), 32u);
    EXPECT_EQ(DataEncryption::encryptedBytes(),
              platform::EncryptAes128Cbc("{}", platform::ParseHexBlock(kKeyHex),
                                         platform::ParseHexBlock(*stored.SaveIvHex())));
    // The mask drops special bits such as set-user-ID, leaving 0600 to compare: the file that
    // holds the key is for its owner alone.
    EXPECT_EQ(fs::status(settingsFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    for (const std::string& line : LogTexts())
        EXPECT_THAT(line, Not(HasSubstr(*stored.SaveIvHex())));
}

TEST_F(DataEncryptionTest, TheConsoleShowsResultsButNeverTheKey) {
    DataEncryption::RegisterConsole();
    const engine::RecordInfo* record = engine::RecordRegistry::Global().Find("DataEncryption");
    ASSERT_NE(record, nullptr);
    // The null stands where an object would go: both operations work on the record's static state,
    // so there is none to pass.
    record->FindOperation("GetencryptedBytes")->CallJson(nullptr, {platform::Json("{\"a\":1}")});
    const std::string path = WriteCipher("c.sav");
    record->FindOperation("GetDecryptedJson")->CallJson(nullptr, {platform::Json(path)});
    // The view is taken after both operations, so it has a result of each to show.
    const platform::Json view = record->view();
    EXPECT_EQ(view["decryptedJson"], "{\"a\":1}");
    EXPECT_EQ(view["encryptedBytes"], platform::ToHex(DataEncryption::encryptedBytes()));
    const std::string shown = view.dump();
    // The whole dump is searched, not single fields, so the key would be found under any name or
    // inside another value.
    EXPECT_THAT(shown, Not(HasSubstr(kKeyHex)));
    EXPECT_THAT(shown, Not(HasSubstr(kIvHex)));
    // Exactly the two results may appear; a further field in the view fails here and has to be
    // considered on purpose.
    EXPECT_EQ(view.size(), 2u);
}

}  // namespace
