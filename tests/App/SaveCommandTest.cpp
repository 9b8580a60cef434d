// `gloomhold save decode|encode|check`: decode prints the decrypted text exactly, encode takes that
// text back into a slot (atomically, with a backup) only when it is a save document, and check says
// why a file does not load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "App/ToolCommands.h"
#include "Engine/Settings.h"
#include "Game/HeroWorld.h"
#include "Platform/Aes.h"
#include "Save/PlayerSaveData.h"
#include "SaveToolRun.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerSaveData;
using herotest::HeroWorld;
using savetooltest::Result;
using savetooltest::RunTool;
using savetooltest::Slot;
using ::testing::HasSubstr;

// Runs the save tool's command function on the slot files of a test hero and compares exit codes,
// messages and file bytes. NewHero writes a sound save into slot 1, which then serves as the
// source of other slots, as the reference for their bytes, or as the file a refused command must
// leave alone. RunTool feeds the tool its standard input and returns both output streams, so text
// that decode printed can go straight back into encode.
class SaveCommandTest : public HeroWorld {};

TEST_F(SaveCommandTest, DecodePrintsTheTextThatEncodeTakesBackUnchanged) {
    NewHero(1);
    const std::vector<std::uint8_t> original = FileBytes(SlotFile(1));
    const Result decoded = RunTool(Slot("decode", 1));
    ASSERT_EQ(decoded.code, 0) << decoded.err;
    // The output must be the decrypted text to the byte: one added line break would end up in slot
    // 2 and break the comparison below.
    EXPECT_EQ(decoded.out, PlayerSaveData::DecryptSaveFile(SlotFile(1)));

    app::SaveCommandOptions encode = Slot("encode", 2);
    // With "-" the tool reads the text from standard input, which RunTool fills from its second
    // argument.
    encode.json = "-";
    const Result encoded = RunTool(encode, decoded.out);
    ASSERT_EQ(encoded.code, 0) << encoded.err;
    // The key and the vector come from the settings both times, so equal text must encrypt to
    // equal bytes.
    EXPECT_EQ(FileBytes(SlotFile(2)), original);

    // A file named directly works the same; encoding over a slot keeps the previous file as .bak.
    app::SaveCommandOptions byFile;
    byFile.action = "decode";
    byFile.file = SlotFile(2);
    EXPECT_EQ(RunTool(byFile).out, decoded.out);
    const std::string edited = folder_ / "edited.json";
    {
        // The inner scope closes the stream, so the whole text is on disk before the tool reads
        // it.
        std::ofstream out(edited);
        std::string text = decoded.out;
        // "coins":0 with its quotes is 9 characters long. Were it not in the text, find would
        // return npos and replace would throw, so the edit cannot be skipped silently.
        text.replace(text.find("\"coins\":0"), 9, "\"coins\":77");
        out << text;
    }
    encode.json = edited;
    ASSERT_EQ(RunTool(encode).code, 0);
    EXPECT_EQ(PlayerSaveData::ReadSaveFile(SlotFile(2)).coins, 77);
    // Slot 2 held the same bytes as slot 1 before this second encode, so its backup must equal the
    // original.
    EXPECT_EQ(FileBytes(SlotFile(2) + ".bak"), original);
}

