// The exploring mark in the save file: one member after the root record's list, written only when
// the hero has a mark, so a save made standing still is the file it always was. The mark survives the
// text writer and reader, the console's JSON trees and the slot file; a kept text or a save print of
// the hero as it was never stands for the hero with another mark; a damaged mark is refused with its
// path.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SavePrint.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::ReadSaveText;
using GlobalClass::SaveRecordFromJson;
using GlobalClass::SaveRecordToJson;
using GlobalClass::SaveTextReuse;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using Mark = PlayerSaveData::ExploringMark;

constexpr const char* kMarkModule = "Gloomhold";

Mark MarkAt(const char* since, int mapId) {
    return Mark{platform::DateTime::ParseIso8601(since), mapId};
}

// DateTime equality is the instant alone; the file also shows the offset.
void ExpectSameMark(const std::optional<Mark>& read, const std::optional<Mark>& written) {
    ASSERT_EQ(read.has_value(), written.has_value());
    if (!read) return;
    EXPECT_EQ(*read, *written);
    EXPECT_EQ(read->since.ToIso8601(), written->since.ToIso8601());
}

class ExploringMarkSaveTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        NewHero(1);
        PlayerData::AddBackpackManager(herotest::Blade(1, "长剑", 1.25f, 2, 7));
        PlayerData::AddBackpackManager(herotest::Potions(2, 3));
        hero_ = PlayerData::SaveRecord();
    }
    std::string Kept() const { return WriteSaveText(hero_, kMarkModule); }
    std::string Fresh() const { return WriteSaveText(hero_, kMarkModule, SaveTextReuse::Fresh); }

    // The hero's text without its mark, with `member` (the name and value as the file would hold
    // them) as the root's last member: documents the writer would never make.
    std::string WithMember(const std::string& member) const {
        PlayerSaveData::PlayerData plain = hero_;
        plain.exploring.reset();
        std::string text = WriteSaveText(plain, kMarkModule, SaveTextReuse::Fresh);
        text.back() = ',';
        return text + member + '}';
    }

    PlayerSaveData::PlayerData hero_;
};

TEST_F(ExploringMarkSaveTest, AHeroWithoutAMarkWritesNoMemberAndAMarkIsTheRootsLastMember) {
    const std::string plain = Fresh();
    EXPECT_EQ(plain.find("keepExploring"), std::string::npos);
    hero_.exploring = MarkAt("2026-03-04T05:06:07.25+08:00", 7);
    const std::string marked = Fresh();
    // The plain text with one member more, just before the root's closing bracket.
    EXPECT_EQ(marked, plain.substr(0, plain.size() - 1) +
                          R"(,"keepExploring":{"since":"2026-03-04T05:06:07.25+08:00","mapId":7}})");
    // The tree puts it last too, and holds what the text does.
    const platform::Json tree = SaveRecordToJson(hero_, kMarkModule);
    EXPECT_EQ(std::prev(tree.end()).key(), "keepExploring");
    EXPECT_EQ(SaveRecordToJson(ReadSaveText(marked), kMarkModule).dump(), tree.dump());
}

TEST_F(ExploringMarkSaveTest, AMarkComesBackFromEveryReaderAndTheSlotFile) {
    const std::optional<Mark> marks[] = {
        MarkAt("2026-03-04T05:06:07+08:00", 7),
        MarkAt("2027-12-31T23:59:59.999999-03:30", 0),
        MarkAt("1999-01-01T00:00:00+00:00", -2147483647 - 1),
        std::nullopt,
    };
    for (const std::optional<Mark>& mark : marks) {
        SCOPED_TRACE(mark ? mark->since.ToIso8601() + " map " + std::to_string(mark->mapId) : "no mark");
        hero_.exploring = mark;
        const std::string text = Fresh();
        ExpectSameMark(ReadSaveText(text).exploring, mark);
        ExpectSameMark(SaveRecordFromJson(SaveRecordToJson(hero_, kMarkModule)).exploring, mark);
        // The console's tree, given back as text, as its save call takes it.
        ExpectSameMark(ReadSaveText(SaveRecordToJson(hero_, kMarkModule).dump()).exploring, mark);

        PlayerSaveData::SaveDataToStorage(hero_, GlobalClass::SlotStore::WriteWhen::BeforeReturning);
        const std::optional<PlayerSaveData::PlayerData> loaded = PlayerSaveData::LoadDataFromStorage();
        ASSERT_TRUE(loaded.has_value());
        ExpectSameMark(loaded->exploring, mark);
        EXPECT_EQ(PlayerSaveData::DecryptSaveFile(SlotFile(1)), text);
    }
}

