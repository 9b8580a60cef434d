/*
 * Works out the data, asset and settings paths and remembers them in the current world. A getter
 * fills in the default when no path is set yet and keeps it, so later changes of the environment
 * do not count. The getters hand back references into the world's own strings, so a later setter
 * changes what an earlier caller sees.
 */
#include "Engine/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "Engine/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Paths = FolderChoice;

Paths& Current() {
    return World::Current().Paths();
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// A relative value counts as unset: with HOME=/home/user and XDG_CONFIG_HOME=conf the result is
// /home/user/.config.
std::string XdgDir(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    return Home() + "/" + fallbackUnderHome;
}

}  // namespace

std::string Folders::DefaultData() {
    return XdgDir("XDG_DATA_HOME", ".local/share") + "/gloomhold";
}

std::string Folders::DefaultSettingsFile() {
    return XdgDir("XDG_CONFIG_HOME", ".config") + "/gloomhold/settings.toml";
}

std::string Folders::DefaultAssets() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        // Looks for the scenes folder inside, so that an unrelated folder named assets is passed
        // over; a failed look counts as not found.
        if (fs::is_directory(beside / "scenes", ec)) return beside.string();
    }
#ifdef GLOOMHOLD_SOURCE_ASSETS
    return GLOOMHOLD_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

const std::string& Folders::Data() {
    Paths& p = Current();
    if (!p.data) p.data = DefaultData();
    return *p.data;
}

const std::string& Folders::Assets() {
    Paths& p = Current();
    if (!p.assets) p.assets = DefaultAssets();
    return *p.assets;
}

const std::string& Folders::SettingsFile() {
    Paths& p = Current();
    if (!p.settings) p.settings = DefaultSettingsFile();
    return *p.settings;
}

void Folders::SetData(std::string folder) {
    Current().data = std::move(folder);
}
void Folders::SetAssets(std::string folder) {
    Current().assets = std::move(folder);
}
void Folders::SetSettingsFile(std::string file) {
    Current().settings = std::move(file);
}

}  // namespace engine
