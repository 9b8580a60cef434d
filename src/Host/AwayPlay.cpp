#include "Host/AwayPlay.h"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Game/ExploreChain.h"
#include "Game/MapData.h"
#include "Game/RunResult.h"
#include "Host/GameHost.h"
#include "Platform/Files.h"

namespace host {

using GlobalClass::AwayOutcome;
using GlobalClass::AwayRequest;

namespace {

// Below /dev/null, where no file system can hold anything: a file call that went past the memory
// folder by mistake fails instead of writing to the player's disk.
constexpr const char* kAwayFolder = "/dev/null/gloomhold-away";

// A press as the player makes it: only on a button that is shown and can be pressed; a switch of
// screens it causes is made before the next press.
bool PressNamed(engine::GameLoop& loop, const std::string& name) {
    engine::Scene* scene = loop.CurrentScene();
    auto* button = scene ? dynamic_cast<engine::Button*>(scene->FindControl(name)) : nullptr;
    if (!button || !button->IsShownInTree() || !button->IsInteractable()) return false;
    const bool pressed = loop.Press(*button);
    loop.ApplyPendingScene();
    return pressed;
}

class ThreadedAwayPlayer final : public GlobalClass::AwayPlayer {
public:
    explicit ThreadedAwayPlayer(AwayRequest request)
        : request_(std::move(request)), totalFrames_(std::llround(request_.seconds * kAwayFps)) {
        worker_ = std::thread([this] { Run(); });
    }

    ~ThreadedAwayPlayer() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    double PlaySlice(double gameSeconds) override {
        std::unique_lock lock(mutex_);
        const long long wanted = playedFrames_ + std::llround(std::max(gameSeconds, 0.0) * kAwayFps);
        targetFrames_ = std::max(targetFrames_, std::min(wanted, totalFrames_));
        changed_.notify_all();
        // The last slice also waits for the away world to be put away, so that the frame in which
        // the screen sees it done does not hang on how long that took: headless play stays the same.
        changed_.wait(lock, [this] {
            return finished_ || (playedFrames_ >= targetFrames_ && playedFrames_ < totalFrames_);
        });
        return static_cast<double>(playedFrames_) / kAwayFps;
    }

    bool Done() const override {
        std::lock_guard lock(mutex_);
        return finished_;
    }

    AwayOutcome Outcome() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_; });
        if (!error_.empty()) throw std::runtime_error(error_);
        return std::move(outcome_);
    }

private:
    void Run() {
        std::string error;
        try {
            Play();
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "an unknown failure";
        }
        {
            std::lock_guard lock(mutex_);
            error_ = std::move(error);
            playedFrames_ = totalFrames_;
            finished_ = true;
        }
        changed_.notify_all();
    }

    HostOptions Options() const {
        HostOptions options;
        options.dataDir = kAwayFolder;
        options.configFile = std::string(kAwayFolder) + "/settings.toml";
        options.assetsDir = request_.assetFolder;
        options.seed = request_.seed;
        options.clockStart = request_.mark.since;
        options.logFile = false;
        options.quietLog = true;
        options.cacheLayouts = true;
        options.dataInMemory = true;
        engine::Settings settings = request_.settings;
        // The hero was keeping exploring when it was saved; and this world plays no time away of its own.
        settings.SetKeepExploring(true);
        settings.SetAwayProgress(false);
        options.settings = std::move(settings);
        return options;
    }

    // What the player did before leaving: the slot, the map the hero was on, its first group and
    // 开始探索. False when that map is no longer one to explore (nothing is played then).
    bool StartExploring(engine::GameLoop& loop) const {
        const double frame = 1.0 / kAwayFps;
        loop.RunFrame(frame);
        if (!PressNamed(loop, "SlotButton" + std::to_string(request_.slot - 1)))
            throw std::runtime_error("the save-slot screen has no button for slot " +
                                     std::to_string(request_.slot));
        loop.RunFrame(frame);
        const auto& maps = GlobalClass::MapData::CurrentMapList();
        for (std::size_t i = 0; i < maps.size(); ++i) {
            if (maps[i].MapId != request_.mark.mapId) continue;
            return maps[i].MapType == "1" && PressNamed(loop, "MapButton" + std::to_string(i)) &&
                   PressNamed(loop, "GroupButton0") && PressNamed(loop, "ActionButton");
        }
        return false;
    }

    void Play() {
        GameHost game(Options());
        engine::GameLoop& loop = game.Loop();
        const std::string slotFile = GlobalClass::PlayerSaveData::SlotFile(request_.slot);
        platform::WriteFileAtomically(slotFile, request_.slotFile);
        const std::uint64_t errorsAtStart = engine::CallbackErrorCount();
        const bool exploring = StartExploring(loop);
        const GlobalClass::ExploreChain::State& chain = GlobalClass::ExploreChain::S();
        long long frame = 0;
        while (frame < totalFrames_) {
            long long target = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return quit_ || targetFrames_ > playedFrames_; });
                if (quit_) throw std::runtime_error("stopped before the time away was played");
                target = targetFrames_;
            }
            // A hero that did not set out stands still for the time away.
            if (!exploring) frame = target;
            for (; frame < target; ++frame) {
                loop.RunFrame(1.0 / kAwayFps);
                if (engine::CallbackErrorCount() != errorsAtStart)
                    throw std::runtime_error("the game failed while playing the time away: " +
                                             engine::LastCallbackError());
                if (!stoppedAt_ && !chain.active) stoppedAt_ = frame + 1;
            }
            {
                std::lock_guard lock(mutex_);
                playedFrames_ = frame;
            }
            changed_.notify_all();
        }
        const GlobalClass::RunTally& tally = GlobalClass::RunResult::Tally();
        outcome_.runsWon = tally.won;
        outcome_.runsLost = tally.lost;
        outcome_.towerRuns = tally.tower;
        outcome_.experience = tally.experience;
        outcome_.coins = tally.coins;
        outcome_.lootByGrade = tally.lootByGrade;
        if (stoppedAt_ && chain.ended) {
            outcome_.stopped = std::string(GlobalClass::ExploreChain::StopText(*chain.ended));
            outcome_.stoppedAfter = static_cast<double>(*stoppedAt_) / kAwayFps;
        }
        std::vector<std::uint8_t> bytes = platform::ReadFileBytes(slotFile);
        if (bytes != request_.slotFile) outcome_.slotFile = std::move(bytes);
    }

    const AwayRequest request_;
    const long long totalFrames_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    long long targetFrames_ = 0;  // what the screen has asked for
    long long playedFrames_ = 0;  // what is played
    bool quit_ = false;
    bool finished_ = false;
    std::string error_;
    AwayOutcome outcome_;                 // the worker's until finished_, then the screen's
    std::optional<long long> stoppedAt_;  // the worker's: the frame after which the chain had ended

    std::thread worker_;  // last: it starts with every member above in place
};

}  // namespace

std::unique_ptr<GlobalClass::AwayPlayer> MakeAwayPlayer(AwayRequest request) {
    return std::make_unique<ThreadedAwayPlayer>(std::move(request));
}

void InstallAwayPlayer() {
    GlobalClass::AwayProgress::InstallPlayer(&MakeAwayPlayer);
}

}  // namespace host
