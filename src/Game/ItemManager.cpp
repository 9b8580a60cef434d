// ItemManager's entry points: the loot roll, the shop's stock, coin drops, the pick of a base item
// for equipment and potions, potion stacking and fresh identifiers. The quality tiers, affixes, names
// and prices of a new piece of equipment are in ItemManagerAffixes.cpp.
//
// Sections: enumeration names · loot and stock · coins · base items · potions · identifiers · console
#include "Game/ItemManager.h"
#include "Engine/Numbers.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "Engine/Errors.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Engine/Settings.h"
#include "Game/ConsoleGlue.h"
#include "Game/GlobalData.h"
#include "Game/ItemDraws.h"
#include "Game/PlayerData.h"
#include "Save/ItemJson.h"

// ---- enumeration names ---------------------------------------------------------------------

namespace {
struct Named {
    int value;
    std::string_view name;
};

constexpr Named kWeaponNames[] = {{100, "斧头"}, {101, "弓"},     {102, "十字弓"}, {103, "匕首"},
                                  {104, "标枪"}, {105, "钉头锤"}, {106, "长棍"},   {107, "权杖"},
                                  {108, "长矛"}, {109, "法杖"},   {110, "剑"},     {111, "投掷武器"},
                                  {112, "手杖"}};
constexpr Named kArmorNames[] = {{200, "衣服"}, {201, "盾牌"}, {202, "头盔"}, {203, "手套"},
                                 {204, "鞋子"}, {205, "腰带"}, {206, "戒指"}, {207, "饰品"}};

template <std::size_t N>
std::optional<std::string_view> Lookup(const Named (&table)[N], int value) {
    for (const Named& n : table)
        if (n.value == value) return n.name;
    return std::nullopt;
}
}  // namespace

std::optional<std::string_view> ItemManager::WeaponTypeName(int value) {
    return Lookup(kWeaponNames, value);
}

std::optional<std::string_view> ItemManager::ArmorTypeName(int value) {
    return Lookup(kArmorNames, value);
}

std::string_view ItemManager::EquipmentTypeName(EquipmentType type) {
    return type == EquipmentType::Weapon ? "Weapon" : "Armor";
}

// ---- loot and stock ------------------------------------------------------------------------

std::vector<ItemPtr> ItemManager::CreateItem(int qlvi) {
    std::vector<ItemPtr> list;
    // 0 to 6 attempts; 7 only on an exact draw of the upper end.
    const int attempts = itemdraw::FloorRoll(0, 7);
    for (int i = 0; i < attempts; ++i) {
        // 0 … 100 (101 on an exact draw): equipment with chance 50/101, a potion with 15/101.
        const int r = itemdraw::FloorRoll(0, 101);
        if (r <= 49) {
            GenerateEquipment(list, qlvi);
        } else if (r <= 64) {
            GeneratePotion(list, qlvi);
        }
    }
    DropCoins(qlvi);
    return list;
}

namespace {

// The potion rows of levels qlvi − 10 … qlvi (the lower end never below 0), in catalog order.
std::vector<const Item*> PotionCandidates(int qlvi) {
    const int minlevel = qlvi - 10 < 0 ? 0 : qlvi - 10;
    std::vector<const Item*> candidates;
    for (const auto& e : GlobalData::PotionDictionary()) {
        const Item& row = *e.value;
        if (row.itemLevel >= minlevel && row.itemLevel <= qlvi) candidates.push_back(&row);
    }
    return candidates;
}

constexpr std::string_view kNoPotion = "没有符合条件的药品数据";

}  // namespace

std::vector<ItemPtr>& ItemManager::CreateShopItems(std::vector<ItemPtr>& list, int qlvi) {
    const std::vector<const Item*> candidates = PotionCandidates(qlvi);
    if (candidates.empty()) engine::Log::Info(kNoPotion);
    // One of every potion of the range; those of a level already listed stack onto it.
    for (const Item* candidate : candidates)
        AddPotion(list, *candidate);
    const int equipmentAttempts = 20 - static_cast<int>(candidates.size());
    for (int i = 0; i < equipmentAttempts; ++i)
        GenerateEquipment(list, qlvi);
    return list;
}

