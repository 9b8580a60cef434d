#pragma once
// The inside of one simulated hero, shared by its play loop and checks (SimHero.cpp) and its bot's
// decisions (SimBot.cpp). Not for other users.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/Guid.h"
#include "Save/PlayerSaveData.h"
#include "Sim/SimActions.h"
#include "Sim/SimHero.h"

namespace engine {
class GameLoop;
}  // namespace engine

namespace sim::detail {

constexpr double kFps = 60;
constexpr std::uint64_t kFramesPerHour = 3600 * 60;

// Item identifiers in a stable order, for the sets of held items.
struct IdOrder {
    bool operator()(const platform::Guid& a, const platform::Guid& b) const { return a.bytes < b.bytes; }
};
using IdSet = std::set<platform::Guid, IdOrder>;
using IdMultiset = std::multiset<platform::Guid, IdOrder>;

// The hero's hours are played.
struct TimeUp {};

// A breach found by a check: it stops the hero.
struct BreachFound {
    std::string what;
};

// The bot could not do what it set out to do (a press the screen refused, a press that did not do
// what it does for a player): it stops the hero as a breach does, but it is the bot's fault.
struct BotErrorFound {
    std::string what;
};

class HeroPlay {
public:
    explicit HeroPlay(const HeroOptions& options);
    // Every day of play, each in a game started anew on the hero's data folder.
    HeroResult Play();

private:
    // ---- play loop and observation (SimHero.cpp) ---------------------------------------------
    // One day of play (`day` from 0) in the game just started: the slot, then the bot until the
    // day's hours are played. Returns when the player quits; throws TimeUp when the hero's hours are
    // all played.
    void PlayDay(int day);
    void RunOneFrame();
    void Observe(int before, int after);
    void OnRunEnd();
    void TakeSample();
    void NoteProgress();
    // Counts coins that came in since the last call (runs, sales), not those spent.
    void SyncCoins();
    // ---- checks ------------------------------------------------------------------------------
    void CheckCounters();
    void CheckItems(const char* when);
    void CheckSaveReloads();
    // The hero in play must be `expected` as a load of the slot on today's date takes it (and, with
    // `enteredGame`, as the save-slot screen enters the game with it); `when` follows "the save does
    // not reload to an equal hero" in the breach.
    void CheckLoadedAs(GlobalClass::PlayerSaveData::PlayerData expected, const char* when, bool enteredGame);
    // The fault a test asked for, once, when it is due.
    void PlantFault();
    void CheckErrors();
    IdMultiset HeldIds() const;
    // ---- bot (SimBot.cpp) --------------------------------------------------------------------
    // One turn on the main screen; true when a run was started.
    bool BotTurn();
    void MoveArea();
    // The character screen's button of the area; the hero must be there, on the main screen, after.
    void GoToArea(int area);
    void SpendPoints();
    void ManageItems();
    void Shop();
    bool StartSomething();
    // The position in the current area's list of characters of the first of this type, or -1.
    int CharacterOfType(int npcType) const;
    long long ActionsTaken() const;
    int ChooseMapIndex() const;
    std::optional<platform::Guid> BestToWear() const;
    bool InBackpack(const platform::Guid& id) const;
    int ChooseGroupIndex() const;

    const HeroOptions& options_;
    engine::GameLoop* loop_ = nullptr;  // the game of the day being played
    std::uint64_t frame_ = 0;
    std::uint64_t totalFrames_ = 0;
    std::uint64_t dayEnd_ = 0;  // the frame from which the player quits, once on the main screen
    // The hero when the player last quit, as the next day's load must give it back.
    std::optional<GlobalClass::PlayerSaveData::PlayerData> lastPlayed_;
    ActionTrail trail_;
    SimActions actions_;
    HeroResult result_;
    HourSample now_;  // counters since the start; level, coins, area and items are filled at sampling
    std::uint64_t errorsAtStart_ = 0;

    // What the hero should hold: every item that came in and was not sold.
    IdSet expected_;
    long long itemsIn_ = 0;
    long long itemsSold_ = 0;
    bool planted_ = false;
    std::vector<std::uint8_t> olderSave_;  // the slot's file as an earlier run left it (Plant::OlderSave)
    bool heroLoaded_ = false;              // the save-slot screen comes first
    int lastCoins_ = 0;

    // The run being played.
    bool runOpen_ = false;
    bool runTower_ = false;
    bool runStrong_ = false;  // a boss or special group
    int runFights_ = 0;
    int runLength_ = 0;
    std::string lastResult_;
    int fightLevel_ = 0;
    int fightHeroLevel_ = 0;
    int runFloors_ = 0;
    std::vector<platform::Guid> runLoot_;
    int runExperience_ = 0;
    int lastScene_ = -1;
    std::uint64_t sceneSince_ = 0;

    // The bot's memory.
    int lossesInRow_ = 0;
    int strongAgainAt_ = 0;  // the hero level from which bosses and specials are fought again
    int retreat_ = 0;
    int hold_ = 0;
    int lastMapIndex_ = -1;
    std::array<int, 4> pointsSpent_{};  // since the last reset
    int claimedAtLevel_ = 1;            // the level of the last reset; a new hero has no points
};

}  // namespace sim::detail
