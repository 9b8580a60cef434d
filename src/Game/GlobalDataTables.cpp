// The base item catalogs: the potions and the equipment (weapons, then armour), one row a line in
// catalog order and in the columns of the game's tables. Prices are never written here: every row is
// priced by its level (BaseItemPrice). The affix catalog sits in GlobalDataAffixTables.cpp.
//
// Sections: price rule · potions · weapons · armour · builders · catalog set-up
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "Engine/Numbers.h"
#include "Game/GlobalData.h"
#include "Game/ItemManager.h"
#include "Game/ItemPrice.h"

// ---- price rule ----------------------------------------------------------------------------

int BaseItemPrice(int level) {
    // Double precision, then truncation toward zero: level 20 is 1345.5 and must give 1345.
    return engine::TruncateToInt(std::pow(1.1, level) * (10.0 * level));
}

namespace {

// Catalog keys are the running row number, so each block numbers on from the rows already there.
std::string NextKey(const engine::OrderedMap<ItemPtr>& catalog) {
    // The size before the insert is the next free number: "0" for an empty catalog, "14" once 14
    // entries are in. This holds while entries are only added and all get their keys this way;
    // after a removal the size could name a key still in use.
    return std::to_string(catalog.Size());
}

// The records keep the type as a plain int, hence the cast. Weapon and armour types are two
// separate enums whose numbers may coincide, so the int tells the kind only together with
// equipmentType, "Weapon" or "Armor".
int TypeValue(ItemManager::WeaponType type) {
    return static_cast<int>(type);
}
int TypeValue(ItemManager::ArmorType type) {
    return static_cast<int>(type);
}

// ---- potions -------------------------------------------------------------------------------

struct PotionRow {
    const char* itemName;
    int itemLevel;
    // Each row uses either the two amounts or the two efficiencies and leaves the other pair at 0.
    // 治疗药剂 has a health amount of 100 and nothing else, while 恢复药剂 has no amounts and 25 in both
    // efficiencies. All four are int, so a number in the wrong column still compiles.
    int healthRestoreAmount;
    int magicRestoreAmount;
    int healthRestoreEfficiency;
    int magicRestoreEfficiency;
};

// clang-format off
constexpr PotionRow kPotions[] = {
    {"轻微治疗药剂", 5, 30, 0, 0, 0},
    {"轻型治疗药剂", 15, 60, 0, 0, 0},
    {"治疗药剂", 25, 100, 0, 0, 0},
    {"强力治疗药剂", 35, 180, 0, 0, 0},
    {"超级治疗药剂", 45, 320, 0, 0, 0},
    {"轻微法力药剂", 5, 0, 20, 0, 0},
    {"轻型法力药剂", 15, 0, 40, 0, 0},
    {"法力药剂", 25, 0, 80, 0, 0},
    {"强力法力药剂", 35, 0, 150, 0, 0},
    {"超级法力药剂", 45, 0, 250, 0, 0},
    {"恢复药剂", 20, 0, 0, 25, 25},
    {"中级恢复药剂", 30, 0, 0, 50, 50},
    {"高级恢复药剂", 45, 0, 0, 70, 70},
};
// clang-format on

// ---- weapons -------------------------------------------------------------------------------

// Every weapon block but the swords: Level is itemLevel and requiredLevel, Str/Dex the strength and
// dexterity required, Damage physicalMinattack–physicalMaxattack.
struct WeaponRow {
    const char* itemName;
    int level;
    int str;
    int dex;
    float durability;
    int sockets;
    // The tables use quarter steps from 1 to 2, which a float holds exactly.
    float speed;
    int minDamage;
    int maxDamage;
    bool isOneHanded;
};

// The swords add a one-handed damage range (0–0 on the swords without one).
struct SwordRow {
    // The ten members up to isOneHanded bear the same names as in WeaponRow, which lets NewWeapon
    // read either row type. Renaming one in a single struct stops the build.
    const char* itemName;
    int level;
    int str;
    int dex;
    float durability;
    int sockets;
    float speed;
    int minDamage;
    int maxDamage;
    // Goes with the two columns after it: false on the eight rows whose one-handed range is 0–0,
    // true on the six that have one. Keep the three in step when adding a sword.
    bool isOneHanded;
    int oneHandMin;
    int oneHandMax;
};

// name, level, str, dex, durability, sockets, speed, damage min, max, one-handed, one-hand min, max
// clang-format off
constexpr SwordRow kSwords[] = {
    {"初级短剑", 1, 0, 0, 24, 2, 1.25, 2, 7, false, 0, 0},
    {"弯曲弯刀", 5, 0, 21, 22, 2, 1, 2, 6, false, 0, 0},
    {"军用军刀", 8, 25, 25, 32, 2, 1.25, 3, 8, false, 0, 0},
    {"弯形大刀", 11, 33, 0, 32, 2, 1.75, 9, 17, false, 0, 0},
    {"水晶剑", 11, 43, 0, 20, 6, 1.25, 5, 15, false, 0, 0},
    {"宽刃长剑", 15, 48, 0, 32, 4, 1.25, 7, 14, false, 0, 0},
    {"长程巨剑", 20, 55, 39, 44, 4, 1.25, 3, 19, false, 0, 0},
    {"双手战剑", 27, 71, 45, 44, 3, 1.25, 8, 20, false, 0, 0},
    {"双刃巨刀", 10, 35, 27, 44, 3, 1.5, 8, 17, true, 2, 9},
    {"大型战剑", 17, 47, 0, 50, 4, 1.5, 13, 30, true, 5, 12},
    {"巨剑", 21, 56, 34, 50, 4, 1.25, 9, 28, true, 3, 16},
    {"双手装饰剑", 24, 62, 0, 40, 4, 1.5, 20, 28, true, 7, 19},
    {"卓越长剑", 27, 70, 49, 50, 5, 1.25, 13, 26, true, 9, 15},
    {"至尊之剑", 33, 100, 60, 50, 6, 1.5, 25, 42, true, 12, 20},
};
// clang-format on

// name, level, str, dex, durability, sockets, speed, damage min, max, one-handed
// clang-format off
constexpr WeaponRow kAxes[] = {
    {"初学者斧", 3, 0, 0, 28, 2, 1.25, 3, 6, false},
    {"实用斧", 7, 32, 0, 24, 4, 1.5, 4, 11, false},
    {"精钢斧", 13, 43, 0, 24, 5, 1.5, 5, 13, false},
    {"战士之斧", 19, 49, 33, 26, 6, 1.25, 7, 11, false},
    {"勇士斧", 25, 67, 0, 26, 6, 1.25, 10, 18, false},
    {"英勇之斧", 6, 35, 0, 30, 4, 1.5, 6, 13, true},
    {"强力战斧", 12, 48, 0, 35, 5, 1.5, 10, 18, true},
    {"霸者巨斧", 17, 54, 0, 40, 5, 1.75, 12, 32, true},
    {"终极之斧", 23, 63, 39, 50, 6, 1.5, 9, 30, true},
    {"神圣巨斧", 27, 70, 0, 50, 6, 1.25, 22, 45, true},
};
// clang-format on

// clang-format off
constexpr WeaponRow kDaggers[] = {
    {"初学者匕首", 3, 0, 0, 16, 1, 1, 1, 4, false},
    {"实用短刀", 9, 0, 25, 20, 1, 1.25, 3, 9, false},
    {"锋利匕首", 17, 0, 45, 24, 3, 1, 2, 11, false},
    {"精钢短刀", 23, 35, 51, 24, 2, 1.25, 4, 15, false},
    {"战士之刃", 31, 25, 0, 16, 1, 1, 6, 18, false},
    {"快速波形刀", 36, 25, 58, 20, 1, 1.25, 10, 26, false},
    {"迅捷长匕首", 42, 25, 88, 24, 3, 1, 15, 31, false},
    {"暗影之刃", 46, 47, 97, 24, 2, 1.25, 19, 36, false},
};
// clang-format on

// clang-format off
constexpr WeaponRow kHammers[] = {
    {"普通木棒", 1, 0, 0, 24, 2, 1.25, 1, 6, false},
    {"锋利狼牙", 4, 0, 0, 36, 2, 1.25, 5, 8, false},
    {"坚固钉锤", 8, 27, 0, 60, 2, 1.5, 3, 10, false},
    {"重击流星", 13, 36, 0, 72, 3, 1.5, 7, 16, false},
    {"强力链枷", 19, 41, 35, 30, 5, 1.25, 1, 24, false},
    {"巨战铁槌", 25, 53, 0, 55, 4, 1.75, 19, 29, false},
    {"强化木棒", 21, 69, 0, 60, 6, 1.75, 30, 43, true},
    {"卓越巨棍", 32, 99, 0, 60, 6, 2, 38, 58, true},
};
// clang-format on

// clang-format off
constexpr WeaponRow kScepters[] = {
    {"初级权杖", 3, 25, 0, 50, 2, 1.25, 6, 11, false},
    {"执法权杖", 15, 37, 0, 60, 3, 1.25, 8, 11, false},
    {"神圣权杖", 21, 55, 0, 70, 5, 1, 10, 17, false},
    {"碧空权杖", 31, 58, 0, 50, 2, 1.25, 13, 24, false},
    {"炎焰权杖", 40, 76, 0, 60, 3, 1.25, 14, 36, false},
    {"水晶权杖", 45, 103, 0, 70, 5, 1, 16, 38, false},
};
// clang-format on

// clang-format off
constexpr WeaponRow kSpears[] = {
    {"初级长矛", 5, 0, 20, 30, 3, 1.75, 3, 15, true},
    {"尖刺三叉戟", 9, 38, 24, 35, 4, 1.5, 9, 15, true},
    {"钢铁叉", 16, 40, 50, 28, 5, 1.25, 7, 17, true},
    {"勇士大战戟", 20, 54, 35, 28, 6, 1.5, 15, 23, true},
    {"狩猎矛", 24, 60, 45, 25, 6, 2, 14, 63, true},
};
// clang-format on

// clang-format off
constexpr WeaponRow kStaffs[] = {
    {"初级大砍刀", 5, 40, 0, 50, 3, 1.75, 1, 27, true},
    {"尖锐钩镰枪", 11, 50, 0, 50, 4, 1.75, 6, 21, true},
    {"粗犷镰刀", 15, 41, 41, 65, 5, 1.5, 8, 20, true},
    {"强力长柄战斧", 21, 62, 0, 65, 5, 1.75, 18, 39, true},
    {"勇士长戟", 29, 75, 47, 55, 6, 1.5, 12, 45, true},
    {"精准巨战镰刀", 34, 80, 80, 55, 6, 1.5, 15, 36, true},
};
// clang-format on

// ---- armour --------------------------------------------------------------------------------

// Helmets: Defense is ArmorMinDefense–ArmorMaxDefense.
struct ArmorRow {
    // NewArmor reads name, level, str, durability and the defence range by member name from
    // whichever row it gets, so these names must be the same in all five armour row types. Sockets
    // are not among them and are copied by CreateArmorDictionary.
    const char* itemName;
    int level;
    int str;
    float durability;
    int sockets;
    int minDefense;
    int maxDefense;
};

// A helmet row with a clothing type at the end. The type is free text, "Light", "Medium" or
// "Heavy" in the rows, and nothing here checks it, so a new row must copy the spelling.
struct ClothingRow {
    const char* itemName;
    int level;
    int str;
    float durability;
    int sockets;
    int minDefense;
    int maxDefense;
    const char* clothingType;
};

struct ShieldRow {
    const char* itemName;
    int level;
    int str;
    float durability;
    int sockets;
    int minDefense;
    int maxDefense;
    // Counted in percent points, so 圆盾 has 25 and not 0.25.
    float block;
    const char* clothingType;
};

// Gloves and shoes have no sockets.
struct SocketlessRow {
    // Without a socket column the fifth value is already the lower defence. A helmet row pasted
    // into these tables has one value too many and does not compile.
    const char* itemName;
    int level;
    int str;
    float durability;
    int minDefense;
    int maxDefense;
};

// No sockets here either, but a last column of 8, 12 or 16. That makes seven values, as many as in
// a helmet row, so a helmet row pasted here would compile with its sockets read as the lower
// defence.
struct BeltRow {
    const char* itemName;
    int level;
    int str;
    float durability;
    int minDefense;
    int maxDefense;
    int checkeredBelt;
};

// name, level, str, durability, sockets, defense min, max
// clang-format off
constexpr ArmorRow kHelmets[] = {
    {"帽子", 1, 0, 12, 2, 3, 5},
    {"骷髅帽", 5, 15, 18, 2, 8, 11},
    {"头盔", 11, 26, 24, 2, 15, 18},
    {"高级头盔", 15, 41, 30, 2, 23, 26},
    {"卓越头盔", 23, 63, 40, 3, 30, 35},
    {"面具", 19, 23, 20, 3, 9, 27},
    {"皇冠", 29, 55, 50, 3, 25, 45},
    {"白骨头盔", 22, 25, 40, 2, 33, 36},
    {"战帽", 34, 20, 12, 2, 45, 53},
    {"轻便头盔", 37, 43, 18, 2, 52, 62},
    {"无颊头盔", 42, 59, 24, 2, 63, 72},
    {"轻钢盔", 45, 82, 30, 2, 75, 84},
    {"翼盔", 51, 115, 40, 3, 85, 98},
    {"死亡面具", 48, 55, 20, 3, 54, 86},
    {"巨皇冠", 55, 103, 50, 3, 78, 113},
    {"残酷头盔", 50, 58, 40, 2, 60, 125},
};
// clang-format on

// name, level, str, durability, sockets, defense min, max, clothing type
// clang-format off
constexpr ClothingRow kClothing[] = {
    {"布甲", 1, 12, 20, 2, 8, 11, "Light"},
    {"皮甲", 3, 15, 24, 2, 14, 17, "Light"},
    {"硬皮甲", 5, 20, 28, 2, 21, 24, "Light"},
    {"镶嵌甲", 8, 27, 32, 2, 32, 35, "Light"},
    {"锁环甲", 11, 36, 26, 3, 45, 48, "Medium"},
    {"鳞甲", 13, 44, 36, 2, 57, 60, "Heavy"},
    {"胸甲", 18, 30, 50, 3, 65, 68, "Light"},
    {"锁子甲", 15, 48, 45, 2, 72, 75, "Medium"},
    {"板甲", 20, 51, 30, 2, 90, 95, "Medium"},
    {"轻型装甲", 35, 41, 60, 3, 90, 107, "Light"},
    {"实战铠甲", 28, 55, 48, 2, 101, 105, "Medium"},
    {"铠甲", 24, 65, 60, 2, 108, 116, "Heavy"},
    {"哥德战甲", 32, 70, 55, 4, 128, 135, "Medium"},
    {"高级战甲", 37, 80, 70, 4, 150, 161, "Heavy"},
    {"古代装甲", 40, 10, 60, 4, 218, 233, "Medium"},
    {"鬼魂战甲", 34, 0, 20, 2, 102, 117, "Light"},
    {"海蛇皮甲", 36, 38, 24, 2, 111, 126, "Light"},
    {"魔皮战甲", 37, 43, 28, 2, 122, 136, "Light"},
    {"攀绕战甲", 40, 50, 32, 2, 138, 153, "Light"},
    {"连扣战甲", 42, 61, 26, 3, 158, 172, "Medium"},
    {"提格莱特战甲", 43, 74, 36, 3, 176, 190, "Heavy"},
    {"护胸甲", 47, 86, 50, 3, 188, 202, "Light"},
    {"织网战甲", 45, 65, 45, 3, 198, 213, "Medium"},
    {"罗瑟战甲", 49, 92, 30, 3, 225, 243, "Medium"},
    {"法师铠甲", 60, 97, 60, 3, 225, 261, "Light"},
    {"鲨齿战甲", 55, 55, 48, 3, 242, 258, "Medium"},
    {"圣堂武士外袍", 52, 103, 60, 3, 252, 274, "Heavy"},
    {"凸纹战甲", 58, 118, 55, 4, 282, 303, "Medium"},
    {"混沌战甲", 61, 125, 70, 4, 315, 342, "Heavy"},
    {"华丽战甲", 64, 140, 60, 4, 417, 450, "Medium"},
};
// clang-format on

// name, level, str, durability, sockets, defense min, max, block %, clothing type
// clang-format off
constexpr ShieldRow kShields[] = {
    {"圆盾", 1, 12, 12, 1, 4, 6, 25, "Light"},
    {"小盾牌", 5, 22, 16, 2, 8, 10, 30, "Light"},
    {"大盾牌", 11, 34, 24, 3, 12, 14, 37, "Medium"},
    {"轻盾", 15, 47, 30, 3, 16, 18, 33, "Light"},
    {"尖刺盾牌", 11, 30, 40, 2, 15, 25, 35, "Light"},
    {"塔盾", 22, 75, 60, 3, 22, 25, 24, "Heavy"},
    {"白骨盾牌", 19, 25, 40, 2, 10, 30, 45, "Light"},
    {"哥德盾牌", 30, 60, 40, 3, 30, 35, 41, "Medium"},
    {"防御盾", 34, 38, 68, 1, 41, 49, 35, "Light"},
    {"圆型盾", 37, 53, 64, 2, 47, 55, 37, "Light"},
    {"鳞盾", 42, 71, 62, 3, 53, 61, 39, "Medium"},
    {"龙盾", 45, 91, 76, 3, 59, 67, 43, "Light"},
    {"倒刺护盾", 42, 65, 55, 2, 68, 78, 42, "Light"},
    {"大盾", 50, 133, 70, 3, 68, 78, 49, "Heavy"},
    {"冷酷之盾", 48, 58, 72, 2, 50, 151, 45, "Light"},
    {"古代之盾", 56, 110, 80, 3, 80, 93, 41, "Medium"},
};
// clang-format on

// name, level, str, durability, defense min, max
// clang-format off
constexpr SocketlessRow kGloves[] = {
    {"皮手套", 3, 0, 12, 2, 3},
    {"重手套", 7, 0, 14, 5, 6},
    {"锁链手套", 12, 25, 16, 8, 9},
    {"轻型铁手套", 20, 45, 18, 9, 11},
    {"铁手套", 27, 60, 24, 12, 15},
    {"魔皮手套", 33, 20, 12, 28, 35},
    {"鲨皮手套", 39, 20, 14, 33, 39},
    {"重型手镯", 43, 58, 16, 37, 44},
    {"战场手套", 49, 88, 18, 39, 47},
    {"巨战手套", 54, 110, 24, 43, 53},
};
// clang-format on

// clang-format off
constexpr SocketlessRow kShoes[] = {
    {"皮靴", 3, 0, 12, 2, 3},
    {"重靴", 7, 18, 14, 5, 6},
    {"锁链靴", 12, 30, 16, 8, 9},
    {"轻型金属靴", 20, 50, 18, 9, 11},
    {"护胫", 27, 70, 24, 12, 15},
    {"魔皮靴", 36, 20, 12, 28, 35},
    {"鲨皮之靴", 39, 47, 14, 33, 39},
    {"织网之靴", 43, 65, 16, 37, 44},
    {"战场之靴", 49, 95, 18, 39, 47},
    {"巨战之靴", 54, 125, 24, 43, 53},
};
// clang-format on

// name, level, str, durability, defense min, max, checkered belt
// clang-format off
constexpr BeltRow kBelts[] = {
    {"饰带", 3, 0, 12, 2, 2, 8},
    {"轻扣带", 7, 0, 14, 3, 3, 8},
    {"扣带", 12, 25, 16, 5, 5, 12},
    {"重扣带", 20, 45, 18, 6, 6, 12},
    {"金属扣带", 27, 60, 24, 8, 11, 16},
    {"魔皮动带", 36, 20, 12, 29, 34, 16},
    {"鲨皮腰带", 39, 20, 14, 31, 36, 16},
    {"织网腰带", 43, 58, 16, 35, 40, 16},
    {"战场腰带", 49, 88, 18, 37, 42, 16},
    {"巨战腰带", 54, 110, 24, 41, 52, 16},
};
// clang-format on

// Rings and amulets carry a name and a level and nothing else.
constexpr int kJewelLevels[] = {1, 7, 13, 19, 25, 31, 37, 43, 49, 55};

// ---- builders ------------------------------------------------------------------------------

// The fields every equipment row shares; the rest of the record keeps its argument-less defaults.
template <class T>
std::shared_ptr<T> NewEquipment(const char* itemName, int level, const char* equipmentType) {
    auto item = std::make_shared<T>();
    item->itemName = itemName;
    // The same for whatever T is built; equipmentType below then parts weapons from armour, and
    // rings and amulets count as "Armor".
    item->itemType = static_cast<int>(ItemManager::ItemType::装备);
    // The tables have a single level column, which serves as both item level and required level.
    item->itemLevel = level;
    item->requiredLevel = level;
    // Reads requiredLevel back, so it must come after the line that sets it. Level 7 gives 1.1^7 ×
    // 70, about 136.41, and is stored as 136.
    item->itemPrice = BaseItemPrice(item->requiredLevel);
    item->equipmentType = equipmentType;
    // Returned as a pointer to T and not as ItemPtr, so the callers can go on to set members that
    // belong to T.
    return item;
}

// Adds to NewEquipment what all weapon tables have in common. Row is a template parameter because
// swords come as SwordRow and the other six kinds as WeaponRow. The one-handed range is left to
// the caller, since WeaponRow has no such columns.
template <class T, class Row>
std::shared_ptr<T> NewWeapon(const Row& row, ItemManager::WeaponType type) {
    auto weapon = NewEquipment<T>(row.itemName, row.level, "Weapon");
    // T fixes the class and type the stored number. They are given separately, so the caller has
    // to name a matching pair, such as Sword with 剑.
    weapon->WeaponType = TypeValue(type);
    weapon->requiredStrength = row.str;
    weapon->requiredDexterity = row.dex;
    weapon->itemDurability = row.durability;
    weapon->Socket = row.sockets;
    weapon->attackSpeed = row.speed;
    // The bounds are copied without being compared, so it is up to the table to keep the lower one
    // first, as in 2–7 for 初级短剑.
    weapon->physicalMinattack = row.minDamage;
    weapon->physicalMaxattack = row.maxDamage;
    weapon->isOneHanded = row.isOneHanded;
    return weapon;
}

// Taking the table as a reference to an array lets the compiler work out N, so the loop covers the
// whole table and a new row needs no count changed. T appears in no parameter and must be named in
// the call. Only WeaponRow tables fit, so the swords have a loop of their own.
template <class T, std::size_t N>
void AddWeapons(engine::OrderedMap<ItemPtr>& equipment, const WeaponRow (&rows)[N],
                ItemManager::WeaponType type) {
    // The size is read afresh for each row, so the ten axes that follow the 14 swords get "14" to
    // "23".
    for (const WeaponRow& row : rows)
        equipment.Add(NextKey(equipment), NewWeapon<T>(row, type));
}

// The counterpart of NewWeapon for the five armour row types. It sets only what they all have;
// sockets, block, clothing type and the belt column are added by the caller on the returned
// record. The armour tables have no dexterity column, and none is set here.
template <class T, class Row>
std::shared_ptr<T> NewArmor(const Row& row, ItemManager::ArmorType type) {
    auto armor = NewEquipment<T>(row.itemName, row.level, "Armor");
    armor->ArmorType = TypeValue(type);
    armor->requiredStrength = row.str;
    armor->itemDurability = row.durability;
    armor->ArmorMinDefense = row.minDefense;
    armor->ArmorMaxDefense = row.maxDefense;
    return armor;
}

}  // namespace

