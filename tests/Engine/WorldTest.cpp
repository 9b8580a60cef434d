// A record's world state: built once per world, whole or not at all.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/GameWorld.h"

namespace {

struct Flaky {
    int value = 0;
    bool sawItselfBuilding = false;
};
int gSetups = 0;
bool gFail = true;

void SetupFlaky(Flaky& s);
Flaky& FlakyState() {
    return engine::WorldState<Flaky>(&SetupFlaky);
}
void SetupFlaky(Flaky& s) {
    ++gSetups;
    s.value = 1;
    // Reaching back into its own record during the set-up gets the half-built state.
    s.sawItselfBuilding = &FlakyState() == &s && !engine::IsWorldStateBuilt<Flaky>();
    if (gFail) throw std::runtime_error("monsters.json: entry 4: no life");
    s.value = 2;
}

TEST(GameWorldTest, AFailedSetUpLeavesNothingBuiltAndThrowsAgainNextUse) {
    engine::GameWorld::Reset();
    gSetups = 0;
    gFail = true;
    EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>());
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(FlakyState(), std::runtime_error) << "no half-built record is handed out";
        EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>());
        EXPECT_EQ(gSetups, attempt);
    }
    gFail = false;
    EXPECT_EQ(FlakyState().value, 2);
    EXPECT_TRUE(FlakyState().sawItselfBuilding);
    EXPECT_TRUE(engine::IsWorldStateBuilt<Flaky>());
    FlakyState();
    EXPECT_EQ(gSetups, 4) << "built once per world";
    engine::GameWorld::Reset();
    EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>()) << "a new world has not built it yet";
    FlakyState();
    EXPECT_EQ(gSetups, 5);
}

}  // namespace
