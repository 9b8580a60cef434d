// The save text's reader: what it keeps between loads (its parser, and each skill it read with the
// exact content of its value) never changes what a load reads: each case reads a document, then one
// whose skill differs in one way, and holds the record (or the refusal) to what a world that has read
// nothing makes of it, with the reader's memory kept and without. Also the byte-order mark, texts
// that are not one document, and a text parsed in its own padded buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Platform/Json.h"
#include "Save/PaddedText.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PaddedText;
using GlobalClass::PlayerSaveData;
using GlobalClass::ReadSaveText;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using Record = PlayerSaveData::PlayerData;

// The record as a tree, or the reader's refusal.
template <class Text>
std::string Outcome(const Text& text) {
    try {
        return GlobalClass::SaveRecordToJson(ReadSaveText(text), "Gloomhold").dump();
    } catch (const engine::DataError& e) {
        return std::string("refused: ") + e.what();
    }
}

// What a world that has read nothing before makes of the text.
std::string ReadInANewWorld(const std::string& text) {
    return herotest::InANewWorld([&text] { return Outcome(text); });
}

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "(no DataError)";
}

// ---- what the reader keeps -----------------------------------------------------------------

// `text` with the first `from` after skill 2's start in the skill list replaced by `to`.
std::string InSkillTwo(std::string text, const std::string& from, const std::string& to) {
    const std::size_t skill = text.find("\"2\":{\"SkillId\":2,", text.find("\"SkillList\":"));
    const std::size_t at = text.find(from, skill);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SaveReaderTest : public HeroWorld {
protected:
    std::string HeroText() {
        NewHero(1);
        Record r = PlayerSaveData::ReadSaveFile(SlotFile(1));
        r.SkillList.At("2")->CurrentSkillLevel = 3;
        r.UsableSkills.Set("2", r.SkillList.At("2"));
        return WriteSaveText(r, "Gloomhold");
    }
};

TEST_F(SaveReaderTest, ASkillThatDiffersInAnyWayIsReadAsAFreshReaderReadsIt) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "reader kept" : "nothing kept");
        std::filesystem::remove_all(folder_.Path() + "/data");
        RelaunchWith([keep](engine::WorldOptions& options) { options.keepSaveReader = keep; });
        const std::string text = HeroText();
        enum Read { Same, Other, Refused };
        struct Case {
            const char* what;
            std::string from;
            std::string to;
            Read read;
        };
        const std::vector<Case> cases = {
            {"a whole number", "\"CurrentSkillLevel\":3", "\"CurrentSkillLevel\":4", Other},
            {"a float written whole", "\"CurrentCoolDown\":0.0", "\"CurrentCoolDown\":0", Same},
            {"a float", "\"CurrentCoolDown\":0.0", "\"CurrentCoolDown\":1.5", Other},
            {"a text", "\"SkillBranch\":\"", "\"SkillBranch\":\"新", Other},
            {"a null", "\"SkillType\":\"1\"", "\"SkillType\":null", Other},
            {"a list", "\"PrerequisiteSkillsId\":null", "\"PrerequisiteSkillsId\":[\"1\",\"3\"]", Other},
            {"an empty list", "\"PrerequisiteSkillsId\":null", "\"PrerequisiteSkillsId\":[]", Other},
            {"a member of unknown name", "\"SkillId\":2,", "\"SkillId\":2,\"Unknown\":{\"a\":[1]},", Same},
            {"a member in other letter case", "\"SkillName\":", "\"skillname\":", Same},
            {"members in another order", "\"SkillId\":2,\"BelongClass\":\"Bar\"",
             "\"BelongClass\":\"Bar\",\"SkillId\":2", Same},
            {"a row's value", "\"DamageRatio\":0.2,", "\"DamageRatio\":0.25,", Other},
            {"a row added", "\"LevelEffects\":{\"10201\":{", "\"LevelEffects\":{\"x\":{},\"10201\":{", Other},
            // Refused as ever:
            {"a member given twice", "\"SkillId\":2,", "\"SkillId\":2,\"skillid\":2,", Refused},
            {"a value of the wrong kind", "\"CurrentSkillLevel\":3", "\"CurrentSkillLevel\":\"3\"", Refused},
            {"a number beyond an int", "\"CurrentSkillLevel\":3", "\"CurrentSkillLevel\":3000000000",
             Refused},
            {"a row's key twice", "\"LevelEffects\":{\"10201\":{",
             "\"LevelEffects\":{\"10202\":{},\"10201\":{", Refused},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_EQ(Outcome(text), ReadInANewWorld(text));
            const std::string changed = InSkillTwo(text, c.from, c.to);
            const std::string outcome = Outcome(changed);
            EXPECT_EQ(outcome, ReadInANewWorld(changed));
            EXPECT_EQ(outcome.starts_with("refused: "), c.read == Refused) << outcome.substr(0, 200);
            EXPECT_EQ(outcome == Outcome(text), c.read == Same);
            EXPECT_EQ(Outcome(changed), outcome) << "read again from what was kept";
            EXPECT_EQ(Outcome(text), ReadInANewWorld(text)) << "the first text after the changed one";
        }
    }
}

