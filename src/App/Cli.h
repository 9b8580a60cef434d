#pragma once
// The `gloomhold` command line: play (window, headless, screenshot), save tools, data export and
// the balance simulator.
namespace app {

int RunCli(int argc, char** argv);

}  // namespace app
