// The encounter list: its length and shape on a monster map, how often specials and bosses show,
// the trial tower's fixed floors, maps whose area and level have no normal monster, and picking and
// removing entries.
#include <gtest/gtest.h>
#include <optional>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Random.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/MonsterData.h"

namespace {

using GlobalClass::CurrentMonsterPtr;
using GlobalClass::MonsterData;

// Each test starts from a fixed seed, so checks that count random outcomes see the same draws on
// each run. Tests that need their own sequence seed again in the body, which replaces this one.
class MonsterEncounterTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(2024); }
};

// Area 1's last map: level 10, specials and a boss allowed.
void MakeBlackMarshList() {
    // The first argument is the area and the last the level. The two flags allow specials first
    // and bosses second.
    MonsterData::FilteredMonstercreate(1, 9, true, true, 10);
}

// The ranges match the tables of four prefixes and three postfixes, whose ids start at 1. A normal
// group must carry both, so an entry with prefix or postfix 0 fails here.
bool IsNormalGroup(const GlobalClass::CurrentMonster& m) {
    return m.Category == 2 && m.MonPrefixId >= 1 && m.MonPrefixId <= 4 && m.MonPostfixId >= 1 &&
           m.MonPostfixId <= 3;
}

// Ids, names and types are checked for both parts, so a name left behind beside an id of 0 is
// caught as well. No entry can pass both this and IsNormalGroup, since that one needs ids of at
// least 1.
bool IsBare(const GlobalClass::CurrentMonster& m) {
    return m.MonPrefixId == 0 && m.MonPrefixName.empty() && m.MonPrefixType == 0 && m.MonPostfixId == 0 &&
           m.MonPostfixName.empty() && m.MonPostfixType == 0;
}

