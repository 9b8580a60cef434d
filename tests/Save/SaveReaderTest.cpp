// The save text's reader on what it is given: the byte-order mark, texts that are not one document,
// and a text parsed in its own padded buffer.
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

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "(no DataError)";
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

// ---- what is read ---------------------------------------------------------------------------

TEST_F(SaveReaderTest, TheTextReaderSkipsAByteOrderMarkAndRefusesWhatIsNotOneDocument) {
    EXPECT_EQ(ReadSaveText("\xEF\xBB\xBF{\"level\":2}").level, 2);
    EXPECT_EQ(ReadSaveText(" \n{\"level\":2}\t").level, 2);
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string whole = HeroText();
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
        EXPECT_THAT(Message([&] { ReadSaveText(c.text); }), ::testing::StartsWith("not a save document: "));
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
        EXPECT_THAT(Message([&] { ReadSaveText(padded); }), ::testing::StartsWith("not a save document: "));
    }
}

}  // namespace
