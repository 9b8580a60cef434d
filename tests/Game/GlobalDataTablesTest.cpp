// The base item catalogs: their size and key order, the class and type value of every block, whole
// rows checked field by field, the price rule and the level gaps that item generation runs into.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game/GlobalData.h"
#include "Game/ItemPrice.h"

namespace {

class CatalogTest : public ::testing::Test {
protected:
    // Dereferences the stored pointer, so tests work with the catalog's own object through its
    // base type.
    static const Item& Row(const std::string& key) { return *GlobalData::EquipmentDictionary().At(key); }
    // T may be a base class: RowAs<Weapon> accepts an Axe row as well as a Staff row, which lets
    // one loop check several blocks. A row of an unrelated class throws, and the message names its
    // real class. GoogleTest reports the exception as a failure of the test. An ASSERT macro could
    // not be used here, since it needs a function that returns void.
    template <class T>
    static const T& RowAs(const std::string& key) {
        const T* row = dynamic_cast<const T*>(&Row(key));
        if (!row) throw std::runtime_error("row " + key + " is a " + std::string(Row(key).ClassName()));
        return *row;
    }
};

// Numbered(3) gives "0", "1", "2". Comparing it with Keys() therefore checks the number of rows,
// their names and their order in one step.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(std::to_string(i));
    return keys;
}

// What every catalog row leaves at the argument-less defaults.
void ExpectUntouchedDefaults(const Item& item) {
    EXPECT_TRUE(item.itemId.IsEmpty());
    EXPECT_EQ(item.itemNum, 0);
    EXPECT_EQ(item.itemIcon, nullptr);
    // The checks widen with the class of the row. A potion passes through neither cast, armour
    // goes through this one, and a weapon goes through both.
    if (const auto* e = dynamic_cast<const Equipment*>(&item)) {
        EXPECT_EQ(e->equipmentGrade, 0);
        // The current durability stays 0 even where the maximum is set: key 0 has an
        // itemDurability of 24. Code that takes a catalog row as a usable item cannot expect this
        // field to be filled.
        EXPECT_EQ(e->itemCurrentDurability, 0.f);
        EXPECT_EQ(e->requiredEnergy, 0);
        EXPECT_TRUE(e->EquipmentAffixes.Empty());
    }
    if (const auto* w = dynamic_cast<const Weapon*>(&item)) {
        EXPECT_EQ(w->magicMaxattack, 0);
        EXPECT_EQ(w->magicMinattack, 0);
    }
}

// The columns every equipment row shares.
struct EquipmentColumns {
    const char* name;
    // Stands for both itemLevel and requiredLevel, which are equal in the catalog rows.
    int level;
    int str;
    int dex;
    float durability;
    int sockets;
    int price;
};

// Checks the shared columns and then the untouched defaults, so a caller has to add just the
// columns of its own class. The expectations are not fatal: one call reports all the columns that
// differ, and the caller's SCOPED_TRACE tells which row they belong to.
void ExpectEquipment(const Equipment& e, const EquipmentColumns& c, const char* equipmentType) {
    EXPECT_EQ(e.itemName, c.name);
    EXPECT_EQ(e.itemType, 1);
    EXPECT_EQ(e.itemLevel, c.level);
    EXPECT_EQ(e.requiredLevel, c.level);
    EXPECT_EQ(e.requiredStrength, c.str);
    EXPECT_EQ(e.requiredDexterity, c.dex);
    EXPECT_EQ(e.itemDurability, c.durability);
    EXPECT_EQ(e.Socket, c.sockets);
    EXPECT_EQ(e.itemPrice, c.price);
    EXPECT_EQ(e.equipmentType, equipmentType);
    ExpectUntouchedDefaults(e);
}

// ---- sizes, keys and blocks ----------------------------------------------------------------

