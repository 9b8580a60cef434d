#pragma once
// The settings screen (scene 7). Its layout binds the standing automatic-fight switch to
// GlobalData.SetGlobalAutoSwitch and, in the same press, to RememberAutoFight, which keeps the choice
// in settings.toml for the next launch. Its one (optional) label says which way the switch stands.
// The keep-exploring choices (on or off, a loss ending the chain or not, the backpack limit) are kept
// in settings.toml only, read where a run starts and ends; their labels say how they stand. So are
// the choices of the time away played at a start (on or off, the most hours).
// BackToSaveSlots leaves the hero for the save-slot screen, where another slot may be chosen.
#include "Engine/Behaviour.h"

namespace engine {
class Label;
}  // namespace engine

namespace screens {

class ConfigInfo : public engine::Behaviour {
public:
    engine::Label* autoFightState = nullptr;      // may be absent
    engine::Label* keepExploringState = nullptr;  // may be absent
    engine::Label* afterLossState = nullptr;      // may be absent
    engine::Label* backpackLimitState = nullptr;  // may be absent
    engine::Label* awayState = nullptr;           // may be absent

    void Start() override;

    // Writes the standing automatic-fight choice to the settings file ([game] auto_fight).
    void RememberAutoFight(bool on);
    // [game] keep_exploring, keep_exploring_after_loss and keep_exploring_backpack (0: no limit).
    void RememberKeepExploring(bool on);
    void RememberStopAfterLoss(bool stop);
    void RememberBackpackLimit(int limit);
    // [game] away_progress and away_progress_hours: the time away a start plays (Game/AwayProgress.h).
    void RememberAwayProgress(bool on);
    void RememberAwayHours(int hours);

    // Saves the hero, then switches to the save-slot screen (scene 0), whose slot shows the new save
    // time. A save that fails leaves the player here with the hero still loaded, as every failed save
    // leaves its screen.
    void BackToSaveSlots();

    // At start-up: the choice remembered in the settings becomes GlobalData's standing switch.
    static void ApplySavedSettings();

    static void Register();
};

}  // namespace screens
