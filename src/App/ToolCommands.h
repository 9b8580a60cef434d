#pragma once
// The command-line tools that need a game world but no game loop: the save-file tools and the data
// export. Folders and settings are set up by the caller (SetUpToolWorld).
#include <optional>
#include <string>

namespace app {

struct ToolOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> configFile;
    std::optional<std::string> assetsDir;
};

// Folders, settings and a fresh world on this thread, as the game itself would have them.
void SetUpToolWorld(const ToolOptions& options);

// `gloomhold data NAME`: the catalog as JSON on stdout. Returns the exit code.
int RunDataCommand(const std::string& catalog);

struct SaveCommandOptions {
    std::string action;               // "decode", "encode", "check" or "new-key"
    std::optional<std::string> file;  // a save file (decode, check)
    std::optional<int> slot;          // a slot of the data folder
    std::optional<std::string> json;  // encode: a JSON file, or - for standard input
};

// `gloomhold save decode|encode|check|new-key`. Returns the exit code.
int RunSaveCommand(const SaveCommandOptions& options);

}  // namespace app
