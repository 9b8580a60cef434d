#include "App/Cli.h"

namespace app {

int RunCli(int, char**) {
    return 0;
}

}  // namespace app
