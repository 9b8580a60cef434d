// The save file of a slot as the hero's record writes and reads it: a new hero's document member by
// member, a round trip of a rich hero, readers that meet other member orders and letter cases, bad
// files that fail with their reason and stay as they were, saves refused before they could replace a
// loadable file, and the save time. How the file is written and encrypted is SlotStoreTest's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Platform/ZoneScope.h"
#include "Save/PlayerJson.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::Affix;
using herotest::Encrypt;
using herotest::Gear;
using herotest::HeroWorld;
using herotest::IdOf;
using herotest::kIvHex;
using herotest::kKeyHex;
using herotest::Potions;
using herotest::WriteBytes;
using platform::Json;
using ::testing::HasSubstr;

// A failed stat is recorded as a test failure, yet the function goes on and returns 0, because
// info starts zeroed. The mask drops the file type bits that st_mode also carries, so callers
// compare bare permissions.
int ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 0777);
}

// Names come in the order the Json object iterates them. That order is the file's own as long as
// the parsed document dumps back to the same text, which the new hero test checks before it relies
// on this helper.
std::vector<std::string> MemberNames(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

// The hero in play, as the save file would hold it, in the file's JSON form.
Json HeroAsDocument() {
    // The module name is passed here by hand, so two heroes compared in this form carry the same
    // type tags whatever type_module the settings hold. No file and no encryption is involved.
    return GlobalClass::SaveRecordToJson(PlayerData::SaveRecord(), "Gloomhold");
}

class SaveFileTest : public HeroWorld {
protected:
    // Decrypts and parses what is on disk at the time of the call. A change made to the hero in
    // memory shows up here after a save, not before.
    Json Document(int slot) { return platform::ParseJson(PlayerSaveData::DecryptSaveFile(SlotFile(slot))); }
};

// ---- the new hero's document -----------------------------------------------------------------

TEST_F(SaveFileTest, NewHeroDocumentInEveryZone) {
    struct Case {
        const char* zone;
        const char* refillDate;
    };
    // The refill date is midnight of the same calendar day in each zone, written with that zone's
    // offset. The last case has an offset that is both negative and not a whole hour, so dropping
    // the sign or the minutes would show.
    const Case cases[] = {
        {platform::testsupport::kUtc, "2026-01-15T00:00:00+00:00"},
        {platform::testsupport::kBeijing, "2026-01-15T00:00:00+08:00"},
        {platform::testsupport::kNewfoundlandStandard, "2026-01-15T00:00:00-03:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        platform::testsupport::ZoneScope zone(c.zone);
        Relaunch();
        // The passes share one test folder, so the save left by the zone before is deleted and
        // each hero is written where no slot file or backup exists. remove_all does not mind a
        // folder that is not there.
        fs::remove_all(folder_.Path() + "/data");
        SetToday(2026, 1, 15);
        NewHero(1);

        const std::vector<std::uint8_t> bytes = FileBytes(SlotFile(1));
        // The encrypted text is padded to whole 16-byte blocks; the reader turns away any other
        // length.
        EXPECT_EQ(bytes.size() % 16, 0u);
        // Owner may read and write, nobody else may do either.
        EXPECT_EQ(ModeOf(SlotFile(1)), 0600);
        const std::string text = PlayerSaveData::DecryptSaveFile(SlotFile(1));
        const Json doc = platform::ParseJson(text);
        // Parsing and dumping must give back the very same characters, so stray spaces, another
        // member order or a number written in another form would all fail here.
        EXPECT_EQ(text, doc.dump()) << "compact, in member order, no byte-order mark";
        // The whole list is compared, so a member that is added, dropped, renamed or moved fails.
        // The mixed letter case is part of the names as written.
        EXPECT_EQ(MemberNames(doc), (std::vector<std::string>{"level",
                                                              "currentExp",
                                                              "requiredExp",
                                                              "force",
                                                              "coins",
                                                              "diamonds",
                                                              "playerId",
                                                              "playerName",
                                                              "currentArea",
                                                              "allowArea",
                                                              "strength",
                                                              "dexterity",
                                                              "vitality",
                                                              "energy",
                                                              "life",
                                                              "mana",
                                                              "characterClass",
                                                              "petDataList",
                                                              "EquippedItems",
                                                              "backpackManager",
                                                              "Warehouses",
                                                              "SkillList",
                                                              "UsableSkills",
                                                              "playerDetail",
                                                              "playerOtherInfo",
                                                              "RemainingSkillPoints",
                                                              "RemainingAttributePoints"}));
        // These checks look at the raw text because parsed numbers would hide the difference
        // between 30 and 30.0, or between the class "0" as a string and 0 as a number.
        EXPECT_THAT(text, HasSubstr(R"("level":1,"currentExp":0,"requiredExp":200,"force":300,"coins":0,)"));
        EXPECT_THAT(text, HasSubstr(R"("playerName":"玩家","currentArea":1,"allowArea":1,"strength":30.0,)"));
        EXPECT_THAT(text, HasSubstr(R"("characterClass":"0","petDataList":[],"EquippedItems":{"0":{)"));
        EXPECT_THAT(text, HasSubstr(R"("backpackManager":{},"Warehouses":{},"SkillList":{"1":{)"));
        EXPECT_THAT(text, HasSubstr(R"("UsableSkills":{},"playerDetail":{"BascMana":12.0,)"));
        EXPECT_THAT(text, HasSubstr(R"("RemainingSkillPoints":0,"RemainingAttributePoints":0})"));
        // Shifting out the low 16 bits must leave 1, so the identifier lies between 65536 and
        // 131071. The low half is left open.
        EXPECT_EQ(doc["playerId"].get<int>() >> 16, 1);

        const Json& slots = doc["EquippedItems"];
        EXPECT_EQ(MemberNames(slots),
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
        const Json& sword = slots["0"];
        EXPECT_EQ(sword.begin().key(), "$type");
        EXPECT_EQ(sword["$type"], "Sword, Gloomhold");
        EXPECT_EQ(sword["itemName"], "短剑");
        // dump() compares the number as it is spelled: a float with a whole value keeps its ".0",
        // as in 30.0.
        EXPECT_EQ(sword["attackSpeed"].dump(), "1.5");
        EXPECT_EQ(sword["itemDurability"].dump(), "30.0");
        EXPECT_EQ(sword["itemCurrentDurability"].dump(), "30.0");
        EXPECT_TRUE(sword["itemIcon"].is_null());
        EXPECT_EQ(sword["EquipmentAffixes"], Json::object());
        // The identifier differs from run to run, so its shape is checked instead: lower-case hex
        // in a version 4 UUID, with the fixed 4 and one of 8, 9, a or b opening the fourth group.
        EXPECT_TRUE(std::regex_match(
            sword["itemId"].get<std::string>(),
            std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
        for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
            SCOPED_TRACE(key);
            // An equipment slot with nothing in it is still written as an object, not as null: a
            // plain item without a type tag, with the zero identifier, no name and none of the
            // members a weapon adds.
            const Json& empty = slots[key];
            EXPECT_FALSE(empty.contains("$type"));
            EXPECT_EQ(empty.begin().key(), "itemId");
            EXPECT_EQ(empty["itemId"], "00000000-0000-0000-0000-000000000000");
            EXPECT_TRUE(empty["itemName"].is_null());
            EXPECT_FALSE(empty.contains("attackSpeed"));
        }
        EXPECT_EQ(doc["backpackManager"], Json::object());
        EXPECT_EQ(doc["Warehouses"], Json::object());
        // Comparing the dumped text fixes the member order, the offset of the date and the
        // explicit null for a version that was never set.
        EXPECT_EQ(doc["playerOtherInfo"].dump(), std::string(R"({"TrialTowerTimes":3,"LastdateTime":")") +
                                                     c.refillDate + R"(","GameVersion":null})");

        const Json& detail = doc["playerDetail"];
        EXPECT_EQ(detail.size(), 92u);
        for (auto it = detail.begin(); it != detail.end(); ++it) {
            // These five are written as whole numbers and the other 87 as floats, even where a
            // float's value happens to be whole, such as BascMana at 12.0.
            const bool whole = it.key() == "CharASL" || it.key() == "CharSTL" || it.key() == "CharBGD" ||
                               it.key() == "CharBMID" || it.key() == "CharRPD";
            EXPECT_EQ(it.value().is_number_integer(), whole) << it.key();
            EXPECT_EQ(it.value().is_number_float(), !whole) << it.key();
        }
        EXPECT_EQ(MemberNames(detail).back(), "CharRPD");
        // The comparison is exact, with no tolerance: the decimal text must hold enough digits to
        // give back the same float that is in memory.
        EXPECT_EQ(detail["LeftMaxAttack"].get<float>(), PlayerData::PlayerDetails().LeftMaxAttack);
        EXPECT_EQ(doc["SkillList"].size(), 12u);
        for (auto it = doc["SkillList"].begin(); it != doc["SkillList"].end(); ++it) {
            // Skills carry no type tag, unlike the sword above.
            EXPECT_FALSE(it.value().contains("$type"));
            EXPECT_EQ(it.value()["LevelEffects"].size(), 14u);
        }
    }
}

TEST_F(SaveFileTest, TypeTagsCarryTheConfiguredModuleAndAnyModuleReadsBack) {
    {
        std::ofstream settings(folder_ / "module.toml");
        // The file repeats the fixture's key and vector, so files made with Encrypt still open
        // under these settings and the module name is what the test varies.
        settings << "[save]\nkey = \"" << kKeyHex << "\"\niv = \"" << kIvHex
                 << "\"\ntype_module = \"Elsewhere\"\n";
    }
    // The settings go in before the hero is made, because making a hero already writes a save.
    engine::Settings::Install(engine::Settings::Load(folder_ / "module.toml"));
    NewHero(1);
    PlayerData::AddBackpackManager(Potions(1, 2));
    PlayerData::SavePlayerData();
    const Json doc = Document(1);
    EXPECT_EQ(doc["EquippedItems"]["0"]["$type"], "Sword, Elsewhere");
    EXPECT_EQ(doc["backpackManager"]["0"]["$type"], "Potion, Elsewhere");

    // The module after the comma is not checked on reading.
    Json renamed = doc;
    renamed["backpackManager"]["0"]["$type"] = "Potion, Some.Other-Build";
    WriteBytes(SlotFile(1), Encrypt(renamed.dump()));
    PlayerData::LoadPlayerData(1);
    // The cast succeeds if the reader built a real Potion, so the class was chosen by the name
    // before the comma alone.
    EXPECT_NE(dynamic_cast<Potion*>(PlayerData::BackpackManager().At("0").get()), nullptr);
}

// ---- round trips ---------------------------------------------------------------------------

class SaveRoundTripTest : public SaveFileTest {
protected:
    // Builds a hero in slot 2 with something in each container the save holds, saves it and keeps
    // a snapshot. The base SetUp must run first, since the hero is made in the world it prepares.
    void SetUp() override {
        SaveFileTest::SetUp();
        NewHero(2);
        PlayerData::GainExperience(900);
        PlayerData::GainCoins(1234);
        PlayerData::RefreshProperty();
        PlayerData::SetStrength();
        PlayerData::petDataList().emplace_back(7, "小狼", "wolf", 3);
        // This pet has neither of its texts. They must come back as absent, not as empty strings.
        PlayerData::petDataList().emplace_back(8, std::nullopt, std::nullopt, 0);
        PlayerData::PlayerOtherInfo().GameVersion = "1.0.3";
        // Uses up one of the new hero's three tries, so the file holds 2 and a reader that fell
        // back to the starting value would be noticed.
        PlayerData::UsedTrialTowerTimes();

        auto sword = herotest::Blade(11, "精良 长剑", 1.25f, 4, 12);
        sword->equipmentGrade = 2;
        sword->equipmentType = "Weapon";
        sword->Socket = 2;
        sword->itemCurrentDurability = 17.5f;
        sword->itemDurability = 40;
        sword->requiredStrength = 23;
        sword->OneHandMinDamage = 3;
        sword->EquipmentAffixes.Add("0", Affix("Str", 2));
        sword->EquipmentAffixes.Add("1", Affix("FirD", 1.5f, 7));
        // The list is optional and is set by hand on this affix, so the round trip covers a list
        // nested in an affix in an item in a map.
        sword->EquipmentAffixes.At("1").UnavailableEquipments = std::vector<std::string>{"Ring"};
        PlayerData::AddBackpackManager(sword);
        auto armour = Gear<ArmorClothing>(12, "皮甲");
        armour->ClothingType = "Light";
        armour->ArmorMinDefense = 8;
        // 0.1 has no exact binary form, so this value tests float precision in a way that 1.25 or
        // 17.5 cannot.
        armour->ArmorBlock = 0.1f;
        PlayerData::AddBackpackManager(armour);
        PlayerData::AddBackpackManager(Potions(13, 5));
        auto belt = Gear<Belt>(14, "腰带");
        belt->CheckeredBelt = 4;
        PlayerData::AddWarehousesItem(belt);
        PlayerData::AddWarehousesItem(Potions(15, 100));
        GlobalData::SetCurrentItem("0");
        // The backpack is numbered from "0" in the order things were added, so the armour is at
        // "1", after the sword. It ends up in equipment slot "3", where the round trip test looks
        // for it.
        PlayerData::UpdateEquipment(IdOf(12), "1", "-1");  // wears the armour, and saves

        PlayerData::UpdateUserSkill(3, "1");
        PlayerData::UpdateUserSkill(1, "1");
        PlayerData::UpdateUsableSkill(1, "1");
        PlayerData::CalculateAdvancedAttributes();
        // The last save and the snapshot follow the last change to the hero. A change between or
        // after them would make saved_ differ from the file, and the load tests would fail for no
        // fault of the reader.
        PlayerData::SavePlayerData();
        saved_ = HeroAsDocument();
    }

    // The hero as last saved, which the tests below compare with the hero they load.
    Json saved_;
};

TEST_F(SaveRoundTripTest, EveryFieldComesBackFromTheFile) {
    Relaunch();
    GlobalData::SaveIndex() = 2;
    PlayerData::LoadPlayerData(2);
    // Both sides went through the same conversion, so a field it leaves out would be missing from
    // both and pass unnoticed here. The direct reads below do not depend on it.
    EXPECT_EQ(HeroAsDocument(), saved_);

    // A few values read straight from the records, not through the JSON form.
    EXPECT_EQ(PlayerData::Level(), 2);
    EXPECT_EQ(PlayerData::Coins(), 1234);
    EXPECT_EQ(PlayerData::PlayerDetails().BascStr, 31.0f);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().GameVersion, "1.0.3");
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 2);
    ASSERT_EQ(PlayerData::petDataList().size(), 2u);
    EXPECT_EQ(PlayerData::petDataList()[0].name, "小狼");
    EXPECT_FALSE(PlayerData::petDataList()[1].name.has_value());
    // An item read back as a plain base item would make the cast give null. The assertion that
    // follows ends the test then, before the pointer is used.
    const auto* sword = dynamic_cast<const Sword*>(PlayerData::BackpackManager().At("0").get());
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->itemId, IdOf(11));
    EXPECT_EQ(sword->itemDurability, 40.0f);
    EXPECT_EQ(sword->itemCurrentDurability, 17.5f);
    EXPECT_EQ(sword->attackSpeed, 1.25f);
    EXPECT_EQ(sword->EquipmentAffixes.At("1").CurrentLowerValue, 1.5f);
    EXPECT_EQ(sword->EquipmentAffixes.At("1").UnavailableEquipments, std::vector<std::string>{"Ring"});
    const auto* armour = dynamic_cast<const ArmorClothing*>(PlayerData::EquippedItems().At("3").get());
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->ClothingType, "Light");
    EXPECT_EQ(armour->ArmorBlock, 0.1f);
    EXPECT_NE(dynamic_cast<const Belt*>(PlayerData::Warehouses().At("0").get()), nullptr);
    EXPECT_EQ(PlayerData::SkillList().At("3")->CurrentSkillLevel, 1);
    EXPECT_EQ(PlayerData::SkillList().At("3")->LevelEffects.Size(), 14u);
    EXPECT_EQ(PlayerData::UsableSkills().Keys(), std::vector<std::string>{"1"});
}

