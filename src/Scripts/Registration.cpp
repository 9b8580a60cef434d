#include "Scripts/Registration.h"

#include <mutex>

#include "Scripts/GlobalClass/ConsoleRecords.h"
#include "Scripts/SceneChange.h"

namespace scripts {

void RegisterGame() {
    static std::once_flag once;
    std::call_once(once, [] {
        SceneChange::Register();
        GlobalClass::RegisterConsoleRecords();
    });
}

}  // namespace scripts
