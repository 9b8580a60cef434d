/*
 * Keeps the player's auto-fight choice: a change goes into the settings and is saved at once, and
 * ApplySavedSettings copies the stored value into GlobalData's auto switch.
 */
#include "Scripts/ConfigInfo.h"

#include "Engine/Settings.h"
#include "Scripts/GlobalClass/GlobalData.h"

namespace scripts {

void ConfigInfo::RememberAutoFight(bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetAutoFight(on);
    settings.Save();
}

void ConfigInfo::ApplySavedSettings() {
    GlobalData::SetGlobalAutoSwitch(engine::Settings::Current().AutoFight());
}

void ConfigInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<ConfigInfo>("ConfigInfo")
        .Op("RememberAutoFight", &ConfigInfo::RememberAutoFight);
}

}  // namespace scripts
