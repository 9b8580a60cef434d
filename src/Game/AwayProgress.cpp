/*
 * Works out how much time away is to be played and under which seed, words durations for the
 * screens, and holds two things between callers. The maker of away players is shared by the whole
 * process behind a mutex; the pending summary belongs to the current world, so setting, reading or
 * dismissing it throws when the thread has no world. A summary stays until it is replaced or
 * dismissed.
 */
#include "Game/AwayProgress.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "Engine/Records.h"
#include "Engine/Text.h"
#include "Engine/World.h"
#include "Platform/Json.h"

namespace GlobalClass {

struct AwayProgress::State {
    std::optional<AwaySummary> pending;
};

AwayProgress::State& AwayProgress::S() {
    return engine::WorldState<State>(&AwayProgress::Setup);
}

// Nothing to fill in, since a fresh State has no summary, but WorldState calls its set-up on first
// use and so needs a function.
void AwayProgress::Setup(State&) {}

namespace {

// One maker for the process, installed once by the host before any world plays.
struct Maker {
    std::mutex mutex;
    AwayProgress::PlayerMaker maker;
};

Maker& TheMaker() {
    static Maker maker;
    return maker;
}

}  // namespace

double AwayProgress::SecondsToPlay(platform::DateTime since, platform::DateTime now, int capHours) {
    const double away = std::chrono::duration<double>(now - since).count();
    // Written as a negation so that a NaN would also give 0. Ten hours away under a cap of 8 gives
    // 28800 seconds.
    if (!(away > 0)) return 0;
    return std::min(away, capHours * 3600.0);
}

std::uint64_t AwayProgress::AwaySeed(std::uint64_t gameSeed, const PlayerSaveData::ExploringMark& mark) {
    // splitmix64's finaliser over the seed and the moment of the mark.
    std::uint64_t z =
        gameSeed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(mark.since.utcMicroseconds) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string AwayProgress::DurationText(double seconds) {
    // Whole minutes, rounded down: 7500 seconds is 125 minutes, told as 2 hours and 5 minutes.
    // Negative input counts as 0.
    const long long minutes = static_cast<long long>(std::max(seconds, 0.0) / 60);
    if (minutes == 0) return "不到 1 分钟";
    const long long hours = minutes / 60;
    const long long rest = minutes % 60;
    // Past two days the minutes no longer matter to anyone.
    if (hours >= 48) {
        const long long dayHours = hours % 24;
        return dayHours == 0 ? engine::Format("{0} 天", hours / 24)
                             : engine::Format("{0} 天 {1} 小时", hours / 24, dayHours);
    }
    if (hours == 0) return engine::Format("{0} 分钟", rest);
    if (rest == 0) return engine::Format("{0} 小时", hours);
    return engine::Format("{0} 小时 {1} 分钟", hours, rest);
}

void AwayProgress::InstallPlayer(PlayerMaker maker) {
    Maker& m = TheMaker();
    std::lock_guard lock(m.mutex);
    m.maker = std::move(maker);
}

std::unique_ptr<AwayPlayer> AwayProgress::MakePlayer(AwayRequest request) {
    // Copied under the lock and called after it is released, so a slow maker holds up nobody and
    // one that calls InstallPlayer cannot deadlock.
    PlayerMaker maker;
    {
        Maker& m = TheMaker();
        std::lock_guard lock(m.mutex);
        maker = m.maker;
    }
    if (!maker) return nullptr;
    return maker(std::move(request));
}

void AwayProgress::SetPending(AwaySummary summary) {
    S().pending = std::move(summary);
}

// The reference is to the world's own state, so a later SetPending or Dismiss changes what it
// shows.
const std::optional<AwaySummary>& AwayProgress::Pending() {
    return S().pending;
}

void AwayProgress::Dismiss() {
    S().pending.reset();
}

void AwayProgress::RegisterConsole() {
    engine::RecordRegistry::Global().Add("AwayProgress").View([] {
        // Looked up each time the view runs, so it shows the world current at that moment.
        const auto& pending = S().pending;
        if (!pending) return platform::Json();
        const AwaySummary& s = *pending;
        platform::Json j = platform::Json::object();
        j["secondsAway"] = s.secondsAway;
        j["secondsPlayed"] = s.secondsPlayed;
        j["runsWon"] = s.runsWon;
        j["runsLost"] = s.runsLost;
        j["towerRuns"] = s.towerRuns;
        j["levelBefore"] = s.levelBefore;
        j["levelAfter"] = s.levelAfter;
        j["experience"] = s.experience;
        j["coins"] = s.coins;
        platform::Json loot = platform::Json::object();
        for (const auto& [grade, count] : s.lootByGrade)
            loot[std::to_string(grade)] = count;
        j["lootByGrade"] = std::move(loot);
        j["failed"] = s.failed;
        return j;
    });
}

}  // namespace GlobalClass
