/*
 * A per-thread counter that starts at 1; each reset raises it.
 */
#include "Engine/GameWorld.h"

namespace engine {

namespace {
thread_local std::uint64_t tGeneration = 1;
}

void GameWorld::Reset() {
    ++tGeneration;
}

std::uint64_t GameWorld::Generation() {
    return tGeneration;
}

}  // namespace engine
