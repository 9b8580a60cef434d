// Items and affixes in the save file's form: every field of every class survives a trip through the
// text, floats keep their ".0", type tags appear exactly where the class differs from the declared
// one, and a reader meets foreign module names, other letter cases and bad tags as the save reader must.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Platform/Json.h"
#include "Save/ItemJson.h"

namespace {

using GlobalClass::AffixFromJson;
using GlobalClass::AffixToJson;
using GlobalClass::ItemFromJson;
using GlobalClass::ItemToJson;
using platform::Json;

// Takes items through ItemToJson and ItemFromJson and compares single members or the whole dumped
// text. Callers pass a declared class, which decides whether a $type tag is written and which
// classes a reader accepts, and a path such as backpackManager.0, which the reader puts in front
// of its errors. FillEveryField prepares items for the trips through the text, and Message turns a
// DataError into a string that the failure tests search. The fixture holds no state, so the tests
// do not depend on their order.
class ItemJsonTest : public ::testing::Test {
protected:
};

// Every field of the record's classes set away from its default, so a field the reader drops shows.
void FillEveryField(Item& item) {
    // A field added to one of these classes needs a value here too. itemIcon is left out because
    // it is written as null whatever the item is.
    item.itemId = platform::Guid::Parse("0f1e2d3c-4b5a-4697-8877-665544332211");
    item.itemName = "测试物品";
    item.itemType = 1;
    item.itemLevel = 17;
    item.itemNum = 3;
    item.itemPrice = 4321;
    // Each cast also succeeds for a derived class, so one call fills each level of the object: a
    // Sword passes the Equipment, Weapon and Sword branches and skips the Potion, Armor and Belt
    // ones.
    if (auto* p = dynamic_cast<Potion*>(&item)) {
        p->healthRestoreAmount = 30;
        p->magicRestoreAmount = 20;
        p->healthRestoreEfficiency = 25;
        p->magicRestoreEfficiency = 26;
    }
    if (auto* e = dynamic_cast<Equipment*>(&item)) {
        e->equipmentGrade = 2;
        e->equipmentType = "Weapon";
        e->Socket = 4;
        // 12.5 covers a float with a fraction, and the 30 below covers a whole one, which the text
        // holds as 30.0.
        e->itemCurrentDurability = 12.5f;
        e->itemDurability = 30;
        e->requiredLevel = 17;
        e->requiredStrength = 47;
        e->requiredDexterity = 11;
        e->requiredEnergy = 5;
        // The two affixes differ in form: this one leaves its last three optional values null,
        // while the next sets ValueType and ActiveTime and has a fractional CurrentUpperValue of
        // 0.25.
        e->EquipmentAffixes.Add("0", EquipmentAffix("力量", "Str", "力量", 1, 1, 2, 0, 1, 2, 0, 0, 0,
                                                    std::nullopt, std::nullopt, std::nullopt));
        e->EquipmentAffixes.Add("1", EquipmentAffix("雪", "ColD", "冰冷伤害", 15, 0, 7, 0.25f, 6, 9, 19, 30,
                                                    1, "num", "0", std::nullopt));
    }
    if (auto* w = dynamic_cast<Weapon*>(&item)) {
        w->WeaponType = 110;
        w->isOneHanded = true;
        w->attackSpeed = 1.5f;
        w->physicalMaxattack = 30;
        w->physicalMinattack = 13;
        w->magicMaxattack = 8;
        w->magicMinattack = 2;
    }
    if (auto* s = dynamic_cast<Sword*>(&item)) {
        s->OneHandMinDamage = 5;
        s->OneHandMaxDamage = 12;
    }
    if (auto* a = dynamic_cast<Armor*>(&item)) {
        a->ArmorType = 201;
        a->ArmorMinDefense = 50;
        a->ArmorMaxDefense = 151;
        a->ArmorBlock = 45;
    }
    if (auto* c = dynamic_cast<ArmorClothing*>(&item)) c->ClothingType = "Heavy";
    if (auto* s = dynamic_cast<ArmorShield*>(&item)) s->ClothingType = "Medium";
    if (auto* b = dynamic_cast<Belt*>(&item)) b->CheckeredBelt = 16;
}

// Returns the text of the DataError that the action throws. When nothing is thrown it returns a
// fixed phrase, so a read that should have failed makes the caller's search for the path come up
// empty and prints that phrase. Exceptions of other types pass through to the test runner.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "(no DataError)";
}

