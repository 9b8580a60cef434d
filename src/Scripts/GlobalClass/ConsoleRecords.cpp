#include "Scripts/GlobalClass/ConsoleRecords.h"

#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/SkillData.h"

namespace GlobalClass {

void RegisterConsoleRecords() {
    GlobalData::RegisterConsole();
    SkillManager::RegisterConsole();
}

}  // namespace GlobalClass
