#pragma once
// A settings file written by the test in a folder of its own, for tests of what settings.toml holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Platform/TempFolder.h"

namespace enginetest {

class SettingsFile : public ::testing::Test {
protected:
    // Writes `text` as the folder's settings.toml and returns its path.
    std::string Write(const std::string& text) {
        const std::string path = folder_ / "settings.toml";
        std::ofstream(path) << text;
        return path;
    }
    platform::testsupport::TempFolder folder_;
};

}  // namespace enginetest
