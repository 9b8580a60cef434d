/*
 * Captures the thread's state on construction and reinstates it on destruction, in reverse order
 * of capture.
 */
#include "Engine/WorldScope.h"

#include <functional>
#include <vector>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Platform/Clock.h"

namespace engine {

// The member initializers do the capturing, so constructing a Saved takes the whole snapshot.
struct WorldScope::Saved {
    RandomStreams random = Random::Snapshot();
    Settings settings = Settings::Current();
    FolderChoice folders = Folders::Snapshot();
    std::function<platform::DateTime()> clock = platform::Clock::Source();
    // Borrowed, like the loops below: the targets must outlive the scope.
    const SceneCatalog* catalog = Scenes::Catalog();
    std::vector<GameLoop*> loops = GameLoop::Stack();
};

WorldScope::WorldScope() : saved_(std::make_unique<Saved>()) {}

WorldScope::~WorldScope() {
    Saved& s = *saved_;
    GameLoop::RestoreStack(std::move(s.loops));
    Scenes::SetCatalog(s.catalog);
    // Empty means the system clock; a counting source comes back as a function still reading its
    // counter.
    if (s.clock) {
        platform::Clock::SetSource(std::move(s.clock));
    } else {
        platform::Clock::ResetSource();
    }
    Folders::Restore(std::move(s.folders));
    Settings::Install(std::move(s.settings));
    Random::Restore(s.random);
}

}  // namespace engine
