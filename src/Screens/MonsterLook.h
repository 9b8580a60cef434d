#pragma once
// The colour a monster's name is written in, wherever a screen names it: a boss red, an elite
// orange, a common monster by the rank of its prefix. Inline: the fight asks for every monster it
// shows, every frame.
#include <optional>

#include "Engine/Color.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"

namespace screens {

inline constexpr engine::Color kMonsterYellow{1, 235 / 255.f, 4 / 255.f, 1};

// A later rule wins; none applying (a common monster of another rank) leaves the choice to the
// screen, which keeps its label's colour or writes its own default.
inline std::optional<engine::Color> MonsterNameColour(const GlobalClass::CurrentMonster& m) {
    std::optional<engine::Color> colour;
    if (m.Category == 2 && m.MonPrefixType == 1) colour = GlobalData::GrayColor();
    if (m.Category == 2 && m.MonPrefixType == 2) colour = engine::colors::kWhite;
    if (m.Category == 2 && m.MonPrefixType == 3) colour = GlobalData::BlueColor();
    if (m.Category == 2 && m.MonPrefixType == 4) colour = kMonsterYellow;
    if (m.Category == 1) colour = GlobalData::OrangeColor();
    if (m.Category == 0) colour = GlobalData::RedColor();
    return colour;
}

}  // namespace screens