// ---- catalog set-up ------------------------------------------------------------------------

void GlobalData::CreatePotionDictionary(engine::OrderedMap<ItemPtr>& potions) {
    // Potions are numbered in the map passed in, so a "0" here and a "0" in the equipment catalog
    // are different items. Starting from an empty map the 13 rows get "0" to "12"; the map is not
    // cleared first.
    for (const PotionRow& row : kPotions) {
        auto potion = std::make_shared<Potion>();
        potion->itemName = row.itemName;
        potion->itemType = static_cast<int>(ItemManager::ItemType::药品);
        potion->itemLevel = row.itemLevel;
        potion->healthRestoreAmount = row.healthRestoreAmount;
        potion->magicRestoreAmount = row.magicRestoreAmount;
        potion->healthRestoreEfficiency = row.healthRestoreEfficiency;
        potion->magicRestoreEfficiency = row.magicRestoreEfficiency;
        // Needs itemLevel to be set already. 轻微治疗药剂 at level 5 comes to 1.61051 × 50 = 80.5255 and
        // costs 80, and so does 轻微法力药剂, since only the level counts and not the amount restored.
        potion->itemPrice = BaseItemPrice(potion->itemLevel);
        // The pointer is given away with std::move, so potion must not be used after this line.
        potions.Add(NextKey(potions), std::move(potion));
    }
}

