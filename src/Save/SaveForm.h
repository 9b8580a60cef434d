#pragma once
// The save file's form of every record, written down once. Each SaveForm lists a record's members in
// the order the file holds them, base classes first; an archive visits the list to write the text
// (SaveText.h), build a JSON tree or read a tree back (SaveJson.cpp), or read the text (SaveReader.h).
// The list says which members exist, what they are called and in which order; how a value of each
// kind looks in the file is the archive's business, and so is the "$type" tag of an item.
//
// An archive offers three calls: `a(name, field)` for a member that holds a value, `a(name, field,
// bounds)` for a whole number the game holds to fewer values than its type allows (writers treat
// it as the first; the reader refuses a value outside, a missing member's default included), and
// `a.Null(name)` for a member that is always written as null and never read (item pictures). The lists take
// records by mutable reference so that one list serves reading and writing; a writing archive only reads.
//
// Sections: items and affixes · skills and level rows · hero records · the root record · item classes
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "Model/Item.h"
#include "Model/PlayerDetail.h"
#include "Model/SkillData.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// The whole numbers a member may hold, and what they are in the game's terms (for the message).
struct SaveBounds {
    int lowest;
    int highest;
    const char* what;
};

// A hero plays from level 1 to the last level of the experience table; level 0 is no hero at all.
inline constexpr SaveBounds kHeroLevels{1, PlayerSaveData::kHighestLevel, "a level of the experience table"};
inline constexpr SaveBounds kStackCounts{0, std::numeric_limits<int>::max(), "a stack count"};
// The map catalog has six areas of nine maps. The teleporter offers all six whether they are open
// or not, and saves the hero where it went, so a hero may stand in any area, above its opened ones
// too; outside them the main screen has no maps to list.
inline constexpr SaveBounds kAreas{1, 6, "an area of the map catalog"};
// A new hero has area 1 open, and the bosses of areas 1 to 4 each open the next; nothing opens area 6.
inline constexpr SaveBounds kOpenedAreas{1, 5, "an area the bosses open"};
// A skill's level rows run from level 1 to 14, and learning stops at the last one; 0 is not learned.
// The screens ask for the row above the current level, so a level near the int limit would overflow.
inline constexpr SaveBounds kSkillLevels{0, 14, "a level of the skill's level table"};

// What a message says of a value outside its bounds: "0 is not an area of the map catalog (1 to 6)".
inline std::string OutsideBounds(int value, const SaveBounds& bounds) {
    return std::to_string(value) + " is not " + bounds.what + " (" + std::to_string(bounds.lowest) + " to " +
           std::to_string(bounds.highest) + ")";
}

// ---- items and affixes ---------------------------------------------------------------------

template <class A>
void SaveForm(A& a, EquipmentAffix& x) {
    a("AffixName", x.AffixName);
    a("AffixType", x.AffixType);
    a("AffixTypeDesc", x.AffixTypeDesc);
    a("MinLevel", x.MinLevel);
    a("AffixPosition", x.AffixPosition);
    a("CurrentLowerValue", x.CurrentLowerValue);
    a("CurrentUpperValue", x.CurrentUpperValue);
    a("MinLowerLimit", x.MinLowerLimit);
    a("MinUpperLimit", x.MinUpperLimit);
    a("MaxLowerLimit", x.MaxLowerLimit);
    a("MaxUpperLimit", x.MaxUpperLimit);
    a("DurationSseconds", x.DurationSseconds);
    a("ValueType", x.ValueType);
    a("ActiveTime", x.ActiveTime);
    a("UnavailableEquipments", x.UnavailableEquipments);
}

// A class without fields of its own (Axe, Helmet, …) has no list: overload resolution picks its
// nearest base's.
template <class A>
void SaveForm(A& a, Item& x) {
    a("itemId", x.itemId);
    a("itemName", x.itemName);
    a("itemType", x.itemType);
    a("itemLevel", x.itemLevel);
    a("itemNum", x.itemNum, kStackCounts);
    a.Null("itemIcon");  // pictures are never stored
    a("itemPrice", x.itemPrice);
}

template <class A>
void SaveForm(A& a, Potion& x) {
    SaveForm(a, static_cast<Item&>(x));
    a("healthRestoreAmount", x.healthRestoreAmount);
    a("magicRestoreAmount", x.magicRestoreAmount);
    a("healthRestoreEfficiency", x.healthRestoreEfficiency);
    a("magicRestoreEfficiency", x.magicRestoreEfficiency);
}