TEST_F(SaveReaderTest, EveryReadGivesRecordsOfItsOwn) {
    const std::string text = HeroText();
    Record first = ReadSaveText(text);
    Record second = ReadSaveText(text);
    ASSERT_NE(first.SkillList.At("2").get(), second.SkillList.At("2").get());
    EXPECT_NE(first.SkillList.At("2").get(), first.UsableSkills.At("2").get());
    first.SkillList.At("2")->CurrentSkillLevel = 9;
    first.SkillList.At("2")->LevelEffects.Nth(0).value.RequiredLevel = 40;
    EXPECT_EQ(GlobalClass::SaveRecordToJson(ReadSaveText(text), "Gloomhold").dump(), ReadInANewWorld(text));
    EXPECT_EQ(second.SkillList.At("2")->CurrentSkillLevel, 3);
}

// ---- what is read ---------------------------------------------------------------------------

TEST_F(SaveReaderTest, TheTextReaderSkipsAByteOrderMarkAndRefusesWhatIsNotOneDocument) {
    const std::string whole = HeroText();
    ASSERT_FALSE(Outcome(whole).starts_with("refused"));
    EXPECT_EQ(Outcome("\xEF\xBB\xBF" + whole), Outcome(whole));
    EXPECT_EQ(Outcome(" \n" + whole + "\t"), Outcome(whole));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() / 3)},
        {"cut inside a text", R"({"playerName":"玩)"},
        {"more after the document", R"({"level":1} {"level":2})"},
        {"not UTF-8", "{\"playerName\":\"\xFF\"}"},
        {"a bare word", R"({"level":one})"},
        {"a mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(FailureOf([&] { ReadSaveText(c.text); }), ::testing::StartsWith("not a save document: "));
    }
}

// A text in its own padded buffer is parsed where it lies, whatever its buffer held before: it reads
// as the same text copied, and kept a byte short it is refused as a text cut short.
TEST_F(SaveReaderTest, ATextInItsPaddedBufferReadsAsTheSameTextCopied) {
    const std::string text = HeroText();
    for (const std::string& before : {std::string(64, ' '), std::string(80, '}'),
                                      "{\"level\":3}" + std::string(70, '"'), std::string(64, '\0')}) {
        PaddedText padded(PaddedText::Room{text.size() + before.size()});
        const std::string held = text + before;
        std::memcpy(padded.Writable().data(), held.data(), held.size());
        padded.Keep(text.size());
        EXPECT_EQ(Outcome(padded), Outcome(text));
        padded.Keep(text.size() - 1);
        EXPECT_THAT(FailureOf([&] { ReadSaveText(padded); }), ::testing::StartsWith("not a save document: "));
    }
}

}  // namespace
