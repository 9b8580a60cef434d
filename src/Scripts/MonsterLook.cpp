/*
 * Picks a name colour from the monster's category and prefix by testing every rule in turn,
 * without stopping at a match.
 */
#include "Scripts/MonsterLook.h"

#include "Scripts/GlobalClass/GlobalData.h"
#include "Scripts/GlobalClass/MonsterData.h"

namespace scripts {

namespace {

constexpr engine::Color kYellow{1, 235 / 255.f, 4 / 255.f, 1};

}  // namespace

// Category 2 with prefix 3 gives blue; category 2 with prefix 5 matches nothing and returns an
// empty optional.
std::optional<engine::Color> MonsterNameColour(const GlobalClass::CurrentMonster& m) {
    std::optional<engine::Color> colour;
    if (m.Category == 2 && m.MonPrefixType == 1) colour = GlobalData::GrayColor();
    if (m.Category == 2 && m.MonPrefixType == 2) colour = engine::colors::kWhite;
    if (m.Category == 2 && m.MonPrefixType == 3) colour = GlobalData::BlueColor();
    if (m.Category == 2 && m.MonPrefixType == 4) colour = kYellow;
    if (m.Category == 1) colour = GlobalData::OrangeColor();
    if (m.Category == 0) colour = GlobalData::RedColor();
    return colour;
}

}  // namespace scripts