// Swaps the letter case of every member name and reverses the members of every record (maps, whose
// names are numbers, keep their order since it is data; "$type" stays first, as it must).
Json Scramble(const Json& value) {
    // Works from the inside out: elements and members are scrambled first, then put into a new
    // container. Array order stays, since it is data too, and plain values are returned untouched.
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& e : value)
            out.push_back(Scramble(e));
        return out;
    }
    if (!value.is_object()) return value;
    std::vector<std::pair<std::string, Json>> members;
    // An object counts as a map when it has members and every name is made of digits. An empty
    // object is not one, which makes no difference as it has nothing to reverse.
    bool isMap = !value.empty();
    for (auto it = value.begin(); it != value.end(); ++it) {
        isMap =
            isMap && std::all_of(it.key().begin(), it.key().end(), [](char c) { return std::isdigit(c); });
        members.emplace_back(it.key(), Scramble(it.value()));
    }
    Json out = Json::object();
    if (!isMap) {
        auto tag =
            std::find_if(members.begin(), members.end(), [](const auto& m) { return m.first == "$type"; });
        if (tag != members.end()) {
            // The tag is written first and taken out of the list, so neither the reversal nor the
            // change of letter case below reaches it.
            out[tag->first] = tag->second;
            members.erase(tag);
        }
        std::reverse(members.begin(), members.end());
    }
    for (auto& [name, member] : members) {
        std::string swapped = name;
        // Turns "EquippedItems" into "eQUIPPEDiTEMS". Digits have no case, so the names in maps
        // stay as they are, and values are not touched at all.
        for (char& c : swapped)
            c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                            : static_cast<char>(std::toupper(c));
        out[swapped] = std::move(member);
    }
    return out;
}

