// What makes a new piece of equipment more than its base row: the quality tier, the affixes rolled
// for it, the name they give it and the price they add. The pick of the base row is ItemManager.cpp's.
//
// Sections: tier table · tier draw · affix roll · weapons and armour
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Game/GlobalData.h"
#include "Game/ItemDraws.h"
#include "Game/ItemManager.h"
#include "Game/PlayerData.h"

// ---- tier table ----------------------------------------------------------------------------

namespace {

// Tier weights of the armour column (they add up to 100); the weapon column scales tiers 2 to 9.
constexpr float kArmourTierWeights[] = {1, 2, 5, 10, 15, 15, 15, 15, 11, 11};
constexpr int kFirstScaledTier = 2;
// Tier 9 is the plain grade-1 item without affixes.
constexpr int kPlainTier = 9;

// How many group-1 affixes a tier draws, and whether it draws group-0 affixes as well.
struct TierCounts {
    int groupOne;
    bool groupZero;
};

TierCounts CountsForTier(int affixtype) {
    // Tiers below 4 take three group-1 affixes and always some of group 0.
    if (affixtype < 4) return {3, true};
    struct Range {
        float low, high;
        int c;
    };
    // clang-format off
    static constexpr Range kRanges[] = {
        {2, 3, 5},  // tier 4
        {1, 3, 4},  // tier 5
        {0, 3, 3},  // tier 6
        {1, 2, 2},  // tier 7
        {0, 1, 1},  // tier 8
    };
    // clang-format on
    // Tier 9 rolls no affixes at all; its caller never asks.
    if (affixtype - 4 >= static_cast<int>(std::size(kRanges)))
        throw engine::DataError("affix counts asked for tier " + std::to_string(affixtype) +
                                ", which has none");
    const Range& r = kRanges[affixtype - 4];
    const int a = itemdraw::FloorRoll(r.low, r.high);
    return {a, r.c - a >= 1};
}

}  // namespace

std::vector<float> ItemManager::TierWeights(EquipmentType type) {
    std::vector<float> weights(std::begin(kArmourTierWeights), std::end(kArmourTierWeights));
    if (type == EquipmentType::Weapon) {
        // Every full hundred of better-magic-item chance adds the base weight once more.
        const float m = static_cast<float>(1 + GlobalClass::PlayerData::PlayerDetails().CharBMID / 100);
        for (std::size_t tier = kFirstScaledTier; tier < weights.size(); ++tier)
            weights[tier] *= m;
    }
    return weights;
}

// ---- tier draw -----------------------------------------------------------------------------

int ItemManager::AffixRand(const std::vector<float>& weights) {
    float total = 0;
    for (float w : weights)
        total += w;
    const float d = engine::Random::Range(0.f, total);
    float running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > d) return static_cast<int>(i);
    }
    // Only a draw that lands exactly on the total gets here.
    return 0;
}

// ---- affix roll ----------------------------------------------------------------------------

namespace {

// The catalog rows of one group that can roll on an item of `level`, in catalog order.
std::vector<const EquipmentAffix*> AffixRows(int position, int level) {
    std::vector<const EquipmentAffix*> rows;
    for (const auto& e : GlobalData::EquipmentAffixInfo())
        if (e.value.AffixPosition == position && e.value.MinLevel <= level) rows.push_back(&e.value);
    return rows;
}

// Shuffled, then the first `count` (all of them when fewer qualify).
std::vector<const EquipmentAffix*> KeepShuffled(int position, int level, int count,
                                                engine::FreshRandom& gen) {
    std::vector<const EquipmentAffix*> rows = AffixRows(position, level);
    itemdraw::Shuffle(rows, gen);
    if (count < 0) count = 0;
    if (rows.size() > static_cast<std::size_t>(count)) rows.resize(static_cast<std::size_t>(count));
    return rows;
}

// A rolled affix keeps only what the item needs; the other catalog data stays 0 or absent.
EquipmentAffix RollAffix(const EquipmentAffix& row) {
    EquipmentAffix affix;
    affix.AffixName = row.AffixName;
    affix.AffixType = row.AffixType;
    affix.AffixTypeDesc = row.AffixTypeDesc;
    affix.MinLevel = row.MinLevel;
    affix.AffixPosition = row.AffixPosition;
    affix.MinLowerLimit = row.MinLowerLimit;
    affix.MinUpperLimit = row.MinUpperLimit;
    affix.UnavailableEquipments = row.UnavailableEquipments;
    affix.CurrentLowerValue = static_cast<float>(itemdraw::FloorRoll(row.MinLowerLimit, row.MinUpperLimit));
    return affix;
}

}  // namespace

