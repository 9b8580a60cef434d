/*
 * Gathers the Register calls of the screens and records into one function, so that a single call
 * makes them all available to the engine.
 */
#include "Scripts/Registration.h"

#include <mutex>

#include "Scripts/ConfigInfo.h"
#include "Scripts/FightInfo.h"
#include "Scripts/FightReadiness.h"
#include "Scripts/GlobalClass/ConsoleRecords.h"
#include "Scripts/ItemPanelManager.h"
#include "Scripts/ItemTypeChange.h"
#include "Scripts/Login.h"
#include "Scripts/MainScene.h"
#include "Scripts/NpcInfo.h"
#include "Scripts/PlayerInfo.h"
#include "Scripts/SceneChange.h"
#include "Scripts/SkillPanelManager.h"

namespace scripts {

void RegisterGame() {
    static std::once_flag once;
    // Later calls return without registering again. If a registration throws, the flag stays unset
    // and the next call starts the list from the top.
    std::call_once(once, [] {
        SceneChange::Register();
        GlobalClass::RegisterConsoleRecords();
        FightReadiness::Register();
        FightInfo::Register();
        ConfigInfo::Register();
        ItemTypeChange::Register();
        ItemPanelManager::Register();
        NpcInfo::Register();
        SkillPanelManager::Register();
        Login::Register();
        MainScene::Register();
        PlayerInfo::Register();
    });
}

}  // namespace scripts