template <class A>
void SaveForm(A& a, Equipment& x) {
    SaveForm(a, static_cast<Item&>(x));
    a("equipmentGrade", x.equipmentGrade);
    a("equipmentType", x.equipmentType);
    a("Socket", x.Socket);
    a("itemCurrentDurability", x.itemCurrentDurability);
    a("itemDurability", x.itemDurability);
    a("requiredLevel", x.requiredLevel);
    a("requiredStrength", x.requiredStrength);
    a("requiredDexterity", x.requiredDexterity);
    a("requiredEnergy", x.requiredEnergy);
    a("EquipmentAffixes", x.EquipmentAffixes);
}

template <class A>
void SaveForm(A& a, Weapon& x) {
    SaveForm(a, static_cast<Equipment&>(x));
    a("WeaponType", x.WeaponType);
    a("isOneHanded", x.isOneHanded);
    a("attackSpeed", x.attackSpeed);
    a("physicalMaxattack", x.physicalMaxattack);
    a("physicalMinattack", x.physicalMinattack);
    a("magicMaxattack", x.magicMaxattack);
    a("magicMinattack", x.magicMinattack);
}

template <class A>
void SaveForm(A& a, Sword& x) {
    SaveForm(a, static_cast<Weapon&>(x));
    a("OneHandMinDamage", x.OneHandMinDamage);
    a("OneHandMaxDamage", x.OneHandMaxDamage);
}

template <class A>
void SaveForm(A& a, Armor& x) {
    SaveForm(a, static_cast<Equipment&>(x));
    a("ArmorType", x.ArmorType);
    a("ArmorMinDefense", x.ArmorMinDefense);
    a("ArmorMaxDefense", x.ArmorMaxDefense);
    a("ArmorBlock", x.ArmorBlock);
}

template <class A>
void SaveForm(A& a, ArmorClothing& x) {
    SaveForm(a, static_cast<Armor&>(x));
    a("ClothingType", x.ClothingType);
}

template <class A>
void SaveForm(A& a, ArmorShield& x) {
    SaveForm(a, static_cast<Armor&>(x));
    a("ClothingType", x.ClothingType);
}

template <class A>
void SaveForm(A& a, Belt& x) {
    SaveForm(a, static_cast<Armor&>(x));
    a("CheckeredBelt", x.CheckeredBelt);
}

// ---- skills and level rows -----------------------------------------------------------------

// A level row keeps all but two values behind getters and takes them all in its constructor, so its
// members are visited through this plain copy: texts as views for writing, as strings for reading.
template <class Text>
struct LevelEffectFields {
    int SkillId = 0;
    int RequiredLevel = 0;
    int CharacterLevel = 0;
    Text SkillDescription{};
    float SkillCooldownTime = 0;
    float SkillCost = 0;
    float AttackRange = 0;
    Text DamageType{};
    float DamageRatio = 0;
    float StunRate = 0;
    float ArmorIncrease = 0;
    float CriticalStrikeRate = 0;
    float ArmorReduction = 0;
    float ResistanceIncreaseRate = 0;
    float HitRate = 0;
    float LifeStealRate = 0;
    float AttackIncrease = 0;
    float CriticalDamageRate = 0;
    float Duration = 0;
};

template <class A, class Text>
constexpr void SaveForm(A& a, LevelEffectFields<Text>& x) {
    a("SkillId", x.SkillId);
    a("RequiredLevel", x.RequiredLevel);
    a("CharacterLevel", x.CharacterLevel);
    a("SkillDescription", x.SkillDescription);
    a("SkillCooldownTime", x.SkillCooldownTime);
    a("SkillCost", x.SkillCost);
    a("AttackRange", x.AttackRange);
    a("DamageType", x.DamageType);
    a("DamageRatio", x.DamageRatio);
    a("StunRate", x.StunRate);
    a("ArmorIncrease", x.ArmorIncrease);
    a("CriticalStrikeRate", x.CriticalStrikeRate);
    a("ArmorReduction", x.ArmorReduction);
    a("ResistanceIncreaseRate", x.ResistanceIncreaseRate);
    a("HitRate", x.HitRate);
    a("LifeStealRate", x.LifeStealRate);
    a("AttackIncrease", x.AttackIncrease);
    a("CriticalDamageRate", x.CriticalDamageRate);
    a("Duration", x.Duration);
}

