// The tally of a hero's play: reads the hero and the encounter at the moments the play loop names.
#include "Sim/SimTally.h"

#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Game/PlayerData.h"
#include "Sim/SimReport.h"

namespace sim {

using GlobalClass::PlayerData;

void TallyStart(HeroTally& tally) {
    tally.startCoins = PlayerData::Coins();
}

void TallyRunStart(HeroTally& tally, bool tower) {
    tally.runArea = PlayerData::CurrentArea();
    tally.runCategory = -1;
    if (tower) return;
    const auto encounter = GlobalClass::MonsterData::CurrentMonster();
    if (!encounter || (encounter->Category != 0 && encounter->Category != 1)) return;
    tally.runCategory = encounter->Category;
    StrongRuns& runs = tally.strongByArea[tally.runArea];
    ++(tally.runCategory == 0 ? runs.bossTried : runs.specialTried);
}

void TallyDeath(HeroTally& tally) {
    ++tally.deathsByArea[PlayerData::CurrentArea()];
}

void TallyRunEnd(HeroTally& tally, bool paid, int floorsCleared, int coinsBefore) {
    tally.towerFloors += floorsCleared;
    if (PlayerData::Coins() > coinsBefore) tally.lootCoins += PlayerData::Coins() - coinsBefore;
    if (paid && tally.runCategory >= 0) {
        StrongRuns& runs = tally.strongByArea[tally.runArea];
        ++(tally.runCategory == 0 ? runs.bossWon : runs.specialWon);
        ++tally.strongWon;
    }
    tally.runCategory = -1;
}

void TallyHour(HeroTally& tally, const HourSample& sample) {
    const auto& detail = PlayerData::PlayerDetails();
    TallySample t;
    t.attributePoints = PlayerData::RemainingAttributePoints();
    t.skillPoints = PlayerData::RemainingSkillPoints();
    // Whole points are what the character screen shows; the fractions say nothing of balance.
    t.life = static_cast<int>(PlayerData::Life());
    t.attack = static_cast<int>(detail.LeftMaxAttack);
    t.armour = static_cast<int>(detail.ArmorClass);
    t.lootCoins = tally.lootCoins;
    // Runs and sales are the only coins that come in, and every other change of the purse is a
    // payment: the account balances from the start.
    t.saleCoins = sample.coinsGained - tally.lootCoins;
    t.spentCoins = tally.startCoins + sample.coinsGained - sample.coins;
    t.towerFloors = tally.towerFloors;
    t.strongWon = tally.strongWon;
    tally.hours.push_back(t);
}

}  // namespace sim