TEST_F(ExploringMarkSaveTest, TheReaderMatchesTheMarkLikeOtherMembers) {
    const Mark mark = MarkAt("2026-03-04T05:06:07+08:00", 7);
    hero_.exploring = mark;
    const std::string written = Fresh();
    struct Case {
        const char* name;
        std::string text;
        std::optional<Mark> read;
    };
    std::string first = Fresh();
    first.erase(first.rfind(",\"keepExploring\""));
    first.insert(1, R"("keepExploring":{"since":"2026-03-04T05:06:07+08:00","mapId":7},)");
    first += '}';
    const Case cases[] = {
        {"as written", written, mark},
        {"letter case ignored",
         WithMember(R"("KeepEXPLORING":{"SINCE":"2026-03-04T05:06:07+08:00","MapId":7})"), mark},
        {"members inside in another order, unknown ones ignored",
         WithMember(R"("keepExploring":{"area":"x","mapId":7,"since":"2026-03-04T05:06:07+08:00"})"), mark},
        {"first of the root's members", first, mark},
        {"null is no mark", WithMember(R"("keepExploring":null)"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameMark(ReadSaveText(c.text).exploring, c.read);
        ExpectSameMark(SaveRecordFromJson(platform::ParseJson(c.text)).exploring, c.read);
    }
}

TEST_F(ExploringMarkSaveTest, ADamagedMarkIsRefusedNamingItsPathByBothReaders) {
    const std::string since = R"("since":"2026-03-04T05:06:07+08:00")";
    struct Case {
        std::string member;
        const char* error;
    };
    const Case cases[] = {
        {R"("keepExploring":{"since":3,"mapId":7})", "keepExploring.since: must be a date text, found 3"},
        {R"("keepExploring":{"since":"yesterday","mapId":7})", "keepExploring.since: "},
        {R"("keepExploring":{)" + since + R"(,"mapId":"7"})",
         "keepExploring.mapId: must be a whole number, found \"7\""},
        {R"("keepExploring":{)" + since + R"(,"mapId":1.5})", "keepExploring.mapId: must be a whole number"},
        {R"("keepExploring":{)" + since + R"(,"mapId":4294967296})",
         "keepExploring.mapId: out of range for a 32-bit integer"},
        {R"("keepExploring":{"mapId":7})", "keepExploring.since: missing"},
        {R"("keepExploring":{"since":null,"mapId":7})", "keepExploring.since: missing"},
        {R"("keepExploring":{)" + since + "}", "keepExploring.mapId: missing"},
        {R"("keepExploring":{})", "keepExploring.since: missing"},
        {R"("keepExploring":true)", "keepExploring: must be an object, found boolean"},
        {R"("keepExploring":[7])", "keepExploring: must be an object, found array"},
        {R"("keepExploring":"2026-03-04T05:06:07+08:00")", "keepExploring: must be an object, found string"},
        {R"("keepExploring":{)" + since + R"(,"mapId":7,"Since":"2026-03-05T00:00:00+08:00"})",
         "keepExploring.since: given twice in one object"},
        {R"("keepExploring":null,"KEEPEXPLORING":{)" + since + R"(,"mapId":7})",
         "keepExploring: given twice in one object (as \"keepExploring\" and \"KEEPEXPLORING\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const std::string text = WithMember(c.member);
        const std::vector<std::pair<const char*, std::function<void()>>> readers = {
            {"text", [&] { ReadSaveText(text); }},
            {"tree", [&] { SaveRecordFromJson(platform::ParseJson(text)); }},
        };
        for (const auto& [reader, read] : readers) {
            SCOPED_TRACE(reader);
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const engine::DataError& e) {
                EXPECT_EQ(std::string(e.what()).find(c.error), 0u) << e.what();
            }
        }
    }
}

// The writer keeps the texts of unchanged items between saves, and the save print decides whether a
// reloaded hero is the one saved: neither may take a hero for the same when only its mark differs.
TEST_F(ExploringMarkSaveTest, KeptTextsAndSavePrintsFollowTheMarkBothWays) {
    ASSERT_EQ(Kept(), Fresh());
    const std::optional<Mark> marks[] = {
        MarkAt("2026-03-04T05:06:07+08:00", 7),
        MarkAt("2026-03-04T05:06:07+08:00", 8),
        MarkAt("2026-03-04T05:06:08+08:00", 8),
        MarkAt("2026-03-04T06:06:08+09:00", 8),  // the same instant, another offset: another text
        std::nullopt,
        MarkAt("2026-03-04T05:06:07+08:00", 7),
    };
    std::optional<GlobalClass::SavePrint> before = GlobalClass::SavePrint::Of(hero_);
    ASSERT_TRUE(before.has_value());
    std::string beforeText = Fresh();
    for (const std::optional<Mark>& mark : marks) {
        SCOPED_TRACE(mark ? mark->since.ToIso8601() + " map " + std::to_string(mark->mapId) : "no mark");
        hero_.exploring = mark;
        const std::string text = Kept();
        EXPECT_EQ(text, Fresh());
        EXPECT_NE(text, beforeText);
        EXPECT_EQ(text.find("keepExploring") != std::string::npos, mark.has_value());
        EXPECT_EQ(Kept(), text) << "written again unchanged";

        EXPECT_FALSE(before->Matches(hero_));
        const std::optional<GlobalClass::SavePrint> now = GlobalClass::SavePrint::Of(hero_);
        ASSERT_TRUE(now.has_value());
        EXPECT_TRUE(now->Matches(hero_));
        EXPECT_TRUE(now->Matches(ReadSaveText(text)));
        before = now;
        beforeText = text;
    }
}

}  // namespace