TEST_F(SaveRoundTripTest, MembersInAnotherOrderAndLetterCaseStillLoad) {
    const Json scrambled = Scramble(Document(2));
    // Checks the scrambling itself before the load: the last member of the document now comes
    // first with its case swapped. Without this, a Scramble that did nothing would let the test
    // pass.
    ASSERT_EQ(scrambled.begin().key(), "rEMAININGaTTRIBUTEpOINTS");
    ASSERT_EQ(scrambled["eQUIPPEDiTEMS"]["0"].begin().key(), "$type");
    WriteBytes(SlotFile(2), Encrypt(scrambled.dump()));
    Relaunch();
    GlobalData::SaveIndex() = 2;
    PlayerData::LoadPlayerData(2);
    EXPECT_EQ(HeroAsDocument(), saved_);
}

TEST_F(SaveRoundTripTest, AByteOrderMarkBeforeTheDocumentIsSkipped) {
    // The three bytes of the UTF-8 mark go in front of the text before it is encrypted, so the
    // reader meets them after decryption.
    WriteBytes(SlotFile(2), Encrypt("\xEF\xBB\xBF" + Document(2).dump()));
    Relaunch();
    GlobalData::SaveIndex() = 2;
    PlayerData::LoadPlayerData(2);
    EXPECT_EQ(HeroAsDocument(), saved_);
}