TEST_F(CatalogTest, CatalogsHoldEveryRowUnderRunningNumbers) {
    EXPECT_EQ(GlobalData::PotionDictionary().Keys(), Numbered(13));
    EXPECT_EQ(GlobalData::EquipmentDictionary().Keys(), Numbered(169));
    EXPECT_EQ(GlobalData::EquipmentAffixInfo().Size(), 173u);

    int weapons = 0, armour = 0;
    for (const auto& entry : GlobalData::EquipmentDictionary()) {
        // The comparison yields true or false, which is added as 1 or 0.
        weapons += dynamic_cast<const Weapon*>(entry.value.get()) != nullptr;
        armour += dynamic_cast<const Armor*>(entry.value.get()) != nullptr;
    }
    // 57 and 112 add up to the 169 keys checked above, so weapons and armour together account for
    // the whole catalog.
    EXPECT_EQ(weapons, 57);
    EXPECT_EQ(armour, 112);
}

TEST_F(CatalogTest, WeaponsComeFirstAndArmourStartsAtKey57) {
    EXPECT_EQ(Row("56").itemName, "精准巨战镰刀");
    EXPECT_EQ(Row("56").ClassName(), "Staff");
    EXPECT_EQ(Row("57").itemName, "帽子");
    EXPECT_EQ(Row("57").ClassName(), "Helmet");
    // Nth counts from 0, so position 168 is the last of the 169 rows, and its key matches its
    // position.
    EXPECT_EQ(GlobalData::EquipmentDictionary().Nth(168).key, "168");
    EXPECT_FALSE(GlobalData::EquipmentDictionary().Contains("169"));
}

TEST_F(CatalogTest, EveryBlockHasItsClassTypeValueAndEquipmentType) {
    struct Block {
        int first;
        int last;
        const char* className;
        int typeValue;
    };
    // The blocks join without gaps from key 0 to key 168. The type values do not follow key order:
    // Sword comes first with 110 and Axe second with 100. A type value therefore cannot be worked
    // out from the position of a block. Weapons use values from 100 to 110, armour values from 200
    // to 207.
    const Block blocks[] = {
        {0, 13, "Sword", 110},          {14, 23, "Axe", 100},      {24, 31, "Dagger", 103},
        {32, 39, "Hammer", 105},        {40, 45, "Scepter", 107},  {46, 50, "Spear", 108},
        {51, 56, "Staff", 106},         {57, 72, "Helmet", 202},   {73, 102, "ArmorClothing", 200},
        {103, 118, "ArmorShield", 201}, {119, 128, "Gloves", 203}, {129, 138, "Shoes", 204},
        {139, 148, "Belt", 205},        {149, 158, "Ring", 206},   {159, 168, "Jewelry", 207},
    };
    for (const Block& b : blocks) {
        for (int k = b.first; k <= b.last; ++k) {
            SCOPED_TRACE("key " + std::to_string(k));
            const Item& item = Row(std::to_string(k));
            EXPECT_EQ(item.ClassName(), b.className);
            // The class of the row decides which field holds the type value, WeaponType or
            // ArmorType.
            if (const auto* w = dynamic_cast<const Weapon*>(&item)) {
                EXPECT_EQ(w->WeaponType, b.typeValue);
                EXPECT_EQ(w->equipmentType, "Weapon");
            } else {
                // A cast to a reference throws std::bad_cast for a row that is neither weapon nor
                // armour, so such a row fails the test instead of leading to a null pointer.
                const auto& a = dynamic_cast<const Armor&>(item);
                EXPECT_EQ(a.ArmorType, b.typeValue);
                EXPECT_EQ(a.equipmentType, "Armor");
            }
        }
    }
}

TEST_F(CatalogTest, EveryRowKeepsTheDefaultsNoRowSets) {
    for (const auto& entry : GlobalData::PotionDictionary()) {
        SCOPED_TRACE("potion " + entry.key);
        // For potions just the part about plain items applies.
        ExpectUntouchedDefaults(*entry.value);
    }
    for (const auto& entry : GlobalData::EquipmentDictionary()) {
        SCOPED_TRACE("equipment " + entry.key);
        const auto& e = dynamic_cast<const Equipment&>(*entry.value);
        ExpectUntouchedDefaults(e);
        EXPECT_EQ(e.itemType, 1);
        EXPECT_EQ(e.requiredLevel, e.itemLevel);
        EXPECT_GE(e.itemLevel, 1);
        // Shields are left out because they do carry a block value, for example 25 at key 103. The
        // remaining armour classes must keep 0.
        if (const auto* a = dynamic_cast<const Armor*>(&e); a && !dynamic_cast<const ArmorShield*>(a)) {
            EXPECT_EQ(a->ArmorBlock, 0.f);
        }
    }
}

