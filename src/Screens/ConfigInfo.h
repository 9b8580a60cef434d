#pragma once
// The settings screen (scene 7). Its layout binds the standing automatic-fight switch to
// GlobalData.SetGlobalAutoSwitch and, in the same press, to RememberAutoFight, which keeps the choice
// in settings.toml for the next launch. Its one (optional) label says which way the switch stands.
// BackToSaveSlots leaves the hero for the save-slot screen, where another slot may be chosen.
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

    // Saves the hero, then switches to the save-slot screen (scene 0), whose slot shows the new save
    // time. A save that fails leaves the player here with the hero still loaded, as every failed save
    // leaves its screen.
    void BackToSaveSlots();

    // At start-up: the choice remembered in the settings becomes GlobalData's standing switch.
    static void ApplySavedSettings();

    static void Register();
};

}  // namespace screens
