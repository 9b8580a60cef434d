#pragma once
// Makes every new item of the game: loot of a won fight and the shops' stock. Also holds the item
// enumerations, whose enumerator names are the Chinese words the item text prints.
//
// Callers make a fresh ItemManager for each use; it keeps no state between calls. Every item it hands
// out is a new record, never a catalog row. The quality tiers, affixes, naming and prices live in
// ItemManagerAffixes.cpp; the entry points, base-item picks, potions, coins and ids in ItemManager.cpp.
#include <optional>
#include <string_view>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Model/Item.h"
#include "Platform/Guid.h"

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

    // ---- generation -------------------------------------------------------------------------

    // The loot of a won fight at item level `qlvi`: a new list (possibly empty) that nobody else holds.
    // Also adds the fight's coins to the run's pending coins (DropCoins).
    std::vector<ItemPtr> CreateItem(int qlvi);
    // Appends a shop's stock for level `qlvi` to `list` and returns that same list.
    std::vector<ItemPtr>& CreateShopItems(std::vector<ItemPtr>& list, int qlvi);
    // Adds the coin reward of a fight at `qlvi` to GlobalData's pending coins.
    static void DropCoins(int qlvi);

    // An identifier that no item of `list`, of the hero or of the pending loot holds.
    platform::Guid CreateItemId(const std::vector<ItemPtr>& list);
    // False when an item with this id is in `list` (when given), the backpack, the equipment slots,
    // the warehouse or GlobalData's pending loot.
    static bool IsIdUnique(const platform::Guid& id, const std::vector<ItemPtr>* list);

    // The console's ItemManager: each call makes a fresh instance, as the game does.
    static void RegisterConsole();

private:
    friend struct ItemManagerProbe;  // the tests reach the tier and affix draws through it

    void GenerateEquipment(std::vector<ItemPtr>& list, int qlvi);
    void GenerateWeapon(std::vector<ItemPtr>& list, int qlvi);
    void GenerateArmor(std::vector<ItemPtr>& list, int qlvi);
    void GeneratePotion(std::vector<ItemPtr>& list, int qlvi);
    // Steps 5 and 6 of a potion drop: stack onto a potion of the same type and level, else append.
    void AddPotion(std::vector<ItemPtr>& list, const Item& candidate);

    void SetWeaponProperties(const Weapon& baseRow, Weapon& item);
    void SetArmorProperties(const Armor& baseRow, Armor& item);
    // What weapons and armour share: id, durability, price, tier, affixes and name.
    void FillEquipment(const Equipment& baseRow, Equipment& item, const std::vector<float>& tierWeights);
    // Puts a word of one of its group-0 affixes ("…之 ") and then one of its group-1 affixes ("…的 ")
    // before the item's name, each word picked by a shuffle; a group the item lacks adds no word.
    void NameFromAffixes(Equipment& item);
    engine::OrderedMap<EquipmentAffix> CreateEquipmentAffix(int affixtype, int level);
    int AffixRand(const std::vector<float>& weights);

    // The tier weights of the quality table: the armour column, or the weapon column scaled by the
    // hero's better-magic-item total from tier 2 on.
    static std::vector<float> TierWeights(EquipmentType type);
};
