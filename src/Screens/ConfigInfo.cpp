#include "Screens/ConfigInfo.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"

namespace screens {

namespace {
void ShowAutoFight(engine::Label* label) {
    if (label) label->SetText(GlobalData::GlobalAutoSwitch() ? "当前：开启" : "当前：关闭");
}
}  // namespace

void ConfigInfo::Start() {
    ShowAutoFight(autoFightState);
}

void ConfigInfo::RememberAutoFight(bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetAutoFight(on);
    settings.Save();
    ShowAutoFight(autoFightState);
}

void ConfigInfo::BackToSaveSlots() {
    GlobalClass::PlayerData::SavePlayerData();
    engine::Scenes::Load(0);
}

void ConfigInfo::ApplySavedSettings() {
    GlobalData::SetGlobalAutoSwitch(engine::Settings::Current().AutoFight());
}

void ConfigInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<ConfigInfo>("ConfigInfo")
        .Field("autoFightState", &ConfigInfo::autoFightState, /*required=*/false)
        .Op("RememberAutoFight", &ConfigInfo::RememberAutoFight)
        .Op("BackToSaveSlots", &ConfigInfo::BackToSaveSlots);
}

}  // namespace screens
