// The characters of the safe maps: the fixed list, each area's characters, and the one chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Game/ConsoleRecords.h"
#include "Game/FunctionalNpcData.h"
#include "Platform/Json.h"

namespace {

using GlobalClass::FunctionalNpcData;
using GlobalClass::Npc;
using platform::Json;

// Follows a choice through the record's static state: FilteredNpccreate picks one area's
// characters out of the fixed list, and GetCurrentNpc takes one of those by position and keeps it
// as CurrentNpc. An area therefore has to be shown before a character can be chosen. The last test
// takes the same path through the console's operations and reads the result from the record's
// view.
class NpcDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(19); }
};

std::vector<std::string> Names(const std::vector<Npc>& npcs) {
    std::vector<std::string> names;
    for (const Npc& npc : npcs)
        names.push_back(npc.NpcName);
    return names;
}

TEST_F(NpcDataTest, NineteenCharactersInListOrder) {
    struct Case {
        int id;
        const char* name;
        int type, area;
    };
    // The first eighteen go three to an area with types 1, 2, 3 in turn: id 14 is the second of
    // area 5, so type 2. Id 101 breaks the pattern, standing last with type 4 in area 1.
    const std::vector<Case> cases = {
        {1, "阿尔德林", 1, 1},   {2, "格雷西亚", 2, 1},    {3, "莎拉琳", 3, 1},     {4, "伊莉娅", 1, 2},
        {5, "亚伦", 2, 2},       {6, "维多利亚", 3, 2},    {7, "卡罗琳", 1, 3},     {8, "格雷格", 2, 3},
        {9, "弗雷德里克", 3, 3}, {10, "塞菲罗斯", 1, 4},   {11, "艾薇娜", 2, 4},    {12, "马克思", 3, 4},
        {13, "尤里斯", 1, 5},    {14, "艾琳娜", 2, 5},     {15, "费奥娜", 3, 5},    {16, "雅典娜", 1, 6},
        {17, "埃德蒙", 2, 6},    {18, "亚历山德拉", 3, 6}, {101, "无尽之塔", 4, 1},
    };
    const auto& npcs = FunctionalNpcData::NpcList();
    // Stops the test on a wrong size, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(npcs.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(npcs[i].NpcId, cases[i].id);
        EXPECT_EQ(npcs[i].NpcName, cases[i].name);
        EXPECT_EQ(npcs[i].NpcType, cases[i].type);
        EXPECT_EQ(npcs[i].BelongArea, cases[i].area);
    }
}

// Before any choice the current character is a blank one with id 0 and an empty name, so reading
// it early is no error.
TEST_F(NpcDataTest, NothingIsListedOrChosenBeforeAnAreaIsShown) {
    EXPECT_TRUE(FunctionalNpcData::CurrentnpcList().empty());
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcId, 0);
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcName, "");
}

TEST_F(NpcDataTest, EachAreaListsItsCharactersInListOrder) {
    struct Case {
        int area;
        std::vector<std::string> names;
        std::vector<int> types;
    };
    for (const Case& c : {
             // Area 1 has four entries because id 101 belongs to it and comes last in the list.
             // Areas 7 and 0 have no characters and give an empty list, not an error; 7 comes
             // right after 6, so names left over from the area before would show.
             Case{1, {"阿尔德林", "格雷西亚", "莎拉琳", "无尽之塔"}, {1, 2, 3, 4}},
             Case{4, {"塞菲罗斯", "艾薇娜", "马克思"}, {1, 2, 3}},
             Case{6, {"雅典娜", "埃德蒙", "亚历山德拉"}, {1, 2, 3}},
             Case{7, {}, {}},
             Case{0, {}, {}},
         }) {
        SCOPED_TRACE(c.area);
        FunctionalNpcData::FilteredNpccreate(c.area);
        EXPECT_EQ(Names(FunctionalNpcData::CurrentnpcList()), c.names);
        std::vector<int> types;
        for (const Npc& npc : FunctionalNpcData::CurrentnpcList())
            types.push_back(npc.NpcType);
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(NpcDataTest, ChoosingACharacterOfTheShownArea) {
    FunctionalNpcData::FilteredNpccreate(1);
    // The number is a position counted from 0 in the shown area's list, not an id: 3 is the fourth
    // entry of area 1, which has id 101.
    FunctionalNpcData::GetCurrentNpc(3);
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcId, 101);
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcType, 4);
    // Showing another area keeps the choice until the next one.
    FunctionalNpcData::FilteredNpccreate(2);
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcName, "无尽之塔");
    // The position now counts in area 2, whose second entry is id 5.
    FunctionalNpcData::GetCurrentNpc(1);
    EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcName, "亚伦");
}

TEST_F(NpcDataTest, APositionOutsideTheListIsAnErrorNamingIt) {
    FunctionalNpcData::FilteredNpccreate(4);
    // Area 4 has three characters, so 2 is the last valid position and 3 the first one past the
    // end. This choice is made first so that each failed call can be seen to leave it alone.
    FunctionalNpcData::GetCurrentNpc(2);
    for (int position : {-1, 3, 10}) {
        SCOPED_TRACE(position);
        try {
            FunctionalNpcData::GetCurrentNpc(position);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("position " + std::to_string(position)), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(FunctionalNpcData::CurrentNpc().NpcName, "马克思");
    }
}

TEST_F(NpcDataTest, TheConsoleReachesTheRecord) {
    // Comes before the lookup, which needs the record to be registered under its name.
    GlobalClass::RegisterConsoleRecords();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("FunctionalNpcData");
    ASSERT_NE(info, nullptr);
    // The operations work on the same static state as direct calls: area 5, then position 2, gives
    // id 15.
    info->FindOperation("FilteredNpccreate")->CallJson(nullptr, {Json(5)});
    info->FindOperation("GetCurrentNpc")->CallJson(nullptr, {Json(2)});
    const Json view = info->view();
    EXPECT_EQ(view["NpcList"].size(), 19u);
    EXPECT_EQ(view["CurrentnpcList"].size(), 3u);
    EXPECT_EQ(view["CurrentNpc"],
              Json::parse(R"({"NpcId": 15, "NpcName": "费奥娜", "NpcType": 3, "BelongArea": 5})"));
    // Area 5 has positions 0 to 2. The error comes through the console call with its own type, so
    // a caller can catch it as DataError there too.
    EXPECT_THROW(info->FindOperation("GetCurrentNpc")->CallJson(nullptr, {Json(3)}), engine::DataError);
}

}  // namespace
