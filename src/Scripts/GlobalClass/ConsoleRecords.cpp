#include "Scripts/GlobalClass/ConsoleRecords.h"

#include "Scripts/GlobalClass/GlobalData.h"

namespace GlobalClass {

void RegisterConsoleRecords() {
    GlobalData::RegisterConsole();
}

}  // namespace GlobalClass
