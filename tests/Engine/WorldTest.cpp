// A game world: each record's state built once per world, whole or not at all, and gone with the
// world; a world made over another puts every piece of the one before back when it ends; a thread
// without a world has none to lend; a world's own loop makes the scenes its catalog names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Platform/TempFolder.h"

namespace {

// Builds worlds, changes what they hold and looks at what remains when they end. Two sample
// records serve the state tests: one has a set-up that counts its runs and fails on demand, the
// other notes on destruction whether its own world was still current. Most inner worlds sit in a
// block of their own, so the closing brace ends them and the checks that follow read the world
// beneath. The main thread already has such a world, while a new thread has none until it makes
// one. Later tests send the random streams, folders, settings, clock, log and scene loop through
// the same pattern.
struct Flaky {
    int value = 0;
    bool sawItselfBuilding = false;
};
// Counts failed runs too, because the set-up adds one before it can throw. It is a plain global
// outside any world, so it keeps counting from one world to the next.
int gSetups = 0;
// Read halfway through the set-up, after value becomes 1 and before it becomes 2, so a failure
// always strikes a half-filled record.
bool gFail = true;

// Declared ahead because the two functions need each other: FlakyState passes this one's address,
// and this one calls FlakyState while it runs.
void SetupFlaky(Flaky& s);
Flaky& FlakyState() {
    return engine::WorldState<Flaky>(&SetupFlaky);
}
// Leaves value at 2 only when it runs to its end; a caller that saw 1 would be holding a record
// whose set-up broke off.
void SetupFlaky(Flaky& s) {
    ++gSetups;
    s.value = 1;
    // Reaching back into its own record during the set-up gets the half-built state.
    s.sawItselfBuilding = &FlakyState() == &s && !engine::IsWorldStateBuilt<Flaky>();
    if (gFail) throw std::runtime_error("monsters.json: entry 4: no life");
    s.value = 2;
}

TEST(WorldTest, AFailedSetUpLeavesNothingBuiltAndThrowsAgainNextUse) {
    gSetups = 0;
    gFail = true;
    EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>());
    // The count must follow the attempts, 1, 2, 3. A failure that was remembered instead of tried
    // again would leave it at 1.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(FlakyState(), std::runtime_error) << "no half-built record is handed out";
        EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>());
        EXPECT_EQ(gSetups, attempt);
    }
    gFail = false;
    // The fourth run is the first to succeed. The calls after it find the record built, so the
    // count stays at 4.
    EXPECT_EQ(FlakyState().value, 2);
    EXPECT_TRUE(FlakyState().sawItselfBuilding);
    EXPECT_TRUE(engine::IsWorldStateBuilt<Flaky>());
    FlakyState();
    EXPECT_EQ(gSetups, 4) << "built once per world";
    {
        // Made over the world that already holds a built record, so the next use has to run the
        // set-up a fifth time, for this world alone.
        engine::World fresh;
        EXPECT_FALSE(engine::IsWorldStateBuilt<Flaky>()) << "a new world has not built it yet";
        FlakyState();
        EXPECT_EQ(gSetups, 5);
    }
    EXPECT_TRUE(engine::IsWorldStateBuilt<Flaky>()) << "the world before still holds its own";
    // Were the outer record lost with the inner world, this use would build it again and the count
    // would be 6.
    FlakyState();
    EXPECT_EQ(gSetups, 5);
}

// Counts its own destruction, and what the world looked like then.
struct Counted {
    // Static, so that it can still be read once the world has destroyed the record.
    static inline int alive = 0;
    static inline bool destroyedInItsWorld = false;
    engine::World* world = nullptr;
    Counted() { ++alive; }
    ~Counted() {
        --alive;
        // The pointer is only compared, not followed, so the check does not depend on how far the
        // world's own destruction has come.
        destroyedInItsWorld = engine::World::Find() == world;
    }
};
// The set-up runs while the owning world is current, which is how the record learns whose it is.
void SetupCounted(Counted& c) {
    c.world = &engine::World::Current();
}

