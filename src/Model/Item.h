#pragma once
// The item records: potions and equipment (weapons and armour pieces) with their affixes. Plain data
// with public fields in declared order and no behaviour; a record is owned by the one container that
// holds it, and containers tell items apart by `itemId`, never by name. The save file stores every
// field under these names (ItemJson.h).
//
// Sections: Item · Potion · Equipment · Weapon classes · Armor classes · EquipmentAffix · class table
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Engine/Texture.h"
#include "Platform/Guid.h"

class Item;
using ItemPtr = std::shared_ptr<Item>;

// Gives a record class its class name (the save file's type tag) and a deep copy.
#define GLOOMHOLD_ITEM_CLASS(Name)                        \
public:                                                   \
    static constexpr std::string_view kClassName = #Name; \
    std::string_view ClassName() const override {         \
        return kClassName;                                \
    }                                                     \
    ItemPtr Clone() const override {                      \
        return std::make_shared<Name>(*this);             \
    }

// ---- EquipmentAffix ------------------------------------------------------------------------

// One affix: a row of the affix catalog, or an affix rolled onto an item.
class EquipmentAffix {
public:
    EquipmentAffix() = default;
    EquipmentAffix(std::optional<std::string> affixName, std::optional<std::string> affixType,
                   std::optional<std::string> affixTypeDesc, int minLevel, int affixPosition,
                   float currentLowerValue, float currentUpperValue, float minLowerLimit, float minUpperLimit,
                   float maxLowerLimit, float maxUpperLimit, int durationSseconds,
                   std::optional<std::string> valueType, std::optional<std::string> activeTime,
                   std::optional<std::vector<std::string>> unavailableEquipments);

    std::optional<std::string> AffixName;
    std::optional<std::string> AffixType;
    std::optional<std::string> AffixTypeDesc;
    int MinLevel = 0;
    int AffixPosition = 0;
    float CurrentLowerValue = 0;
    float CurrentUpperValue = 0;
    float MinLowerLimit = 0;
    float MinUpperLimit = 0;
    float MaxLowerLimit = 0;
    float MaxUpperLimit = 0;
    int DurationSseconds = 0;
    std::optional<std::string> ValueType;
    std::optional<std::string> ActiveTime;
    // Class names the affix may not appear on; absent everywhere in the game.
    std::optional<std::vector<std::string>> UnavailableEquipments;
};

// ---- Item ----------------------------------------------------------------------------------

class Item {
public:
    Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
    virtual ~Item() = default;

    static constexpr std::string_view kClassName = "Item";
    virtual std::string_view ClassName() const { return kClassName; }
    // A new record with every field copied (affixes included).
    virtual ItemPtr Clone() const { return std::make_shared<Item>(*this); }

    platform::Guid itemId;
    std::optional<std::string> itemName;
    int itemType = 0;
    int itemLevel = 0;
    int itemNum = 0;
    std::shared_ptr<const engine::Sprite> itemIcon;
    int itemPrice = 0;
    // The player's guard against selling it by mistake. Not one of the record's saved fields: the
    // save carries it only on locked items, as a member that readers without it skip
    // (kItemLockedMember), so a file without locks is written exactly as before.
    bool itemLocked = false;
};

// The member a locked item's object carries in the save file.
inline constexpr std::string_view kItemLockedMember = "itemLocked";

// ---- Potion --------------------------------------------------------------------------------

class Potion : public Item {
    GLOOMHOLD_ITEM_CLASS(Potion)
    int healthRestoreAmount = 0;
    int magicRestoreAmount = 0;
    int healthRestoreEfficiency = 0;
    int magicRestoreEfficiency = 0;
};

// ---- Equipment -----------------------------------------------------------------------------

// A plain Equipment record with no name and level 0 stands for an empty equipment slot.
class Equipment : public Item {
    GLOOMHOLD_ITEM_CLASS(Equipment)
    int equipmentGrade = 0;
    std::optional<std::string> equipmentType;
    int Socket = 0;
    float itemCurrentDurability = 0;
    float itemDurability = 0;
    int requiredLevel = 0;
    int requiredStrength = 0;
    int requiredDexterity = 0;
    int requiredEnergy = 0;
    engine::OrderedMap<EquipmentAffix> EquipmentAffixes;
};

// ---- Weapon classes ------------------------------------------------------------------------

class Weapon : public Equipment {
    GLOOMHOLD_ITEM_CLASS(Weapon)
    int WeaponType = 0;
    bool isOneHanded = false;
    float attackSpeed = 0;
    int physicalMaxattack = 0;
    int physicalMinattack = 0;
    int magicMaxattack = 0;
    int magicMinattack = 0;
};

class Sword : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Sword)
    int OneHandMinDamage = 0;
    int OneHandMaxDamage = 0;
};

class Axe : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Axe)
};
class Dagger : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Dagger)
};
class Hammer : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Hammer)
};
class Scepter : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Scepter)
};
class Spear : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Spear)
};
class Staff : public Weapon {
    GLOOMHOLD_ITEM_CLASS(Staff)
};

// ---- Armor classes -------------------------------------------------------------------------

class Armor : public Equipment {
    GLOOMHOLD_ITEM_CLASS(Armor)
    int ArmorType = 0;
    int ArmorMinDefense = 0;
    int ArmorMaxDefense = 0;
    float ArmorBlock = 0;
};

class Helmet : public Armor {
    GLOOMHOLD_ITEM_CLASS(Helmet)
};
class ArmorClothing : public Armor {
    GLOOMHOLD_ITEM_CLASS(ArmorClothing)
    std::optional<std::string> ClothingType;
};
class ArmorShield : public Armor {
    GLOOMHOLD_ITEM_CLASS(ArmorShield)
    std::optional<std::string> ClothingType;
};
class Gloves : public Armor {
    GLOOMHOLD_ITEM_CLASS(Gloves)
};
class Shoes : public Armor {
    GLOOMHOLD_ITEM_CLASS(Shoes)
};
class Belt : public Armor {
    GLOOMHOLD_ITEM_CLASS(Belt)
    int CheckeredBelt = 0;
};
class Ring : public Armor {
    GLOOMHOLD_ITEM_CLASS(Ring)
};
class Jewelry : public Armor {
    GLOOMHOLD_ITEM_CLASS(Jewelry)
};

// ---- class table ---------------------------------------------------------------------------

// A new argument-less record of the class that goes with a weapon or armour type value (110 → Sword,
// 201 → ArmorShield, …); nullptr for a value without a class.
std::shared_ptr<Equipment> MakeEquipmentOfType(int typeValue);
// A new argument-less record of the named class (any of the nineteen), or nullptr.
ItemPtr MakeItemOfClass(std::string_view className);
// Every item class name, base classes first.
const std::vector<std::string_view>& ItemClassNames();
