// The world the screen benches start from: a temp data folder whose settings hold a fixed save key, a
// headless host on a fixed seed and a virtual clock showing the given scene, and save slot 1 loaded.
// The log file is one for the whole process and stays open once a world has opened it: a bench of
// frames as the simulator runs them (no log file) lives in a program of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Host/GameHost.h"

namespace bench {

class BenchWorld {
public:
    // `name` keeps the temp folders of different benches apart; `cacheLayouts` as the simulator's
    // host keeps its layouts; `logFile` false as the simulator's host writes none.
    BenchWorld(const std::string& name, int scene, bool cacheLayouts = false, bool logFile = true)
        : BenchWorld(name, scene, [&](host::HostOptions& options) {
              options.cacheLayouts = cacheLayouts;
              options.logFile = logFile;
          }) {}
    // The same with the host's options as `adjust` leaves them (a slow disk, saves written behind).
    BenchWorld(const std::string& name, int scene, const std::function<void(host::HostOptions&)>& adjust) {
        std::string pattern = "/tmp/gloomhold-bench-" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
        folder_ = pattern;
        std::ofstream(folder_ + "/settings.toml") << "[save]\nkey = \"00112233445566778899aabbccddeeff\"\n"
                                                  << "iv = \"0f1e2d3c4b5a69788796a5b4c3d2e1f0\"\n";
        host::HostOptions options;
        options.dataDir = folder_ + "/data";
        options.configFile = folder_ + "/settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        options.seed = 3;
        options.scene = scene;
        options.virtualClock = true;
        adjust(options);
        host_ = std::make_unique<host::GameHost>(options);

        GlobalData::SaveIndex() = 1;
        GlobalClass::PlayerData::LoadPlayerData(1);
    }
    ~BenchWorld() {
        host_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    void Frame() { Loop().RunFrame(1.0 / 60); }
    engine::GameLoop& Loop() { return host_->Loop(); }
    host::GameHost& Host() { return *host_; }

private:
    std::string folder_;
    std::unique_ptr<host::GameHost> host_;
};

}  // namespace bench
