#pragma once
// The pieces of a game world that live per thread: the random streams, the settings, the folders,
// the local clock's source, the scene catalog and the stack of game loops. A scope notes what the
// thread has when it begins and puts all of it back when it ends, so a host that sets up a world and
// fails half-way (or ends) leaves the thread as it found it, with no undo written by hand.
#include <memory>

namespace engine {

class WorldScope {
public:
    WorldScope();
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace engine
