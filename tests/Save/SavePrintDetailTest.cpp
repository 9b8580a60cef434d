// The sinks behind a print: runs of every length are copied and compared with loads that overlap
// inside the run, so each length and each place of a differing byte is tried, with other bytes
// right beside the run that must neither be read into the answer nor written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Save/SavePrintDetail.h"

namespace {

using GlobalClass::prints::CopyRun;
using GlobalClass::prints::PrintBuilder;
using GlobalClass::prints::PrintMatcher;
using GlobalClass::prints::SameRun;

constexpr std::size_t kLongest = 150;

// A run of `size` bytes at an odd place, between bytes that differ from side to side.
struct Placed {
    std::vector<char> bytes;
    char* run;
    Placed(std::size_t size, char fill, char border) : bytes(size + 16, border) {
        run = bytes.data() + 7;
        for (std::size_t i = 0; i < size; ++i)
            run[i] = static_cast<char>(fill + i);
    }
};

TEST(SavePrintSinkTest, RunsOfEveryLengthAreEqualExactlyWhenEveryByteIs) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
        SCOPED_TRACE(size);
        Placed a(size, 'a', 'x');
        Placed b(size, 'a', 'y');
        EXPECT_TRUE(SameRun(a.run, b.run, size));
        for (std::size_t at = 0; at < size; ++at) {
            b.run[at] ^= 0x20;
            EXPECT_FALSE(SameRun(a.run, b.run, size)) << "a byte apart at " << at;
            b.run[at] ^= 0x20;
        }
    }
}

TEST(SavePrintSinkTest, ARunOfEveryLengthIsCopiedWithoutTouchingItsNeighbours) {
    for (std::size_t size = 0; size <= kLongest; ++size) {
        SCOPED_TRACE(size);
        const Placed from(size, 'A', 'x');
        Placed to(size, '0', '#');
        CopyRun(to.run, from.run, size);
        EXPECT_EQ(std::string(to.run, size), std::string(from.run, size));
        EXPECT_EQ(std::string(to.bytes.data(), 7), std::string(7, '#'));
        EXPECT_EQ(std::string(to.run + size, 9), std::string(9, '#'));
    }
}

TEST(SavePrintSinkTest, ABuilderAppendsEveryRunAfterWhatTheTextHeld) {
    std::string print = "head";
    std::string expected = print;
    {
        PrintBuilder builder(print);
        // Enough runs to make the text grow more than once, each length in turn.
        for (int round = 0; round < 200; ++round) {
            const std::size_t size = static_cast<std::size_t>(round) % (kLongest + 1);
            const Placed run(size, static_cast<char>('a' + round % 20), '-');
            builder.Bytes(run.run, size);
            expected.append(run.run, size);
        }
        builder.Finish();
        EXPECT_EQ(print, expected);
        builder.Bytes("tail", 4);
        builder.Finish();
    }
    EXPECT_EQ(print, expected + "tail") << "a finished builder goes on after what it wrote";
}

TEST(SavePrintSinkTest, AMatcherTakesTheWholePrintAndNothingElse) {
    const std::string print = "0123456789abcdefghijklmnopqrstuvwxyz";
    struct Case {
        const char* what;
        std::vector<std::string> runs;
        bool matched;
    };
    const std::vector<Case> cases = {
        {"the same runs", {"0123", "456789abcdefghijklmnop", "qrstuvwxyz"}, true},
        {"one run", {print}, true},
        {"a byte apart in a short run", {"0123", "456789abcdefghijklmnop", "qrstuvwxyZ"}, false},
        {"a byte apart in a long run", {"0123", "456789abcdefghijklmnoP", "qrstuvwxyz"}, false},
        {"short of the end", {"0123", "456789abcdefghijklmnop", "qrstuvwxy"}, false},
        {"beyond the end", {"0123", "456789abcdefghijklmnop", "qrstuvwxyz", "!"}, false},
        {"a run across the end", {"0123456789abcdefghijklmnopqrstuvwxyz0"}, false},
        {"apart in the first run", {"x123", "456789abcdefghijklmnopqrstuvwxyz"}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintMatcher matcher{print.data(), print.data() + print.size()};
        for (const std::string& run : c.runs)
            matcher.Bytes(run.data(), run.size());
        EXPECT_EQ(matcher.Matched(), c.matched);

        // The one that also makes the print anew says the same, and has the runs' own print when
        // they differ, whatever it held before.
        std::string rebuilt = "left from before";
        GlobalClass::prints::PrintRematcher rematcher(print, rebuilt);
        std::string runs;
        for (const std::string& run : c.runs) {
            rematcher.Bytes(run.data(), run.size());
            runs += run;
        }
        EXPECT_EQ(rematcher.Finish(), c.matched);
        if (!c.matched) {
            EXPECT_EQ(rebuilt, runs);
        }
    }
}

}  // namespace
