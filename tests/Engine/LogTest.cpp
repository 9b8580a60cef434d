// The log file: every line arrives in order; a warning or error reaches the disk at once with all the
// lines before it, while info lines of a busy screen are not flushed one by one; a line repeated in a
// row is written once and its repeats told in one line, in the file and on stderr, while captures
// see every line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Log.h"
#include "Platform/TempFolder.h"

namespace {

// Writes lines through the process-wide log into files in temporary folders and reads them back
// while the log may still have them open, so a test sees only what has reached the disk. WriteAll
// turns a table of lines into single writes, and UntimedLines strips the times so that whole files
// can be compared. Because the log is shared, each test that reads a file first opens its own, and
// opening another closes the one before.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened yields an empty text, so the caller's comparison fails instead
    // of this throwing.
    text << in.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moves on by one character, not by the length of the part, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The file's lines without their time: "[level] text".
std::vector<std::string> UntimedLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(FileText(path));
    for (std::string line; std::getline(in, line);) {
        // Cuts after the first "] ", which ends the time, so the level stays and a later "] " in
        // the text does no harm. A line with no such mark is kept whole.
        const std::size_t stamp = line.find("] ");
        lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
    }
    return lines;
}

struct Written {
    engine::LogLevel level;
    std::string text;
    // How often the line is written in a row; tables leave it out for a single write.
    int times = 1;
};

// Repeats go out as separate Write calls, so any folding seen in the file was done by the log.
void WriteAll(const std::vector<Written>& lines) {
    for (const Written& line : lines)
        for (int i = 0; i < line.times; ++i)
            engine::Log::Write(line.level, line.text);
}

constexpr engine::LogLevel kInfo = engine::LogLevel::Info;
constexpr engine::LogLevel kWarning = engine::LogLevel::Warning;
constexpr engine::LogLevel kError = engine::LogLevel::Error;

