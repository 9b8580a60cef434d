// The headless script language: words, commands, and how failures name what went wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Engine/GameLoop.h"
#include "Host/Console.h"
#include "Host/ConsoleFailureOf.h"
#include "Host/GameHost.h"

namespace {

using host::Console;
using host::ConsoleFailure;

// Drives the script console from outside: a command line goes in, and its printed result or
// failure text is compared. The word splitter is tested alone. The other tests share a fixture
// that builds a real host on the demo assets in a fresh temporary folder. Commands go through
// Execute, through FailureOf where a refusal is wanted, or through RunScript for a whole script.
// Commands within one test act on the same host, so frame counts, record values and log lines
// carry over and the order of lines matters.
TEST(SplitWords, BlanksSeparateQuotesGroupAndHashEndsTheLine) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, bool>> words;  // text, quoted
    };
    const std::vector<Case> cases = {
        {"call PlayerData.GainExperience 800",
         {{"call", false}, {"PlayerData.GainExperience", false}, {"800", false}}},
        {R"(expect @Log "a \"b\"\nc")", {{"expect", false}, {"@Log", false}, {"a \"b\"\nc", true}}},
        {"frames 3 # three frames", {{"frames", false}, {"3", false}}},
        {R"(expect @X "# not a comment")", {{"expect", false}, {"@X", false}, {"# not a comment", true}}},
        {R"(set GlobalData.SaveIndex "3")", {{"set", false}, {"GlobalData.SaveIndex", false}, {"3", true}}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto words = host::SplitWords(c.line);
        // Stops here on a wrong count, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(words.size(), c.words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i].first);
            EXPECT_EQ(words[i].quoted, c.words[i].second);
        }
    }
    // A quote that is never closed is a failure, not a word running to the end of the line.
    EXPECT_THROW(host::SplitWords(R"(expect @X "open)"), ConsoleFailure);
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gloomhold-console-XXXXXX";
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        folder = mkdtemp(pattern);
        host::HostOptions options;
        options.dataDir = folder;
        options.configFile = folder + "/settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/demo";
        options.seed = 1;
        options.virtualClock = true;
        host = std::make_unique<host::GameHost>(options);
        // The console works on the host's own loop, so the host must be built first and must
        // outlive it. The 60 is the frame rate that turns a wait's seconds into frames.
        console = std::make_unique<Console>(host->Loop(), 60);
        // Each test starts with a frame already run, which is why the frame tests take a count
        // first and compare differences.
        console->Execute("frames 1");
    }
    // Runs in reverse order of set-up: the console before the host whose loop it uses, and the
    // folder last, once the host that was given it has ended.
    void TearDown() override {
        console.reset();
        host.reset();
        std::filesystem::remove_all(folder);
    }
    std::string FailureOf(const std::string& line) { return apptest::FailureOf(*console, line); }

    std::string folder;
    std::unique_ptr<host::GameHost> host;
    std::unique_ptr<Console> console;
};

// The values build up from line to line: Add 4 brings Value from 0 to 4, and Bump 2 shows both in
// the label and as the record's presses.
TEST_F(ConsoleTest, CallsPrintResultsAndFieldsResolveByBehaviourOrLayoutName) {
    EXPECT_EQ(console->Execute("call DemoRecord.Add 4"), "4");
    EXPECT_EQ(console->Execute("call Demo.Bump 2"), "") << "an operation without a result prints nothing";
    EXPECT_EQ(console->Execute("text Demo.counter"), "按下：2");
    EXPECT_EQ(console->Execute("text @Counter"), "按下：2");
    EXPECT_EQ(console->Execute("print DemoRecord"), R"({"Value":4,"presses":2})");
    EXPECT_EQ(console->Execute("print DemoRecord.value"), "4") << "members match ignoring letter case";
    EXPECT_EQ(console->Execute("scene"), "0");
}

// A wait is rounded up to whole frames: 0.05 × 60 is 3, and 0.04 × 60 is 2.4, which becomes 3, so
// the total reaches 6.
TEST_F(ConsoleTest, WaitRunsEnoughFramesToCoverTheTime) {
    const auto before = host->Loop().Clock().frame;
    console->Execute("wait 0.05");  // exactly three frames at 60 per second
    EXPECT_EQ(host->Loop().Clock().frame - before, 3u);
    console->Execute("wait 0.04");  // 2.4 frames: three, so that the time has passed
    EXPECT_EQ(host->Loop().Clock().frame - before, 6u);
}