TEST_F(MonsterEncounterTest, AMapOffersThreeToTwelveGroupsOfItsAreaAndLevel) {
    GlobalData::setKillCount(1);
    std::set<std::size_t> sizes;
    for (int run = 0; run < 600; ++run) {
        MonsterData::FilteredMonstercreate(2, 14, false, false, 15);  // "亡者领域", level 15
        const auto& list = MonsterData::CurrentMonsterList();
        sizes.insert(list.size());
        for (const CurrentMonsterPtr& m : list) {
            // A fatal assertion, so the first wrong entry ends the test instead of repeating its
            // message over 600 lists.
            ASSERT_TRUE(IsNormalGroup(*m)) << m->MonsterName;
            EXPECT_EQ(m->BelongArea, 2);
            EXPECT_TRUE(m->MonsterLevel == 15 || m->MonsterLevel == 14) << m->MonsterLevel;
        }
    }
    // Comparing whole sets demands two things at once: no length outside 3 to 12, and each of the
    // ten lengths seen at least once. The second is why so many lists are made.
    EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(MonsterEncounterTest, SpecialsStandThirdFromLastBossesSecondFromLastAndTheLastIsNormal) {
    GlobalData::setKillCount(1);
    int threeLong = 0, threeWithSpecial = 0, threeWithBoss = 0;
    for (int run = 0; run < 1500; ++run) {
        MakeBlackMarshList();
        const auto& list = MonsterData::CurrentMonsterList();
        const int n = static_cast<int>(list.size());
        // The positions n - 3 and n - 2, and the entries 0 and 1 read below, exist only when this
        // holds.
        ASSERT_GE(n, 3);
        for (int i = 0; i < n; ++i) {
            const auto& m = *list[static_cast<std::size_t>(i)];
            SCOPED_TRACE(std::to_string(i) + " of " + std::to_string(n));
            if (m.Category == 1) {
                // With five entries, for example, a special may stand only at index 2 and a boss
                // only at index 3. As each kind has a single permitted index, this also limits a
                // list to one special and one boss.
                EXPECT_EQ(i, n - 3);
                EXPECT_EQ(m.MonsterId, 12);
                EXPECT_TRUE(IsBare(m));
            } else if (m.Category == 0) {
                EXPECT_EQ(i, n - 2);
                EXPECT_EQ(m.MonsterId, 11);
                EXPECT_TRUE(IsBare(m));
            } else {
                EXPECT_TRUE(IsNormalGroup(m));
                // The only normal monster of area 1 at level 10 or 9.
                EXPECT_EQ(m.MonsterId, 111);
            }
        }
        EXPECT_TRUE(IsNormalGroup(*list.back()));
        if (n == 3) {
            ++threeLong;
            // With three entries n - 3 is 0 and n - 2 is 1, so these are the special's and the
            // boss's places. The comparison adds 1 when the category matches and 0 when a normal
            // group stands there.
            threeWithSpecial += list[0]->Category == 1;
            threeWithBoss += list[1]->Category == 0;
        }
    }
    // A list of three still makes room for both: the special first, the boss second.
    EXPECT_GT(threeLong, 50);
    EXPECT_GT(threeWithSpecial, 0);
    EXPECT_GT(threeWithBoss, 0);
}

// Averages per list, not shares of the monsters. Since a list holds at most one special and one
// boss, each number can be read as the share of lists that have one.
struct Frequencies {
    double specials = 0, bosses = 0;
};

// Makes the given number of area 1, level 10 lists and tallies both categories. The kill count and
// the seed are taken as the caller left them, so both must be set before the call.
Frequencies Count(int lists, bool includeSpecial, bool includeBoss) {
    int specials = 0, bosses = 0;
    for (int run = 0; run < lists; ++run) {
        MonsterData::FilteredMonstercreate(1, 9, includeSpecial, includeBoss, 10);
        for (const CurrentMonsterPtr& m : MonsterData::CurrentMonsterList()) {
            specials += m->Category == 1;
            bosses += m->Category == 0;
        }
    }
    // The casts come before the division; dividing the integers would turn 3200 of 4000 into 0
    // instead of 0.8.
    return {static_cast<double>(specials) / lists, static_cast<double>(bosses) / lists};
}

TEST_F(MonsterEncounterTest, BossesNeedBossProgressAndThenComeInFourListsOfFive) {
    constexpr int kLists = 4000;
    // Five standard deviations of a share of 0.8 over 4000 lists.
    const double bound = 5 * std::sqrt(0.8 * 0.2 / kLists);
    struct Case {
        const char* name;
        float killCount;
        double bosses;
    };
    // An optional lets each case start in a new world: emplace destroys the one it holds before it
    // builds the next, so two case worlds never exist side by side.
    std::optional<engine::World> caseWorld;
    for (const Case& c : {Case{"no progress", 0, 0.0}, Case{"just below one", 0.5f, 0.0},
                          Case{"one kill", 1, 0.8}, Case{"full", 100, 0.8}}) {
        SCOPED_TRACE(c.name);
        caseWorld.emplace();
        // Seed and kill count are set after the new world is in place, so building it cannot undo
        // them. Using the same seed in each case leaves the kill count as the only difference
        // between them.
        engine::Random::Seed(77);
        GlobalData::setKillCount(c.killCount);
        const Frequencies f = Count(kLists, true, true);
        // Without enough progress not one boss may appear in 4000 lists, so this is compared
        // exactly. A kill count of 0.5 belongs here too: the limit is one whole kill, not merely
        // more than zero.
        if (c.bosses == 0) {
            EXPECT_EQ(f.bosses, 0.0);
        } else {
            // The bound is 5 * sqrt(0.16 / 4000), about 0.032, so a share from roughly 0.768 to
            // 0.832 passes.
            EXPECT_NEAR(f.bosses, c.bosses, bound);
        }
        // Specials do not depend on the progress.
        EXPECT_NEAR(f.specials, 0.8, bound);
    }
}

TEST_F(MonsterEncounterTest, ASpecialAndABossNeedTheirDrawToReachTheThresholdAndTheBossAKill) {
    // The list's length, then d1 for the special and d2 for the boss; the rest comes from the seed.
    // Area 1's special is 12, its boss 11.
    struct Case {
        const char* name;
        int length;
        float killCount;
        double d1, d2;
        bool special, boss;
    };
    // The threshold of 0.2 counts as reached, and a draw of 0.19999999 does not. Draws spread
    // evenly over [0, 1) therefore succeed four times in five, the 0.8 that the frequency test
    // measures.
    for (const Case& c : {
             Case{"both draws on the threshold", 3, 1, 0.2, 0.2, true, true},
             Case{"the special's draw just short", 3, 1, 0.19999999, 0.2, false, true},
             Case{"the boss's draw just short", 3, 1, 0.2, 0.19999999, true, false},
             Case{"both high, progress just short of one kill", 3, 0.99f, 0.99, 0.99, true, false},
             Case{"both low", 3, 100, 0.0, 0.0, false, false},
             Case{"a long list, both on the threshold", 12, 1, 0.2, 0.2, true, true},
         }) {
        SCOPED_TRACE(c.name);
        GlobalData::RefreshKillCount();
        GlobalData::setKillCount(c.killCount);
        {
            // The inner block limits the script to this one list. Nothing may remain afterwards,
            // so the length and both draws are used up in every case, even the one where too
            // little progress rules the boss out whatever its draw.
            engine::ScriptedDraws draws{{c.length, c.d1, c.d2}};
            MakeBlackMarshList();
            EXPECT_EQ(draws.Remaining(), 0u);
        }
        const auto& list = MonsterData::CurrentMonsterList();
        // Must be fatal: the subtractions below are unsigned, and a list shorter than three would
        // wrap to a huge index.
        ASSERT_EQ(list.size(), static_cast<std::size_t>(c.length));
        const auto& third = *list[list.size() - 3];
        const auto& second = *list[list.size() - 2];
        // Comparing the whole condition with the flag checks both directions: the special must be
        // there when expected and must be absent when not. For length 3 this is index 0, for
        // length 12 index 9.
        EXPECT_EQ(third.Category == 1 && third.MonsterId == 12, c.special) << third.MonsterName;
        EXPECT_EQ(second.Category == 0 && second.MonsterId == 11, c.boss) << second.MonsterName;
        if (!c.special) {
            // A failed draw does not shorten the list; a normal group fills the place, which is
            // why the length still equals the scripted one.
            EXPECT_TRUE(IsNormalGroup(third));
        }
        if (!c.boss) {
            EXPECT_TRUE(IsNormalGroup(second));
        }
        EXPECT_TRUE(IsNormalGroup(*list.back()));
    }
}

TEST_F(MonsterEncounterTest, MapsThatAllowNeitherOfferNeither) {
    // Well past the one kill that bosses need, so their absence in the first count can come only
    // from the flag.
    GlobalData::setKillCount(5);
    const Frequencies none = Count(500, false, false);
    EXPECT_EQ(none.specials, 0.0);
    EXPECT_EQ(none.bosses, 0.0);
    const Frequencies bossOnly = Count(500, false, true);
    EXPECT_EQ(bossOnly.specials, 0.0);
    // A loose lower limit is enough here. At a share of 0.8 over 500 lists one standard deviation
    // is about 0.018, so 0.6 lies some eleven of them below.
    EXPECT_GT(bossOnly.bosses, 0.6);
}

TEST_F(MonsterEncounterTest, TheSameSeedMakesTheSameList) {
    GlobalData::setKillCount(1);
    // Joins monster, prefix and postfix into one string per entry, so a difference in any of the
    // three, or in the order of the entries, makes the vectors unequal.
    auto names = [] {
        std::vector<std::string> out;
        for (const CurrentMonsterPtr& m : MonsterData::CurrentMonsterList())
            out.push_back(m->MonsterName + "/" + m->MonPrefixName + "/" + m->MonPostfixName);
        return out;
    };
    engine::Random::Seed(99);
    MakeBlackMarshList();
    // The names are copied out as strings before the second list replaces the first.
    const auto first = names();
    engine::Random::Seed(99);
    MakeBlackMarshList();
    EXPECT_EQ(names(), first);
}

TEST_F(MonsterEncounterTest, TheTowerIsFiftyFixedFloors) {
    // The fight type decides which kind of list is made, so it has to be set before the call that
    // makes it.
    GlobalData::SetFightType("2");
    GlobalData::setKillCount(3);  // the tower's bosses do not depend on it
    // The arguments are not used in the tower.
    MonsterData::FilteredMonstercreate(4, 0, false, false, 99);
    const auto& floors = MonsterData::CurrentMonsterList();
    // The checks below index up to entry 49, so a wrong size has to stop the test here.
    ASSERT_EQ(floors.size(), 50u);
    const std::vector<std::string> firstTen = {"邪恶术士", "深渊守卫",           "暗影狂战士", "嗜血蜘蛛",
                                               "腐化影魔", "邪恶傀儡",           "暴怒恶鬼",   "巨型蝙蝠",
                                               "邪恶狼人", "塔拉戈斯 - 深渊之主"};
    for (std::size_t i = 0; i < firstTen.size(); ++i)
        EXPECT_EQ(floors[i]->MonsterName, firstTen[i]) << i;
    // Kept across the special and boss floors, so the level order is also checked between floor 4
    // and floor 6 and between floor 9 and floor 11.
    int lastNormalLevel = 0;
    for (int p = 1; p <= 50; ++p) {
        const auto& m = *floors[static_cast<std::size_t>(p - 1)];
        SCOPED_TRACE("floor " + std::to_string(p));
        // Tens are tested before fives, because floor 10 divides by both and must hold the boss.
        // Of fifty floors this leaves five bosses, five specials and forty normal groups.
        if (p % 10 == 0) {
            EXPECT_EQ(m.MonsterName, "塔拉戈斯 - 深渊之主");
            EXPECT_TRUE(IsBare(m));
        } else if (p % 5 == 0) {
            EXPECT_EQ(m.MonsterName, "腐化影魔");
            EXPECT_TRUE(IsBare(m));
        } else {
            EXPECT_TRUE(IsNormalGroup(m));
            // The forty lowest normal monsters in level order.
            EXPECT_GE(m.MonsterLevel, lastNormalLevel);
            lastNormalLevel = m.MonsterLevel;
        }
    }
    // Index 48 is floor 49, the last normal one, and so the strongest of the forty.
    EXPECT_EQ(floors[48]->MonsterName, "毁灭术士");
    EXPECT_EQ(floors[48]->MonsterLevel, 45);
    EXPECT_EQ(floors[49]->MonsterName, "塔拉戈斯 - 深渊之主");
}

TEST_F(MonsterEncounterTest, TheTowerKeepsItsMonstersAndDrawsFreshPrefixes) {
    GlobalData::SetFightType("2");
    std::vector<std::string> monsters;
    std::set<std::string> prefixSequences;
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // Area, level and flags differ from the other tower test, and still the floors must not
        // follow them.
        MonsterData::FilteredMonstercreate(1, 2, true, true, 1);
        std::vector<std::string> names;
        std::string prefixes;
        for (const CurrentMonsterPtr& m : MonsterData::CurrentMonsterList()) {
            names.push_back(m->MonsterName);
            // Each prefix id is a single digit, 0 for the bare floors and 1 to 4 elsewhere, so the
            // string has one character per floor and two different sequences can never look alike.
            prefixes += std::to_string(m->MonPrefixId);
        }
        // The first seed's floors become the reference for the other four.
        if (monsters.empty()) monsters = names;
        EXPECT_EQ(names, monsters);
        prefixSequences.insert(prefixes);
    }
    // The seeds need not all differ from each other; two distinct sequences already show that the
    // prefixes are drawn and not fixed.
    EXPECT_GT(prefixSequences.size(), 1u);
}

