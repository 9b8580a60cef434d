#include "Scripts/GlobalClass/ConsoleRecords.h"

namespace GlobalClass {

void RegisterConsoleRecords() {}

}  // namespace GlobalClass