// ---- coins ---------------------------------------------------------------------------------

void ItemManager::DropCoins(int qlvi) {
    // The product qlvi × 10 is a float; the growth factor and the cut are in double precision.
    const float scaled = static_cast<float>(qlvi) * 10.0f;
    const int base = engine::TruncateToInt(static_cast<double>(scaled) * std::pow(1.1, qlvi));
    const int coins = engine::SaturatingMul(
        base, engine::SaturatingAdd(1, GlobalClass::PlayerData::PlayerDetails().CharBGD / 100));
    GlobalData::GetCurrentCoins(coins);
}

// ---- base items ----------------------------------------------------------------------------

void ItemManager::GenerateEquipment(std::vector<ItemPtr>& list, int qlvi) {
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    const auto type = static_cast<EquipmentType>(itemdraw::PickFrom(gen, 2));
    if (type == EquipmentType::Weapon) {
        GenerateWeapon(list, qlvi);
    } else {
        GenerateArmor(list, qlvi);
    }
}

namespace {

// The equipment rows of the kind whose level lies from qlvi (never below 0) to qlvi, in catalog
// order: in effect the rows of exactly that level.
template <class Row>
std::vector<const Row*> EquipmentCandidates(int qlvi, ItemManager::EquipmentType type) {
    const int minlevel = qlvi < 0 ? 0 : qlvi;
    const std::string_view typeName = ItemManager::EquipmentTypeName(type);
    std::vector<const Row*> candidates;
    for (const auto& e : GlobalData::EquipmentDictionary()) {
        // The level first: it rules out nearly every row without a cast.
        if (e.value->itemLevel < minlevel || e.value->itemLevel > qlvi) continue;
        const auto* row = dynamic_cast<const Equipment*>(e.value.get());
        if (!row || row->equipmentType != typeName) continue;
        const auto* typed = dynamic_cast<const Row*>(row);
        if (!typed) {
            throw engine::DataError("EquipmentDictionary: row \"" + e.key + "\" is marked " +
                                    std::string(typeName) + " but is a " + std::string(row->ClassName()));
        }
        candidates.push_back(typed);
    }
    return candidates;
}

// A new, argument-less record of the class of a type value, as the given base class.
template <class Base>
std::shared_ptr<Base> NewOfType(int typeValue, const Item& row) {
    auto item = std::dynamic_pointer_cast<Base>(MakeEquipmentOfType(typeValue));
    if (!item) {
        throw engine::DataError("EquipmentDictionary: row \"" + row.itemName.value_or("") +
                                "\" has type value " + std::to_string(typeValue) +
                                ", which names no item class");
    }
    return item;
}

// The one field a class adds, copied from the base row when both records are of that class.
template <class Class, class Field>
void CopyClassField(const Item& row, Item& item, Field Class::*field) {
    const auto* from = dynamic_cast<const Class*>(&row);
    auto* to = dynamic_cast<Class*>(&item);
    if (from && to) to->*field = from->*field;
}

}  // namespace

void ItemManager::GenerateWeapon(std::vector<ItemPtr>& list, int qlvi) {
    const auto candidates = EquipmentCandidates<Weapon>(qlvi, EquipmentType::Weapon);
    if (candidates.empty()) {
        engine::Log::Info("没有符合条件的武器数据");
        return;
    }
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    const Weapon& row = *candidates[itemdraw::PickFrom(gen, candidates.size())];
    std::shared_ptr<Weapon> weapon = NewOfType<Weapon>(row.WeaponType, row);
    CopyClassField<Sword>(row, *weapon, &Sword::OneHandMinDamage);
    CopyClassField<Sword>(row, *weapon, &Sword::OneHandMaxDamage);
    SetWeaponProperties(row, *weapon);
    list.push_back(std::move(weapon));
}