// The views point into `row`, which must outlive them.
inline LevelEffectFields<std::string_view> FieldsOf(const LevelEffect& row) {
    return {row.SkillId,
            row.RequiredLevel,
            row.CharacterLevel(),
            row.SkillDescription(),
            row.SkillCooldownTime(),
            row.SkillCost(),
            row.AttackRange(),
            row.DamageType(),
            row.DamageRatio(),
            row.StunRate(),
            row.ArmorIncrease(),
            row.CriticalStrikeRate(),
            row.ArmorReduction(),
            row.ResistanceIncreaseRate(),
            row.HitRate(),
            row.LifeStealRate(),
            row.AttackIncrease(),
            row.CriticalDamageRate(),
            row.Duration()};
}

inline LevelEffect MakeLevelEffect(LevelEffectFields<std::string>&& f) {
    return LevelEffect(f.SkillId, f.RequiredLevel, f.CharacterLevel, std::move(f.SkillDescription),
                       f.SkillCooldownTime, f.SkillCost, f.AttackRange, std::move(f.DamageType),
                       f.DamageRatio, f.StunRate, f.ArmorIncrease, f.CriticalStrikeRate, f.ArmorReduction,
                       f.ResistanceIncreaseRate, f.HitRate, f.LifeStealRate, f.AttackIncrease,
                       f.CriticalDamageRate, f.Duration);
}

template <class A>
void SaveForm(A& a, SkillData& x) {
    a("SkillId", x.SkillId);
    a("BelongClass", x.BelongClass);
    a("SkillName", x.SkillName);
    a("SkillDescription", x.SkillDescription);
    a("SkillBranch", x.SkillBranch);
    a("SkillType", x.SkillType);
    a("RequiredLevel", x.RequiredLevel);
    a("PrerequisiteSkillsId", x.PrerequisiteSkillsId);
    a("CurrentSkillLevel", x.CurrentSkillLevel, kSkillLevels);
    a("MasteryLevelSkills", x.MasteryLevelSkills);
    // Learning stops here, so a higher one would let it make a level the reader refuses.
    a("MaximumLevelSkills", x.MaximumLevelSkills, kSkillLevels);
    a("CurrentCoolDown", x.CurrentCoolDown);
    a("LevelEffects", x.LevelEffects);
}

// ---- hero records --------------------------------------------------------------------------

