#pragma once
// `gloomhold save …` run through its command function, with what it printed on each stream and
// what it read on its input.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "App/ToolCommands.h"

namespace savetooltest {

struct Result {
    int code;
    std::string out;
    std::string err;
};

inline Result RunTool(const app::SaveCommandOptions& options, const std::string& input = "") {
    std::istringstream in(input);
    std::streambuf* previous = std::cin.rdbuf(in.rdbuf());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = app::RunSaveCommand(options);
    Result r{code, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
    std::cin.rdbuf(previous);
    return r;
}

inline app::SaveCommandOptions Slot(const char* action, int slot) {
    app::SaveCommandOptions o;
    o.action = action;
    o.slot = slot;
    return o;
}

}  // namespace savetooltest
