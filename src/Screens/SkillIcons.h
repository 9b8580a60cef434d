#pragma once
// The save-slot screen's icon loaders end with that screen, and each icon takes a frame, so a player
// who picks a slot at once would see no skill icon for the whole session. The screens every road
// passes through (the main screen) or that show the icons themselves (the skill screen) start the
// loaders again while anything is still missing.
#include "Engine/Behaviour.h"

namespace screens {

// Whether a skill icon or the empty-slot icon is not loaded yet.
bool SkillIconsMissing();

// Starts both icon loaders as routines of `screen` when something is missing; they end with it.
void LoadMissingSkillIcons(engine::Behaviour& screen);

}  // namespace screens
