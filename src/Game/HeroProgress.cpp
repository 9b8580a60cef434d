#include "Game/HeroProgress.h"

#include <algorithm>

#include "Game/PlayerData.h"

namespace GlobalClass {

namespace {

// The base values a reset puts back; every point spent sits above them.
constexpr float kResetStr = 30.0f;
constexpr float kResetDex = 20.0f;
constexpr float kResetVit = 25.0f;
constexpr float kResetEne = 10.0f;

}  // namespace

int AttributePointsWaiting() {
    const PlayerDetail& d = PlayerData::PlayerDetails();
    const float spentExact =
        (d.BascStr - kResetStr) + (d.BascDex - kResetDex) + (d.BascVit - kResetVit) + (d.BascEne - kResetEne);
    // Points are spent one whole point at a time; the truncation only drops float noise.
    const int spent = static_cast<int>(spentExact);
    const int earned = 5 * PlayerData::Level() - 5;
    return std::max({PlayerData::RemainingAttributePoints(), earned - spent, 0});
}

}  // namespace GlobalClass