// ---- whole rows ----------------------------------------------------------------------------

TEST_F(CatalogTest, SwordRowsCarryTheirOneHandedRange) {
    struct Case {
        const char* key;
        EquipmentColumns c;
        float speed;
        int minDamage, maxDamage;
        bool oneHanded;
        int oneHandMin, oneHandMax;
    };
    // Keys 0 and 7 are not one-handed, and their second damage range is 0 to 0. Keys 8 and 13 are,
    // and they carry a second, lower range: key 8 deals 8 to 17 normally and 2 to 9 in one hand.
    for (const Case& t : {
             Case{"0", {"初级短剑", 1, 0, 0, 24, 2, 11}, 1.25f, 2, 7, false, 0, 0},
             Case{"7", {"双手战剑", 27, 71, 45, 44, 3, 3539}, 1.25f, 8, 20, false, 0, 0},
             Case{"8", {"双刃巨刀", 10, 35, 27, 44, 3, 259}, 1.5f, 8, 17, true, 2, 9},
             Case{"13", {"至尊之剑", 33, 100, 60, 50, 6, 7664}, 1.5f, 25, 42, true, 12, 20},
         }) {
        SCOPED_TRACE(t.key);
        const auto& s = RowAs<Sword>(t.key);
        ExpectEquipment(s, t.c, "Weapon");
        EXPECT_EQ(s.WeaponType, 110);
        // The speeds are multiples of a quarter, which a float stores exactly, so plain equality
        // is enough.
        EXPECT_EQ(s.attackSpeed, t.speed);
        EXPECT_EQ(s.physicalMinattack, t.minDamage);
        EXPECT_EQ(s.physicalMaxattack, t.maxDamage);
        EXPECT_EQ(s.isOneHanded, t.oneHanded);
        EXPECT_EQ(s.OneHandMinDamage, t.oneHandMin);
        EXPECT_EQ(s.OneHandMaxDamage, t.oneHandMax);
    }
}

TEST_F(CatalogTest, WeaponRowsOfEveryOtherBlock) {
    struct Case {
        const char* key;
        EquipmentColumns c;
        float speed;
        int minDamage, maxDamage;
        bool oneHanded;
    };
    // The sample takes the first and last row of each block, plus key 19 from inside the Axe
    // block. A block that shifted by one row would show up at both of its ends.
    for (const Case& t : {
             Case{"14", {"初学者斧", 3, 0, 0, 28, 2, 39}, 1.25f, 3, 6, false},
             Case{"19", {"英勇之斧", 6, 35, 0, 30, 4, 106}, 1.5f, 6, 13, true},
             Case{"23", {"神圣巨斧", 27, 70, 0, 50, 6, 3539}, 1.25f, 22, 45, true},
             Case{"24", {"初学者匕首", 3, 0, 0, 16, 1, 39}, 1.f, 1, 4, false},
             Case{"31", {"暗影之刃", 46, 47, 97, 24, 2, 36882}, 1.25f, 19, 36, false},
             Case{"32", {"普通木棒", 1, 0, 0, 24, 2, 11}, 1.25f, 1, 6, false},
             Case{"39", {"卓越巨棍", 32, 99, 0, 60, 6, 6756}, 2.f, 38, 58, true},
             Case{"40", {"初级权杖", 3, 25, 0, 50, 2, 39}, 1.25f, 6, 11, false},
             Case{"45", {"水晶权杖", 45, 103, 0, 70, 5, 32800}, 1.f, 16, 38, false},
             Case{"46", {"初级长矛", 5, 0, 20, 30, 3, 80}, 1.75f, 3, 15, true},
             Case{"50", {"狩猎矛", 24, 60, 45, 25, 6, 2363}, 2.f, 14, 63, true},
             Case{"51", {"初级大砍刀", 5, 40, 0, 50, 3, 80}, 1.75f, 1, 27, true},
             Case{"56", {"精准巨战镰刀", 34, 80, 80, 55, 6, 8686}, 1.5f, 15, 36, true},
         }) {
        SCOPED_TRACE(t.key);
        // Reading the row through the base class lets one loop serve six weapon classes. The
        // one-hand damage range is checked through Sword in the test above.
        const auto& w = RowAs<Weapon>(t.key);
        ExpectEquipment(w, t.c, "Weapon");
        EXPECT_EQ(w.attackSpeed, t.speed);
        EXPECT_EQ(w.physicalMinattack, t.minDamage);
        EXPECT_EQ(w.physicalMaxattack, t.maxDamage);
        EXPECT_EQ(w.isOneHanded, t.oneHanded);
    }
}