// ---- bad files -----------------------------------------------------------------------------

TEST_F(SaveFileTest, BadFilesFailWithTheirReasonAndStayAsTheyWere) {
    NewHero(1);
    const std::vector<std::uint8_t> good = FileBytes(SlotFile(1));
    const std::string text = PlayerSaveData::DecryptSaveFile(SlotFile(1));
    Json unknownType = platform::ParseJson(text);
    unknownType["backpackManager"]["0"] = platform::ParseJson(R"({"$type":"Potion, Gloomhold","itemNum":1})");
    // This is the second entry but its key is "3". The expected message says backpackManager.3, so
    // the path in an error names the key and not the position.
    unknownType["backpackManager"]["3"] = platform::ParseJson(R"({"$type":"Foo, Gloomhold","itemNum":1})");
    Json wrongKind = platform::ParseJson(text);
    wrongKind["level"] = "one";
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> damaged = good;
    // The last byte belongs to the block that holds the padding, so the length stays valid and the
    // damage is found when the padding is checked.
    damaged.back() ^= 0x5A;
    // Dropping exactly 16 bytes keeps the length a multiple of 16. The file therefore passes the
    // length check and is refused for its padding.
    const std::vector<std::uint8_t> cut(good.begin(), good.end() - 16);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The cases follow the reader's stages: length, padding, JSON, then the members. Those built
    // with Encrypt and the usual key decrypt correctly, so they fail at the later stage they are
    // meant for.
    const Case cases[] = {
        {"length not a multiple of 16", longer, "cannot decrypt: length"},
        {"an empty file", {}, "cannot decrypt: empty"},
        {"another key", Encrypt(text, "ffeeddccbbaa99887766554433221100"), "cannot decrypt: bad padding"},
        {"damaged padding", damaged, "cannot decrypt: bad padding"},
        {"a file cut short", cut, "cannot decrypt: bad padding"},
        {"not JSON", Encrypt("这不是存档"), "not a save document"},
        {"a document cut short", Encrypt(text.substr(0, text.size() / 2)), "not a save document"},
        {"not an object", Encrypt("[1,2]"), "must be an object"},
        {"an unknown $type", Encrypt(unknownType.dump()), "backpackManager.3.$type: unknown class \"Foo\""},
        {"a value of the wrong kind", Encrypt(wrongKind.dump()), "level: must be a whole number"},
    };
    // The documents below were made from a save at level 1. With the hero in memory at level 2,
    // anything copied from a bad file before it failed would show as a changed level.
    PlayerData::GainExperience(800);  // in memory only: level 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(SlotFile(4), c.bytes);
        GlobalData::SaveIndex() = 4;
        try {
            PlayerData::LoadPlayerData(4);
            ADD_FAILURE() << "the load went through";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(SlotFile(4) + ": "));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
            // The reason may be shown to the player, so it must not give away the save key.
            EXPECT_THAT(e.what(), ::testing::Not(HasSubstr(kKeyHex)));
        }
        // A refused load neither repairs nor moves the file, and it makes no backup of it.
        EXPECT_EQ(FileBytes(SlotFile(4)), c.bytes);
        EXPECT_FALSE(fs::exists(SlotFile(4) + ".bak"));
        EXPECT_EQ(PlayerData::SaveIndex(), 4);  // set before the read failed
        EXPECT_EQ(PlayerData::Level(), 2);      // nothing was copied
    }
}

