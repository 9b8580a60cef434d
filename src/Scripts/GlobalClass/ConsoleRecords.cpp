#include "Scripts/GlobalClass/ConsoleRecords.h"

#include "Scripts/GlobalClass/FunctionalNpcData.h"
#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/MapData.h"
#include "Scripts/GlobalClass/MonsterData.h"
#include "Scripts/GlobalClass/SkillData.h"

namespace GlobalClass {

void RegisterConsoleRecords() {
    GlobalData::RegisterConsole();
    SkillManager::RegisterConsole();
    MapData::RegisterConsole();
    MonsterData::RegisterConsole();
    FunctionalNpcData::RegisterConsole();
}

}  // namespace GlobalClass
