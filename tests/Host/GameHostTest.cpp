// The host of one world: what it leaves behind on its thread when it cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Engine/GameLoop.h"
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

}  // namespace
