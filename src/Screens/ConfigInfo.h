#pragma once
// The settings screen (scene 7). Its layout binds the standing automatic-fight switch to
// GlobalData.SetGlobalAutoSwitch and, in the same press, to RememberAutoFight, which keeps the choice
// in settings.toml for the next launch. Its one (optional) label says which way the switch stands.
#include "Engine/Behaviour.h"

namespace engine {
class Label;
}  // namespace engine

namespace screens {

class ConfigInfo : public engine::Behaviour {
public:
    engine::Label* autoFightState = nullptr;  // may be absent

    void Start() override;

    // Writes the standing automatic-fight choice to the settings file ([game] auto_fight).
    void RememberAutoFight(bool on);

    // At start-up: the choice remembered in the settings becomes GlobalData's standing switch.
    static void ApplySavedSettings();

    static void Register();
};

}  // namespace screens
