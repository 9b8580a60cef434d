// The bestiary's fixed tables and the record's start state, and its reach through the console.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Engine/Random.h"
#include "Engine/Records.h"
#include "Game/ConsoleRecords.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"
#include "Platform/Json.h"

namespace {

using GlobalClass::Monster;
using GlobalClass::MonsterData;
using platform::Json;

// Seeds the generator for the tests here that make monsters or lists; the table checks use no
// draws.
class MonsterCatalogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(11); }
};

// Finds a template by its id and returns a reference into the list. An unknown id throws, so a
// missing row fails the test with its number instead of being compared as a blank monster.
const Monster& ById(int id) {
    for (const Monster& m : MonsterData::MonsterList())
        if (m.MonsterId == id) return m;
    throw std::runtime_error("no monster " + std::to_string(id));
}

TEST_F(MonsterCatalogTest, FiftySixTemplatesWithUniqueIdsFromElevenToSixtyOne) {
    const auto& monsters = MonsterData::MonsterList();
    ASSERT_EQ(monsters.size(), 56u);
    EXPECT_EQ(monsters.front().MonsterId, 11);
    EXPECT_EQ(monsters.front().MonsterName, "塔拉戈斯 - 深渊之主");
    EXPECT_EQ(monsters.back().MonsterId, 61);
    EXPECT_EQ(monsters.back().MonsterName, "阿尔克罗斯 - 混乱之主");
    std::set<int> ids;
    for (const Monster& m : monsters)
        ids.insert(m.MonsterId);
    // A set drops duplicates, so 56 distinct ids for 56 rows means that none is used twice.
    EXPECT_EQ(ids.size(), 56u);
    // Area numbers lead every id, and each area of 1 to 5 has one boss and one special monster.
    for (int area = 1; area <= 5; ++area) {
        int bosses = 0, specials = 0, normals = 0;
        for (const Monster& m : monsters) {
            if (m.BelongArea != area) continue;
            // Compares the first digit as a character: id 111 begins with '1', which is '0' + 1
            // for area 1. This works because the area is a single digit.
            EXPECT_EQ(std::to_string(m.MonsterId).front(), static_cast<char>('0' + area)) << m.MonsterId;
            bosses += m.Category == 0;
            specials += m.Category == 1;
            normals += m.Category == 2;
        }
        EXPECT_EQ(bosses, 1) << area;
        EXPECT_EQ(specials, 1) << area;
        // One boss, one special and nine normal monsters make eleven per area. Five areas give 55
        // rows, and monster 61 of area 6 is the fifty-sixth.
        EXPECT_EQ(normals, 9) << area;
    }
}

TEST_F(MonsterCatalogTest, RowsWorthCheckingAgainstTheTable) {
    struct Case {
        int id;
        const char* name;
        int level, category, area, group, experience, life, attack, defense;
    };
    // Categories are 0 for a boss, 1 for a special and 2 for a normal monster. Monster 61 alone
    // has 3 here, so code that looks for category 0 does not find it. Groups are not the same as
    // levels: monster 12 is level 10 in group 9.
    for (const Case& c : {
             Case{11, "塔拉戈斯 - 深渊之主", 10, 0, 1, 9, 1260, 469, 31, 30},
             Case{12, "腐化影魔", 10, 1, 1, 9, 126, 147, 39, 41},
             Case{13, "邪恶术士", 1, 2, 1, 2, 10, 16, 6, 31},
             Case{111, "暗黑僧侣", 9, 2, 1, 9, 112, 125, 36, 40},
             Case{211, "暗影使者", 19, 2, 2, 18, 255, 710, 106, 96},
             Case{32, "火焰恶魔", 30, 2, 3, 99, 422, 2545, 237, 223},
             Case{33, "邪能召唤师", 21, 1, 3, 20, 285, 930, 125, 115},
             Case{47, "邪恶黑龙", 34, 1, 4, 32, 499, 3738, 275, 287},
             Case{52, "深渊恶魔", 50, 2, 5, 99, 739, 11846, 506, 646},
             Case{57, "毁灭术士", 45, 2, 5, 41, 658, 8062, 409, 508},
             Case{61, "阿尔克罗斯 - 混乱之主", 60, 3, 6, 99, 12000, 34360, 984, 539},
         }) {
        SCOPED_TRACE(c.name);
        const Monster& m = ById(c.id);
        EXPECT_EQ(m.MonsterName, c.name);
        EXPECT_EQ(m.MonsterLevel, c.level);
        EXPECT_EQ(m.Category, c.category);
        EXPECT_EQ(m.BelongArea, c.area);
        EXPECT_EQ(m.BelongMap, c.group);
        EXPECT_EQ(m.MonsterExperience, c.experience);
        EXPECT_EQ(m.MonsterLife, c.life);
        EXPECT_EQ(m.MonsterAttack, c.attack);
        EXPECT_EQ(m.MonsterDefense, c.defense);
    }
    // The bosses of areas 3 to 5 are escorted by a normal monster of their own level and group 99.
    for (auto [boss, escort] : {std::pair{31, 32}, std::pair{41, 42}, std::pair{51, 52}}) {
        EXPECT_EQ(ById(escort).Category, 2);
        EXPECT_EQ(ById(escort).BelongMap, 99);
        EXPECT_EQ(ById(escort).MonsterLevel, ById(boss).MonsterLevel);
    }
}