TEST_F(MonsterEncounterTest, AMapWithoutNormalMonstersOffersOnlyWhatExists) {
    GlobalData::setKillCount(1);
    struct Case {
        const char* name;
        int area, level;
        bool special, boss;
        int maxSize;
        std::set<int> allowedIds;
    };
    // Ids 31 and 33 are area 3's boss and special, so at most two entries can remain when no
    // normal monster fits. Monster 61 of area 6 has category 3, which is neither boss, special nor
    // normal.
    for (const Case& c : {
             // Area 3's first monster map: no normal monster of level 21 or 20.
             Case{"末日废墟", 3, 21, false, false, 0, {}},
             // The same level with specials allowed keeps only the special.
             Case{"level 21 with specials", 3, 21, true, true, 2, {31, 33}},
             // Area 6 has no normal, special or boss monster that a list may offer.
             Case{"无尽虚空", 6, 60, true, true, 0, {}},
             Case{"破碎平原", 6, 50, false, false, 0, {}},
         }) {
        SCOPED_TRACE(c.name);
        bool sawSomething = false;
        for (int run = 0; run < 300; ++run) {
            MonsterData::FilteredMonstercreate(c.area, 0, c.special, c.boss, c.level);
            const auto& list = MonsterData::CurrentMonsterList();
            ASSERT_LE(static_cast<int>(list.size()), c.maxSize);
            for (const CurrentMonsterPtr& m : list) {
                // With an empty set of allowed ids this fails for any monster at all.
                EXPECT_TRUE(c.allowedIds.count(m->MonsterId)) << m->MonsterId;
                sawSomething = true;
            }
        }
        // Works in both directions: an area that can offer something must do so at least once in
        // 300 lists, so a list that always stays empty would not pass the second case.
        EXPECT_EQ(sawSomething, c.maxSize > 0);
    }
}