TEST_F(SaveFileTest, ASlotWithoutAFileHasNothingToLoad) {
    GlobalData::SaveIndex() = 9;
    // A missing file is an ordinary result, an empty optional, and not an error like a file that
    // cannot be read. The slot comes from SaveIndex, and asking does not create the file.
    EXPECT_FALSE(PlayerSaveData::LoadDataFromStorage().has_value());
    EXPECT_FALSE(fs::exists(SlotFile(9)));
}

// ---- what stands between a player and a lost hero ----------------------------------------
// A record that holds no hero (none loaded yet, or a load that failed) refuses to save over the
// slot, and a save the reader would refuse is not written.

TEST_F(SaveFileTest, AFreshWorldHasNoHeroToSave) {
    GlobalData::SaveIndex() = 2;
    try {
        // try and catch stand in for EXPECT_THROW so that the message can be read. ADD_FAILURE
        // does not throw, so the handler below cannot swallow it.
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "an empty record was saved";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("slot 2"));
        EXPECT_THAT(e.what(), HasSubstr("no hero"));
    }
    EXPECT_FALSE(fs::exists(SlotFile(2)));
}

// A wrong key (the settings file lost and made again) fails the load; the saves that follow, as the
// console and the end of a run make them, must leave the slot and its backup as they were.
TEST_F(SaveFileTest, AFailedLoadLeavesNothingThatCanBeSavedOverTheSlot) {
    NewHero(1);
    PlayerData::GainCoins(500);
    // Saving over an existing slot leaves a .bak beside it, so there are two files to guard and
    // compare.
    PlayerData::SavePlayerData();
    PlayerData::SavePlayerData();
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    const std::vector<std::uint8_t> backup = FileBytes(SlotFile(1) + ".bak");

    engine::Settings other = engine::Settings::Current();
    // The copy differs from the settings in use by its key alone, so the folder and the slot's
    // path stay the same and the load fails on decryption.
    other.SetSaveKeyHex("ffeeddccbbaa99887766554433221100");
    engine::Settings::Install(std::move(other));
    EXPECT_THROW(PlayerData::LoadPlayerData(1), engine::DataError);
    // The refusal has to last: the first refused save must not clear the state that caused it. A
    // save that slipped through could also replace the backup, which is why both files are
    // compared afterwards.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            PlayerData::SavePlayerData();
            ADD_FAILURE() << "the save after a failed load went through";
        } catch (const engine::DataError& e) {
            EXPECT_THAT(e.what(), HasSubstr("slot 1"));
        }
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);
    EXPECT_EQ(FileBytes(SlotFile(1) + ".bak"), backup);

    // With the right key back, the slot loads as it was saved and saves again.
    engine::Settings right = engine::Settings::Current();
    right.SetSaveKeyHex(herotest::kKeyHex);
    engine::Settings::Install(std::move(right));
    // A successful load is what lifts the refusal. The 500 coins show that the hero came from the
    // untouched slot.
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::Coins(), 500);
    EXPECT_NO_THROW(PlayerData::SavePlayerData());
}

