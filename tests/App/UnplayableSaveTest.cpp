// Saves the game could not play are refused alike by `save check`, by `save encode` and by the
// game's own load, naming the member; the saves the game itself writes at the edges of those rules
// (a hero teleported above its opened areas, more usable skills than the screens have slots, the
// last skill level) go through all three.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "App/ToolCommands.h"
#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/PlayerSaveData.h"
#include "SaveToolRun.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::HeroWorld;
using platform::Json;
using savetooltest::Result;
using savetooltest::RunTool;
using savetooltest::Slot;
using ::testing::HasSubstr;

// What each of the three ways says of a document: "" when it takes it, else its message.
struct Verdicts {
    std::string check;
    std::string encode;
    std::string load;
};

class UnplayableSaveTest : public HeroWorld {
protected:
    // A new hero of the game's own making, as the tools print it.
    Json NewHeroDocument() {
        NewHero(1);
        return platform::ParseJson(PlayerSaveData::DecryptSaveFile(SlotFile(1)));
    }

    Verdicts ThroughAllThree(const std::string& text) {
        Verdicts v;
        // A file holding the text as it is, as a hand edit or an old tool would leave it.
        PlayerSaveData::WriteSaveFile(SlotFile(3), text);
        const Result check = RunTool(Slot("check", 3));
        v.check = check.code == 0 ? "" : check.err;

        app::SaveCommandOptions encode = Slot("encode", 4);
        encode.json = "-";
        fs::remove(SlotFile(4));
        const Result encoded = RunTool(encode, text);
        v.encode = encoded.code == 0 ? "" : encoded.err;
        EXPECT_EQ(fs::exists(SlotFile(4)), encoded.code == 0) << "a refused text is never written";

        GlobalData::SaveIndex() = 3;
        try {
            PlayerData::LoadPlayerData(3);
        } catch (const engine::DataError& e) {
            v.load = e.what();
        }
        return v;
    }
};

TEST_F(UnplayableSaveTest, WhatTheGameCouldNotPlayIsRefusedByCheckEncodeAndTheLoad) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* reason;
    };
    const auto skillLevel = [](const char* map, int level) {
        return [map, level](Json& d) {
            if (d[map].empty()) d[map]["3"] = d["SkillList"]["3"];
            d[map]["3"]["CurrentSkillLevel"] = level;
        };
    };
    const Case cases[] = {
        {"area 0", [](Json& d) { d["currentArea"] = 0; },
         "currentArea: 0 is not an area of the map catalog (1 to 6)"},
        {"area -1", [](Json& d) { d["currentArea"] = -1; },
         "currentArea: -1 is not an area of the map catalog"},
        {"area 999", [](Json& d) { d["currentArea"] = 999; },
         "currentArea: 999 is not an area of the map catalog"},
        {"area 7, past the catalog", [](Json& d) { d["currentArea"] = 7; },
         "currentArea: 7 is not an area of the map catalog"},
        {"no area", [](Json& d) { d.erase("currentArea"); },
         "currentArea: missing, and its default 0 is not an area of the map catalog"},
        {"no area opened", [](Json& d) { d["allowArea"] = 0; },
         "allowArea: 0 is not an area the bosses open (1 to 5)"},
        {"area 6 opened", [](Json& d) { d["allowArea"] = 6; }, "allowArea: 6 is not an area the bosses open"},
        {"area 99 opened", [](Json& d) { d["allowArea"] = 99; },
         "allowArea: 99 is not an area the bosses open"},
        {"a learned skill at the int limit", skillLevel("SkillList", INT_MAX),
         "SkillList.3.CurrentSkillLevel: 2147483647 is not a level of the skill's level table (0 to 14)"},
        {"a usable skill past its last row", skillLevel("UsableSkills", 15),
         "UsableSkills.3.CurrentSkillLevel: 15 is not a level of the skill's level table"},
        {"a negative skill level", skillLevel("SkillList", -1),
         "SkillList.3.CurrentSkillLevel: -1 is not a level of the skill's level table"},
        {"learning allowed past the rows", [](Json& d) { d["SkillList"]["5"]["MaximumLevelSkills"] = 20; },
         "SkillList.5.MaximumLevelSkills: 20 is not a level of the skill's level table"},
        {"no equipment slots", [](Json& d) { d.erase("EquippedItems"); },
         "EquippedItems.0: missing: a hero has the 9 equipment slots \"0\" to \"8\""},
        {"equipment slots of null", [](Json& d) { d["EquippedItems"] = nullptr; },
         "EquippedItems.0: missing"},
        {"a ring slot missing", [](Json& d) { d["EquippedItems"].erase("5"); }, "EquippedItems.5: missing"},
    };
    const Json hero = NewHeroDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = hero;
        c.edit(document);
        const Verdicts v = ThroughAllThree(document.dump());
        EXPECT_THAT(v.check, HasSubstr("playerdata_3.sav: " + std::string(c.reason)));
        EXPECT_THAT(v.encode, HasSubstr("<stdin>: " + std::string(c.reason)));
        EXPECT_THAT(v.load, HasSubstr("playerdata_3.sav: " + std::string(c.reason)));
    }
}