// The classes come from ItemClassNames, so one added to that list is covered without a change
// here. Each item goes from object to text to object to text, and equal texts compare all written
// members at once. A field the writer leaves out would be absent from both texts, so the next test
// lists a Sword's members by name.
TEST_F(ItemJsonTest, EveryFieldOfEveryClassSurvivesTheText) {
    for (const std::string_view name : ItemClassNames()) {
        SCOPED_TRACE(std::string(name));
        ItemPtr item = MakeItemOfClass(name);
        FillEveryField(*item);
        const std::string text = ItemToJson(*item, "Item", "Gloomhold").dump();

        ItemPtr back = ItemFromJson(platform::ParseJson(text), "Item", "backpackManager.0");
        // This has to stop the test, because the lines below dereference the pointer and
        // ItemFromJson returns null for a JSON null.
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), name);
        EXPECT_EQ(ItemToJson(*back, "Item", "Gloomhold").dump(), text);
    }
}

// The expected order is the tag, then the fields of Item, Equipment, Weapon and Sword in turn. It
// relies on a Json type that keeps insertion order; one that sorts its keys would fail here.
TEST_F(ItemJsonTest, MembersFollowTheFieldsBaseClassFirst) {
    Sword sword;
    FillEveryField(sword);
    const Json j = ItemToJson(sword, "Item", "Gloomhold");
    std::vector<std::string> members;
    for (auto it = j.begin(); it != j.end(); ++it)
        members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"$type",
                                                 "itemId",
                                                 "itemName",
                                                 "itemType",
                                                 "itemLevel",
                                                 "itemNum",
                                                 "itemIcon",
                                                 "itemPrice",
                                                 "equipmentGrade",
                                                 "equipmentType",
                                                 "Socket",
                                                 "itemCurrentDurability",
                                                 "itemDurability",
                                                 "requiredLevel",
                                                 "requiredStrength",
                                                 "requiredDexterity",
                                                 "requiredEnergy",
                                                 "EquipmentAffixes",
                                                 "WeaponType",
                                                 "isOneHanded",
                                                 "attackSpeed",
                                                 "physicalMaxattack",
                                                 "physicalMinattack",
                                                 "magicMaxattack",
                                                 "magicMinattack",
                                                 "OneHandMinDamage",
                                                 "OneHandMaxDamage"}));
    EXPECT_TRUE(j["itemIcon"].is_null()) << "pictures are never stored";
}

// Searches the dumped text, because 30 and 30.0 compare equal once they are parsed as numbers.
TEST_F(ItemJsonTest, WholeFloatsAreWrittenWithPointZero) {
    Sword sword;
    sword.itemDurability = 30;
    sword.attackSpeed = 1.5f;
    // The three -1 values fill MaxLowerLimit, MaxUpperLimit and DurationSseconds. The first two
    // are floats and are written as -1.0, the last is an integer and is written as -1.
    sword.EquipmentAffixes.Add("0", EquipmentAffix("青铜", "AR", "命中率", 1, 0, 14, 0, 10, 20, -1, -1, -1,
                                                   "num", "0", std::nullopt));
    ArmorShield shield;
    shield.ArmorBlock = 25;
    const std::string swordText = ItemToJson(sword, "Item", "Gloomhold").dump();
    const std::string shieldText = ItemToJson(shield, "Item", "Gloomhold").dump();
    // The closing comma in the two integer fragments matters: without it, "DurationSseconds":-1
    // would also be found inside -1.0.
    for (const char* fragment : {"\"itemDurability\":30.0", "\"itemCurrentDurability\":0.0",
                                 "\"attackSpeed\":1.5", "\"CurrentLowerValue\":14.0",
                                 "\"MaxLowerLimit\":-1.0", "\"DurationSseconds\":-1,", "\"itemLevel\":0,"}) {
        EXPECT_NE(swordText.find(fragment), std::string::npos) << fragment << " in " << swordText;
    }
    EXPECT_NE(shieldText.find("\"ArmorBlock\":25.0"), std::string::npos) << shieldText;
}