// All numbers; the five ints are CharASL, CharSTL, CharBGD, CharBMID and CharRPD.
template <class A>
constexpr void SaveForm(A& a, PlayerDetail& x) {
    a("BascMana", x.BascMana);
    a("DirectEqutMana", x.DirectEqutMana);
    a("DircetSkillMana", x.DircetSkillMana);
    a("BascLife", x.BascLife);
    a("DirectEqutLife", x.DirectEqutLife);
    a("DircetSkillLife", x.DircetSkillLife);
    a("BascStr", x.BascStr);
    a("DirectEqutStr", x.DirectEqutStr);
    a("DircetSkillStr", x.DircetSkillStr);
    a("BascDex", x.BascDex);
    a("DirectEqutDexa", x.DirectEqutDexa);
    a("DircetSkillDex", x.DircetSkillDex);
    a("BascVit", x.BascVit);
    a("DirectEqutVit", x.DirectEqutVit);
    a("DircetSkillVit", x.DircetSkillVit);
    a("BascEne", x.BascEne);
    a("DirectEqutEne", x.DirectEqutEne);
    a("DircetSkillEne", x.DircetSkillEne);
    a("LeftMinAttack", x.LeftMinAttack);
    a("LeftMaxAttack", x.LeftMaxAttack);
    a("RightMinAttack", x.RightMinAttack);
    a("RightMaxAttack", x.RightMaxAttack);
    a("LeftWeaponEnhanceDamage", x.LeftWeaponEnhanceDamage);
    a("RightWeaponEnhanceDamage", x.RightWeaponEnhanceDamage);
    a("NonWeaponDamageBonusPercentage", x.NonWeaponDamageBonusPercentage);
    a("DirectMinDamage", x.DirectMinDamage);
    a("DirectMaxDamage", x.DirectMaxDamage);
    a("SkillDamage", x.SkillDamage);
    a("NaturalMindamage", x.NaturalMindamage);
    a("NaturalMaxdamage", x.NaturalMaxdamage);
    a("FireMindamage", x.FireMindamage);
    a("FireMaxdamage", x.FireMaxdamage);
    a("FrostMindamage", x.FrostMindamage);
    a("FrostMaxdamage", x.FrostMaxdamage);
    a("LightningMindamage", x.LightningMindamage);
    a("LightningMaxdamage", x.LightningMaxdamage);
    a("AttackRating", x.AttackRating);
    a("HitFactor", x.HitFactor);
    a("BascAR", x.BascAR);
    a("DirectEqutBonus", x.DirectEqutBonus);
    a("DircetSkillBonus", x.DircetSkillBonus);
    a("LefthandSpeed", x.LefthandSpeed);
    a("RighthandSpeed", x.RighthandSpeed);
    a("SkillSpeedBonus", x.SkillSpeedBonus);
    a("EqutSpeedBonus", x.EqutSpeedBonus);
    a("EvasionAttribute", x.EvasionAttribute);
    a("ArmorClass", x.ArmorClass);
    a("EqutArmorClass", x.EqutArmorClass);
    a("SkillArmorClass", x.SkillArmorClass);
    a("CharBlock", x.CharBlock);
    a("EqutBlock", x.EqutBlock);
    a("SkillBlock", x.SkillBlock);
    a("NaturalResistance", x.NaturalResistance);
    a("FireResistance", x.FireResistance);
    a("FrostResistance", x.FrostResistance);
    a("LightningResistance", x.LightningResistance);
    a("EqutResistance", x.EqutResistance);
    a("EqutNaturalResistance", x.EqutNaturalResistance);
    a("EqutFireResistance", x.EqutFireResistance);
    a("EqutFrostResistance", x.EqutFrostResistance);
    a("EqutLightningResistance", x.EqutLightningResistance);
    a("SkillResistance", x.SkillResistance);
    a("SkillNaturalResistance", x.SkillNaturalResistance);
    a("SkillFireResistance", x.SkillFireResistance);
    a("SkillFrostResistance", x.SkillFrostResistance);
    a("SkillLightningResistance", x.SkillLightningResistance);
    a("CharPDR", x.CharPDR);
    a("EqutPDR", x.EqutPDR);
    a("SkillPDR", x.SkillPDR);
    a("CharMDR", x.CharMDR);
    a("EqutMDR", x.EqutMDR);
    a("SkillMDR", x.SkillMDR);
    a("CharATD", x.CharATD);
    a("EqutATD", x.EqutATD);
    a("SkillATD", x.SkillATD);
    a("CharASL", x.CharASL);
    a("CharSTL", x.CharSTL);
    a("CriticalHitRate", x.CriticalHitRate);
    a("EqutCriticalHitRate", x.EqutCriticalHitRate);
    a("SkillCriticalHitRate", x.SkillCriticalHitRate);
    a("CriticalHitDamage", x.CriticalHitDamage);
    a("EqutCriticalHitDamage", x.EqutCriticalHitDamage);
    a("SkillCriticalHitDamage", x.SkillCriticalHitDamage);
    a("LifeStealRate", x.LifeStealRate);
    a("EqutLifeStealRate", x.EqutLifeStealRate);
    a("SkillLifeStealRate", x.SkillLifeStealRate);
    a("ManaStealRate", x.ManaStealRate);
    a("EqutManaStealRate", x.EqutManaStealRate);
    a("SkillManaStealRate", x.SkillManaStealRate);
    a("CharBGD", x.CharBGD);
    a("CharBMID", x.CharBMID);
    a("CharRPD", x.CharRPD);
}

namespace detail {

// Counts the members a list names, so a record can check at compile time that none is left out.
struct MemberCount {
    int members = 0;
    template <class T>
    constexpr void operator()(std::string_view, T&) {
        ++members;
    }
    constexpr void operator()(std::string_view, int&, const SaveBounds&) { ++members; }
    constexpr void Null(std::string_view) { ++members; }
};

constexpr int PlayerDetailMembers() {
    PlayerDetail detail;
    MemberCount count;
    SaveForm(count, detail);
    return count.members;
}

}  // namespace detail

// A field added to the record without its line above would silently vanish from the save file.
static_assert(detail::PlayerDetailMembers() * sizeof(float) == sizeof(PlayerDetail),
              "every PlayerDetail field needs its member in SaveForm");

template <class A>
void SaveForm(A& a, PlayerOtherInfo& x) {
    a("TrialTowerTimes", x.TrialTowerTimes);
    a("LastdateTime", x.LastdateTime);
    a("GameVersion", x.GameVersion);
}