TEST_F(ConsoleTest, FailuresSayWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The last two cases need care in a range check: nan compares false with both limits, so
    // testing only for "below 0" or "above 86400" would let it pass.
    for (const Case& c : {
             Case{"expect @Counter \"按下：9\"", "expected: \"按下：9\"\n  actual:   \"按下：0\""},
             Case{"expect-scene 3", "expected: 3\n  actual:   0"},
             Case{"expect-print DemoRecord.Value 7", "expected: 7\n  actual:   0"},
             Case{"press @Disabled", "@Disabled is not interactable"},
             Case{"press @Counter", "@Counter is a label, not a button"},
             Case{"text @Nothing", "scene 0 has no control named \"Nothing\""},
             Case{"text Demo.nothing", "\"Demo\" has no field \"nothing\""},
             Case{"call Demo.Bump", "Demo.Bump takes 1 argument(s), got 0"},
             Case{"call Demo.Bump \"1\"", "argument 1 must be int, got the text \"1\""},
             Case{"call DemoRecord.Add x", "\"x\" is not a int"},
             Case{"set DemoRecord.Nope 1", "\"DemoRecord\" has no public field \"Nope\""},
             Case{"print \"\"", "unknown record \"\""},
             Case{"call SceneChange.SenceChange 7", "error: loading scene 7: there is no scene 7"},
             Case{"jump", "unknown command \"jump\""},
             Case{"wait -1", "wait needs a number of seconds from 0 to 86400"},
             Case{"wait nan", "wait needs a number of seconds from 0 to 86400"},
             Case{"wait inf", "wait needs a number of seconds from 0 to 86400"},
         }) {
        SCOPED_TRACE(c.line);
        // The streamed FailureOf runs the command a second time, but only when the check has
        // failed, because gtest skips the stream on success.
        EXPECT_NE(FailureOf(c.line).find(c.message), std::string::npos) << FailureOf(c.line);
    }
}

// The limit is 86400 seconds × 60 frames = 5184000, so 5184001 is the first count refused. Zero is
// accepted and runs nothing, which leaves the difference at 2.
TEST_F(ConsoleTest, FramesAreCappedLikeWait) {
    const auto before = host->Loop().Clock().frame;
    console->Execute("frames 0");
    console->Execute("frames 2");
    EXPECT_EQ(host->Loop().Clock().frame - before, 2u);
    for (const char* line : {"frames 2147483647", "frames 5184001", "frames -1"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(
            FailureOf(line).find("frames needs a count from 0 to 5184000 (a day at 60 frames per second)"),
            std::string::npos)
            << FailureOf(line);
    }
    EXPECT_EQ(host->Loop().Clock().frame - before, 2u) << "a refused count runs nothing";
}

// Hostile arguments end in a short failure: no stack overflow on deep JSON, no message as long as
// the value it quotes.
TEST_F(ConsoleTest, DeepOrHugeArgumentsFailWithAShortMessage) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string huge(5'000'000, 'x');
    struct Case {
        const char* name;
        std::string line;
        const char* message;
    };
    // The JSON cases are escaped twice: the console's own quoting takes off one layer, so the
    // argument arrives as {"itemName":[[[ and so on.
    const Case cases[] = {
        {"deep expected value", "expect-print DemoRecord.Value " + deep, "expected: \"[[[["},
        {"huge command", huge, "unknown command \"xxxx"},
        {"huge int argument", "call DemoRecord.Add " + huge, "is not a int"},
        {"huge quoted argument", "call Demo.Bump \"" + huge + "\"", "got the text \"xxx"},
        {"huge record", "print " + huge, "unknown record \"xxx"},
        {"huge member", "print DemoRecord." + huge, "has no member \"xxx"},
        {"deep item", "call PlayerData.AddBackpackManager \"{\\\"itemName\\\":" + deep + "}\"",
         "nested deeper than 128 levels"},
        {"huge item member",
         "call PlayerData.AddBackpackManager \"{\\\"itemLevel\\\":\\\"" + huge + "\\\"}\"",
         "itemLevel: must be a whole number, found \"xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string failure = FailureOf(c.line);
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure.substr(0, 300);
        // The huge values are five million characters long, so this bound holds only if the
        // message cuts what it quotes.
        EXPECT_LT(failure.size(), 5000u);
    }
}

TEST_F(ConsoleTest, ExpectLogLooksOnlyAtLinesSinceTheLastExpectLog) {
    engine::Log::Info("第一行");
    console->Execute("expect-log \"第一\"");
    // The same text matched one line earlier; that match moved the mark past it, so nothing is
    // left to search.
    EXPECT_NE(FailureOf("expect-log \"第一\"").find("lines since the last expect-log: none"),
              std::string::npos);
    engine::Log::Warning("第二行");
    // The first line is printed although expect-log already went past it: the two commands keep
    // separate marks.
    EXPECT_EQ(console->Execute("log"), "[info] 第一行\n[warning] 第二行");
    EXPECT_EQ(console->Execute("log"), "") << "log shows each line once";
}

TEST_F(ConsoleTest, AScriptStopsAtItsFirstFailingLineAndNamesIt) {
    std::istringstream script(
        "frames 1\n# a comment\nexpect @Counter \"按下：0\"\nexpect @Counter \"x\"\nframes 1\n");
    std::ostringstream out, err;
    EXPECT_EQ(host::RunScript(*console, script, "demo.ghs", out, err), 1);
    // rfind with position 0 can match only at the start, so this asks whether the error text
    // begins with the script name, line number and command.
    EXPECT_EQ(err.str().rfind("demo.ghs:4: expect @Counter \"x\"\n", 0), 0u) << err.str();
}

}  // namespace
