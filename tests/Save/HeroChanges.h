#pragma once
// Changes to a saved hero, the way play changes one and a value of each kind by hand, for the tests
// that hold what the writer keeps between saves, and the prints of the reload check, to a hero that
// has changed: SaveTextTest.cpp and SavePrintTest.cpp run every case.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Game/GlobalData.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"

namespace herochanges {

using GlobalClass::PlayerData;
using herotest::Affix;
using herotest::IdOf;

inline Item& Backpack(const char* key) {
    return *PlayerData::BackpackManager().At(key);
}
inline Sword& HeldBlade() {
    return dynamic_cast<Sword&>(Backpack("0"));
}
inline EquipmentAffix& BladeAffix(const char* key) {
    return HeldBlade().EquipmentAffixes.At(key);
}
inline SkillData& Skill(const char* key) {
    return *PlayerData::SkillList().At(key);
}

// Puts an item of the backpack on, as the item screen does: from the list it shows.
inline void Wear(const platform::Guid& id) {
    GlobalData::CurrentItem() = PlayerData::BackpackManager();
    PlayerData::UpdateEquipment(id, "1", "0");
}

struct Case {
    const char* name;
    std::function<void()> change;
};

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A hero with affixed gear, a potion stack, a warehouse entry, raised and usable skills, saved in
// slot 1 (the hero world's NewHero makes it first).
inline void StockSavedHero() {
    auto blade = herotest::Blade(11, "精良 长剑", 1.25f, 4, 12);
    blade->EquipmentAffixes.Add("0", Affix("Str", 2));
    blade->EquipmentAffixes.Add("1", Affix("FirD", 1.5f, 7));
    PlayerData::AddBackpackManager(blade);
    PlayerData::AddBackpackManager(herotest::Shield(12, 6, 0.25f));
    PlayerData::AddBackpackManager(herotest::Potions(13, 4));
    PlayerData::AddWarehousesItem(herotest::Potions(14, 9));
    PlayerData::GainExperience(5000);
    PlayerData::UpdateUserSkill(1, "1");
    PlayerData::UpdateUsableSkill(1, "1");
    PlayerData::SavePlayerData();
}

inline const Case kChanges[] = {
    // ---- as play changes a hero
    {"an item gained", [] { PlayerData::AddBackpackManager(herotest::Gear<Helmet>(20, "头盔")); }},
    {"an item sold", [] { PlayerData::RemoveBackpackManager(IdOf(12)); }},
    {"a potion stacked", [] { PlayerData::AddWarehousesItem(herotest::Potions(14, 2)); }},
    {"part of a stack taken", [] { PlayerData::RemoveWarehousesItem(herotest::Potions(14, 3)); }},
    {"moved to the warehouse",
     [] {
         PlayerData::AddWarehousesItem(PlayerData::BackpackManager().At("1"));
         PlayerData::RemoveBackpackManager(IdOf(12));
     }},
    {"worn", [] { Wear(IdOf(11)); }},
    {"taken off", [] { PlayerData::UpdateEquipment(IdOf(0), "0", "0"); }},
    {"a skill raised", [] { PlayerData::UpdateUserSkill(1, "1"); }},
    {"a skill made usable", [] { PlayerData::UpdateUsableSkill(2, "1"); }},
    {"a skill no longer usable", [] { PlayerData::UpdateUsableSkill(1, "0"); }},
    {"a cooldown running", [] { Skill("1").CurrentCoolDown = 2.5f; }},
    {"worn down", [] { PlayerData::EquippedItems().At("0")->itemCurrentDurability -= 1.0f; }},
    // ---- a value of each kind an item holds
    {"a whole number", [] { Backpack("0").itemLevel += 1; }},
    {"a stack count", [] { Backpack("2").itemNum = 0; }},
    {"a float", [] { HeldBlade().attackSpeed = 1.375f; }},
    {"a flag", [] { HeldBlade().isOneHanded = false; }},
    {"a name taken away", [] { Backpack("0").itemName.reset(); }},
    {"a name that needs escaping", [] { Backpack("0").itemName = "新 \"剑\" \\ \n"; }},
    {"an identifier", [] { Backpack("1").itemId = IdOf(99); }},
    {"another class, same values",
     [] {
         auto axe = std::make_shared<Axe>();
         static_cast<Weapon&>(*axe) = static_cast<const Weapon&>(HeldBlade());
         PlayerData::BackpackManager().Set("0", axe);
     }},
    // ---- affixes
    {"an affix value", [] { BladeAffix("1").CurrentLowerValue = 2.0f; }},
    {"an affix text", [] { BladeAffix("0").AffixTypeDesc = "力量 \"加\""; }},
    {"an affix text taken away", [] { BladeAffix("0").AffixTypeDesc.reset(); }},
    {"an absent affix text given", [] { BladeAffix("0").ValueType = "Percent"; }},
    {"zero to negative zero", [] { BladeAffix("0").CurrentUpperValue = -0.0f; }},
    {"an empty list of classes", [] { BladeAffix("0").UnavailableEquipments = std::vector<std::string>{}; }},
    {"a list of classes", [] { BladeAffix("1").UnavailableEquipments = std::vector<std::string>{"Ring"}; }},
    {"an affix added", [] { HeldBlade().EquipmentAffixes.Add("2", Affix("Dex", -1)); }},
    {"an affix removed", [] { HeldBlade().EquipmentAffixes.Remove("0"); }},
    {"an affix's key",
     [] {
         EquipmentAffix affix = BladeAffix("1");
         HeldBlade().EquipmentAffixes.Remove("1");
         HeldBlade().EquipmentAffixes.Add("7", affix);
     }},
    // ---- skills
    {"a skill's text", [] { Skill("2").SkillName = "新技能"; }},
    {"a skill's prerequisites", [] { Skill("2").PrerequisiteSkillsId = std::vector<std::string>{"1"}; }},
    {"a level row's number", [] { Skill("2").LevelEffects.Nth(1).value.RequiredLevel += 1; }},
    {"a level row removed", [] { Skill("2").LevelEffects.Remove(Skill("2").LevelEffects.Nth(0).key); }},
    {"a usable copy apart from the list's",
     [] {
         auto copy = std::make_shared<SkillData>(Skill("1"));
         copy->CurrentSkillLevel += 3;
         PlayerData::UsableSkills().Set("1", copy);
     }},
};

// A test name for each case: its words with anything but letters and digits as '_'.
inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace herochanges
