#pragma once
// The world's maps: six areas of nine, each opening with a safe map for the characters and then
// eight monster maps of rising level. MapData holds the fixed catalog, the maps of the area being
// shown and the selected map. Which areas the hero may enter is the hero record's (AllowArea).
#include <string>
#include <vector>

#include "Platform/JsonFwd.h"

namespace GlobalClass {

// One map. The fields are public for reading; only the catalog sets them.
class Map {
public:
    Map() = default;
    Map(int mapId, int area, std::string name, std::string type, int level, bool includespecial,
        bool includeboss);

    int MapId = 0;  // 1 … 54: the position in the catalog plus 1
    std::string MapName;
    std::string MapType;  // "0" safe map (characters, no fights), "1" monster map
    int Level = 0;        // safe maps have 100
    int Area = 0;
    bool IncludeSpecial = false;  // special monster groups may be offered here
    bool IncludeBoss = false;     // a boss group may be offered here
};

// Every field under its own name, in declared order (the console view and the data export).
platform::Json MapToJson(const Map& map);

class MapData {
public:
    static const std::vector<Map>& MapList();
    // The maps of the area last chosen, in catalog order; empty until an area is chosen.
    static const std::vector<Map>& CurrentMapList();
    // The selected map; an empty Map (id 0) until one is selected.
    static const Map& CurrentMap();
    // Kept for the console and layouts; nothing in the game reads or sets it.
    static int& CurrentMapId();

    static void AreaMapListCreate(int area);
    // An id that is not in the catalog leaves CurrentMap as it was.
    static void GetCurrentMap(int mapid);
    // An area without a safe map leaves CurrentMap as it was.
    static void GetSafeMapinfo(int area);

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
    static void Mapcreate(std::vector<Map>& maps);
};

}  // namespace GlobalClass
