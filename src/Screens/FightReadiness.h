#pragma once
// The screen between fights (scene 2). A run is a fixed number of fights against one encounter: 3 or
// 6 waves of a monster group, or the 50 floors of the trial tower. This screen shows the run's fights
// as slots (those fought greyed) with the experience and loot gathered so far, counts the automatic
// five-second countdown to the next fight, and ends the run: all fights fought (or a tower floor lost)
// pays the gains to the hero and saves; a lost fight of an ordinary run drops them. Either way it
// returns to the main screen. Fights themselves are FightInfo's.
//
// Everything but the set-up runs on the engine's fixed step. A switch asked for in one step takes
// effect at the end of the frame, so the frame's remaining steps still run on this screen.
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.h"
#include "Screens/SceneChange.h"

namespace engine {
class Container;
class Control;
class Label;
}  // namespace engine

namespace screens {

class FightReadiness : public engine::Behaviour {
public:
    // ---- fields, in the screen's order (controls come from the layout) -----------------------
    SceneChange secncechange;
    engine::Label* autoTexts = nullptr;  // the countdown; hidden while automatic fighting is off
    engine::Label* ExperienceTexts = nullptr;
    engine::Label* ItemListTexts = nullptr;
    engine::Label* FightLog = nullptr;  // may be absent
    // Holds the slots; its template (an image with a child label) is copied once per fight.
    engine::Container* towerListParent = nullptr;
    std::vector<engine::Control*> monsterObject;
    float totalTime = 5;
    float elapsedTime = 0;
    int length = 1;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    void FixedUpdate() override;

    // ---- operations ------------------------------------------------------------------------
    // The automatic-fight button: toggles automatic fighting for this run and restarts the countdown.
    void GetAutoStatus();
    void SetFightStatus(std::string status);
    // The run length from the encounter (3 or 6 waves) or the tower (50 floors).
    void AutoButtonRefresh();
    void RefreshTower();
    // One countdown step: the label counts down whole seconds; once five seconds of steps have
    // passed, the next fight starts.
    void AutoButtonTextRefresh();

    static void Register();

private:
    void EndRun();
    void DropRun();

    // The experience last written, so a step builds its text only when it changed.
    std::optional<int> shownExperience_;
};

}  // namespace screens