TEST_F(UnplayableSaveTest, TheEdgesOfThoseRulesAreSavesTheGameMakesAndAllThreeTakeThem) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
    };
    const Case cases[] = {
        {"a new hero", [](Json&) {}},
        {"the last area, not opened", [](Json& d) { d["currentArea"] = 6; }},
        {"every area the bosses open", [](Json& d) { d["allowArea"] = 5; }},
        {"the last skill level",
         [](Json& d) {
             d["SkillList"]["3"]["CurrentSkillLevel"] = 14;
             d["UsableSkills"]["3"] = d["SkillList"]["3"];
         }},
        {"every skill usable",
         [](Json& d) {
             for (const auto& [key, skill] : d["SkillList"].items())
                 d["UsableSkills"][key] = skill;
         }},
        {"null in a slot", [](Json& d) { d["EquippedItems"]["7"] = nullptr; }},
    };
    const Json hero = NewHeroDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = hero;
        c.edit(document);
        const Verdicts v = ThroughAllThree(document.dump());
        EXPECT_EQ(v.check, "");
        EXPECT_EQ(v.encode, "");
        EXPECT_EQ(v.load, "");
    }
}

TEST_F(UnplayableSaveTest, AHeroTheTeleporterMovedAboveItsOpenedAreasIsSavedAndLoads) {
    // The teleporter offers all six areas whatever is open and saves where the hero went, so an area
    // above the opened ones is the game's own save, not a damaged one.
    NewHero(1);
    ASSERT_EQ(PlayerData::AllowArea(), 1);
    PlayerData::ChangeArea(6);
    PlayerData::SavePlayerData();
    EXPECT_EQ(RunTool(Slot("check", 1)).code, 0);
    Relaunch();
    NewHero(1);
    EXPECT_EQ(PlayerData::CurrentArea(), 6);
    EXPECT_EQ(PlayerData::AllowArea(), 1);
}

TEST_F(UnplayableSaveTest, MoreUsableSkillsThanTheScreensShowAreSavedAndLoad) {
    // Making a skill usable checks no count: the fight and the skill screen use as many as they have
    // slots, so five or six usable skills are the game's own save.
    NewHero(1);
    for (int skill = 1; skill <= 6; ++skill)
        PlayerData::UpdateUsableSkill(skill, "1");
    PlayerData::SavePlayerData();
    EXPECT_EQ(RunTool(Slot("check", 1)).code, 0);
    Relaunch();
    NewHero(1);
    EXPECT_EQ(PlayerData::UsableSkills().Size(), 6u);
}

TEST_F(UnplayableSaveTest, TheGameDoesNotWriteAHeroItsNextLoadWouldRefuse) {
    NewHero(1);
    const std::vector<std::uint8_t> before = FileBytes(SlotFile(1));
    PlayerData::ChangeArea(0);
    EXPECT_THAT([] { PlayerData::SavePlayerData(); },
                ::testing::ThrowsMessage<engine::DataError>(HasSubstr(
                    "cannot write the save document: currentArea: 0 is not an area of the map catalog")));
    EXPECT_EQ(FileBytes(SlotFile(1)), before);
}

}  // namespace
