#pragma once
// What the last run paid the hero, for the main screen's result panel. The screen between fights
// fills it where it pays a run (or drops one) and never reads it back; the record only watches the
// payout, so nothing paid changes in value or order. Like the other records it starts empty in
// every world and is not saved: a result not yet looked at is gone after a restart.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GlobalClass {

struct RunLoot {
    std::string name;
    std::string colour;  // the rich-text colour word of the item's grade (white for potions)
    int grade = -1;      // the equipment grade; -1 for a potion
};

// Every run paid or dropped in this world, summed: what a stretch of unattended play brought.
struct RunTally {
    int won = 0;
    int lost = 0;
    int tower = 0;
    long long experience = 0;
    long long coins = 0;
    std::map<int, int> lootByGrade;  // items by equipment grade, potions under -1
};

struct RunPayout {
    enum class Ending { Won, Lost, Tower };
    Ending ending = Ending::Won;
    int towerFloors = 0;  // floors cleared, on a tower run
    int experience = 0;
    int levelBefore = 0;
    int levelAfter = 0;
    int pointsWaiting = 0;  // attribute points waiting after the payout (HeroProgress.h)
    int coins = 0;
    std::vector<RunLoot> loot;  // in the order the fights dropped it
    bool bossBeaten = false;
    int allowAreaBefore = 0;  // the highest open area before the run's end and after it
    int allowAreaAfter = 0;
    bool automatic = false;  // the run was fought with automatic fighting on
};

class RunResult {
public:
    // The gains of the run in play and the hero as it stands, read just before a payout.
    static RunPayout BeforePayout();
    // Completes the payout's record from the hero after it and keeps it as the last result.
    static void AfterPayout(RunPayout payout);
    // A run that was dropped: nothing paid.
    static void Dropped();
    // The area the payout opened, 0 for none.
    static int AreaOpened(const RunPayout& payout);

    // The last result while its panel waits to be looked at; empty once dismissed.
    static const std::optional<RunPayout>& Pending();
    static void Dismiss();
    // The level-up or area opening of the last result, told once on the main screen: true the
    // first time it is asked after the payout, false after.
    static bool TakeNotice();
    static const std::optional<RunPayout>& Last();
    static const RunTally& Tally();

    static void RegisterConsole();

private:
    struct State;
    static State& S();
    static void Setup(State& state);
};

}  // namespace GlobalClass