// The same class can go either way: a Sword declared as Item is tagged "Sword, Gloomhold", and a
// Sword declared as Sword has no tag. The part after the comma is the module name handed to
// ItemToJson.
TEST_F(ItemJsonTest, TagsOnlyWhereTheClassDiffersFromTheDeclaredOne) {
    struct Case {
        const char* className;
        const char* declared;
        const char* tag;  // nullptr: no tag
    };
    for (const Case& c :
         {Case{"Sword", "Item", "Sword, Gloomhold"}, Case{"Potion", "Item", "Potion, Gloomhold"},
          Case{"Helmet", "Equipment", "Helmet, Gloomhold"}, Case{"Equipment", "Equipment", nullptr},
          Case{"Item", "Item", nullptr}, Case{"Sword", "Sword", nullptr}}) {
        SCOPED_TRACE(std::string(c.className) + " declared " + c.declared);
        const Json j = ItemToJson(*MakeItemOfClass(c.className), c.declared, "Gloomhold");
        if (c.tag) {
            // The position counts as well as the value, since the reader refuses a tag that
            // follows another member.
            EXPECT_EQ(j.begin().key(), "$type") << "the tag comes first";
            EXPECT_EQ(j["$type"], c.tag);
        } else {
            EXPECT_FALSE(j.contains("$type"));
        }
    }
}

// The null name must come back as an absent value, not as an empty string. The class is the
// declared one, so the reader builds an Equipment without needing a tag.
TEST_F(ItemJsonTest, AnEmptySlotIsAnUntaggedEquipmentWithANullName) {
    const Json j = ItemToJson(Equipment(), "Equipment", "Gloomhold");
    EXPECT_FALSE(j.contains("$type"));
    EXPECT_TRUE(j["itemName"].is_null());
    EXPECT_EQ(j["itemId"], "00000000-0000-0000-0000-000000000000");
    // Having no affixes is written as an empty object, not as null.
    EXPECT_EQ(j["EquipmentAffixes"], Json::object());

    ItemPtr back = ItemFromJson(j, "Equipment", "EquippedItems.1");
    EXPECT_EQ(back->ClassName(), "Equipment");
    EXPECT_FALSE(back->itemName.has_value());
}

// Only the part before the comma picks the class. The cases cover a space after the comma, no
// space, and no comma at all.
TEST_F(ItemJsonTest, ATagWithAnotherModuleNameStillSelectsTheClass) {
    for (const char* tag : {"Sword, Gloomhold", "Sword, Assembly-CSharp", "Sword,Other", "Sword"}) {
        SCOPED_TRACE(tag);
        Json j = Json::object();
        j["$type"] = tag;
        j["itemName"] = "短剑";
        ItemPtr item = ItemFromJson(j, "Item", "backpackManager.0");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ClassName(), "Sword");
        EXPECT_EQ(item->itemName, "短剑");
    }
}

