// The world's catalogs as the data export writes them: one object per row in catalog order, the
// key first for the skills, every field under its own name, skills in the save file's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Game/WorldCatalogExport.h"
#include "Save/SkillJson.h"

namespace {

using GlobalClass::ExportWorldCatalog;
using platform::Json;

// Asks ExportWorldCatalog for a catalog by name and checks the JSON it returns against fixed row
// counts, member orders, sample rows and the live skill catalog. The fixture seeds the engine's
// random generator before each test, so each starts from the same state. Three tests read known
// catalogs; the last passes names that must be refused and inspects the DataError.
class WorldExportTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(23); }
};

// Keeps the order in which the object iterates, so comparing the result with a list fails on a
// swapped field as well as on a missing or extra one.
std::vector<std::string> MemberNames(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

TEST_F(WorldExportTest, EachCatalogInOrderWithItsFieldNames) {
    struct Case {
        const char* which;
        std::size_t rows;
        std::vector<std::string> members;
        // Compared with the text of dump(), so it also fixes types: MapType is the string "0"
        // while Level is the bare number 100.
        const char* firstRow;
    };
    for (
        const Case& c : {
            Case{
                "maps",
                54,
                {"MapId", "MapName", "MapType", "Level", "Area", "IncludeSpecial", "IncludeBoss"},
                R"({"MapId":1,"MapName":"幽暗哨所","MapType":"0","Level":100,"Area":1,"IncludeSpecial":false,"IncludeBoss":false})"},
            Case{
                "monsters",
                56,
                {"MonsterId", "MonsterName", "MonsterLevel", "Category", "BelongArea", "BelongMap",
                 "MonsterExperience", "MonsterLife", "MonsterAttack", "MonsterDefense"},
                R"({"MonsterId":11,"MonsterName":"塔拉戈斯 - 深渊之主","MonsterLevel":10,"Category":0,"BelongArea":1,"BelongMap":9,"MonsterExperience":1260,"MonsterLife":469,"MonsterAttack":31,"MonsterDefense":30})"},
            Case{"npcs",
                 19,
                 {"NpcId", "NpcName", "NpcType", "BelongArea"},
                 R"({"NpcId":1,"NpcName":"阿尔德林","NpcType":1,"BelongArea":1})"},
        }) {
        SCOPED_TRACE(c.which);
        const Json rows = ExportWorldCatalog(c.which);
        ASSERT_TRUE(rows.is_array());
        // Fatal, because rows[0] below needs a row to exist; a failure here ends the test, and
        // later catalogs go unchecked.
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[0].dump(), c.firstRow);
        for (const Json& row : rows)
            EXPECT_EQ(MemberNames(row), c.members);
    }
    EXPECT_EQ(ExportWorldCatalog("maps")[51]["MapName"], "混沌狂潮");
    EXPECT_EQ(ExportWorldCatalog("maps")[51]["MapId"], 52);
    // Ids are not positions: the last monster, at index 55, has id 61, and the last NPC, at index
    // 18, has id 101.
    EXPECT_EQ(ExportWorldCatalog("monsters")[55]["MonsterId"], 61);
    EXPECT_EQ(ExportWorldCatalog("npcs")[18]["NpcId"], 101);
}

TEST_F(WorldExportTest, SkillsCarryTheirKeyFirstAndTheirRowsInTheSaveForm) {
    const Json rows = ExportWorldCatalog("skills");
    ASSERT_EQ(rows.size(), 12u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(row.begin().key(), "key");
        // Keys are strings and ids are numbers, both counted from 1: row 0 has key "1" and SkillId
        // 1, row 11 has "12" and 12.
        EXPECT_EQ(row["key"], std::to_string(i + 1));
        EXPECT_EQ(row["SkillId"], static_cast<int>(i + 1));
        EXPECT_EQ(row["LevelEffects"].size(), 14u);
        // Without its key the row is the skill exactly as a save file holds it.
        Json skill = row;
        skill.erase("key");
        // The skill is looked up by the row's own key, so a row exported under another skill's key
        // fails here.
        EXPECT_EQ(skill, GlobalClass::SkillToJson(*SkillManager::Skills().At(row["key"].get<std::string>())));
    }
    EXPECT_EQ(rows[4]["LevelEffects"]["10502"]["SkillDescription"],
              "对单个目标造成33.5%物理伤害，降低目标57点护甲");
    // Checks the printed text, since a float widened to double would come out as
    // 8.199999809265137.
    EXPECT_EQ(rows[4]["LevelEffects"]["10502"]["SkillCooldownTime"].dump(), "8.2");
    EXPECT_EQ(rows[11]["PrerequisiteSkillsId"], Json::array({"10", "11"}));
}

TEST_F(WorldExportTest, TheExportShowsTheCatalogNotTheWorldsSelections) {
    // Encounter lists and selections are not catalogs; the export of monsters is always the 56 rows.
    const Json before = ExportWorldCatalog("monsters");
    GlobalClass::ExportWorldCatalog("npcs");
    EXPECT_EQ(ExportWorldCatalog("monsters"), before);
}

TEST_F(WorldExportTest, AnUnknownCatalogIsAnErrorListingTheKnownOnes) {
    // Names match whole and by case: "Skills" differs from a known name in one capital, "map" in a
    // missing letter.
    for (const char* which : {"", "Skills", "potions", "map"}) {
        SCOPED_TRACE(which);
        try {
            ExportWorldCatalog(which);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            const std::string message = e.what();
            // The quotes matter for the empty name: a bare empty string is found in any message,
            // while a pair of quotes has to be there.
            EXPECT_NE(message.find(std::string("\"") + which + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("skills, maps, monsters and npcs"), std::string::npos) << message;
        }
    }
}

}  // namespace
