// The map catalog and the selections the main screen, the teleporter and the area buttons make.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Game/ConsoleRecords.h"
#include "Game/MapData.h"
#include "Platform/Json.h"

namespace {

using GlobalClass::Map;
using GlobalClass::MapData;
using platform::Json;

// Checks the fixed catalog of 54 maps and the calls that select from it. Map ids run from 1 in
// blocks of nine per area, so the map at a given position of an area has the id 9 * (area - 1) +
// position, and position 1 is the area's safe map. AreaMapListCreate fills the current list with
// one area, while GetCurrentMap and GetSafeMapinfo choose the single current map. These selections
// are static state of MapData that later calls read, so the order of calls within a test matters.
class MapDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(3); }
};

TEST_F(MapDataTest, SixAreasOfNineMapsInIdOrder) {
    struct Case {
        int area;
        std::vector<const char*> names;
        std::vector<int> levels;  // positions 2 to 9
    };
    // Areas 1 to 5 follow one pattern of levels, ten apart from area to area. Area 6 does not: it
    // starts at 50, where area 5 ends, and runs to 56 before jumping to 60, so the levels are
    // listed rather than computed.
    const std::vector<Case> cases = {
        {1,
         {"幽暗哨所", "幽谷", "古陵", "邪岩", "暗潭", "恶谷", "深渊", "咒林", "黑沼"},
         {1, 2, 3, 4, 5, 6, 8, 10}},
        {2,
         {"阴影驻地", "失落墓室", "幽魂之林", "死亡回廊", "血泉地穴", "亡者领域", "幽冥地窟", "尸骸堆积",
          "幽暗殿堂"},
         {11, 12, 13, 14, 15, 16, 18, 20}},
        {3,
         {"灼热前哨", "末日废墟", "燃烧荒野", "毁灭熔炉", "黑暗破碎", "灾难之池", "诅咒平原", "末日要塞",
          "混沌狂潮"},
         {21, 22, 23, 24, 25, 26, 28, 30}},
        {4,
         {"堕神驿站", "堕天祭坛", "邪恶迷宫", "堕落圣堂", "黑暗圣所", "邪恶神龛", "腐化钟楼", "亵渎圣殿",
          "恶魔禁区"},
         {31, 32, 33, 34, 35, 36, 38, 40}},
        {5,
         {"废土驻地", "虚无之门", "无尽黑林", "永夜堡垒", "幽冥迷宫", "虚灵沼泽", "黑暗边界", "深渊炬台",
          "永恒神殿"},
         {41, 42, 43, 44, 45, 46, 48, 50}},
        {6,
         {"无际寓所", "破碎平原", "混沌迷雾", "黑暗之眼", "诅咒之塔", "虚空角斗场", "混沌狂潮", "毁灭之源",
          "无尽虚空"},
         {50, 51, 52, 53, 54, 55, 56, 60}},
    };
    const std::vector<Map>& maps = MapData::MapList();
    // Must hold before the loop indexes the list: the last map, area 6 position 9, is at index 9 *
    // 5 + 9 - 1 = 53.
    ASSERT_EQ(maps.size(), 54u);
    for (const Case& c : cases) {
        for (int position = 1; position <= 9; ++position) {
            // The index is one less than the id. Area 3, position 9 gives index 26 and id 27.
            const Map& m = maps[static_cast<std::size_t>(9 * (c.area - 1) + position - 1)];
            SCOPED_TRACE(m.MapName);
            EXPECT_EQ(m.MapId, 9 * (c.area - 1) + position);
            EXPECT_EQ(m.Area, c.area);
            EXPECT_EQ(m.MapName, c.names[static_cast<std::size_t>(position - 1)]);
            EXPECT_EQ(m.MapType, position == 1 ? "0" : "1");
            // The safe map has the fixed level 100 and no entry in levels, so position 2 reads
            // index 0. Testing for position 1 first keeps the index from going below zero.
            EXPECT_EQ(m.Level, position == 1 ? 100 : c.levels[static_cast<std::size_t>(position - 2)]);
            // Positions 8 and 9 both include specials, but only position 9 has a boss.
            EXPECT_EQ(m.IncludeSpecial, position >= 8);
            EXPECT_EQ(m.IncludeBoss, position == 9);
        }
    }
}

TEST_F(MapDataTest, NothingIsSelectedBeforeTheFirstChoice) {
    // Needs a state in which no map has been chosen yet. Catalog ids start at 1, so 0 cannot be
    // mistaken for a real map.
    EXPECT_EQ(MapData::CurrentMap().MapId, 0);
    EXPECT_EQ(MapData::CurrentMap().MapName, "");
    EXPECT_EQ(MapData::CurrentMap().MapType, "");
    EXPECT_TRUE(MapData::CurrentMapList().empty());
    EXPECT_EQ(MapData::CurrentMapId(), 0);
}