TEST(LogFile, ALineRepeatedInARowIsWrittenOnceAndItsRepeatsToldWhenAnotherLineComes) {
    const std::string pet = "这里需要隐藏Pet的相关所有组件";
    const std::string affix = "后缀类型异常！";
    struct Case {
        const char* name;
        std::vector<Written> written;
        std::vector<std::string> file;  // after a flush
    };
    // The count leaves out the first writing: 600 writes give the line and "repeated 599 times",
    // and two give "repeated once". The repeat line carries the level of the line it stands for,
    // and comes before the line that ended the run.
    const Case cases[] = {
        {"one line", {{kInfo, pet}}, {"[info] " + pet}},
        {"twice", {{kInfo, pet, 2}}, {"[info] " + pet, "[info] (repeated once)"}},
        {"every frame of a fight, then a warning",
         {{kInfo, pet, 600}, {kWarning, "Player data file does not exist."}},
         {"[info] " + pet, "[info] (repeated 599 times)", "[warning] Player data file does not exist."}},
        {"two lines taking turns are no repeats",
         {{kInfo, pet}, {kInfo, affix}, {kInfo, pet}, {kInfo, affix}},
         {"[info] " + pet, "[info] " + affix, "[info] " + pet, "[info] " + affix}},
        {"runs of each",
         {{kInfo, pet, 3}, {kInfo, affix, 5}, {kInfo, pet}},
         {"[info] " + pet, "[info] (repeated 2 times)", "[info] " + affix, "[info] (repeated 4 times)",
          "[info] " + pet}},
        {"the same text at another level is another line",
         {{kInfo, affix}, {kWarning, affix, 3}, {kError, affix}, {kInfo, affix, 2}},
         {"[info] " + affix, "[warning] " + affix, "[warning] (repeated 2 times)", "[error] " + affix,
          "[info] " + affix, "[info] (repeated once)"}},
        {"a longer or shorter text is another line",
         {{kInfo, "战斗中"}, {kInfo, "战斗中！"}, {kInfo, "战斗"}},
         {"[info] 战斗中", "[info] 战斗中！", "[info] 战斗"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testsupport::TempFolder folder;
        const std::string path = folder / "game.log";
        // Opening a file must also start a new run: the first case ends with the same line the
        // second begins with, and the second still expects it written in full.
        engine::Log::OpenFile(path);
        WriteAll(c.written);
        // Needed for cases that end inside a run, such as "twice", where no other line comes to
        // bring out the count.
        engine::Log::Flush();
        EXPECT_EQ(UntimedLines(path), c.file);
    }
}

TEST(LogFile, RepeatsNotYetToldReachTheFileWhenItClosesOrFlushes) {
    platform::testsupport::TempFolder folder;
    const std::string first = folder / "first.log";
    engine::Log::OpenFile(first);
    WriteAll({{kWarning, "后缀类型异常！", 4}});
    // The first warning is on disk without a flush, while its three repeats are still only
    // counted.
    EXPECT_EQ(UntimedLines(first), std::vector<std::string>{"[warning] 后缀类型异常！"})
        << "the repeats are told when the run ends";
    // Closing the first file must write the pending count there: four writes, so three repeats.
    engine::Log::OpenFile(folder / "second.log");
    EXPECT_EQ(UntimedLines(first),
              (std::vector<std::string>{"[warning] 后缀类型异常！", "[warning] (repeated 3 times)"}));

    // A run goes on in the new file: its first line is written there again.
    WriteAll({{kWarning, "后缀类型异常！", 2}});
    // Telling the repeats must clear the count, or the second flush would add another repeat line.
    engine::Log::Flush();
    engine::Log::Flush();  // nothing more to tell
    // Two writes since the switch give one repeat; the three from the first file must not carry
    // over.
    EXPECT_EQ(UntimedLines(folder / "second.log"),
              (std::vector<std::string>{"[warning] 后缀类型异常！", "[warning] (repeated once)"}));
}

TEST(LogFileDeathTest, RepeatsNotYetToldReachTheFileWhenTheProgramEnds) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "game.log";
    // The block runs in a child process. std::exit ends it without destroying the test's local
    // objects, so the folder survives for the parent to read, and with only info lines and no
    // flush the pending text must be written during normal exit.
    EXPECT_EXIT(
        {
            engine::Log::OpenFile(path);
            WriteAll({{kInfo, "开头"}, {kInfo, "这里需要隐藏Pet的相关所有组件", 30}});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Thirty writes in a row: the first in full, then 29 repeats.
    EXPECT_EQ(UntimedLines(path),
              (std::vector<std::string>{"[info] 开头", "[info] 这里需要隐藏Pet的相关所有组件",
                                        "[info] (repeated 29 times)"}));
}

TEST(LogFile, StderrGetsTheRepeatsOnceAtTheLevelItEchoes) {
    engine::Log::EchoToStderr(kWarning);
    ::testing::internal::CaptureStderr();
    // The info lines lie below the echo level, so neither they nor their repeat count may appear.
    // The error's count is told before the warning.
    WriteAll({{kError, "Failed to load texture: x", 3}, {kInfo, "开头", 2}, {kWarning, "慢", 1}});
    // The echo is process-wide, so it is switched off before later tests write.
    engine::Log::StopEcho();
    // Echoed lines carry the level but no time, so the text can be compared exactly.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[error] Failed to load texture: x\n[error] (repeated 2 times)\n[warning] 慢\n");
}

TEST(LogCapture, SeesEveryRepeatOfALineTheFileWritesOnce) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "game.log";
    engine::Log::OpenFile(path);
    // Receives lines before folding: 5 + 1 = 6 here, against three lines in the file.
    engine::LogCapture capture;
    WriteAll({{kInfo, "这里需要隐藏Pet的相关所有组件", 5}, {kInfo, "后缀类型异常！"}});
    EXPECT_EQ(capture.Count("这里需要隐藏Pet的相关所有组件"), 5u);
    EXPECT_EQ(capture.Lines().size(), 6u);
    engine::Log::Flush();
    EXPECT_EQ(UntimedLines(path).size(), 3u) << "the line, its repeats told, the other line";
}

TEST(LogFile, AWarningFlushesItselfAndEveryInfoLineBeforeIt) {
    platform::testsupport::TempFolder folder;
    const std::string path = folder / "game.log";
    engine::Log::OpenFile(path);
    // Lines that differ: a line repeated in a row is written once (below).
    for (int i = 0; i < 200; ++i)
        engine::Log::Info("这里需要隐藏Pet的相关所有组件 " + std::to_string(i % 2));
    // No Flush call follows: the warning alone must bring the 200 buffered info lines to the disk.
    engine::Log::Warning("Player data file does not exist. Creating new player data...");
    const std::string text = FileText(path);
    EXPECT_EQ(Count(text, "[info] 这里需要隐藏Pet的相关所有组件 "), 200u);
    EXPECT_NE(text.find("[warning] Player data file does not exist."), std::string::npos);
    // Comparing the last info line with the first warning shows that no info line was written
    // after it.
    EXPECT_LT(text.rfind("[info]"), text.find("[warning]")) << "lines keep their order";

    engine::Log::Info("第一行");
    // The same rule for an error, with a new info line waiting before it.
    engine::Log::Error("Failed to load texture: x");
    EXPECT_NE(FileText(path).find("[error] Failed to load texture: x"), std::string::npos);
    EXPECT_NE(FileText(path).find("[info] 第一行"), std::string::npos);
}

TEST(LogFile, InfoLinesStillInTheBufferReachTheFileWhenItCloses) {
    platform::testsupport::TempFolder folder;
    const std::string first = folder / "first.log";
    engine::Log::OpenFile(first);
    engine::Log::Info("开头");  // the first line after a quiet second is flushed at once
    // Alternating endings keep neighbouring lines different, so none are folded and all 50 can be
    // counted.
    for (int i = 0; i < 50; ++i)
        engine::Log::Info("战斗中 " + std::to_string(i % 2));
    engine::Log::OpenFile(folder / "second.log");  // the first file closes
    // No warning or flush came after these lines, so closing the file must have written whatever
    // was still buffered.
    EXPECT_EQ(Count(FileText(first), "[info] 战斗中 "), 50u);
}

}  // namespace
