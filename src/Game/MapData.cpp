/*
 * Keeps the fixed catalog of maps and two selections made from it: the maps of one area and a
 * single current map. Setup fills the catalog through Mapcreate, and the selecting methods then
 * search it from the front and copy what they find. Because the selections are copies, choosing
 * another area does not disturb the current map. All of it lives in one State reached through S(),
 * which the console view reads as well.
 */
#include "Game/MapData.h"

#include <utility>

#include "Engine/Records.h"
#include "Engine/World.h"
#include "Platform/Json.h"

namespace GlobalClass {

// The area comes second among the parameters, right after the id, although the member is declared
// after the level. Two plain ints side by side are easily swapped, and the compiler would not
// notice.
Map::Map(int mapId, int area, std::string name, std::string type, int level, bool includespecial,
         bool includeboss)
    : MapId(mapId),
      MapName(std::move(name)),
      MapType(std::move(type)),
      Level(level),
      Area(area),
      IncludeSpecial(includespecial),
      IncludeBoss(includeboss) {}

platform::Json MapToJson(const Map& map) {
    platform::Json j = platform::Json::object();
    j["MapId"] = map.MapId;
    j["MapName"] = map.MapName;
    j["MapType"] = map.MapType;
    j["Level"] = map.Level;
    j["Area"] = map.Area;
    j["IncludeSpecial"] = map.IncludeSpecial;
    j["IncludeBoss"] = map.IncludeBoss;
    return j;
}

// Both selections hold Map values, not pointers into mapList, so they do not depend on where the
// catalog's elements lie in memory.
struct MapData::State {
    std::vector<Map> mapList;
    std::vector<Map> currentMapList;
    Map CurrentMap;
    int CurrentMapId = 0;
};

// Every access goes through here, with Setup passed along as the function that fills the state.
MapData::State& MapData::S() {
    return engine::WorldState<State>(&MapData::Setup);
}

// The catalog is cleared first because Mapcreate only appends; running it on a filled list would
// enter every map twice.
void MapData::Setup(State& s) {
    s.mapList.clear();
    s.CurrentMap = Map();
    Mapcreate(s.mapList);
}

// The rows are constant data with plain C strings, and the Map objects with their own strings are
// made in the loop at the end. A row lists its values in the order of the Map constructor, so a
// new column has to be added to both.
void MapData::Mapcreate(std::vector<Map>& maps) {
    // Per area: the safe map, then the monster maps by level; the last two may hold special groups
    // and the last one a boss. Area 6 starts at level 50, and two maps share the name "混沌狂潮"
    // (27 and 52): maps are told apart by id, never by name.
    struct Row {
        int mapId;
        int area;
        const char* name;
        const char* type;
        int level;
        bool includeSpecial;
        bool includeBoss;
    };
    // clang-format off
    static const Row kMaps[] = {
        // id, area, name, type, level, special groups, boss
        // area 1
        {1, 1, "幽暗哨所", "0", 100, false, false},
        {2, 1, "幽谷", "1", 1, false, false},
        {3, 1, "古陵", "1", 2, false, false},
        {4, 1, "邪岩", "1", 3, false, false},
        {5, 1, "暗潭", "1", 4, false, false},
        {6, 1, "恶谷", "1", 5, false, false},
        {7, 1, "深渊", "1", 6, false, false},
        {8, 1, "咒林", "1", 8, true, false},
        {9, 1, "黑沼", "1", 10, true, true},
        // area 2
        {10, 2, "阴影驻地", "0", 100, false, false},
        {11, 2, "失落墓室", "1", 11, false, false},
        {12, 2, "幽魂之林", "1", 12, false, false},
        {13, 2, "死亡回廊", "1", 13, false, false},
        {14, 2, "血泉地穴", "1", 14, false, false},
        {15, 2, "亡者领域", "1", 15, false, false},
        {16, 2, "幽冥地窟", "1", 16, false, false},
        {17, 2, "尸骸堆积", "1", 18, true, false},
        {18, 2, "幽暗殿堂", "1", 20, true, true},
        // area 3
        {19, 3, "灼热前哨", "0", 100, false, false},
        {20, 3, "末日废墟", "1", 21, false, false},
        {21, 3, "燃烧荒野", "1", 22, false, false},
        {22, 3, "毁灭熔炉", "1", 23, false, false},
        {23, 3, "黑暗破碎", "1", 24, false, false},
        {24, 3, "灾难之池", "1", 25, false, false},
        {25, 3, "诅咒平原", "1", 26, false, false},
        {26, 3, "末日要塞", "1", 28, true, false},
        {27, 3, "混沌狂潮", "1", 30, true, true},
        // area 4
        {28, 4, "堕神驿站", "0", 100, false, false},
        {29, 4, "堕天祭坛", "1", 31, false, false},
        {30, 4, "邪恶迷宫", "1", 32, false, false},
        {31, 4, "堕落圣堂", "1", 33, false, false},
        {32, 4, "黑暗圣所", "1", 34, false, false},
        {33, 4, "邪恶神龛", "1", 35, false, false},
        {34, 4, "腐化钟楼", "1", 36, false, false},
        {35, 4, "亵渎圣殿", "1", 38, true, false},
        {36, 4, "恶魔禁区", "1", 40, true, true},
        // area 5
        {37, 5, "废土驻地", "0", 100, false, false},
        {38, 5, "虚无之门", "1", 41, false, false},
        {39, 5, "无尽黑林", "1", 42, false, false},
        {40, 5, "永夜堡垒", "1", 43, false, false},
        {41, 5, "幽冥迷宫", "1", 44, false, false},
        {42, 5, "虚灵沼泽", "1", 45, false, false},
        {43, 5, "黑暗边界", "1", 46, false, false},
        {44, 5, "深渊炬台", "1", 48, true, false},
        {45, 5, "永恒神殿", "1", 50, true, true},
        // area 6
        {46, 6, "无际寓所", "0", 100, false, false},
        {47, 6, "破碎平原", "1", 50, false, false},
        {48, 6, "混沌迷雾", "1", 51, false, false},
        {49, 6, "黑暗之眼", "1", 52, false, false},
        {50, 6, "诅咒之塔", "1", 53, false, false},
        {51, 6, "虚空角斗场", "1", 54, false, false},
        {52, 6, "混沌狂潮", "1", 55, false, false},
        {53, 6, "毁灭之源", "1", 56, true, false},
        {54, 6, "无尽虚空", "1", 60, true, true},
    };
    // clang-format on
    for (const Row& r : kMaps)
        maps.emplace_back(r.mapId, r.area, r.name, r.type, r.level, r.includeSpecial, r.includeBoss);
}

const std::vector<Map>& MapData::MapList() {
    return S().mapList;
}

const std::vector<Map>& MapData::CurrentMapList() {
    return S().currentMapList;
}

const Map& MapData::CurrentMap() {
    return S().CurrentMap;
}

int& MapData::CurrentMapId() {
    return S().CurrentMapId;
}

// Replaces the former selection. An area with no maps, such as 7, leaves the list empty.
// References obtained earlier from CurrentMapList see the new content, so a loop over that list
// must not call this method.
void MapData::AreaMapListCreate(int area) {
    State& s = S();
    s.currentMapList.clear();
    for (const Map& map : s.mapList)
        if (map.Area == area) s.currentMapList.push_back(map);
}

// Copies the first map with this id and stops. CurrentMapId is a separate value and is not changed
// here.
void MapData::GetCurrentMap(int mapid) {
    State& s = S();
    for (const Map& map : s.mapList) {
        if (map.MapId == mapid) {
            s.CurrentMap = map;
            return;
        }
    }
}

// The safe map is recognised by its type "0", not by its place in the area. For area 2 this
// selects map 10, the only row there with that type.
void MapData::GetSafeMapinfo(int area) {
    State& s = S();
    for (const Map& map : s.mapList) {
        if (map.Area == area && map.MapType == "0") {
            s.CurrentMap = map;
            return;
        }
    }
}

namespace {

// Starting from an explicit array makes an empty list appear as [] and not as null.
platform::Json MapsJson(const std::vector<Map>& maps) {
    platform::Json j = platform::Json::array();
    for (const Map& map : maps)
        j.push_back(MapToJson(map));
    return j;
}

}  // namespace

void MapData::RegisterConsole() {
    // CurrentMapId is registered as a field through the function that returns a reference, so the
    // console works on the stored value itself. The three operations are the same methods the game
    // calls, and their effect shows in the next view.
    engine::RecordRegistry::Global()
        .Add("MapData")
        .View([] {
            const State& s = S();
            platform::Json j = platform::Json::object();
            j["MapList"] = MapsJson(s.mapList);
            j["CurrentMapList"] = MapsJson(s.currentMapList);
            j["CurrentMap"] = MapToJson(s.CurrentMap);
            j["CurrentMapId"] = s.CurrentMapId;
            return j;
        })
        .Field("CurrentMapId", &MapData::CurrentMapId)
        .Op("AreaMapListCreate", &MapData::AreaMapListCreate)
        .Op("GetCurrentMap", &MapData::GetCurrentMap)
        .Op("GetSafeMapinfo", &MapData::GetSafeMapinfo);
}

}  // namespace GlobalClass
