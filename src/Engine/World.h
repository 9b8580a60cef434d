#pragma once
// One game world: everything a thread of play owns. Its random streams, settings, folders, clock and
// file layer (the platform's services), scene catalog, the layouts it keeps and the controls of the
// scenes it left, the game loop it runs and makes scenes for, the state of every static record
// (built on first use, by a type-indexed table), the errors its callbacks caught, its log captures and
// texture requests, the caches it is allowed to keep, and in real-time play the thread that writes
// its saves. Making a World puts it in place on the calling thread (over the one there, if any);
// destroying it waits for its saves, destroys all of that and puts the one before back. Hosts, test
// fixtures, benches, fuzz harnesses and every simulated hero make one, and the static records keep
// the names the game uses by reaching it through World::Current().
//
// What stays thread_local outside a world, and why:
//   World::tCurrent (here) and platform::Services (Platform/Services.h): where a thread's code finds
//     its world; the platform cannot see this class, so the world puts its services there.
//   platform::Clock's remembered zone offsets (Clock.cpp): a cache of the process's time zone, the
//     same for every world; kept per thread so that asking costs no lock.
//   platform's temp-file name digits (Files.cpp): random names nobody reads, in no world's streams.
//   engine's block store (BlockStore.cpp): the free lists of an allocator, memory rather than state
//     (a block may go back on another thread than the one that took it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class FileLayer;
class MemoryFolder;
class Services;
class ServicesScope;
class WriteBehind;
}  // namespace platform

namespace engine {

class GameLoop;
class LayoutCache;
class LogCapture;
class Scene;
class SceneCatalog;
class SceneRecycler;
class Settings;
class TextureRequest;
struct CompiledLayout;
struct FolderChoice;
struct FrameClock;
struct LoopSettings;
struct RandomStreams;

namespace detail {
// Each record's state type has an index into a world's table, from 1 up to below this.
inline constexpr std::size_t kMostWorldStates = 128;
std::size_t NewWorldStateIndex();
template <class State>
std::size_t WorldStateIndexOnce() {
    static const std::size_t index = NewWorldStateIndex();
    return index;
}
// The same index read without a guard: given out while the program starts.
template <class State>
inline const std::size_t kWorldStateIndex = WorldStateIndexOnce<State>();
}  // namespace detail

struct WorldOptions {
    // The world's folders; each one not given is the game's default (Folders::Default…).
    std::optional<std::string> dataFolder;
    std::optional<std::string> settingsFile;
    std::optional<std::string> assetFolder;
    // Seeds every random stream; without one, a seed from the system's random device.
    std::optional<std::uint64_t> seed;
    // The data folder (which must then be given, as an absolute path) is held in memory: a world
    // whose files nobody looks at afterwards, the simulator's heroes.
    bool dataInMemory = false;
    // Another file layer for the world's files (a test's failing disk); the caller keeps it alive.
    platform::FileLayer* files = nullptr;
    // Saves reach the disk on a writer thread of the world's own (Writer()), in the order they were
    // made, so a slow disk never holds up a frame: real-time play in a window. Off, each save is on
    // disk before the call that made it returns. Not with dataInMemory, whose folder one thread uses.
    bool writeBehind = false;
    // The world's log lines reach only its own captures, not the process's log file or stderr: a
    // world that plays hours behind the player's back (their time away) would bury the lines of
    // the game they are playing.
    bool quietLog = false;

    // The caches the world may keep. The game keeps all but the layouts; the simulator, which opens
    // screens thousands of times an hour, keeps those too; a test that is about building asks for
    // fresh scenes.
    bool keepLayouts = false;    // each layout file read once; else every opening reads it again
    bool reuseControls = true;   // a screen opened again changes the controls of its last opening
    bool keepSaveTexts = true;   // a save copies the text of what is unchanged since the last save
    bool keepSaveReader = true;  // a load keeps its parser's buffers, and the skills it read, for the next
};

// What the callbacks of a world caught (Errors.h).
struct CallbackErrors {
    std::uint64_t count = 0;
    std::string last;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this thread; throws std::logic_error when there is none.
    static World& Current() {
        World* world = tCurrent;
        if (!world) [[unlikely]]
            NoWorld();
        return *world;
    }
    // The same, or nullptr.
    static World* Find() { return tCurrent; }

    const WorldOptions& Options() const { return options_; }

    RandomStreams& Streams() { return *streams_; }
    Settings& SettingsInUse() { return *settings_; }
    FolderChoice& Paths() { return *paths_; }
    platform::Services& Platform() { return *platform_; }
    SceneCatalog& Catalog() { return *catalog_; }
    const SceneCatalog& Catalog() const { return *catalog_; }
    // The game loops alive on this thread, oldest first; the newest is the current one.
    std::vector<GameLoop*>& Loops() { return loops_; }

