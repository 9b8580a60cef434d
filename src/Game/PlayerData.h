#pragma once
// The hero of the save slot in play: one record shared by every screen, filled from the slot's save
// file (or built as a new hero), changed through its operations and written back after each change
// that matters. Also the hero's derived fighting numbers (their record is PlayerDetail.h), the
// inventory operations and skill learning. The save file's form is PlayerSaveData's.
//
// Sections: PlayerData (state · hero · inventory · skills)
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Model/Item.h"
#include "Model/PlayerDetail.h"
#include "Model/SkillData.h"
#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// ---- PlayerData ----------------------------------------------------------------------------

class PlayerData {
public:
    // The warehouse takes no item beyond this many entries.
    static constexpr std::size_t kWarehouseEntries = 60;

    // ---- state (properties: read here, changed only by the operations below) -----------------
    static int SaveIndex();
    static int Level();
    static int CurrentExp();
    static int RequiredExp();
    static int Force();
    static int Coins();
    static int Diamonds();
    static int PlayerId();
    static const std::string& PlayerName();
    static int CurrentArea();
    static int AllowArea();
    static const std::map<std::string, std::string>& SlotName();
    static const std::vector<int>& levelUpExpRequirements();
    static std::vector<PlayerSaveData::PetData>& petDataList();
    // The nine equipment slots "0" to "8"; every key always present (a public field).
    static engine::OrderedMap<std::shared_ptr<Equipment>>& EquippedItems();
    static engine::OrderedMap<ItemPtr>& BackpackManager();
    static engine::OrderedMap<ItemPtr>& Warehouses();
    static const engine::OrderedMap<PlayerSaveData::EquipmentSlot>& SlotList();
    static engine::OrderedMap<SkillPtr>& SkillList();
    static engine::OrderedMap<SkillPtr>& UsableSkills();
    static const std::string& CharacterClass();
    static float Strength();
    static float Dexterity();
    static float Vitality();
    static float Energy();
    static float Life();
    static float Mana();
    static int RemainingSkillPoints();
    static int RemainingAttributePoints();
    static PlayerDetail& PlayerDetails();
    static GlobalClass::PlayerOtherInfo& PlayerOtherInfo();

    // ---- the hero ----------------------------------------------------------------------------
    // Reads the hero of the slot GlobalData.SaveIndex names, or makes a new one there when the slot
    // has neither its file nor a backup. A slot whose file is missing or cannot be read but whose
    // backup loads plays the backup: the unreadable file is kept aside under a new name, and the
    // hero is saved as the slot's file before this returns.
    static void LoadPlayerData(int saveIndex);
    // The hero of a record read elsewhere, taken as a load takes the slot's (the time away played
    // in a world of its own brings one back). Nothing is saved, and the hero stays the one of the
    // slot it was loaded from.
    static void TakeHero(PlayerSaveData::PlayerData record);
    // Throws DataError naming the slot, and writes nothing, while the record holds no hero (before
    // the first load, or after a load that failed), and naming both slots while GlobalData.SaveIndex
    // names another slot than the one the hero was loaded from or made in.
    static void SavePlayerData();
    // The hero exactly as a save writes it (tools and benchmarks read it; only operations change it).
    static const PlayerSaveData::PlayerData& SaveRecord();
    static std::string GetSaveTime(int saveIndex);
    static void RefreshProperty();
    static void GainExperience(int amount);
    static void GainCoins(int price);
    static void ChangeArea(int currentArea);
    static void SetAllowArea(int category, int monsterLevel);
    static void SetStrength();
    static void SetDexterity();
    static void SetVitality();
    static void SetEnergy();
    static void RefreshTrialTowerTimes();
    static void UsedTrialTowerTimes();
    static void CalculateAdvancedAttributes();

    // ---- inventory ---------------------------------------------------------------------------
    static void AddBackpackManager(ItemPtr item);
    static void RemoveBackpackManager(const platform::Guid& currentItemId);
    static void RefreshBackpackManager();
    static bool AddWarehousesItem(ItemPtr item);
    static void RemoveWarehousesItem(ItemPtr item);
    static void RefreshWarehouses();
    static void UpdateEquipment(const platform::Guid& currentItemId, const std::string& updateType,
                                const std::string& EqutKey);
    // The equipment slot UpdateEquipment puts an item into: the first matching class wins, every
    // weapon goes to the left hand, a plain Armor to `passedKey`; nothing for any other record.
    static std::optional<std::string> EquipmentSlotFor(const Equipment& item, const std::string& passedKey);

    // ---- skills ------------------------------------------------------------------------------
    static void UpdateUserSkill(int skillId, const std::string& actType);
    static void UpdateUsableSkill(int skillId, const std::string& actType);

    static void RegisterConsole();

private:
    static void PlayBackup(int slot, PlayerSaveData::SlotRead read);
    static void LevelUp();
    static void GeneratePlayerId();
    static void InitializeLevelUpExpRequirements();
    static void InitializeSlotList();
    static void GetPlayerAR();
    static void GetplayerDef();
    static void GetResistance();
    static void GetCritical();
    static void GetLifeSteal();
    static void GetPlayerSpeed(float leftweaponspeed, float rightweaponspeed);
    static void GetplayerAttack(float leftphyminattack, float leftphymaxattack, float rightphyminattack,
                                float rightphymaxattack, float skilldamage);

    struct State;
    static State& S();
    static void Setup(State& state);
};

}  // namespace GlobalClass
