/*
 * Runs file writes one at a time on a background thread. Callers add entries under mutex_ and wake
 * the thread, which runs the front one with the mutex released, then reports the outcome through
 * the waiting caller's promise or, for a failure nobody waits on, in failures_. Destruction blocks
 * until the queue is empty.
 */
#include "Platform/WriteBehind.h"

#include <algorithm>
#include <utility>

namespace platform {

WriteBehind::WriteBehind() : thread_([this] { Run(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteBehind::Queue(const std::string& path, Write write, std::string where) {
    Enqueue(Entry{path, std::move(write), std::move(where), Services::Current(), nullptr});
}

void WriteBehind::WriteNow(const std::string& path, Write write) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    Enqueue(Entry{path, std::move(write), std::string(), Services::Current(), std::move(done)});
    // get() rethrows what the write threw, so that failure never reaches failures_. Called from
    // inside a write, this would wait forever on its own thread.
    result.get();
}

void WriteBehind::Enqueue(Entry entry) {
    {
        std::lock_guard lock(mutex_);
        // A write someone waits on keeps its own place: its waiter must hear of that very write.
        const auto older = std::find_if(waiting_.begin(), waiting_.end(),
                                        [&](const Entry& e) { return e.path == entry.path && !e.done; });
        // With writes for a and b waiting, a new one for a takes the old one's place ahead of b,
        // and the old one never runs. A running write has already left the queue, so it is not
        // replaced.
        if (older != waiting_.end()) {
            *older = std::move(entry);
        } else {
            waiting_.push_back(std::move(entry));
        }
    }
    wake_.notify_one();
}

// Needs mutex_ held. writing_ keeps its path after the write ends, so it counts only while
// running_ is set.
bool WriteBehind::Busy(const std::string& path) const {
    if (running_ && writing_ == path) return true;
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Entry& e) { return e.path == path; });
}

bool WriteBehind::Idle() const {
    std::lock_guard lock(mutex_);
    return !running_ && waiting_.empty();
}

void WriteBehind::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return !Busy(path); });
}

void WriteBehind::WaitForAll() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return !running_ && waiting_.empty(); });
}

std::vector<WriteBehind::Failure> WriteBehind::TakeFailures() {
    std::lock_guard lock(mutex_);
    hasFailures_.store(false, std::memory_order_release);
    return std::exchange(failures_, {});
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
        // The end comes only once nothing waits: quitting must not lose a save.
        if (waiting_.empty()) return;
        Entry entry = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = entry.path;
        // Set under the same lock as the pop, so a waiter never finds the path neither queued nor
        // running.
        running_ = true;
        lock.unlock();

        std::exception_ptr error;
        {
            // The write sees the services its caller had when queueing it, not this thread's own.
            ServicesScope services(entry.services);
            try {
                entry.write();
            } catch (...) {
                error = std::current_exception();
            }
        }
        // The write's bytes go before the waiters hear of it.
        entry.write = nullptr;

        lock.lock();
        running_ = false;
        if (entry.done) {
            if (error) {
                entry.done->set_exception(error);
            } else {
                entry.done->set_value();
            }
        } else if (error) {
            failures_.push_back({std::move(entry.where), error});
            hasFailures_.store(true, std::memory_order_release);
        }
        finished_.notify_all();
    }
}

}  // namespace platform
