#pragma once
// Another process that takes a data folder's lock and holds it until it is killed: by Release(), or
// when the holder object ends.
#include <csignal>
#include <stdexcept>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/FolderLock.h"

namespace platform::testsupport {

class LockHolder {
public:
    // Returns once the other process holds the lock.
    explicit LockHolder(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("cannot make a pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            FolderLock held(folder);
            const char done = 1;
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &done, 1);
            for (;;)
                ::pause();
        }
        char done = 0;
        const ssize_t got = ::read(ready[0], &done, 1);
        ::close(ready[0]);
        ::close(ready[1]);
        if (got != 1) {
            Release();
            throw std::runtime_error("the holder did not take the lock");
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { Release(); }

    pid_t Pid() const { return pid_; }
    // Kills the holder, however it would have ended, and waits until it is gone.
    void Release() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace platform::testsupport
