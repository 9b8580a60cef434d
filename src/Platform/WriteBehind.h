#pragma once
// Durable writes put off to one thread of their own, so that a slow disk (an fsync may take tens of
// milliseconds) never holds up the thread that asks for them. The writes run one at a time in the order
// they were queued. A write queued for a file whose earlier write is still waiting takes that write's
// place in the queue: the file goes straight to the newer content, which the older would only have
// preceded, and no later than the older would have been written.
//
// Each write runs under the platform services that were in place on the queuing thread when it was
// queued (a copy of them), so the world's file layer and write hooks apply on the writer's thread
// as well; the file layer must then bear calls from both threads (the system's does). A write that
// throws is kept, with the name its queuer gave for where it came from, until the owner takes it to
// report it on its own thread. One thread queues and waits; the writer's thread only writes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Services.h"

namespace platform {

class WriteBehind {
public:
    using Write = std::function<void()>;
    struct Failure {
        std::string where;  // what the queuer said the write came from
        std::exception_ptr error;
    };

    WriteBehind();
    // Runs every write still waiting, then ends the thread.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues `write` of the file at `path`, replacing the write of that file still waiting, if any.
    // Its failure is kept under `where`.
    void Queue(const std::string& path, Write write, std::string where);
    // Queues `write` as Queue does and waits until it has run; its failure is thrown here, not kept.
    void WriteNow(const std::string& path, Write write);
    // Waits until no write of `path` is waiting or running.
    void WaitFor(const std::string& path);
    // Waits until no write is waiting or running.
    void WaitForAll();
    // The failures kept since the last call, oldest first.
    std::vector<Failure> TakeFailures();
    // Whether a failure is kept: cheap enough to ask every frame.
    bool HasFailures() const { return hasFailures_.load(std::memory_order_acquire); }
    // Whether no write is waiting or running.
    bool Idle() const;

private:
    struct Entry {
        std::string path;
        Write write;
        std::string where;
        Services services;
        // Set for a write someone waits on: it gets the failure instead of the kept list.
        std::shared_ptr<std::promise<void>> done;
    };
    void Enqueue(Entry entry);
    bool Busy(const std::string& path) const;  // under mutex_
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the writer: a write was queued, or the end came
    std::condition_variable finished_;  // the waiters: a write ran
    std::deque<Entry> waiting_;
    std::string writing_;  // the path of the write running
    bool running_ = false;
    bool ending_ = false;
    std::vector<Failure> failures_;
    std::atomic<bool> hasFailures_{false};
    std::thread thread_;  // last: started once everything it uses is there
};

}  // namespace platform
