#pragma once
// The colour a monster's name is written in, wherever a screen names it: a boss red, an elite
// orange, a common monster by the rank of its prefix.
#include <optional>

#include "Engine/Color.h"

namespace GlobalClass {
class CurrentMonster;
}

namespace scripts {

// A later rule wins; none applying (a common monster of another rank) leaves the choice to the
// screen, which keeps its label's colour or writes its own default.
std::optional<engine::Color> MonsterNameColour(const GlobalClass::CurrentMonster& m);

}  // namespace scripts