TEST_F(SaveCommandTest, EncodeDropsAByteOrderMarkSoTheFileIsTheGamesOwn) {
    // Editors on some systems put a mark before the text; the game's writer never writes one.
    NewHero(1);
    const std::vector<std::uint8_t> original = FileBytes(SlotFile(1));
    const std::string text = RunTool(Slot("decode", 1)).out;
    ASSERT_FALSE(text.empty());
    // These three bytes are the byte order mark of UTF-8.
    const std::string marked = "\xEF\xBB\xBF" + text;

    app::SaveCommandOptions fromInput = Slot("encode", 2);
    fromInput.json = "-";
    const Result piped = RunTool(fromInput, marked);
    ASSERT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(FileBytes(SlotFile(2)), original) << "the same bytes as the file the game wrote";
    // The first decrypted character is the brace, so the mark was dropped before encryption and
    // not merely ignored on reading.
    EXPECT_EQ(PlayerSaveData::DecryptSaveFile(SlotFile(2)).substr(0, 1), "{");

    // The same marked text now comes from a named file, since the mark has to go whichever way the
    // text comes in.
    const std::string edited = folder_ / "marked.json";
    std::ofstream(edited, std::ios::binary) << marked;
    app::SaveCommandOptions fromFile = Slot("encode", 3);
    fromFile.json = edited;
    const Result named = RunTool(fromFile);
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(FileBytes(SlotFile(3)), original);
}

TEST_F(SaveCommandTest, EncodeRefusesWhatIsNotASaveDocument) {
    NewHero(1);
    // Every case aims at slot 1, which holds a good save, so a refused encode that wrote anything
    // would change these bytes.
    const std::vector<std::uint8_t> before = FileBytes(SlotFile(1));
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // The first case fails as JSON; the other two are valid JSON and fail on an item's class and
    // on the kind of a value.
    const Case cases[] = {
        {"not JSON", "{\"level\":", "not a save document"},
        {"an unknown item class", R"({"backpackManager":{"0":{"$type":"Foo, Gloomhold"}}})",
         "unknown class \"Foo\""},
        {"a wrong kind of value", R"({"coins":"many"})", "coins: must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::SaveCommandOptions encode = Slot("encode", 1);
        encode.json = "-";
        const Result r = RunTool(encode, c.text);
        EXPECT_EQ(r.code, 1);
        // Text from standard input has no file name, so the message names <stdin> in its place.
        EXPECT_THAT(r.err, HasSubstr("<stdin>: "));
        EXPECT_THAT(r.err, HasSubstr(c.reason));
        EXPECT_EQ(FileBytes(SlotFile(1)), before);
    }
}

TEST_F(SaveCommandTest, CheckSaysWhetherAFileLoads) {
    NewHero(1);
    EXPECT_EQ(RunTool(Slot("check", 1)).code, 0);

    // These are 17 characters, one more than an AES block of 16, so the length alone rules the
    // file out.
    std::ofstream(SlotFile(3), std::ios::binary) << "0123456789abcdefX";
    const Result bad = RunTool(Slot("check", 3));
    EXPECT_EQ(bad.code, 1);
    EXPECT_THAT(bad.err, HasSubstr("playerdata_3.sav: cannot decrypt: length 17 is not a multiple of 16"));
    EXPECT_TRUE(bad.out.empty());

    const Result missing = RunTool(Slot("check", 4));
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("playerdata_4.sav: no such save file"));
    // Checking an empty slot must not create its file.
    EXPECT_FALSE(fs::exists(SlotFile(4)));
}

