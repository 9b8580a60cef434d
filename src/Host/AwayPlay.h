#pragma once
// The player of a hero's time away (Game/AwayProgress.h): a game world of its own, in memory, on a
// thread of its own (a world belongs to the thread that made it, and the save-slot screen's world
// goes on drawing), started on the hero's slot file with the player's settings, the clock at the
// moment of the save and the game's seed. There it does what the player did before leaving: opens
// the slot, chooses the map the hero was exploring, its first group and 开始探索, and keep exploring
// takes it from there, frame after frame at 60 frames a second of virtual time. Nothing else is
// different from play, so the same hero, time and seed give the same hero back, and a headless
// game started the same way and played as long gives the same save.
//
// The screen asks for the time in slices and waits for each: the play is deterministic however it
// is sliced, and the screen shows the progress between slices.
#include <memory>

#include "Game/AwayProgress.h"

namespace host {

// The frames of virtual time the time away is played at.
inline constexpr double kAwayFps = 60;

std::unique_ptr<GlobalClass::AwayPlayer> MakeAwayPlayer(GlobalClass::AwayRequest request);

// Installs MakeAwayPlayer as the game's player of time away (once per process).
void InstallAwayPlayer();

}  // namespace host
