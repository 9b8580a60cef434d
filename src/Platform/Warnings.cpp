#include "Platform/Warnings.h"

#include <deque>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

namespace {

// Enough for every kind of warning the platform gives; a start that makes more drops the oldest.
constexpr std::size_t kKeptWarnings = 16;

struct Warnings {
    std::mutex mutex;
    WarningSink sink;
    std::deque<std::string> kept;
    std::set<std::string, std::less<>> given;
};

Warnings& State() {
    static Warnings warnings;
    return warnings;
}

}  // namespace

void Warn(std::string_view text) {
    Warnings& w = State();
    std::unique_lock lock(w.mutex);
    if (!w.sink) {
        if (w.kept.size() == kKeptWarnings) w.kept.pop_front();
        w.kept.emplace_back(text);
        return;
    }
    // Called outside the lock: the sink may itself take locks (the log's) that a writer holds.
    WarningSink sink = w.sink;
    lock.unlock();
    sink(text);
}

void WarnOnce(std::string_view key, std::string_view text) {
    {
        Warnings& w = State();
        std::lock_guard lock(w.mutex);
        if (!w.given.emplace(key).second) return;
    }
    Warn(text);
}

void SetWarningSink(WarningSink sink) {
    Warnings& w = State();
    std::deque<std::string> kept;
    WarningSink installed;
    {
        std::lock_guard lock(w.mutex);
        w.sink = std::move(sink);
        installed = w.sink;
        if (installed) kept.swap(w.kept);
    }
    for (const std::string& text : kept)
        installed(text);
}

}  // namespace platform
