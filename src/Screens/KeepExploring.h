#pragma once
// Keep exploring on the main screen: when a run of the chain comes back, it decides whether the
// chain goes on (Game/ExploreChain.h); once the result panel has closed by itself, it chooses the
// next group and starts its run by pressing the screen's own buttons, as the player would, so every
// rule of choosing and starting a run holds. A press of the player's own, anywhere, ends the chain.
// The reason a chain ended is told by the hero's notice line (HeroStatus), which comes after this
// behaviour in the layout so that it tells it in the same frame.
#include <vector>

#include "Engine/Behaviour.h"

namespace engine {
class Button;
}  // namespace engine

namespace screens {

class KeepExploring : public engine::Behaviour {
public:
    // ---- fields (controls come from the layout) --------------------------------------------
    std::vector<engine::Button*> groupButtons;  // by position in the encounter list
    engine::Button* refreshButton = nullptr;
    engine::Button* actionButton = nullptr;

    // ---- engine callbacks ------------------------------------------------------------------
    void Start() override;
    void Update() override;

    static void Register();

private:
    void LookAtTheRunThatEnded();
    void StartNextRun();
};

}  // namespace screens
