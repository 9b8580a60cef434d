#pragma once
// Each thread is one game world: every static record keeps its state in a thread-local slot built
// lazily on first use. Reset() drops them all, so the next use of each record runs its set-up again
// (tests and tools start from a clean world this way).
#include <cstdint>
#include <memory>

namespace engine {

class GameWorld {
public:
    static void Reset();
    static std::uint64_t Generation();
};

// The state of one static record in the current world. The state object is stored before `setup`
// runs, so a set-up that reaches back into its own record sees the half-built state, as a static
// initialiser would.
template <class State>
State& WorldState(void (*setup)(State&)) {
    thread_local std::unique_ptr<State> state;
    thread_local std::uint64_t builtFor = 0;
    if (!state || builtFor != GameWorld::Generation()) {
        state = std::make_unique<State>();
        builtFor = GameWorld::Generation();
        setup(*state);
    }
    return *state;
}

}  // namespace engine