TEST_F(CatalogTest, ArmourRowsOfEveryBlock) {
    struct Case {
        const char* key;
        EquipmentColumns c;
        int minDefense, maxDefense;
    };
    // Both ends of the six blocks from Helmet to Belt are here, with keys 93, 117 and 143 from the
    // inside. Rings and amulets have their own test further down. The two defense limits may be
    // equal, as at key 139, where both are 2.
    for (const Case& t : {
             Case{"57", {"帽子", 1, 0, 0, 12, 2, 11}, 3, 5},
             Case{"72", {"残酷头盔", 50, 58, 0, 40, 2, 58695}, 60, 125},
             Case{"73", {"布甲", 1, 12, 0, 20, 2, 11}, 8, 11},
             Case{"93", {"提格莱特战甲", 43, 74, 0, 36, 3, 25903}, 176, 190},
             Case{"102", {"华丽战甲", 64, 140, 0, 60, 4, 285306}, 417, 450},
             Case{"103", {"圆盾", 1, 12, 0, 12, 1, 11}, 4, 6},
             Case{"117", {"冷酷之盾", 48, 58, 0, 72, 2, 46568}, 50, 151},
             Case{"118", {"古代之盾", 56, 110, 0, 80, 3, 116460}, 80, 93},
             Case{"119", {"皮手套", 3, 0, 0, 12, 0, 39}, 2, 3},
             Case{"128", {"巨战手套", 54, 110, 0, 24, 0, 92810}, 43, 53},
             Case{"129", {"皮靴", 3, 0, 0, 12, 0, 39}, 2, 3},
             Case{"138", {"巨战之靴", 54, 125, 0, 24, 0, 92810}, 43, 53},
             Case{"139", {"饰带", 3, 0, 0, 12, 0, 39}, 2, 2},
             Case{"143", {"金属扣带", 27, 60, 0, 24, 0, 3539}, 8, 11},
             Case{"148", {"巨战腰带", 54, 110, 0, 24, 0, 92810}, 41, 52},
         }) {
        SCOPED_TRACE(t.key);
        const auto& a = RowAs<Armor>(t.key);
        ExpectEquipment(a, t.c, "Armor");
        EXPECT_EQ(a.ArmorMinDefense, t.minDefense);
        EXPECT_EQ(a.ArmorMaxDefense, t.maxDefense);
    }
}

