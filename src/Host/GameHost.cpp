#include "Host/GameHost.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "Engine/Folders.h"
#include "Engine/GameLoop.h"
#include "Engine/Layout.h"
#include "Engine/Log.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/FunctionalNpcData.h"
#include "Host/AwayPlay.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Screens/ConfigInfo.h"
#include "Screens/DemoScreen.h"
#include "Screens/Registration.h"

namespace host {

namespace fs = std::filesystem;

namespace {

platform::DateTime ParseToday(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c", &year, &dash1, &month, &dash2, &day, &extra) != 5 ||
        dash1 != '-' || dash2 != '-' || month < 1 || month > 12 || day < 1 || day > 31) {
        throw std::runtime_error("--today must be a date YYYY-MM-DD, not \"" + text + "\"");
    }
    return platform::Clock::FromLocal(year, month, day);
}

// Through the platform, so a data folder kept in memory is made there.
void MakeFolder(const std::string& folder) {
    try {
        platform::MakeFolders(folder, 0777);
    } catch (const platform::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

// The world's folders, each from its option or else its default.
engine::WorldOptions FoldersOf(const std::optional<std::string>& dataDir,
                               const std::optional<std::string>& configFile,
                               const std::optional<std::string>& assetsDir) {
    engine::WorldOptions world;
    world.dataFolder = dataDir.value_or(engine::Folders::DefaultData());
    world.settingsFile = configFile.value_or(engine::Folders::DefaultSettingsFile());
    world.assetFolder = assetsDir.value_or(engine::Folders::DefaultAssets());
    return world;
}

engine::WorldOptions WorldOf(const HostOptions& options) {
    engine::WorldOptions world = FoldersOf(options.dataDir, options.configFile, options.assetsDir);
    world.seed = options.seed;
    world.dataInMemory = options.dataInMemory;
    world.keepLayouts = options.cacheLayouts;
    world.reuseControls = options.reuseControls;
    world.writeBehind = options.writeBehind;
    world.files = options.files;
    world.quietLog = options.quietLog;
    return world;
}

}  // namespace

std::unique_ptr<engine::World> MakeToolWorld(const ToolOptions& options) {
    RegisterEverything();
    auto world =
        std::make_unique<engine::World>(FoldersOf(options.dataDir, options.configFile, options.assetsDir));
    engine::Settings::Install(engine::Settings::Load(engine::Folders::SettingsFile()));
    engine::Log::EchoToStderr(engine::LogLevel::Error);
    return world;
}

void RegisterEverything() {
    screens::RegisterGame();
    screens::RegisterDemoScreen();
    InstallAwayPlayer();
}

// The world, the first member, puts the thread back however the host ends: a host that fails to start
// leaves nothing pointing at its members.
GameHost::GameHost(const HostOptions& options) : world_((RegisterEverything(), WorldOf(options))) {
    MakeFolder(engine::Folders::Data());
    lock_ = std::make_unique<platform::FolderLock>(engine::Folders::Data());
    if (!fs::is_directory(engine::Folders::Assets() + "/scenes"))
        throw std::runtime_error("no scene layouts in " + engine::Folders::Assets() +
                                 "/scenes (see --assets)");

    if (options.settings) {
        engine::Settings given = *options.settings;
        given.SetPath(engine::Folders::SettingsFile());
        engine::Settings::Install(std::move(given));
    } else {
        engine::Settings::Install(engine::Settings::Load(engine::Folders::SettingsFile()));
    }
    screens::ConfigInfo::ApplySavedSettings();
    if (options.logFile) engine::Log::OpenFile(engine::Folders::Data() + "/gloomhold.log");

    engine::SceneCatalog& catalog = world_.Catalog();
    catalog.AddFolder(engine::Folders::Assets() + "/scenes");

    engine::LoopSettings settings;
    settings.fixedStep = engine::Settings::Current().FixedStep();
    settings.maxFrameTime = options.maxFrameTime;
    loop_ = &world_.StartLoop(settings);

    // The merchants' stock is looked at once a minute on the main thread, between frames.
    loop_->AddFrameStartHook([] { GlobalClass::FunctionalNpcData::Tick(); });

    if (options.clockStart || options.today || options.virtualClock) {
        const platform::DateTime base = options.clockStart ? *options.clockStart
                                        : options.today    ? ParseToday(*options.today)
                                                           : platform::Clock::Now();
        platform::Clock::SetSource(base, &loop_->Clock().time);
    }

    // The start scene is 0; an asset folder without one starts in its lowest scene.
    int start = options.scene.value_or(0);
    if (!options.scene && !catalog.Has(start) && !catalog.Numbers().empty())
        start = catalog.Numbers().front();
    if (!catalog.Has(start)) throw std::runtime_error("there is no scene " + std::to_string(start));
    loop_->LoadScene(start);
}

// The loop, its scene and the controls kept go while the data folder is still locked: a screen ending
// may still save. Then every save made is written (the window's close, Ctrl-C and the end of a script
// all come here) before the lock lets another game in.
GameHost::~GameHost() {
    world_.EndLoop();
    world_.FinishWrites();
}

}  // namespace host