TEST_F(SaveCommandTest, DecodeOfAFileThatDoesNotLoadPrintsNothingAndSaysWhyAsCheckDoes) {
    NewHero(1);
    const std::string text = PlayerSaveData::DecryptSaveFile(SlotFile(1));
    const engine::Settings& settings = engine::Settings::Current();
    const platform::AesBlock key = platform::ParseHexBlock(settings.SaveKeyHex().value());
    platform::AesBlock otherVector = platform::ParseHexBlock(settings.SaveIvHex().value());
    // In CBC the vector is XORed into the first block only, so this one bit changes one character
    // of the text: a leading { (0x7B) decrypts as z (0x7A).
    otherVector[0] ^= 0x01;
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> damage;
        const char* reason;
    };
    const Case cases[] = {
        // Both still decrypt, the padding being in the last block: only the document shows the fault.
        {"a flipped first block",
         [&](const std::string& file) {
             std::vector<std::uint8_t> bytes = FileBytes(SlotFile(1));
             // One changed bit garbles all 16 bytes of the first decrypted block and flips the
             // same bit in byte 19, the fourth byte of the second block. The later blocks stay
             // whole.
             bytes[3] ^= 0x40;
             std::ofstream(file, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         "not a save document: "},
        {"a wrong vector",
         [&](const std::string& file) {
             const std::vector<std::uint8_t> bytes = platform::EncryptAes128Cbc(text, key, otherVector);
             std::ofstream(file, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         "not a save document: "},
        {"a value outside its bounds",
         [&](const std::string& file) {
             std::string edited = text;
             // "currentArea":1 is 15 characters. The edited text is encrypted properly, so only
             // the check of the value itself can refuse it.
             edited.replace(edited.find("\"currentArea\":1"), 15, "\"currentArea\":0");
             PlayerSaveData::WriteSaveFile(file, edited);
         },
         "currentArea: 0 is not an area of the map catalog"},
        {"a length no block fits",
         [](const std::string& file) { std::ofstream(file, std::ios::binary) << "0123456789abcdefX"; },
         "cannot decrypt: length 17 is not a multiple of 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes slot 3 anew from the sound save or from fixed text, so no damage
        // carries over into the next case.
        c.damage(SlotFile(3));
        const Result decoded = RunTool(Slot("decode", 3));
        EXPECT_EQ(decoded.code, 1);
        EXPECT_EQ(decoded.out, "") << "nothing of a file that does not load is printed";
        EXPECT_THAT(decoded.err, HasSubstr("playerdata_3.sav: " + std::string(c.reason)));
        // check reads the same damaged file right after decode and must give the same message,
        // word for word.
        EXPECT_EQ(decoded.err, RunTool(Slot("check", 3)).err);
    }
}

TEST_F(SaveCommandTest, EncodeRefusesJsonLargerThanASaveFileMayHold) {
    const std::string json = folder_ / "huge.json";
    // resize_file needs a file that exists, so an empty one is made first and then stretched to
    // one byte over the limit.
    std::ofstream(json).close();
    fs::resize_file(json, PlayerSaveData::kMaxFileBytes + 1);  // sparse: nothing is written
    app::SaveCommandOptions encode = Slot("encode", 1);
    encode.json = json;
    const Result r = RunTool(encode);
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr(json + ": more than a save file may hold"));
    // No hero was made in this test, so slot 1 was empty and has to stay so.
    EXPECT_FALSE(fs::exists(SlotFile(1)));
}

TEST_F(SaveCommandTest, NewKeyMovesTheSavesAsideOnlyWhenTheKeyIsLost) {
    NewHero(1);
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    app::SaveCommandOptions newKey;
    newKey.action = "new-key";
    // The settings still hold the key here, so the command must refuse and leave the slot as it
    // was.
    const Result kept = RunTool(newKey);
    EXPECT_EQ(kept.code, 1);
    EXPECT_THAT(kept.err, HasSubstr("still holds a save key and vector"));
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);

    const std::string settingsFile = folder_ / "lost.toml";
    // The installed settings now come from a file nobody has written, so they hold no key while
    // the save in slot 1 is still there: this is the lost key.
    engine::Settings::Install(engine::Settings::Load(settingsFile));
    const Result made = RunTool(newKey);
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out,
              "moved playerdata_1.sav aside to playerdata_1.sav.lost-key\n"
              "a new save key and vector are in " +
                  settingsFile + "\n");
    EXPECT_FALSE(fs::exists(SlotFile(1)));
    // The old save is renamed with its bytes unchanged, so it would still open if the old key
    // turned up.
    EXPECT_EQ(FileBytes(SlotFile(1) + ".lost-key"), slot);
    // Loading the file again shows that the new key reached the disk and not just the settings in
    // memory.
    EXPECT_TRUE(engine::Settings::Load(settingsFile).SaveKeyHex().has_value());
}

}  // namespace