// The order of the blocks fixes the keys. From an empty map the swords take "0" to "13", the axes
// run to "23", daggers to "31", hammers to "39", scepters to "45", spears to "50" and staffs to
// "56". Swapping blocks or inserting a row renumbers what follows, armour added later included,
// and a key kept elsewhere would then lead to another item.
void GlobalData::CreateWeaponDictionary(engine::OrderedMap<ItemPtr>& equipment) {
    using WT = ItemManager::WeaponType;
    for (const SwordRow& row : kSwords) {
        auto sword = NewWeapon<Sword>(row, WT::剑);
        // Done while the pointer is still typed as Sword, before it goes into a map of ItemPtr.
        // 双刃巨刀 gets 2 and 9 here, next to the 8 and 17 that NewWeapon has set.
        sword->OneHandMinDamage = row.oneHandMin;
        sword->OneHandMaxDamage = row.oneHandMax;
        equipment.Add(NextKey(equipment), std::move(sword));
    }
    // Class, table and type on each of these lines belong together. All six tables are arrays of
    // WeaponRow, so a table passed with the wrong class would still compile.
    AddWeapons<Axe>(equipment, kAxes, WT::斧头);
    AddWeapons<Dagger>(equipment, kDaggers, WT::匕首);
    AddWeapons<Hammer>(equipment, kHammers, WT::钉头锤);
    AddWeapons<Scepter>(equipment, kScepters, WT::权杖);
    AddWeapons<Spear>(equipment, kSpears, WT::长矛);
    AddWeapons<Staff>(equipment, kStaffs, WT::长棍);
}

