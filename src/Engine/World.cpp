#include "Engine/World.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "Engine/Errors.h"
#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/LayoutCache.h"
#include "Engine/Random.h"
#include "Engine/SceneRecycler.h"
#include "Engine/Settings.h"
#include "Engine/Texture.h"
#include "Platform/MemoryFolder.h"
#include "Platform/Services.h"
#include "Platform/WriteBehind.h"

namespace engine {

namespace {

std::uint64_t DeviceSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), previous_(tCurrent) {
    if (options_.dataInMemory) {
        if (!options_.dataFolder || options_.dataFolder->empty() || options_.dataFolder->front() != '/')
            throw std::invalid_argument("a data folder held in memory needs an absolute path");
        memory_ = std::make_unique<platform::MemoryFolder>(*options_.dataFolder);
    }
    if (options_.dataInMemory && options_.writeBehind)
        throw std::invalid_argument("a data folder held in memory is written on the world's own thread only");
    platform_ = std::make_unique<platform::Services>();
    platform_->files = memory_ ? memory_.get() : options_.files;
    streams_ = std::make_unique<RandomStreams>();
    streams_->Reseed(options_.seed ? *options_.seed : DeviceSeed());
    settings_ = std::make_unique<Settings>();
    paths_ = std::make_unique<FolderChoice>(
        FolderChoice{options_.dataFolder, options_.assetFolder, options_.settingsFile});
    catalog_ = std::make_unique<SceneCatalog>();
    layouts_ = std::make_unique<LayoutCache>(options_.keepLayouts);
    recycler_ = std::make_unique<SceneRecycler>();
    installed_ = std::make_unique<platform::ServicesScope>(*platform_);
    if (options_.writeBehind) writer_ = std::make_unique<platform::WriteBehind>();
    tCurrent = this;
}

World::~World() {
    // Everything goes while the world is still the current one: a record or a control being destroyed
    // may ask for its world (a control tells the game loop it is gone).
    // The loop and the scenes it left go first: a screen ending may still use the records.
    EndLoop();
    // Its last saves are written, and their failures told, while the records and the log captures
    // that hear of them are still there.
    FinishWrites();
    // Records go last built first, and one that a destructor builds again goes too.
    while (!builtOrder_.empty()) {
        const std::size_t index = builtOrder_.back();
        builtOrder_.pop_back();
        StateSlot& slot = states_[index];
        void* state = slot.state;
        slot.state = nullptr;
        ready_[index] = nullptr;
        if (state) slot.destroy(state);
    }
    states_.clear();
    // A record's destructor may have saved too; the writer goes before the file layer it writes through.
    if (writer_) {
        FinishWrites();
        writer_.reset();
    }
    textures_.clear();
    recycler_.reset();
    layouts_.reset();
    catalog_.reset();
    settings_.reset();
    paths_.reset();
    streams_.reset();
    installed_.reset();
    platform_.reset();
    memory_.reset();
    // Worlds nest like scopes; one destroyed out of turn leaves the newer one in place.
    if (tCurrent == this) tCurrent = previous_;
}

GameLoop& World::StartLoop(const LoopSettings& settings, LayoutSource source) {
    if (tCurrent != this) throw std::logic_error("a world starts its loop only while it is the current one");
    EndLoop();
    GameLoop::SceneFactory make = [this, source = std::move(source)](int number, const FrameClock& clock) {
        if (source) return MakeScene(*source(number), clock);
        const std::string* path = catalog_->PathOf(number);
        if (!path) throw DataError("there is no scene " + std::to_string(number));
        LayoutContext context;
        context.assetFolder = Folders::Assets();
        return MakeScene(*layouts_->Compiled(*path, context), clock);
    };
    GameLoop::SceneLeft left;
    if (options_.reuseControls)
        left = [this](std::unique_ptr<Scene> scene) { recycler_->Keep(std::move(scene)); };
    loop_ = std::make_unique<GameLoop>(std::move(make), settings, std::move(left));
    // A save's write that failed after its callback returned is told at the next frame, as the
    // callback's own failure would have been.
    if (writer_) loop_->AddFrameStartHook([this] { ReportFailedWrites(); });
    return *loop_;
}

void World::EndLoop() {
    loop_.reset();
    if (recycler_) recycler_->Clear();
}

void World::ReportFailedWrites() {
    if (!writer_ || !writer_->HasFailures()) return;
    for (const platform::WriteBehind::Failure& failure : writer_->TakeFailures())
        ReportCallbackError(failure.where, failure.error);
}

void World::FinishWrites() {
    if (!writer_) return;
    writer_->WaitForAll();
    ReportFailedWrites();
}

std::unique_ptr<Scene> World::MakeScene(const CompiledLayout& layout, const FrameClock& clock) {
    SceneMaking making;
    making.picturesAsCompiled = options_.keepLayouts;
    if (options_.reuseControls) making.recycler = recycler_.get();
    return engine::MakeScene(layout, clock, making);
}

namespace detail {
std::size_t NewWorldStateIndex() {
    static std::atomic<std::size_t> next{1};
    const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
    // A world's table has room for every record the game has, several times over.
    if (index >= kMostWorldStates) {
        std::fputs("too many kinds of record state for a world's table (kMostWorldStates)\n", stderr);
        std::abort();
    }
    return index;
}
}  // namespace detail

void World::NoWorld() {
    throw std::logic_error("no game world on this thread (make an engine::World first)");
}

World::StateSlot& World::SlotAt(std::size_t index) {
    if (index >= states_.size()) states_.resize(index + 1);
    return states_[index];
}

void World::Built(std::size_t index, void* state) {
    ready_[index] = state;
    builtOrder_.push_back(index);
}

}  // namespace engine
