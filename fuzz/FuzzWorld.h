#pragma once
// What every harness needs around the code it feeds: a scratch folder for the run (on a memory file
// system when there is one, so the durable writes cost no disk syncs), settings with a fixed save
// key and vector, and the game's registries.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "Engine/Folders.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Host/GameHost.h"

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

}  // namespace fuzzworld
