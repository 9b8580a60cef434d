/*
 * Gathers the console registration of the game logic's classes into one call; each class describes
 * itself in its own RegisterConsole, and the list here only picks which are asked.
 */
#include "Scripts/GlobalClass/ConsoleRecords.h"

#include "Scripts/GlobalClass/DataEncryption.h"
#include "Scripts/GlobalClass/FunctionalNpcData.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/ItemManager.h"
#include "Scripts/GlobalClass/ItemShow.h"
#include "Scripts/GlobalClass/MapData.h"
#include "Scripts/GlobalClass/MonsterData.h"
#include "Scripts/GlobalClass/PlayerData.h"
#include "Scripts/GlobalClass/PlayerSaveData.h"
#include "Scripts/GlobalClass/ShopRules.h"
#include "Scripts/GlobalClass/SkillData.h"

namespace GlobalClass {

// A new record needs its own line here as well as a RegisterConsole.
void RegisterConsoleRecords() {
    GlobalData::RegisterConsole();
    PlayerData::RegisterConsole();
    PlayerSaveData::RegisterConsole();
    // Among the operations this adds, GetencryptedBytes can write settings: it stores a new key or
    // vector if one is missing and no saves exist.
    DataEncryption::RegisterConsole();
    SkillManager::RegisterConsole();
    MapData::RegisterConsole();
    MonsterData::RegisterConsole();
    FunctionalNpcData::RegisterConsole();
    ItemManager::RegisterConsole();
    ItemShow::RegisterConsole();
    ShopRules::RegisterConsole();
}

}  // namespace GlobalClass
