// The save text's writer and reader against the JSON trees of the same member lists: the writer's
// text is byte for byte the tree's dump (floats of some magnitudes aside, written shorter), both
// readers take every document alike, texts written by either come back whole, and what JSON cannot
// hold is refused before a file is touched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::ReadSaveText;
using GlobalClass::SaveRecordFromJson;
using GlobalClass::SaveRecordToJson;
using GlobalClass::WriteSaveText;
using herotest::Affix;
using herotest::HeroWorld;
using herotest::IdOf;
using platform::Json;
using ::testing::HasSubstr;
using Record = PlayerSaveData::PlayerData;

std::string FormFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "(no DataError)";
}

// The nine equipment slots a hero needs, empty but for those given.
std::string Slots(std::initializer_list<std::pair<int, const char*>> given = {}) {
    std::string text = R"("EquippedItems":{)";
    for (int slot = 0; slot < 9; ++slot) {
        const char* item = "{}";
        for (const auto& [at, what] : given)
            if (at == slot) item = what;
        text += (slot ? ",\"" : "\"") + std::to_string(slot) + "\":" + item;
    }
    return text + "}";
}

// `document` with what every hero the game can play has besides its level: an area to stand in, an
// opened one, and (unless the document gives them) the equipment slots.
std::string Playable(std::string_view document, bool addSlots = true) {
    std::string members = R"("currentArea":1,"allowArea":1,)";
    if (addSlots) members += Slots() + ",";
    return "{" + members + std::string(document.substr(1));
}

class SaveFormTest : public HeroWorld {
protected:
    // A new hero's record with something of everything added: affixed gear in the slots, one record
    // of every item class, the whole equipment catalog with catalog affixes and the potions, pets,
    // learned and usable skills, and texts that need escaping.
    Record RichRecord() {
        NewHero(1);
        Record r = PlayerSaveData::ReadSaveFile(SlotFile(1));
        r.playerName = "名字 \"引号\" \\ 斜杠/\n换行\t\b\f\r\x01\x1f\x7f";
        r.coins = -17;
        r.strength = 31.5f;
        r.life = 0.1f;
        r.mana = 1.0e-5f;
        r.petDataList = {{7, "小狼", "wolf", 3}, {8, std::nullopt, std::nullopt, 0}};
        r.playerOtherInfo.GameVersion = "1.0.3";
        r.playerDetail.LeftMaxAttack = 12.75f;
        r.playerDetail.CharRPD = 4;
        r.RemainingSkillPoints = 3;

        auto sword = herotest::Blade(11, "精良 长剑", 1.25f, 4, 12);
        sword->itemCurrentDurability = 17.5f;
        sword->EquipmentAffixes.Add("0", Affix("Str", 2));
        sword->EquipmentAffixes.Add("1", Affix("FirD", 1.5f, 7));
        sword->EquipmentAffixes.At("1").UnavailableEquipments = std::vector<std::string>{"Ring", "Belt"};
        sword->EquipmentAffixes.Add("2", Affix("Dex", -1));
        sword->EquipmentAffixes.At("2").UnavailableEquipments = std::vector<std::string>{};
        r.EquippedItems.Set("0", sword);
        r.EquippedItems.Set("1", herotest::Shield(12, 6, 0.25f));

        int id = 100;
        for (const std::string_view name : ItemClassNames()) {
            ItemPtr item = MakeItemOfClass(name);
            item->itemId = IdOf(id++);
            item->itemName = std::string(name);
            r.Warehouses.Set(std::to_string(r.Warehouses.Size()), item);
        }
        r.Warehouses.Set("99", nullptr);

        const auto& affixes = GlobalData::EquipmentAffixInfo();
        std::size_t n = 0;
        for (const auto& entry : GlobalData::EquipmentDictionary()) {
            ItemPtr item = entry.value->Clone();
            item->itemId = IdOf(1000 + static_cast<int>(n));
            auto& equipment = dynamic_cast<Equipment&>(*item);
            for (std::size_t a = 0; a < n % 4; ++a) {
                EquipmentAffix affix = affixes.Nth((n * 7 + a * 13) % affixes.Size()).value;
                affix.CurrentLowerValue = affix.MinLowerLimit + 0.5f;
                equipment.EquipmentAffixes.Add(std::to_string(a), affix);
            }
            r.backpackManager.Set(std::to_string(n++), item);
        }
        for (const auto& entry : GlobalData::PotionDictionary()) {
            ItemPtr item = entry.value->Clone();
            item->itemId = IdOf(5000 + static_cast<int>(n));
            item->itemNum = 3;
            r.backpackManager.Set(std::to_string(n++), item);
        }

        int level = 1;
        for (const auto& entry : r.SkillList) {
            entry.value->CurrentSkillLevel = level++ % 15;
            entry.value->CurrentCoolDown = 0.5f * static_cast<float>(level);
        }
        r.UsableSkills.Set("1", r.SkillList.At("1"));
        r.UsableSkills.Set("4", r.SkillList.At("4"));
        r.UsableSkills.Set("7", nullptr);
        return r;
    }
};

