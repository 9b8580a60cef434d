#pragma once
// Reaches ItemManager's private steps (the tier draw, the affix roll, the naming, one drop of each
// kind), which the loot tests check on their own.
#include <vector>

#include "Engine/OrderedMap.h"
#include "Game/ItemManager.h"

struct ItemManagerProbe {
    static int AffixRand(const std::vector<float>& weights) { return ItemManager().AffixRand(weights); }
    static engine::OrderedMap<EquipmentAffix> CreateEquipmentAffix(int affixtype, int level) {
        return ItemManager().CreateEquipmentAffix(affixtype, level);
    }
    static std::vector<float> TierWeights(ItemManager::EquipmentType type) {
        return ItemManager::TierWeights(type);
    }
    static void NameFromAffixes(Equipment& item) { ItemManager().NameFromAffixes(item); }
    static void GenerateEquipment(std::vector<ItemPtr>& list, int qlvi) {
        ItemManager().GenerateEquipment(list, qlvi);
    }
    static void GenerateWeapon(std::vector<ItemPtr>& list, int qlvi) {
        ItemManager().GenerateWeapon(list, qlvi);
    }
    static void GenerateArmor(std::vector<ItemPtr>& list, int qlvi) {
        ItemManager().GenerateArmor(list, qlvi);
    }
    static void GeneratePotion(std::vector<ItemPtr>& list, int qlvi) {
        ItemManager().GeneratePotion(list, qlvi);
    }
    static void AddPotion(std::vector<ItemPtr>& list, const Item& candidate) {
        ItemManager().AddPotion(list, candidate);
    }
};
