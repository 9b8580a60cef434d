#pragma once
// The debug log: three levels, never shown to the player. Lines go to the log file of the data
// folder when one is open, and to every LogCapture alive in the writing thread's world (tests, the
// headless driver's expect-log). The file and stderr get a line repeated in a row once, followed by
// "(repeated N times)" when another line comes or the log closes; captures get every line.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every line to this file from now on (the folder must exist). Throws on failure.
    static void OpenFile(const std::string& path);
    // Copies lines of at least this level to stderr (the command-line tools use it for errors).
    static void EchoToStderr(LogLevel minimum);
    static void StopEcho();
    // Tells the repeats of the last line and puts what waits on the disk (both happen by themselves
    // when the program ends).
    static void Flush();
};

// Records the lines written in the world it is made in for as long as it lives (which must be no
// longer than the world's); captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Lines since the previous call (or since the capture began).
    std::vector<LogLine> TakeNew();
    bool Contains(std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();

    void Append(LogLine line) { lines_.push_back(std::move(line)); }

private:
    World* world_;
    std::vector<LogLine> lines_;
    std::size_t taken_ = 0;
};

}  // namespace engine
