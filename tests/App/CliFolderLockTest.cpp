// The command line under a data folder that another game process holds: the game and the writing
// save tool say who holds it and exit 2; the tools that only read run as always.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "Platform/LockHolder.h"

namespace {

using ::testing::HasSubstr;

using clitest::CliRun;
using clitest::Gloomhold;

class FolderLockCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gloomhold-lock-XXXXXX";
        folder_ = mkdtemp(pattern);
        data_ = folder_ + "/data";
        std::ofstream(folder_ + "/empty.ghs") << "";
        // A save to read, written before anyone holds the folder.
        std::ofstream(folder_ + "/save.json")
            << R"({"level":1,"playerName":"玩家","currentArea":1,"allowArea":1,"EquippedItems":)"
               R"({"0":{},"1":{},"2":{},"3":{},"4":{},"5":{},"6":{},"7":{},"8":{}}})";
        ASSERT_EQ(Gloomhold(Options({"save", "encode", folder_ + "/save.json", "--slot", "1"})).code, 0);
    }
    void TearDown() override {
        holder_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::vector<std::string> Options(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", data_, "--config", folder_ + "/settings.toml"});
        return args;
    }

    // Another process takes the folder's lock and keeps it until the test ends.
    void HoldFolderElsewhere() { holder_.emplace(data_); }

    std::string folder_;
    std::string data_;
    std::optional<platform::testsupport::LockHolder> holder_;
};

TEST_F(FolderLockCliTest, ASecondGameAndTheWritingToolSayWhoHoldsTheFolderAndExit2) {
    const std::string assets = std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/demo";
    const std::vector<std::string> play =
        Options({"play", "--headless", "--script", folder_ + "/empty.ghs", "--assets", assets});
    ASSERT_EQ(Gloomhold(play).code, 0) << "a free folder plays";

    HoldFolderElsewhere();
    const std::string holder = "(pid " + std::to_string(holder_->Pid()) + ")";
    for (const auto& args : {play, Options({"save", "encode", folder_ + "/save.json", "--slot", "2"})}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CliRun run = Gloomhold(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_THAT(run.err, HasSubstr("is in use by another game process " + holder));
    }
    EXPECT_FALSE(std::filesystem::exists(data_ + "/playerdata_2.sav"));

    for (const auto& args : {Options({"save", "check", "--slot", "1"}),
                             Options({"save", "decode", "--slot", "1"}), Options({"data", "maps"})}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CliRun run = Gloomhold(args);
        EXPECT_EQ(run.code, 0) << run.err;
    }
}

}  // namespace