TEST_F(MonsterEncounterTest, TheCurrentEncounterIsTheListEntryItself) {
    MakeBlackMarshList();
    // Copies the pointer, not the monster, so the comparisons below test for the same object and
    // not for equal contents. Index 1 exists because a list on this map has at least three
    // entries.
    const CurrentMonsterPtr picked = MonsterData::CurrentMonsterList()[1];
    MonsterData::GetCurrentmonster(1);
    EXPECT_EQ(MonsterData::CurrentMonster(), picked);
    // The fight changes the entry through the current encounter, and the list sees it.
    MonsterData::CurrentMonster()->MonsterCurrentLife = 5;
    EXPECT_EQ(MonsterData::CurrentMonsterList()[1]->MonsterCurrentLife, 5.f);
    // Removing it from the list leaves it current.
    const std::size_t before = MonsterData::CurrentMonsterList().size();
    MonsterData::RemoveCurrentMonsterList(1);
    EXPECT_EQ(MonsterData::CurrentMonsterList().size(), before - 1);
    EXPECT_EQ(MonsterData::CurrentMonster(), picked);
    for (const CurrentMonsterPtr& m : MonsterData::CurrentMonsterList())
        EXPECT_NE(m, picked);
}

TEST_F(MonsterEncounterTest, PositionsOutsideTheListAreErrorsThatChangeNothing) {
    MakeBlackMarshList();
    // A copy, not a reference, so the comparison at the end is against the list as it was. The
    // elements are pointers, so it also notices an entry swapped for an equal one.
    const auto before = MonsterData::CurrentMonsterList();
    const CurrentMonsterPtr current = MonsterData::CurrentMonster();
    const int n = static_cast<int>(before.size());
    // One below the first position, the first one past the end, and one further out.
    for (int position : {-1, n, n + 5}) {
        SCOPED_TRACE(position);
        // Caught by hand because the message matters too: it has to name the operation and the
        // rejected position. The removal below is checked for the error type only.
        try {
            MonsterData::GetCurrentmonster(position);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find("GetCurrentmonster"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("position " + std::to_string(position)), std::string::npos)
                << e.what();
        }
        EXPECT_THROW(MonsterData::RemoveCurrentMonsterList(position), engine::DataError);
    }
    EXPECT_EQ(MonsterData::CurrentMonsterList(), before);
    EXPECT_EQ(MonsterData::CurrentMonster(), current);
}

TEST_F(MonsterEncounterTest, ANewListReplacesTheOldOneWhole) {
    MakeBlackMarshList();
    // Held as a copy because the comparisons below need the old entries after the list has been
    // replaced.
    const auto old = MonsterData::CurrentMonsterList();
    MonsterData::GetCurrentmonster(0);
    MonsterData::FilteredMonstercreate(2, 11, false, false, 11);
    for (const CurrentMonsterPtr& m : MonsterData::CurrentMonsterList()) {
        EXPECT_EQ(m->BelongArea, 2);
        for (const CurrentMonsterPtr& o : old)
            EXPECT_NE(m, o);
    }
    // The encounter picked before stays until the next pick.
    EXPECT_EQ(MonsterData::CurrentMonster(), old[0]);
}

}  // namespace
