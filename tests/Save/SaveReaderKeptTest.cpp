// The text reader keeps each skill it read with the exact content of its value. Each case reads a
// document, then one whose skill differs in one way, and holds the record (or the refusal) to what
// a reader that has kept nothing makes of it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Platform/Json.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerSaveData;
using GlobalClass::ReadSaveText;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using Record = PlayerSaveData::PlayerData;

// The record as a tree, or the reader's refusal.
std::string Outcome(const std::string& text) {
    // Record and refusal both come back as one string, so a test can compare them with plain
    // equality. Only DataError counts as a refusal; another exception passes through.
    try {
        return GlobalClass::SaveRecordToJson(ReadSaveText(text), "Gloomhold").dump();
    } catch (const engine::DataError& e) {
        return std::string("refused: ") + e.what();
    }
}

// What a thread that has read nothing before makes of the text.
std::string FreshOutcome(const std::string& text) {
    std::string outcome;
    // The join must come before the return: it ends the writes to outcome and the use of the
    // captured references.
    std::thread([&] { outcome = Outcome(text); }).join();
    return outcome;
}

// `text` with the first `from` after skill 2's start in the skill list replaced by `to`.
std::string InSkillTwo(std::string text, const std::string& from, const std::string& to) {
    // HeroText also lists skill 2 under UsableSkills, so the search starts at SkillList. A miss
    // gives npos, which makes the following search miss as well.
    const std::size_t skill = text.find("\"2\":{\"SkillId\":2,", text.find("\"SkillList\":"));
    const std::size_t at = text.find(from, skill);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records the failure but does not stop, and replace at npos would throw, so the
    // text is then returned unchanged.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SaveReadKeptTest : public HeroWorld {
protected:
    std::string HeroText() {
        NewHero(1);
        Record r = PlayerSaveData::ReadSaveFile(SlotFile(1));
        // The cases search for the exact text of level 3.
        r.SkillList.At("2")->CurrentSkillLevel = 3;
        // Both lists hold the same record, so the text carries this skill twice with equal
        // content.
        r.UsableSkills.Set("2", r.SkillList.At("2"));
        return WriteSaveText(r, "Gloomhold");
    }
};

TEST_F(SaveReadKeptTest, ASkillThatDiffersInAnyWayIsReadAsAFreshReaderReadsIt) {
    const std::string text = HeroText();
    // Same and Other compare with the outcome of the unchanged text; Refused expects a DataError.
    enum Read { Same, Other, Refused };
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        Read read;
    };
    // Each `from` must occur in the written text, spelled exactly. Names match in any letter case,
    // so skillname reads as SkillName, while skillid beside SkillId counts as a duplicate.
    // 3000000000 is refused because a 32-bit int ends at 2147483647.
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
        {"a number beyond an int", "\"CurrentSkillLevel\":3", "\"CurrentSkillLevel\":3000000000", Refused},
        {"a row's key twice", "\"LevelEffects\":{\"10201\":{", "\"LevelEffects\":{\"10202\":{},\"10201\":{",
         Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the unchanged text first gives the reader a kept skill 2 that the changed text
        // could wrongly match.
        ASSERT_EQ(Outcome(text), FreshOutcome(text));
        const std::string changed = InSkillTwo(text, c.from, c.to);
        const std::string outcome = Outcome(changed);
        EXPECT_EQ(outcome, FreshOutcome(changed));
        EXPECT_EQ(outcome.starts_with("refused: "), c.read == Refused) << outcome.substr(0, 200);
        // This reads the unchanged text again, so the next line returns to the changed one after
        // the other content.
        EXPECT_EQ(outcome == Outcome(text), c.read == Same);
        EXPECT_EQ(Outcome(changed), outcome) << "read again from what was kept";
        EXPECT_EQ(Outcome(text), FreshOutcome(text)) << "the first text after the changed one";
    }
}

TEST_F(SaveReadKeptTest, EveryReadGivesRecordsOfItsOwn) {
    const std::string text = HeroText();
    Record first = ReadSaveText(text);
    Record second = ReadSaveText(text);
    ASSERT_NE(first.SkillList.At("2").get(), second.SkillList.At("2").get());
    // One record stood in both lists when the text was written, yet reading gives each list its
    // own.
    EXPECT_NE(first.SkillList.At("2").get(), first.UsableSkills.At("2").get());
    first.SkillList.At("2")->CurrentSkillLevel = 9;
    // A level row is edited too, since a copy that shared its rows would pass a check of the
    // skill's own fields alone.
    first.SkillList.At("2")->LevelEffects.Nth(0).value.RequiredLevel = 40;
    // Neither the 9 nor the 40 may show up in a later read.
    EXPECT_EQ(GlobalClass::SaveRecordToJson(ReadSaveText(text), "Gloomhold").dump(), FreshOutcome(text));
    EXPECT_EQ(second.SkillList.At("2")->CurrentSkillLevel, 3);
}

}  // namespace
