// Skills in the save file's form: members in declared order, floats with ".0", prerequisites as a
// list or null, level rows under their keys; and a reader that forgives case, missing and unknown
// members but names the path of a value of the wrong kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Game/ConsoleRecords.h"
#include "Platform/Json.h"
#include "Save/SkillJson.h"

namespace {

using platform::Json;

class SkillJsonTest : public ::testing::Test {
protected:
    // Seeding before each test makes random draws independent of the tests that ran earlier.
    void SetUp() override { engine::Random::Seed(5); }
};

// The names come in the object's own iteration order, without sorting, so comparing the result
// with a list checks order as well as presence.
std::vector<std::string> SkillMemberNames(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

TEST_F(SkillJsonTest, MembersInDeclaredOrder) {
    const Json j = GlobalClass::SkillToJson(*SkillManager::Skills().At("5"));
    EXPECT_EQ(SkillMemberNames(j),
              (std::vector<std::string>{"SkillId", "BelongClass", "SkillName", "SkillDescription",
                                        "SkillBranch", "SkillType", "RequiredLevel", "PrerequisiteSkillsId",
                                        "CurrentSkillLevel", "MasteryLevelSkills", "MaximumLevelSkills",
                                        "CurrentCoolDown", "LevelEffects"}));
    // Row 10502 belongs to skill 5 at character level 2; the rows hold their own member list,
    // checked apart from the skill's.
    EXPECT_EQ(SkillMemberNames(j["LevelEffects"]["10502"]),
              (std::vector<std::string>{
                  "SkillId", "RequiredLevel", "CharacterLevel", "SkillDescription", "SkillCooldownTime",
                  "SkillCost", "AttackRange", "DamageType", "DamageRatio", "StunRate", "ArmorIncrease",
                  "CriticalStrikeRate", "ArmorReduction", "ResistanceIncreaseRate", "HitRate",
                  "LifeStealRate", "AttackIncrease", "CriticalDamageRate", "Duration"}));
}

TEST_F(SkillJsonTest, TheWrittenTextOfOneSkill) {
    // Compact text is searched for pieces that span several members, so each match also fixes
    // their order and the form of each value between them.
    const std::string text = GlobalClass::SkillToJson(*SkillManager::Skills().At("5")).dump();
    // Whole floats keep ".0"; stated decimals come out as written; integers stay integers.
    EXPECT_NE(text.find(R"("SkillId":5,"BelongClass":"Bar","SkillName":"勇气突袭")"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("PrerequisiteSkillsId":null,"CurrentSkillLevel":0,"MasteryLevelSkills":10,)"
                        R"("MaximumLevelSkills":14,"CurrentCoolDown":0.0,"LevelEffects":{"10501":)"),
              std::string::npos)
        << text;
    // The row shows each form side by side: 15 stays an integer, the cost 17 gets ".0", the ratio
    // 0.335 has no stray digits from its float, and the damage type is the text "1", not a number.
    EXPECT_NE(text.find(R"("10502":{"SkillId":5,"RequiredLevel":15,"CharacterLevel":2,)"
                        R"("SkillDescription":"对单个目标造成33.5%物理伤害，降低目标57点护甲",)"
                        R"("SkillCooldownTime":8.2,"SkillCost":17.0,"AttackRange":1.0,"DamageType":"1",)"
                        R"("DamageRatio":0.335,"StunRate":0.0,)"),
              std::string::npos)
        << text;
}

// Skill 1 has no prerequisites and gives null, not an empty list; skill 6 gives one entry and
// skill 12 two. The entries are texts such as "3", although a skill's own id is a number.
TEST_F(SkillJsonTest, PrerequisitesAreAListOrNull) {
    struct Case {
        const char* key;
        Json expected;
    };
    for (const Case& c :
         {Case{"1", Json()}, Case{"6", Json::array({"3"})}, Case{"12", Json::array({"10", "11"})}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GlobalClass::SkillToJson(*SkillManager::Skills().At(c.key))["PrerequisiteSkillsId"],
                  c.expected);
    }
}

TEST_F(SkillJsonTest, EveryCatalogSkillReadsBackTheSame) {
    for (const auto& entry : SkillManager::Skills()) {
        SCOPED_TRACE(entry.key);
        // This is a copy, so the new level and cooldown don't reach the catalog that other tests
        // read.
        SkillData changed = *entry.value;
        // Values other than the defaults show whether the reader takes these members at all: a
        // missing integer reads as 0, which would hide a lost level. 2.5 has an exact float form,
        // so it can be compared directly.
        changed.CurrentSkillLevel = 7;
        changed.CurrentCoolDown = 2.5f;
        const Json written = GlobalClass::SkillToJson(changed);
        // Going through `dump` and `parse` tests the text as a file would hold it, including the
        // digits of each float, and not just the object in memory.
        const SkillPtr read =
            GlobalClass::SkillFromJson(Json::parse(written.dump()), "SkillList." + entry.key);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->CurrentSkillLevel, 7);
        EXPECT_EQ(read->CurrentCoolDown, 2.5f);
        EXPECT_EQ(read->PrerequisiteSkillsId, changed.PrerequisiteSkillsId);
        EXPECT_EQ(read->LevelEffects.Keys(), changed.LevelEffects.Keys());
        // Writing the skill again compares every member the form holds, including those in the
        // level rows that the checks above leave out.
        EXPECT_EQ(GlobalClass::SkillToJson(*read), written);
    }
}

// A null skill gives a null pointer without an error, whereas a list in the same place is refused
// in `WrongKindsNameTheirPath`.
TEST_F(SkillJsonTest, NullIsNoSkill) {
    EXPECT_EQ(GlobalClass::SkillFromJson(Json(), "UsableSkills.1"), nullptr);
}

TEST_F(SkillJsonTest, ReaderIgnoresCaseAndUnknownMembersAndDefaultsMissingOnes) {
    // The level is given as 2.0 and is accepted because it is whole; 1.5 for the same member is an
    // error. The row's `ArmorIncrease` is an integer that has to read into a float.
    const Json j = Json::parse(R"({"skillid": 3, "SKILLNAME": "铁壁防御", "Unknown": [1, 2],
        "currentskilllevel": 2.0, "prerequisiteSkillsId": [],
        "levelEffects": {"10302": {"characterlevel": 2, "ArmorIncrease": 50, "skillDescription": "提升自身50点护甲"}}})");
    const SkillPtr s = GlobalClass::SkillFromJson(j, "SkillList.3");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SkillId, 3);
    EXPECT_EQ(s->SkillName, "铁壁防御");
    EXPECT_EQ(s->CurrentSkillLevel, 2);
    EXPECT_EQ(s->BelongClass, "");
    EXPECT_EQ(s->MaximumLevelSkills, 0);
    ASSERT_TRUE(s->PrerequisiteSkillsId.has_value());  // an empty list is not the same as none
    EXPECT_TRUE(s->PrerequisiteSkillsId->empty());
    // Finding row 10302 by level 2 shows that its lower-case `characterlevel` was matched, so case
    // is ignored inside rows as well.
    const LevelEffect* row = SkillManager::LevelRow(*s, 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ArmorIncrease(), 50.f);
    EXPECT_EQ(row->SkillDescription(), "提升自身50点护甲");
    EXPECT_EQ(row->SkillCooldownTime(), 0.f);
    EXPECT_EQ(row->DamageType(), "");
}