TEST_F(MapDataTest, AnAreasListHoldsItsNineMaps) {
    struct Case {
        int area;
        int firstId;
        const char* safeMap;
    };
    for (const Case& c : {Case{1, 1, "幽暗哨所"}, Case{3, 19, "灼热前哨"}, Case{6, 46, "无际寓所"}}) {
        SCOPED_TRACE(c.area);
        MapData::AreaMapListCreate(c.area);
        const auto& list = MapData::CurrentMapList();
        ASSERT_EQ(list.size(), 9u);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].MapId, c.firstId + static_cast<int>(i));
        EXPECT_EQ(list.front().MapName, c.safeMap);
        EXPECT_EQ(list.front().MapType, "0");
    }
    // The list still holds area 6 at this point, so the check proves that an unknown area empties
    // it. An unknown map id, by contrast, leaves the current map as it was.
    MapData::AreaMapListCreate(7);
    EXPECT_TRUE(MapData::CurrentMapList().empty());
}

TEST_F(MapDataTest, MapsThatShareANameAreToldApartById) {
    struct Case {
        int id;
        int area;
        int level;
    };
    // Id 52 is area 6, position 7 (45 + 7) and id 27 is area 3, position 9 (18 + 9). Both are
    // named "混沌狂潮", so a lookup by name could not tell them apart.
    for (const Case& c : {Case{52, 6, 55}, Case{27, 3, 30}}) {
        SCOPED_TRACE(c.id);
        MapData::GetCurrentMap(c.id);
        EXPECT_EQ(MapData::CurrentMap().MapId, c.id);
        EXPECT_EQ(MapData::CurrentMap().MapName, "混沌狂潮");
        EXPECT_EQ(MapData::CurrentMap().Area, c.area);
        EXPECT_EQ(MapData::CurrentMap().Level, c.level);
    }
}

TEST_F(MapDataTest, UnknownIdsAndAreasChangeNothing) {
    // A real selection comes first, so that "unchanged" differs from the unselected state with id
    // 0.
    MapData::GetCurrentMap(12);
    // 0 and 55 lie just outside the valid ids 1 to 54, and -1 and 99 lie further out. The areas 0
    // and 7 below do the same for 1 to 6.
    for (int id : {0, 99, -1, 55}) {
        MapData::GetCurrentMap(id);
        EXPECT_EQ(MapData::CurrentMap().MapId, 12) << id;
    }
    for (int area : {0, 7}) {
        MapData::GetSafeMapinfo(area);
        EXPECT_EQ(MapData::CurrentMap().MapId, 12) << area;
    }
}

TEST_F(MapDataTest, TheTeleporterSelectsTheSafeMapOfTheArea) {
    struct Case {
        int area;
        int id;
        const char* name;
    };
    for (const Case& c : {Case{5, 37, "废土驻地"}, Case{1, 1, "幽暗哨所"}, Case{6, 46, "无际寓所"}}) {
        SCOPED_TRACE(c.area);
        // Map 30 is the third map of area 4 and none of the expected results, so each row passes
        // only if GetSafeMapinfo really changes the selection.
        MapData::GetCurrentMap(30);
        MapData::GetSafeMapinfo(c.area);
        EXPECT_EQ(MapData::CurrentMap().MapId, c.id);
        EXPECT_EQ(MapData::CurrentMap().MapName, c.name);
        EXPECT_EQ(MapData::CurrentMap().Level, 100);
    }
}

TEST_F(MapDataTest, TheConsoleReachesTheRecord) {
    GlobalClass::RegisterConsoleRecords();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("MapData");
    ASSERT_NE(info, nullptr);
    info->FindOperation("AreaMapListCreate")->CallJson(nullptr, {Json(2)});
    // Map 14 is area 2, position 5 (9 + 5), which the catalog lists as "血泉地穴" with level 14.
    info->FindOperation("GetCurrentMap")->CallJson(nullptr, {Json(14)});
    info->FindField("CurrentMapId")->set(engine::Arg(14));
    // Taken after the calls and the field assignment, so that it shows their results.
    const Json view = info->view();
    EXPECT_EQ(view["MapList"].size(), 54u);
    EXPECT_EQ(view["CurrentMapList"].size(), 9u);
    EXPECT_EQ(view["CurrentMap"]["MapName"], "血泉地穴");
    EXPECT_EQ(view["CurrentMap"]["Level"], 14);
    EXPECT_EQ(view["CurrentMapId"], 14);
    EXPECT_EQ(MapData::CurrentMapId(), 14);
    // Text where a number is expected must be refused with a DataError.
    EXPECT_THROW(info->FindOperation("GetSafeMapinfo")->CallJson(nullptr, {Json("two")}), engine::DataError);
}

}  // namespace
