// The command line under a data folder that another game process holds: the game and the writing
// save tool say who holds it and exit 2; the tools that only read run as always.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "App/Cli.h"
#include "Platform/FolderLock.h"

namespace {

using ::testing::HasSubstr;

// Checks how commands behave while a forked child holds the lock on their data folder. SetUp
// writes a save into slot 1 while the folder is free, HoldFolderElsewhere then forks the holder,
// and the test runs writing and reading commands against it. Gloomhold runs the command line in
// this process and returns its exit code and stderr. TearDown must end the child before it removes
// the folder.
struct CliRun {
    int code;
    std::string err;
};

// The program name goes in first because argv holds pointers into the strings of args: an insert
// after they are taken could move the strings and leave the pointers dangling.
CliRun Gloomhold(std::vector<std::string> args) {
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

class FolderLockCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gloomhold-lock-XXXXXX";
        folder_ = mkdtemp(pattern);
        data_ = folder_ + "/data";
        std::ofstream(folder_ + "/empty.ghs") << "";
        // A save to read, written before anyone holds the folder.
        std::ofstream(folder_ + "/save.json") << R"({"level":1,"playerName":"玩家"})";
        // A fatal failure here keeps the test body from running, so the reading commands later can
        // count on slot 1 being there.
        ASSERT_EQ(Gloomhold(Options({"save", "encode", folder_ + "/save.json", "--slot", "1"})).code, 0);
    }
    void TearDown() override {
        // The guard matters: kill with -1 would signal every process this user may signal, and
        // with 0 the test's own process group. waitpid then reaps the child, so no zombie stays
        // behind.
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
        std::filesystem::remove_all(folder_);
    }

    // Each command gets the same data folder and settings file, so what one run writes the next
    // one reads back.
    std::vector<std::string> Options(std::vector<std::string> args) const {
        args.insert(args.end(), {"--data-dir", data_, "--config", folder_ + "/settings.toml"});
        return args;
    }

    // Another process takes the folder's lock and keeps it until the test ends.
    void HoldFolderElsewhere() {
        // The child uses the pipe to tell the parent that it has got past taking the lock.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        holder_ = ::fork();
        ASSERT_GE(holder_, 0);
        if (holder_ == 0) {
            // The byte is sent after the constructor has returned, and `held` stays in scope for
            // as long as the child lives.
            platform::FolderLock held(data_);
            const char done = 1;
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &done, 1);
            // The child must not leave this loop: it would go on through the rest of the test and
            // its TearDown as a second copy of the test program.
            for (;;)
                ::pause();
        }
        char done = 0;
        // This read blocks until the child's byte arrives, so the commands that follow cannot run
        // ahead of the lock.
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }

    std::string folder_;
    std::string data_;
    // -1 means there is no child to end, which is also what a failed fork leaves here.
    pid_t holder_ = -1;
};

TEST_F(FolderLockCliTest, ASecondGameAndTheWritingToolSayWhoHoldsTheFolderAndExit2) {
    const std::string assets = std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/demo";
    const std::vector<std::string> play =
        Options({"play", "--headless", "--script", folder_ + "/empty.ghs", "--assets", assets});
    // The same arguments succeed while the folder is free, so the exit code 2 below comes from the
    // holder and not from a bad option.
    ASSERT_EQ(Gloomhold(play).code, 0) << "a free folder plays";

    HoldFolderElsewhere();
    const std::string holder = "(pid " + std::to_string(holder_) + ")";
    for (const auto& args : {play, Options({"save", "encode", folder_ + "/save.json", "--slot", "2"})}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CliRun run = Gloomhold(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_THAT(run.err, HasSubstr("is in use by another game process " + holder));
    }
    // SetUp filled slot 1 only, so a file in slot 2 could have come only from the encode that was
    // refused.
    EXPECT_FALSE(std::filesystem::exists(data_ + "/playerdata_2.sav"));

    for (const auto& args : {Options({"save", "check", "--slot", "1"}),
                             Options({"save", "decode", "--slot", "1"}), Options({"data", "maps"})}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const CliRun run = Gloomhold(args);
        EXPECT_EQ(run.code, 0) << run.err;
    }
}

}  // namespace