// The record as a tree: floats compare as values, so two records are the same hero when these match.
Json Tree(const Record& r) {
    return SaveRecordToJson(r, "Gloomhold");
}

// ---- the writer ----------------------------------------------------------------------------

TEST_F(SaveFormTest, TheTextIsTheTreeDumpByteForByte) {
    const Record record = RichRecord();
    for (const char* module : {"Gloomhold", "Odd \"Build\" \\ 版本"}) {
        SCOPED_TRACE(module);
        const std::string text = WriteSaveText(record, module);
        EXPECT_EQ(text, SaveRecordToJson(record, module).dump());
    }
}

TEST_F(SaveFormTest, FloatsAreTheShortestTextThatReadsBack) {
    // The tree library writes an exponent above six integer digits and never below 1e-4; the
    // shortest text sometimes takes the other form. Both texts read back to the same float.
    struct Case {
        const char* name;
        float value;
        const char* text;
        const char* treeText;
    };
    const Case cases[] = {
        {"whole", 30.0f, "30.0", "30.0"},
        {"fraction", 1.5f, "1.5", "1.5"},
        {"no exact binary form", 0.1f, "0.1", "0.1"},
        {"negative zero", -0.0f, "-0.0", "-0.0"},
        {"six digits", 123456.0f, "123456.0", "123456.0"},
        {"one digit and five zeros", 100000.0f, "1e+05", "100000.0"},
        {"seven digits", 1234567.0f, "1234567.0", "1.234567e+06"},
        {"a million", 1.0e6f, "1e+06", "1e+06"},
        {"a ten thousandth", 1.0e-4f, "1e-04", "0.0001"},
        {"a thousandth", 1.0e-3f, "0.001", "0.001"},
        {"small", 1.25e-7f, "1.25e-07", "1.25e-07"},
        {"largest", std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
        {"smallest", std::numeric_limits<float>::denorm_min(), "1e-45", "1e-45"},
    };
    NewHero(1);
    Record record = PlayerSaveData::ReadSaveFile(SlotFile(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.strength = c.value;
        const std::string text = WriteSaveText(record, "Gloomhold");
        EXPECT_THAT(text, HasSubstr(std::string("\"strength\":") + c.text + ","));
        const std::string treeText = SaveRecordToJson(record, "Gloomhold").dump();
        EXPECT_THAT(treeText, HasSubstr(std::string("\"strength\":") + c.treeText + ","));
        for (const std::string& written : {text, treeText}) {
            const float back = ReadSaveText(written).strength;
            EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << back;
        }
    }
}

TEST_F(SaveFormTest, WhatJsonCannotHoldIsRefusedNamingTheMember) {
    struct Case {
        const char* name;
        std::function<void(Record&)> spoil;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"NaN", [&](Record& r) { r.strength = nan; }, "strength: JSON cannot hold NaN"},
        {"infinity", [&](Record& r) { r.playerDetail.BascMana = infinity; },
         "playerDetail.BascMana: JSON cannot hold an infinity"},
        {"negative infinity in an affix",
         [&](Record& r) {
             std::dynamic_pointer_cast<Equipment>(r.backpackManager.At("0"))
                 ->EquipmentAffixes.Add("9", Affix("Str", -infinity));
         },
         "backpackManager.0.EquipmentAffixes.9.CurrentLowerValue: JSON cannot hold an infinity"},
        {"a skill", [&](Record& r) { r.SkillList.At("2")->CurrentCoolDown = nan; },
         "SkillList.2.CurrentCoolDown: JSON cannot hold NaN"},
        {"a byte that starts nothing", [](Record& r) { r.playerName = "abc\xFF"; },
         "playerName: the text is not valid UTF-8"},
        {"an overlong form", [](Record& r) { r.petDataList.emplace_back(1, "\xC0\xAF", "wolf", 1); },
         "petDataList.2.name: the text is not valid UTF-8"},
        {"a lone surrogate",
         [](Record& r) {
             r.SkillList.At("3")->PrerequisiteSkillsId = std::vector<std::string>{"1", "\xED\xA0\x80"};
         },
         "SkillList.3.PrerequisiteSkillsId.1: the text is not valid UTF-8"},
        {"a cut-off character", [](Record& r) { r.Warehouses.Set("\xE5\x90", nullptr); },
         "Warehouses: a key is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record = RichRecord();
        c.spoil(record);
        EXPECT_EQ(FormFailure([&] { WriteSaveText(record, "Gloomhold"); }), c.message);
    }
}

TEST_F(SaveFormTest, ASaveThatCannotBeWrittenLeavesThePreviousFile) {
    NewHero(1);
    const std::vector<std::uint8_t> before = FileBytes(SlotFile(1));
    auto sword = herotest::Blade(11, "短剑", std::numeric_limits<float>::quiet_NaN(), 1, 2);
    PlayerData::AddBackpackManager(sword);
    const std::string message = FormFailure([] { PlayerData::SavePlayerData(); });
    EXPECT_THAT(message, HasSubstr(SlotFile(1) + ": cannot write the save document: "));
    EXPECT_THAT(message, HasSubstr("backpackManager.0.attackSpeed: JSON cannot hold NaN"));
    EXPECT_EQ(FileBytes(SlotFile(1)), before);
    EXPECT_FALSE(platform::FileExists(SlotFile(1) + ".bak"));
}

// ---- round trips ---------------------------------------------------------------------------

TEST_F(SaveFormTest, EveryRecordComesBackFromTheText) {
    const Record record = RichRecord();
    const std::string text = WriteSaveText(record, "Gloomhold");
    const Record back = ReadSaveText(text);
    EXPECT_EQ(Tree(back), Tree(record));
    EXPECT_EQ(WriteSaveText(back, "Gloomhold"), text);

    // Classes, shared skills and empty entries, which the trees alone would not show.
    ASSERT_EQ(back.Warehouses.Size(), record.Warehouses.Size());
    for (const auto& e : record.Warehouses) {
        SCOPED_TRACE(e.key);
        const ItemPtr& read = back.Warehouses.At(e.key);
        ASSERT_EQ(read == nullptr, e.value == nullptr);
        if (read) {
            EXPECT_EQ(read->ClassName(), e.value->ClassName());
        }
    }
    EXPECT_EQ(back.playerName, record.playerName);
    EXPECT_EQ(back.EquippedItems.At("1")->ClassName(), "ArmorShield");
    EXPECT_EQ(back.UsableSkills.At("7"), nullptr);
    const EquipmentAffix& affix = back.EquippedItems.At("0")->EquipmentAffixes.At("2");
    ASSERT_TRUE(affix.UnavailableEquipments.has_value());
    EXPECT_TRUE(affix.UnavailableEquipments->empty());
    EXPECT_EQ(back.playerOtherInfo.LastdateTime, record.playerOtherInfo.LastdateTime);
    EXPECT_EQ(back.playerOtherInfo.LastdateTime.offsetMinutes,
              record.playerOtherInfo.LastdateTime.offsetMinutes);
}

TEST_F(SaveFormTest, BothReadersBuildTheSameRecordFromEitherWritersText) {
    const Record record = RichRecord();
    for (const std::string& text : {WriteSaveText(record, "Gloomhold"), Tree(record).dump()}) {
        EXPECT_EQ(Tree(ReadSaveText(text)), Tree(record));
        EXPECT_EQ(Tree(SaveRecordFromJson(platform::ParseJson(text))), Tree(record));
    }
}

TEST_F(SaveFormTest, EveryDerivedAttributeHasItsOwnMember) {
    // Each field gets a value no other has; a field missing from the list, or read into another
    // one, comes back different.
    constexpr std::size_t kFields = sizeof(GlobalClass::PlayerDetail) / sizeof(float);
    std::array<std::uint32_t, kFields> words{};
    for (std::size_t i = 0; i < kFields; ++i)
        words[i] = static_cast<std::uint32_t>(i + 1);  // as an int: i + 1; as a float: a tiny denormal
    Record record = ReadSaveText(Playable(R"({"level":1})"));
    record.playerDetail = std::bit_cast<GlobalClass::PlayerDetail>(words);
    const Record back = ReadSaveText(WriteSaveText(record, "Gloomhold"));
    EXPECT_EQ(std::bit_cast<decltype(words)>(back.playerDetail), words);
    EXPECT_EQ(Tree(record)["playerDetail"].size(), kFields);
}

// ---- reading -------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    const char* error;  // nullptr: the document reads, and `check` looks at the record
    std::function<void(const Record&)> check;
    // Only the text shows a name given twice: a JSON tree keeps one value per name (the last). Its
    // parser refuses a number beyond a float by itself.
    bool textOnly = false;
};

// What both readers must do with a document; every case runs through the text and through a tree.
const ReadCase kReadCases[] = {
    {"letter case ignored",
     Playable(R"({"LEVEL":3,"PlayerName":"甲","backpackmanager":{"0":{"$type":"Potion, G","ITEMNUM":4}}})"),
     nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.level, 3);
         EXPECT_EQ(r.playerName, "甲");
         EXPECT_EQ(r.backpackManager.At("0")->itemNum, 4);
     }},
    {"a member in two letter cases, the exact one after",
     R"({"LEVEL":3,"level":4})",
     "level: given twice in one object (as \"LEVEL\" and \"level\")",
     {}},
    {"a member in two letter cases, the exact one before",
     R"({"level":4,"LEVEL":3})",
     "level: given twice in one object (as \"level\" and \"LEVEL\")",
     {}},
    {"a member in two other letter cases",
     R"({"playerDetail":{"bascstr":5,"BASCSTR":6},"level":1})",
     "playerDetail.BascStr: given twice in one object",
     {}},
    {"any member order, the tag first",
     Playable(
         R"({"coins":7,)" +
             Slots({{0, R"({"$type":"Sword, G","OneHandMaxDamage":9,"attackSpeed":1.5,"itemName":"剑"})"}}) +
             R"(,"level":2})",
         false),
     nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.coins, 7);
         EXPECT_EQ(r.level, 2);
         const auto& sword = dynamic_cast<const Sword&>(*r.EquippedItems.At("0"));
         EXPECT_EQ(sword.OneHandMaxDamage, 9);
         EXPECT_EQ(sword.attackSpeed, 1.5f);
         EXPECT_EQ(sword.itemName, "剑");
     }},
    {"missing members keep their defaults", Playable(R"({"level":1})"), nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.playerName, "");
         EXPECT_TRUE(r.backpackManager.Empty());
         EXPECT_EQ(r.playerOtherInfo.TrialTowerTimes, 0);
         EXPECT_FALSE(r.playerOtherInfo.GameVersion.has_value());
     }},
    {"unknown members are ignored",
     Playable(R"({"shine":[1,{"a":2}],"level":2,"backpackManager":{"0":{"$type":"Ring, G","glow":true}}})"),
     nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.level, 2);
         EXPECT_EQ(r.backpackManager.At("0")->ClassName(), "Ring");
     }},
    {"null leaves the default",
     Playable(
         R"({"level":1,"coins":null,"playerName":null,"playerDetail":null,"petDataList":null,"SkillList":null})"),
     nullptr, [](const Record& r) { EXPECT_EQ(r.coins, 0); }},
    {"null entries of maps", Playable(R"({"level":1,"backpackManager":{"0":null},"SkillList":{"1":null}})"),
     nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.backpackManager.At("0"), nullptr);
         EXPECT_EQ(r.SkillList.At("1"), nullptr);
     }},
    {"whole numbers written as floats", Playable(R"({"level":3.0,"coins":-2.0})"), nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.level, 3);
         EXPECT_EQ(r.coins, -2);
     }},
    {"integers into floats", Playable(R"({"level":1,"strength":30,"life":-4})"), nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.strength, 30.0f);
         EXPECT_EQ(r.life, -4.0f);
     }},
    {"the ends of the 32-bit range", Playable(R"({"level":1,"coins":2147483647,"diamonds":-2147483648})"),
     nullptr,
     [](const Record& r) {
         EXPECT_EQ(r.coins, 2147483647);
         EXPECT_EQ(r.diamonds, -2147483647 - 1);
     }},
    {"a tag with another module and spaces",
     Playable(R"({"level":1,"Warehouses":{"0":{"$type":" Belt ,Other.Module","CheckeredBelt":4}}})"), nullptr,
     [](const Record& r) { EXPECT_EQ(dynamic_cast<const Belt&>(*r.Warehouses.At("0")).CheckeredBelt, 4); }},
    {"an untagged slot is plain equipment",
     Playable(R"({"level":1,)" + Slots({{3, R"({"itemName":null,"itemLevel":0})"}}) + "}", false), nullptr,
     [](const Record& r) { EXPECT_EQ(r.EquippedItems.At("3")->ClassName(), "Equipment"); }},
    {"pictures are never read",
     Playable(R"({"level":1,"backpackManager":{"0":{"$type":"Potion, G","itemIcon":{"w":1}}}})"), nullptr,
     [](const Record& r) { EXPECT_EQ(r.backpackManager.At("0")->itemIcon, nullptr); }},
    {"an exclusion list of null, none or some",
     Playable(
         R"({"level":1,"backpackManager":{"0":{"$type":"Ring, G","EquipmentAffixes":{"0":{"UnavailableEquipments":null},)"
         R"("1":{"UnavailableEquipments":[]},"2":{"UnavailableEquipments":["Belt"]}}}}})"),
     nullptr,
     [](const Record& r) {
         const auto& affixes =
             std::dynamic_pointer_cast<Equipment>(r.backpackManager.At("0"))->EquipmentAffixes;
         EXPECT_FALSE(affixes.At("0").UnavailableEquipments.has_value());
         EXPECT_EQ(affixes.At("1").UnavailableEquipments, std::vector<std::string>{});
         EXPECT_EQ(affixes.At("2").UnavailableEquipments, std::vector<std::string>{"Belt"});
     }},
    {"pets, dates and identifiers",
     Playable(
         R"({"level":1,"petDataList":[{"ID":7,"name":"小狼"}],"playerOtherInfo":{"LastdateTime":"2026-01-15T00:00:00+08:00"},)"
         R"("backpackManager":{"0":{"$type":"Potion, G","itemId":"0A000000-0000-0000-0000-00000000005A"}}})"),
     nullptr,
     [](const Record& r) {
         ASSERT_EQ(r.petDataList.size(), 1u);
         EXPECT_EQ(r.petDataList[0].id, 7);
         EXPECT_EQ(r.petDataList[0].name, "小狼");
         EXPECT_FALSE(r.petDataList[0].type.has_value());
         EXPECT_EQ(r.playerOtherInfo.LastdateTime.ToIso8601(), "2026-01-15T00:00:00+08:00");
         EXPECT_EQ(r.backpackManager.At("0")->itemId, IdOf(10));
     }},
    {"a level row",
     Playable(
         R"({"level":1,"SkillList":{"3":{"SkillId":3,"LevelEffects":{"10302":{"CharacterLevel":2,"DamageRatio":0.35}}}}})"),
     nullptr,
     [](const Record& r) {
         const LevelEffect& row = r.SkillList.At("3")->LevelEffects.At("10302");
         EXPECT_EQ(row.CharacterLevel(), 2);
         EXPECT_EQ(row.DamageRatio(), 0.35f);
     }},

    {"a fraction where a whole number belongs",
     R"({"level":3.5})",
     "level: must be a whole number, found 3.5",
     {}},
    {"above the 32-bit range", R"({"coins":2147483648})", "coins: out of range for a 32-bit integer", {}},
    {"below the 32-bit range", R"({"coins":-2147483649})", "coins: out of range for a 32-bit integer", {}},
    {"beyond the signed 64-bit range",
     R"({"coins":18446744073709551615})",
     "coins: out of range for a 32-bit integer",
     {}},
    {"a text where a number belongs",
     R"({"petDataList":[{"id":"x"}]})",
     "petDataList.0.id: must be a whole number, found \"x\"",
     {}},
    {"a list where a text belongs",
     R"({"playerName":[1,"a"]})",
     "playerName: must be a text, found [1,\"a\"]",
     {}},
    {"a tag after another member",
     R"({"backpackManager":{"0":{"itemName":"x","$type":"Sword, G"}}})",
     "backpackManager.0.$type: must be the first member of its object",
     {}},
    {"a tag that is not a text",
     R"({"backpackManager":{"0":{"$type":7}}})",
     "backpackManager.0.$type: must be a text",
     {}},
    {"an unknown class",
     R"({"backpackManager":{"3":{"$type":"Foo, Gloomhold","itemNum":1}}})",
     "backpackManager.3.$type: unknown class \"Foo\"",
     {}},
    {"a class that cannot stand in a slot",
     R"({"EquippedItems":{"2":{"$type":"Potion, Gloomhold"}}})",
     "EquippedItems.2.$type: a Potion cannot stand where Equipment is declared",
     {}},
    {"an item that is not an object",
     R"({"Warehouses":{"5":[]}})",
     "Warehouses.5: must be an object, found array",
     {}},
    {"a map that is a list",
     R"({"backpackManager":[]})",
     "backpackManager: must be an object of items, found array",
     {}},
    {"pets that are not a list",
     R"({"petDataList":{}})",
     "petDataList: must be a list of pets, found object",
     {}},
    {"a pet that is null", R"({"petDataList":[null]})", "petDataList.0: must be an object, found null", {}},
    {"a date that is a number",
     R"({"playerOtherInfo":{"LastdateTime":5}})",
     "playerOtherInfo.LastdateTime: must be a date text, found 5",
     {}},
    {"an identifier that is not one",
     R"({"backpackManager":{"0":{"$type":"Potion, G","itemId":"xyz"}}})",
     "backpackManager.0.itemId: not a GUID",
     {}},
    {"a level row value of the wrong kind",
     R"({"SkillList":{"3":{"LevelEffects":{"10301":{"DamageRatio":"0.8"}}}}})",
     "SkillList.3.LevelEffects.10301.DamageRatio: must be a number, found \"0.8\"",
     {}},
    {"prerequisites that are not texts",
     R"({"SkillList":{"3":{"PrerequisiteSkillsId":[3]}}})",
     "SkillList.3.PrerequisiteSkillsId: must hold texts, found 3",
     {}},
    {"a document that is a list", "[1,2]", "the document must be an object, found array", {}},

    // What a hand-edited or hostile file may hold and the game could not play with or save again.
    {"no level: a hero that cannot play",
     "{}",
     "level: missing, and its default 0 is not a level of the experience table (1 to 49)",
     {}},
    {"level null", R"({"level":null})", "level: 0 is not a level of the experience table", {}},
    {"level 0", R"({"level":0})", "level: 0 is not a level of the experience table (1 to 49)", {}},
    {"a negative level", R"({"level":-5})", "level: -5 is not a level of the experience table", {}},
    {"a level past the table", R"({"level":1000})", "level: 1000 is not a level of the experience table", {}},
    {"the last level", Playable(R"({"level":49})"), nullptr, [](const Record& r) { EXPECT_EQ(r.level, 49); }},
    {"a missing level is reported after what is there",
     R"({"coins":"many"})",
     "coins: must be a whole number, found \"many\"",
     {}},
    {"a float beyond single precision",
     R"({"level":1,"strength":1e39})",
     "strength: out of range for a single-precision number",
     {},
     true},
    {"a negative float beyond single precision",
     R"({"level":1,"SkillList":{"3":{"LevelEffects":{"1":{"DamageRatio":-3.5e38}}}}})",
     "SkillList.3.LevelEffects.1.DamageRatio: out of range for a single-precision number",
     {},
     true},
    {"the largest float", Playable(R"({"level":1,"life":3.4028234e38})"), nullptr,
     [](const Record& r) { EXPECT_EQ(r.life, std::numeric_limits<float>::max()); }},
    {"a whole float beyond 32 bits",
     R"({"level":1,"coins":3e9})",
     "coins: out of range for a 32-bit integer",
     {}},
    {"a negative stack",
     R"({"level":1,"backpackManager":{"0":{"$type":"Potion, G","itemNum":-1}}})",
     "backpackManager.0.itemNum: -1 is not a stack count (0 to 2147483647)",
     {}},
    {"a warehouse stack above its cap",
     Playable(R"({"level":1,"Warehouses":{"0":{"$type":"Potion, G","itemNum":101}}})"),
     "Warehouses.0.itemNum: 101 is more than a warehouse stack holds (100)",
     {}},
    {"a full warehouse stack",
     Playable(R"({"level":1,"Warehouses":{"0":{"$type":"Potion, G","itemNum":100}}})"), nullptr,
     [](const Record& r) { EXPECT_EQ(r.Warehouses.At("0")->itemNum, 100); }},
    {"one identifier on two pieces",
     Playable(
         R"({"level":1,)" +
             Slots({{0, R"({"$type":"Sword, G","itemId":"0a000000-0000-0000-0000-00000000005a"})"}}) +
             R"(,"backpackManager":{"0":{"$type":"Ring, G","itemId":"0a000000-0000-0000-0000-00000000005a"}}})",
         false),
     "backpackManager.0.itemId: the identifier is also held by EquippedItems.0",
     {}},
    {"one identifier twice in the backpack",
     Playable(
         R"({"level":1,"backpackManager":{"0":{"$type":"Potion, G","itemId":"0a000000-0000-0000-0000-00000000005a"},)"
         R"("1":{"$type":"Potion, G","itemId":"0a000000-0000-0000-0000-00000000005a"}}})"),
     "backpackManager.1.itemId: the identifier is also held by backpackManager.0",
     {}},
    {"a potion stack split between backpack and warehouse",
     Playable(
         R"({"level":1,"backpackManager":{"0":{"$type":"Potion, G","itemId":"0a000000-0000-0000-0000-00000000005a"}},)"
         R"("Warehouses":{"0":{"$type":"Potion, G","itemId":"0a000000-0000-0000-0000-00000000005a","itemNum":3}}})"),
     nullptr, [](const Record& r) { EXPECT_EQ(r.Warehouses.At("0")->itemNum, 3); }},
    {"empty slots share the empty identifier",
     Playable(R"({"level":1,)" + Slots({{1, R"({"itemName":null})"}, {2, R"({"itemName":null})"}}) + "}",
              false),
     nullptr, [](const Record& r) { EXPECT_EQ(r.EquippedItems.Size(), 9u); }},
    {"a tag twice",
     R"({"level":1,"backpackManager":{"0":{"$type":"Ring, G","$type":"Belt, G"}}})",
     "backpackManager.0.$type: given twice in one object",
     {},
     true},
    {"a member given twice",
     R"({"level":1,"coins":9,"level":2})",
     "level: given twice in one object",
     {},
     true},
    {"a key given twice in a map",
     R"({"level":1,"Warehouses":{"0":{"$type":"Potion, G","itemNum":1},"1":{"$type":"Ring, G"},"0":{"$type":"Belt, G"}}})",
     "Warehouses.0: the key is given twice in one map",
     {},
     true},
    {"a long value is quoted in part",
     "{\"playerName\":[\"" + std::string(100000, 'x') + "\"]}",
     "playerName: must be a text, found [\"xxxxxxxx",
     {}},
};

TEST_F(SaveFormTest, BothReadersFollowTheSameRules) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        for (const bool throughTree : {false, true}) {
            if (throughTree && c.textOnly) continue;
            SCOPED_TRACE(throughTree ? "through a tree" : "through the text");
            auto read = [&] {
                return throughTree ? SaveRecordFromJson(platform::ParseJson(c.text)) : ReadSaveText(c.text);
            };
            if (c.error) {
                const std::string message = FormFailure([&] { read(); });
                EXPECT_THAT(message, ::testing::StartsWith(c.error));
                EXPECT_LT(message.size(), 200u) << "a message quotes values in part";
            } else {
                c.check(read());
            }
        }
    }
}

}  // namespace
