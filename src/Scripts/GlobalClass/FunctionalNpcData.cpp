/*
 * Keeps the fixed list of characters and two selections made from it. FilteredNpccreate copies one
 * area's characters into the current list, and GetCurrentNpc then picks from that list by
 * position, so an area has to be filtered before a character can be chosen. All of it lives in one
 * State kept by the engine's world state, which the accessors, the selection calls and the console
 * view share through S().
 */
#include "Scripts/GlobalClass/FunctionalNpcData.h"

#include <utility>

#include "Engine/Errors.h"
#include "Engine/GameWorld.h"
#include "Engine/Records.h"

namespace GlobalClass {

Npc::Npc(int npcId, std::string npcName, int npcType, int belongArea)
    : NpcId(npcId), NpcName(std::move(npcName)), NpcType(npcType), BelongArea(belongArea) {}

platform::Json NpcToJson(const Npc& npc) {
    platform::Json j = platform::Json::object();
    j["NpcId"] = npc.NpcId;
    j["NpcName"] = npc.NpcName;
    j["NpcType"] = npc.NpcType;
    j["BelongArea"] = npc.BelongArea;
    return j;
}

struct FunctionalNpcData::State {
    std::vector<Npc> npcList;
    Npc CurrentNpc;
    std::vector<Npc> currentNpcList;
};

FunctionalNpcData::State& FunctionalNpcData::S() {
    return engine::WorldState<State>(&FunctionalNpcData::Setup);
}

void FunctionalNpcData::Setup(State& s) {
    // The characters first; the merchants' stock, made from them and the hero, follows them here.
    s.npcList.clear();
    s.currentNpcList.clear();
    CreateNpcList(s.npcList);
}

void FunctionalNpcData::CreateNpcList(std::vector<Npc>& npcs) {
    // Each area's teleporter, merchant and warehouse keeper in that order; the tower comes last, so
    // area 1 lists it fourth.
    // clang-format off
    npcs = {
        // id, name, type, area
        {1, "阿尔德林", 1, 1},
        {2, "格雷西亚", 2, 1},
        {3, "莎拉琳", 3, 1},
        {4, "伊莉娅", 1, 2},
        {5, "亚伦", 2, 2},
        {6, "维多利亚", 3, 2},
        {7, "卡罗琳", 1, 3},
        {8, "格雷格", 2, 3},
        {9, "弗雷德里克", 3, 3},
        {10, "塞菲罗斯", 1, 4},
        {11, "艾薇娜", 2, 4},
        {12, "马克思", 3, 4},
        {13, "尤里斯", 1, 5},
        {14, "艾琳娜", 2, 5},
        {15, "费奥娜", 3, 5},
        {16, "雅典娜", 1, 6},
        {17, "埃德蒙", 2, 6},
        {18, "亚历山德拉", 3, 6},
        {101, "无尽之塔", 4, 1},
    };
    // clang-format on
}

const std::vector<Npc>& FunctionalNpcData::NpcList() {
    return S().npcList;
}

const std::vector<Npc>& FunctionalNpcData::CurrentnpcList() {
    return S().currentNpcList;
}

const Npc& FunctionalNpcData::CurrentNpc() {
    return S().CurrentNpc;
}

// Rebuilds the current list from copies in list order: area 1 gives ids 1, 2, 3 and 101 at
// positions 0 to 3, area 2 gives 4, 5 and 6. An area with no characters leaves the list empty, and
// CurrentNpc keeps the earlier choice until GetCurrentNpc is called.
void FunctionalNpcData::FilteredNpccreate(int belogArea) {
    State& s = S();
    s.currentNpcList.clear();
    for (const Npc& npc : s.npcList)
        if (npc.BelongArea == belogArea) s.currentNpcList.push_back(npc);
}

// The index is a position in the filtered list, not an NpcId: with area 2 listed, 1 picks id 5.
void FunctionalNpcData::GetCurrentNpc(int npcindex) {
    State& s = S();
    // With an empty list every position fails here, and the throw leaves the earlier choice in
    // place.
    if (npcindex < 0 || static_cast<std::size_t>(npcindex) >= s.currentNpcList.size()) {
        throw engine::DataError("FunctionalNpcData.GetCurrentNpc: no character at position " +
                                std::to_string(npcindex) + " (the area lists " +
                                std::to_string(s.currentNpcList.size()) + ")");
    }
    // A copy, so filtering another area later does not change the chosen character.
    s.CurrentNpc = s.currentNpcList[static_cast<std::size_t>(npcindex)];
}

namespace {

platform::Json NpcsJson(const std::vector<Npc>& npcs) {
    platform::Json j = platform::Json::array();
    for (const Npc& npc : npcs)
        j.push_back(NpcToJson(npc));
    return j;
}

}  // namespace

void FunctionalNpcData::RegisterConsole() {
    engine::RecordRegistry::Global()
        .Add("FunctionalNpcData")
        .View([] {
            const State& s = S();
            platform::Json j = platform::Json::object();
            j["NpcList"] = NpcsJson(s.npcList);
            j["CurrentNpc"] = NpcToJson(s.CurrentNpc);
            j["CurrentnpcList"] = NpcsJson(s.currentNpcList);
            return j;
        })
        .Op("FilteredNpccreate", &FunctionalNpcData::FilteredNpccreate)
        .Op("GetCurrentNpc", &FunctionalNpcData::GetCurrentNpc);
}

}  // namespace GlobalClass
