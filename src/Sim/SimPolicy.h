#pragma once
// How the simulator's bot plays: which map and group it fights, what it equips, sells, stores and
// buys, how it spends its points, how many hours a day it plays. Read from a small TOML file over a built-in
// default; a key the policy does not know fails with its name, so a typo never silently plays the default.
#include <array>
#include <string>

#include "Platform/Json.h"

namespace sim {

struct Policy {
    // [fight]
    bool autoFight = true;
    int mapLevelMargin = 0;         // fight the highest map of level <= hero level + margin
    int retreatAfterLosses = 2;     // lost runs in a row on a map before the bot steps one map down
    int holdAfterRetreat = 5;       // won runs on the lower map before it tries the higher one again
    std::string group = "weakest";  // "weakest", "strongest" or "first" among the normal groups
    int bossLevelMargin = 0;        // fight a boss or special group when hero level >= its level + margin
    int bossRetryLevels = 2;        // after losing to one, levels to gain before trying such groups again
    // [equip]: an item's score; equip when it beats the slot's item
    float attackWeight = 1.0f;
    float defenseWeight = 1.0f;
    float affixWeight = 3.0f;
    float levelWeight = 0.5f;
    // [sell]
    int backpackAbove = 20;  // sell when the backpack holds more entries than this
    // [warehouse]
    int storeGradeAtLeast = 3;  // store unequipped equipment of at least this grade instead of selling it
    // [points]: the character screen's reset hands back every attribute point the hero's levels have
    // earned; after each level-up the bot presses it and spends them all again, in proportion to
    // these weights
    std::array<int, 4> attributeWeights{3, 1, 2, 0};  // strength, dexterity, vitality, energy
    bool raiseSkills = true;
    bool makeSkillsUsable = true;
    // [tower]
    bool enterTower = true;
    // [area]
    bool moveToNewArea = true;
    // [shop]
    bool buy = true;
    int buyCoinsAbove = 500;  // look at the stock only with more coins than this
    // [session]: days of play. After this many hours the player closes the game (once the hero is
    // back on the main screen) and starts it again the next day at the start time; 0 plays on
    // without a break.
    double hoursPerDay = 0;
    int dayStartMinutes = 0;  // the local time of day each day's play starts, in minutes after midnight

    platform::Json ToJson() const;
};

// The built-in default overlaid with a TOML file. Throws std::runtime_error naming the file and the
// key for an unknown key or a value of the wrong kind.
Policy LoadPolicy(const std::string& path);
Policy PolicyFromToml(std::string_view text, const std::string& source);

}  // namespace sim
