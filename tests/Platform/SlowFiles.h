#pragma once
// A file layer for tests of writes on another thread: the system's calls, with every sync made as
// slow as a slow disk makes it or failed by a table of which syncs fail, and every write of bytes
// held back until the test lets it through. It records which files its renames replaced, in order.
// All of it may be used from the writer's thread and the test's at once.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FileLayer.h"

namespace platform::testsupport {

class SlowFiles : public FileLayer {
public:
    explicit SlowFiles(std::chrono::milliseconds syncTime = {}) : syncTime_(syncTime) {}

    // Each sync takes this long from now on.
    void SetSyncTime(std::chrono::milliseconds time) {
        std::lock_guard lock(mutex_);
        syncTime_ = time;
    }
    // The syncs counted from now (1 is the next) that fail, and with which error.
    void FailSyncs(std::map<int, int> errorsByCall) {
        std::lock_guard lock(mutex_);
        failing_ = std::move(errorsByCall);
        syncsSince_ = 0;
    }
    // Every write of bytes from now waits, before a byte is written, until LetWritesThrough().
    void HoldWrites() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void LetWritesThrough() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        changed_.notify_all();
    }
    // Waits until a write is held: a durable write is then under way, its bytes not yet written.
    void AwaitHeldWrite() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ > 0; });
    }
    // The targets of the renames so far: the files each finished write replaced, in order.
    std::vector<std::string> Replaced() const {
        std::lock_guard lock(mutex_);
        return replaced_;
    }
    // The thread of the last sync.
    std::thread::id SyncThread() const {
        std::lock_guard lock(mutex_);
        return syncThread_;
    }

    ssize_t Write(int fd, const void* data, std::size_t size) override {
        {
            std::unique_lock lock(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !holding_; });
            --held_;
        }
        return FileLayer::Write(fd, data, size);
    }
    int Sync(int fd) override {
        std::chrono::milliseconds time;
        int error = 0;
        {
            std::lock_guard lock(mutex_);
            syncThread_ = std::this_thread::get_id();
            time = syncTime_;
            if (const auto it = failing_.find(++syncsSince_); it != failing_.end()) error = it->second;
        }
        if (time.count() > 0) std::this_thread::sleep_for(time);
        if (error) {
            errno = error;
            return -1;
        }
        return FileLayer::Sync(fd);
    }
    int Rename(const std::string& from, const std::string& to) override {
        const int result = FileLayer::Rename(from, to);
        if (result == 0) {
            std::lock_guard lock(mutex_);
            replaced_.push_back(to);
        }
        return result;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::milliseconds syncTime_;
    std::map<int, int> failing_;
    int syncsSince_ = 0;
    bool holding_ = false;
    int held_ = 0;
    std::vector<std::string> replaced_;
    std::thread::id syncThread_;
};

}  // namespace platform::testsupport
