/*
 * Hands the command line to RunCli and returns its result as the exit code.
 */
#include "App/Cli.h"

int main(int argc, char** argv) {
    return app::RunCli(argc, argv);
}
