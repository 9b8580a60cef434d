#pragma once
// What a hero's play adds to its record beyond the hourly sample: its strength and unspent points,
// where its coins came from and went, the bosses and specials it tried in each area, its deaths by
// area and the tower floors it cleared. The play loop (SimHero.cpp) calls these at the points where
// it already watches runs and takes its hourly sample; the report only reads the plain data.
#include <map>
#include <vector>

namespace sim {

struct HourSample;

// The hero at the end of one game hour, beside its HourSample.
struct TallySample {
    int attributePoints = 0;    // unspent
    int skillPoints = 0;        // unspent
    int life = 0;               // the most life, whole points (truncated)
    int attack = 0;             // the main hand's highest damage, whole points (truncated)
    int armour = 0;             // the armour class, whole points (truncated)
    long long lootCoins = 0;    // since the start: coins that runs paid
    long long saleCoins = 0;    // since the start: coins that sales paid
    long long spentCoins = 0;   // since the start: coins paid out (the merchant's purchases)
    long long towerFloors = 0;  // since the start: tower floors cleared
    long long strongWon = 0;    // since the start: boss and special runs won
};

// Bosses and specials of one area: runs started and runs won (paid out).
struct StrongRuns {
    long long bossTried = 0;
    long long bossWon = 0;
    long long specialTried = 0;
    long long specialWon = 0;
};

struct HeroTally {
    std::vector<TallySample> hours;
    std::map<int, StrongRuns> strongByArea;  // area -> its bosses and specials
    std::map<int, long long> deathsByArea;   // area -> fights lost there, tower floors included
    // The play in progress; not part of the report.
    int startCoins = 0;
    long long lootCoins = 0;
    long long towerFloors = 0;
    long long strongWon = 0;
    int runArea = 0;
    int runCategory = -1;  // the encounter's category for a boss (0) or special (1) run, else -1
};

// ---- calls from the play loop ------------------------------------------------------------------
// The hero is loaded: its coins now are the start of its coin account.
void TallyStart(HeroTally& tally);
// A run begins on the between-fights screen (the encounter is set).
void TallyRunStart(HeroTally& tally, bool tower);
// A fight of the run was lost.
void TallyDeath(HeroTally& tally);
// The run ended, before its coins are counted: `coinsBefore` are the coins held before its pay.
void TallyRunEnd(HeroTally& tally, bool paid, int floorsCleared, int coinsBefore);
// The hourly sample, with its level, coins and coins gained filled.
void TallyHour(HeroTally& tally, const HourSample& sample);

}  // namespace sim