engine::OrderedMap<EquipmentAffix> ItemManager::CreateEquipmentAffix(int affixtype, int level) {
    const TierCounts counts = CountsForTier(affixtype);
    // One generator serves both shuffles of the item.
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    std::vector<const EquipmentAffix*> kept;
    if (counts.groupOne >= 1) kept = KeepShuffled(1, level, counts.groupOne, gen);
    if (counts.groupZero) {
        const int k = itemdraw::FloorRoll(1, 4);
        for (const EquipmentAffix* row : KeepShuffled(0, level, k, gen))
            kept.push_back(row);
    }
    engine::OrderedMap<EquipmentAffix> affixes;
    for (const EquipmentAffix* row : kept)
        affixes.Add(std::to_string(affixes.Size()), RollAffix(*row));
    return affixes;
}

// ---- weapons and armour --------------------------------------------------------------------

namespace {

// The word of one of the item's affixes of a group, chosen by a shuffle, or nothing.
std::optional<std::string> AffixWord(const engine::OrderedMap<EquipmentAffix>& affixes, int position,
                                     engine::FreshRandom& gen) {
    std::vector<const EquipmentAffix*> group;
    for (const auto& e : affixes)
        if (e.value.AffixPosition == position) group.push_back(&e.value);
    itemdraw::Shuffle(group, gen);
    if (group.empty()) return std::nullopt;
    return group.front()->AffixName.value_or("");
}

}  // namespace

void ItemManager::NameFromAffixes(Equipment& item) {
    // Group 0 names first, so the group-1 word ends up in front: "力量的 青铜之 初级短剑".
    engine::FreshRandom gen = engine::Random::FreshGenerator();
    if (auto word = AffixWord(item.EquipmentAffixes, 0, gen))
        item.itemName = *word + "之 " + item.itemName.value_or("");
    if (auto word = AffixWord(item.EquipmentAffixes, 1, gen))
        item.itemName = *word + "的 " + item.itemName.value_or("");
}

void ItemManager::FillEquipment(const Equipment& baseRow, Equipment& item,
                                const std::vector<float>& tierWeights) {
    item.itemId = platform::Guid::NewRandom(engine::Random::IdSource());
    item.itemName = baseRow.itemName;
    item.itemType = baseRow.itemType;
    item.itemLevel = baseRow.itemLevel;
    item.itemNum = baseRow.itemNum;
    item.itemIcon = baseRow.itemIcon;
    item.equipmentType = baseRow.equipmentType;
    item.Socket = baseRow.Socket;
    item.requiredLevel = baseRow.requiredLevel;
    item.requiredStrength = baseRow.requiredStrength;
    item.requiredDexterity = baseRow.requiredDexterity;
    item.requiredEnergy = baseRow.requiredEnergy;
    // A new item starts at full durability.
    item.itemDurability = baseRow.itemDurability;
    item.itemCurrentDurability = baseRow.itemDurability;
    item.itemPrice = baseRow.itemPrice < 50 ? 50 : baseRow.itemPrice;

    const int affixtype = AffixRand(tierWeights);
    if (affixtype == kPlainTier) {
        item.equipmentGrade = 1;
    } else {
        item.equipmentGrade = 2;
        item.EquipmentAffixes = CreateEquipmentAffix(affixtype, item.itemLevel);
        NameFromAffixes(item);
    }
    // Each affix adds a tenth of the price, in float arithmetic cut toward zero (50 with 4 → 70).
    const float factor = static_cast<float>(item.EquipmentAffixes.Size()) / 10.0f + 1.0f;
    item.itemPrice = static_cast<int>(factor * static_cast<float>(item.itemPrice));
}

void ItemManager::SetWeaponProperties(const Weapon& baseRow, Weapon& item) {
    item.WeaponType = baseRow.WeaponType;
    item.isOneHanded = baseRow.isOneHanded;
    item.attackSpeed = baseRow.attackSpeed;
    item.physicalMaxattack = baseRow.physicalMaxattack;
    item.physicalMinattack = baseRow.physicalMinattack;
    item.magicMaxattack = baseRow.magicMaxattack;
    item.magicMinattack = baseRow.magicMinattack;
    FillEquipment(baseRow, item, TierWeights(EquipmentType::Weapon));
}

void ItemManager::SetArmorProperties(const Armor& baseRow, Armor& item) {
    item.ArmorType = baseRow.ArmorType;
    item.ArmorMinDefense = baseRow.ArmorMinDefense;
    item.ArmorMaxDefense = baseRow.ArmorMaxDefense;
    item.ArmorBlock = baseRow.ArmorBlock;
    FillEquipment(baseRow, item, TierWeights(EquipmentType::Armor));
}