// Null means something different for each kind: a text becomes empty, the prerequisites become
// absent, and the level rows become an empty map. A list in place of the rows is still an error.
TEST_F(SkillJsonTest, NullTextsAndNullRowsReadAsEmpty) {
    const SkillPtr s = GlobalClass::SkillFromJson(
        Json::parse(
            R"({"SkillId": 9, "SkillName": null, "PrerequisiteSkillsId": null, "LevelEffects": null})"),
        "s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SkillName, "");
    EXPECT_FALSE(s->PrerequisiteSkillsId.has_value());
    EXPECT_TRUE(s->LevelEffects.Empty());
}

TEST_F(SkillJsonTest, WrongKindsNameTheirPath) {
    struct Case {
        const char* name;
        const char* json;
        const char* path;
    };
    // Paths grow from the prefix given to the reader, with a dot before each member or row key,
    // down to `SkillList.4.LevelEffects.10401.DamageRatio`. A bad entry in the prerequisites names
    // the list, without an index.
    for (const Case& c : {
             Case{"not an object", R"([1, 2])", "SkillList.4"},
             Case{"text id", R"({"SkillId": "4"})", "SkillList.4.SkillId"},
             Case{"fractional level", R"({"CurrentSkillLevel": 1.5})", "SkillList.4.CurrentSkillLevel"},
             Case{"number name", R"({"SkillName": 4})", "SkillList.4.SkillName"},
             Case{"text cooldown", R"({"CurrentCoolDown": "0"})", "SkillList.4.CurrentCoolDown"},
             Case{"prerequisite number", R"({"PrerequisiteSkillsId": [3]})",
                  "SkillList.4.PrerequisiteSkillsId"},
             Case{"rows as a list", R"({"LevelEffects": []})", "SkillList.4.LevelEffects"},
             Case{"row not an object", R"({"LevelEffects": {"10401": 7}})", "SkillList.4.LevelEffects.10401"},
             Case{"row with text ratio", R"({"LevelEffects": {"10401": {"DamageRatio": "0.8"}}})",
                  "SkillList.4.LevelEffects.10401.DamageRatio"},
         }) {
        SCOPED_TRACE(c.name);
        try {
            GlobalClass::SkillFromJson(Json::parse(c.json), "SkillList.4");
            // Reached only when the reader accepts the value; the result itself is of no interest.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // `rfind` from position 0 matches only at the start of the message. The colon makes
            // the path exact: without it, `SkillList.4` would also accept an error about
            // `SkillList.4.SkillId`.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(c.path) + ":", 0), 0u) << e.what();
        }
    }
}

TEST_F(SkillJsonTest, RowRoundTripKeepsEveryValue) {
    // The floats from `ArmorIncrease` to `Duration` run from 1 to 9, all different, so a reader
    // that swaps two of them changes the rewritten object.
    const LevelEffect original(7, 29, 14, "对4个目标造成62%伤害，有47.5%机率眩晕目标3秒", 10, 20, 4, "1",
                               0.62f, 0.475f, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Json j = GlobalClass::LevelEffectToJson(original);
    const LevelEffect read = GlobalClass::LevelEffectFromJson(Json::parse(j.dump()), "row");
    EXPECT_EQ(GlobalClass::LevelEffectToJson(read), j);
    // These two read the values through the accessors, which a comparison of two written objects
    // alone doesn't do.
    EXPECT_EQ(read.StunRate(), 0.475f);
    EXPECT_EQ(read.Duration(), 9.f);
}

TEST_F(SkillJsonTest, TheConsoleViewShowsTheCatalogInTheSaveForm) {
    // Registration has to come before the lookup, which finds a record by its name in the global
    // registry.
    GlobalClass::RegisterConsoleRecords();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("SkillManager");
    ASSERT_NE(info, nullptr);
    const Json view = info->view();
    ASSERT_EQ(view["Skills"].size(), 12u);
    EXPECT_EQ(view["Skills"]["7"], GlobalClass::SkillToJson(*SkillManager::Skills().At("7")));
    EXPECT_EQ(view["SkillIconList"]["7"], Json::parse(R"({"SkillId": 7, "SkillIcon": null})"));
    // The operation is called with no object and its arguments as a list of JSON values; its
    // result must equal that of the direct call.
    const Json location = info->FindOperation("IconLocation")->CallJson(nullptr, {Json(7)});
    EXPECT_EQ(location, SkillManager::IconLocation(7));
}

}  // namespace
