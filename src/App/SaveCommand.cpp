#include <iostream>

#include "App/ToolCommands.h"

namespace app {

int RunSaveCommand(const SaveCommandOptions&) {
    std::cerr << "gloomhold: the save tools are not built yet\n";
    return 2;
}

}  // namespace app