template <class A>
void SaveForm(A& a, PlayerSaveData::PetData& x) {
    a("id", x.id);
    a("name", x.name);
    a("type", x.type);
    a("level", x.level);
}

// ---- the root record -----------------------------------------------------------------------

template <class A>
void SaveForm(A& a, PlayerSaveData::PlayerData& x) {
    a("level", x.level, kHeroLevels);
    a("currentExp", x.currentExp);
    a("requiredExp", x.requiredExp);
    a("force", x.force);
    a("coins", x.coins);
    a("diamonds", x.diamonds);
    a("playerId", x.playerId);
    a("playerName", x.playerName);
    a("currentArea", x.currentArea, kAreas);
    a("allowArea", x.allowArea, kOpenedAreas);
    a("strength", x.strength);
    a("dexterity", x.dexterity);
    a("vitality", x.vitality);
    a("energy", x.energy);
    a("life", x.life);
    a("mana", x.mana);
    a("characterClass", x.characterClass);
    a("petDataList", x.petDataList);
    a("EquippedItems", x.EquippedItems);
    a("backpackManager", x.backpackManager);
    a("Warehouses", x.Warehouses);
    a("SkillList", x.SkillList);
    a("UsableSkills", x.UsableSkills);
    a("playerDetail", x.playerDetail);
    a("playerOtherInfo", x.playerOtherInfo);
    a("RemainingSkillPoints", x.RemainingSkillPoints);
    a("RemainingAttributePoints", x.RemainingAttributePoints);
}

// Not in the root record's list: the mark rides after it, as the root object's last member
// (kExploringMember), only when there is one. Each archive writes or reads it after the list.
template <class A>
void SaveForm(A& a, PlayerSaveData::ExploringMark& x) {
    a("since", x.since);
    a("mapId", x.mapId);
}

// ---- item classes --------------------------------------------------------------------------

template <class... T>
struct ItemClassList {};

// Every class an item record can have; the save form of a record is the one of its exact class.
using ItemClasses =
    ItemClassList<Item, Potion, Equipment, Weapon, Sword, Axe, Dagger, Hammer, Scepter, Spear, Staff, Armor,
                  Helmet, ArmorClothing, ArmorShield, Gloves, Shoes, Belt, Ring, Jewelry>;

namespace detail {

template <class Base, class T>
using LikeBase = std::conditional_t<std::is_const_v<Base>, const T, T>;

template <class Base, class F, class... T>
void VisitItemClass(Base& item, F& f, ItemClassList<T...>) {
    const std::type_info& type = typeid(item);
    // Two classes never share a name text, so the same address settles it without the text compare
    // the library's equality makes for every class that is not the one; that compare is the fallback
    // for a class whose record a shared library holds apart.
    const char* name = type.name();
    bool known =
        ((name == typeid(T).name() ? (f(static_cast<LikeBase<Base, T>&>(item)), true) : false) || ...);
    if (!known)
        known = ((type == typeid(T) ? (f(static_cast<LikeBase<Base, T>&>(item)), true) : false) || ...);
    if (!known) throw std::logic_error("no save form for the item class " + std::string(item.ClassName()));
}

template <class T>
bool IsA(const Item& item) {
    if constexpr (std::is_same_v<T, Item>) {
        return true;
    } else {
        return dynamic_cast<const T*>(&item) != nullptr;
    }
}

template <class... T>
bool IsOrDerives(const Item& item, std::string_view declaredClass, ItemClassList<T...>) {
    return ((declaredClass == T::kClassName && IsA<T>(item)) || ...);
}

}  // namespace detail

// Calls `f` with the record as its exact class (const or not, as `item` is).
template <class F>
void VisitItemClass(const Item& item, F&& f) {
    detail::VisitItemClass(item, f, ItemClasses{});
}
template <class F>
void VisitItemClass(Item& item, F&& f) {
    detail::VisitItemClass(item, f, ItemClasses{});
}

// Whether `item` may stand where the container declares `declaredClass`.
inline bool MayStandAs(const Item& item, std::string_view declaredClass) {
    return detail::IsOrDerives(item, declaredClass, ItemClasses{});
}

// A record with a member list (its own or a base class's), as opposed to a single value.
template <class T>
concept SavedRecord = requires(detail::MemberCount& a, T& record) {
    SaveForm(a, record);
};

}  // namespace GlobalClass