TEST_F(CatalogTest, ClothingShieldAndBeltColumns) {
    struct Clothing {
        const char* key;
        const char* clothingType;
    };
    // The clothing type does not grow with the key: it goes from Light at 73 through Medium at 77
    // to Heavy at 78, yet the last row, 102, is Medium again.
    for (const Clothing& t : {Clothing{"73", "Light"}, Clothing{"77", "Medium"}, Clothing{"78", "Heavy"},
                              Clothing{"102", "Medium"}}) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(RowAs<ArmorClothing>(t.key).ClothingType, t.clothingType);
        EXPECT_EQ(RowAs<ArmorClothing>(t.key).ArmorBlock, 0.f);
    }
    struct Shield {
        const char* key;
        float block;
        const char* clothingType;
    };
    // Neither column rises steadily with the key. The Medium shield at 105 blocks 37, while the
    // Heavy one at 108 blocks 24.
    for (const Shield& t :
         {Shield{"103", 25, "Light"}, Shield{"105", 37, "Medium"}, Shield{"108", 24, "Heavy"},
          Shield{"116", 49, "Heavy"}, Shield{"118", 41, "Medium"}}) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(RowAs<ArmorShield>(t.key).ArmorBlock, t.block);
        EXPECT_EQ(RowAs<ArmorShield>(t.key).ClothingType, t.clothingType);
    }
    struct Checkered {
        const char* key;
        int checkeredBelt;
    };
    // Neighbouring keys pin the places where the value steps up: 8 becomes 12 between keys 140 and
    // 141, and 12 becomes 16 between keys 142 and 143.
    for (const Checkered& t : {Checkered{"139", 8}, Checkered{"140", 8}, Checkered{"141", 12},
                               Checkered{"142", 12}, Checkered{"143", 16}, Checkered{"148", 16}}) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(RowAs<Belt>(t.key).CheckeredBelt, t.checkeredBelt);
    }
}

TEST_F(CatalogTest, RingsAndAmuletsShareOneNameAndCarryOnlyALevel) {
    // The levels start at 1 and rise by 6. The index counts rows inside a block, so i = 3 means
    // level 19 for the ring at key 152 and for the amulet at key 162.
    const int levels[] = {1, 7, 13, 19, 25, 31, 37, 43, 49, 55};
    struct Block {
        int first;
        const char* name;
        const char* className;
    };
    for (const Block& b : {Block{149, "戒指", "Ring"}, Block{159, "饰品", "Jewelry"}}) {
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(b.first + i);
            const auto& a = RowAs<Armor>(std::to_string(b.first + i));
            EXPECT_EQ(a.ClassName(), b.className);
            // The zeros are strength, dexterity, durability and sockets. The price comes from the
            // rule, not from a literal, so level 1 expects 11.
            ExpectEquipment(a, {b.name, levels[i], 0, 0, 0, 0, BaseItemPrice(levels[i])}, "Armor");
            EXPECT_EQ(a.ArmorMinDefense, 0);
            EXPECT_EQ(a.ArmorMaxDefense, 0);
            EXPECT_EQ(a.ArmorBlock, 0.f);
        }
    }
}

TEST_F(CatalogTest, PotionRowsMatchTheirTableIncludingThePrintedPrice) {
    struct Case {
        const char* name;
        int level, health, mana, healthEfficiency, magicEfficiency, printedPrice;
    };
    // The order matters, because a running counter supplies the keys: the first case is potion "0"
    // and the last is "12". A row restores either by amount or by efficiency, and the one it does
    // not use is 0.
    const Case cases[] = {
        {"轻微治疗药剂", 5, 30, 0, 0, 0, 80},      {"轻型治疗药剂", 15, 60, 0, 0, 0, 626},
        {"治疗药剂", 25, 100, 0, 0, 0, 2708},      {"强力治疗药剂", 35, 180, 0, 0, 0, 9835},
        {"超级治疗药剂", 45, 320, 0, 0, 0, 32800}, {"轻微法力药剂", 5, 0, 20, 0, 0, 80},
        {"轻型法力药剂", 15, 0, 40, 0, 0, 626},    {"法力药剂", 25, 0, 80, 0, 0, 2708},
        {"强力法力药剂", 35, 0, 150, 0, 0, 9835},  {"超级法力药剂", 45, 0, 250, 0, 0, 32800},
        {"恢复药剂", 20, 0, 0, 25, 25, 1345},      {"中级恢复药剂", 30, 0, 0, 50, 50, 5234},
        {"高级恢复药剂", 45, 0, 0, 70, 70, 32800},
    };
    int key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* p =
            dynamic_cast<const Potion*>(GlobalData::PotionDictionary().At(std::to_string(key++)).get());
        // Fatal, because the lines below read through p. It is null if the row is not a Potion.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->itemName, c.name);
        // Potions have item type 0, whereas equipment rows have 1.
        EXPECT_EQ(p->itemType, 0);
        EXPECT_EQ(p->itemLevel, c.level);
        EXPECT_EQ(p->healthRestoreAmount, c.health);
        EXPECT_EQ(p->magicRestoreAmount, c.mana);
        EXPECT_EQ(p->healthRestoreEfficiency, c.healthEfficiency);
        EXPECT_EQ(p->magicRestoreEfficiency, c.magicEfficiency);
        // The printed column and the rule agree for every potion.
        EXPECT_EQ(BaseItemPrice(c.level), c.printedPrice);
        // Together with the line before it, this separates two faults: a wrong rule fails above, a
        // wrong stored price fails here.
        EXPECT_EQ(p->itemPrice, c.printedPrice);
    }
}

