// The item catalogs' data export: one row object per catalog row in catalog order, key first, every
// field under its own name, the class in the configured module's type tag.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Game/ItemCatalogExport.h"
#include "Platform/TempFolder.h"

namespace {

using GlobalClass::ExportItemCatalog;
using platform::Json;

// Checks the JSON that ExportItemCatalog builds for the three catalog names: the shape of all
// rows, the exact text of chosen ones, the module name in the type tag and the error for a name it
// doesn't know. Each test calls the export afresh and reads the returned array by row index. The
// type tag depends on the installed engine::Settings, which the tests share, so the one test that
// installs others puts the earlier ones back.
class ItemExportTest : public ::testing::Test {
protected:
};

TEST_F(ItemExportTest, EveryCatalogRowInOrderUnderItsKey) {
    struct Case {
        const char* which;
        std::size_t rows;
        // Whether the rows carry a "$type" member; potions and equipment do, affixes don't.
        bool tagged;
    };
    // The counts are the full catalog sizes, so adding or removing a catalog row means changing
    // them here.
    for (const Case& c :
         {Case{"potions", 13, true}, Case{"equipment", 169, true}, Case{"affixes", 173, false}}) {
        SCOPED_TRACE(c.which);
        const Json rows = ExportItemCatalog(c.which);
        ASSERT_TRUE(rows.is_array());
        // Fatal on a mismatch, so the loop below runs only on an array of the expected length.
        ASSERT_EQ(rows.size(), c.rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Walks the members in the order the object holds them. This needs a Json that keeps
            // insertion order: sorted by name, "$type" would come before "key".
            auto member = rows[i].begin();
            ASSERT_EQ(member.key(), "key");
            // The key is the row's index as a string, so row 12 has "12" and not the number 12.
            EXPECT_EQ(member.value(), std::to_string(i));
            ++member;
            // In a tagged row the class comes straight after the key. An affix row has its first
            // own field there, AffixName, so the comparison must be false.
            EXPECT_EQ(member.key() == "$type", c.tagged) << "row " << i;
        }
    }
}

TEST_F(ItemExportTest, ExactRows) {
    struct Case {
        const char* which;
        std::size_t index;
        // The whole row as compact JSON. Adjacent raw literals join with nothing between them, so
        // the line splits add no characters to the expected text.
        const char* text;
    };
    // The potion and affix cases include the last rows, 12 of 13 and 172 of 173. The equipment
    // cases take a sword, a shield and a belt, whose rows share the leading item fields and end in
    // those of their own class, such as CheckeredBelt for the belt.
    for (
        const Case& c : {
            Case{
                "potions", 0,
                R"({"key":"0","$type":"Potion, Gloomhold","itemId":"00000000-0000-0000-0000-000000000000",)"
                R"("itemName":"轻微治疗药剂","itemType":0,"itemLevel":5,"itemNum":0,"itemIcon":null,"itemPrice":80,)"
                R"("healthRestoreAmount":30,"magicRestoreAmount":0,"healthRestoreEfficiency":0,)"
                R"("magicRestoreEfficiency":0})"},
            Case{
                "potions", 12,
                R"({"key":"12","$type":"Potion, Gloomhold","itemId":"00000000-0000-0000-0000-000000000000",)"
                R"("itemName":"高级恢复药剂","itemType":0,"itemLevel":45,"itemNum":0,"itemIcon":null,)"
                R"("itemPrice":32800,"healthRestoreAmount":0,"magicRestoreAmount":0,"healthRestoreEfficiency":70,)"
                R"("magicRestoreEfficiency":70})"},
            Case{
                "equipment", 0,
                R"({"key":"0","$type":"Sword, Gloomhold","itemId":"00000000-0000-0000-0000-000000000000",)"
                R"("itemName":"初级短剑","itemType":1,"itemLevel":1,"itemNum":0,"itemIcon":null,"itemPrice":11,)"
                R"("equipmentGrade":0,"equipmentType":"Weapon","Socket":2,"itemCurrentDurability":0.0,)"
                R"("itemDurability":24.0,"requiredLevel":1,"requiredStrength":0,"requiredDexterity":0,)"
                R"("requiredEnergy":0,"EquipmentAffixes":{},"WeaponType":110,"isOneHanded":false,)"
                R"("attackSpeed":1.25,"physicalMaxattack":7,"physicalMinattack":2,"magicMaxattack":0,)"
                R"("magicMinattack":0,"OneHandMinDamage":0,"OneHandMaxDamage":0})"},
            Case{
                "equipment", 117,
                R"({"key":"117","$type":"ArmorShield, Gloomhold","itemId":"00000000-0000-0000-0000-000000000000",)"
                R"("itemName":"冷酷之盾","itemType":1,"itemLevel":48,"itemNum":0,"itemIcon":null,"itemPrice":46568,)"
                R"("equipmentGrade":0,"equipmentType":"Armor","Socket":2,"itemCurrentDurability":0.0,)"
                R"("itemDurability":72.0,"requiredLevel":48,"requiredStrength":58,"requiredDexterity":0,)"
                R"("requiredEnergy":0,"EquipmentAffixes":{},"ArmorType":201,"ArmorMinDefense":50,)"
                R"("ArmorMaxDefense":151,"ArmorBlock":45.0,"ClothingType":"Light"})"},
            Case{
                "equipment", 144,
                R"({"key":"144","$type":"Belt, Gloomhold","itemId":"00000000-0000-0000-0000-000000000000",)"
                R"("itemName":"魔皮动带","itemType":1,"itemLevel":36,"itemNum":0,"itemIcon":null,"itemPrice":11128,)"
                R"("equipmentGrade":0,"equipmentType":"Armor","Socket":0,"itemCurrentDurability":0.0,)"
                R"("itemDurability":12.0,"requiredLevel":36,"requiredStrength":20,"requiredDexterity":0,)"
                R"("requiredEnergy":0,"EquipmentAffixes":{},"ArmorType":205,"ArmorMinDefense":29,)"
                R"("ArmorMaxDefense":34,"ArmorBlock":0.0,"CheckeredBelt":16})"},
            Case{"affixes", 9,
                 R"({"key":"9","AffixName":"雪","AffixType":"ColD","AffixTypeDesc":"冰冷伤害","MinLevel":15,)"
                 R"("AffixPosition":0,"CurrentLowerValue":0.0,"CurrentUpperValue":0.0,"MinLowerLimit":6.0,)"
                 R"("MinUpperLimit":9.0,"MaxLowerLimit":19.0,"MaxUpperLimit":30.0,"DurationSseconds":1,)"
                 R"("ValueType":"num","ActiveTime":"0","UnavailableEquipments":null})"},
            Case{
                "affixes", 172,
                R"({"key":"172","AffixName":"简朴","AffixType":"IR","AffixTypeDesc":"-物品 需求","MinLevel":45,)"
                R"("AffixPosition":1,"CurrentLowerValue":0.0,"CurrentUpperValue":0.0,"MinLowerLimit":30.0,)"
                R"("MinUpperLimit":30.0,"MaxLowerLimit":-1.0,"MaxUpperLimit":-1.0,"DurationSseconds":-1,)"
                R"("ValueType":"per","ActiveTime":"0","UnavailableEquipments":null})"},
        }) {
        SCOPED_TRACE(std::string(c.which) + " " + std::to_string(c.index));
        // Comparing the dumped text also pins what a comparison of values could miss: member
        // order, floats written with a decimal point (24.0 beside the integer 0), nulls written
        // out and Chinese names left unescaped.
        EXPECT_EQ(ExportItemCatalog(c.which).at(c.index).dump(), c.text);
    }
}

TEST_F(ItemExportTest, TypeTagsCarryTheConfiguredModuleName) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "settings.toml";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before Load reads it.
    std::ofstream(path) << "[save]\ntype_module = \"GloomholdMod\"\n";
    // A copy taken before the Install below, so that the settings can be put back.
    const engine::Settings previous = engine::Settings::Current();
    engine::Settings::Install(engine::Settings::Load(path));
    const Json rows = ExportItemCatalog("equipment");
    // Restored before the checks, because the last one exports again and expects the usual module
    // name.
    engine::Settings::Install(previous);
    EXPECT_EQ(rows.at(57)["$type"], "Helmet, GloomholdMod");
    // The same row under the restored settings shows that the tag follows the settings at each
    // call and isn't kept from the export before.
    EXPECT_EQ(ExportItemCatalog("equipment").at(57)["$type"], "Helmet, Gloomhold");
}

TEST_F(ItemExportTest, AnUnknownCatalogNameFailsNamingIt) {
    // Near misses: the match is case-sensitive and takes no singular form, and an empty name is an
    // error too.
    for (const char* which : {"skills", "Potions", "potion", ""}) {
        SCOPED_TRACE(which);
        try {
            ExportItemCatalog(which);
            // Reached only if the export returned normally; the failure is recorded and the loop
            // goes on to the next name.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // The name must stand in double quotes in the message. For the empty name this looks
            // for two quotes in a row, so that case still checks something.
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(which) + "\""), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