void ItemManager::GenerateArmor(std::vector<ItemPtr>& list, int qlvi) {
    const auto candidates = EquipmentCandidates<Armor>(qlvi, EquipmentType::Armor);
    if (candidates.empty()) {
        engine::Log::Info("没有符合条件的防具数据");
        return;
    }
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    const Armor& row = *candidates[itemdraw::PickFrom(gen, candidates.size())];
    std::shared_ptr<Armor> armor = NewOfType<Armor>(row.ArmorType, row);
    CopyClassField<ArmorShield>(row, *armor, &ArmorShield::ClothingType);
    CopyClassField<ArmorClothing>(row, *armor, &ArmorClothing::ClothingType);
    CopyClassField<Belt>(row, *armor, &Belt::CheckeredBelt);
    SetArmorProperties(row, *armor);
    list.push_back(std::move(armor));
}

// ---- potions -------------------------------------------------------------------------------

void ItemManager::GeneratePotion(std::vector<ItemPtr>& list, int qlvi) {
    const std::vector<const Item*> candidates = PotionCandidates(qlvi);
    if (candidates.empty()) {
        engine::Log::Info(kNoPotion);
        return;
    }
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    AddPotion(list, *candidates[itemdraw::PickFrom(gen, candidates.size())]);
}

void ItemManager::AddPotion(std::vector<ItemPtr>& list, const Item& candidate) {
    // Every potion has item type 0, so a potion of another kind but the same level takes the stack.
    for (const ItemPtr& item : list) {
        if (item && item->itemType == candidate.itemType && item->itemLevel == candidate.itemLevel) {
            ++item->itemNum;
            return;
        }
    }
    ItemPtr potion = candidate.Clone();
    potion->itemId = CreateItemId(list);
    list.push_back(std::move(potion));
}

// ---- identifiers ---------------------------------------------------------------------------

platform::Guid ItemManager::CreateItemId(const std::vector<ItemPtr>& list) {
    platform::Guid id;
    do {
        id = platform::Guid::NewRandom(engine::Random::IdSource());
    } while (!IsIdUnique(id, &list));
    return id;
}

namespace {

template <class Map>
bool MapHolds(const Map& items, const platform::Guid& id) {
    for (const auto& e : items)
        if (e.value && e.value->itemId == id) return true;
    return false;
}

bool ListHolds(const std::vector<ItemPtr>& items, const platform::Guid& id) {
    for (const ItemPtr& item : items)
        if (item && item->itemId == id) return true;
    return false;
}

}  // namespace

bool ItemManager::IsIdUnique(const platform::Guid& id, const std::vector<ItemPtr>* list) {
    using GlobalClass::PlayerData;
    if (list && ListHolds(*list, id)) return false;
    if (MapHolds(PlayerData::BackpackManager(), id)) return false;
    if (MapHolds(PlayerData::EquippedItems(), id)) return false;
    if (MapHolds(PlayerData::Warehouses(), id)) return false;
    return !ListHolds(GlobalData::Current(), id);
}

// ---- console -------------------------------------------------------------------------------

namespace {

platform::Json ItemListJson(const std::vector<ItemPtr>& items) {
    const std::string module = engine::Settings::Current().TypeModule();
    platform::Json j = platform::Json::array();
    for (const ItemPtr& item : items)
        j.push_back(item ? GlobalClass::ItemToJson(*item, "Item", module) : platform::Json());
    return j;
}

}  // namespace

void ItemManager::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("ItemManager")
        .View([] { return platform::Json::object(); })
        .Op(
            "CreateItem", +[](int qlvi) { return ItemListJson(ItemManager().CreateItem(qlvi)); })
        .Op(
            "CreateShopItems",
            +[](int qlvi) {
                std::vector<ItemPtr> list;
                return ItemListJson(ItemManager().CreateShopItems(list, qlvi));
            })
        .Op("DropCoins", &ItemManager::DropCoins)
        .Op(
            "CreateItemId", +[] { return ItemManager().CreateItemId({}); })
        .Op(
            "IsIdUnique", +[](platform::Guid id) { return ItemManager::IsIdUnique(id, nullptr); });
}
