#include "Engine/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "Engine/World.h"
#include "Platform/Files.h"
#include "Platform/Warnings.h"

namespace engine {

namespace {

// Warnings and errors reach the disk at once, with every line before them. Info lines are flushed at
// most once a second (by the first info line a second after the last flush), or with the next warning,
// or when the file closes: a screen may write one every frame (the fight does), and a disk write per
// frame costs more than the rest of the frame.
constexpr std::chrono::seconds kInfoFlushInterval{1};
constexpr std::size_t kLogFileBytes = 4 * 1024 * 1024;

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Every member but `active` is used with the mutex held.
struct Sinks {
    // Whether a file is open or lines are echoed: most worlds of a simulation have neither, and the
    // line a fight writes every frame then costs no lock shared by every thread.
    std::atomic<bool> active{false};
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> file;
    std::chrono::steady_clock::time_point lastFlush;
    bool echo = false;
    LogLevel echoMinimum = LogLevel::Error;
    // The last line written out and how many times it came again since: the fight writes one line
    // every frame, which would otherwise fill the capped file within minutes and push out the lines
    // that tell what went wrong.
    bool anyWritten = false;
    LogLine last{LogLevel::Info, {}};
    std::uint64_t repeats = 0;

    // The program ends: the repeats still untold go out before the file closes.
    ~Sinks() {
        std::lock_guard lock(mutex);
        TellRepeats();
    }

    void Emit(LogLevel level, std::string_view text) {
        if (file) {
            file->log(ToSpd(level), "{}", text);
            FlushIfDue(level);
        }
        if (echo && level >= echoMinimum)
            fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                    text.data());
    }
    // Warnings and errors flush themselves (the logger's flush_on); an info line, written or counted,
    // flushes what waits once the last flush is a second old.
    void FlushIfDue(LogLevel level) {
        if (!file || level != LogLevel::Info) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastFlush < kInfoFlushInterval) return;
        lastFlush = now;
        file->flush();
    }
    // At the same level as the line repeated, so it goes where that line went.
    void TellRepeats() {
        if (repeats > 0)
            Emit(last.level, repeats == 1 ? std::string("(repeated once)")
                                          : "(repeated " + std::to_string(repeats) + " times)");
        repeats = 0;
        anyWritten = false;
    }
};

Sinks& GetSinks() {
    static Sinks sinks;
    return sinks;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (World* world = World::Find()) {
        for (LogCapture* capture : world->LogCaptures())
            capture->Append(LogLine{level, std::string(text)});
        if (world->Options().quietLog) return;
    }
    Sinks& sinks = GetSinks();
    if (!sinks.active.load(std::memory_order_acquire)) return;
    std::lock_guard lock(sinks.mutex);
    if (sinks.anyWritten && sinks.last.level == level && sinks.last.text == text) {
        ++sinks.repeats;
        sinks.FlushIfDue(level);
        return;
    }
    sinks.TellRepeats();
    sinks.Emit(level, text);
    sinks.anyWritten = true;
    sinks.last.level = level;
    sinks.last.text.assign(text);
}

void Log::Flush() {
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.TellRepeats();
    if (sinks.file) sinks.file->flush();
}

void Log::OpenFile(const std::string& path) {
    // The log library opens the file itself and would wait on a FIFO for ever, or write into a device.
    platform::RefuseUnlessRegularOrAbsent(path, "open the log");
    // What the platform notices on its own (a file system without locks or modes) goes to this log,
    // the warnings from before it was open first.
    platform::SetWarningSink([](std::string_view text) { Log::Warning(text); });
    // Some screens write a line every frame, so the file is capped: past the size it moves to
    // "<name>.1" (one older file kept) and starts again.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kLogFileBytes, 1);
    auto logger = std::make_shared<spdlog::logger>("gloomhold", sink);
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.TellRepeats();  // to the file that closes
    sinks.file = std::move(logger);
    sinks.active.store(true, std::memory_order_release);
}

void Log::EchoToStderr(LogLevel minimum) {
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.TellRepeats();
    sinks.echo = true;
    sinks.echoMinimum = minimum;
    sinks.active.store(true, std::memory_order_release);
}

void Log::StopEcho() {
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.TellRepeats();
    sinks.echo = false;
    sinks.active.store(sinks.file != nullptr, std::memory_order_release);
}

LogCapture::LogCapture() : world_(&World::Current()) {
    world_->LogCaptures().push_back(this);
}

LogCapture::~LogCapture() {
    std::erase(world_->LogCaptures(), this);
}

std::vector<LogLine> LogCapture::TakeNew() {
    std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

std::size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    lines_.clear();
    taken_ = 0;
}

}  // namespace engine