// The writer holds the hero to the reader's rules: a save the game would refuse to load must not
// take the place of one it loads.
TEST_F(SaveFileTest, ASaveTheReaderWouldRefuseIsNotWritten) {
    NewHero(1);
    const std::vector<std::uint8_t> slot = FileBytes(SlotFile(1));
    PlayerData::AddBackpackManager(herotest::Gear<Ring>(5, "戒指"));
    // Two separate rings with the same identifier take places 0 and 1. The check goes in order, so
    // the later one is blamed and the message names the earlier one as the holder.
    PlayerData::AddBackpackManager(herotest::Gear<Ring>(5, "戒指"));  // one identifier twice
    try {
        PlayerData::SavePlayerData();
        ADD_FAILURE() << "the save went through";
    } catch (const engine::DataError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr(SlotFile(1) + ": cannot write the save document: backpackManager.1.itemId: "
                                            "the identifier is also held by backpackManager.0"));
    }
    EXPECT_EQ(FileBytes(SlotFile(1)), slot);
    // A new hero's slot has no backup yet. That none appears shows the document is checked before
    // the old file is set aside.
    EXPECT_FALSE(fs::exists(SlotFile(1) + ".bak"));
}

// The load from bytes in memory (the fuzzers' way in) is the load from a file, message for message.
TEST_F(SaveFileTest, BytesInMemoryLoadAsTheirFileDoes) {
    NewHero(1);
    const std::vector<std::uint8_t> good = FileBytes(SlotFile(1));
    // The second argument of ReadSaveBytes names the file in messages and is not read from.
    // Passing the same path to both makes their errors comparable.
    EXPECT_EQ(PlayerSaveData::ReadSaveBytes(good, SlotFile(1)).playerId,
              PlayerSaveData::ReadSaveFile(SlotFile(1)).playerId);
    // One failure for each stage: three bytes short breaks the block length, an unclosed object
    // breaks the JSON, and an empty object is valid JSON that lacks the members a hero needs.
    for (const std::vector<std::uint8_t>& bad :
         {std::vector<std::uint8_t>(good.begin(), good.end() - 3), herotest::Encrypt("{\"level\":1"),
          herotest::Encrypt("{}")}) {
        herotest::WriteBytes(SlotFile(2), bad);
        std::string fromFile, fromBytes;
        try {
            PlayerSaveData::ReadSaveFile(SlotFile(2));
        } catch (const engine::DataError& e) {
            fromFile = e.what();
        }
        try {
            PlayerSaveData::ReadSaveBytes(bad, SlotFile(2));
        } catch (const engine::DataError& e) {
            fromBytes = e.what();
        }
        // Two readers that both accepted the bytes would leave two empty strings, and the
        // comparison below would pass. This rules that out.
        EXPECT_FALSE(fromFile.empty());
        EXPECT_EQ(fromBytes, fromFile);
    }
}

