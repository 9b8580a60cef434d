// The keyed collection's order rule: a removal frees a position, the next insertion takes the most
// recently freed one, else goes last.
#include <gtest/gtest.h>

#include "Engine/OrderedMap.h"

namespace {

// Checks the order of keys after insertions, removals and a clear by comparing the whole key list
// each time. The cases also cover replacing a value, refusing a duplicate and reading what is not
// there.
std::vector<std::string> Keys(const engine::OrderedMap<int>& map) {
    return map.Keys();
}

TEST(OrderedMap, KeepsInsertionOrderNotKeyOrder) {
    engine::OrderedMap<int> map;
    // Neither text order nor number order gives 10, 2, 1, so sorting would be noticed.
    for (const char* k : {"10", "2", "1"})
        map.Add(k, 0);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"10", "2", "1"}));
}

TEST(OrderedMap, TheMostRecentlyFreedPositionIsTakenFirst) {
    engine::OrderedMap<int> map;
    for (const char* k : {"1", "2", "4"})
        map.Add(k, 0);
    map.Remove("2");
    map.Add("7", 0);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"1", "7", "4"}));

    // Position 0 is freed first and position 2 second, so the next insertions fill 2, then 0, and
    // only then extend the list.
    map.Remove("1");
    map.Remove("4");
    map.Add("a", 0);  // takes 4's place, freed last
    map.Add("b", 0);  // then 1's
    map.Add("c", 0);  // then the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "7", "a", "c"}));
}

TEST(OrderedMap, ReaddingARemovedKeyReturnsToItsOldPlace) {
    engine::OrderedMap<int> map;
    for (const char* k : {"1", "2", "4"})
        map.Add(k, 0);
    map.Remove("2");
    map.Remove("2");  // absent: changes nothing
    map.Add("2", 5);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(map.At("2"), 5);
}

TEST(OrderedMap, SetReplacesInPlaceAndAddRefusesADuplicate) {
    engine::OrderedMap<int> map;
    map.Add("0", 1);
    map.Add("1", 2);
    // Overwrites the value under an existing key; the entry stays at position 0.
    map.Set("0", 9);
    EXPECT_EQ(map.Nth(0).value, 9);
    EXPECT_THROW(map.Add("1", 3), std::invalid_argument);
    EXPECT_THROW(map.At("5"), std::out_of_range);
    // With two entries the last valid position is 1, so 2 is the first one refused.
    EXPECT_THROW(map.Nth(2), std::out_of_range);
}

TEST(OrderedMap, ClearForgetsFreedPositions) {
    engine::OrderedMap<int> map;
    for (const char* k : {"1", "2"})
        map.Add(k, 0);
    // Leaves a freed position behind for the clear to drop along with the entries.
    map.Remove("1");
    map.Clear();
    map.Add("x", 0);
    map.Add("y", 0);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(map.Size(), 2u);
}

}  // namespace