// Numbers on from the size of the map it is given, so the weapons must go in first for the catalog
// order to hold. After their 57 entries the helmets start at "57", clothing at "73", shields at
// "103", gloves at "119", shoes at "129", belts at "139", rings at "149" and amulets at "159", and
// the last key is "168".
void GlobalData::CreateArmorDictionary(engine::OrderedMap<ItemPtr>& equipment) {
    using AT = ItemManager::ArmorType;
    for (const ArmorRow& row : kHelmets) {
        auto helmet = NewArmor<Helmet>(row, AT::头盔);
        // Copied here and not in NewArmor because the glove, shoe and belt rows have no sockets
        // member, and reading it there would not compile for them.
        helmet->Socket = row.sockets;
        equipment.Add(NextKey(equipment), std::move(helmet));
    }
    for (const ClothingRow& row : kClothing) {
        auto clothing = NewArmor<ArmorClothing>(row, AT::衣服);
        clothing->Socket = row.sockets;
        clothing->ClothingType = row.clothingType;
        equipment.Add(NextKey(equipment), std::move(clothing));
    }
    for (const ShieldRow& row : kShields) {
        auto shield = NewArmor<ArmorShield>(row, AT::盾牌);
        shield->Socket = row.sockets;
        shield->ArmorBlock = row.block;
        shield->ClothingType = row.clothingType;
        equipment.Add(NextKey(equipment), std::move(shield));
    }
    // NewArmor already covers every column of these rows, so the record goes straight into the
    // map. Gloves and shoes share a row type, and only the class and the type passed tell them
    // apart.
    for (const SocketlessRow& row : kGloves)
        equipment.Add(NextKey(equipment), NewArmor<Gloves>(row, AT::手套));
    for (const SocketlessRow& row : kShoes)
        equipment.Add(NextKey(equipment), NewArmor<Shoes>(row, AT::鞋子));
    for (const BeltRow& row : kBelts) {
        auto belt = NewArmor<Belt>(row, AT::腰带);
        belt->CheckeredBelt = row.checkeredBelt;
        equipment.Add(NextKey(equipment), std::move(belt));
    }
    // One ring for each listed level, all named 戒指, so they differ only in key, level and the
    // price that follows from it: 11 at level 1, 103982 at level 55.
    for (int level : kJewelLevels) {
        // There is no row to give NewArmor its strength, durability and defence, so rings and
        // amulets start from NewEquipment and must set ArmorType themselves.
        auto ring = NewEquipment<Ring>("戒指", level, "Armor");
        ring->ArmorType = TypeValue(AT::戒指);
        equipment.Add(NextKey(equipment), std::move(ring));
    }
    // A second pass over the same levels, and not one loop making both, keeps the ten rings
    // together ahead of the ten amulets.
    for (int level : kJewelLevels) {
        auto amulet = NewEquipment<Jewelry>("饰品", level, "Armor");
        amulet->ArmorType = TypeValue(AT::饰品);
        equipment.Add(NextKey(equipment), std::move(amulet));
    }
}