// ---- save time -----------------------------------------------------------------------------

TEST_F(SaveFileTest, SaveTimeIsTheFilesLocalWriteTime) {
    // A slot without a file gives this fixed text and does not throw.
    EXPECT_EQ(PlayerSaveData::GetSaveTime(1), "1900-01-01 00:00:00");
    EXPECT_EQ(PlayerData::GetSaveTime(1), "1900-01-01 00:00:00");
    NewHero(1);
    // The expected text comes from the file's own time stamp and not from the clock, so a second
    // that passes between save and check does no harm.
    EXPECT_EQ(PlayerData::GetSaveTime(1), platform::LastWriteTime(SlotFile(1)).ToDisplayText());

    // 2026-01-15T10:30:00Z, shown in the zone in use.
    const struct timespec times[2] = {{1768473000, 0}, {1768473000, 0}};
    // Sets access and write time to one fixed whole second, so the texts expected below do not
    // depend on when the test runs.
    ASSERT_EQ(::utimensat(AT_FDCWD, SlotFile(1).c_str(), times, 0), 0);
    {
        platform::testsupport::ZoneScope zone(platform::testsupport::kUtc);
        EXPECT_EQ(PlayerSaveData::GetSaveTime(1), "2026-01-15 10:30:00");
    }
    {
        // The same instant is shown eight hours later, 10:30 becoming 18:30. The zone holds until
        // the end of the block, and the file's time is not touched between the two readings.
        platform::testsupport::ZoneScope zone(platform::testsupport::kBeijing);
        EXPECT_EQ(PlayerSaveData::GetSaveTime(1), "2026-01-15 18:30:00");
    }
    // Slot 2 still has no file, so the time set on slot 1 must not show up here.
    EXPECT_EQ(PlayerSaveData::GetSaveTime(2), "1900-01-01 00:00:00");
}

}  // namespace
