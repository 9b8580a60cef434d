#pragma once
// Each thread is one game world: every static record keeps its state in a thread-local slot built
// lazily on first use. Reset() drops them all, so the next use of each record runs its set-up again
// (tests and tools start from a clean world this way).
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// The current world of this thread; a record built for an older one is stale.
inline thread_local std::uint64_t tWorldGeneration = 1;
}  // namespace detail

class GameWorld {
public:
    static void Reset() { ++detail::tWorldGeneration; }
    static std::uint64_t Generation() { return detail::tWorldGeneration; }
};

namespace detail {
template <class State>
struct WorldSlot {
    std::unique_ptr<State> state;
    std::uint64_t builtFor = 0;  // the world it was built for; 0 while building or never built
    bool building = false;
};
template <class State>
WorldSlot<State>& SlotOf() {
    thread_local WorldSlot<State> slot;
    return slot;
}

// The slow path of WorldState, out of line: a record is read far more often than it is built.
template <class State>
[[gnu::noinline]] State& BuildWorldState(WorldSlot<State>& slot, void (*setup)(State&)) {
    if (slot.building) return *slot.state;
    slot.state = std::make_unique<State>();
    slot.builtFor = 0;
    slot.building = true;
    try {
        setup(*slot.state);
    } catch (...) {
        slot.state.reset();
        slot.building = false;
        throw;
    }
    slot.building = false;
    slot.builtFor = GameWorld::Generation();
    return *slot.state;
}
}  // namespace detail

// The state of one static record in the current world, built by `setup` on first use. A set-up that
// reaches back into its own record gets the half-built state, as a static initialiser would. The
// record counts as built only once its set-up has returned: a set-up that throws leaves nothing
// behind, and the next use runs it again (and throws again, if the fault is still there).
template <class State>
State& WorldState(void (*setup)(State&)) {
    detail::WorldSlot<State>& slot = detail::SlotOf<State>();
    // Built for this world (never 0, the mark of a set-up still running): the record as it stands.
    if (slot.builtFor == GameWorld::Generation()) [[likely]]
        return *slot.state;
    return detail::BuildWorldState(slot, setup);
}

// Whether the record of this state has been built, whole, in the current world; never builds it.
template <class State>
bool IsWorldStateBuilt() {
    const detail::WorldSlot<State>& slot = detail::SlotOf<State>();
    return slot.state && !slot.building && slot.builtFor == GameWorld::Generation();
}

}  // namespace engine
