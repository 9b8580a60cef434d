#pragma once
// The bestiary and the encounter generator: 56 monster templates, the strength prefixes and size
// postfixes of monster groups, the encounter list offered for the map being explored (or the 50
// floors of the trial tower), the encounter picked for the next run, and the fight monster made
// last. The fight itself and the run's bookkeeping belong to the fight screens.
//
// Sections: Monster · CurrentMonster · prefixes and postfixes · MonsterData
#include <memory>
#include <string>
#include <vector>

#include "Platform/JsonFwd.h"

namespace GlobalClass {

// ---- Monster -------------------------------------------------------------------------------

// A catalog template. MonsterId is public for reading; only the catalog sets it.
class Monster {
public:
    Monster() = default;
    Monster(int monsterId, std::string monsterName, int monsterLevel, int category, int belongArea,
            int belongMap, int monsterExperience, int monsterLife, int monsterAttack, int monsterDefense);

    int MonsterId = 0;  // area number followed by the position in the area: 11 … 19, 110, 111, 21 …
    std::string MonsterName;
    int MonsterLevel = 0;
    int Category = 0;  // 0 boss, 1 special, 2 normal, 3 the final boss of area 6 (never offered)
    int BelongArea = 0;
    int BelongMap = 0;  // group inside the area: picks a boss's or special's escorts; 99 marks a boss's own
    int MonsterExperience = 0;
    int MonsterLife = 0;
    int MonsterAttack = 0;
    int MonsterDefense = 0;
};

// ---- CurrentMonster ------------------------------------------------------------------------

// An encounter entry or a fight monster: a template's copy with its prefix, postfix and fight state.
class CurrentMonster : public Monster {
public:
    CurrentMonster() = default;
    CurrentMonster(int monsterId, int monPrefixId, std::string monPrefixName, int monPrefixType,
                   int monPostfixId, std::string monPostfixName, int monPostfixType, float monsterCurrentLife,
                   int monsterIndex);

    // Hides Monster::MonsterId: copies of a template fill this one, and every reader of a
    // CurrentMonster uses it (the base field stays 0).
    int MonsterId = 0;
    int MonPrefixId = 0;  // 0, with an empty name and type 0, when the entry has no prefix
    std::string MonPrefixName;
    int MonPrefixType = 0;
    int MonPostfixId = 0;  // 0, with an empty name and type 0, when the entry has no postfix
    std::string MonPostfixName;
    int MonPostfixType = 0;  // monsters per fight = type / 3
    float MonsterCurrentLife = 0;
    int MonsterIndex = 0;  // position in its fight
};

// MonsterData's CurrentMonster is an encounter entry itself, so an entry is shared, never copied.
using CurrentMonsterPtr = std::shared_ptr<CurrentMonster>;

// ---- prefixes and postfixes ----------------------------------------------------------------

// How strong a group is. MonPrefixId is public for reading; only the catalog sets it.
class MonsterPrefix {
public:
    MonsterPrefix() = default;
    MonsterPrefix(int monPrefixId, std::string monPrefixName, int monPrefixType);

    int MonPrefixId = 0;
    std::string MonPrefixName;
    int MonPrefixType = 0;  // 1 … 4: selects the multipliers of experience, life, attack and defence
};

// How many monsters a group has. MonPostfixId is public for reading; only the catalog sets it.
class MonsterPostfix {
public:
    MonsterPostfix() = default;
    MonsterPostfix(int monPostfixId, std::string monPostfixName, int monPostfixType);

    int MonPostfixId = 0;
    std::string MonPostfixName;
    int MonPostfixType = 0;
};

// Every field under its own name, in declared order (the console view and the data export). A
// CurrentMonster writes its own MonsterId in the base field's place.
platform::Json MonsterToJson(const Monster& monster);
platform::Json CurrentMonsterToJson(const CurrentMonster& monster);
platform::Json MonsterPrefixToJson(const MonsterPrefix& prefix);
platform::Json MonsterPostfixToJson(const MonsterPostfix& postfix);

// ---- MonsterData ---------------------------------------------------------------------------

class MonsterData {
public:
    static const std::vector<Monster>& MonsterList();
    // The encounter list: replaced by each FilteredMonstercreate, one entry removed per run.
    static const std::vector<CurrentMonsterPtr>& CurrentMonsterList();
    static const std::vector<MonsterPrefix>& MonsterPrefixList();
    static const std::vector<MonsterPostfix>& MonsterPostfixList();
    // The entry the next fight is built from: blank until GetCurrentmonster picks one, and it stays
    // that entry even after the entry leaves the list.
    static CurrentMonsterPtr CurrentMonster();
    // The fight monster made by the last GetMonsterInfo (null before the first); a new object each
    // time, which the fight takes over.
    static CurrentMonsterPtr Monsterinfo();

    // Rebuilds the encounter list for a monster map (fight type "1") or the tower (fight type "2",
    // which ignores the arguments). `belongMapId` is not used.
    static void FilteredMonstercreate(int belongArea, int belongMapId, bool includeSpecial, bool includeBoss,
                                      int maplevel);
    // Throws DataError for a position outside the encounter list.
    static void GetCurrentmonster(int monsterindex);
    static void RemoveCurrentMonsterList(int index);
    // Makes one fight monster: an escort of the given area and group when `randomTag` is set, else
    // a copy of `monsterId`; then applies the prefix (drawn anew for blue and purple groups) and copies
    // the postfix.
    static void GetMonsterInfo(int monsterId, int prefixId, int prepostId, bool randomTag, int belongArea,
                               int belongMapId);

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
    static void Monstercreate(std::vector<Monster>& monsters);
    static void CreatePrefix(std::vector<MonsterPrefix>& prefixes);
    static void CreatePostfix(std::vector<MonsterPostfix>& postfixes);
    static CurrentMonsterPtr CopyMonster(const Monster& monster);
};

}  // namespace GlobalClass