// ---- prices and levels ---------------------------------------------------------------------

TEST_F(CatalogTest, PriceRuleTruncatesTheDoublePrecisionProduct) {
    struct Case {
        const char* name;
        int level;
        int expected;
    };
    // Levels 20 and 45 are the telling cases. Their products end in .5, so dropping the fraction
    // gives 1345 and 32800, while rounding up would give 1346 and 32801.
    for (const Case& c : {Case{"level 1", 1, 11}, Case{"level 5", 5, 80}, Case{"level 10", 10, 259},
                          Case{"level 20 (1345.5)", 20, 1345}, Case{"level 45 (32800.5)", 45, 32800},
                          Case{"level 64", 64, 285306}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BaseItemPrice(c.level), c.expected);
    }
}

TEST_F(CatalogTest, EveryEquipmentRowIsPricedByItsRequiredLevel) {
    for (const auto& entry : GlobalData::EquipmentDictionary()) {
        SCOPED_TRACE(entry.key);
        const auto& e = dynamic_cast<const Equipment&>(*entry.value);
        // requiredLevel equals itemLevel in these rows, as checked earlier, so the rule gives the
        // same price from either field.
        EXPECT_EQ(e.itemPrice, BaseItemPrice(e.requiredLevel));
    }
}

TEST_F(CatalogTest, LevelsWithoutAWeaponOrWithoutArmour) {
    std::set<int> weaponLevels, armourLevels;
    // A row that is not a weapon counts as armour, which holds because the catalog contains just
    // these two kinds. The sets drop repeated levels, so what remains is whether a level occurs at
    // all.
    for (const auto& entry : GlobalData::EquipmentDictionary()) {
        (dynamic_cast<const Weapon*>(entry.value.get()) ? weaponLevels : armourLevels)
            .insert(entry.value->itemLevel);
    }
    // Levels 2, 14, 26, 38, 41 and 44 appear in both gap lists. At those six levels the catalog
    // has no equipment row whatsoever.
    const std::set<int> weaponGaps = {2, 14, 18, 22, 26, 28, 30, 35, 37, 38, 39, 41, 43, 44};
    const std::set<int> armourGaps = {2, 4, 6, 9, 10, 14, 16, 17, 21, 26, 38, 41, 44, 46, 53, 57, 59, 62, 63};
    struct Case {
        const char* kind;
        // The sets are held by reference. They are locals of the test and outlive the loop, so
        // nothing is copied.
        const std::set<int>& levels;
        const std::set<int>& gaps;
        int highest;
    };
    for (const Case& c :
         {Case{"weapons", weaponLevels, weaponGaps, 46}, Case{"armour", armourLevels, armourGaps, 64}}) {
        SCOPED_TRACE(c.kind);
        std::set<int> expected;
        // Builds the full range and leaves out the gaps: 46 levels minus 14 gives 32 for weapons,
        // 64 minus 19 gives 45 for armour. Since whole sets are compared, a row above the highest
        // level would fail too, as would a row that fills a gap.
        for (int level = 1; level <= c.highest; ++level)
            if (!c.gaps.count(level)) expected.insert(level);
        EXPECT_EQ(c.levels, expected);
    }
}

}  // namespace