TEST(WorldTest, DestroyingAWorldDestroysItsRecordsWhileItIsStillCurrent) {
    Counted::alive = 0;
    {
        engine::World world;
        // The returned record is not needed; the call is there to make the world build one.
        engine::WorldState<Counted>(&SetupCounted);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(Counted::destroyedInItsWorld);
}

TEST(WorldTest, AWorldMadeOverAnotherPutsBackEveryPieceOfIt) {
    // The first draw after seed 7 is kept as the expected number, then the same seed rewinds the
    // stream. The inner world seeds 8 and draws once, so a shared stream would give another number
    // afterwards.
    engine::Random::Seed(7);
    const int expected = engine::Random::Range(0, 1000000);
    engine::Random::Seed(7);
    engine::Folders::SetAssets("/before/assets");
    const std::string settingsBefore = engine::Settings::Current().Path();
    engine::LogCapture outer;
    {
        engine::World inner;
        engine::Random::Seed(8);
        engine::Random::Range(0, 10);
        engine::Folders::SetAssets("/inside/assets");
        engine::Settings::Install(engine::Settings::Load("/nowhere/settings.toml"));
        // Stops the inner clock in 2001. The check after the block asks for a time past 2020,
        // which a source left in place would fail.
        platform::Clock::SetSource([] { return platform::Clock::FromLocal(2001, 1, 1); });
        inner.Catalog().Add(3, "/nowhere/three.json");
        // Declared after the inner world, so it is destroyed before that world is.
        engine::GameLoop loop([](int, const engine::FrameClock&) { return nullptr; }, {});
        EXPECT_EQ(engine::GameLoop::Current(), &loop);
        engine::LogCapture capture;
        engine::Log::Info("inside");
        EXPECT_TRUE(capture.Contains("inside"));
    }
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected) << "the streams go on where they were";
    EXPECT_EQ(engine::Folders::Assets(), "/before/assets");
    EXPECT_EQ(engine::Settings::Current().Path(), settingsBefore);
    EXPECT_GT(platform::Clock::Now(), platform::Clock::FromLocal(2020, 1, 1));
    // The inner catalog held scene 3 alone, so a yes for 12345 cannot come from it.
    EXPECT_TRUE(engine::Scenes::Exists(12345)) << "the inner world's catalog is gone";
    EXPECT_EQ(engine::GameLoop::Current(), nullptr);
    EXPECT_FALSE(outer.Contains("inside")) << "a capture hears its own world only";
}

TEST(WorldTest, ADataFolderInMemoryNeverReachesTheDisk) {
    // /dev/null is a device and not a folder, so no file can be made beneath it on disk; the write
    // below can succeed only in memory.
    const std::string folder = "/dev/null/gloomhold-world-test";
    {
        engine::WorldOptions options;
        options.dataFolder = folder;
        options.dataInMemory = true;
        engine::World world(options);
        platform::WriteFileAtomically(engine::Folders::Data() + "/playerdata_1.sav",
                                      std::string_view("hero"));
        EXPECT_TRUE(platform::FileExists(folder + "/playerdata_1.sav"));
    }
    EXPECT_FALSE(platform::FileExists(folder + "/playerdata_1.sav"));
    engine::WorldOptions relative;
    relative.dataFolder = "data";
    relative.dataInMemory = true;
    // The braces matter: with parentheses the statement would declare a variable named relative
    // instead of making a world from the options.
    EXPECT_THROW(engine::World{relative}, std::invalid_argument);
}

TEST(WorldTest, AThreadWithoutAWorldHasNoneToLend) {
    std::string problem;
    // The exception is caught inside the thread, since one that leaves a thread's function ends
    // the whole program. The join comes before the text is read.
    std::thread([&] {
        try {
            engine::Random::Range(0, 10);
        } catch (const std::logic_error& e) {
            problem = e.what();
        }
    }).join();
    EXPECT_NE(problem.find("no game world on this thread"), std::string::npos) << problem;
}

TEST(WorldTest, WorldsOnTwoThreadsDrawTheSameFromTheSameSeed) {
    // Makes its own world on whichever thread calls it and ends it on return, so each call starts
    // again from seed 42.
    const auto draws = [] {
        engine::WorldOptions options;
        options.seed = 42;
        engine::World world(options);
        std::string seen;
        for (int i = 0; i < 5; ++i)
            seen += std::to_string(engine::Random::Range(0, 1000)) + " ";
        return seen;
    };
    std::string first, second;
    std::thread a([&] { first = draws(); });
    std::thread b([&] { second = draws(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, draws());
}

// The world's loop opens each scene from the file its catalog names, as the game's host does; one
// loop at a time, ended with the world, and started only by the world in place.
TEST(WorldTest, AWorldsLoopMakesTheScenesOfItsCatalogAndEndsWithTheWorld) {
    platform::testsupport::TempFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loop opens it.
    std::ofstream(folder / "one.json") << R"({"scene": 1, "controls": [{"name": "Title", "kind": "label",
        "text": "一"}]})";
    {
        engine::World world;
        world.Catalog().Add(1, folder / "one.json");
        engine::GameLoop& first = world.StartLoop(engine::LoopSettings{});
        // Starting a second loop ends the first, so from here on only the address of first is
        // used.
        engine::GameLoop& loop = world.StartLoop(engine::LoopSettings{});
        EXPECT_EQ(world.Loops(), std::vector<engine::GameLoop*>{&loop}) << "the first loop ended: " << &first;
        EXPECT_EQ(world.Loop(), &loop);
        loop.LoadScene(1);
        EXPECT_EQ(loop.CurrentScene()->Root().FindAs<engine::Label>("Title")->Text(), "一");
        try {
            loop.LoadScene(2);
            ADD_FAILURE() << "opened a scene the catalog does not hold";
        } catch (const engine::DataError& e) {
            EXPECT_STREQ(e.what(), "there is no scene 2");
        }
        EXPECT_EQ(loop.CurrentScene()->Number(), 1) << "the scene shown stays";

        // Takes over as the current world, so the outer one, though still alive, may no longer
        // start a loop.
        engine::World inner;
        EXPECT_THROW(world.StartLoop(engine::LoopSettings{}), std::logic_error);
    }
    EXPECT_EQ(engine::GameLoop::Current(), nullptr);
}

}  // namespace
