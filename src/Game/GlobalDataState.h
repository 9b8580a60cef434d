/*
 * Gathers GlobalData's values in one struct: indices, icon and colours, totals, the string-keyed
 * catalogs and the open panel's list. Numbers and flags start at zero or false, optional strings
 * start empty.
 */
#pragma once
// GlobalData's state, private to the record's own source files (GlobalData*.cpp).
#include "Game/GlobalData.h"

struct GlobalData::State {
    int currentArea = 0;
    int readinessIndex = 0;
    int MapIndex = 0;
    int MonsterIndex = 0;
    int NpcIndex = 0;
    std::shared_ptr<const engine::Sprite> UnUsableSkillIcon;
    engine::Color RedColor, GreenColor, GrayColor, GrayColor2, BlueColor, OrangeColor;
    int TotalExperience = 0;
    std::optional<std::string> TotalItemList;
    std::vector<ItemPtr> Current;
    int CurrentCoins = 0;
    std::optional<std::string> Fightresult;
    engine::OrderedMap<EquipmentAffix> EquipmentAffixInfo;
    engine::OrderedMap<ItemPtr> PotionDictionary;
    engine::OrderedMap<ItemPtr> EquipmentDictionary;
    bool GlobalAutoSwitch = false;
    bool CurrentAutoSwitch = false;
    engine::OrderedMap<ItemPtr> CurrentItem;
    // SetCurrentItem stores its argument here before checking it, so an unrecognised type is kept
    // too.
    std::optional<std::string> PanelType;
    std::optional<std::string> warehouseDirection;
    float KillCountSlider = 0;
    std::string FightType;
    int TowerLevel = 0;
};
