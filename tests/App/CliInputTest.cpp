// What the command line is given and cannot use: a seed that is no whole number from 0 to 2^64-1
// is refused naming the option (CLI11 alone made -1, 2^64 and 1e23 into 18446744073709551615), and
// a failing script line of megabytes is told as a short excerpt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "CliRun.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

using clitest::CliRun;
using clitest::Gloomhold;

// Each test runs the whole command line in this process on a fresh temporary folder, then judges
// it by its exit code and what it wrote on stderr. Play builds the argument list of a headless run
// whose data and settings stay inside that folder, and a test adds the option it wants to try at
// the end. TearDown removes the folder, so no test sees what another one wrote.
class CliInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gloomhold-input-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a string literal.
        folder_ = mkdtemp(pattern);
        // With a script that holds no commands, the seed is what decides the exit code of a run.
        std::ofstream(folder_ + "/empty.ghs") << "";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::vector<std::string> Play(const std::string& script, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {
            "play",       "--headless",
            "--script",   script,
            "--data-dir", folder_ + "/data",
            "--config",   folder_ + "/s.toml",
            "--assets",   std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/demo"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::string folder_;
};

TEST_F(CliInputTest, ASeedOutsideItsRangeOrNotAWholeNumberIsRefusedNamingTheOption) {
    for (const std::string seed : {"-1", "18446744073709551616", "1e23", "12x", "+5", " 5", "0x10", "",
                                   "99999999999999999999999999999999"}) {
        SCOPED_TRACE("--seed \"" + seed + "\"");
        // Both subcommands take a seed, so each bad one goes through both and must be refused in
        // the same words.
        for (const bool sim : {false, true}) {
            const CliRun run =
                Gloomhold(sim ? std::vector<std::string>{"sim", "--seed", seed, "--heroes", "0"}
                              : Play(folder_ + "/empty.ghs", {"--seed", seed}));
            EXPECT_NE(run.code, 0);
            // The value is looked for together with its quotes, so the empty seed must show as ""
            // and " 5" must keep its blank.
            EXPECT_THAT(run.err,
                        AllOf(HasSubstr("--seed: must be a whole number from 0 to 18446744073709551615"),
                              HasSubstr("\"" + seed + "\"")));
        }
    }
    const CliRun replay = Gloomhold({"sim", "--replay", "-1"});
    EXPECT_THAT(replay.err, HasSubstr("--replay: must be a whole number"));
    for (const std::string seed : {"0", "7", "18446744073709551615"}) {
        SCOPED_TRACE(seed);
        const CliRun run = Gloomhold(Play(folder_ + "/empty.ghs", {"--seed", seed}));
        EXPECT_EQ(run.code, 0) << run.err;
    }
}

TEST_F(CliInputTest, ALongSeedIsQuotedAsAnExcerpt) {
    const CliRun run = Gloomhold({"sim", "--seed", std::string(100000, '9')});
    EXPECT_NE(run.code, 0);
    EXPECT_THAT(run.err, HasSubstr("(100000 bytes)"));
    EXPECT_LT(run.err.size(), 1000u);
}

TEST_F(CliInputTest, AFailingScriptLineOfMegabytesIsToldShort) {
    const std::string script = folder_ + "/long.ghs";
    // 10 << 20 is 10485760 bytes of x on the first line, while the message must stay under 4000.
    std::ofstream(script) << "no-such-command " << std::string(10 << 20, 'x') << "\n";
    const CliRun run = Gloomhold(Play(script));
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, AllOf(HasSubstr(script + ":1: no-such-command xxx"), HasSubstr("…")));
    EXPECT_LT(run.err.size(), 4000u) << "the line came whole";
}

TEST_F(CliInputTest, AScriptThatIsNoRegularFileIsRefusedNamingIt) {
    const std::string fifo = folder_ + "/commands.fifo";
    // Opening a FIFO to read blocks until someone opens it to write, and nobody does here, so the
    // refusal has to come before such an open or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRun run = Gloomhold(Play(fifo));
    // A script that cannot be read exits 2, whereas a script line that fails exits 1.
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, HasSubstr("cannot read " + fifo + ": is a FIFO, not a regular file"));
}

}  // namespace
