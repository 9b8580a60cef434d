#pragma once
// What the platform serves one game world with: the clock the game believes, the file layer its files
// go through, and a test's hooks into the durable write. The engine's World owns one and puts it in
// place on its thread while it lives; the platform cannot see the World, so this is where the
// platform's calls find it. A thread with none in place reads the system's clock and files.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Clock.h"

namespace platform {

class FileLayer;

// Where Clock::Now() comes from: a function, a base time and a counter of seconds (a game loop's
// virtual time), or neither (the system clock).
struct ClockSource {
    std::function<DateTime()> function;
    DateTime base;
    const double* elapsedSeconds = nullptr;
};

// Lets a test break a durable write at the moment a crash would hurt most.
struct WriteHooks {
    // Called after the temp file is complete and synced (and the backup kept), just before it is
    // renamed over the target; it receives the temp file's path. Throwing aborts the write.
    std::function<void(const std::string& tempPath)> beforeRename;
};

class Services {
public:
    FileLayer* files = nullptr;  // nullptr: the system's calls
    ClockSource clock;
    WriteHooks writeHooks;

    // The services in place on this thread, or the system's (which nothing may change) when none is.
    static const Services& Current() {
        const Services* installed = tInstalled;
        return installed ? *installed : System();
    }
    // The services in place, to change; throws std::logic_error naming `what` when none is.
    static Services& Installed(const char* what);

private:
    friend class ServicesScope;
    static const Services& System();
    // Constant-initialised, so every file reads it without a call.
    static inline thread_local Services* tInstalled = nullptr;
};

// Puts `services` in place on this thread for the scope's life, then the ones before.
class ServicesScope {
public:
    explicit ServicesScope(Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Services* previous_;
};

}  // namespace platform