// Each message must hold the path of the tag itself, backpackManager.3.$type, and a word that
// tells this cause from the others. A known class is still refused when it does not fit the
// declared one, as with a Helmet where a Weapon is expected.
TEST_F(ItemJsonTest, BadTagsFailNamingThePath) {
    struct Case {
        const char* name;
        const char* json;
        const char* declared;
        const char* fragment;
    };
    for (const Case& c : {
             Case{"unknown class", R"({"$type":"Crossbow, Gloomhold","itemName":"弩"})", "Item", "Crossbow"},
             Case{"tag not first", R"({"itemName":"短剑","$type":"Sword, Gloomhold"})", "Item", "first"},
             Case{"potion in a slot", R"({"$type":"Potion, Gloomhold"})", "Equipment", "Potion"},
             Case{"armour as a weapon", R"({"$type":"Helmet, Gloomhold"})", "Weapon", "Helmet"},
             Case{"tag not a text", R"({"$type":7})", "Item", "text"},
         }) {
        SCOPED_TRACE(c.name);
        const std::string message =
            Message([&] { ItemFromJson(platform::ParseJson(c.json), c.declared, "backpackManager.3"); });
        EXPECT_NE(message.find("backpackManager.3.$type"), std::string::npos) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

// The path grows as the reader goes down: Warehouses.2 gains the member's name, and an affix adds
// the dictionary's name, its key and the field, giving
// backpackManager.0.EquipmentAffixes.0.MinLevel.
TEST_F(ItemJsonTest, AFieldOfTheWrongKindFailsNamingItsPath) {
    const std::string message = Message([] {
        ItemFromJson(platform::ParseJson(R"({"$type":"Sword, Gloomhold","itemLevel":"high"})"), "Item",
                     "Warehouses.2");
    });
    EXPECT_NE(message.find("Warehouses.2.itemLevel"), std::string::npos) << message;
    const std::string affix = Message([] {
        ItemFromJson(platform::ParseJson(R"({"$type":"Ring, G","EquipmentAffixes":{"0":{"MinLevel":[]}}})"),
                     "Item", "backpackManager.0");
    });
    EXPECT_NE(affix.find("backpackManager.0.EquipmentAffixes.0.MinLevel"), std::string::npos) << affix;
}

// Letter case is ignored at three levels: the item's members, the name of the affix dictionary and
// the members inside an affix. The whole numbers 30 and 2 also have to be accepted for float
// fields.
TEST_F(ItemJsonTest, MembersInAnotherLetterCaseStillRead) {
    const Json j = platform::ParseJson(
        R"({"$type":"Sword, Gloomhold","ITEMNAME":"短剑","attackspeed":1.5,"ItemDurability":30,)"
        R"("equipmentaffixes":{"0":{"affixname":"力量","CURRENTLOWERVALUE":2}}})");
    ItemPtr item = ItemFromJson(j, "Item", "backpackManager.0");
    // A cast to a reference throws when the class is wrong, so the checks below cannot run on
    // another kind of item.
    const auto& sword = dynamic_cast<const Sword&>(*item);
    EXPECT_EQ(sword.itemName, "短剑");
    EXPECT_EQ(sword.attackSpeed, 1.5f);
    EXPECT_EQ(sword.itemDurability, 30.f);
    // The size is settled first because the next two lines look up key "0".
    ASSERT_EQ(sword.EquipmentAffixes.Size(), 1u);
    EXPECT_EQ(sword.EquipmentAffixes.At("0").AffixName, "力量");
    EXPECT_EQ(sword.EquipmentAffixes.At("0").CurrentLowerValue, 2.f);
}

TEST_F(ItemJsonTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    ItemPtr item =
        ItemFromJson(platform::ParseJson(R"({"$type":"Helmet, Gloomhold","shine":true})"), "Item", "x");
    const auto& helmet = dynamic_cast<const Helmet&>(*item);
    EXPECT_FALSE(helmet.itemName.has_value());
    EXPECT_EQ(helmet.itemLevel, 0);
    EXPECT_TRUE(helmet.EquipmentAffixes.Empty());
    // A default-built Json is a JSON null, which reads as no item at all rather than as an item
    // with default values.
    EXPECT_EQ(ItemFromJson(Json(), "Item", "x"), nullptr);
}

// Fixes the exact text of an affix: member order, ".0" on the whole floats, plain integers for
// MinLevel, AffixPosition and DurationSseconds, and an absent list written as null instead of
// being left out.
TEST_F(ItemJsonTest, AnAffixSurvivesTheTextWithANullExclusionList) {
    const EquipmentAffix affix("雪", "ColD", "冰冷伤害", 15, 0, 7, 0, 6, 9, 19, 30, 1, "num", "0",
                               std::nullopt);
    const std::string text = AffixToJson(affix).dump();
    EXPECT_EQ(
        text,
        R"({"AffixName":"雪","AffixType":"ColD","AffixTypeDesc":"冰冷伤害","MinLevel":15,"AffixPosition":0,)"
        R"("CurrentLowerValue":7.0,"CurrentUpperValue":0.0,"MinLowerLimit":6.0,"MinUpperLimit":9.0,)"
        R"("MaxLowerLimit":19.0,"MaxUpperLimit":30.0,"DurationSseconds":1,"ValueType":"num","ActiveTime":"0",)"
        R"("UnavailableEquipments":null})");
    EXPECT_EQ(AffixToJson(AffixFromJson(platform::ParseJson(text), "a")).dump(), text);
}

// An absent list and an empty one are different states: [] must give an optional that holds a list
// with no entries, while null leaves the optional without a value.
TEST_F(ItemJsonTest, AnAffixReaderAcceptsAnEmptyExclusionList) {
    const EquipmentAffix a =
        AffixFromJson(platform::ParseJson(R"({"AffixName":"铁","UnavailableEquipments":[]})"), "a");
    // Stops the test here if there is no list, since the next line dereferences the optional.
    ASSERT_TRUE(a.UnavailableEquipments.has_value());
    EXPECT_TRUE(a.UnavailableEquipments->empty());
    EXPECT_EQ(a.AffixName, "铁");
}

}  // namespace
