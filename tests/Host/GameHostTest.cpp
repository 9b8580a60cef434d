// The host of one world: what it leaves behind on its thread when it cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Engine/Folders.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/WorldScope.h"
#include "Host/GameHost.h"
#include "Platform/Clock.h"

namespace {

TEST(GameHost, AHostThatCannotStartLeavesNoClockOrSceneCatalogBehind) {
    char pattern[] = "/tmp/gloomhold-host-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    host::HostOptions options;
    options.dataDir = folder;
    options.configFile = folder + "/settings.toml";
    options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/demo";
    options.today = "2001-02-03";
    options.virtualClock = true;
    options.scene = 99;  // the demo has no such scene: the host fails after it set up its clock
    EXPECT_THROW(host::GameHost host(options), std::runtime_error);

    EXPECT_TRUE(engine::Scenes::Exists(99)) << "the failed host's catalog is no longer asked";
    EXPECT_GT(platform::Clock::Now(), platform::Clock::FromLocal(2020, 1, 1))
        << "the clock is the system's again, not one reading the failed host's loop";
    std::filesystem::remove_all(folder);
}

TEST(GameHost, AWorldScopePutsBackEveryPieceOfTheThreadsWorld) {
    engine::Random::Seed(7);
    const int expected = engine::Random::Range(0, 1000000);
    engine::Random::Seed(7);
    engine::Folders::SetAssets("/before/assets");
    const std::string settingsBefore = engine::Settings::Current().Path();
    {
        engine::WorldScope scope;
        engine::Random::Seed(8);
        engine::Random::Range(0, 10);
        engine::Folders::SetAssets("/inside/assets");
        engine::Settings::Install(engine::Settings::Load("/nowhere/settings.toml"));
        platform::Clock::SetSource([] { return platform::Clock::FromLocal(2001, 1, 1); });
        engine::SceneCatalog catalog;
        engine::Scenes::SetCatalog(&catalog);
        engine::GameLoop loop([](int, const engine::FrameClock&) { return nullptr; }, {});
        EXPECT_EQ(engine::GameLoop::Current(), &loop);
    }
    EXPECT_EQ(engine::Random::Range(0, 1000000), expected) << "the streams go on where they were";
    EXPECT_EQ(engine::Folders::Assets(), "/before/assets");
    EXPECT_EQ(engine::Settings::Current().Path(), settingsBefore);
    EXPECT_GT(platform::Clock::Now(), platform::Clock::FromLocal(2020, 1, 1));
    EXPECT_TRUE(engine::Scenes::Exists(12345));
    EXPECT_EQ(engine::GameLoop::Current(), nullptr);
    engine::Folders::Restore({});
}

}  // namespace
