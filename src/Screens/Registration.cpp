/*
 * Hands every screen behaviour and static record to the engine's registries in one pass that runs
 * once per process, even when several threads call at the same time.
 */
#include "Screens/Registration.h"

#include <mutex>

#include "Game/ConsoleRecords.h"
#include "Screens/ConfigInfo.h"
#include "Screens/FightInfo.h"
#include "Screens/FightReadiness.h"
#include "Screens/HeroStatus.h"
#include "Screens/ItemPanelManager.h"
#include "Screens/ItemTypeChange.h"
#include "Screens/KeepExploring.h"
#include "Screens/Login.h"
#include "Screens/MainScene.h"
#include "Screens/NpcInfo.h"
#include "Screens/PlayerInfo.h"
#include "Screens/RunResultPanel.h"
#include "Screens/SceneChange.h"
#include "Screens/SkillPanelManager.h"

namespace screens {

void RegisterGame() {
    static std::once_flag once;
    // If one of these calls throws, the flag stays unset and the exception reaches the caller, so
    // a later RegisterGame() would begin again from the first line of the list.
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
        HeroStatus::Register();
        RunResultPanel::Register();
        KeepExploring::Register();
    });
}

}  // namespace screens