    // The world's own game loop, which makes the world's scenes (MakeScene): scene N from the layout
    // file the catalog names for it, or from what `source` gives for N (a test's own layouts). It ends
    // the loop the world made before, if any. The world must be the current one.
    using LayoutSource = std::function<std::shared_ptr<const CompiledLayout>(int number)>;
    GameLoop& StartLoop(const LoopSettings& settings, LayoutSource source = nullptr);
    // The loop StartLoop made, or nullptr.
    GameLoop* Loop() { return loop_.get(); }
    // Ends that loop and its scene, and lets go of the controls kept from the scenes it left.
    void EndLoop();
    // A scene of the compiled layout, made as the world's options say: its pictures as compiled when
    // the world keeps its layouts, on the controls of the last scene of its number left when it reuses
    // controls.
    std::unique_ptr<Scene> MakeScene(const CompiledLayout& layout, const FrameClock& clock);
    // The compiled layouts of the world's files, kept when the options say so.
    LayoutCache& Layouts() { return *layouts_; }
    // The controls of the scenes the world's loop left, for their next openings.
    SceneRecycler& Recycler() { return *recycler_; }
    CallbackErrors& Errors() { return errors_; }
    const CallbackErrors& Errors() const { return errors_; }
    // The thread that writes the world's saves, under WorldOptions::writeBehind; nullptr otherwise.
    platform::WriteBehind* Writer() { return writer_.get(); }
    // Reports each write the writer failed as a callback error (Errors.h), under the name of the
    // callback that saved. The world's loop does it at the start of every frame.
    void ReportFailedWrites();
    // Waits until every save made is written, then reports the failures.
    void FinishWrites();
    std::vector<LogCapture*>& LogCaptures() { return captures_; }
    std::vector<std::shared_ptr<TextureRequest>>& PendingTextures() { return textures_; }

    // The state of one static record, built by `setup` on first use (see WorldState below).
    template <class State>
    State& StateOf(void (*setup)(State&));
    template <class State>
    bool HasBuilt() const;

private:
    // A record's state, and whether its set-up is still running (it then counts as not built).
    struct StateSlot {
        void* state = nullptr;
        void (*destroy)(void*) = nullptr;
        bool building = false;
    };
    [[noreturn]] static void NoWorld();

    template <class State>
    [[gnu::noinline]] State& BuildState(void (*setup)(State&));
    StateSlot& SlotAt(std::size_t index);
    void Built(std::size_t index, void* state);

    WorldOptions options_;
    World* previous_;
    // Taken apart by hand, in the order the destructor gives, while the world is still current.
    std::unique_ptr<platform::MemoryFolder> memory_;
    std::unique_ptr<platform::Services> platform_;
    std::unique_ptr<platform::ServicesScope> installed_;
    std::unique_ptr<platform::WriteBehind> writer_;
    std::unique_ptr<RandomStreams> streams_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<FolderChoice> paths_;
    std::unique_ptr<SceneCatalog> catalog_;
    std::vector<GameLoop*> loops_;
    std::unique_ptr<LayoutCache> layouts_;
    std::unique_ptr<SceneRecycler> recycler_;
    std::unique_ptr<GameLoop> loop_;
    CallbackErrors errors_;
    std::vector<LogCapture*> captures_;
    std::vector<std::shared_ptr<TextureRequest>> textures_;
    std::vector<StateSlot> states_;
    // The states built whole, by index: the one load a record's use makes. Index 0 stands for no
    // record, so a use before the indices are given out finds nothing and takes the slow path.
    void* ready_[detail::kMostWorldStates] = {};
    std::vector<std::size_t> builtOrder_;  // destroyed last first

    // Constant-initialised, so the records' fast path reads it without a call.
    static inline thread_local World* tCurrent = nullptr;
};

// ---- record states -------------------------------------------------------------------------

// The state of one static record in the current world, built by `setup` on first use. A set-up that
// reaches back into its own record gets the half-built state, as a static initialiser would. The
// record counts as built only once its set-up has returned: a set-up that throws leaves nothing
// behind, and the next use runs it again (and throws again, if the fault is still there).
template <class State>
State& WorldState(void (*setup)(State&)) {
    return World::Current().StateOf<State>(setup);
}

// Whether the record of this state has been built, whole, in the current world; never builds it.
template <class State>
bool IsWorldStateBuilt() {
    const World* world = World::Find();
    return world && world->HasBuilt<State>();
}

template <class State>
State& World::StateOf(void (*setup)(State&)) {
    if (void* state = ready_[detail::kWorldStateIndex<State>]) [[likely]]
        return *static_cast<State*>(state);
    return BuildState<State>(setup);
}

template <class State>
bool World::HasBuilt() const {
    return ready_[detail::WorldStateIndexOnce<State>()] != nullptr;
}

template <class State>
State& World::BuildState(void (*setup)(State&)) {
    const std::size_t index = detail::WorldStateIndexOnce<State>();
    StateSlot& slot = SlotAt(index);
    if (slot.building) return *static_cast<State*>(slot.state);
    auto state = std::make_unique<State>();
    slot.state = state.get();
    slot.destroy = [](void* p) { delete static_cast<State*>(p); };
    slot.building = true;
    try {
        setup(*state);
    } catch (...) {
        // The table may have grown under a set-up that built other records.
        StateSlot& failed = SlotAt(index);
        failed.state = nullptr;
        failed.building = false;
        throw;
    }
    SlotAt(index).building = false;
    Built(index, state.get());
    return *state.release();
}

}  // namespace engine
