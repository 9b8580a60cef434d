#pragma once
// What every harness needs around the code it feeds: a scratch folder for the run (on a memory file
// system when there is one, so the durable writes cost no disk syncs), settings with a fixed save
// key and vector, and the game's registries.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/FunctionalNpcData.h"
#include "Host/GameHost.h"
#include "Platform/Clock.h"
#include "Screens/ConfigInfo.h"

namespace fuzzworld {

inline constexpr const char* kKeyHex = "000102030405060708090a0b0c0d0e0f";
inline constexpr const char* kIvHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f";

// Made once per run. A run that ends normally removes it (libFuzzer leaves through exit); one that
// stops on a finding leaves it for a look.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "gh-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
        return pattern;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

// A fresh world in place of the last one, whose data folder is the scratch folder and whose settings
// hold the fixed key. It stays until the next call; the holder is never destroyed, so the last world
// outlives everything the process tears down at exit.
inline void FreshWorld() {
    host::RegisterEverything();
    static auto* const world = new std::unique_ptr<engine::World>();
    world->reset();
    engine::WorldOptions options;
    options.dataFolder = ScratchFolder() + "/data";
    options.settingsFile = ScratchFolder() + "/settings.toml";
    options.assetFolder = GLOOMHOLD_SOURCE_DIR "/assets";
    *world = std::make_unique<engine::World>(options);
    engine::Settings settings;
    settings.SetSaveKeyHex(kKeyHex);
    settings.SetSaveIvHex(kIvHex);
    engine::Settings::Install(std::move(settings));
}

// A game as the headless host starts it, in scene `start` (or the start scene), made anew for every
// input so that each one replays alone: its data folder in memory, its settings the fixed ones and
// its clock on the loop's virtual time. What only reads files (the scene numbers of the layouts, the
// settings file) is read once per process: the game host reads them for every world, which in a
// harness is most of the time an empty input takes.
class GameWorld {
public:
    explicit GameWorld(int start = 0) : world_(Options()) {
        engine::Settings settings = FixedSettings();
        settings.SetPath(ScratchFolder() + "/settings.toml");
        engine::Settings::Install(std::move(settings));
        screens::ConfigInfo::ApplySavedSettings();
        engine::SceneCatalog& catalog = world_.Catalog();
        for (const auto& [number, path] : SceneFiles())
            catalog.Add(number, path);
        engine::LoopSettings loop;
        loop.fixedStep = engine::Settings::Current().FixedStep();
        loop_ = &world_.StartLoop(loop);
        loop_->AddFrameStartHook([] { GlobalClass::FunctionalNpcData::Tick(); });
        platform::Clock::SetSource(platform::Clock::FromLocal(2026, 1, 15), &loop_->Clock().time);
        loop_->LoadScene(catalog.Has(start) ? start : 0);
    }
    ~GameWorld() {
        world_.EndLoop();
        world_.FinishWrites();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::World& World() { return world_; }
    engine::GameLoop& Loop() { return *loop_; }

    // The scene numbers of the shipped layouts, in order.
    static std::vector<int> SceneNumbers() {
        std::vector<int> numbers;
        for (const auto& entry : SceneFiles())
            numbers.push_back(entry.first);
        return numbers;
    }

private:
    static engine::WorldOptions Options() {
        host::RegisterEverything();
        engine::WorldOptions options;
        options.dataFolder = ScratchFolder() + "/data";
        options.settingsFile = ScratchFolder() + "/settings.toml";
        options.assetFolder = GLOOMHOLD_SOURCE_DIR "/assets";
        options.seed = 7;
        options.dataInMemory = true;
        options.keepLayouts = true;
        options.quietLog = true;
        return options;
    }
    static const engine::Settings& FixedSettings() {
        static const engine::Settings* const settings = [] {
            auto* made = new engine::Settings();
            made->SetSaveKeyHex(kKeyHex);
            made->SetSaveIvHex(kIvHex);
            return made;
        }();
        return *settings;
    }
    static const std::vector<std::pair<int, std::string>>& SceneFiles() {
        static const auto* const files = [] {
            engine::SceneCatalog catalog;
            catalog.AddFolder(GLOOMHOLD_SOURCE_DIR "/assets/scenes");
            auto* found = new std::vector<std::pair<int, std::string>>();
            for (int number : catalog.Numbers())
                found->emplace_back(number, *catalog.PathOf(number));
            return found;
        }();
        return *files;
    }

    engine::World world_;
    engine::GameLoop* loop_ = nullptr;
};

}  // namespace fuzzworld
