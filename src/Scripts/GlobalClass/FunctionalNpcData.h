#pragma once
// The characters of the safe maps: a teleporter, a merchant and a warehouse keeper in every area,
// and the trial tower's entrance in area 1. FunctionalNpcData holds the fixed list, the current
// area's characters and the one chosen on the main screen; each function's panel belongs to the
// NPC screen.
#include <string>
#include <vector>

#include "Platform/Json.h"

namespace GlobalClass {

// One character. NpcId is public for reading; only the list sets it.
class Npc {
public:
    Npc() = default;
    Npc(int npcId, std::string npcName, int npcType, int belongArea);

    int NpcId = 0;
    std::string NpcName;
    int NpcType = 0;  // 1 teleporter, 2 merchant, 3 warehouse keeper, 4 trial tower
    int BelongArea = 0;
};

// Every field under its own name, in declared order (the console view and the data export).
platform::Json NpcToJson(const Npc& npc);

class FunctionalNpcData {
public:
    static const std::vector<Npc>& NpcList();
    // The characters of the area last shown, in list order.
    static const std::vector<Npc>& CurrentnpcList();
    // The character chosen on the main screen; an empty Npc until one is chosen.
    static const Npc& CurrentNpc();

    static void FilteredNpccreate(int belogArea);
    // Throws DataError for a position outside CurrentnpcList.
    static void GetCurrentNpc(int npcindex);

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
    static void CreateNpcList(std::vector<Npc>& npcs);
};

}  // namespace GlobalClass
