#pragma once
// The whole command line run in this process, as `gloomhold ARGS…` would run it, with its exit code
// and what it wrote on stderr (stdout is swallowed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/Cli.h"

namespace clitest {

struct CliRun {
    int code;
    std::string err;
};

inline CliRun Gloomhold(std::vector<std::string> args) {
    args.insert(args.begin(), "gloomhold");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = app::RunCli(static_cast<int>(argv.size()), argv.data());
    ::testing::internal::GetCapturedStdout();
    return {code, ::testing::internal::GetCapturedStderr()};
}

}  // namespace clitest
