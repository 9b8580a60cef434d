#pragma once
// One game world on this thread, set up the way every host needs it: folders, settings, log file,
// world seed, clock, the scene catalog of the asset folder, and the world's game loop, which makes
// scenes from their layouts. The host's World owns all of it; destroying the host puts the thread back
// as it was.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Platform/Clock.h"

namespace engine {
class GameLoop;
class SceneCatalog;
}  // namespace engine

namespace platform {
class FileLayer;
class FolderLock;
}  // namespace platform

namespace host {

struct HostOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> configFile;
    std::optional<std::string> assetsDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> today;  // YYYY-MM-DD: the local date the game believes it is
    // The local clock starts at this moment and follows the loop's virtual time (over `today`).
    std::optional<platform::DateTime> clockStart;
    std::optional<int> scene;   // the scene to start in (default: the start scene 0)
    bool virtualClock = false;  // the local clock follows the loop's virtual time (headless)
    double maxFrameTime = 0;    // see engine::LoopSettings
    // The log file is one for the whole process; a host of many worlds at once (the simulator)
    // writes none.
    bool logFile = true;
    // Its lines reach only its own captures (engine::WorldOptions::quietLog).
    bool quietLog = false;
    // These settings instead of the settings file's; they are saved, if ever, to `configFile`.
    std::optional<engine::Settings> settings;
    // Read each layout file once and keep its pictures as first resolved (a host that switches scenes
    // thousands of times: the simulator); see engine::WorldOptions::keepLayouts. Otherwise every switch
    // reads the file and its pictures again. Either way a file's bytes are compiled once per process.
    bool cacheLayouts = false;
    // The data folder (an absolute path, then) is held in memory: the simulator's heroes.
    bool dataInMemory = false;
    // A screen opened again changes the controls of its last opening instead of making new ones, as
    // the game does; off, every opening builds them afresh (tests about building).
    bool reuseControls = true;
    // Saves reach the disk on a writer thread of the world's (engine::WorldOptions::writeBehind), so
    // a slow disk never drops a frame: real-time play in a window. Headless runs, screenshots,
    // tools and the simulator write each save before the call that made it returns.
    bool writeBehind = false;
    // Another file layer for the world's files (a test's slow or failing disk); the caller keeps it
    // alive for the host's life.
    platform::FileLayer* files = nullptr;
};

class GameHost {
public:
    // Throws std::runtime_error with a message for the player (bad option, unreadable settings, …);
    // platform::FolderLockError when another game process uses the data folder.
    explicit GameHost(const HostOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    engine::World& World() { return world_; }
    engine::GameLoop& Loop() { return *loop_; }
    const engine::SceneCatalog& Catalog() const { return world_.Catalog(); }

private:
    // Declared first, so it ends last, with the loop it owns. The destructor ends the loop and waits
    // for the world's writer first, while the folder is still locked.
    engine::World world_;
    std::unique_ptr<platform::FolderLock> lock_;  // held for the host's whole life
    engine::GameLoop* loop_ = nullptr;            // the world's
};

// Makes the game, and the demo screen, known to the engine (once per process).
void RegisterEverything();

// The folders of a command-line tool that needs a game world but no game loop.
struct ToolOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> configFile;
    std::optional<std::string> assetsDir;
};

// A world on this thread with the folders and settings the game itself would have, for as long as
// the tool runs.
std::unique_ptr<engine::World> MakeToolWorld(const ToolOptions& options);

}  // namespace host
