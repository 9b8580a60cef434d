#pragma once
// The command-line tools that need a game world but no game loop: the save-file tools and the data
// export. The caller makes the world they run in (host::MakeToolWorld).
#include <optional>
#include <string>

#include "Host/GameHost.h"

namespace app {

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
