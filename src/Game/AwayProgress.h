#pragma once
// Progress while away: a hero whose last save was made while it kept exploring has played on, when
// the game starts again, for the time the player was gone. That time is played by the game's own
// engine in a world of its own, headless and on the hero's slot file, exactly as the player's
// keep-exploring would have played it with the window open; the save-slot screen shows how far it
// has got and the main screen then tells what it brought. This record holds the rules of how much
// time is played, the seam to the player of that world (the host provides it: the game's layers
// below the host cannot make a world) and the summary waiting for the main screen.
//
// Like the other records it starts empty in every world; the summary is not saved.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Settings.h"
#include "Platform/Clock.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// What the save-slot screen hands to the player of the time away.
struct AwayRequest {
    int slot = 1;
    std::vector<std::uint8_t> slotFile;  // the slot's file as the game just loaded it
    PlayerSaveData::ExploringMark mark;
    double seconds = 0;         // of game time, from mark.since on
    std::uint64_t seed = 0;     // the away world's (AwaySeed)
    engine::Settings settings;  // the player's, with their keep-exploring and fighting choices
    std::string assetFolder;
};

// What the time away brought, as the away world's runs paid it.
struct AwayOutcome {
    // The slot's file as that world left it; empty when no run ended there (nothing was saved).
    std::vector<std::uint8_t> slotFile;
    int runsWon = 0;
    int runsLost = 0;
    int towerRuns = 0;
    long long experience = 0;
    long long coins = 0;
    std::map<int, int> lootByGrade;  // equipment grade → items; potions under -1
    // When keep exploring stopped there (a loss, the backpack full), why and after how long.
    std::optional<std::string> stopped;
    double stoppedAfter = 0;
};

// Plays a request's time in slices, so the screen can show its progress between them.
class AwayPlayer {
public:
    virtual ~AwayPlayer() = default;
    // Plays on for at most `gameSeconds` more; returns the game seconds played so far.
    virtual double PlaySlice(double gameSeconds) = 0;
    virtual bool Done() const = 0;
    // Once done. Throws std::runtime_error when the away world could not be played.
    virtual AwayOutcome Outcome() = 0;
};

// The summary the main screen shows once, over the hero as it came back.
struct AwaySummary {
    double secondsAway = 0;  // since the mark, before the cap
    double secondsPlayed = 0;
    int runsWon = 0;
    int runsLost = 0;
    int towerRuns = 0;
    int levelBefore = 0;
    int levelAfter = 0;
    long long experience = 0;
    long long coins = 0;
    std::map<int, int> lootByGrade;
    std::optional<std::string> stopped;  // AwayOutcome's
    double stoppedAfter = 0;
    // The time away could not be played (the reason is in the log); the hero is as it was.
    bool failed = false;
};

class AwayProgress {
public:
    // The game seconds a start plays for a mark made at `since`: the time since, capped at
    // `capHours`; nothing for a clock that reads earlier than the mark.
    static double SecondsToPlay(platform::DateTime since, platform::DateTime now, int capHours);
    // The seed of the world that plays a mark's time away, from the game's seed: never the game's
    // seed itself, whose identifier stream may have made the hero's items (a game started with the
    // same --seed as the one that left the hero would draw their identifiers again).
    static std::uint64_t AwaySeed(std::uint64_t gameSeed, const PlayerSaveData::ExploringMark& mark);
    // A stretch of time as the screens tell it: "2 小时 5 分钟", "45 分钟", under a minute "不到 1 分钟",
    // from two days on "307 天 4 小时".
    static std::string DurationText(double seconds);

    // The host's maker of away players (a process has one).
    using PlayerMaker = std::function<std::unique_ptr<AwayPlayer>(AwayRequest)>;
    static void InstallPlayer(PlayerMaker maker);
    // Nothing when no host installed a maker (tools and tests without a host).
    static std::unique_ptr<AwayPlayer> MakePlayer(AwayRequest request);

    static void SetPending(AwaySummary summary);
    static const std::optional<AwaySummary>& Pending();
    static void Dismiss();

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
};

}  // namespace GlobalClass
