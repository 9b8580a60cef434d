#pragma once
// Makes every new item of the game: loot of a won fight and the shops' stock. Also holds the item
// enumerations, whose enumerator names are the Chinese words the item text prints.
#include <optional>
#include <string_view>

class ItemManager {
public:
    enum class ItemType { 药品 = 0, 装备 = 1 };
    enum class EquipmentType { Weapon = 0, Armor = 1 };
    enum class WeaponType {
        斧头 = 100,
        弓 = 101,
        十字弓 = 102,
        匕首 = 103,
        标枪 = 104,
        钉头锤 = 105,
        长棍 = 106,
        权杖 = 107,
        长矛 = 108,
        法杖 = 109,
        剑 = 110,
        投掷武器 = 111,
        手杖 = 112,
    };
    enum class ArmorType {
        衣服 = 200,
        盾牌 = 201,
        头盔 = 202,
        手套 = 203,
        鞋子 = 204,
        腰带 = 205,
        戒指 = 206,
        饰品 = 207
    };

    // The enumerator name of a value, or nothing for a value outside the enumeration.
    static std::optional<std::string_view> WeaponTypeName(int value);
    static std::optional<std::string_view> ArmorTypeName(int value);
    static std::string_view EquipmentTypeName(EquipmentType type);
};
