#pragma once
// The `gloomhold` command line: play (window, headless, screenshot), save tools, data export.
namespace app {

int RunCli(int argc, char** argv);

}  // namespace app
