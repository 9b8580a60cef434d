#pragma once
// Runs a call in a child process that a watchdog alarm ends: a call that hangs (a FIFO opened for
// reading) or crashes (a recursion that runs out of stack) then fails the test instead of stopping
// it. The bound is generous: it catches hangs, it times nothing.
#include <csignal>
#include <functional>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testsupport {

struct ChildOutcome {
    bool finished = false;  // exited by itself, neither killed by the alarm nor crashed
    int signal = 0;         // the signal that ended it otherwise (SIGALRM: the watchdog)
    std::string text;       // what the call returned
};

inline constexpr unsigned kWatchdogSeconds = 10;

// `call` runs in a fork of this process, whose world and files it shares as they were; its
// result travels back through a pipe.
inline ChildOutcome RunWatched(const std::function<std::string()>& call) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kWatchdogSeconds);
        std::string text;
        try {
            text = call();
        } catch (...) {
            text = "(threw something that is no std::exception)";
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(channel[1], text.data() + done, text.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got <= 0) break;
        outcome.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.finished = WIFEXITED(status);
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

}  // namespace platform::testsupport
