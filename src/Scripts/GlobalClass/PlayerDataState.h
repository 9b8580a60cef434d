#pragma once
// PlayerData's private state, shared by the files that implement the record (hero, attributes,
// inventory, skills, console). Nothing outside PlayerData*.cpp includes this.
#include <map>
#include <string>
#include <vector>

#include "Scripts/GlobalClass/PlayerData.h"

namespace GlobalClass {

struct PlayerData::State {
    int SaveIndex = 0;
    int Level = 0;
    int CurrentExp = 0;
    int RequiredExp = 0;
    int Force = 0;
    int Coins = 0;
    int Diamonds = 0;
    int PlayerId = 0;
    std::string PlayerName;
    int CurrentArea = 0;
    int AllowArea = 0;
    std::map<std::string, std::string> SlotName;
    std::vector<int> levelUpExpRequirements;
    std::vector<PlayerSaveData::PetData> petDataList;
    engine::OrderedMap<std::shared_ptr<Equipment>> EquippedItems;
    // BackpackManager, Warehouses and UsableSkills are empty until a hero is loaded, rather than
    // absent: nothing reads them before a load, and an empty map is what any reader would make of
    // an absent one.
    engine::OrderedMap<ItemPtr> BackpackManager;
    engine::OrderedMap<ItemPtr> Warehouses;
    engine::OrderedMap<PlayerSaveData::EquipmentSlot> SlotList;
    engine::OrderedMap<SkillPtr> SkillList;
    engine::OrderedMap<SkillPtr> UsableSkills;
    std::string CharacterClass;
    float Strength = 0;
    float Dexterity = 0;
    float Vitality = 0;
    float Energy = 0;
    float Life = 0;
    float Mana = 0;
    int RemainingSkillPoints = 0;
    int RemainingAttributePoints = 0;
    PlayerDetail PlayerDetails;
    GlobalClass::PlayerOtherInfo OtherInfo;
};

}  // namespace GlobalClass