TEST_F(MonsterCatalogTest, PrefixesAndPostfixes) {
    const auto& prefixes = MonsterData::MonsterPrefixList();
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(prefixes.size(), 4u);
    const char* prefixNames[] = {"灰色", "白色", "蓝色", "紫色"};
    for (int i = 0; i < 4; ++i) {
        // Ids begin at 1 and follow the position, which leaves 0 free to mean no prefix.
        EXPECT_EQ(prefixes[i].MonPrefixId, i + 1);
        EXPECT_EQ(prefixes[i].MonPrefixName, prefixNames[i]);
        EXPECT_EQ(prefixes[i].MonPrefixType, i + 1);
    }
    const auto& postfixes = MonsterData::MonsterPostfixList();
    ASSERT_EQ(postfixes.size(), 3u);
    const char* postfixNames[] = {"少量", "中量", "大量"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(postfixes[i].MonPostfixId, i + 1);
        EXPECT_EQ(postfixes[i].MonPostfixName, postfixNames[i]);
        // The types go up in threes, 3, 6 and 9, unlike the prefix types, which equal their ids.
        EXPECT_EQ(postfixes[i].MonPostfixType, 3 * (i + 1));
    }
}

TEST_F(MonsterCatalogTest, StartsWithABlankEncounterAndNoList) {
    const auto current = MonsterData::CurrentMonster();
    // The current encounter starts as a blank object, so it can be read before anything is picked.
    // Monsterinfo() is different: it is null until a monster has been made, so callers must make
    // one first.
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->MonsterId, 0);
    EXPECT_EQ(current->MonsterName, "");
    EXPECT_EQ(current->MonsterLife, 0);
    EXPECT_EQ(current->MonPrefixId, 0);
    EXPECT_TRUE(MonsterData::CurrentMonsterList().empty());
    EXPECT_EQ(MonsterData::Monsterinfo(), nullptr);
}

TEST_F(MonsterCatalogTest, TheConsoleReachesTheRecord) {
    // Registration has to come first; the lookup of the record by name depends on it.
    GlobalClass::RegisterConsoleRecords();
    const engine::RecordInfo* info = engine::RecordRegistry::Global().Find("MonsterData");
    ASSERT_NE(info, nullptr);
    // The JSON arguments stand in the order of the C++ call: monster 13, prefix 1, postfix 1, then
    // no escort with area and group 0.
    info->FindOperation("GetMonsterInfo")
        ->CallJson(nullptr, {Json(13), Json(1), Json(1), Json(false), Json(0), Json(0)});
    Json view = info->view();
    EXPECT_EQ(view["Monsterinfo"]["MonsterId"], 13);
    EXPECT_EQ(view["Monsterinfo"]["MonsterName"], "邪恶术士");
    // Grey scaling seen through the console: 10 experience becomes 3, and 16 life becomes 11.
    EXPECT_EQ(view["Monsterinfo"]["MonsterExperience"], 3);
    EXPECT_EQ(view["Monsterinfo"]["MonsterLife"], 11);
    EXPECT_EQ(view["Monsterinfo"]["MonPrefixName"], "灰色");
    EXPECT_EQ(view["Monsterinfo"]["MonPostfixName"], "少量");
    EXPECT_EQ(view["MonsterList"].size(), 56u);
    EXPECT_EQ(view["MonsterPrefixList"].size(), 4u);
    EXPECT_EQ(view["MonsterPostfixList"].size(), 3u);

    info->FindOperation("FilteredMonstercreate")
        ->CallJson(nullptr, {Json(1), Json(9), Json(true), Json(true), Json(10)});
    info->FindOperation("GetCurrentmonster")->CallJson(nullptr, {Json(0)});
    // The view is a JSON value made at the time of the call, so it has to be fetched again after
    // the operations above.
    view = info->view();
    ASSERT_GE(view["CurrentMonsterList"].size(), 3u);
    // Compares the contents of the two JSON objects. That they are one and the same monster cannot
    // be seen from here.
    EXPECT_EQ(view["CurrentMonster"], view["CurrentMonsterList"][0]);
    // Taken from the older view, which the removal below does not change.
    const std::size_t before = view["CurrentMonsterList"].size();
    info->FindOperation("RemoveCurrentMonsterList")->CallJson(nullptr, {Json(0)});
    EXPECT_EQ(info->view()["CurrentMonsterList"].size(), before - 1);
    // A bad position is an error the console reports, not a crash.
    EXPECT_THROW(info->FindOperation("GetCurrentmonster")->CallJson(nullptr, {Json(99)}), engine::DataError);
}

}  // namespace
