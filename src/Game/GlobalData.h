#pragma once
// The global state that carries, from screen to screen, what the main screen selected, what the
// current run has gathered and how it stands, the kind of fight, the boss progress, the automatic-
// fight switches, the item panel's list, the shared colours, and the three item catalogs. Nothing of
// it is saved; every launch (and every engine::World) starts it afresh.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Color.h"
#include "Engine/OrderedMap.h"
#include "Engine/Routine.h"
#include "Engine/Texture.h"
#include "Model/Item.h"

class GlobalData {
public:
    // ---- public fields ----------------------------------------------------------------------
    static int& SaveIndex();
    static int& currentArea();
    static int& readinessIndex();
    static int& MapIndex();
    static int& MonsterIndex();
    static int& NpcIndex();
    static std::shared_ptr<const engine::Sprite>& UnUsableSkillIcon();

    // ---- properties (changed only through the operations below) -----------------------------
    static const engine::Color& RedColor();
    static const engine::Color& GreenColor();
    static const engine::Color& GrayColor();
    static const engine::Color& GrayColor2();
    static const engine::Color& BlueColor();
    static const engine::Color& OrangeColor();
    static int TotalExperience();
    static const std::optional<std::string>& TotalItemList();
    // The run's loot; a won fight appends to it.
    static std::vector<ItemPtr>& Current();
    static int CurrentCoins();
    static const std::optional<std::string>& Fightresult();
    static const engine::OrderedMap<EquipmentAffix>& EquipmentAffixInfo();
    static const engine::OrderedMap<ItemPtr>& PotionDictionary();
    static const engine::OrderedMap<ItemPtr>& EquipmentDictionary();
    static bool GlobalAutoSwitch();
    static bool CurrentAutoSwitch();
    // The items the item panel shows, rebuilt by SetCurrentItem.
    static engine::OrderedMap<ItemPtr>& CurrentItem();
    static const std::optional<std::string>& PanelType();
    static const std::optional<std::string>& warehouseDirection();
    static float KillCountSlider();
    static const std::string& FightType();
    static int TowerLevel();
    // The counts of the run in play and the boss progress, read together: a check that watches
    // them all every frame asks once.
    struct Counters {
        int TotalExperience = 0;
        int CurrentCoins = 0;
        int readinessIndex = 0;
        float KillCountSlider = 0;
    };
    static Counters RunCounters();

    // ---- operations -------------------------------------------------------------------------
    static void GetTotalExperience(int experience);
    static void RefreshTotalExperience();
    static void GetTotalItemList();
    static void FightStatusChange(const std::string& status);
    static void SetCurrentItem(const std::string& panelType);
    static void ChangeWarehouseDirection(const std::string& Direction);
    static void SetGlobalAutoSwitch(bool status);
    static void SetCurrentAutoSwitch(bool status);
    static engine::Routine ShowUnUsableSkillIcon();
    static void RefreshItem();
    static void GetCurrentCoins(int coins);
    static void RefreshKillCount();
    static void setKillCount(float count);
    static void SetFightType(const std::string& fightType);
    static void SetTowerLevel(const std::string& type);

    static void RegisterConsole();

private:
    // The catalogs' static set-up, in this order (their tables sit in GlobalDataTables.cpp).
    static void CreatePotionDictionary(engine::OrderedMap<ItemPtr>& potions);
    static void CreateEquipmentDictionary(engine::OrderedMap<ItemPtr>& equipment);
    static void CreateWeaponDictionary(engine::OrderedMap<ItemPtr>& equipment);
    static void CreateArmorDictionary(engine::OrderedMap<ItemPtr>& equipment);
    static void CreateAffixInfo(engine::OrderedMap<EquipmentAffix>& affixes);

    struct State;
    static State& S();
    static void Setup(State& state);
};
